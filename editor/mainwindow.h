#pragma once

#include "actionid.h"
#include "chr.h"
#include "tiledocument.h"
#include "transform.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMimeData;
class QTimer;
class QCheckBox;
class QGroupBox;
class QMenuBar;
class QPushButton;

namespace pw {

class ActionRegistry;
class ArrangementsController;
class Canvas;
class FileWatcher;
class ColorKeyFilter;
class EditorState;
class Tools;
class OpenAhead;
class PatchController;
class ScreenImportController;
class RecoveryKeeper;
struct RecoveryData;
enum class SaveMethod;

inline constexpr int kEditScale = 16;
inline constexpr int kPreviewScale = 2;

/// What differs between the four edit boxes: the name prefix of their controls
/// and the words of their captions and help tags.
struct BoxInfo {
    const char* prefix; ///< "UL", "UR", "LL", "LR"
    const char* place; ///< "Upper Left", ...
};
inline constexpr std::array<BoxInfo, kBoxCount> kBoxes{{
    {"UL", "Upper Left"},
    {"UR", "Upper Right"},
    {"LL", "Lower Left"},
    {"LR", "Lower Right"},
}};

/// The editor's document window: the four edit boxes and the palette of the
/// open file, with every control of the fixed layout. What it shows comes from
/// the document, and every change it makes goes through the document.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// actions holds the commands this window handles; menuBar is the
    /// application's menu bar, which this window adopts.
    MainWindow(TileDocument& document, ActionRegistry& actions, QMenuBar* menuBar = nullptr);
    ~MainWindow() override;

    // --- start-up -------------------------------------------------------
    /// A file chosen before start-up (from the command line): the open dialog is skipped.
    void setChosenFile(const QString& path) { m_chosenFile = path; }
    /// The chosen file, already being read (see OpenAhead); opening it takes
    /// what that read came to.
    void setOpenAhead(std::unique_ptr<OpenAhead> ahead);
    /// The steps of start-up that belong to the application shell.
    void setStartupSteps(std::function<void()> prefsStep, std::function<void()> browserStep);
    /// The colour shortcut keys, index = pixel value; owned by the caller.
    void setKeyControl(const std::array<QString, 4>* keys) { m_keys = keys; }
    /// What the About and Preferences commands open.
    void setWindowCommands(std::function<void()> about, std::function<void()> prefs);

    /// Runs start-up: load the file, preferences, palette, boxes, browser.
    /// False when loading ended the run (the caller then quits).
    bool Event_Open();
    /// Asks for the file, recognises it and decodes it into the bank. False when
    /// the run must end (cancelled, refused, or declined).
    bool LoadData();

    TileDocument& document() const { return m_doc; }
    /// What the user has chosen: the pen, the boxes, the tool, Whole Block, the grid.
    EditorState& state() const { return *m_state; }

    // --- tile bank --------------------------------------------------------
    const TileBank& CHRData() const { return m_doc.core().bank(); }
    std::int32_t CHRLocation() const { return m_doc.core().location(); }
    std::int32_t CHRTotal() const { return m_doc.core().total(); }
    QString TheROM() const { return m_doc.path(); }
    /// Picture of bank tile `tile` at `scale`; a tile outside the bank renders empty.
    QImage CHRPicture(std::int32_t tile, int scale) const;

    // --- boxes ------------------------------------------------------------
    const TilePixels& TempCHRData(int box) const { return m_doc.box(box).pixels; }
    std::int32_t TempCHRID(int box) const { return m_doc.box(box).tile; }
    /// Copies bank tile `tile` into `box` (one undo step). A tile outside the
    /// bank leaves the box empty and bound to no tile.
    void LoadTemp(std::int32_t tile, int box);
    /// Loads a tile picked in the browser into the next box and moves the
    /// next box on.
    void pickIntoNextBox(std::int32_t tile);
    /// Commits the box's working pixels into the bank at its tile.
    void Save(int box);
    QImage TempCHRPicture(int box, int scale) const;
    /// Replaces a box's working pixels as a paste (one undo step).
    void setBoxPixels(int box, const TilePixels& pixels);

    // --- palette ----------------------------------------------------------
    const Palette& Colors() const { return m_doc.colors(); }
    void ColorChange(bool repaintBoxes, bool updatePen);
    /// Asks for the NES colour of a swatch (its pixel value) and applies the answer.
    void chooseNesColor(int swatch);

    // --- clipboard ----------------------------------------------------------
    void CopyToClipboard(int box);
    void PasteToBox(int box);
    /// Copies the four boxes as one 16x16 picture.
    void CopyBlockToClipboard();
    /// Pastes a 16x16 picture into the four boxes as one undo step.
    void PasteBlock();

    // --- images ----------------------------------------------------------------
    /// Asks which tiles and where, and writes them as a PNG sheet.
    void FileExportImage_Action();
    /// Asks for an image and which tiles it goes into, and puts it in the bank
    /// as one undo step; the file changes only with Save.
    void FileImportImage_Action();

