/*
 * Carries out the editing commands on the boxes: clipboard copy and paste of one box or the 2x2
 * block, the Tile menu's transforms and colour swap, Cut, Copy, Paste and Clear on the active box,
 * PNG export and import of bank tiles, and picking browser tiles into the next box. The
 * constructor binds each action to a member through the registry. It also follows the editor state
 * and the system clipboard, so the Edit items' enabled state tracks the active box's switch and
 * whether a tile is on the clipboard. Document changes go through TileDocument calls that take the
 * undo step's name. A refusal beeps and a failure alerts through Dialogs.
 */
#include "editingcontroller.h"

#include "actionregistry.h"
#include "blockedits.h"
#include "clipboardimages.h"
#include "dialogs.h"
#include "editorstate.h"
#include "filename.h"
#include "messages.h"
#include "problems.h"
#include "sheetimagefile.h"
#include "sheetrange.h"
#include "tileclipboard.h"
#include "tiledocument.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>

namespace pw {

namespace {

// One Tile menu transform: the action that triggers it, the transform to run and the undo step's
// name.
struct TransformItem {
    ActionId id;
    TileTransform transform;
    const char* text; ///< the undo step's name
};
constexpr TransformItem kTransformItems[] = {
    {ActionId::TileFlipH, TileTransform::FlipHorizontal, "Flip Horizontal"},
    {ActionId::TileFlipV, TileTransform::FlipVertical, "Flip Vertical"},
    {ActionId::TileRotateCW, TileTransform::RotateClockwise, "Rotate Clockwise"},
    {ActionId::TileRotateCCW, TileTransform::RotateCounterClockwise, "Rotate Counter-clockwise"},
    {ActionId::TileShiftLeft, TileTransform::ShiftLeft, "Shift Left"},
    {ActionId::TileShiftRight, TileTransform::ShiftRight, "Shift Right"},
    {ActionId::TileShiftUp, TileTransform::ShiftUp, "Shift Up"},
    {ActionId::TileShiftDown, TileTransform::ShiftDown, "Shift Down"},
};

// A linear search of the table; a transform not listed gets an empty name.
QString transformText(TileTransform transform)
{
    for (const TransformItem& item : kTransformItems)
        if (item.transform == transform)
            return QString::fromLatin1(item.text);
    return {};
}

// Checks only for the format, not its content; it runs once per clipboard change, not per click.
bool clipboardHoldsTile()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(kTileMimeType));
}

/// The size of a picture from another program on the clipboard; empty when
/// there is none (our own tile item needs no question).
QSize foreignImageSize(const QMimeData* data)
{
    // Our own tile format is excluded first, so pasteIntoBox asks no size question when both a
    // tile and an image are present.
    if (!data || data->hasFormat(QString::fromLatin1(kTileMimeType)) || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData()).size();
}

QString fileName(const QString& path)
{
    return displayFileNameOf(path);
}

QString exportFailed(const QString& path, const QString& why)
{
    return messages::exportFailed(fileName(path), why);
}

QString importFailed(const QString& path, const Status& why)
{
    return messages::importFailed(fileName(path), messages::problem(why));
}

// Beside the open file, named after it.
QString suggestedImagePath(const QString& romPath)
{
    // completeBaseName drops only the last suffix: "/x/a.b.nes" suggests "/x/a.b.png".
    const QFileInfo rom(romPath);
    return rom.dir().filePath(rom.completeBaseName() + QStringLiteral(".png"));
}

} // namespace

