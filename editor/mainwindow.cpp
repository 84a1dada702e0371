#include "mainwindow.h"

#include "bandedgroupbox.h"

#include "actionregistry.h"
#include "arrangementscontroller.h"
#include "colorkeys.h"
#include "colourscontroller.h"
#include "dialogs.h"
#include "documentcaptions.h"
#include "droppedfile.h"
#include "editingcontroller.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fonts.h"
#include "patchcontroller.h"
#include "pictures.h"
#include "regioncontroller.h"
#include "screenimportcontroller.h"
#include "statemenuitems.h"
#include "tools.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

namespace pw {

namespace {

constexpr QSize kContentSize(496, 420);
constexpr int kTextPoints = 12;

QFont controlFont()
{
    return designFont(kTextPoints);
}

QGroupBox* makeGroup(const char* name, const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* group = new BandedGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    group->setFont(controlFont());
    return group;
}

QRect editGeometry(int box)
{
    return {36 + 129 * (box % 2), 44 + 129 * (box / 2), 129, 129};
}
QRect previewGeometry(int box)
{
    return {260 + 16 * (box % 2), 358 + 16 * (box / 2), 16, 16};
}
int buttonsTop(int box)
{
    return 14 + 78 * box;
}

QString boxName(int box, const char* role)
{
    return QString::fromLatin1(kBoxes[box].prefix) + QLatin1String(role);
}
QString place(int box)
{
    return QString::fromLatin1(kBoxes[box].place);
}

/// The controllers ask the dialogs installed at the time of asking.
Dialogs& applicationDialogs()
{
    static ApplicationDialogs dialogs;
    return dialogs;
}

} // namespace

MainWindow::MainWindow(TileDocument& document, ActionRegistry& actions, QMenuBar* menuBar)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(document),
      m_actions(actions)
{
    if (menuBar)
        setMenuBar(menuBar);
    setWindowTitle(QStringLiteral("Pixelwren"));
    m_state = new EditorState(this);
    m_files = new FileController(m_doc, *m_state, applicationDialogs(), this);
    m_tools = new Tools(m_doc, *m_state, this);
    buildControls();
    addControllers();
    std::array<QGroupBox*, kBoxCount> groups{};
    for (int box = 0; box < kBoxCount; ++box)
        groups[box] = m_boxViews[box].group;
    auto* captions
        = new DocumentCaptions(m_doc, *this, groups, *action(ActionId::EditUndo), *action(ActionId::EditRedo));
    captions->showAll();
    connect(m_state, &EditorState::boxEnabledChanged, this, &MainWindow::showBoxEnabled);
    connect(new FileDropTarget(this), &FileDropTarget::dropped, m_files, &FileController::openFromUser);
    setUpKeyboard();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    content->setFixedSize(kContentSize);
    setCentralWidget(content);
    // The window takes its size from the menu bar and the fixed content below it,
    // and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Controls are all children of the content area, created in this order so
    // that later ones lie above the group boxes that frame them.
    makeGroup("EditorBox", QStringLiteral("Editor:"), {20, 14, 288, 302}, content);
    std::array<EditCanvas*, kBoxCount> edits{};
    for (int box = 0; box < kBoxCount; ++box)
        edits[box] = new EditCanvas(box, boxName(box, "Edit"), editGeometry(box), m_doc, *m_state, *m_tools, content);
    new ActiveBoxFrame(edits, *m_state, content);
    for (int box = 0; box < kBoxCount; ++box)
        buildBox(box);

    makeGroup("ColorPickerBox", QStringLiteral("Color Picker:"), {20, 328, 160, 78}, content);
    m_swatches = new SwatchBar({36, 358, 128, 32}, m_doc, *m_state, content);

    auto* viewer = makeGroup("ViewerBox", QStringLiteral("Viewer:"), {244, 328, 64, 78}, content);
    viewer->setToolTip(QStringLiteral("This is a preview of your work"));
    for (int box = 0; box < kBoxCount; ++box)
        new BoxPreview(box, boxName(box, "Preview"), previewGeometry(box), m_doc, *m_state, content);

    auto* next = makeGroup("NextBoxGroup", QStringLiteral("Next:"), {412, 328, 64, 78}, content);
    next->setToolTip(QStringLiteral("Determines where the next Tile will be loaded"));
    new NextBoxIndicator({428, 358, 32, 32}, *m_state, content);

    // Tab runs box by box: the check box on the group's top edge, then the
    // buttons below it.
    QWidget* previous = nullptr;
    for (int box = 0; box < kBoxCount; ++box)
        for (const char* role : {"Enabled", "Save", "Revert", "Copy", "Paste"}) {
            QWidget* next = control(boxName(box, role));
            if (previous)
                setTabOrder(previous, next);
            previous = next;
        }
}

void MainWindow::buildBox(int box)
{
    QWidget* content = centralWidget();
    const int top = buttonsTop(box);
    const int height = box == 3 ? 68 : 66;
    const QString name = boxName(box, "Buttons");
    m_boxViews[box].group
        = makeGroup(name.toLatin1().constData(), place(box) + QLatin1Char(':'), {320, top, 156, height}, content);

    struct ButtonKind {
        const char* role;
        QPixmap (*picture)();
        QString tip;
        void (*run)(MainWindow& window, int box);
    };
    const ButtonKind kinds[] = {
        {"Save", &disk, QStringLiteral("Saves changes to the %1 Tile"),
         [](MainWindow& w, int b) { w.m_doc.commitBox(b); }},
        {"Revert", &folder, QStringLiteral("Reloads the %1 Tile"), [](MainWindow& w, int b) { w.m_doc.revertBox(b); }},
        {"Copy", &copy, QStringLiteral("Copies the %1 Tile to the Clipboard"),
         [](MainWindow& w, int b) { w.m_editing->copyBox(b); }},
        {"Paste", &paste, QStringLiteral("Pastes the contents of the Clipboard to the %1 Tile"),
         [](MainWindow& w, int b) { w.m_editing->pasteIntoBox(b); }},
    };
    int left = 336;
    for (const ButtonKind& kind : kinds) {
        auto* button = new QPushButton(content);
        button->setObjectName(boxName(box, kind.role));
        button->setIcon(QIcon(kind.picture()));
        button->setFont(controlFont());
        button->setGeometry(left, top + 30, 22, 20);
        button->setToolTip(kind.tip.arg(place(box)));
        // Tab reaches it; a click leaves the focus where it was, so that Space
        // never presses the last button clicked.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, box, run = kind.run] { run(*this, box); });
        left += 34;
    }

    auto* enabled = new QCheckBox(content);
    enabled->setObjectName(boxName(box, "Enabled"));
    enabled->setGeometry(456, top - 5, 20, 20);
    enabled->setFont(controlFont());
    enabled->setToolTip(QStringLiteral("Enables the %1 Tile").arg(place(box)));
    enabled->setChecked(m_state->boxEnabled(box));
    // As the buttons: from Tab only, never from a click.
    enabled->setFocusPolicy(Qt::TabFocus);
    m_boxViews[box].enabled = enabled;
    connect(enabled, &QCheckBox::clicked, this, [this, box](bool on) { m_state->setBoxEnabled(box, on); });
}

void MainWindow::addControllers()
{
    using enum ActionId;
    m_actions.onTriggered(EditUndo, &m_doc, &TileDocument::undo);
    m_actions.onTriggered(EditRedo, &m_doc, &TileDocument::redo);
    m_actions.onTriggered(m_files, {
                                       {FileQuit, &FileController::quit},
                                       {FileSave, &FileController::save},
                                       {FileSaveAs, &FileController::saveAs},
                                       {FileOpen, &FileController::open},
                                   });
    m_region = new RegionController(m_doc, *m_files, m_actions, applicationDialogs(), this);
    new StateMenuItems(*m_state, m_doc.viewOptions(), m_actions, this);
    // A patch's result opens as any file the user opens, after the same questions.
    m_patches = new PatchController(
        m_doc, applicationDialogs(), this,
        [this](Document&& bytes, const QString& name, const QString& suggested, std::function<void()> then) {
            m_files->openUntitled(std::move(bytes), name, suggested, std::move(then));
        });
    m_actions.onTriggered(FileCreatePatch, m_patches, &PatchController::createPatch);
    m_actions.onTriggered(FileApplyPatch, m_patches, &PatchController::applyPatch);
    m_arrangements = new ArrangementsController(m_doc, *m_state, applicationDialogs(), this);
    m_arrangements->addHandlers(m_actions);
    // The arrangements are kept beside whatever file the tiles were saved to.
    connect(m_files, &FileController::savedTo, m_arrangements, &ArrangementsController::saveBeside);
    m_arrangements->setWindowServer([this](QWidget* window) { m_colorKeys->serve(window); });
    // New tiles go into the tiles selected in the picker, or into blank ones.
    m_screens = new ScreenImportController(m_doc, applicationDialogs(), this,
                                           [this] { return m_state->selection().tiles(); });
    m_actions.onTriggered(FileImportScreen, m_screens, &ScreenImportController::importScreen);
    m_colors = new ColoursController(m_doc, m_actions, applicationDialogs(), this);
    connect(m_swatches, &SwatchBar::colourAsked, m_colors, &ColoursController::chooseNesColour);
    m_editing = new EditingController(m_doc, *m_state, m_actions, applicationDialogs(), this);
    // menuBar() would create an empty bar on a window that has none.
    if (auto* bar = qobject_cast<QMenuBar*>(menuWidget()))
        for (QMenu* menu : bar->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::enableMenuItems);
}

void MainWindow::setUpKeyboard()
{
    // The content area holds the focus at start-up and takes it back on a
    // click anywhere in it: the window would otherwise hand it to the first
    // control Tab reaches, and Space would switch that box off.
    centralWidget()->setFocusPolicy(Qt::ClickFocus);
    centralWidget()->setFocus(Qt::OtherFocusReason);
    m_colorKeys = new ColorKeys(*m_state, this);
    m_colorKeys->serve(this);
    // Any key typed shows on the swatches, even one that leaves the pen.
    connect(m_colorKeys, &ColorKeys::keyTyped, m_swatches, qOverload<>(&QWidget::update));
}

QAction* MainWindow::action(ActionId id) const
{
    return m_actions.action(id);
}

// --- boxes ------------------------------------------------------------------

void MainWindow::showBoxEnabled(int box, bool on)
{
    m_boxViews[box].enabled->setChecked(on);
    for (const char* role : {"Edit", "Save", "Revert", "Copy", "Paste", "Preview"})
        control(boxName(box, role))->setEnabled(on);
    // Qt repaints a widget whose enabled state changes, so the box shows its
    // switched-off or switched-on look at once.
}

// --- window events -------------------------------------------------------------

void MainWindow::enableMenuItems()
{
    for (const ActionId id : {ActionId::AppleAbout, ActionId::FileSave, ActionId::ViewGrid})
        action(id)->setEnabled(true);
    // Save stays available on a file opened read-only: it goes to Save As.
    m_editing->clipboardChanged();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    m_colorKeys->takeUnclaimed(*event);
    event->ignore();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (isVisible())
        emit moved();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window system may offer a close button or Alt+F4 all the same: that is
    // the Quit command, not a window vanishing while the run goes on.
    if (m_files->isQuitting()) {
        event->accept();
        return;
    }
    event->ignore();
    m_files->quit();
}

} // namespace pw
