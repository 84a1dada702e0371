/*
 * Holds the editor's view of one open file: the core Document, the stream it came through, four
 * edit boxes, the NES palette settings and the undo stack. Each edit follows one path: it builds
 * an EditCommand or PaletteCommand holding before and after states, then pushes it.
 * QUndoStack::push runs the command's redo, and the command writes back through applyBox,
 * applyTile, announceTiles and applyPalette. Strokes are the exception: they write pixels as they
 * go, and finishStroke turns them into one command. Every other edit calls finishStroke first, so
 * a running stroke becomes its own step before the next edit. startAfresh serves both opening a
 * file and moving the region.
 */
#include "tiledocument.h"

#include "editcommand.h"
#include "filename.h"
#include "palettecommand.h"

#include <QFileInfo>

#include <algorithm>

namespace pw {

namespace {

Palette paletteOnScreen(const PaletteSettings& palette)
{
    // SetColours resolves the shown set's four NES numbers through the master palette; the result
    // is indexed by pixel value 0 to 3.
    const auto colours = SetColours(palette.sets, palette.shownSet, palette.master);
    return {ScreenColor(colours[0]), ScreenColor(colours[1]), ScreenColor(colours[2]), ScreenColor(colours[3])};
}

/// Sets one pixel in a tile's file bytes: bit 7 - x of row y in each plane.
void SetTilePixel(TileBytes& bytes, int x, int y, int value)
{
    // x = 0 is the high bit: x = 3 gives mask 0x10. Plane 1's rows follow plane 0's kTileSide
    // rows, and bit p of value goes into plane p. Example: value 2 at (3, 1) clears 0x10 in byte 1
    // and sets 0x10 in byte kTileSide + 1.
    const auto bit = std::uint8_t(0x80 >> x);
    for (int plane = 0; plane < 2; ++plane) {
        std::uint8_t& row = bytes[std::size_t(plane) * kTileSide + std::size_t(y)];
        row = (value >> plane) & 1 ? std::uint8_t(row | bit) : std::uint8_t(row & ~bit);
    }
}

} // namespace

Palette DefaultColors()
{
    // Same as what a default-constructed PaletteSettings resolves to, so m_colors starts
    // consistent with m_palette.
    return paletteOnScreen(PaletteSettings{});
}

QColor ScreenColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

Rgb NesRgb(const QColor& color)
{
    // toRgb first converts colours given in another spec (HSV and so on), so the red, green and
    // blue read here are in the 0 to 255 range.
    const QColor rgb = color.toRgb();
    return {std::uint8_t(rgb.red()), std::uint8_t(rgb.green()), std::uint8_t(rgb.blue())};
}

// m_colors is set from the defaults so that it matches the default-constructed m_palette.
// Otherwise the first applyPalette comparison in applyPalette would work against stale colours.
TileDocument::TileDocument(QObject* parent) : QObject(parent), m_colors(DefaultColors())
{
    m_undo.setUndoLimit(kUndoLimit);
    // Arrangement edits count toward the modified state, and arrangement signals are passed on as
    // the document's own.
    connect(&m_arrangements, &Arrangements::modifiedChanged, this, &TileDocument::updateModified);
    connect(&m_arrangements, &Arrangements::readFinished, this, &TileDocument::arrangementsRead);
    connect(&m_arrangements, &Arrangements::listChanged, this, &TileDocument::arrangementsChanged);
    connect(&m_arrangements, &Arrangements::arrangementChanged, this, &TileDocument::arrangementsChanged);
}

TileDocument::~TileDocument() = default;

// Opening a titled file. The arrangements are loaded before startAfresh, so the updateModified
// call inside it already sees their state. fileAdopted comes after reset.
void TileDocument::adoptFile(const QString& path, std::unique_ptr<FileStream> file)
{
    m_path = path;
    m_file = std::move(file);
    m_untitled = false;
    m_untitledName.clear();
    m_suggestedPath.clear();
    m_arrangements.load(path);
    startAfresh();
    emit fileAdopted();
}

void TileDocument::adoptUntitled(const QString& name, const QString& suggestedPath)
{
    m_path.clear();
    // Dropping the stream makes isOpen rest on m_untitled alone.
    m_file.reset();
    m_untitled = true;
    m_untitledName = name;
    m_suggestedPath = suggestedPath;
    m_arrangements.clear();
    startAfresh();
    emit fileAdopted();
}

QString TileDocument::displayName() const
{
    // A name that is not text shows with U+FFFD where its stray bytes are.
    return m_untitled ? m_untitledName : displayFileNameOf(m_path);
}

// Any stroke is discarded here without becoming a step. Box b is bound to tile b + 1 when the bank
// has it, otherwise it is empty and bound to 0. Example: with a 2-tile bank, boxes 0 and 1 show
// tiles 1 and 2, and boxes 2 and 3 are empty.
void TileDocument::startAfresh()
{
    m_stroke = {};
    m_undo.clear();
    for (int b = 0; b < kBoxCount; ++b) {
        const std::int32_t tile = m_core.contains(b + 1) ? b + 1 : 0;
        m_boxes[b] = {tile ? m_core.tile(tile) : TilePixels{}, tile};
    }
    // Boxes now match the bank, so only core or arrangement changes can leave the document
    // modified.
    updateModified();
    emit reset();
}

// Boxes and the undo stack are kept. Only the stream changes, and the saved bytes become the bank.
void TileDocument::switchFile(const QString& path, std::unique_ptr<FileStream> file)
{
    m_path = path;
    m_file = std::move(file);
    m_untitled = false;
    m_untitledName.clear();
    m_suggestedPath.clear();
    // Listeners are told before core's saved bytes change. Clearing m_untitled first lets
    // updateModified stop forcing the modified state on.
    emit fileBytesChanging();
    m_core.markSaved();
    updateModified();
    emit pathChanged();
}

// The stroke is finished first so that it stays a separate step from the reload. A null file keeps
// the current stream.
void TileDocument::takeFileContent(Document&& fresh, std::unique_ptr<FileStream> file, bool reload)
{
    finishStroke();
    if (file)
        m_file = std::move(file);
    // The bank is copied before core takes the fresh content, so a reload can record each tile's
    // old bytes as its undo state.
    const TileBank before = m_core.bank();
    emit fileBytesChanging();
    m_core.takeFileContent(std::move(fresh));
    // With reload, each changed tile becomes a change from its old bank bytes to the file's bytes.
    // Boxes that showed the old tile unedited follow along, and undoing returns the bank as it
    // was.
    if (reload) {
        auto* command = new EditCommand(*this, tr("Reload"));
        const std::vector<std::int32_t> changed = m_core.changedTiles();
        for (std::int32_t tile : changed) {
            TileBytes now;
            std::copy_n(m_core.fileTile(tile), kTileBytes, now.begin());
            command->addTile(tile, before.tileBytes(tile), now);
            // Boxes showing such a tile without edits of their own show the new one.
            const TilePixels old = before.pixels(tile);
            for (int b = 0; b < kBoxCount; ++b)
                if (m_boxes[b].tile == tile && m_boxes[b].pixels == old)
                    command->addBox(b, m_boxes[b], {DecodeTile(now), tile});
        }
        // Once a step is pushed the method returns at once. The updateModified call below runs
        // only when nothing was recorded or reload is false.
        if (!command->isEmpty()) {
            m_undo.push(command);
            return;
        }
        delete command;
    }
    updateModified();
}

Status TileDocument::moveRegion(std::int64_t location, std::int32_t total)
{
    // On failure it returns before startAfresh, so boxes, undo stack and views are left untouched.
    if (Status status = m_core.setRegion(location, total); !status)
        return status;
    startAfresh();
    return Status::success();
}

void TileDocument::resetRegion()
{
    m_core.resetRegion();
    startAfresh();
}

bool TileDocument::closeFile()
{
    // Having no stream counts as a successful close.
    return !m_file || m_file->close();
}

void TileDocument::markSaved()
{
    emit fileBytesChanging();
    m_core.markSaved();
    updateModified();
}

// Returns false for any box whose tile the bank does not contain. Otherwise it compares the box's
// working pixels with the bank tile decoded now.
bool TileDocument::boxUncommitted(int box) const
{
    const BoxContent& content = m_boxes[box];
    return m_core.contains(content.tile) && content.pixels != m_core.tile(content.tile);
}

// Recomputes both flags from core, boxes and arrangements. The box loop stops at the first
// uncommitted box. modifiedChanged fires only when the combined flag flips.
void TileDocument::updateModified()
{
    bool edited = m_core.isModified();
    for (int b = 0; b < kBoxCount && !edited; ++b)
        edited = boxUncommitted(b);
    edited = edited || m_arrangements.isModified();
    m_edited = edited;
    // Nothing of an untitled document is in a file yet, edited or not.
    const bool modified = edited || m_untitled;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

// --- edits --------------------------------------------------------------------

void TileDocument::pickTile(int box, std::int32_t tile)
{
    finishStroke();
    // A tile outside the bank yields empty pixels bound to tile 0.
    const BoxContent after = m_core.contains(tile) ? BoxContent{m_core.tile(tile), tile} : BoxContent{};
    // Picking the tile a box already shows unedited would be a step that undoes nothing.
    if (m_boxes[box] == after)
        return;
    auto* command = new EditCommand(*this, tr("Pick"));
    command->addBox(box, m_boxes[box], after);
    m_undo.push(command);
}

// Each pair resolves as pickTile does, against m_boxes as they are now. Unlike pickTile, unchanged
// boxes are not filtered out before the push.
void TileDocument::pickTiles(const std::vector<std::pair<int, std::int32_t>>& picks)
{
    finishStroke();
    auto* command = new EditCommand(*this, tr("Pick"));
    for (const auto& [box, tile] : picks)
        command->addBox(box, m_boxes[box], m_core.contains(tile) ? BoxContent{m_core.tile(tile), tile} : BoxContent{});
    m_undo.push(command);
}

// The box keeps its tile binding; only its pixels are replaced. Identical pixels make no step.
void TileDocument::setBoxPixels(int box, const TilePixels& pixels, const QString& text)
{
    finishStroke();
    if (m_boxes[box].pixels == pixels)
        return;
    auto* command = new EditCommand(*this, text);
    command->addBox(box, m_boxes[box], {pixels, m_boxes[box].tile});
    m_undo.push(command);
}

void TileDocument::revertBox(int box)
{
    // A box bound to no tile has nothing to reload; its pixels stay as they are.
    const std::int32_t tile = m_boxes[box].tile;
    if (m_core.contains(tile))
        setBoxPixels(box, m_core.tile(tile), tr("Revert"));
}

// The comparison is on encoded bytes. Followers are other boxes on the same tile whose pixels
// equal the old tile decoded, so boxes with edits of their own keep them.
void TileDocument::commitBox(int box)
{
    finishStroke();
    const BoxContent& content = m_boxes[box];
    if (!m_core.contains(content.tile))
        return;
    const TileBytes before = m_core.bank().tileBytes(content.tile);
    const TileBytes after = EncodeTile(content.pixels);
    if (before == after)
        return;
    auto* command = new EditCommand(*this, tr("Save Tile"));
    command->addTile(content.tile, before, after);
    // Another box showing the same tile without edits of its own shows the new one.
    const TilePixels old = DecodeTile(before);
    for (int other = 0; other < kBoxCount; ++other)
        if (other != box && m_boxes[other].tile == content.tile && m_boxes[other].pixels == old)
            command->addBox(other, m_boxes[other], {content.pixels, content.tile});
    m_undo.push(command);
}

// Each box is committed as its own undo step. boxUncommitted is checked when the loop reaches a
// box, after earlier commits were pushed.
void TileDocument::commitAllBoxes()
{
    finishStroke();
    for (int b = 0; b < kBoxCount; ++b)
        if (boxUncommitted(b))
            commitBox(b);
}

// count rounds down, so a trailing partial tile is dropped: 40 bytes give 2 tiles. The loop also
// stops at the first tile number the bank lacks.
void TileDocument::replaceTiles(std::int32_t first, const std::vector<std::uint8_t>& tileBytes, const QString& text)
{
    TileChanges changes;
    const auto count = static_cast<std::int64_t>(tileBytes.size() / kTileBytes);
    for (std::int64_t i = 0; i < count && m_core.contains(std::int32_t(first + i)); ++i) {
        TileBytes after;
        std::copy_n(tileBytes.begin() + i * kTileBytes, kTileBytes, after.begin());
        changes.emplace_back(std::int32_t(first + i), after);
    }
    changeTiles(changes, text);
}

// The follower set is fixed before any change is recorded. Bank bytes are only written when the
// command is pushed, so every before value read in the loop is the current bank state.
void TileDocument::changeTiles(const TileChanges& changes, const QString& text)
{
    finishStroke();
    auto* command = new EditCommand(*this, text);
    std::array<bool, kBoxCount> following{};
    // Only boxes without edits of their own follow: judged before any tile changes.
    for (int b = 0; b < kBoxCount; ++b)
        following[b] = !boxUncommitted(b);
    for (const auto& [tile, after] : changes) {
        if (!m_core.contains(tile))
            continue;
        const TileBytes before = m_core.bank().tileBytes(tile);
        if (before == after)
            continue;
        command->addTile(tile, before, after);
        for (int b = 0; b < kBoxCount; ++b)
            if (following[b] && m_boxes[b].tile == tile)
                command->addBox(b, m_boxes[b], {DecodeTile(after), tile});
    }
    if (command->isEmpty()) {
        delete command;
        return;
    }
    m_undo.push(command);
}

// Tiles outside the bank are skipped. Boxes come back with their saved tile binding when it is 0
// or a bank tile.
void TileDocument::restoreWork(const std::vector<std::pair<std::int32_t, TileBytes>>& tiles,
                               const std::array<BoxContent, kBoxCount>& boxes)
{
    finishStroke();
    auto* command = new EditCommand(*this, tr("Restore"));
    for (const auto& [tile, bytes] : tiles)
        if (m_core.contains(tile))
            command->addTile(tile, m_core.bank().tileBytes(tile), bytes);
    for (int b = 0; b < kBoxCount; ++b) {
        // A box bound to a tile this file does not have stays as it is.
        if (boxes[b].tile == 0 || m_core.contains(boxes[b].tile))
            command->addBox(b, m_boxes[b], boxes[b]);
    }
    if (command->isEmpty()) {
        delete command;
        return;
    }
    m_undo.push(command);
}

// The unique_ptr frees a command that records nothing; release hands ownership to the undo stack.
void TileDocument::changeBoxes(const std::array<std::optional<TilePixels>, kBoxCount>& pixels, const QString& text)
{
    finishStroke();
    auto command = std::make_unique<EditCommand>(*this, text);
    for (int b = 0; b < kBoxCount; ++b)
        if (pixels[b] && *pixels[b] != m_boxes[b].pixels)
            command->addBox(b, m_boxes[b], {*pixels[b], m_boxes[b].tile});
    if (!command->isEmpty())
        m_undo.push(command.release());
}

// A box stroke records each painted box's content before its first pixel, and finishStroke
// compares against it.
void TileDocument::beginStroke(int box, const QString& text)
{
    finishStroke();
    m_stroke.active = true;
    m_stroke.text = text;
    m_stroke.before[box] = m_boxes[box];
}

// Painting without a prior beginStroke starts one with empty text, which finishStroke names
// "Paint".
void TileDocument::strokePixel(int box, int x, int y, int value)
{
    if (!m_stroke.active)
        beginStroke(box);
    // A stroke on the whole block crosses into a box when it first paints there.
    if (!m_stroke.before[box])
        m_stroke.before[box] = m_boxes[box];
    // The pixel is written straight into the box with no command; the step is made only when the
    // stroke finishes.
    m_boxes[box].pixels[pixelIndex(x, y)] = value;
    emit boxPixelChanged(box, x, y);
}

// In a tile stroke, before holds the boxes that will follow the painted tiles, not boxes painted
// in.
void TileDocument::beginTileStroke(const QString& text)
{
    finishStroke();
    m_stroke.active = true;
    m_stroke.text = text;
    // Only boxes without edits of their own follow the tiles: judged now.
    for (int b = 0; b < kBoxCount; ++b)
        if (!boxUncommitted(b))
            m_stroke.before[b] = m_boxes[b];
}

// Tiles outside the bank are ignored. A tile's bytes are kept once, on first paint, by a linear
// search of the tiles painted so far. The bank itself is written at once.
void TileDocument::strokeTilePixel(std::int32_t tile, int x, int y, int value)
{
    if (!m_core.contains(tile))
        return;
    if (!m_stroke.active)
        beginTileStroke();
    TileBytes bytes = m_core.bank().tileBytes(tile);
    const bool seen = std::any_of(m_stroke.tilesBefore.begin(), m_stroke.tilesBefore.end(),
                                  [tile](const auto& kept) { return kept.first == tile; });
    if (!seen)
        m_stroke.tilesBefore.emplace_back(tile, bytes);
    SetTilePixel(bytes, x, y, value);
    m_core.setTileBytes(tile, bytes);
    emit tilePixelChanged(tile, x, y);
}

// m_stroke is cleared before any command is built, so the stroke has ended even when nothing gets
// recorded.
void TileDocument::finishStroke()
{
    const Stroke stroke = std::move(m_stroke);
    m_stroke = {};
    if (!stroke.active)
        return;
    auto command = std::make_unique<EditCommand>(*this, stroke.text.isEmpty() ? tr("Paint") : stroke.text);
    // For a tile stroke, the bank already holds the after bytes, so pushing rewrites the same
    // bytes. Only tiles that actually differ from their kept bytes are recorded.
    for (const auto& [tile, before] : stroke.tilesBefore) {
        const TileBytes after = m_core.bank().tileBytes(tile);
        if (after == before)
            continue;
        command->addTile(tile, before, after);
        for (int b = 0; b < kBoxCount; ++b)
            if (stroke.before[b] && m_boxes[b].tile == tile)
                command->addBox(b, m_boxes[b], {DecodeTile(after), tile});
    }
    // A tile stroke returns here, since its before entries mark followers. Comparing them as
    // painted boxes would be wrong.
    if (!stroke.tilesBefore.empty()) {
        if (!command->isEmpty())
            m_undo.push(command.release());
        return;
    }
    // For a box stroke, each box it touched goes from its snapshot to its pixels now. Boxes whose
    // pixels ended unchanged are left out.
    for (int b = 0; b < kBoxCount; ++b)
        if (stroke.before[b] && *stroke.before[b] != m_boxes[b])
            command->addBox(b, *stroke.before[b], m_boxes[b]);
    if (!command->isEmpty())
        m_undo.push(command.release());
}

// Finishing first makes a stroke in progress the step that Undo reverts.
void TileDocument::undo()
{
    finishStroke();
    m_undo.undo();
}

void TileDocument::redo()
{
    finishStroke();
    m_undo.redo();
}

// No signal fires when content is unchanged.
void TileDocument::applyBox(int box, const BoxContent& content)
{
    if (m_boxes[box] == content)
        return;
    m_boxes[box] = content;
    emit boxChanged(box);
}

// Emits nothing itself; the command calls announceTiles after it has applied all its tiles.
void TileDocument::applyTile(std::int32_t tile, const TileBytes& bytes)
{
    m_core.setTileBytes(tile, bytes);
}

void TileDocument::announceTiles(const std::vector<std::int32_t>& tiles)
{
    if (!tiles.empty())
        emit tilesChanged(tiles);
    updateModified();
}

// --- colours ---------------------------------------------------------------------

void TileDocument::setColor(int value, const QColor& color)
{
    // Maps the pixel value to its NES number in the shown set, then changes the master palette's
    // colour for that number.
    setMasterColor(shownNumbers()[value], color);
}

QColor TileDocument::gridColor() const
{
    return ScreenColor(GridLineColour(SetColours(m_palette.sets, m_palette.shownSet, m_palette.master)));
}

std::array<std::uint8_t, kColoursPerSet> TileDocument::shownNumbers() const
{
    return m_palette.sets.set(m_palette.shownSet);
}

// Sets store three colours each, and value 0 is the shared backdrop. Example: value 3 while set 2
// is shown writes colours[2][2].
void TileDocument::setNesColor(int value, int number)
{
    if (value < 0 || value >= kColoursPerSet || number < 0 || number > kLastNesColour)
        return;
    PaletteSettings after = m_palette;
    if (value == 0)
        after.sets.backdrop = std::uint8_t(number);
    else
        after.sets.colours[m_palette.shownSet][value - 1] = std::uint8_t(number);
    changePalette(after, tr("Color"));
}

void TileDocument::setMasterColor(int number, const QColor& color)
{
    if (number < 0 || number > kLastNesColour)
        return;
    PaletteSettings after = m_palette;
    after.master[number] = NesRgb(color);
    changePalette(after, tr("Color"));
}

void TileDocument::showSet(int set)
{
    if (set < 0 || set >= kSetCount)
        return;
    // Which set is shown is a way of looking, as the grid is: no undo step,
    // so that Undo after browsing the sets reaches the last edit.
    PaletteSettings shown = m_palette;
    shown.shownSet = set;
    applyPalette(shown);
}

void TileDocument::setMasterPalette(const MasterPalette& master)
{
    PaletteSettings after = m_palette;
    after.master = master;
    changePalette(after, tr("Master Palette"));
}

void TileDocument::setPaletteSets(const PaletteSets& sets)
{
    PaletteSettings after = m_palette;
    after.sets = sets;
    changePalette(after, tr("Palette Sets"));
}

void TileDocument::restorePalette(const PaletteSettings& settings)
{
    // No undo step, as for showSet.
    applyPalette(settings);
}

void TileDocument::changePalette(const PaletteSettings& after, const QString& text)
{
    finishStroke();
    // An unchanged palette makes no step. PaletteCommand keeps both the current and the new
    // settings for undo.
    if (after == m_palette)
        return;
    m_undo.push(new PaletteCommand(*this, text, m_palette, after));
}

// paletteChanged fires whenever the settings differ. colorsChanged fires only when the four
// resolved colours differ, which does not happen, for example, when the changed master entry is a
// number the shown set does not use.
void TileDocument::applyPalette(const PaletteSettings& settings)
{
    if (settings == m_palette)
        return;
    m_palette = settings;
    const Palette colors = paletteOnScreen(m_palette);
    if (colors != m_colors) {
        m_colors = colors;
        emit colorsChanged();
    }
    emit paletteChanged();
}

DisplayColours TileDocument::displayColors() const
{
    // Masks the alpha byte off the 0xAARRGGBB QRgb value.
    constexpr QRgb kRgbOnly = 0xFFFFFF;
    DisplayColours colours{};
    for (std::size_t v = 0; v < colours.size(); ++v)
        colours[v] = m_colors[v].rgb() & kRgbOnly;
    return colours;
}

QImage TileDocument::tilePicture(std::int32_t tile, int scale) const
{
    const TilePixels pixels = m_core.contains(tile) ? m_core.tile(tile) : TilePixels{};
    // A tile number outside the bank renders as all-zero pixels.
    return RenderTile(pixels.data(), m_colors, scale);
}

QImage TileDocument::boxPicture(int box, int scale) const
{
    // Draws the box's working pixels, uncommitted edits included.
    return RenderTile(m_boxes[box].pixels.data(), m_colors, scale);
}

} // namespace pw
