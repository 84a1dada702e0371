/*
 * Writes and reads the space-separated key=value text that records which tiles an exported sheet
 * holds, and checks a parsed record against a sheet's size. The parser accepts each of first,
 * count and order at most once and in any order. order may be left out, and the record then keeps
 * its Tiles8x8 default.
 */
#include "sheetrecord.h"

#include "layout.h"
#include "numbers.h"

namespace pw {

namespace {

const char* orderName(SheetOrder order)
{
    return order == SheetOrder::Sprites8x16 ? "8x16" : "8x8";
}

// Takes the next word off text; words are separated by single spaces.
std::string_view nextWord(std::string_view& text)
{
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // With no space left, the whole rest is taken, leaving text empty and ending the caller's
    // loop. A leading or doubled space gives an empty word, which has no '=' and so refuses the
    // record.
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    return word;
}

} // namespace

std::string FormatSheetRecord(const SheetRecord& record)
{
    return "first=" + std::to_string(record.first) + " count=" + std::to_string(record.count)
           + " order=" + orderName(record.order);
}

std::optional<SheetRecord> ParseSheetRecord(std::string_view text)
{
    SheetRecord record;
    bool first = false, count = false, order = false;
    while (!text.empty()) {
        const std::string_view word = nextWord(text);
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = word.substr(0, equals);
        const std::string_view value = word.substr(equals + 1);
        // A key seen a second time, an unknown key or an unknown order value falls through to the
        // refusal below.
        if (key == "first" && !first) {
            const std::optional<std::int64_t> tile = ParseTileNumber(value);
            if (!tile || *tile > kMaxTiles)
                return std::nullopt;
            record.first = std::int32_t(*tile);
            first = true;
        } else if (key == "count" && !count) {
            const std::optional<std::int64_t> n = ParseNumber(value);
            // count must be 1 to kMaxTiles, so a record formatted with count 0 does not read back.
            if (!n || *n < 1 || *n > kMaxTiles)
                return std::nullopt;
            record.count = std::int32_t(*n);
            count = true;
        } else if (key == "order" && !order && (value == "8x8" || value == "8x16")) {
            record.order = value == "8x16" ? SheetOrder::Sprites8x16 : SheetOrder::Tiles8x8;
            order = true;
        } else {
            return std::nullopt;
        }
    }
    if (!first || !count)
        return std::nullopt;
    return record;
}

std::optional<SheetRecord> FittingRecord(const std::optional<SheetRecord>& record, int width, int height)
{
    if (!record || !CheckSheetSize(width, height, record->order))
        return std::nullopt;
    // Only count is compared with the cells. For example, a 128x16 sheet has 16 * 2 = 32 cells, so
    // count 33 is refused.
    const std::int64_t cells = std::int64_t(width / kTileSide) * (height / kTileSide);
    if (record->count > cells)
        return std::nullopt;
    return record;
}

} // namespace pw