EditingController::EditingController(TileDocument& document, EditorState& state, ActionRegistry& actions,
                                     Dialogs& dialogs, QWidget* parent)
    : QObject(parent), m_doc(document), m_state(state), m_actions(actions), m_dialogs(dialogs), m_parent(parent)
{
    // Each lambda captures its own transform by value, so every action keeps its entry's transform
    // after the loop.
    for (const TransformItem& item : kTransformItems)
        m_actions.onTriggered(item.id, this, [this, transform = item.transform] { this->transform(transform); });
    m_actions.onTriggered(this, {
                                    {ActionId::TileSwapColors, &EditingController::swapColours},
                                    {ActionId::EditCut, &EditingController::cut},
                                    {ActionId::EditCopy, &EditingController::copy},
                                    {ActionId::EditPaste, &EditingController::paste},
                                    {ActionId::EditClear, &EditingController::clear},
                                    {ActionId::FileExportImage, &EditingController::exportImage},
                                    {ActionId::FileImportImage, &EditingController::importImage},
                                    {ActionId::EditCopyBlock, &EditingController::copyBlock},
                                    {ActionId::EditPasteBlock, &EditingController::pasteBlock},
                                });
    connect(&m_state, &EditorState::activeBoxChanged, this, &EditingController::updateEditItems);
    connect(&m_state, &EditorState::boxEnabledChanged, this, &EditingController::updateEditItems);
    // Connected before the first read, so a change is never missed, and read once now so the items
    // are right before any change.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditingController::clipboardChanged);
    clipboardChanged();
}

void EditingController::clipboardChanged()
{
    m_clipboardHoldsTile = clipboardHoldsTile();
    updateEditItems();
}

void EditingController::updateEditItems()
{
    // Cut, Copy and Clear need only the active box switched on; Paste also needs a tile on the
    // clipboard.
    const bool on = m_state.boxEnabled(m_state.activeBox());
    for (const ActionId id : {ActionId::EditCut, ActionId::EditCopy, ActionId::EditClear})
        m_actions.action(id)->setEnabled(on);
    m_actions.action(ActionId::EditPaste)->setEnabled(on && m_clipboardHoldsTile);
}

// --- the clipboard ---------------------------------------------------------------------

void EditingController::copyBox(int box)
{
    QGuiApplication::clipboard()->setMimeData(
        PictureMimeData(PictureFromTile(m_doc.box(box).pixels), kTileMimeType, m_doc.displayColors()));
}

void EditingController::pasteIntoBox(int box)
{
    // Our own item first, then an image, then text; digits 4 to 9, an image
    // smaller than a tile or text that is not a tile get the beep.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The size is empty for our own item or a clipboard without an image, which skips the question
    // below.
    const QSize size = foreignImageSize(data);
    const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    // A picture larger than a box is never cut without a word.
    if (size.width() >= kBlockSide && size.height() >= kBlockSide) {
        const int choice
            = m_dialogs.choose(m_parent, messages::pasteLargePicture(sizeText),
                               {messages::pasteAsBlock(), messages::pasteTopLeftTile(), messages::cancel()});
        if (choice == 0)
            pasteBlock();
        if (choice != 1)
            return;
    }
    const std::optional<PixelPicture> picture
        = PictureFromMimeData(data, kTileMimeType, kTileSide, m_doc.displayColors());
    if (!picture) {
        m_dialogs.beep();
        return;
    }
    // TileFromPicture at (0, 0) takes the picture's top-left tile, whatever its size.
    m_doc.setBoxPixels(box, TileFromPicture(*picture, 0, 0), tr("Paste"));
    // The alert covers pictures larger than a tile that were not asked about. For example, one
    // kBlockSide wide but only kTileSide + 1 high is pasted first, then reported.
    if ((size.width() > kTileSide || size.height() > kTileSide)
        && (size.width() < kBlockSide || size.height() < kBlockSide))
        m_dialogs.alert(m_parent, messages::pastedTopLeftOnly(sizeText));
}

void EditingController::copyBlock()
{
    QGuiApplication::clipboard()->setMimeData(
        PictureMimeData(BlockPicture(m_doc), kBlockMimeType, m_doc.displayColors()));
}

void EditingController::pasteBlock()
{
    const std::optional<PixelPicture> picture = PictureFromMimeData(QGuiApplication::clipboard()->mimeData(),
                                                                    kBlockMimeType, kBlockSide, m_doc.displayColors());
    if (!picture) {
        m_dialogs.beep();
        return;
    }
    // All four boxes change in one undo step named Paste Block.
    SetBlockPicture(m_doc, *picture, tr("Paste Block"));
}

