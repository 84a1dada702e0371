#pragma once

#include "filename.h"
#include "status.h"

#include <QFile>
#include <QString>

#include <sys/types.h>

namespace pw {

/// What a path holds, as far as reading and writing go: only a regular file is
/// one to read or write. Kept in a Status's first number, so Regular is 0.
enum class FileKind : std::int64_t { Regular, Folder, NamedPipe, Device, Socket, Special };

/// The kind of thing a file of this type is.
FileKind FileKindOf(mode_t mode);

/// A failure of code for something at a path that is no regular file.
Status NotRegular(Status::Code code, mode_t mode);

/// Opens path for reading only if it is a regular file, without ever waiting
/// on a pipe or waking a device: FileNotOpened when it cannot, with the
/// system's reason or what the path holds instead. The file is then open,
/// unbuffered when asked.
Status OpenRegularFile(const QString& path, QFile& file, bool unbuffered = false);

/// The path a write to path reaches: symbolic links are followed, also to a
/// target that does not exist yet, so that the link itself is kept.
QString WriteTarget(const QString& path);

/// Whether the program may write a new file at target (as WriteTarget gives
/// it): SaveRefused when something exists there and is not a regular file,
/// which a new file would replace, or when the system cannot say.
Status WriteTargetProblem(const QString& target);

/// Whether anything at all is at path, a dangling link counting as nothing.
bool pathExists(const QString& path);

/// Whether both paths name one existing file, however spelt: other links,
/// symbolic links, relative paths.
bool SameFile(const QString& a, const QString& b);

} // namespace pw
