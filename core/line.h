#pragma once

#include <vector>

namespace pw {

/// A pixel position.
struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

/// The pixels of the straight line from (x0, y0) to (x1, y1), both ends
/// included, in order from the first: each is one step (straight or diagonal)
/// from the one before, so a stroke drawn through them has no gaps.
std::vector<PixelPoint> LinePoints(int x0, int y0, int x1, int y1);

} // namespace pw
