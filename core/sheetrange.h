#pragma once

#include "stream.h"

#include <cstdint>
#include <vector>

namespace pw {

/// Checks the tiles an export takes from a bank of total tiles: first is
/// 1-based, count 0 means every tile from first to the end. The result is the
/// number of tiles to take.
Result<std::int32_t> FitExportRange(std::int32_t first, std::int32_t count, std::int32_t total);

/// Fits the tiles read from a sheet (16 bytes each) into a bank of total tiles
/// from first. count 0 takes as many as the sheet holds, less blank tiles that
/// would run past the end of the bank (the padding an export adds to its last
/// row); any other count takes that many and no more. tileBytes is cut to the
/// tiles that go in; on failure it is left as it was.
Status FitImportRange(std::vector<std::uint8_t>& tileBytes, std::int32_t first, std::int32_t count, std::int32_t total);

} // namespace pw
