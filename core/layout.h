#pragma once

#include "status.h"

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
/// Files larger than this are no NES ROM nor CHR file: refused before a byte is read.
inline constexpr std::int64_t kMaxFileBytes = std::int64_t(64) << 20;

/// Where the tiles of a file lie, as decided from its first bytes and its length.
struct Layout {
    enum class Kind {
        Ines, ///< iNES or NES 2.0 image with CHR data
        InesNoChr, ///< iNES or NES 2.0 image without CHR data: ask before showing PRG data as tiles
        Raw, ///< raw CHR file, a whole number of 8 KiB banks
        NotRecognised,
        TooLarge,
        CutShort, ///< NES 2.0 header whose sizes need more bytes than the file has
    };
    /// The header the sizes were read from.
    enum class Header {
        None, ///< raw CHR, or not recognised
        ArchaicInes, ///< iNES with something other than zeros in bytes 12-15
        Ines, ///< iNES 1.0
        Nes2, ///< NES 2.0
    };
    Kind kind = Kind::NotRecognised;
    std::int32_t location = 0; ///< byte offset of tile 1
    std::int32_t total = 0; ///< number of tiles
    std::string status; ///< the browser's status text, e.g. "512 CHRs"
    Header header = Header::None;
    bool trainer = false; ///< a 512-byte trainer sits between the header and the PRG data
    std::uint64_t prgBytes = 0; ///< PRG size the header gives; kSizeBeyondReach when it exceeds 64 bits
    std::uint64_t chrBytes = 0; ///< CHR size the header gives (a raw file's length); as prgBytes
    bool prgTiles = false; ///< the PRG data of a ROM without CHR banks, shown as tiles
};

/// Stands for a header size that does not fit in 64 bits (a NES 2.0 exponent form).
inline constexpr std::uint64_t kSizeBeyondReach = ~std::uint64_t(0);

/// True when the first four bytes are "NES" + 26, letters in any case.
bool HasInesSignature(const std::uint8_t* head, std::size_t headLength);

/// Decides the layout from the file's first bytes (up to 16; fewer for a short
/// file, the missing ones reading as 0) and its length in bytes.
Layout DetectLayout(const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength);

/// The layout when the user agrees to see the PRG data of a ROM without CHR
/// banks as tiles: everything after the 16-byte header, whole tiles only.
Layout PrgAsTilesLayout(std::uint64_t fileLength);

/// The tile region for the user: its tile count and where it starts, as
/// "512 CHRs at $4010".
std::string RegionText(const Layout& layout);

/// Why a file of fileLength bytes is not opened: empty, or larger than
/// kMaxFileBytes; success for any other length.
Status LengthProblem(std::uint64_t fileLength);
/// Why a file of this layout is not opened (not recognised, too many tiles,
/// cut short); success for a layout that opens.
Status LayoutProblem(const Layout& layout, std::uint64_t fileLength);

/// The header's name for the user: "raw CHR", "archaic iNES", "iNES" or "NES 2.0".
std::string HeaderName(Layout::Header header);

} // namespace pw