// --- the Tile and Edit menus on the active box ------------------------------------------

void EditingController::transform(TileTransform transform)
{
    // TransformBoxes returns false when it refuses. The undo name comes from the same table that
    // bound the action.
    if (!TransformBoxes(m_doc, m_state, transform, transformText(transform)))
        m_dialogs.beep();
}

void EditingController::swapColours()
{
    // SwapTargets picks the boxes from the editor state; with none, the beep comes before any
    // question.
    const std::array<bool, kBoxCount> targets = SwapTargets(m_state);
    if (std::none_of(targets.begin(), targets.end(), [](bool target) { return target; })) {
        m_dialogs.beep();
        return;
    }
    const auto pair = m_dialogs.chooseValuePair(m_parent, messages::swapWhichColors(), m_doc.colors());
    if (!pair)
        return;
    // Masking with 3 keeps both values within the pixel range 0 to 3.
    const auto a = static_cast<std::uint8_t>(pair->first & 3);
    const auto b = static_cast<std::uint8_t>(pair->second & 3);
    SwapValuesInBoxes(m_doc, targets, a, b, tr("Swap Colors"));
}

void EditingController::cut()
{
    const int box = m_state.activeBox();
    if (!m_state.boxEnabled(box))
        return;
    // Copied before clearing, so the clipboard holds the box as it was before the cut.
    copyBox(box);
    m_doc.setBoxPixels(box, TilePixels{}, tr("Cut"));
}

void EditingController::copy()
{
    if (m_state.boxEnabled(m_state.activeBox()))
        copyBox(m_state.activeBox());
}

void EditingController::paste()
{
    if (m_state.boxEnabled(m_state.activeBox()))
        pasteIntoBox(m_state.activeBox());
}

void EditingController::clear()
{
    const int box = m_state.activeBox();
    if (m_state.boxEnabled(box))
        m_doc.setBoxPixels(box, TilePixels{}, tr("Clear"));
}

// --- images ---------------------------------------------------------------------------

void EditingController::exportImage()
{
    // The bank's tile count; a closed document or an empty bank offers nothing to export.
    const std::int32_t total = m_doc.core().total();
    if (!m_doc.isOpen() || total < 1)
        return;
    const std::optional<Dialogs::SheetRange> range
        = m_dialogs.chooseSheetRange(m_parent, messages::exportTitle(), {1, total, SheetOrder::Tiles8x8}, total, total,
                                     m_doc.viewOptions().numberStyle());
    if (!range)
        return;
    const QString target = m_dialogs.saveImage(m_parent, suggestedImagePath(m_doc.suggestedPath()));
    if (target.isEmpty())
        return;
    // The picture would replace the file its tiles come from.
    if (m_doc.file() && m_doc.file()->isOpenFile(target)) {
        m_dialogs.alert(m_parent, messages::exportOntoOpenFile(fileName(target)));
        return;
    }
    // The count offered is "all": from a later first tile, that is all to the end.
    const Result<std::int32_t> fits = FitExportRange(range->first, range->count == total ? 0 : range->count, total);
    if (!fits) {
        m_dialogs.alert(m_parent, exportFailed(target, messages::problem(fits.status)));
        return;
    }
    const std::int32_t count = fits.value;
    // Reads count tiles of the bank starting at the chosen first tile and lays them out in the
    // chosen order.
    const PixelPicture sheet = TilesToSheet(m_doc.core().bank().bytes(range->first), std::size_t(count), range->order);
    // The PNG carries a SheetRecord of first tile, count and order, which importImage reads back
    // through ReadSheetRecord.
    if (const Result<QByteArray> png
        = EncodeSheetPng(sheet, m_doc.displayColors(), SheetRecord{range->first, count, range->order});
        !png)
        m_dialogs.alert(m_parent, exportFailed(target, messages::problem(png.status)));
    else if (const Status written = WriteWholeFile(target, png.value); !written)
        m_dialogs.alert(m_parent, exportFailed(target, messages::imageWriteProblem(written)));
}

