#pragma once

#include <QString>

namespace pw {

/// The name the desktop entry, the icon and the window's application id share.
inline constexpr const char* kDesktopId = "io.github.pixelwren.Pixelwren";

/// The installed pictures folder relative to the folder of the binary (set by
/// the build from the install layout, e.g. "../share/pixelwren/resources").
QString installedPicturesFromBinary();

/// Where the pictures are for a binary in binDir: the "resources" folder beside
/// it (the build tree), else the installed pictures folder; empty when neither
/// exists.
QString picturesFolderFor(const QString& binDir);

} // namespace pw
