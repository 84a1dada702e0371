#pragma once

#include <QFont>

namespace pw {

/// The system font at a size in the layout's points. The fixed layouts were
/// drawn on a 72 dpi screen, where a point is a pixel, so the size is set in
/// pixels: "12-point" captions then fit their 20-pixel controls whatever the
/// screen's resolution, instead of growing by a third at 96 dpi and running
/// under the controls beside them.
QFont designFont(int points, bool bold = false);

} // namespace pw
