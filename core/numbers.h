#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

/// How tile numbers are shown: 1-based decimal, or 0-based hexadecimal as on the hardware.
enum class NumberStyle { Decimal, Hex };

/// Reads a decimal number, or a hexadecimal one after "0x", "0X" or "$". No sign,
/// spaces or empty digits; a value beyond std::int64_t is refused.
std::optional<std::int64_t> ParseNumber(std::string_view text);

/// A 1-based tile number as the user sees it: "18" in Decimal, "$11" (0-based) in Hex.
std::string FormatTileNumber(std::int32_t tile, NumberStyle style);

/// The 1-based tile a user typed, by the one rule every field and option
/// follows: decimal counts from 1, as the picker's labels do ("66"), and
/// hexadecimal counts from $00, as the PPU numbers tiles ("$41", "0x41"), so
/// "66" and "$41" name the same tile. Decimal 0 is no tile and is refused.
std::optional<std::int64_t> ParseTileNumber(std::string_view text);

/// A tile named for a message in both forms, so that it reads the same
/// whichever style the picker shows: "66 ($41)".
std::string TileName(std::int32_t tile);

/// A file offset as "$8120": upper-case hexadecimal, two digits at least.
std::string FormatOffset(std::int64_t offset);

/// The status text for the tile under the pointer, e.g. "Tile 18 ($11) at $8120",
/// where regionStart is the file offset of tile 1.
std::string TileStatusText(std::int32_t tile, std::int64_t regionStart);

/// The status text for a selection in the picker: how many tiles and the first
/// of them, e.g. "3 tiles selected from Tile 18 ($11) at $8120".
std::string SelectionStatusText(std::int32_t count, std::int32_t first, std::int64_t regionStart);

/// A count in decimal with thousands separated by commas ("8,193"), as the
/// program's messages give sizes.
std::string FormatCount(std::uint64_t count);

} // namespace pw
