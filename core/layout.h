#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pw {

inline constexpr int kInesHeaderBytes = 16;
inline constexpr std::int64_t kPrgBankBytes = 16384;
inline constexpr std::int64_t kChrBankBytes = 8192;
inline constexpr std::int64_t kTrainerBytes = 512;
inline constexpr std::int32_t kTilesPerChrBank = 512;
/// The largest tile region we open: 16 MiB. Real ROMs hold a few MiB; anything
/// above is refused rather than decoded into a bank that eats the machine.
inline constexpr std::int64_t kMaxTiles = 1048576;

/// Where the tiles of a file lie, as decided from its first bytes and its length.
struct Layout {
    enum class Kind {
        Ines,        ///< iNES image with CHR banks
        InesNoChr,   ///< iNES image without CHR banks: ask before showing PRG data as tiles
        Raw,         ///< raw CHR file, a whole number of 8 KiB banks
        NotRecognised,
        TooLarge,
    };
    Kind kind = Kind::NotRecognised;
    std::int32_t location = 0; ///< byte offset of tile 1
    std::int32_t total = 0;    ///< number of tiles
    std::string status;        ///< the browser's status text, e.g. "512 CHRs"
};

/// True when the first four bytes are "NES" + 26, letters in any case.
bool HasInesSignature(const std::uint8_t* head, std::size_t headLength);

/// Decides the layout from the file's first bytes (up to 16; fewer for a short
/// file, the missing ones reading as 0) and its length in bytes.
Layout DetectLayout(const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength);

/// The layout when the user agrees to see the PRG data of a ROM without CHR
/// banks as tiles: everything after the 16-byte header, whole tiles only.
Layout PrgAsTilesLayout(std::uint64_t fileLength);

/// The message for a file whose tile region exceeds kMaxTiles.
std::string TooLargeMessage();

} // namespace pw
