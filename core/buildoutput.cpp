/*
 * Writes build data as raw bytes, assembler .byte lines or a C array, makes a label from a file
 * name, and packs bytes with a tag-based RLE. Both text forms share one line writer, which puts up
 * to sixteen hex bytes on a line. EncodeRle scans the data once to pick its tag, then writes it
 * run by run.
 */
#include "buildoutput.h"

#include <array>

namespace pw {

namespace {

constexpr std::size_t kBytesPerLine = 16;
// A count must fit in one byte and 0 marks the end, so longer runs are split.
constexpr int kMaxRun = 255;
constexpr int kByteValues = 256;
constexpr std::uint8_t kEnd = 0;

bool labelCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void append(std::vector<std::uint8_t>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

std::string hex(std::uint8_t byte, std::string_view prefix)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // Two uppercase digits after the prefix: 0x2C with "$" gives "$2C".
    return std::string(prefix) + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

void lines(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes, std::string_view lead,
           std::string_view prefix, std::string_view lineEnd)
{
    for (std::size_t i = 0; i < bytes.size(); i += kBytesPerLine) {
        std::string line(lead);
        for (std::size_t j = i; j < bytes.size() && j < i + kBytesPerLine; ++j)
            line += (j == i ? "" : ",") + hex(bytes[j], prefix);
        // Every line but the last gets lineEnd, so the C array has no comma after its final byte;
        // empty data writes no lines.
        line += i + kBytesPerLine < bytes.size() ? lineEnd : "";
        append(out, line + "\n");
    }
}

} // namespace

std::string OutputLabel(std::string_view fileName)
{
    // Only the part after the last '/' counts: "maps/1st.nam" gives "1st_nam", and then "_1st_nam"
    // below.
    if (const std::size_t slash = fileName.find_last_of('/'); slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    std::string label;
    for (char c : fileName)
        label += labelCharacter(c) ? c : '_';
    if (label.empty() || (label.front() >= '0' && label.front() <= '9'))
        label.insert(label.begin(), '_');
    return label;
}

std::vector<std::uint8_t> FormatOutput(std::span<const std::uint8_t> bytes, OutputFormat format, std::string_view label)
{
    std::vector<std::uint8_t> out;
    switch (format) {
    case OutputFormat::Raw: out.assign(bytes.begin(), bytes.end()); break;
    case OutputFormat::Asm:
        append(out, std::string(label) + ":\n");
        lines(out, bytes, "\t.byte ", "$", "");
        break;
    case OutputFormat::C:
        append(out, "const unsigned char " + std::string(label) + "[] = {\n");
        lines(out, bytes, "\t", "0x", ",");
        append(out, "};\n");
        break;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> EncodeRle(std::span<const std::uint8_t> bytes)
{
    std::array<bool, kByteValues> used{};
    for (std::uint8_t byte : bytes)
        used[byte] = true;
    int tag = 0;
    // The tag is the smallest byte value the data lacks, so it can never be taken for data.
    while (tag < kByteValues && used[std::size_t(tag)])
        ++tag;
    if (tag == kByteValues)
        return std::nullopt;
    std::vector<std::uint8_t> out{std::uint8_t(tag)};
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i])
            ++run;
        out.push_back(bytes[i]);
        // A repeat costs two bytes: a second copy costs one.
        std::size_t more = run - 1;
        if (more == 1)
            out.push_back(bytes[i]);
        else
            while (more > 0) {
                // 300 equal zero bytes with tag 1 give 00, then 01 FF, then 01 2C (255 + 44 = 299
                // more).
                const std::size_t n = std::min<std::size_t>(more, kMaxRun);
                out.push_back(std::uint8_t(tag));
                out.push_back(std::uint8_t(n));
                more -= n;
            }
        i += run;
    }
    // Empty data still gives three bytes: the tag, then the tag and 0.
    out.push_back(std::uint8_t(tag));
    out.push_back(kEnd);
    return out;
}

} // namespace pw
