#pragma once

#include <QString>

namespace pw {

/// The words for set 0-7 in menus and titles: "Background 1" to "Sprite 4".
QString PaletteSetName(int set);

} // namespace pw
