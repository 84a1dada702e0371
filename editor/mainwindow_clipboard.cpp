// A box's tile on the system clipboard: our own item, an image and text.
#include "mainwindow.h"

#include "clipboardimages.h"
#include "dialogs.h"
#include "messages.h"
#include "tileclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace pw {

namespace {

/// The size of a picture from another program on the clipboard; empty when
/// there is none (our own tile item needs no question).
QSize foreignImageSize(const QMimeData* data)
{
    if (!data || data->hasFormat(QString::fromLatin1(kTileMimeType)) || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData()).size();
}

} // namespace

void MainWindow::CopyToClipboard(int box)
{
    QGuiApplication::clipboard()->setMimeData(
        PictureMimeData(PictureFromTile(TempCHRData(box)), kTileMimeType, m_doc.displayColours()));
}

void MainWindow::PasteToBox(int box)
{
    // Our own item first, then an image, then text; digits 4 to 9, an image
    // smaller than a tile or text that is not a tile get the beep.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QSize size = foreignImageSize(data);
    const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    // A picture larger than a box is never cut without a word.
    if (size.width() >= kBlockSide && size.height() >= kBlockSide) {
        const int choice
            = dialogs().choose(this, messages::pasteLargePicture(sizeText),
                               {messages::pasteAsBlock(), messages::pasteTopLeftTile(), messages::cancel()});
        if (choice == 0)
            PasteBlock();
        if (choice != 1)
            return;
    }
    const std::optional<PixelPicture> picture
        = PictureFromMimeData(data, kTileMimeType, kTileSide, m_doc.displayColours());
    if (!picture) {
        dialogs().beep();
        return;
    }
    setBoxPixels(box, TileFromPicture(*picture, 0, 0));
    if ((size.width() > kTileSide || size.height() > kTileSide)
        && (size.width() < kBlockSide || size.height() < kBlockSide))
        dialogs().alert(this, messages::pastedTopLeftOnly(sizeText));
}

} // namespace pw
