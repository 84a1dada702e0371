// Opening files: at start-up, by File > Open, Open Recent and drops, and the
// work earlier runs left unsaved.
#include "filecontroller.h"

#include "dialogs.h"
#include "document.h"
#include "editcommand.h"
#include "editorstate.h"
#include "fileaccess.h"
#include "filename.h"
#include "filewatcher.h"
#include "inputblocker.h"
#include "messages.h"
#include "openahead.h"
#include "problems.h"
#include "recoverykeeper.h"
#include "savefile.h"
#include "tiledocument.h"

#include <QCoreApplication>
#include <QFile>

namespace pw {

FileController::FileController(TileDocument& document, EditorState& state, Dialogs& dialogs, QWidget* parent)
    : QObject(parent), m_doc(document), m_state(state), m_dialogs(dialogs), m_parent(parent)
{
    m_recovery = std::make_unique<RecoveryKeeper>(m_doc);
    connect(m_recovery.get(), &RecoveryKeeper::notProtected, this, [this](const QString& folder, const QString& why) {
        m_dialogs.alert(m_parent, messages::recoveryNotProtected(folder, why));
    });
}

QString FileController::path() const
{
    return m_doc.path();
}

bool FileController::refuseFile(const QString& path, const QString& reason, bool atStartup)
{
    m_dialogs.alert(m_parent, messages::fileRefused(displayFileNameOf(path), reason, atStartup));
    return false;
}

bool FileController::openAtStartup()
{
    const QString path = m_chosenFile.isEmpty() ? m_dialogs.openFile(m_parent) : m_chosenFile;
    if (path.isEmpty())
        return false;
    return openPath(path, true);
}

void FileController::setOpenAhead(std::unique_ptr<OpenAhead> ahead)
{
    m_openAhead = std::move(ahead);
}

bool FileController::openPath(const QString& path, bool atStartup)
{
    // A read ahead serves one open, of its own file, and only as the usual way
    // would have opened it.
    const std::unique_ptr<OpenAhead> ahead = std::move(m_openAhead);
    if (!StateOfPath(path).exists)
        return refuseFile(path, messages::noSuchFile(), atStartup);
    bool readOnly = false;
    if (isLocked(path)) {
        // A file that cannot be written can still be looked at, and saved elsewhere.
        const int choice = m_dialogs.choose(
            m_parent, messages::fileLocked(displayFileNameOf(path), messages::lockReason(lockOf(path))),
            messages::fileLockedChoices());
        if (choice != 0)
            return false;
        readOnly = true;
    }
    // A fresh document, so that a refusal leaves the open file as it is.
    Document fresh;
    std::unique_ptr<FileStream> stream;
    Result<Opening> result;
    if (ahead && ahead->path() == path && !readOnly) {
        OpenAhead::Opened opened = ahead->take();
        stream = std::move(opened.stream);
        fresh = std::move(opened.document);
        result = std::move(opened.result);
    } else {
        stream = std::make_unique<FileStream>();
        if (const Status opened = stream->open(path, readOnly); !opened) {
            const QString why = messages::fileReason(opened);
            return refuseFile(path, readOnly ? messages::cannotRead(why) : messages::cannotOpenForWriting(why),
                              atStartup);
        }
        result = fresh.open(*stream);
    }
    if (result.value.needsPrgConfirmation) {
        if (m_dialogs.question(m_parent, messages::noChrBanks()) == Dialogs::No)
            return false;
        result = fresh.open(*stream, true);
    }
    if (!result) {
        const QString why = messages::problem(result.status);
        return refuseFile(path, ReadFailure(result.status) ? messages::cannotRead(why) : why, atStartup);
    }
    // Temporary files of a save that was killed part way hold nothing the
    // file lacks: the file is whole, old or new.
    if (!readOnly)
        RemoveSaveLeftovers(path);
    // What was chosen for the file before does not carry over to this one.
    m_mustSaveAs = false;
    m_doc.core() = std::move(fresh);
    m_doc.adoptFile(path, std::move(stream));
    m_state.setNextBox(0);
    watchFile();
    emit fileOpened(path);
    return true;
}

void FileController::open()
{
    const QString path = m_dialogs.openFile(m_parent);
    if (!path.isEmpty())
        openFromUser(path);
}

bool FileController::openFromUser(const QString& path)
{
    if (m_saving)
        return false;
    auto opened = std::make_shared<bool>(false);
    askToSaveThen(messages::openingAnotherFile(), [this, path, opened] { *opened = openReplacing(path); });
    return *opened;
}

bool FileController::openReplacing(const QString& path)
{
    // Work given up stays on screen when the other file is refused, and a
    // crash must not lose it then: its recovery goes only with the file.
    const QString before = m_recovery->keptAt();
    if (!openPath(path, false))
        return false;
    RecoveryKeeper::removeKept(before);
    offerRecovery();
    return true;
}

void FileController::openUntitled(Document&& bytes, const QString& name, const QString& suggestedPath,
                                  std::function<void()> then)
{
    if (m_saving)
        return;
    // Held apart from the question: a save asked for there runs first.
    auto held = std::make_shared<Document>(std::move(bytes));
    askToSaveThen(messages::openingPatchedFile(), [this, held, name, suggestedPath, then = std::move(then)] {
        takeUntitled(std::move(*held), name, suggestedPath);
        if (then)
            then();
    });
}

void FileController::takeUntitled(Document&& bytes, const QString& name, const QString& suggestedPath)
{
    const QString before = m_recovery->keptAt();
    m_mustSaveAs = false;
    m_doc.core() = std::move(bytes);
    m_doc.adoptUntitled(name, suggestedPath);
    RecoveryKeeper::removeKept(before);
    m_state.setNextBox(0);
    // Nothing on disk to watch until it is saved.
    watchFile();
}

// --- recovery ------------------------------------------------------------------

void FileController::offerRecoveries()
{
    offerRecovery();
    offerUntitledRecovery();
}

void FileController::offerRecovery()
{
    // Every instance that ended with work on this file left its own.
    for (const RecoveryKeeper::Found& found : RecoveryKeeper::findAll(path()))
        offerRecovery(found.path, found.data);
}

void FileController::offerRecovery(const QString& keptAt, const RecoveryData& kept)
{
    const QString name = displayFileNameOf(path());
    const Document& core = m_doc.core();
    const RecoveryFit fit = FitOfRecovery(kept, core.fileData(), std::size_t(core.fileSize()));
    if (fit != RecoveryFit::Fits) {
        // Another file at the same path: the tiles would land on other data.
        const QString why = fit == RecoveryFit::OtherSize ? messages::recoveryOtherSize(kept.fileSize, core.fileSize())
                                                          : messages::recoveryOtherContent();
        const QString copy = RecoveryKeeper::setAside(keptAt);
        m_dialogs.alert(m_parent, messages::recoveryNotForThisFile(name, why, copy, RecoveryKeeper::kDiscardedDays));
        return;
    }
    const QString text = messages::offerRecovery(name, kept.tiles.size(), kept.project.has_value(),
                                                 RecoveryKeeper::folder(), RecoveryKeeper::kDiscardedDays);
    // Declined work is set aside, not deleted: a Return pressed too fast, or
    // a No regretted, can still be undone by hand for a while.
    if (m_dialogs.offer(m_parent, text) != Dialogs::Yes || !restoreKept(keptAt, kept))
        RecoveryKeeper::setAside(keptAt);
}

void FileController::offerUntitledRecovery()
{
    // One document is open at a time: after the first taken up, the others
    // wait for a later start.
    for (const RecoveryKeeper::Found& found : RecoveryKeeper::findUntitled()) {
        const RecoveryData& kept = found.data;
        const QString name = QString::fromStdString(kept.untitledName);
        const QString text
            = messages::offerUntitledRecovery(name, RecoveryKeeper::folder(), RecoveryKeeper::kDiscardedDays);
        if (m_dialogs.offer(m_parent, text) != Dialogs::Yes) {
            RecoveryKeeper::setAside(found.path);
            continue;
        }
        Document bytes;
        if (QString why; !RecoveryKeeper::readUntitled(found, bytes, why)) {
            const QString copy = RecoveryKeeper::setAside(found.path);
            m_dialogs.alert(m_parent, messages::untitledNotRecovered(name, why, copy, RecoveryKeeper::kDiscardedDays));
            continue;
        }
        // Cancelled at the question about the open file: it is offered again next time.
        openUntitled(std::move(bytes), name, decodeFileName(QByteArray::fromStdString(kept.suggestedPath)),
                     [this, found] {
                         if (!restoreKept(found.path, found.data))
                             RecoveryKeeper::setAside(found.path);
                     });
        return;
    }
}

bool FileController::restoreKept(const QString& keptAt, const RecoveryData& kept)
{
    if (kept.regionStart >= 0 && (!m_restoreRegion || !m_restoreRegion(kept.regionStart)))
        return false;
    std::array<BoxContent, kBoxCount> boxes;
    for (int b = 0; b < kBoxCount; ++b)
        boxes[b] = {DecodeTile(kept.boxes[b].pixels), kept.boxes[b].tile};
    m_doc.restoreWork(kept.tiles, boxes);
    if (!restoreKeptArrangements(keptAt, kept)) {
        // Its arrangements are not in this instance's recovery: the old one
        // stays aside, with them, for the user to pick up by hand.
        m_recovery->writeNow();
        return true;
    }
    // The work is this instance's now, kept under its own name before the
    // old one goes.
    if (m_recovery->writeNow() && keptAt != m_recovery->keptAt())
        RecoveryKeeper::removeKept(keptAt);
    return true;
}

bool FileController::restoreKeptArrangements(const QString& keptAt, const RecoveryData& kept)
{
    if (!kept.project)
        return true;
    Result<Project> project = ParseProject(*kept.project);
    if (!project) {
        const QString copy = RecoveryKeeper::setAside(keptAt);
        m_dialogs.alert(m_parent,
                        messages::recoveredArrangementsDamaged(m_doc.displayName(), messages::problem(project.status),
                                                               copy, RecoveryKeeper::kDiscardedDays));
        return false;
    }
    // Through arrangements(): it waits for the project file read at open, so
    // that the read cannot land over what is put back.
    m_doc.arrangements().restore(std::move(project.value));
    return true;
}

} // namespace pw
