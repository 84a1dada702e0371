#include "document.h"

#include "numbers.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pw {

namespace {

/// Reads exactly length bytes from position into out; bytes past the end of the
/// stream read as zeros. Sets got to how many the stream held.
Status readInto(BinaryStream& stream, std::int64_t position, std::int64_t length, std::uint8_t* out, std::int64_t& got)
{
    got = 0;
    if (length <= 0)
        return Status::success();
    if (!stream.seek(position))
        return Status::failure(Status::Code::SeekFailed, {position}, stream.errorString());
    while (got < length) {
        const std::int64_t n = stream.read(out + got, length - got);
        if (n < 0)
            return Status::failure(Status::Code::ReadFailed, stream.errorString());
        if (n == 0)
            break;
        got += n;
    }
    std::fill(out + got, out + length, std::uint8_t(0));
    return Status::success();
}

Status writeAll(BinaryStream& stream, const std::uint8_t* data, std::int64_t length, Status::Code failed)
{
    if (length > 0 && !stream.write(data, length))
        return Status::failure(failed, stream.errorString());
    return Status::success();
}

} // namespace

bool ReadFailure(const Status& status)
{
    using Code = Status::Code;
    return status.code == Code::LengthUnknown || status.code == Code::SeekFailed || status.code == Code::ReadFailed;
}

Result<Opening> Document::open(BinaryStream& stream, bool prgAsTiles)
{
    auto failed = [](Status why) { return Result<Opening>{std::move(why), {}}; };
    const std::int64_t length = stream.size();
    if (length < 0)
        return failed(Status::failure(Status::Code::LengthUnknown, stream.errorString()));
    // Refused before anything is read: its bytes would be held in memory whole.
    if (Status refused = LengthProblem(static_cast<std::uint64_t>(length)); !refused)
        return failed(std::move(refused));

    std::uint8_t head[kInesHeaderBytes];
    std::int64_t got = 0;
    if (Status s = readInto(stream, 0, kInesHeaderBytes, head, got); !s)
        return failed(std::move(s));
    const auto headLength = static_cast<std::size_t>(std::min<std::int64_t>(length, kInesHeaderBytes));
    Layout layout = DetectLayout(head, headLength, static_cast<std::uint64_t>(length));
    if (layout.kind == Layout::Kind::InesNoChr) {
        if (!prgAsTiles)
            return {Status::success(), Opening{.needsPrgConfirmation = true}};
        // The header still says what the file is; only the tiles come from elsewhere.
        Layout prg = PrgAsTilesLayout(static_cast<std::uint64_t>(length));
        prg.header = layout.header;
        prg.trainer = layout.trainer;
        prg.prgBytes = layout.prgBytes;
        layout = std::move(prg);
    }
    if (Status refused = LayoutProblem(layout, static_cast<std::uint64_t>(length)); !refused)
        return failed(std::move(refused));

    // Read into fresh storage, so that a failure leaves this document as it
    // was. One read of the whole file: the bytes around the region are kept
    // as they are now, and the bank is copied from it.
    const std::int64_t regionEnd = layout.location + std::int64_t(layout.total) * kTileBytes;
    // Every byte of it is written below (the read, the zeros past the end of
    // the file), so it is not zeroed first.
    try {
        auto file = std::make_shared<ByteBuffer>(static_cast<std::size_t>(std::max(length, regionEnd)));
        if (Status s = readInto(stream, 0, length, file->data(), got); !s)
            return failed(std::move(s));
        std::fill(file->begin() + length, file->end(), std::uint8_t(0));
        Document opened;
        opened.m_file = std::move(file);
        opened.m_fileLength = length;
        opened.m_openedLayout = layout;
        opened.showRegion(std::move(layout));
        // Swapped in only once whole, so that running out of memory part way
        // leaves this document as it was.
        *this = std::move(opened);
    } catch (const std::bad_alloc&) {
        return failed(Status::failure(Status::Code::OutOfMemory, {length}));
    }
    return {};
}

std::int64_t Document::regionInFile() const
{
    return std::clamp<std::int64_t>(m_fileLength - location(), 0, std::int64_t(m_bank.regionSize()));
}

bool Document::tileDiffers(std::int32_t tile) const
{
    if (!m_bank.contains(tile))
        return false;
    return std::memcmp(m_bank.bytes(tile), fileTile(tile), kTileBytes) != 0;
}

void Document::noteChange(std::int32_t tile, bool differedBefore)
{
    m_differing += std::int64_t(tileDiffers(tile)) - std::int64_t(differedBefore);
}

void Document::setTile(std::int32_t tile, const TilePixels& pixels)
{
    if (!m_bank.contains(tile))
        return;
    const bool before = tileDiffers(tile);
    m_bank.setPixels(tile, pixels);
    noteChange(tile, before);
}

void Document::setTileBytes(std::int32_t tile, const TileBytes& bytes)
{
    if (!m_bank.contains(tile))
        return;
    const bool before = tileDiffers(tile);
    m_bank.setTileBytes(tile, bytes);
    noteChange(tile, before);
}

std::vector<std::int32_t> Document::changedTiles() const
{
    std::vector<std::int32_t> tiles;
    for (std::int32_t t = 1; t <= total(); ++t)
        if (tileDiffers(t))
            tiles.push_back(t);
    return tiles;
}

std::int64_t Document::regionBytesToWrite() const
{
    const auto length = static_cast<std::int64_t>(m_bank.regionSize());
    const std::int64_t inFile = regionInFile();
    if (inFile >= length)
        return length;
    // Past the end of the file only up to the last non-zero byte: zeros there
    // are what loading read, and writing them would grow the file for nothing.
    const std::uint8_t* region = m_bank.region();
    std::int64_t last = length;
    while (last > inFile && region[last - 1] == 0)
        --last;
    return last;
}

