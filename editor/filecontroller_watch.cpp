// The open file and other programs: watching it, and what to do about a change.
#include "filecontroller.h"

#include "dialogs.h"
#include "document.h"
#include "fileaccess.h"
#include "filename.h"
#include "filewatcher.h"
#include "messages.h"
#include "problems.h"
#include "tiledocument.h"

#include <QTimer>

namespace pw {

namespace {

/// A build writes a file in several steps; one question after the last of them.
constexpr int kWatchDelayMs = 400;

} // namespace

void FileController::watchFile()
{
    if (!m_watcher) {
        m_watcher = new FileWatcher(this);
        m_watchDelay = new QTimer(this);
        m_watchDelay->setSingleShot(true);
        m_watchDelay->setInterval(kWatchDelayMs);
        connect(m_watchDelay, &QTimer::timeout, this, &FileController::checkFileOnDisk);
        connect(m_watcher, &FileWatcher::changed, this, [this] { m_watchDelay->start(); });
    }
    m_toldState.reset();
    m_watcher->watch(path());
}

void FileController::checkFileOnDisk()
{
    FileStream* file = m_doc.file();
    if (!file || !file->isOpen())
        return;
    // Our own saves, and changes while a question about the file is open,
    // are looked at once they are over.
    if (m_saving || m_askingAboutFile) {
        m_watchDelay->start();
        return;
    }
    const QString path = this->path();
    const PathState state = StateOfPath(path);
    if (m_toldState == state)
        return;

    enum class Change { None, InPlace, Replaced, Deleted };
    Change change = Change::None;
    if (!state.exists) {
        change = Change::Deleted;
    } else if (!file->isOpenFile(path)) {
        change = Change::Replaced;
    } else if (!file->pathStillNamesOpenFile()) {
        change = Change::InPlace;
    } else {
        // A file that cannot be read now is left for the save to report.
        if (const Result<bool> unchanged = m_doc.core().fileUnchanged(*file); unchanged && !unchanged.value)
            change = Change::InPlace;
    }
    if (change == Change::None)
        return;

    m_askingAboutFile = true;
    if (change == Change::Deleted) {
        m_dialogs.alert(m_parent, messages::fileDeletedOutside(displayFileNameOf(path)));
        m_toldState = state;
        m_askingAboutFile = false;
        return;
    }
    if (!m_doc.isModified()) {
        // Nothing of the user's to lose: the file is read at once, and the
        // status line says so rather than a question that has one answer.
        const int step = m_doc.undoStack()->index();
        const FileReaction done = reactToFileChange(true);
        // A change outside the tiles reads again without an undo step.
        const bool undoable = done == FileReaction::Reloaded && m_doc.undoStack()->index() == step + 1;
        if (done != FileReaction::Kept)
            m_doc.tellStatus(messages::reloadedQuietly(undoable));
    } else {
        const int choice = m_dialogs.choose(
            m_parent, messages::fileChangedOutside(displayFileNameOf(path), change == Change::Replaced),
            messages::fileChangedChoices());
        reactToFileChange(choice == 0);
    }
    // Kept over another layout, or refused, the same change is not news again.
    // A file read again is judged by what it holds, which also catches a
    // rewrite within the file system's clock tick.
    if (FileStream* now = m_doc.file(); now && now->pathStillNamesOpenFile())
        m_toldState.reset();
    else
        m_toldState = state;
    m_askingAboutFile = false;
}

FileController::FileReaction FileController::reactToFileChange(bool reload)
{
    const QString path = this->path();
    auto stream = std::make_unique<FileStream>();
    Document fresh;
    // Read as the user chose to see it: PRG banks as tiles were asked for once,
    // and tiles shown from another byte are read from that byte again.
    const Document& shown = m_doc.core();
    const Layout& opened = shown.openedLayout();
    QString problem;
    bool readable = false;
    if (const Status streamOpened = stream->open(path, m_doc.isReadOnly()); !streamOpened) {
        problem = messages::cannotRead(messages::fileReason(streamOpened));
    } else if (const Result<Opening> result = fresh.open(*stream, opened.prgTiles); Opened(result)) {
        readable = true;
    } else if (!result) {
        problem = messages::problem(result.status);
    }
    if (readable && shown.regionMoved()) {
        // Only where the file's own layout is as it was: otherwise it is another file.
        const Layout& now = fresh.openedLayout();
        readable = now.location == opened.location && now.total == opened.total
                   && fresh.setRegion(shown.location(), kMaxTiles);
    }
    if (readable && shown.sameLayout(fresh)) {
        m_mustSaveAs = false;
        m_doc.takeFileContent(std::move(fresh), std::move(stream), reload);
        return reload ? FileReaction::Reloaded : FileReaction::Kept;
    }
    // From here the tiles no longer fit the file; writing them there would
    // land on other data.
    if (reload && problem.isEmpty() && !m_doc.isModified()) {
        // Another layout with nothing unsaved: a new file, read as at start-up.
        if (openPath(path, false))
            return FileReaction::Reopened;
    } else if (reload) {
        // Reading it would give up the tiles for good (an emptied file, one
        // that cannot be read, another layout): they stay, for Save As.
        m_dialogs.alert(m_parent, problem.isEmpty() ? messages::reloadRefusedOtherLayout(displayFileNameOf(path))
                                                    : messages::reloadRefused(displayFileNameOf(path), problem));
    }
    m_mustSaveAs = true;
    return FileReaction::Kept;
}

} // namespace pw