    // --- commands -----------------------------------------------------------
    void FileQuit_Action();
    void FileSave_Action();
    void FileSaveAs_Action();
    void FileOpen_Action();
    /// Opens path as the user asked (Open, Open Recent, a drop): first the
    /// unsaved-changes question, then every check of start-up; a refusal
    /// leaves the open file as it is.
    bool openFromUser(const QString& path);
    /// Puts bytes with no file behind them (a patch's result) in place of the
    /// open file, after the unsaved-changes question: shown as name, saved
    /// only by asking where (suggesting suggestedPath).
    bool openUntitled(Document&& bytes, const QString& name, const QString& suggestedPath);
    void EditUndo_Action();
    void EditRedo_Action();
    void AppleAbout_Action();
    void ApplePrefs_Action();
    void Event_EnableMenuItems();
    /// View > Palette: shows the tiles in set 0-7.
    void ViewPalette_Action(int set);
    void ViewLoadMaster_Action();
    /// Shows the built-in master palette again (one undo step).
    void ViewResetMaster_Action();
    void ViewLoadSets_Action();
    void ViewSaveSets_Action();
    /// The typed key; always answers false (not handled).
    bool Event_KeyDown(const QString& key);
    void Event_Moved();
    /// A request from the system to end (SIGTERM, SIGHUP, SIGINT): the unsaved
    /// work goes to the recovery file and the run ends cleanly, after a save
    /// that is under way.
    void endBySignal();
    RecoveryKeeper& recovery() const { return *m_recovery; }

    // --- per-box control handlers ---------------------------------------------
    void BoxSave_Action(int box);
    void BoxRevert_Action(int box);
    void BoxCopy_Action(int box);
    void BoxPaste_Action(int box);
    bool Edit_MouseDown(int box, int x, int y);
    void Edit_MouseDrag(int box, int x, int y);
    void Edit_MouseUp(int box);
    void Edit_Paint(int box, QPainter& painter, const QRect& area);
    void Preview_Paint(int box, QPainter& painter);
    bool LoadInto_MouseDown(int x, int y);
    void LoadInto_Paint(QPainter& painter);
    bool ColorPicker_MouseDown(int x, int y, bool contextual);
    void ColorPicker_Paint(QPainter& painter);

    /// A control of this window by its name ("ULEdit", "LRSave", ...).
    template <class T = QWidget> T* control(const QString& name) const { return findChild<T*>(name); }
    /// The action of a command this window handles.
    QAction* action(ActionId id) const;

    /// Whether the bank holds committed tiles that the file does not have yet.
    bool hasUnsavedTiles() const { return m_doc.core().isModified(); }

    // --- tools and the active box (mainwindow_tools.cpp) ----------------------
    /// Flips, turns or shifts the active box or the whole block, as one undo
    /// step. Refused with a beep when that would change a disabled box or move
    /// pixels into or out of one: on the block, every box must be enabled.
    void TileTransform_Action(TileTransform transform);
    /// Asks for two values and exchanges them in the active box, or in every
    /// enabled box of the block (a swap moves no pixel, so a disabled box
    /// simply keeps its own).
    void TileSwapColors_Action();
    /// Copies the active box to the clipboard, then clears it (one undo step).
    void EditCut_Action();
    /// Copies the active box to the clipboard.
    void EditCopy_Action();
    /// Pastes the clipboard's tile into the active box.
    void EditPaste_Action();
    /// Sets every pixel of the active box to 0.
    void EditClear_Action();
    /// Enables the Edit items that can act on the active box now.
    void updateEditItems();
    // --- where the tiles start (mainwindow_region.cpp) -------------------------
    /// Whether the region can start at another byte: for PRG data shown as
    /// tiles, and for the whole file.
    bool regionMovable() const;
    /// The first and the last byte the region may start at now; first > last
    /// when it cannot move.
    std::pair<std::int64_t, std::int64_t> regionStarts() const;
    /// Starts the region at location, after asking about work that would be
    /// lost; false when it did not move (cancelled or failed, the user told).
    bool moveRegionTo(std::int64_t location);
    /// Moves the region's start by delta bytes, stopping at either end; a
    /// beep when it cannot move at all.
    void moveRegionBy(std::int64_t delta);
    void ViewGoToOffset_Action();
    void ViewWholeFile_Action();
    void ViewNumbers_Action(NumberStyle style);
    void View8x16_Action();
    // --- the keyboard (mainwindow_keys.cpp) -------------------------------------
    /// The pixel value whose colour key is key, the first when two share it; -1 when none.
    int colorOfKey(const QString& key) const;
    /// Colour keys typed in window (the tile browser) choose the pen as they do here.
    void takeColorKeysIn(QWidget* window);

signals:
    /// A file was opened or saved as: it goes to the recent files.
    void fileOpened(const QString& path);
    /// The window has been moved by the user.
    void moved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildControls();
    void buildBox(int box);
    void AddMenuHandlers();
    void AddPaletteHandlers();
    /// The check mark on the set shown, and each set's colours as its icon.
    void updatePaletteItems();
    void AddImageMenuHandlers();
    void followDocument();
    void updateTitle();
    void updateUndoItems();
    void showBox(int box);
    void updateCaption(int box);
    void repaintBox(int box);
    /// Saves the document into the open file with the windows still painting.
    Status saveInBackground(FileStream& file, SaveMethod& method);
    /// Save and Save As; false when nothing was saved (failed or cancelled).
    bool saveToOpenFile();
    bool saveCopy();
    /// Asks whether to save the work that would be lost; false when the user
    /// cancels.
    bool confirmDiscard(const QString& before = QString());
    /// After Save As: the copy is the open file from now on.
    void switchToCopy(const QString& target);
    /// Opens path; a refusal at start-up ends the run, at other times leaves
    /// the open file as it is.
    bool openPath(const QString& path, bool atStartup);
    bool refuseFile(const QString& path, const QString& reason, bool atStartup);
    /// Watches the open file for changes by other programs.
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
    /// Offers the work an earlier run left unsaved on this file.
    void offerRecovery();
    /// Offers the work kept at keptAt back, when it was done on the file now open.
    void offerRecovery(const QString& keptAt, const RecoveryData& kept);
    /// Offers an untitled document an earlier run left unsaved, in place of
    /// the file open now.
    void offerUntitledRecovery();
    /// Puts the work kept at keptAt back into the document now open; false
    /// (the user told) when its tiles cannot be shown again.
    bool restoreKept(const QString& keptAt, const RecoveryData& kept);
    void endRun();
    void addRegionMenuHandlers();
    /// Enables the region's menu items for the file and the region shown.
    void followRegion();
    /// confirmDiscard for showing other tiles; false when the user cancels.
    bool confirmLeavingRegion();
    /// Shows the tiles from location again for work kept from an earlier run;
    /// false (the user told) when this file has no tiles there now.
    bool restoreRegion(std::int64_t location);
    /// Loads the 8x16 pair of tile into the column of the next box.
    void pickPairIntoNextColumn(std::int32_t tile);

