#pragma once

#include "chr.h"
#include "layout.h"
#include "stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pw {

/// The furthest byte a tile region may start at: locations are 32-bit.
inline constexpr std::int64_t kMaxRegionStart = 0x7FFFFFFF;

/// What an open that did not fail came to.
struct Opening {
    /// An iNES image without CHR banks: nothing was taken; open again with
    /// prgAsTiles once the user agrees.
    bool needsPrgConfirmation = false;
};

/// Whether an open came to tiles to show: it did not fail, and asks nothing.
inline bool Opened(const Result<Opening>& result)
{
    return result && !result.value.needsPrgConfirmation;
}

/// Whether an open failed reading the stream, rather than refusing what it read.
bool ReadFailure(const Status& status);

/// A file open for editing: its layout, its tiles, the tile region as the file
/// holds it, and every other byte of the file as it was when opened. Which tiles
/// differ from the file is kept up to date with each change, so asking whether
/// there is anything to save never looks at the whole bank.
class Document {
public:
    /// Reads a whole file. With prgAsTiles, an iNES image without CHR banks is
    /// read with its PRG data as tiles (the user agreed to that).
    /// A failure leaves the document as it was.
    Result<Opening> open(BinaryStream& stream, bool prgAsTiles = false);

    /// Where the tiles shown now lie; see setRegion.
    const Layout& layout() const { return m_layout; }
    /// The layout the file was opened with, as its header or length gave it.
    const Layout& openedLayout() const { return m_openedLayout; }
    std::int32_t location() const { return m_layout.location; }
    std::int32_t total() const { return m_bank.total(); }
    bool contains(std::int32_t tile) const { return m_bank.contains(tile); }
    const TileBank& bank() const { return m_bank; }
    /// The length of the file as last read or written.
    std::int64_t fileSize() const { return m_fileLength; }

    TilePixels tile(std::int32_t tile) const { return m_bank.pixels(tile); }
    /// Replaces a tile of the bank; a tile outside the bank is ignored.
    void setTile(std::int32_t tile, const TilePixels& pixels);
    void setTileBytes(std::int32_t tile, const TileBytes& bytes);

    /// Whether the bank's tile differs from what the file holds.
    bool tileDiffers(std::int32_t tile) const;
    /// Whether any tile differs from the file.
    bool isModified() const { return m_differing != 0; }
    /// The tiles that differ from the file, in order.
    std::vector<std::int32_t> changedTiles() const;
    /// The 16 bytes of a tile as the file holds them (as last read or
    /// written); tile must be in the bank.
    const std::uint8_t* fileTile(std::int32_t tile) const
    {
        return fileData() + location() + std::int64_t(tile - 1) * kTileBytes;
    }

    /// Writes the bank over the tile region of the open file and nothing else.
    /// Where the region runs past the end of the file (a header that promises
    /// more than the file holds) the file grows only as far as the last
    /// non-zero byte, so an untouched bank never lengthens it. The caller
    /// flushes, then calls markSaved().
    Status writeRegion(BinaryStream& stream) const;
    /// Writes the whole file as a save leaves it into an empty stream: the
    /// bytes around the tile region as they were when opened, and the bank.
    Status writeWhole(BinaryStream& out) const;
    /// The file now holds the bank.
    void markSaved();
    /// Takes what another program left in the file (fresh, opened from it with
    /// the same layout) as what the file holds, keeping this bank: every tile
    /// that now differs from the file counts as changed.
    void takeFileContent(Document&& fresh);
    /// Whether fresh has the tile region where this one has it.
    bool sameLayout(const Document& fresh) const { return fresh.location() == location() && fresh.total() == total(); }

    /// Shows up to total tiles from byte location of the file instead, clipped
    /// to the whole tiles the file holds from there. Built from the bytes kept
    /// since opening or the last save, never from the disk; tiles that differ
    /// from the file are given up, so the caller asks first. Fails, changing
    /// nothing, where no whole tile starts at location.
    Status setRegion(std::int64_t location, std::int32_t total);
    /// Shows the region of openedLayout() again.
    void resetRegion();
    /// Whether the region shown is not the one the file was opened with.
    bool regionMoved() const;
    /// The whole file as last read or written: the bytes before, in and after
    /// the region.
    std::vector<std::uint8_t> fileBytes() const;
    /// Whether the file in stream holds, byte for byte, what this document last
    /// read or wrote; anything else was written by another program.
    Result<bool> fileUnchanged(BinaryStream& stream) const;
    /// The whole file as last read or written; fileSize() bytes.
    const std::uint8_t* fileData() const { return m_file ? m_file->data() : nullptr; }

private:
    /// How much of the tile region the file holds; less than the region when
    /// the header promises more than the file has.
    std::int64_t regionInFile() const;
    /// How many bytes of the region a save writes (see writeRegion).
    std::int64_t regionBytesToWrite() const;
    void noteChange(std::int32_t tile, bool differedBefore);
    /// Shows layout's region, taking its tiles from the file's bytes.
    void showRegion(Layout layout);
    /// The file's bytes to be changed: copied first while anything else shares them.
    ByteBuffer& writableFile();

    Layout m_layout;
    Layout m_openedLayout;
    TileBank m_bank;
    /// The whole file as last read or written, followed by zeros as far as
    /// the tile region reaches: what loading reads past the end of a file.
    /// Everything outside the region stays as it was opened. The bank shows
    /// its tiles from here until its first change, so it is never written
    /// while shared.
    std::shared_ptr<ByteBuffer> m_file;
    std::int64_t m_fileLength = 0;
    std::int64_t m_differing = 0;
};

} // namespace pw
