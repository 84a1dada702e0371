#include "tiledocument.h"

#include "editcommand.h"

namespace pw {

Palette DefaultColors()
{
    return {QColor(255, 255, 255), QColor(170, 170, 170), QColor(85, 85, 85), QColor(0, 0, 0)};
}

TileDocument::TileDocument(QObject* parent) : QObject(parent), m_colors(DefaultColors())
{
    m_undo.setUndoLimit(kUndoLimit);
}

TileDocument::~TileDocument() = default;

void TileDocument::adoptFile(const QString& path, std::unique_ptr<FileStream> file)
{
    m_path = path;
    m_file = std::move(file);
    startAfresh();
}

void TileDocument::startAfresh()
{
    m_stroke = {};
    m_undo.clear();
    for (int b = 0; b < kBoxCount; ++b) {
        const std::int32_t tile = m_core.contains(b + 1) ? b + 1 : 0;
        m_boxes[b] = {tile ? m_core.tile(tile) : TilePixels{}, tile};
    }
    updateModified();
    emit reset();
}

Status TileDocument::moveRegion(std::int64_t location, std::int32_t total)
{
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
    return !m_file || m_file->close();
}

void TileDocument::markSaved()
{
    m_core.markSaved();
    updateModified();
}

bool TileDocument::boxUncommitted(int box) const
{
    const BoxContent& content = m_boxes[box];
    return m_core.contains(content.tile) && content.pixels != m_core.tile(content.tile);
}

void TileDocument::updateModified()
{
    bool modified = m_core.isModified();
    for (int b = 0; b < kBoxCount && !modified; ++b)
        modified = boxUncommitted(b);
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

// --- edits --------------------------------------------------------------------

void TileDocument::pickTile(int box, std::int32_t tile)
{
    finishStroke();
    const BoxContent after = m_core.contains(tile) ? BoxContent{m_core.tile(tile), tile} : BoxContent{};
    auto* command = new EditCommand(*this, tr("Pick"));
    command->addBox(box, m_boxes[box], after);
    m_undo.push(command);
}

void TileDocument::pickTiles(const std::vector<std::pair<int, std::int32_t>>& picks)
{
    finishStroke();
    auto* command = new EditCommand(*this, tr("Pick"));
    for (const auto& [box, tile] : picks)
        command->addBox(box, m_boxes[box], m_core.contains(tile) ? BoxContent{m_core.tile(tile), tile} : BoxContent{});
    m_undo.push(command);
}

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

void TileDocument::commitAllBoxes()
{
    finishStroke();
    for (int b = 0; b < kBoxCount; ++b)
        if (boxUncommitted(b))
            commitBox(b);
}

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

void TileDocument::beginStroke(int box)
{
    finishStroke();
    m_stroke = {box, m_boxes[box]};
}

void TileDocument::strokePixel(int box, int x, int y, int value)
{
    if (m_stroke.box != box)
        beginStroke(box);
    m_boxes[box].pixels[pixelIndex(x, y)] = value;
    emit boxPixelChanged(box, x, y);
}

void TileDocument::finishStroke()
{
    const Stroke stroke = m_stroke;
    m_stroke = {};
    if (stroke.box < 0 || m_boxes[stroke.box] == stroke.before)
        return;
    auto* command = new EditCommand(*this, tr("Paint"));
    command->addBox(stroke.box, stroke.before, m_boxes[stroke.box]);
    m_undo.push(command);
}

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

void TileDocument::applyBox(int box, const BoxContent& content)
{
    if (m_boxes[box] == content)
        return;
    m_boxes[box] = content;
    emit boxChanged(box);
}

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

void TileDocument::setColors(const Palette& colors)
{
    m_colors = colors;
    emit colorsChanged();
}

void TileDocument::setColor(int value, const QColor& color)
{
    m_colors[value] = color;
    emit colorsChanged();
}

QImage TileDocument::tilePicture(std::int32_t tile, int scale) const
{
    const TilePixels pixels = m_core.contains(tile) ? m_core.tile(tile) : TilePixels{};
    return RenderTile(pixels.data(), m_colors, scale);
}

QImage TileDocument::boxPicture(int box, int scale) const
{
    return RenderTile(m_boxes[box].pixels.data(), m_colors, scale);
}

} // namespace pw
