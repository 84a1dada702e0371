#pragma once

#include <QByteArray>
#include <QString>

namespace pw {

/// A file name's bytes as text: UTF-8, with each byte that is not part of a
/// UTF-8 character kept as a lone surrogate U+DC80..U+DCFF, so that
/// encodeFileName gives back exactly these bytes. Every name taken from the
/// system (argv, a folder, a record) comes in through this.
QString decodeFileName(const QByteArray& bytes);

/// The bytes to hand to the system for a name decodeFileName gave; a name
/// that is valid text gives its UTF-8, as QFile::encodeName does.
QByteArray encodeFileName(const QString& name);

/// A name to show a user: each byte that is not text shows as U+FFFD. Never
/// to be used as a path again.
QString displayFileName(const QString& name);

/// The last part of path, to show a user.
QString displayFileNameOf(const QString& path);

/// The name a file chooser meant: it reads folders as Qt does, with bytes
/// that are not text replaced by U+FFFD. Each such part is looked up in its
/// folder and given the bytes of the one entry it matches; a part that
/// matches none is a new name and stays as it is; where a part matches
/// several, which was meant cannot be told and lossy is given back.
QString recoverFileName(const QString& lossy);

/// path made absolute against the current folder, read as bytes, and cleaned.
QString absoluteFileName(const QString& path);

/// path with every symbolic link, "." and ".." resolved; "" when it leads nowhere.
QString canonicalFileName(const QString& path);

} // namespace pw
