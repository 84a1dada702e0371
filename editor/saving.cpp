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

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

QString saveFailed(const QString& path, const QString& why)
{
    return QStringLiteral("The tiles could not be saved to \"%1\":\n%2\n"
                          "The file may be incomplete. Your tiles are kept: try again, "
                          "or use Save As to save them elsewhere.")
        .arg(fileName(path), why);
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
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
    const QString target = dialogs().saveFile(this, m_theROM);
    if (target.isEmpty())
        return false;
    // Copying a file onto itself would truncate it: that is a plain Save.
    if (sameFile(target, m_theROM) && m_fileIn && m_fileIn->pathStillNamesOpenFile())
        return saveToOpenFile();

    // The copy is built in memory from the file as it is on disk and replaces the
    // target in one step, so a failure leaves any earlier target intact.
    // Read through the open stream: it still reaches the file that was opened,
    // even if the path now names another one.
    std::vector<std::uint8_t> original;
    const std::int64_t length = m_fileIn ? m_fileIn->size() : -1;
    if (length < 0 || !ReadRegion(*m_fileIn, 0, length, original)) {
        dialogs().alert(this, saveFailed(target, QStringLiteral("the open file could not be read.")));
        return false;
    }
    MemoryStream copy(std::move(original));
    const Status status = WriteCHRData(copy, m_chrData, m_chrLocation);

    QSaveFile out(target);
    QString why;
    if (!status)
        why = QString::fromStdString(status.message);
    else if (!out.open(QIODevice::WriteOnly))
        why = out.errorString();
    else if (out.write(reinterpret_cast<const char*>(copy.bytes().data()), qint64(copy.bytes().size()))
             != qint64(copy.bytes().size()))
        why = out.errorString();
    else if (!out.commit())
        why = out.errorString();
    if (!why.isEmpty()) {
        out.cancelWriting();
        dialogs().alert(this, saveFailed(target, why));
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