void EditingController::importImage()
{
    const std::int32_t total = m_doc.core().total();
    if (!m_doc.isOpen() || total < 1)
        return;
    const QString source = m_dialogs.openImage(m_parent);
    if (source.isEmpty())
        return;
    Result<QImage> read = ReadImageFile(source);
    QImage& image = read.value;
    // Refused before any question: no choice of tiles can make these sizes fit.
    Status status = read ? CheckSheetSize(image.width(), image.height(), SheetOrder::Tiles8x8) : read.status;
    if (!status) {
        m_dialogs.alert(m_parent, importFailed(source, status));
        return;
    }
    // A sheet that records what it holds offers exactly that, where it came from.
    const std::optional<SheetRecord> record = ReadSheetRecord(image);
    // Without a record, the whole tiles across times the whole tiles down, multiplied in 64 bits
    // and then capped at kMaxTiles.
    const std::int64_t held
        = record ? record->count : std::int64_t(image.width() / kTileSide) * (image.height() / kTileSide);
    const auto largest = static_cast<std::int32_t>(std::min<std::int64_t>(held, kMaxTiles));
    Dialogs::SheetRange initial{1, largest, SheetOrder::Tiles8x8};
    if (record) {
        // A recorded first tile past the current bank's end falls back to tile 1; the recorded
        // order is kept.
        initial.first = record->first <= total ? record->first : 1;
        initial.order = record->order;
    }
    const std::optional<Dialogs::SheetRange> range = m_dialogs.chooseSheetRange(
        m_parent, messages::importTitle(), initial, total, largest, m_doc.viewOptions().numberStyle());
    if (!range)
        return;
    Result<SheetTiles> fromImage = SheetTilesFromImage(image, range->order, m_doc.displayColors());
    // The decoded image is released here, so it is not held while the tiles go into the bank.
    image = QImage();
    status = fromImage.status;
    SheetTiles& tiles = fromImage.value;
    // The count the dialog offered is "all the image holds", which lets the
    // blank padding of an export's last row fall off the end of the bank.
    const std::int32_t count = range->count == largest ? 0 : range->count;
    // FitImportRange runs only when the conversion succeeded, so one status carries whichever
    // failed first.
    if (status)
        status = FitImportRange(tiles.bytes, range->first, count, total);
    if (!status) {
        m_dialogs.alert(m_parent, importFailed(source, status));
        return;
    }
    // The tiles go into the bank as one undo step. The approximation notice follows only a
    // successful import.
    m_doc.replaceTiles(range->first, tiles.bytes, tr("Import Tiles"));
    if (tiles.approximated > 0)
        m_dialogs.alert(m_parent, messages::colorsApproximated(fileName(source), tiles.approximated));
}

// --- picking into the next box ------------------------------------------------------

void EditingController::pickIntoNextBox(std::int32_t tile)
{
    // With sprite pairs shown, a pick loads two tiles into a column instead of one box.
    if (m_doc.viewOptions().spritePairs()) {
        pickPairIntoNextColumn(tile);
        return;
    }
    const int box = m_state.nextBox();
    m_doc.pickTile(box, tile);
    m_state.setActiveBox(box);
    // The next box advances cyclically: after box 3 it is box 0. The active box follows the pick.
    m_state.setNextBox((box + 1) % kBoxCount);
}

void EditingController::pickPairIntoNextColumn(std::int32_t tile)
{
    // As the PPU draws an 8x16 sprite: the odd tile (from 1) above the next one.
    const std::int32_t top = tile - (tile - 1) % 2;
    // Boxes 0 and 2 give column 0, boxes 1 and 3 give column 1. The top tile goes into the
    // column's upper box and the next tile into the box below it; unlike a single pick, the active
    // box is left as it was.
    const int column = m_state.nextBox() % 2;
    m_doc.pickTiles({{column, top}, {column + 2, top + 1}});
    // The next pick goes into the other column.
    m_state.setNextBox((column + 1) % 2);
}

} // namespace pw
