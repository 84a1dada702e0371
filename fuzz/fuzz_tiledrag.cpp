// The input is the data of a drop: whatever another program dragged onto one
// of our windows under the picker's tile-number type.
#include "fuzzcheck.h"
#include "tiledragbytes.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pw;
    const std::optional<TileDrag> drag = ParseTileDrag(data, size);
    if (!drag)
        return 0;
    PW_FUZZ_CHECK(drag->width >= 1);
    PW_FUZZ_CHECK(!drag->tiles.empty() && drag->tiles.size() <= kMostDraggedTiles);
    for (const std::int32_t tile : drag->tiles)
        PW_FUZZ_CHECK(tile >= 1);
    // What was read writes out in our own form, which reads back the same.
    const std::string text = FormatTileDrag(*drag);
    PW_FUZZ_CHECK(ParseTileDrag(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) == drag);
    return 0;
}
