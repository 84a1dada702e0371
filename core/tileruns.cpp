/*
 * Produces the tile changes that copy one run of consecutive tiles onto another or make two runs
 * trade places, without writing the bank, which is only read. Both functions check each run with
 * checkRun, copy the source tiles out with runBytes and turn them into changes with PlaceRun,
 * returned in a Result for the caller to apply.
 */
#include "tileruns.h"

#include <algorithm>
#include <vector>

namespace pw {

namespace {

Status checkRun(const TileBank& bank, std::int32_t first, std::int32_t count)
{
    if (!bank.contains(first))
        return Status::failure(Status::Code::NoSuchTile, {first, bank.total()});
    // Widened to 64 bits so that first + count cannot overflow; the run's last tile, first + count
    // - 1, is what gets compared with total().
    if (std::int64_t(first) + count - 1 > bank.total())
        return Status::failure(Status::Code::ExportPastEnd, {count, first, bank.total()});
    return Status::success();
}

std::vector<TileBytes> runBytes(const TileBank& bank, std::int32_t first, std::int32_t count)
{
    std::vector<TileBytes> tiles(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        tiles[std::size_t(i)] = bank.tileBytes(first + i);
    return tiles;
}

} // namespace

Result<TileChanges> CopyRun(const TileBank& bank, std::int32_t from, std::int32_t count, std::int32_t to)
{
    Result<TileChanges> result;
    if (result.status = checkRun(bank, from, count); result)
        result.status = checkRun(bank, to, count);
    if (result)
        result.value = PlaceRun(bank, to, runBytes(bank, from, count));
    return result;
}

Result<TileChanges> SwapRuns(const TileBank& bank, std::int32_t a, std::int32_t b, std::int32_t count)
{
    Result<TileChanges> result;
    if (result.status = checkRun(bank, a, count); result)
        result.status = checkRun(bank, b, count);
    if (!result)
        return result;
    // Example: a = 4, b = 6, count = 3 gives 6 < 7, so tile 6 lies in both runs; a == b is let
    // through.
    if (a != b && std::int64_t(std::max(a, b)) < std::int64_t(std::min(a, b)) + count) {
        result.status = Status::failure(Status::Code::RunsOverlap, {a, b, count});
        return result;
    }
    // Both runs are read from the unchanged bank, so the second read still sees the old tiles of
    // b.
    TileChanges changes = PlaceRun(bank, b, runBytes(bank, a, count));
    TileChanges back = PlaceRun(bank, a, runBytes(bank, b, count));
    changes.insert(changes.end(), back.begin(), back.end());
    result.value = std::move(changes);
    return result;
}

} // namespace pw
