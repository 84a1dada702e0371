// The input is the data of pasted tiles: whatever another program put on the
// clipboard under our type.
#include "copiedtiles.h"
#include "fuzzcheck.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pw;
    const std::optional<CopiedTiles> copied = ParseCopiedTiles(data, size);
    if (!copied)
        return 0;
    PW_FUZZ_CHECK(!copied->tiles.empty());
    // What was read writes back to the very same bytes.
    const std::vector<std::uint8_t> again = EncodeCopiedTiles(*copied);
    PW_FUZZ_CHECK(again.size() == size && std::memcmp(again.data(), data, size) == 0);
    const PixelPicture picture = CopiedTilesPicture(*copied);
    PW_FUZZ_CHECK(picture.width % kTileSide == 0 && picture.height % kTileSide == 0);
    PW_FUZZ_CHECK(std::size_t(picture.width / kTileSide) * (picture.height / kTileSide) >= copied->tiles.size());
    return 0;
}
