#pragma once

#include <QFont>

class QThreadPool;

namespace pw {

/// The system font at a size in the layout's points. The fixed layouts were
/// drawn on a 72 dpi screen, where a point is a pixel, so the size is set in
/// pixels: "12-point" captions then fit their 20-pixel controls whatever the
/// screen's resolution, instead of growing by a third at 96 dpi and running
/// under the controls beside them.
QFont designFont(int points, bool bold = false);

/// Starts reading the system's fonts on pool's worker. The first caption or
/// label needs them, and reading them is the longest single step of showing
/// the first window; Qt's font database is safe to fill from any thread, and
/// the main thread, asking for a font sooner, waits for the worker to finish.
void LoadFontsAhead(QThreadPool& pool);

} // namespace pw
