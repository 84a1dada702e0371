/*
 * Checks the 1-based tile range an export takes from a bank, and trims the tiles an import puts
 * into one. Failures are reported as Status codes carrying their numbers.
 */
#include "sheetrange.h"

#include "chr.h"
#include "numbers.h"

#include <algorithm>
#include <string>

namespace pw {

namespace {

bool blankTile(const std::uint8_t* bytes)
{
    return std::all_of(bytes, bytes + kTileBytes, [](std::uint8_t b) { return b == 0; });
}

} // namespace

Result<std::int32_t> FitExportRange(std::int32_t first, std::int32_t count, std::int32_t total)
{
    if (first < 1 || first > total)
        return {Status::failure(Status::Code::NoSuchTile, {first, total})};
    // Worked out in 64 bits, and at least 1 once first is within total. For example, total 512 and
    // first 500 give 13, which count 0 takes and count 14 exceeds.
    const std::int64_t available = std::int64_t(total) - first + 1;
    if (count < 0 || count > available)
        return {Status::failure(Status::Code::ExportPastEnd, {count, first, total})};
    return {Status::success(), count == 0 ? static_cast<std::int32_t>(available) : count};
}

Status FitImportRange(std::vector<std::uint8_t>& tileBytes, std::int32_t first, std::int32_t count, std::int32_t total)
{
    // Bytes past the last whole tile are not counted, and the final resize cuts them off.
    const std::int64_t held = std::int64_t(tileBytes.size() / kTileBytes);
    if (count < 0 || count > held)
        return Status::failure(Status::Code::ImageHoldsFewer, {held, count});
    if (first < 1 || first > total)
        return Status::failure(Status::Code::NoSuchTile, {first, total});
    const std::int64_t room = std::int64_t(total) - first + 1;
    std::int64_t take = count == 0 ? held : count;
    if (count == 0)
        while (take > room && blankTile(tileBytes.data() + (take - 1) * kTileBytes))
            --take;
    if (take > room && take == held)
        return Status::failure(Status::Code::ImportPastEnd, {take, first, total});
    // Reached when some blank tiles were dropped, or when an explicit count below held still
    // overruns.
    if (take > room)
        return Status::failure(Status::Code::ImportPastEndWithoutBlanks, {held, take, first, total});
    tileBytes.resize(std::size_t(take) * kTileBytes);
    return Status::success();
}

} // namespace pw
