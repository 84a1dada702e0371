// The forms a build includes data in: raw bytes, assembler .byte lines, a C
// array, and the RLE that NES libraries unpack into the PPU.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

enum class OutputFormat { Raw, Asm, C };

/// A label for data from a file's name: "title.nam" gives "title_nam"; what no
/// assembler or C compiler takes becomes "_", and a leading digit gets one before it.
std::string OutputLabel(std::string_view fileName);

/// The bytes as written: as they are, as ".byte $xx,..." lines (16 a line)
/// under "label:", or as "const unsigned char label[] = {...};".
std::vector<std::uint8_t> FormatOutput(std::span<const std::uint8_t> bytes, OutputFormat format,
                                       std::string_view label);

/// RLE as NES libraries unpack it: the first byte is a tag no data byte uses;
/// a data byte is written and remembered; the tag and a count n (1-255) write
/// the remembered byte n more times; the tag and 0 end. nullopt when the data
/// uses every byte value, so no tag is left.
std::optional<std::vector<std::uint8_t>> EncodeRle(std::span<const std::uint8_t> bytes);

} // namespace pw
