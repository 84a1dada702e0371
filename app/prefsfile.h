#pragma once

#include <QByteArray>
#include <QString>

namespace pw {

/// The folder the user's settings belong in: XDG_CONFIG_HOME when it is an
/// absolute path, else ".config" in the home folder; empty when neither names
/// a usable place (HOME unset, relative, "/" or not an existing folder).
QString userConfigFolder();

/// Why path (links followed) can be neither read nor replaced as a settings
/// file when something other than a regular file is there ("It is a named
/// pipe, not a regular file."); empty for a regular file or nothing at all.
QString notRegularFile(const QString& path);

/// The start of a preferences file, or why it could not be read.
struct PrefsText {
    QByteArray text;
    QString problem; ///< empty when text was read
};

/// Reads at most limit bytes of the regular file at path. Anything else (a
/// pipe, a device, a folder) is refused without being waited on.
PrefsText readPrefsText(const QString& path, qint64 limit);

} // namespace pw
