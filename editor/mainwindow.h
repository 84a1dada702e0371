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
    bool openAtStartup();

    TileDocument& document() const { return m_doc; }
    /// What the user has chosen: the pen, the boxes, the tool, Whole Block, the grid.
    EditorState& state() const { return *m_state; }
    /// Opening, saving and watching the open file.
    FileController& files() const { return *m_files; }
    /// Where the tiles shown start in the file.
    RegionController& region() const { return *m_region; }
    /// The clipboard, transforms, images and picking into the next box.
    EditingController& editing() const { return *m_editing; }
    /// The file's arrangements: their list and windows.
    ArrangementsController& arrangements() const { return *m_arrangements; }

    /// A key typed in this window or another that takes the colour keys: the
    /// pen becomes the colour whose key it is, if any.
    void takeColorKey(const QString& key);

    /// A control of this window by its name ("ULEdit", "LRSave", ...).
    template <class T = QWidget> T* control(const QString& name) const { return findChild<T*>(name); }
    /// The action of a command this window handles.
    QAction* action(ActionId id) const;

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
    void addMenuHandlers();
    /// Before a menu opens: the items that depend on the clipboard.
    void enableMenuItems();
    /// The pixel value whose colour key is key, the first when two share it; -1 when none.
    int colorOfKey(const QString& key) const;
    void chooseNumberStyle(NumberStyle style);
    void addViewMenuHandlers();

    void addToolHandlers();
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
    };
    std::array<BoxView, kBoxCount> m_boxViews{};
    EditorState* m_state = nullptr;
    Tools* m_tools = nullptr;
    FileController* m_files = nullptr;
    RegionController* m_region = nullptr;
    ColoursController* m_colors = nullptr;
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
