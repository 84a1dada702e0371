#pragma once

#include "arrangements.h"
#include "document.h"
#include "filestream.h"
#include "palettesettings.h"
#include "sheetimage.h"
#include "tilegroups.h"
#include "tilepicture.h"
#include "viewoptions.h"

#include <QObject>
#include <QUndoStack>

#include <array>
#include <memory>
#include <optional>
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

/// The default display colours, by pixel value: the default set 0.
Palette DefaultColors();

/// An NES colour as the screen shows it, and back.
QColor ScreenColor(Rgb colour);
Rgb NesRgb(const QColor& color);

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
    /// The open file; empty for a document with no file behind it.
    QString path() const { return m_path; }
    FileStream* file() const { return m_file.get(); }
    /// Takes a file whose tiles are now in core(): the boxes show its first
    /// tiles, the undo stack starts empty, and every view starts afresh.
    void adoptFile(const QString& path, std::unique_ptr<FileStream> file);
    /// Takes the bytes now in core() as a document with no file behind it
    /// (a patch's result): shown as name, all of it unsaved until Save, which
    /// asks where and suggests suggestedPath. Otherwise as adoptFile.
    void adoptUntitled(const QString& name, const QString& suggestedPath);
    /// After Save As: the copy, which holds the bank, is the open file now
    /// (for an untitled document, its first file).
    void switchFile(const QString& path, std::unique_ptr<FileStream> file);
    /// Whether a file or an untitled document is open.
    bool isOpen() const { return m_file || m_untitled; }
    /// Whether no file is behind the document: nothing of it is saved yet.
    bool isUntitled() const { return m_untitled; }
    /// The name the user knows the document by: the file's name, or the
    /// untitled document's own.
    QString displayName() const;
    /// Where files made from the document are suggested: beside the open file,
    /// or for an untitled document, the place Save suggests.
    QString suggestedPath() const { return m_untitled ? m_suggestedPath : m_path; }
    /// Whether the file was opened for reading only (Save is not possible).
    bool isReadOnly() const { return m_file && m_file->isReadOnly(); }
    /// Another program changed the file; fresh was read from it with the same
    /// layout. With reload, the bank takes the file's tiles as one undo step
    /// (boxes with pixels of their own keep them); without, the bank is kept
    /// and what differs from the new file is unsaved work.
    void takeFileContent(Document&& fresh, std::unique_ptr<FileStream> file, bool reload);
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
    /// Puts a sentence in the status line of the tile browser, until the
    /// pointer tells what lies under it.
    void tellStatus(const QString& text) { emit statusTold(text); }

    // --- boxes ---------------------------------------------------------------
    const BoxContent& box(int box) const { return m_boxes[box]; }
    /// Whether a box holds painted pixels that its tile in the bank lacks.
    bool boxUncommitted(int box) const;
    /// Whether anything would be lost without a save: tiles that differ from
    /// the file, boxes with uncommitted pixels, or an untitled document at all.
    bool isModified() const { return m_modified; }
    /// Whether tiles differ from the bytes the document started from, or
    /// boxes hold uncommitted pixels: the edits that going back would lose.
    bool hasEdits() const { return m_edited; }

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

    /// New pixels for several boxes as one step; nullopt leaves a box as it is.
    /// Nothing is recorded when no box changes.
    void changeBoxes(const std::array<std::optional<TilePixels>, kBoxCount>& pixels, const QString& text);

    /// Replaces bank tiles from first with tileBytes (16 bytes a tile), as one
    /// step named text; tiles past the end of the bank are ignored. Boxes
    /// showing those tiles without edits of their own follow them.
    void replaceTiles(std::int32_t first, const std::vector<std::uint8_t>& tileBytes, const QString& text);
    /// Gives tiles new bytes as one step named text (an operation on a group
    /// of tiles); tiles outside the bank are ignored, and boxes follow as above.
    void changeTiles(const TileChanges& changes, const QString& text);

    /// A stroke paints pixels at once, in one box or across several, and
    /// becomes one step when it ends; text names it ("Paint" when empty).
    void beginStroke(int box, const QString& text = QString());
    void strokePixel(int box, int x, int y, int value);
    void finishStroke();

    /// A stroke on bank tiles (in an arrangement): pixels land in the bank at
    /// once and the whole stroke becomes one step when it ends, named text
    /// ("Paint" when empty). Boxes showing a painted tile without edits of
    /// their own follow it then.
    void beginTileStroke(const QString& text = QString());
    void strokeTilePixel(std::int32_t tile, int x, int y, int value);

    void undo();
    void redo();
    QUndoStack* undoStack() { return &m_undo; }

    // --- arrangements -----------------------------------------------------------
    /// The open file's arrangements, read from its project file when it opens.
    Arrangements& arrangements()
    {
        m_arrangements.settle();
        return m_arrangements;
    }
    const Arrangements& arrangements() const
    {
        m_arrangements.settle();
        return m_arrangements;
    }

    // --- colours ---------------------------------------------------------------
    /// The display colours by pixel value: the set shown, through the master palette.
    const Palette& colors() const { return m_colors; }
    /// Shows a pixel value in a colour of the user's own, by changing the master
    /// palette's colour of the value's NES number (one step).
    void setColor(int value, const QColor& color);
    /// A colour for grid lines that shows on each of the display colours.
    QColor gridColor() const;

    // --- NES palette (each change one undo step) -------------------------------
    const PaletteSettings& palette() const { return m_palette; }
    const MasterPalette& masterPalette() const { return m_palette.master; }
    const PaletteSets& paletteSets() const { return m_palette.sets; }
    int shownSet() const { return m_palette.shownSet; }
    /// The NES colour numbers of the set shown, by pixel value.
    std::array<std::uint8_t, kColoursPerSet> shownNumbers() const;
    /// Gives pixel value `value` of the set shown NES colour `number`; value 0
    /// is the backdrop, which every set shares.
    void setNesColor(int value, int number);
    /// Shows NES colour `number` as `color` from now on.
    void setMasterColor(int number, const QColor& color);
    /// Shows the tiles in set 0-7: a view setting, not an undo step.
    void showSet(int set);
    void setMasterPalette(const MasterPalette& master);
    void setPaletteSets(const PaletteSets& sets);
    /// Takes palette state remembered from an earlier run: no undo step.
    void restorePalette(const PaletteSettings& settings);
    /// The display colours as 0xRRGGBB, as images are read and written in them.
    DisplayColours displayColors() const;

    // --- pictures ----------------------------------------------------------------
    /// A bank tile at scale; a tile outside the bank renders empty.
    QImage tilePicture(std::int32_t tile, int scale) const;
    QImage boxPicture(int box, int scale) const;

    // --- used by undo commands only -------------------------------------------
    void applyBox(int box, const BoxContent& content);
    void applyTile(std::int32_t tile, const TileBytes& bytes);
    /// Tells the views after a command applied its changes.
    void announceTiles(const std::vector<std::int32_t>& tiles);
    void applyPalette(const PaletteSettings& settings);

