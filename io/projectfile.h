#pragma once

#include "project.h"
#include "stream.h"

#include <QString>

#include <string>

namespace pw {

/// Where the arrangements of a file are kept: NAME.pixelwren beside it, NAME
/// being the file's name without its last extension ("game.nes" keeps
/// "game.pixelwren").
QString ProjectFileFor(const QString& file);

/// A project file is text of a few kilobytes an arrangement; anything larger
/// than this was not written by Pixelwren and is refused before it is read.
inline constexpr std::int64_t kMaxProjectFileBytes = 16 * 1024 * 1024;

struct ProjectFileRead {
    enum class Kind {
        /// There is no project file: the file has no arrangements yet.
        Absent,
        Read,
        /// The file is there but is not a project Pixelwren can read (problem).
        Damaged,
        /// The file could not be read at all (unread says why).
        Unreadable,
    };
    Kind kind = Kind::Absent;
    Project project;
    ProjectProblem problem;
    Status unread;
};

/// Reads the project file at path. A damaged file is reported and never
/// half read, so that what is in it is not lost by saving over it.
ProjectFileRead ReadProjectFile(const QString& path);

/// Writes the project crash-safely, as every file is written.
Status WriteProjectFile(const QString& path, const Project& project);

} // namespace pw
