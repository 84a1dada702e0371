// Tiles out to and in from images: PNG sheets and the 2x2 block on the clipboard.
#include "mainwindow.h"

#include "actionregistry.h"
#include "clipboardimages.h"
#include "dialogs.h"
#include "filename.h"
#include "messages.h"
#include "problems.h"
#include "sheetimagefile.h"
#include "sheetrange.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace pw {

namespace {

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
    // Only the last suffix is swapped: "/roms/game.v2.nes" gives "/roms/game.v2.png", in the same
    // folder.
    const QFileInfo rom(romPath);
    return rom.dir().filePath(rom.completeBaseName() + QStringLiteral(".png"));
}

} // namespace

void MainWindow::AddImageMenuHandlers()
{
    // Each menu action calls the member beside its id whenever it is triggered.
    m_actions.onTriggered(this, {
                                    {ActionId::FileExportImage, &MainWindow::FileExportImage_Action},
                                    {ActionId::FileImportImage, &MainWindow::FileImportImage_Action},
                                    {ActionId::EditCopyBlock, &MainWindow::CopyBlockToClipboard},
                                    {ActionId::EditPasteBlock, &MainWindow::PasteBlock},
                                });
}

void MainWindow::FileExportImage_Action()
{
    const std::int32_t total = CHRTotal();
    // With nothing open, or a bank holding no tile, there is nothing to export, so the command
    // quietly does nothing.
    if (!m_doc.isOpen() || total < 1)
        return;
    // The dialog opens on every tile from the first in 8x8 order, and the bank's total is both the
    // count it offers and the largest it allows.
    const std::optional<Dialogs::SheetRange> range
        = dialogs().chooseSheetRange(this, messages::exportTitle(), {1, total, SheetOrder::Tiles8x8}, total, total,
                                     m_doc.viewOptions().numberStyle());
    if (!range)
        return;
    const QString target = dialogs().saveImage(this, suggestedImagePath(m_doc.suggestedPath()));
    if (target.isEmpty())
        return;
    // The picture would replace the file its tiles come from.
    if (m_doc.file() && m_doc.file()->isOpenFile(target)) {
        dialogs().alert(this, messages::exportOntoOpenFile(fileName(target)));
        return;
    }
    // The count offered is "all": from a later first tile, that is all to the end.
    std::int32_t count = range->count == total ? 0 : range->count;
    // Checked before any encoding, so nothing is built for a range the bank cannot give; e.g. with
    // 512 tiles, first 100 and the offered 512 become count 0, tiles 100 to 512.
    if (const Status fits = FitExportRange(range->first, count, total); !fits) {
        dialogs().alert(this, exportFailed(target, messages::problem(fits)));
        return;
    }
    const PixelPicture sheet = TilesToSheet(CHRData().bytes(range->first), std::size_t(count), range->order);
    QByteArray png;
    // The range goes into the PNG itself, so that importing this sheet later offers the same first
    // tile, count and order.
    if (const Status status
        = EncodeSheetPng(sheet, m_doc.displayColours(), png, SheetRecord{range->first, count, range->order});
        !status)
        dialogs().alert(this, exportFailed(target, messages::problem(status)));
    else if (const Status written = WriteWholeFile(target, png); !written)
        dialogs().alert(this, exportFailed(target, messages::imageWriteProblem(written)));
}

void MainWindow::FileImportImage_Action()
{
    const std::int32_t total = CHRTotal();
    if (!m_doc.isOpen() || total < 1)
        return;
    const QString source = dialogs().openImage(this);
    if (source.isEmpty())
        return;
    QByteArray bytes;
    QImage image;
    // Each step runs only while the ones before it succeeded, and the first failure's status is
    // the one reported.
    Status status = ReadWholeFile(source, bytes);
    if (status)
        status = DecodeImage(bytes, image);
    // Once decoded, the file's raw bytes are no longer needed.
    bytes.clear();
    // Refused before any question: no choice of tiles can make these sizes fit.
    if (status)
        status = CheckSheetSize(image.width(), image.height(), SheetOrder::Tiles8x8);
    if (!status) {
        dialogs().alert(this, importFailed(source, status));
        return;
    }
    // A sheet that records what it holds offers exactly that, where it came from.
    const std::optional<SheetRecord> record = ReadSheetRecord(image);
    // Without a record, the count comes from whole tiles in each direction: for a 128x256 image
    // with 8-pixel tiles, 16 x 32 = 512; 64-bit so a huge image cannot overflow.
    const std::int64_t held
        = record ? record->count : std::int64_t(image.width() / kTileSide) * (image.height() / kTileSide);
    // Capped at kMaxTiles, which also keeps it within 32 bits.
    const auto largest = static_cast<std::int32_t>(std::min<std::int64_t>(held, kMaxTiles));
    Dialogs::SheetRange initial{1, largest, SheetOrder::Tiles8x8};
    if (record) {
        // A recorded first tile past this bank's end falls back to tile 1.
        initial.first = record->first <= total ? record->first : 1;
        initial.order = record->order;
    }
    // Unlike export, the count here is bounded by what the image holds, not by the bank.
    const std::optional<Dialogs::SheetRange> range = dialogs().chooseSheetRange(
        this, messages::importTitle(), initial, total, largest, m_doc.viewOptions().numberStyle());
    if (!range)
        return;
    SheetTiles tiles;
    status = SheetTilesFromImage(image, range->order, m_doc.displayColours(), tiles);
    // The tiles are extracted by now, so the image is released.
    image = QImage();
    // The count the dialog offered is "all the image holds", which lets the
    // blank padding of an export's last row fall off the end of the bank.
    const std::int32_t count = range->count == largest ? 0 : range->count;
    if (status)
        status = FitImportRange(tiles.bytes, range->first, count, total);
    if (!status) {
        dialogs().alert(this, importFailed(source, status));
        return;
    }
    // Tiles go in only after every check has passed, so a refused import leaves the bank as it
    // was.
    m_doc.replaceTiles(range->first, tiles.bytes, tr("Import Tiles"));
    // Approximated colours are reported after the import has happened, not in place of it.
    if (tiles.approximated > 0)
        dialogs().alert(this, messages::colorsApproximated(fileName(source), tiles.approximated));
}

void MainWindow::CopyBlockToClipboard()
{
    std::array<TilePixels, kBlockTiles> block;
    for (int box = 0; box < kBoxCount; ++box)
        block[box] = TempCHRData(box);
    // The picture is stored with the document's display colours, the same ones PasteBlock uses to
    // read it back.
    QGuiApplication::clipboard()->setMimeData(
        PictureMimeData(PictureFromBlock(block), kBlockMimeType, m_doc.displayColours()));
}

void MainWindow::PasteBlock()
{
    // Clipboard content of another type, or not kBlockSide square, gives no picture, and the paste
    // is refused with a beep.
    const std::optional<PixelPicture> picture = PictureFromMimeData(QGuiApplication::clipboard()->mimeData(),
                                                                    kBlockMimeType, kBlockSide, m_doc.displayColours());
    if (!picture) {
        dialogs().beep();
        return;
    }
    m_doc.setBlockPixels(BlockFromPicture(*picture), tr("Paste Block"));
}

} // namespace pw