Status Document::writeRegion(BinaryStream& stream) const
{
    const std::int64_t length = regionBytesToWrite();
    // A region that starts past the end leaves a gap that the system fills with
    // zeros: exactly what loading read there.
    if (length == 0)
        return Status::success();
    if (!stream.seek(location()))
        return Status::failure(Status::Code::SeekFailed, {location()}, stream.errorString());
    return writeAll(stream, m_bank.region(), length, Status::Code::TilesNotWritten);
}

Status Document::writeWhole(BinaryStream& out) const
{
    if (!out.seek(0))
        return Status::failure(Status::Code::RewindFailed, out.errorString());
    const std::int64_t length = regionBytesToWrite();
    // Before tiles that lie past the end of the file comes the gap of zeros
    // that loading read there.
    const std::int64_t head = length > 0 ? location() : std::min<std::int64_t>(m_fileLength, location());
    if (Status s = writeAll(out, fileData(), head, Status::Code::HeaderNotWritten); !s)
        return s;
    if (Status s = writeAll(out, m_bank.region(), length, Status::Code::TilesNotWritten); !s)
        return s;
    const std::int64_t tail = location() + std::int64_t(m_bank.regionSize());
    if (m_fileLength <= tail)
        return Status::success();
    return writeAll(out, fileData() + tail, m_fileLength - tail, Status::Code::TailNotWritten);
}

void Document::markSaved()
{
    if (const std::int64_t length = regionBytesToWrite(); length > 0)
        m_fileLength = std::max(m_fileLength, location() + length);
    // An empty bank has no storage, and memcpy must not be handed null. Past
    // the file's new end the bank holds zeros only (see regionBytesToWrite).
    // A bank that still shows the file's own bytes has nothing to copy.
    if (m_bank.regionSize() > 0 && !m_bank.shares(*m_file, std::size_t(location())))
        std::memcpy(writableFile().data() + location(), m_bank.region(), m_bank.regionSize());
    m_differing = 0;
}

void Document::takeFileContent(Document&& fresh)
{
    m_file = std::move(fresh.m_file);
    // Its bank shares these bytes: let go of them, so that the next save
    // writes into them instead of a copy.
    fresh.m_bank = TileBank();
    m_fileLength = fresh.m_fileLength;
    m_differing = 0;
    for (std::int32_t t = 1; t <= total(); ++t)
        m_differing += tileDiffers(t);
}

std::vector<std::uint8_t> Document::fileBytes() const
{
    return {fileData(), fileData() + m_fileLength};
}

ByteBuffer& Document::writableFile()
{
    if (!m_file)
        m_file = std::make_shared<ByteBuffer>();
    else if (m_file.use_count() > 1)
        m_file = std::make_shared<ByteBuffer>(*m_file);
    return *m_file;
}

void Document::showRegion(Layout layout)
{
    // The bank shown so far lets go of the file's bytes first, so that
    // growing them copies nothing.
    m_bank = TileBank();
    const std::int64_t end = layout.location + std::int64_t(layout.total) * kTileBytes;
    if (!m_file || end > std::int64_t(m_file->size()))
        writableFile().resize(std::size_t(end), std::uint8_t(0));
    m_bank.share(m_file, std::size_t(layout.location), layout.total);
    m_layout = std::move(layout);
    m_differing = 0;
}

Status Document::setRegion(std::int64_t location, std::int32_t total)
{
    const std::int64_t length = fileSize();
    if (location < 0 || location > kMaxRegionStart)
        return Status::failure(Status::Code::NoSuchByte, {location});
    if (total <= 0 || length - location < kTileBytes)
        return Status::failure(Status::Code::NoWholeTileAt, {location, length});
    // Whole tiles inside the file only: a save must never lengthen it, and a
    // partial last tile is left as it is.
    const std::int64_t fitting = std::min<std::int64_t>((length - location) / kTileBytes, kMaxTiles);
    Layout layout = m_openedLayout;
    layout.location = static_cast<std::int32_t>(location);
    layout.total = static_cast<std::int32_t>(std::min<std::int64_t>(total, fitting));
    // Anywhere but where the file's layout puts them, tiles are only a guess.
    if (layout.location != m_openedLayout.location || layout.total != m_openedLayout.total)
        layout.status = std::to_string(layout.total) + " possible CHRs";
    showRegion(std::move(layout));
    return Status::success();
}

void Document::resetRegion()
{
    if (!regionMoved())
        return;
    showRegion(m_openedLayout);
}

bool Document::regionMoved() const
{
    return m_layout.location != m_openedLayout.location || m_layout.total != m_openedLayout.total;
}

Result<bool> Document::fileUnchanged(BinaryStream& stream) const
{
    // The whole file, not only the tile region: a save writes every byte from
    // memory, so a change anywhere would be undone by it.
    const std::int64_t length = stream.size();
    if (length < 0)
        return {Status::failure(Status::Code::LengthUnknown, stream.errorString()), false};
    if (length != m_fileLength)
        return {};
    // In pieces: the file may be large, and a copy of it is not needed.
    constexpr std::int64_t kPiece = 1 << 20;
    std::vector<std::uint8_t> piece(std::size_t(std::min(kPiece, std::max<std::int64_t>(length, 1))));
    for (std::int64_t done = 0; done < length; done += kPiece) {
        const std::int64_t n = std::min(kPiece, length - done);
        std::int64_t got = 0;
        if (Status s = readInto(stream, done, n, piece.data(), got); !s)
            return {std::move(s), false};
        if (got != n || std::memcmp(piece.data(), fileData() + done, std::size_t(n)) != 0)
            return {};
    }
    return {Status::success(), true};
}

} // namespace pw
