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

/// Reads the project file at path: no file is no arrangements yet. A file
/// that cannot be read or is damaged fails (a damaged one with the Project
/// codes) and is never half read, so that what is in it is not lost by saving
/// over it.
Result<Project> ReadProjectFile(const QString& path);

/// Writes the project crash-safely, as every file is written.
Status WriteProjectFile(const QString& path, const Project& project);

} // namespace pw