signals:
    /// Tiles of the bank changed (after a commit, an undo or a redo).
    void tilesChanged(const std::vector<std::int32_t>& tiles);
    /// A box's pixels or tile changed as a whole.
    void boxChanged(int box);
    /// One pixel of a box changed during a stroke.
    void boxPixelChanged(int box, int x, int y);
    /// One pixel of a bank tile changed during a tile stroke.
    void tilePixelChanged(std::int32_t tile, int x, int y);
    void colorsChanged();
    /// The master palette, a set, or the set shown changed (colors() may not have).
    void paletteChanged();
    void modifiedChanged(bool modified);
    /// Another file was opened: everything is new.
    void reset();
    /// The project file of the file opened has been read (arrangements().lastRead()).
    void arrangementsRead();
    /// Arrangements were added, removed, renamed or edited. (Connecting to
    /// arrangements() itself would wait for the project file's read.)
    void arrangementsChanged();
    /// The open file has another name or access now (after Save As).
    void pathChanged();
    /// A file was opened: core() holds its bytes as they were read.
    void fileAdopted();
    /// What core() keeps as the file's bytes is about to change (a save, or
    /// another program's change taken up).
    void fileBytesChanging();
    /// A sentence for the status line (see tellStatus).
    void statusTold(const QString& text);

private:
    void updateModified();
    /// Pushes the change from the palette now to after as one step named text.
    void changePalette(const PaletteSettings& after, const QString& text);
    /// The boxes show the first tiles and the undo stack starts empty.
    void startAfresh();

    Document m_core;
    QString m_path;
    std::unique_ptr<FileStream> m_file;
    bool m_untitled = false;
    QString m_untitledName;
    QString m_suggestedPath;
    std::array<BoxContent, kBoxCount> m_boxes{};
    PaletteSettings m_palette;
    Palette m_colors;
    QUndoStack m_undo;
    // Mutable: taking the arrangements read on a worker changes nothing a
    // reader of the document can tell.
    mutable Arrangements m_arrangements{m_undo};
    bool m_modified = false;
    bool m_edited = false;
    ViewOptions m_viewOptions;

    /// The boxes a stroke has painted in, as they were before it.
    struct Stroke {
        bool active = false;
        QString text;
        std::array<std::optional<BoxContent>, kBoxCount> before;
        /// A tile stroke: the bank tiles painted, as they were before it.
        std::vector<std::pair<std::int32_t, TileBytes>> tilesBefore;
    };
    Stroke m_stroke;
};

} // namespace pw
