// Saving: File > Save (crash-safe, beside the event loop), Save As, and the question before work is lost.
#include "mainwindow.h"

#include "arrangementscontroller.h"
#include "dialogs.h"
#include "filename.h"
#include "messages.h"
#include "problems.h"
#include "recoverykeeper.h"
#include "savefile.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include <thread>

namespace pw {

namespace {

QString fileName(const QString& path)
{
    return displayFileNameOf(path);
}

} // namespace

void MainWindow::FileSave_Action()
{
    saveToOpenFile();
}

bool MainWindow::saveToOpenFile()
{
    if (m_saving)
        return false;
    // With no file behind the document, Save is Save As.
    if (m_doc.isUntitled())
        return saveCopy();
    FileStream* file = m_doc.file();
    if (!file || !file->isOpen())
        return false;
    // A file opened read-only, or one whose layout another program changed,
    // can only be saved elsewhere.
    if (m_doc.isReadOnly() || m_mustSaveAs)
        return saveCopy();
    if (!file->pathStillNamesOpenFile()) {
        // Writing into a deleted or replaced file would report success for data
        // nobody can reach.
        const int answer = dialogs().question(this, messages::fileGoneBeforeSave(fileName(TheROM())));
        return answer == Dialogs::Yes && saveCopy();
    }
    // The size and the time are only a quick look: another program may have
    // written tiles and put both back. What the file holds decides.
    const Result<bool> unchanged = m_doc.core().fileUnchanged(*file);
    if (!unchanged) {
        dialogs().alert(this, messages::saveFailed(fileName(TheROM()), messages::problem(unchanged.status), true));
        return false;
    }
    if (!unchanged.value) {
        const int answer = dialogs().question(this, messages::fileChangedBeforeSave(fileName(TheROM())));
        return answer == Dialogs::Yes && saveCopy();
    }
    SaveMethod method = SaveMethod::Replaced;
    const Status status = saveInBackground(*file, method);
    if (!status) {
        // What holds after the failure: a new file that failed never touched
        // the old one; tiles written in place may have reached it in part.
        dialogs().alert(
            this, messages::saveFailed(fileName(TheROM()), messages::problem(status), method == SaveMethod::Replaced));
        return false;
    }
    m_arrangements->saveBeside(TheROM());
    m_doc.markSaved();
    m_recovery->writeNow();
    return true;
}

namespace {

/// Holds back what the user types, clicks and closes while a save runs, so
/// that nothing changes the bank under it and no second save starts inside
/// it; windows still repaint.
class InputBlocker : public QObject {
public:
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Drop: return true;
        case QEvent::Close: event->ignore(); return true;
        default: return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

Status MainWindow::saveInBackground(FileStream& file, SaveMethod& method)
{
    // On a slow medium the write takes seconds: it runs beside the event loop,
    // so the windows keep painting, while the input blocker keeps the bank as
    // the save reads it.
    m_saving = true;
    InputBlocker blocker;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Status status;
    QEventLoop loop;
    std::thread worker([&] {
        status = SaveDocument(m_doc.core(), TheROM(), file, &method);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    QApplication::restoreOverrideCursor();
    m_saving = false;
    if (m_endAfterSave) {
        // The system asked to end while the file was being written: now that
        // the file is whole, end as asked.
        if (status)
            m_doc.markSaved();
        endBySignal();
    }
    return status;
}

void MainWindow::FileSaveAs_Action()
{
    saveCopy();
}

bool MainWindow::saveCopy()
{
    FileStream* file = m_doc.file();
    if (!m_doc.isUntitled() && (!file || !file->isOpen()))
        return false;
    const QString target = dialogs().saveFile(this, m_doc.suggestedPath());
    if (target.isEmpty())
        return false;
    // Save As onto the open file itself is a plain Save: replacing it would leave
    // the open stream, and every later Save, on a file nobody can reach. Asked
    // of the file system, so that another link or spelling of it counts too.
    if (file && file->isOpenFile(target))
        return saveToOpenFile();

    // The copy is made beside the target and replaces it in one step, so a
    // failure leaves any earlier file there intact. It is built from the bytes
    // kept since the file was opened, never from the file on disk, which
    // another program may have cut short or replaced since.
    // Leftovers of an earlier copy that was killed part way are ours to remove.
    RemoveSaveLeftovers(target);
    const Status status = WriteNewFile(target, [this](BinaryStream& out) { return m_doc.core().writeWhole(out); });
    if (!status) {
        dialogs().alert(this, messages::copyFailed(fileName(target), messages::problem(status)));
        return false;
    }
    // The arrangements go with the copy, beside its new name.
    m_arrangements->saveBeside(target);
    switchToCopy(target);
    return true;
}

void MainWindow::switchToCopy(const QString& target)
{
    // The copy holds the work now, and later saves go there: the original is
    // what the user copied to keep it untouched.
    auto stream = std::make_unique<FileStream>();
    if (!stream->open(target)) {
        dialogs().alert(this, messages::copyNotTakenUp(fileName(target), QString::fromStdString(stream->errorString()),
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

bool MainWindow::confirmDiscard(const QString& before)
{
    if (!m_doc.isModified())
        return true;
    // Save commits what is painted in the boxes first: the question names them,
    // so that nobody is surprised to find those pixels in the file.
    QStringList uncommitted;
    for (int box = 0; box < kBoxCount; ++box)
        if (m_doc.boxUncommitted(box))
            uncommitted << QString::fromLatin1(kBoxes[box].place);
    const QString doing = before.isEmpty() ? messages::quitting() : before;
    // An untitled document is lost whole, edited or not.
    QString question = m_doc.isUntitled() ? messages::saveUntitledBefore(m_doc.displayName(), doing)
                                          : messages::saveChangesBefore(m_doc.displayName(), doing);
    if (!uncommitted.isEmpty())
        question += QLatin1Char('\n') + messages::saveCommitsBoxes(uncommitted);
    switch (dialogs().askToSave(this, question)) {
    case Dialogs::SaveChoice::Save:
        // Pixels painted in a box but not yet put in the bank are part of the work.
        m_doc.commitAllBoxes();
        return saveToOpenFile();
    case Dialogs::SaveChoice::Discard: return true;
    case Dialogs::SaveChoice::Cancel: break;
    }
    return false;
}

} // namespace pw
