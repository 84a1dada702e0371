// A box's tile on the system clipboard: our own item, an image and text.
#include "mainwindow.h"

#include "clipboardimages.h"
#include "dialogs.h"
#include "tileclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pw {

void MainWindow::CopyToClipboard(int box)
{
    QGuiApplication::clipboard()->setMimeData(
        PictureMimeData(PictureFromTile(TempCHRData(box)), kTileMimeType, m_doc.displayColours()));
}

void MainWindow::PasteToBox(int box)
{
    // Our own item first, then an image, then text; digits 4 to 9, an image
    // smaller than a tile or text that is not a tile get the beep.
    const std::optional<PixelPicture> picture = PictureFromMimeData(QGuiApplication::clipboard()->mimeData(),
                                                                    kTileMimeType, kTileSide, m_doc.displayColours());
    if (!picture) {
        dialogs().beep();
        return;
    }
    setBoxPixels(box, TileFromPicture(*picture, 0, 0));
}

} // namespace pw
