#pragma once

#include "filename.h"

#include <QFile>
#include <QString>

#include <sys/types.h>

namespace pw {

/// Why a thing of this type is no file to read or write, in words for the user
/// ("it is a named pipe, not a regular file"); "" for a regular file.
QString NotRegularReason(mode_t mode);

/// Opens path for reading only if it is a regular file, without ever waiting
/// on a pipe or waking a device: the reason when it cannot, else "". The file
/// is then open, unbuffered when asked.
QString OpenRegularFile(const QString& path, QFile& file, bool unbuffered = false);

/// The path a write to path reaches: symbolic links are followed, also to a
/// target that does not exist yet, so that the link itself is kept.
QString WriteTarget(const QString& path);

/// Why the program must not write a new file at target (as WriteTarget gives
/// it): something that exists there and is not a regular file, which a new
/// file would replace. "" when the write may go ahead.
QString WriteTargetProblem(const QString& target);

/// Whether anything at all is at path, a dangling link counting as nothing.
bool pathExists(const QString& path);

/// Whether both paths name one existing file, however spelt: other links,
/// symbolic links, relative paths.
bool SameFile(const QString& a, const QString& b);

} // namespace pw
