#pragma once

#include "actionid.h"
#include "boxinfo.h"
#include "boxwidgets.h"
#include "tiledocument.h"

#include <QMainWindow>

#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenuBar;

namespace pw {

class ActionRegistry;
class ArrangementsController;
class ColorKeys;
class ColoursController;
class EditingController;
class EditorState;
class FileController;
class PatchController;
class RegionController;
class ScreenImportController;
class Tools;

/// The editor's document window: the four edit boxes and the palette of the
/// open file, with every control of the fixed layout. It builds the controls
/// and the controllers and connects them; what it shows comes from the
/// document and the editor state, and every change goes through them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// actions holds the commands this window handles; menuBar is the
    /// application's menu bar, which this window adopts.
    MainWindow(TileDocument& document, ActionRegistry& actions, QMenuBar* menuBar = nullptr);
    ~MainWindow() override;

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
    /// The keys that choose the pen, in this window and the others it serves.
    ColorKeys& colorKeys() const { return *m_colorKeys; }

    /// A control of this window by its name ("ULEdit", "LRSave", ...).
    template <class T = QWidget> T* control(const QString& name) const { return findChild<T*>(name); }
    /// The action of a command this window handles.
    QAction* action(ActionId id) const;

signals:
    /// The window has been moved by the user.
    void moved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildControls();
    void buildBox(int box);
    void addControllers();
    /// The controls' focus at start-up, and the colour keys.
    void setUpKeyboard();
    /// Before a menu opens: the items that depend on the clipboard.
    void enableMenuItems();
    void showBoxEnabled(int box, bool on);

    TileDocument& m_doc;
    ActionRegistry& m_actions;

    /// The controls of one edit box that the window connects once it has built
    /// them. The box's pixels and tile live in the document.
    struct BoxView {
        QGroupBox* group = nullptr;
        QCheckBox* enabled = nullptr;
    };
    std::array<BoxView, kBoxCount> m_boxViews{};
    EditorState* m_state = nullptr;
    Tools* m_tools = nullptr;
    SwatchBar* m_swatches = nullptr;
    FileController* m_files = nullptr;
    RegionController* m_region = nullptr;
    ColoursController* m_colors = nullptr;
    EditingController* m_editing = nullptr;
    /// File > Create Patch and Apply Patch.
    PatchController* m_patches = nullptr;
    ArrangementsController* m_arrangements = nullptr;
    ScreenImportController* m_screens = nullptr;
    ColorKeys* m_colorKeys = nullptr;
};

} // namespace pw
