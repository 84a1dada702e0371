/*
 * Turns an image into NES tile graphics plus either a nametable with attribute bytes or a
 * metasprite list. BuildScreen reads each pixel's colour code, and ChooseColours picks the palette
 * and a palette set for each area. BuildScreen then cuts the image into cells, packs each one as
 * CHR bytes (a Piece) and asks a SlotAssigner for its slot. The assigner must be given the
 * optional bank first, then the kept cells, then the rest; when dedupe is on it reuses identical
 * tiles, and for sprites flipped ones too. The slots become nametable bytes through writeNametable
 * or sprite entries, and the assigner's contents become the CHR output.
 */
#include "screen.h"

#include "chr.h"
#include "screencolours.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace pw {

namespace {

constexpr int kAreaSide = 16;
constexpr int kAreasWide = kAttributeAreaWidth;
constexpr int kAreasHigh = kAttributeAreaHeight;
// Room for a tall sprite's two tiles; a single-tile cell leaves the second half zero, so such
// cells still compare and hash alike.
constexpr int kMaxCellBytes = 2 * kTileBytes;

using Piece = std::array<std::uint8_t, kMaxCellBytes>;

// Multiplies and xors byte by byte over the whole Piece, zero tail included.
struct PieceHash {
    std::size_t operator()(const Piece& piece) const
    {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (std::uint8_t byte : piece)
            hash = (hash ^ byte) * 0x100000001b3ULL;
        return std::size_t(hash);
    }
};

// Swaps the nibbles, then the bit pairs, then single bits: 0b10000000 becomes 0b00000001.
std::uint8_t reverseBits(std::uint8_t b)
{
    b = std::uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = std::uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return std::uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

Piece flipped(const Piece& piece, bool horizontal, bool vertical, bool tall)
{
    Piece out = piece;
    // The leftmost pixel sits in bit 7 of each row byte, so reversing the bits mirrors every row
    // of both planes.
    if (horizontal)
        for (std::uint8_t& byte : out)
            byte = reverseBits(byte);
    if (vertical) {
        // A copy, so reads come from the unflipped rows while out is overwritten.
        const Piece from = out;
        const int tiles = tall ? 2 : 1;
        for (int t = 0; t < tiles; ++t)
            for (int plane = 0; plane < 2; ++plane)
                for (int row = 0; row < kTileSide; ++row) {
                    // Rows reverse within each plane and a tall piece's two tiles trade places:
                    // with 16-byte tiles, tile 0, plane 0, row 0 goes to tile 1, row 7, index 16 +
                    // 7 = 23.
                    const int to = (tiles - 1 - t) * kTileBytes + plane * kTileSide + (kTileSide - 1 - row);
                    const int at = t * kTileBytes + plane * kTileSide + row;
                    out[std::size_t(to)] = from[std::size_t(at)];
                }
    }
    return out;
}

/// Where a cell's tile lies in the bank, and how it is flipped there.
struct Placed {
    // slot is -1 until one is given; flips holds kFlipHorizontal and kFlipVertical bits, which are
    // ORed into a sprite's attribute byte.
    std::int32_t slot = -1;
    std::uint8_t flips = 0;
};

/// Gives the picture's cells their slots in the bank: the bank's own tiles
/// first, then the kept cells at their own numbers, then new tiles in the
/// free slots in reading order.
class SlotAssigner {
public:
    // Keeps a reference to options, so the assigner must not outlive them; pieceBytes is one or
    // two tiles' worth.
    SlotAssigner(const ScreenOptions& options, int pieceBytes) : m_options(options), m_pieceBytes(pieceBytes) { }

    Status addBank(const std::vector<std::uint8_t>& bank)
    {
        // A bank that is not a whole number of pieces is refused with its size and the piece size.
        if (bank.size() % std::size_t(m_pieceBytes) != 0)
            return Status::failure(Status::Code::ScreenBankNotTiles, {std::int64_t(bank.size()), m_pieceBytes});
        const std::size_t count = bank.size() / std::size_t(m_pieceBytes);
        m_content.resize(count);
        m_taken.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(m_content[i].data(), bank.data() + i * std::size_t(m_pieceBytes), std::size_t(m_pieceBytes));
            // m_bankUsed ends one past the last non-blank piece: for a bank of blank, A, blank,
            // blank it is 2.
            if (m_content[i] != Piece{})
                m_bankUsed = std::int32_t(i + 1);
        }
        // The blanks after the last tile are free room, not tiles to reuse:
        // a new tile may take one before the picture's blank would find it.
        for (std::int32_t i = 0; i < m_bankUsed; ++i)
            m_known.emplace(m_content[std::size_t(i)], i);
        // Slots before m_bankUsed are taken, blanks among them included, and later ones stay free
        // for place; where the bank repeats a tile, m_known keeps its first slot, as emplace never
        // overwrites.
        std::fill(m_taken.begin(), m_taken.begin() + m_bankUsed, 1);
        m_bankSlots = std::int32_t(count);
        return {};
    }

    /// Puts a kept cell at slot; false when the bank holds another tile there.
    bool keep(std::int32_t slot, const Piece& piece)
    {
        grow(slot);
        // Only a slot that holds one of the bank's tiles must match; a slot past them, or one
        // grown beyond the bank, is written freely.
        if (slot < m_bankUsed && m_content[std::size_t(slot)] != piece)
            return false;
        // A slot counts as new only the first time; keeping a cell twice, or one that matches a
        // bank tile, adds nothing.
        if (!m_taken[std::size_t(slot)])
            ++m_new;
        m_content[std::size_t(slot)] = piece;
        m_taken[std::size_t(slot)] = 1;
        touch(slot);
        m_known.emplace(piece, slot);
        return true;
    }

    Placed place(const Piece& piece)
    {
        if (m_options.dedupe) {
            // Flips are tried only for sprites: bit 0 of o is horizontal and bit 1 is vertical, so
            // o = 3 tries both.
            const int orientations = m_options.sprites ? 4 : 1;
            for (int o = 0; o < orientations; ++o) {
                // A flip undoes itself, so a stored tile equal to the flipped piece shows this
                // piece when drawn with the same flips.
                const auto it
                    = m_known.find(o == 0 ? piece : flipped(piece, (o & 1) != 0, (o & 2) != 0, m_options.tall));
                if (it != m_known.end()) {
                    markUsed(it->second);
                    return {it->second, std::uint8_t(((o & 1) ? kFlipHorizontal : 0) | ((o & 2) ? kFlipVertical : 0))};
                }
            }
        }
        // m_next only moves forward, as no slot is ever freed again; it skips bank tiles and kept
        // cells.
        while (m_next < std::int32_t(m_taken.size()) && m_taken[std::size_t(m_next)])
            ++m_next;
        const std::int32_t slot = m_next;
        grow(slot);
        m_content[std::size_t(slot)] = piece;
        m_taken[std::size_t(slot)] = 1;
        m_added.push_back(slot);
        ++m_new;
        touch(slot);
        // Without dedupe nothing is looked up, so each placed cell gets its own new slot.
        if (m_options.dedupe)
            m_known.emplace(piece, slot);
        return {slot, 0};
    }

    /// Slots referenced or written, from slot 0.
    std::int32_t extent() const { return m_extent; }
    std::int32_t newTiles() const { return m_new; }
    std::int32_t reused() const { return std::int32_t(m_reused.size()); }

    std::vector<std::uint8_t> bytes() const
    {
        // The output covers the whole bank even when the picture used less of it, and runs past it
        // when new tiles went there.
        const std::size_t slots = std::max<std::size_t>(std::size_t(m_extent), std::size_t(m_bankSlots));
        std::vector<std::uint8_t> out(slots * std::size_t(m_pieceBytes));
        for (std::size_t i = 0; i < slots && i < m_content.size(); ++i)
            std::memcpy(out.data() + i * std::size_t(m_pieceBytes), m_content[i].data(), std::size_t(m_pieceBytes));
        return out;
    }

private:
    void grow(std::int32_t slot)
    {
        if (std::size_t(slot) >= m_content.size()) {
            m_content.resize(std::size_t(slot) + 1);
            m_taken.resize(std::size_t(slot) + 1, 0);
        }
    }
    void touch(std::int32_t slot) { m_extent = std::max(m_extent, slot + 1); }
    // Records a bank slot found by lookup as reused, once, unless place put a new tile there.
    void markUsed(std::int32_t slot)
    {
        touch(slot);
        if (slot < m_bankSlots && !m_taken[std::size_t(slot)])
            m_taken[std::size_t(slot)] = 1; // a blank after the bank's tiles, now in use
        if (slot < m_bankSlots && std::find(m_reused.begin(), m_reused.end(), slot) == m_reused.end()
            && std::find(m_added.begin(), m_added.end(), slot) == m_added.end())
            m_reused.push_back(slot);
    }

    const ScreenOptions& m_options;
    int m_pieceBytes;
    // Maps each piece to the slot that first held it; addBank, keep and place fill it, and place
    // looks it up.
    std::unordered_map<Piece, std::int32_t, PieceHash> m_known;
    std::vector<Piece> m_content;
    // One flag per slot: 1 when the slot holds a tile that place must not overwrite.
    std::vector<char> m_taken;
    // Slots of the bank the picture used, and slots given new tiles: few, as
    // only a bank's slots (at most a pattern table's) are looked up in them.
    std::vector<std::int32_t> m_reused;
    std::vector<std::int32_t> m_added;
    // One past the bank's last non-blank tile; m_bankSlots is the bank's full count of slots.
    std::int32_t m_bankUsed = 0;
    std::int32_t m_bankSlots = 0;
    std::int32_t m_next = 0;
    std::int32_t m_extent = 0;
    std::int32_t m_new = 0;
};

/// The picture's cells (8x8, or 8x16 for tall sprites) as CHR bytes.
Piece cellPiece(const std::vector<std::uint8_t>& values, int width, int left, int top, int tiles)
{
    // Zero-filled, so a single-tile cell's second half stays blank.
    Piece piece{};
    for (int t = 0; t < tiles; ++t)
        for (int row = 0; row < kTileSide; ++row) {
            const std::uint8_t* line
                = values.data() + std::size_t(top + t * kTileSide + row) * std::size_t(width) + left;
            std::uint8_t low = 0;
            std::uint8_t high = 0;
            for (int x = 0; x < kTileSide; ++x) {
                // Bit 0 of each code goes to the low plane and bit 1 to the high plane, the first
                // pixel ending in bit 7: codes 3,0,0,0,0,0,0,1 give low 0x81 and high 0x80.
                low = std::uint8_t(low << 1 | (line[x] & 1));
                high = std::uint8_t(high << 1 | (line[x] >> 1));
            }
            const int at = t * kTileBytes + row;
            piece[std::size_t(at)] = low;
            piece[std::size_t(at) + std::size_t(kTileSide)] = high;
        }
    return piece;
}

void writeNametable(const ScreenOptions& options, int width, int height, const std::vector<std::int32_t>& cellSlots,
                    const std::vector<std::uint8_t>& areaSets, ScreenData& data)
{
    const int cellsWide = width / kTileSide;
    const int cellsHigh = height / kTileSide;
    const auto tile = [&](int cx, int cy) {
        // Each slot is offset by base and cut down to a byte.
        return std::uint8_t(options.base + cellSlots[std::size_t(cy) * std::size_t(cellsWide) + std::size_t(cx)]);
    };
    // An image that is not made of whole screens gets only its tile numbers, row by row, with no
    // attribute bytes, and data.screens is not set.
    if (width % kScreenWidth != 0 || height % kScreenHeight != 0) {
        data.nametable.reserve(std::size_t(cellsWide) * std::size_t(cellsHigh));
        for (int cy = 0; cy < cellsHigh; ++cy)
            for (int cx = 0; cx < cellsWide; ++cx)
                data.nametable.push_back(tile(cx, cy));
        return;
    }
    // areaSets holds one entry per 16-pixel area across the whole image, row after row.
    const int areasWide = (width + kAreaSide - 1) / kAreaSide;
    const int screensWide = width / kScreenWidth;
    const int screensHigh = height / kScreenHeight;
    data.screens = screensWide * screensHigh;
    for (int sy = 0; sy < screensHigh; ++sy)
        for (int sx = 0; sx < screensWide; ++sx) {
            // Each screen is written whole, its tile rows and then its attribute bytes, with the
            // screens in reading order.
            for (int cy = 0; cy < kNametableHeight; ++cy)
                for (int cx = 0; cx < kNametableWidth; ++cx)
                    data.nametable.push_back(tile(sx * kNametableWidth + cx, sy * kNametableHeight + cy));
            std::vector<std::uint8_t> sets;
            sets.reserve(std::size_t(kAttributeAreas));
            for (int ay = sy * kAreasHigh; ay < (sy + 1) * kAreasHigh; ++ay)
                for (int ax = sx * kAreasWide; ax < (sx + 1) * kAreasWide; ++ax)
                    sets.push_back(areaSets[std::size_t(ay) * std::size_t(areasWide) + std::size_t(ax)]);
            const std::array<std::uint8_t, kAttributeBytes> attributes = PackAttributes(sets);
            data.nametable.insert(data.nametable.end(), attributes.begin(), attributes.end());
        }
}

} // namespace

