#pragma once

#include "status.h"
#include "tilegroups.h"

#include <cstdint>

namespace pw {

/// count tiles from `from` on copied to the run that starts at to, read
/// before any is written, so that the two runs may overlap. Fails with
/// NoSuchTile when a run starts outside the bank and ExportPastEnd when it
/// runs past its end.
Result<TileChanges> CopyRun(const TileBank& bank, std::int32_t from, std::int32_t count, std::int32_t to);

/// The runs of count tiles from a and from b trade places. Fails as CopyRun
/// does, and with RunsOverlap when they share a tile (which would go where is
/// not clear).
Result<TileChanges> SwapRuns(const TileBank& bank, std::int32_t a, std::int32_t b, std::int32_t count);

} // namespace pw
