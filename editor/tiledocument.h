#pragma once

#include "document.h"
#include "filestream.h"
#include "tilepicture.h"
#include "viewoptions.h"

#include <QObject>
#include <QUndoStack>

#include <array>
#include <memory>
#include <vector>

namespace pw {

inline constexpr int kBoxCount = 4;
/// Undo steps kept; a stroke step takes a few dozen bytes.
inline constexpr int kUndoLimit = 1000;

/// What one edit box holds: its working pixels and the tile they belong to
/// (0 when the box is bound to no tile).
struct BoxContent {
    TilePixels pixels{};
    std::int32_t tile = 0;
    bool operator==(const BoxContent&) const = default;
};

/// The default display colours, by pixel value.
Palette DefaultColors();

/// The open file as the editor sees it: the document in core, the stream it
/// was opened through, the four edit boxes and the display colours, with the
/// undo stack that every edit goes through. Views repaint from its signals.
class TileDocument : public QObject {
    Q_OBJECT
public:
    explicit TileDocument(QObject* parent = nullptr);
    ~TileDocument() override;

    // --- the file ------------------------------------------------------------
    Document& core() { return m_core; }
    const Document& core() const { return m_core; }
    QString path() const { return m_path; }
    FileStream* file() const { return m_file.get(); }
    /// Takes a file whose tiles are now in core(): the boxes show its first
    /// tiles, the undo stack starts empty, and every view starts afresh.
    void adoptFile(const QString& path, std::unique_ptr<FileStream> file);
    /// Closes the open stream; false when closing reported an error.
    bool closeFile();
    /// The file now holds the bank (after a successful save).
    void markSaved();
    /// Shows up to total tiles from byte location of the file instead (see
    /// Document::setRegion). Not an edit: unsaved work is given up, the boxes
    /// show the region's first tiles, the undo stack starts empty and every
    /// view starts afresh. On failure nothing changes.
    Status moveRegion(std::int64_t location, std::int32_t total);
    /// Shows the region the file was opened with again, as moveRegion does.
    void resetRegion();

    /// How the views show the tiles.
    ViewOptions& viewOptions() { return m_viewOptions; }

    // --- boxes ---------------------------------------------------------------
    const BoxContent& box(int box) const { return m_boxes[box]; }
    /// Whether a box holds painted pixels that its tile in the bank lacks.
    bool boxUncommitted(int box) const;
    /// Whether anything would be lost without a save: tiles that differ from
    /// the file, or boxes with uncommitted pixels.
    bool isModified() const { return m_modified; }

    // --- edits (each one undo step) ------------------------------------------
    /// Loads a bank tile into a box; a tile outside the bank leaves the box
    /// empty and bound to no tile.
    void pickTile(int box, std::int32_t tile);
    /// Replaces a box's working pixels; text names the step ("Paste").
    void setBoxPixels(int box, const TilePixels& pixels, const QString& text);
    /// Loads the box's tile again from the bank.
    void revertBox(int box);
    /// Copies the box's pixels into the bank at its tile. Other boxes showing
    /// that tile without edits of their own follow it.
    void commitBox(int box);
    /// Loads each (box, tile) pair as pickTile does, all as one step.
    void pickTiles(const std::vector<std::pair<int, std::int32_t>>& picks);
    /// Commits every box with uncommitted pixels (before a save).
    void commitAllBoxes();

    /// Puts back work kept from an earlier run that ended without saving.
    void restoreWork(const std::vector<std::pair<std::int32_t, TileBytes>>& tiles,
                     const std::array<BoxContent, kBoxCount>& boxes);

    /// A stroke paints pixels at once and becomes one step when it ends.
    void beginStroke(int box);
    void strokePixel(int box, int x, int y, int value);
    void finishStroke();

    void undo();
    void redo();
    QUndoStack* undoStack() { return &m_undo; }

    // --- colours ---------------------------------------------------------------
    const Palette& colors() const { return m_colors; }
    void setColors(const Palette& colors);
    void setColor(int value, const QColor& color);

    // --- pictures ----------------------------------------------------------------
    /// A bank tile at scale; a tile outside the bank renders empty.
    QImage tilePicture(std::int32_t tile, int scale) const;
    QImage boxPicture(int box, int scale) const;

    // --- used by undo commands only -------------------------------------------
    void applyBox(int box, const BoxContent& content);
    void applyTile(std::int32_t tile, const TileBytes& bytes);
    /// Tells the views after a command applied its changes.
    void announceTiles(const std::vector<std::int32_t>& tiles);

signals:
    /// Tiles of the bank changed (after a commit, an undo or a redo).
    void tilesChanged(const std::vector<std::int32_t>& tiles);
    /// A box's pixels or tile changed as a whole.
    void boxChanged(int box);
    /// One pixel of a box changed during a stroke.
    void boxPixelChanged(int box, int x, int y);
    void colorsChanged();
    void modifiedChanged(bool modified);
    /// Another file was opened: everything is new.
    void reset();

private:
    void updateModified();
    /// The boxes show the first tiles and the undo stack starts empty.
    void startAfresh();

    Document m_core;
    QString m_path;
    std::unique_ptr<FileStream> m_file;
    std::array<BoxContent, kBoxCount> m_boxes{};
    Palette m_colors;
    QUndoStack m_undo;
    bool m_modified = false;
    ViewOptions m_viewOptions;

    struct Stroke {
        int box = -1;
        BoxContent before;
    };
    Stroke m_stroke;
};

} // namespace pw
