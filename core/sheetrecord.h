#pragma once

#include "sheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

/// What an exported sheet says it holds: count tiles of the file from first
/// (1-based), in order. The cells after the last one are padding, not tiles.
struct SheetRecord {
    std::int32_t first = 1;
    std::int32_t count = 0;
    SheetOrder order = SheetOrder::Tiles8x8;
    bool operator==(const SheetRecord&) const = default;
};

/// The keyword of the PNG text chunk that carries the record.
inline constexpr char kSheetRecordKey[] = "Pixelwren tiles";

/// The record as its text chunk holds it: "first=17 count=8 order=8x8".
std::string FormatSheetRecord(const SheetRecord& record);

/// Reads a record's text; nullopt for anything else (a chunk of another
/// program, a damaged one), so that the sheet is read as one without a record.
/// first takes a tile number by the usual rule.
std::optional<SheetRecord> ParseSheetRecord(std::string_view text);

/// The record of a sheet of width x height pixels when it can describe it: the
/// tiles it names fit the sheet's cells in its order. nullopt otherwise.
std::optional<SheetRecord> FittingRecord(const std::optional<SheetRecord>& record, int width, int height);

} // namespace pw
