#pragma once

#include "filestream.h"
#include "status.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace pw {

class Dialogs;
class Document;
class EditorState;
class FileWatcher;
class InputBlocker;
class OpenAhead;
class RecoveryKeeper;
class TileDocument;
struct RecoveryData;
struct SaveOutcome;

/// The open file: opening it (at start-up, File > Open, Open Recent, drops),
/// saving it (Save, Save As, read-only files), the question before unsaved
/// work is lost, watching it for other programs' changes, and the recovery of
/// work an earlier run left unsaved. Questions go to the dialogs, shown over
/// the parent widget.
class FileController : public QObject {
    Q_OBJECT
public:
    /// Shows the tiles from a byte of the file again, for work kept from an
    /// earlier run there; false (the user told) when the file has no tiles there now.
    using RegionRestorer = std::function<bool(std::int64_t location)>;

    FileController(TileDocument& document, EditorState& state, Dialogs& dialogs, QWidget* parent);
    ~FileController() override;

    /// A file chosen before start-up (from the command line): the open dialog is skipped.
    void setChosenFile(const QString& path) { m_chosenFile = path; }
    /// The chosen file, already being read; opening it takes what that read came to.
    void setOpenAhead(std::unique_ptr<OpenAhead> ahead);
    void setRegionRestorer(RegionRestorer restorer) { m_restoreRegion = std::move(restorer); }

    /// Asks for the file (unless one was chosen) and opens it. False when the
    /// run must end (cancelled, refused, or declined).
    bool openAtStartup();
    /// Offers the work earlier runs left unsaved: on the file open now, then
    /// untitled documents.
    void offerRecoveries();

    /// File > Open.
    void open();
    /// Opens path as the user asked (Open, Open Recent, a drop): first the
    /// unsaved-changes question, then every check of start-up; a refusal
    /// leaves the open file as it is. True when the file is open now; when
    /// the answer was to save first, it opens once the save is done.
    bool openFromUser(const QString& path);
    /// Puts bytes with no file behind them (a patch's result) in place of the
    /// open file, after the unsaved-changes question: shown as name, saved
    /// only by asking where (suggesting suggestedPath). then runs once they
    /// are in place, which may be after a save the user asked for.
    void openUntitled(Document&& bytes, const QString& name, const QString& suggestedPath,
                      std::function<void()> then = {});

    /// File > Save. The file is written beside the event loop: the windows
    /// keep painting while what the user does is held back.
    void save();
    /// Saves, then tells done whether the work reached a file (false when it
    /// failed or was cancelled). done runs at once when nothing is written
    /// in the background.
    void saveThen(std::function<void(bool saved)> done);
    /// File > Save As.
    void saveAs();
    /// Whether a save is being written now; edits wait until it is over.
    bool isSaving() const { return m_saving; }

    /// Asks whether to save the work that would be lost by doing (quitting
    /// when empty), then runs proceed, unless the user cancelled or the save failed.
    void askToSaveThen(const QString& doing, std::function<void()> proceed);

    /// File > Quit, and the window's close button.
    void quit();
    /// A request from the system to end (SIGTERM, SIGHUP, SIGINT): the unsaved
    /// work goes to the recovery file and the run ends cleanly, after a save
    /// that is under way.
    void endBySignal();
    /// Whether the run is ending: the window may close.
    bool isQuitting() const { return m_quitting; }

    RecoveryKeeper& recovery() const { return *m_recovery; }

signals:
    /// A file was opened or saved as: it goes to the recent files.
    void fileOpened(const QString& path);
    /// The tiles reached path (a Save or a copy): what is kept beside the
    /// file goes with them, before the work counts as saved.
    void savedTo(const QString& path);

private:
    bool openPath(const QString& path, bool atStartup);
    bool refuseFile(const QString& path, const QString& reason, bool atStartup);
    /// Opens path in place of a file whose work the user gave up or saved.
    bool openReplacing(const QString& path);
    void takeUntitled(Document&& bytes, const QString& name, const QString& suggestedPath);
    void startSave(FileStream& file);
    void finishSave(const Result<SaveOutcome>& outcome);
    /// Asks where, writes a copy there and goes on with the copy; done as for saveThen.
    void saveCopyThen(std::function<void(bool saved)> done);
    /// After Save As: the copy is the open file from now on.
    void switchToCopy(const QString& target);
    void endRun();

    void watchFile();
    void checkFileOnDisk();
    /// What became of a change to the open file made by another program.
    enum class FileReaction {
        /// Its tiles were read again as one undo step.
        Reloaded,
        /// It has another layout and was opened afresh (nothing was unsaved).
        Reopened,
        /// The tiles shown were kept.
        Kept,
    };
    FileReaction reactToFileChange(bool reload);

    void offerRecovery();
    void offerRecovery(const QString& keptAt, const RecoveryData& kept);
    void offerUntitledRecovery();
    /// Puts the work kept at keptAt back into the document now open; false
    /// (the user told) when its tiles cannot be shown again.
    bool restoreKept(const QString& keptAt, const RecoveryData& kept);
    /// The arrangements kept with the work in place of the ones read; false,
    /// told and the recovery set aside, when they cannot be read.
    bool restoreKeptArrangements(const QString& keptAt, const RecoveryData& kept);

    QString path() const;

    TileDocument& m_doc;
    EditorState& m_state;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
    RegionRestorer m_restoreRegion;

    QString m_chosenFile;
    std::unique_ptr<OpenAhead> m_openAhead;
    std::unique_ptr<RecoveryKeeper> m_recovery;

    bool m_quitting = false;
    bool m_saving = false;
    bool m_endAfterSave = false;
    /// What runs when the save under way is over.
    std::function<void(bool)> m_afterSave;
    std::unique_ptr<InputBlocker> m_inputBlocker;
    /// Another program changed the file's layout and the user kept the tiles:
    /// Save must go to another file.
    bool m_mustSaveAs = false;
    bool m_askingAboutFile = false;
    /// The file on disk as it was when a change to it was last told: the
    /// same change is told once, whatever else happens in its folder.
    std::optional<PathState> m_toldState;
    FileWatcher* m_watcher = nullptr;
    QTimer* m_watchDelay = nullptr;
};

} // namespace pw
