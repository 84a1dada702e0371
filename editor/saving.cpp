// Writing the bank back to the file, and clipboard exchange of box tiles.
#include "mainwindow.h"

#include "dialogs.h"
#include "tileclipboard.h"
#include "tiletext.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>

namespace pw {

namespace {

/// How much of the open file Save As copies at a time: a file may carry any
/// amount of data after its tiles, and none of it needs to be in memory at once.
constexpr qint64 kCopyChunk = 1 << 20;

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

QString saveFailed(const QString& path, const QString& why)
{
    return QStringLiteral("The tiles could not be saved to \"%1\":\n%2\n"
                          "The file may be incomplete. Your tiles are kept: try again, "
                          "or use Save As to save them elsewhere.")
        .arg(fileName(path), why);
}

// The copy replaces its target only once it is complete, so a failure leaves
// whatever was there before untouched.
QString copyFailed(const QString& path, const QString& why)
{
    return QStringLiteral("The tiles could not be saved to \"%1\":\n%2\n"
                          "Nothing was written there. Your tiles are kept: try again, "
                          "or choose another place.")
        .arg(fileName(path), why);
}

QString because(const char* what, const std::string& why)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromStdString(why);
}

/// Copies every byte of from into out, which is open for writing; the reason
/// for a failure, or an empty string.
QString copyFile(BinaryStream& from, DeviceStream& out)
{
    if (!from.seek(0))
        return because("could not read the open file", from.errorString());
    std::vector<std::uint8_t> chunk(kCopyChunk);
    for (;;) {
        const std::int64_t n = from.read(chunk.data(), kCopyChunk);
        if (n < 0)
            return because("could not read the open file", from.errorString());
        if (n == 0)
            return {};
        if (!out.write(chunk.data(), n))
            return because("could not write the copy", out.errorString());
    }
}

} // namespace

bool MainWindow::hasUnsavedTiles() const
{
    return m_chrData.encodeRegion() != m_savedRegion;
}

bool MainWindow::writeTo(FileStream& stream, const QString& path)
{
    Status status = WriteCHRData(stream, m_chrData, m_chrLocation);
    if (status && !stream.flush())
        status = Status::failure("could not write the data to the disk: " + stream.errorString());
    if (!status) {
        dialogs().alert(this, saveFailed(path, QString::fromStdString(status.message)));
        return false;
    }
    return true;
}

void MainWindow::FileSave_Action()
{
    saveToOpenFile();
}

bool MainWindow::saveToOpenFile()
{
    if (!m_fileIn || !m_fileIn->isOpen())
        return false;
    if (!m_fileIn->pathStillNamesOpenFile()) {
        // Writing into a deleted or replaced file would report success for data
        // nobody can reach.
        const int answer = dialogs().question(
            this, QStringLiteral("The file \"%1\" has been deleted or replaced by another program since it was "
                                 "opened, so nothing was written to it.\n\n"
                                 "Would you like to save the tiles to a file of your choice?")
                      .arg(fileName(m_theROM)));
        return answer == Dialogs::Yes && saveCopy();
    }
    if (!writeTo(*m_fileIn, m_theROM))
        return false;
    m_savedRegion = m_chrData.encodeRegion();
    return true;
}

void MainWindow::FileSaveAs_Action()
{
    saveCopy();
}

bool MainWindow::saveCopy()
{
    if (!m_fileIn || !m_fileIn->isOpen())
        return false;
    const QString target = dialogs().saveFile(this, m_theROM);
    if (target.isEmpty())
        return false;
    // Save As onto the open file itself is a plain Save: replacing it would leave
    // the open stream, and every later Save, on a file nobody can reach. Asked
    // of the file system, so that another link or spelling of it counts too.
    if (m_fileIn->isOpenFile(target))
        return saveToOpenFile();

    // The copy is made beside the target and replaces it in one step, so a
    // failure leaves any earlier file there intact. It is read through the open
    // stream: that still reaches the file that was opened, even if the path now
    // names another one.
    QSaveFile out(target);
    DeviceStream copy(&out);
    QString why;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        why = QStringLiteral("could not create the copy: ") + out.errorString();
    else
        why = copyFile(*m_fileIn, copy);
    if (why.isEmpty()) {
        const Status status = WriteCHRData(copy, m_chrData, m_chrLocation);
        if (!status)
            why = QString::fromStdString(status.message);
    }
    // commit() syncs too, but does not say when that fails.
    if (why.isEmpty() && !copy.flush())
        why = because("could not write the copy to the disk", copy.errorString());
    if (why.isEmpty() && !out.commit())
        why = QStringLiteral("could not finish the copy: ") + out.errorString();
    if (!why.isEmpty()) {
        out.cancelWriting();
        dialogs().alert(this, copyFailed(target, why));
        return false;
    }
    return true;
}

bool MainWindow::confirmDiscard()
{
    if (!hasUnsavedTiles())
        return true;
    switch (dialogs().askToSave(
        this, QStringLiteral("Do you want to save the tiles you changed in \"%1\" before quitting?\n"
                             "Your changes will be lost if you don't save them.")
                  .arg(fileName(m_theROM)))) {
    case Dialogs::SaveChoice::Save:
        return saveToOpenFile();
    case Dialogs::SaveChoice::Discard:
        return true;
    case Dialogs::SaveChoice::Cancel:
        break;
    }
    return false;
}

void MainWindow::CopyToClipboard(int box)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTileMimeType),
                  QByteArray::fromStdString(FormatTileText(m_tempCHRData[box].data())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindow::PasteToBox(int box)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kTileMimeType);
    if (!data || !data->hasFormat(type)) {
        dialogs().beep();
        return;
    }
    const std::optional<TilePixels> pixels = ParseTileText(data->data(type).toStdString());
    if (!pixels) {
        dialogs().beep(); // digits 4 to 9 are no pixel values
        return;
    }
    setBoxPixels(box, *pixels);
}

} // namespace pw