    void addToolHandlers();
    void buildActiveFrame();
    /// Frames the active box, or the four boxes on the whole block.
    void placeActiveFrame();
    void clipboardChanged();
    /// Shows the editor state in the controls and menu items, now and at each
    /// change; the controls and items change it only through the state.
    void followState();
    void showActiveBox(int box);
    void showTool();
    void showBoxEnabled(int box, bool on);

    Canvas* editCanvas(int box) const { return m_boxViews[box].edit; }
    Canvas* previewCanvas(int box) const { return m_boxViews[box].preview; }

    QString m_chosenFile;
    std::unique_ptr<OpenAhead> m_openAhead;
    std::function<void()> m_prefsStep;
    std::function<void()> m_browserStep;
    std::function<void()> m_showAbout;
    std::function<void()> m_showPrefs;
    const std::array<QString, 4>* m_keys = nullptr;

    TileDocument& m_doc;
    ActionRegistry& m_actions;

    /// The controls of one edit box, looked up once: a drag needs them at every
    /// pixel, and a lookup by name walks every control of the window. The
    /// box's pixels and tile live in the document.
    struct BoxView {
        Canvas* edit = nullptr;
        Canvas* preview = nullptr;
        QGroupBox* group = nullptr;
        QCheckBox* enabled = nullptr;
        /// Whether the caption shows the uncommitted mark.
        bool markedUncommitted = false;
        /// The tile and the numbering the caption shows (-1 before the first),
        /// and the caption without the mark.
        std::int32_t captionTile = -1;
        NumberStyle captionStyle = NumberStyle::Decimal;
        QString captionBase;
    };
    std::array<BoxView, kBoxCount> m_boxViews{};
    EditorState* m_state = nullptr;
    Tools* m_tools = nullptr;
    Canvas* m_activeFrame = nullptr;
    /// Whether the clipboard holds a tile, kept from its last change: asking
    /// another program's clipboard at every click could stall the window.
    bool m_clipboardHoldsTile = false;
    bool m_quitting = false;
    bool m_saving = false;
    bool m_endAfterSave = false;
    /// Another program changed the file's layout and the user kept the tiles:
    /// Save must go to another file.
    bool m_mustSaveAs = false;
    bool m_askingAboutFile = false;
    /// The file on disk as it was when a change to it was last told: the
    /// same change is told once, whatever else happens in its folder.
    std::optional<PathState> m_toldState;
    FileWatcher* m_watcher = nullptr;
    QTimer* m_watchDelay = nullptr;
    /// View > Tiles From Whole File is on.
    bool m_wholeFile = false;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    /// File > Create Patch and Apply Patch.
    PatchController* m_patches = nullptr;
    ArrangementsController* m_arrangements = nullptr;
    ScreenImportController* m_screens = nullptr;

    /// The controls' focus at start-up and the colour keys in every window.
    void setUpKeyboard();
    ColorKeyFilter* m_colorKeys = nullptr;
};

} // namespace pw
