// Opening files: at start-up, by File > Open, Open Recent and drops.
#include "mainwindow.h"

#include "dialogs.h"
#include "document.h"
#include "editorstate.h"
#include "fileaccess.h"
#include "messages.h"
#include "openahead.h"
#include "problems.h"
#include "recoverykeeper.h"
#include "savefile.h"

#include <QFile>

namespace pw {

namespace {

QString fileName(const QString& path)
{
    return displayFileNameOf(path);
}

} // namespace

bool MainWindow::refuseFile(const QString& path, const QString& reason, bool atStartup)
{
    dialogs().alert(this, messages::fileRefused(fileName(path), reason, atStartup));
    return false;
}

bool MainWindow::LoadData()
{
    const QString path = m_chosenFile.isEmpty() ? dialogs().openFile(this) : m_chosenFile;
    if (path.isEmpty())
        return false;
    return openPath(path, true);
}

void MainWindow::setOpenAhead(std::unique_ptr<OpenAhead> ahead)
{
    m_openAhead = std::move(ahead);
}

bool MainWindow::openPath(const QString& path, bool atStartup)
{
    // A read ahead serves one open, of its own file, and only as the usual way
    // would have opened it.
    const std::unique_ptr<OpenAhead> ahead = std::move(m_openAhead);
    if (!StateOfPath(path).exists)
        return refuseFile(path, messages::noSuchFile(), atStartup);
    bool readOnly = false;
    if (isLocked(path)) {
        // A file that cannot be written can still be looked at, and saved elsewhere.
        const int choice = dialogs().choose(this, messages::fileLocked(fileName(path), lockReason(path)),
                                            messages::fileLockedChoices());
        if (choice != 0)
            return false;
        readOnly = true;
    }
    // A fresh document, so that a refusal leaves the open file as it is.
    Document fresh;
    std::unique_ptr<FileStream> stream;
    OpenResult result;
    if (ahead && ahead->path() == path && !readOnly) {
        OpenAhead::Opened opened = ahead->take();
        stream = std::move(opened.stream);
        fresh = std::move(opened.document);
        result = std::move(opened.result);
    } else {
        stream = std::make_unique<FileStream>();
        if (!stream->open(path, readOnly)) {
            const QString why = QString::fromStdString(stream->errorString());
            return refuseFile(path, readOnly ? messages::cannotRead(why) : messages::cannotOpenForWriting(why),
                              atStartup);
        }
        result = fresh.open(*stream);
    }
    if (result.kind == OpenResult::Kind::NeedsPrgConfirmation) {
        if (dialogs().question(this, messages::noChrBanks()) == Dialogs::No)
            return false;
        result = fresh.open(*stream, true);
    }
    switch (result.kind) {
    case OpenResult::Kind::Opened: break;
    case OpenResult::Kind::NeedsPrgConfirmation:
    case OpenResult::Kind::NotRecognised:
    case OpenResult::Kind::TooLarge:
    case OpenResult::Kind::Refused: return refuseFile(path, messages::problem(result.problem), atStartup);
    case OpenResult::Kind::ReadFailed:
        return refuseFile(path, messages::cannotRead(messages::problem(result.problem)), atStartup);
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
    m_state->setNextBox(0);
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
    if (m_saving || !confirmDiscard(messages::openingAnotherFile()))
        return false;
    // Work given up stays on screen when the other file is refused, and a
    // crash must not lose it then: its recovery goes only with the file.
    const QString before = m_recovery->keptAt();
    if (!openPath(path, false))
        return false;
    RecoveryKeeper::removeKept(before);
    offerRecovery();
    return true;
}

bool MainWindow::openUntitled(Document&& bytes, const QString& name, const QString& suggestedPath)
{
    if (m_saving || !confirmDiscard(messages::openingPatchedFile()))
        return false;
    const QString before = m_recovery->keptAt();
    m_wholeFile = false;
    m_mustSaveAs = false;
    m_doc.core() = std::move(bytes);
    m_doc.adoptUntitled(name, suggestedPath);
    RecoveryKeeper::removeKept(before);
    m_state->setNextBox(0);
    // Nothing on disk to watch until it is saved.
    watchFile();
    return true;
}

} // namespace pw
