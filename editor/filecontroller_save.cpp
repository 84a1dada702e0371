// Saving: File > Save (crash-safe, beside the event loop), Save As, the
// question before work is lost, and the end of the run.
#include "filecontroller.h"

#include "boxinfo.h"
#include "dialogs.h"
#include "filename.h"
#include "inputblocker.h"
#include "messages.h"
#include "openahead.h"
#include "problems.h"
#include "recoverykeeper.h"
#include "savefile.h"
#include "tiledocument.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

namespace pw {

FileController::~FileController()
{
    // The worker reads the document: it must not outlive it.
    if (auto* watcher = findChild<QFutureWatcher<SaveOutcome>*>())
        watcher->waitForFinished();
    if (m_saving)
        QApplication::restoreOverrideCursor();
}

void FileController::save()
{
    saveThen({});
}

void FileController::saveThen(std::function<void(bool saved)> done)
{
    const auto finish = [&done](bool saved) {
        if (done)
            done(saved);
    };
    if (m_saving)
        return finish(false);
    // With no file behind the document, Save is Save As.
    if (m_doc.isUntitled())
        return saveCopyThen(std::move(done));
    FileStream* file = m_doc.file();
    if (!file || !file->isOpen())
        return finish(false);
    // A file opened read-only, or one whose layout another program changed,
    // can only be saved elsewhere.
    if (m_doc.isReadOnly() || m_mustSaveAs)
        return saveCopyThen(std::move(done));
    const QString name = displayFileNameOf(path());
    if (!file->pathStillNamesOpenFile()) {
        // Writing into a deleted or replaced file would report success for data
        // nobody can reach.
        if (m_dialogs.question(m_parent, messages::fileGoneBeforeSave(name)) != Dialogs::Yes)
            return finish(false);
        return saveCopyThen(std::move(done));
    }
    // The size and the time are only a quick look: another program may have
    // written tiles and put both back. What the file holds decides.
    const Result<bool> unchanged = m_doc.core().fileUnchanged(*file);
    if (!unchanged) {
        m_dialogs.alert(m_parent, messages::saveFailed(name, messages::problem(unchanged.status), true));
        return finish(false);
    }
    if (!unchanged.value) {
        if (m_dialogs.question(m_parent, messages::fileChangedBeforeSave(name)) != Dialogs::Yes)
            return finish(false);
        return saveCopyThen(std::move(done));
    }
    m_afterSave = std::move(done);
    startSave(*file);
}

void FileController::startSave(FileStream& file)
{
    // On a slow medium the write takes seconds: it runs on a worker, so the
    // windows keep painting, while the input blocker keeps the bank as the
    // save reads it.
    m_saving = true;
    m_inputBlocker = std::make_unique<InputBlocker>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* watcher = new QFutureWatcher<Result<SaveOutcome>>(this);
    connect(watcher, &QFutureWatcher<Result<SaveOutcome>>::finished, this, [this, watcher] {
        const Result<SaveOutcome> outcome = watcher->result();
        watcher->deleteLater();
        finishSave(outcome);
    });
    const Document& core = m_doc.core();
    watcher->setFuture(QtConcurrent::run([&core, &file, target = path()] { return SaveDocument(core, target, file); }));
}

void FileController::finishSave(const Result<SaveOutcome>& outcome)
{
    m_inputBlocker.reset();
    QApplication::restoreOverrideCursor();
    m_saving = false;
    const std::function<void(bool)> done = std::move(m_afterSave);
    m_afterSave = {};
    if (m_endAfterSave) {
        // The system asked to end while the file was being written: now that
        // the file is whole, end as asked.
        if (outcome.status) {
            emit savedTo(path());
            m_doc.markSaved();
        }
        endBySignal();
        return;
    }
    if (!outcome.status) {
        // What holds after the failure: a new file that failed never touched
        // the old one; tiles written in place may have reached it in part.
        m_dialogs.alert(m_parent, messages::saveFailed(displayFileNameOf(path()), messages::problem(outcome.status),
                                                       outcome.value.method == SaveMethod::Replaced));
    } else {
        emit savedTo(path());
        m_doc.markSaved();
        m_recovery->writeNow();
    }
    if (done)
        done(bool(outcome.status));
}

void FileController::saveAs()
{
    if (!m_saving)
        saveCopyThen({});
}

void FileController::saveCopyThen(std::function<void(bool saved)> done)
{
    const auto finish = [&done](bool saved) {
        if (done)
            done(saved);
    };
    FileStream* file = m_doc.file();
    if (!m_doc.isUntitled() && (!file || !file->isOpen()))
        return finish(false);
    const QString target = m_dialogs.saveFile(m_parent, m_doc.suggestedPath());
    if (target.isEmpty())
        return finish(false);
    // Save As onto the open file itself is a plain Save: replacing it would leave
    // the open stream, and every later Save, on a file nobody can reach. Asked
    // of the file system, so that another link or spelling of it counts too.
    if (file && file->isOpenFile(target))
        return saveThen(std::move(done));

    // The copy is made beside the target and replaces it in one step, so a
    // failure leaves any earlier file there intact. It is built from the bytes
    // kept since the file was opened, never from the file on disk, which
    // another program may have cut short or replaced since.
    // Leftovers of an earlier copy that was killed part way are ours to remove.
    RemoveSaveLeftovers(target);
    const Status status = WriteNewFile(target, [this](BinaryStream& out) { return m_doc.core().writeWhole(out); });
    if (!status) {
        m_dialogs.alert(m_parent, messages::copyFailed(displayFileNameOf(target), messages::problem(status)));
        return finish(false);
    }
    emit savedTo(target);
    switchToCopy(target);
    finish(true);
}

void FileController::switchToCopy(const QString& target)
{
    // The copy holds the work now, and later saves go there: the original is
    // what the user copied to keep it untouched.
    auto stream = std::make_unique<FileStream>();
    if (const Status opened = stream->open(target); !opened) {
        m_dialogs.alert(m_parent, messages::copyNotTakenUp(displayFileNameOf(target), messages::fileReason(opened),
                                                           m_doc.displayName()));
        return;
    }
    m_recovery->remove();
    m_mustSaveAs = false;
    m_doc.switchFile(target, std::move(stream));
    m_recovery->writeNow();
    watchFile();
    emit fileOpened(target);
}

void FileController::askToSaveThen(const QString& doing, std::function<void()> proceed)
{
    if (!m_doc.isModified())
        return proceed();
    // Save commits what is painted in the boxes first: the question names them,
    // so that nobody is surprised to find those pixels in the file.
    QStringList uncommitted;
    for (int box = 0; box < kBoxCount; ++box)
        if (m_doc.boxUncommitted(box))
            uncommitted << QString::fromLatin1(kBoxes[box].place);
    const QString before = doing.isEmpty() ? messages::quitting() : doing;
    // An untitled document is lost whole, edited or not.
    QString question = m_doc.isUntitled() ? messages::saveUntitledBefore(m_doc.displayName(), before)
                                          : messages::saveChangesBefore(m_doc.displayName(), before);
    if (!uncommitted.isEmpty())
        question += QLatin1Char('\n') + messages::saveCommitsBoxes(uncommitted);
    switch (m_dialogs.askToSave(m_parent, question)) {
    case Dialogs::SaveChoice::Save:
        // Pixels painted in a box but not yet put in the bank are part of the work.
        m_doc.commitAllBoxes();
        saveThen([proceed = std::move(proceed)](bool saved) {
            if (saved)
                proceed();
        });
        return;
    case Dialogs::SaveChoice::Discard: proceed(); return;
    case Dialogs::SaveChoice::Cancel: break;
    }
}

void FileController::quit()
{
    if (m_saving)
        return;
    askToSaveThen({}, [this] {
        // Saved or given up by the user: nothing is left to recover.
        m_recovery->remove();
        endRun();
    });
}

void FileController::endBySignal()
{
    if (m_saving) {
        m_endAfterSave = true;
        return;
    }
    {
        // Ending is not the moment for a message box: it would hold the end up.
        const QSignalBlocker quiet(m_recovery.get());
        m_recovery->writeNow();
    }
    endRun();
}

void FileController::endRun()
{
    m_doc.closeFile();
    m_quitting = true;
    // exit(), not quit(): quit() first asks every window to close, and the tile
    // browser refuses to be closed on its own.
    QCoreApplication::exit(0);
}

} // namespace pw
