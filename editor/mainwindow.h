#pragma once

#include "actionid.h"
#include "boxinfo.h"
#include "boxwidgets.h"
#include "chr.h"
#include "tiledocument.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenuBar;
class QPushButton;

namespace pw {

class ActionRegistry;
class ArrangementsController;
class Canvas;
class ColoursController;
class EditingController;
class FileController;
class RegionController;
class ColorKeyFilter;
class EditorState;
class Tools;
class PatchController;
class ScreenImportController;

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
    /// The steps of start-up that belong to the application shell.
    void setStartupSteps(std::function<void()> prefsStep, std::function<void()> browserStep);
    /// The colour shortcut keys, index = pixel value; owned by the caller.
    void setKeyControl(const std::array<QString, 4>* keys) { m_keys = keys; }
    /// What the About and Preferences commands open.
    void setWindowCommands(std::function<void()> about, std::function<void()> prefs);

    /// Runs start-up: load the file, preferences, palette, boxes, browser.
    /// False when loading ended the run (the caller then quits).
    bool Event_Open();

    TileDocument& document() const { return m_doc; }
    /// What the user has chosen: the pen, the boxes, the tool, Whole Block, the grid.
    EditorState& state() const { return *m_state; }
    /// Opening, saving and watching the open file.
    FileController& files() const { return *m_files; }
    /// Where the tiles shown start in the file.
    RegionController& region() const { return *m_region; }
    /// The NES colours and palette files.
    ColoursController& colours() const { return *m_colours; }
    /// The clipboard, transforms, images and picking into the next box.
    EditingController& editing() const { return *m_editing; }
    /// The file's arrangements: their list and windows.
    ArrangementsController& arrangements() const { return *m_arrangements; }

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
    /// Commits the box's working pixels into the bank at its tile.
    void Save(int box);
    QImage TempCHRPicture(int box, int scale) const;
    /// Replaces a box's working pixels as a paste (one undo step).
    void setBoxPixels(int box, const TilePixels& pixels);

    // --- palette ----------------------------------------------------------
    const Palette& Colors() const { return m_doc.colors(); }

    // --- commands -----------------------------------------------------------
    void EditUndo_Action();
    void EditRedo_Action();
    void AppleAbout_Action();
    void ApplePrefs_Action();
    void Event_EnableMenuItems();
    /// The typed key; always answers false (not handled).
    bool Event_KeyDown(const QString& key);
    void Event_Moved();

    // --- per-box control handlers ---------------------------------------------
    void BoxSave_Action(int box);
    void BoxRevert_Action(int box);

    /// A control of this window by its name ("ULEdit", "LRSave", ...).
    template <class T = QWidget> T* control(const QString& name) const { return findChild<T*>(name); }
    /// The action of a command this window handles.
    QAction* action(ActionId id) const;

    /// Whether the bank holds committed tiles that the file does not have yet.
    bool hasUnsavedTiles() const { return m_doc.core().isModified(); }

    // --- how the tiles are numbered and ordered (mainwindow_view.cpp) -----------
    void ViewNumbers_Action(NumberStyle style);
    void View8x16_Action();
    // --- the keyboard (mainwindow_keys.cpp) -------------------------------------
    /// The pixel value whose colour key is key, the first when two share it; -1 when none.
    int colorOfKey(const QString& key) const;
    /// Colour keys typed in window (the tile browser) choose the pen as they do here.
    void takeColorKeysIn(QWidget* window);

signals:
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
    void followDocument();
    void updateTitle();
    void updateUndoItems();
    void updateCaption(int box);
    void addViewMenuHandlers();

    void addToolHandlers();
    void buildActiveFrame();
    /// Frames the active box, or the four boxes on the whole block.
    void placeActiveFrame();
    /// Shows the editor state in the controls and menu items, now and at each
    /// change; the controls and items change it only through the state.
    void followState();
    void showActiveBox(int box);
    void showTool();
    void showBoxEnabled(int box, bool on);

    Canvas* editCanvas(int box) const { return m_boxViews[box].edit; }
    Canvas* previewCanvas(int box) const { return m_boxViews[box].preview; }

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
        EditCanvas* edit = nullptr;
        BoxPreview* preview = nullptr;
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
    FileController* m_files = nullptr;
    RegionController* m_region = nullptr;
    ColoursController* m_colours = nullptr;
    EditingController* m_editing = nullptr;
    /// File > Create Patch and Apply Patch.
    PatchController* m_patches = nullptr;
    ArrangementsController* m_arrangements = nullptr;
    ScreenImportController* m_screens = nullptr;

    /// The controls' focus at start-up and the colour keys in every window.
    void setUpKeyboard();
    ColorKeyFilter* m_colorKeys = nullptr;
};

} // namespace pw
