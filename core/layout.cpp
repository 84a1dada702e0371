#include "layout.h"

#include <cctype>

namespace pw {

namespace {

std::uint8_t byteAt(const std::uint8_t* head, std::size_t headLength, std::size_t i)
{
    return i < headLength ? head[i] : 0;
}

Layout withTotal(Layout::Kind kind, std::int64_t location, std::uint64_t total, const char* suffix)
{
    Layout layout;
    if (total > static_cast<std::uint64_t>(kMaxTiles)) {
        layout.kind = Layout::Kind::TooLarge;
        return layout;
    }
    layout.kind = kind;
    layout.location = static_cast<std::int32_t>(location);
    layout.total = static_cast<std::int32_t>(total);
    layout.status = std::to_string(total) + suffix;
    return layout;
}

} // namespace

bool HasInesSignature(const std::uint8_t* head, std::size_t headLength)
{
    if (headLength < 4)
        return false;
    return std::toupper(head[0]) == 'N' && std::toupper(head[1]) == 'E' && std::toupper(head[2]) == 'S'
        && head[3] == 26;
}

Layout DetectLayout(const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength)
{
    if (HasInesSignature(head, headLength)) {
        const std::int64_t prgBanks = byteAt(head, headLength, 4);
        const std::int64_t chrBanks = byteAt(head, headLength, 5);
        if (chrBanks == 0) {
            Layout layout;
            layout.kind = Layout::Kind::InesNoChr;
            return layout;
        }
        // A trainer sits between the header and the PRG banks; without this the
        // first tiles shown would be program code.
        const bool trainer = (byteAt(head, headLength, 6) & 0x04) != 0;
        const std::int64_t location = kInesHeaderBytes + (trainer ? kTrainerBytes : 0) + prgBanks * kPrgBankBytes;
        return withTotal(Layout::Kind::Ines, location, static_cast<std::uint64_t>(chrBanks * kTilesPerChrBank),
                         " CHRs");
    }
    if (fileLength % kChrBankBytes != 0)
        return Layout{};
    return withTotal(Layout::Kind::Raw, 0, fileLength / 16, " CHRs");
}

Layout PrgAsTilesLayout(std::uint64_t fileLength)
{
    const std::uint64_t total = fileLength > kInesHeaderBytes ? (fileLength - kInesHeaderBytes) / 16 : 0;
    return withTotal(Layout::Kind::Ines, kInesHeaderBytes, total, " possible CHRs");
}

std::string TooLargeMessage()
{
    return "This file holds more than " + std::to_string(kMaxTiles)
        + " tiles (16 MiB of tile data), which is more than any NES ROM or CHR file.\n"
          "The Pixelwren will now exit.";
}

} // namespace pw
