// Opening files: at start-up, by File > Open, Open Recent and drops.
#include "mainwindow.h"

#include "dialogs.h"
#include "document.h"
#include "recoverykeeper.h"
#include "savefile.h"

#include <QFile>
#include <QFileInfo>

namespace pw {

namespace {

const QString kNoChr = QStringLiteral(
    "This ROM has no CHR banks! Would you like to edit the PRG banks instead?\n\n"
    "The PRG bank contains NES program data which should not be edited. "
    "However, it may be where the sprites are stored.");

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

bool MainWindow::refuseFile(const QString& path, const QString& reason, bool atStartup)
{
    QString text = QStringLiteral("The file \"%1\" cannot be opened: %2.").arg(fileName(path), reason);
    // Only a refusal that ends the run says so.
    if (atStartup)
        text += QStringLiteral("\nPixelwren will now exit.");
    dialogs().alert(this, text);
    return false;
}

bool MainWindow::LoadData()
{
    const QString path = m_chosenFile.isEmpty() ? dialogs().openFile(this) : m_chosenFile;
    if (path.isEmpty())
        return false;
    return openPath(path, true);
}

bool MainWindow::openPath(const QString& path, bool atStartup)
{
    if (!QFileInfo::exists(path))
        return refuseFile(path, QStringLiteral("there is no such file"), atStartup);
    bool readOnly = false;
    if (isLocked(path)) {
        // A file that cannot be written can still be looked at, and saved elsewhere.
        const int choice = dialogs().choose(
            this,
            QStringLiteral("The file \"%1\" cannot be changed: %2.\n\n"
                           "You can open it read-only: everything works except Save, and Save As keeps "
                           "your changes in another file.")
                .arg(fileName(path), lockReason(path)),
            {QStringLiteral("Open Read-Only"), QStringLiteral("Cancel")});
        if (choice != 0)
            return false;
        readOnly = true;
    }
    auto stream = std::make_unique<FileStream>();
    if (!stream->open(path, readOnly))
        return refuseFile(path,
                          (readOnly ? QStringLiteral("it cannot be read: ")
                                    : QStringLiteral("it cannot be opened for reading and writing: "))
                              + QString::fromStdString(stream->errorString()),
                          atStartup);

    // A fresh document, so that a refusal leaves the open file as it is.
    Document fresh;
    OpenResult result = fresh.open(*stream);
    if (result.kind == OpenResult::Kind::NeedsPrgConfirmation) {
        if (dialogs().question(this, kNoChr) == Dialogs::No)
            return false;
        result = fresh.open(*stream, true);
    }
    switch (result.kind) {
    case OpenResult::Kind::Opened:
        break;
    case OpenResult::Kind::NeedsPrgConfirmation:
    case OpenResult::Kind::NotRecognised:
    case OpenResult::Kind::TooLarge:
    case OpenResult::Kind::Refused:
        return refuseFile(path, QString::fromStdString(result.reason), atStartup);
    case OpenResult::Kind::ReadFailed:
        return refuseFile(path, QStringLiteral("it cannot be read: ") + QString::fromStdString(result.reason),
                          atStartup);
    }
    // Temporary files of a save that was killed part way hold nothing the
    // file lacks: the file is whole, old or new.
    if (!readOnly)
        RemoveSaveLeftovers(path);
    // What was chosen for the file before does not carry over to this one.
    m_wholeFile = false;
    m_mustSaveAs = false;
    m_doc.core() = std::move(fresh);
    m_doc.adoptFile(path, std::move(stream));
    NextBox = 0;
    control(QStringLiteral("LoadInto"))->update();
    watchFile();
    emit fileOpened(path);
    return true;
}

void MainWindow::FileOpen_Action()
{
    const QString path = dialogs().openFile(this);
    if (!path.isEmpty())
        openFromUser(path);
}

bool MainWindow::openFromUser(const QString& path)
{
    if (m_saving || !confirmDiscard(tr("opening another file")))
        return false;
    // Work given up stays on screen when the other file is refused, and a
    // crash must not lose it then: its recovery goes only with the file.
    const QString before = TheROM();
    if (!openPath(path, false))
        return false;
    if (!before.isEmpty())
        QFile::remove(RecoveryKeeper::pathFor(before));
    offerRecovery();
    return true;
}

} // namespace pw