Result<ScreenData> BuildScreen(const SourceImage& image, const ScreenOptions& options)
{
    Result<ScreenData> built;
    ScreenData& data = built.value;
    // Tall sprites pair two tiles per cell; background cells and short sprites are one tile each.
    const int tiles = options.sprites && options.tall ? 2 : 1;
    const int cellHeight = tiles * kTileSide;
    if (image.width <= 0 || image.height <= 0 || image.width % kTileSide != 0 || image.height % cellHeight != 0)
        return {Status::failure(Status::Code::ScreenSideNotMultiple, {image.width, image.height, cellHeight})};
    // Tall cells are numbered base + 2 * slot, and an odd base is refused.
    if (tiles == 2 && options.base % 2 != 0)
        return {Status::failure(Status::Code::ScreenBaseOdd, {options.base})};

    ColourCodes codes = ReadColourCodes(image, options.master);
    // A sprite cell is its own palette area, as each sprite entry carries its own set; backgrounds
    // use 16x16 areas.
    const int areaWidth = options.sprites ? kTileSide : kAreaSide;
    const int areaHeight = options.sprites ? cellHeight : kAreaSide;
    Result<ChosenColours> chosen = ChooseColours(codes, options, areaWidth, areaHeight);
    if (!chosen)
        return {std::move(chosen.status)};
    const ChosenColours& colours = chosen.value;
    data.palette = colours.palette;
    data.changedPixels = colours.changedPixels;

    const int pieceBytes = tiles * kTileBytes;
    SlotAssigner slots(options, pieceBytes);
    if (options.bank)
        if (Status added = slots.addBank(*options.bank); !added)
            return {std::move(added)};
    const int cellsWide = image.width / kTileSide;
    const int cellsHigh = image.height / cellHeight;
    const std::int64_t cellCount = std::int64_t(cellsWide) * cellsHigh;
    std::vector<std::int32_t> keptCell;
    for (std::int32_t tile : options.keep) {
        // Kept numbers count tiles, not cells: with tall sprites, tile 5 lies in cell 2.
        const std::int32_t cell = tile / tiles;
        if (cell >= cellCount)
            return {Status::failure(Status::Code::ScreenKeptTileOutside, {tile, cellCount * tiles})};
        const Piece piece = cellPiece(codes.values, image.width, (cell % cellsWide) * kTileSide,
                                      (cell / cellsWide) * cellHeight, tiles);
        // A kept cell takes the slot equal to its own index; a different bank tile already in that
        // slot stops the build.
        if (!slots.keep(cell, piece))
            return {Status::failure(Status::Code::ScreenKeptTileTaken, {std::int64_t(cell) * tiles})};
        keptCell.push_back(cell);
    }
    // Sorted and deduplicated so that the loop can binary_search them.
    std::sort(keptCell.begin(), keptCell.end());
    keptCell.erase(std::unique(keptCell.begin(), keptCell.end()), keptCell.end());

    std::vector<std::int32_t> cellSlots(static_cast<std::size_t>(cellCount));
    for (std::int32_t cell = 0; cell < cellCount; ++cell) {
        const int left = (cell % cellsWide) * kTileSide;
        const int top = (cell / cellsWide) * cellHeight;
        const bool kept = std::binary_search(keptCell.begin(), keptCell.end(), cell);
        // A kept cell shows its own slot, unflipped.
        Placed placed{cell, 0};
        if (!kept) {
            const Piece piece = cellPiece(codes.values, image.width, left, top, tiles);
            // A sprite cell with nothing to show is no sprite.
            if (options.sprites && options.dedupe && BlankCell(codes, left, top, cellHeight))
                continue;
            placed = slots.place(piece);
        }
        // A blank sprite cell skipped above leaves its entry at 0 and takes no slot.
        cellSlots[std::size_t(cell)] = placed.slot;
        if (options.sprites && !BlankCell(codes, left, top, cellHeight)) {
            // Metasprite offsets must fit a signed byte: a cell at left 128 or top 128 is refused.
            if (options.metasprite && (left > INT8_MAX || top > INT8_MAX))
                return {Status::failure(Status::Code::ScreenSpriteTooFar, {left, top})};
            const std::uint8_t set = colours.areaSets[std::size_t(cell)];
            // Four bytes per sprite: x, y, the tile number base + slot * tiles, and an attribute
            // holding the flips and the cell's palette set.
            data.metasprite.insert(data.metasprite.end(), {std::uint8_t(left), std::uint8_t(top),
                                                           std::uint8_t(options.base + placed.slot * tiles),
                                                           std::uint8_t(placed.flips | set)});
        }
    }
    const std::int64_t needed = std::int64_t(slots.extent()) * tiles;
    // The check uses extent, the highest slot reached, not the count of new tiles: with base 200,
    // a 60-slot extent needs tile numbers up to 259 and is refused if the table is shorter.
    if (options.base + needed > kPatternTableTiles)
        return {Status::failure(Status::Code::ScreenTooManyTiles, {needed, kPatternTableTiles - options.base})};
    if (options.sprites)
        data.metasprite.push_back(kMetaspriteEnd);
    else
        writeNametable(options, image.width, image.height, cellSlots, colours.areaSets, data);
    data.chr = slots.bytes();
    // Both counts are in tiles, so a tall sprite cell counts twice.
    data.newTiles = slots.newTiles() * tiles;
    data.reusedTiles = slots.reused() * tiles;
    return built;
}

} // namespace pw
