#include "mainwindow.h"

#include "actionregistry.h"
#include "arrangementscontroller.h"
#include "canvas.h"
#include "dialogs.h"
#include "editcommand.h"
#include "editgeometry.h"
#include "editorstate.h"
#include "filename.h"
#include "fonts.h"
#include "messages.h"
#include "openahead.h"
#include "patchcontroller.h"
#include "pictures.h"
#include "recoverykeeper.h"
#include "screenimportcontroller.h"
#include "tools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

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
    auto* group = new QGroupBox(caption, parent);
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

const std::array<QString, 4>& defaultKeys()
{
    static const std::array<QString, 4> keys{QStringLiteral("z"), QStringLiteral("x"), QStringLiteral("c"),
                                             QStringLiteral("v")};
    return keys;
}

} // namespace

MainWindow::MainWindow(TileDocument& document, ActionRegistry& actions, QMenuBar* menuBar)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_doc(document),
      m_actions(actions)
{
    if (menuBar)
        setMenuBar(menuBar);
    setWindowTitle(QStringLiteral("Pixelwren"));
    m_keys = &defaultKeys();
    m_recovery = std::make_unique<RecoveryKeeper>(m_doc);
    connect(m_recovery.get(), &RecoveryKeeper::notProtected, this, [this](const QString& folder, const QString& why) {
        dialogs().alert(this, messages::recoveryNotProtected(folder, why));
    });
    setAcceptDrops(true);
    m_state = new EditorState(this);
    m_tools = new Tools(m_doc, *m_state, this);
    buildControls();
    buildActiveFrame();
    AddMenuHandlers();
    AddPaletteHandlers();
    addToolHandlers();
    AddImageMenuHandlers();
    followDocument();
    followState();
    setUpKeyboard();
}

MainWindow::~MainWindow() = default;

void MainWindow::setStartupSteps(std::function<void()> prefsStep, std::function<void()> browserStep)
{
    m_prefsStep = std::move(prefsStep);
    m_browserStep = std::move(browserStep);
}

void MainWindow::setWindowCommands(std::function<void()> about, std::function<void()> prefs)
{
    m_showAbout = std::move(about);
    m_showPrefs = std::move(prefs);
}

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
    for (int box = 0; box < kBoxCount; ++box) {
        auto* canvas = new Canvas(boxName(box, "Edit"), editGeometry(box), content);
        m_boxViews[box].edit = canvas;
        canvas->setPaintHandler([this, box](QPainter& p, const QRect& area) { Edit_Paint(box, p, area); });
        canvas->setPressHandler([this, box](int x, int y, bool) { return Edit_MouseDown(box, x, y); });
        canvas->setDragHandler([this, box](int x, int y) { Edit_MouseDrag(box, x, y); });
        canvas->setReleaseHandler([this, box] { Edit_MouseUp(box); });
    }
    for (int box = 0; box < kBoxCount; ++box)
        buildBox(box);

    makeGroup("ColorPickerBox", QStringLiteral("Color Picker:"), {20, 328, 160, 78}, content);
    auto* picker = new Canvas(QStringLiteral("ColorPicker"), {36, 358, 128, 32}, content);
    picker->setPaintHandler([this](QPainter& p, const QRect&) { ColorPicker_Paint(p); });
    picker->setPressHandler([this](int x, int y, bool contextual) { return ColorPicker_MouseDown(x, y, contextual); });

    auto* viewer = makeGroup("ViewerBox", QStringLiteral("Viewer:"), {244, 328, 64, 78}, content);
    viewer->setToolTip(QStringLiteral("This is a preview of your work"));
    for (int box = 0; box < kBoxCount; ++box) {
        auto* preview = new Canvas(boxName(box, "Preview"), previewGeometry(box), content);
        m_boxViews[box].preview = preview;
        preview->setPaintHandler([this, box](QPainter& p, const QRect&) { Preview_Paint(box, p); });
    }

    auto* next = makeGroup("NextBoxGroup", QStringLiteral("Next:"), {412, 328, 64, 78}, content);
    next->setToolTip(QStringLiteral("Determines where the next Tile will be loaded"));
    auto* loadInto = new Canvas(QStringLiteral("LoadInto"), {428, 358, 32, 32}, content);
    loadInto->setPaintHandler([this](QPainter& p, const QRect&) { LoadInto_Paint(p); });
    loadInto->setPressHandler([this](int x, int y, bool) { return LoadInto_MouseDown(x, y); });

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
        void (MainWindow::*action)(int);
    };
    const ButtonKind kinds[] = {
        {"Save", &disk, QStringLiteral("Saves changes to the %1 Tile"), &MainWindow::BoxSave_Action},
        {"Revert", &folder, QStringLiteral("Reloads the %1 Tile"), &MainWindow::BoxRevert_Action},
        {"Copy", &copy, QStringLiteral("Copies the %1 Tile to the Clipboard"), &MainWindow::BoxCopy_Action},
        {"Paste", &paste, QStringLiteral("Pastes the contents of the Clipboard to the %1 Tile"),
         &MainWindow::BoxPaste_Action},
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
        connect(button, &QPushButton::clicked, this, [this, box, action = kind.action] { (this->*action)(box); });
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

void MainWindow::AddMenuHandlers()
{
    using enum ActionId;
    m_actions.onTriggered(this, {
                                    {FileQuit, &MainWindow::FileQuit_Action},
                                    {FileSave, &MainWindow::FileSave_Action},
                                    {FileSaveAs, &MainWindow::FileSaveAs_Action},
                                    {FileOpen, &MainWindow::FileOpen_Action},
                                    {AppleAbout, &MainWindow::AppleAbout_Action},
                                    {ApplePrefs, &MainWindow::ApplePrefs_Action},
                                    {EditUndo, &MainWindow::EditUndo_Action},
                                    {EditRedo, &MainWindow::EditRedo_Action},
                                });
    addRegionMenuHandlers();
    // A patch's result opens as any file the user opens, after the same questions.
    m_patches = new PatchController(m_doc, dialogs(), this,
                                    [this](Document&& bytes, const QString& name, const QString& suggested) {
                                        return openUntitled(std::move(bytes), name, suggested);
                                    });
    m_actions.onTriggered(FileCreatePatch, m_patches, &PatchController::createPatch);
    m_actions.onTriggered(FileApplyPatch, m_patches, &PatchController::applyPatch);
    m_arrangements = new ArrangementsController(m_doc, *m_state, dialogs(), this);
    m_arrangements->addHandlers(m_actions);
    m_arrangements->setWindowServer([this](QWidget* window) { takeColorKeysIn(window); });
    // Until the picker's selection is kept in the editor state, new tiles go into blank ones.
    m_screens = new ScreenImportController(m_doc, dialogs(), this, {});
    m_actions.onTriggered(FileImportScreen, m_screens, &ScreenImportController::importScreen);
    // menuBar() would create an empty bar on a window that has none.
    if (auto* bar = qobject_cast<QMenuBar*>(menuWidget()))
        for (QMenu* menu : bar->findChildren<QMenu*>())
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::Event_EnableMenuItems);
}

QAction* MainWindow::action(ActionId id) const
{
    return m_actions.action(id);
}

void MainWindow::followDocument()
{
    connect(&m_doc, &TileDocument::boxChanged, this, &MainWindow::showBox);
    connect(&m_doc, &TileDocument::boxPixelChanged, this, [this](int box, int x, int y) {
        // Only the pixel's square is asked for, so the paint that follows fills
        // that square alone instead of rendering the whole canvas again.
        editCanvas(box)->update(PixelSquare(x, y, m_state->gridShown()));
        previewCanvas(box)->update();
        // The stroke may make the box differ from its tile or match it again,
        // which no other announcement tells when the file as a whole was
        // already modified. Looked at per pixel, so the caption is rebuilt
        // only when its mark changes.
        if (m_doc.boxUncommitted(box) != m_boxViews[box].markedUncommitted)
            updateCaption(box);
    });
    connect(&m_doc, &TileDocument::colorsChanged, this, [this] { ColorChange(true, true); });
    connect(&m_doc, &TileDocument::modifiedChanged, this, [this](bool modified) {
        setWindowModified(modified);
        // A box's caption marks its uncommitted pixels, which a commit or an
        // undo elsewhere may have changed.
        for (int box = 0; box < kBoxCount; ++box)
            updateCaption(box);
    });
    connect(&m_doc, &TileDocument::tilesChanged, this, [this](const std::vector<std::int32_t>& tiles) {
        // Only a box bound to a changed tile can have gained or lost its mark.
        for (int box = 0; box < kBoxCount; ++box)
            if (std::find(tiles.begin(), tiles.end(), m_doc.box(box).tile) != tiles.end())
                updateCaption(box);
    });
    connect(&m_doc, &TileDocument::reset, this, [this] {
        updateTitle();
        for (int box = 0; box < kBoxCount; ++box)
            showBox(box);
    });
    connect(&m_doc, &TileDocument::pathChanged, this, &MainWindow::updateTitle);
    // Every change of what can be undone or redone, and of their names, moves
    // the index (a save that only marks the stack clean changes neither).
    connect(m_doc.undoStack(), &QUndoStack::indexChanged, this, &MainWindow::updateUndoItems);
    updateUndoItems();
}

void MainWindow::updateTitle()
{
    QString name = m_doc.isOpen() ? m_doc.displayName() : QString();
    if (!name.isEmpty() && m_doc.isReadOnly())
        name += QStringLiteral(" (read-only)");
    setWindowTitle(name.isEmpty() ? QStringLiteral("Pixelwren") : QStringLiteral("%1[*] \u2014 Pixelwren").arg(name));
    setWindowModified(m_doc.isModified());
}

void MainWindow::updateUndoItems()
{
    // A new text makes the menu lay itself out again: only when it changes.
    auto show = [](QAction* item, bool enabled, const QString& text) {
        if (item->isEnabled() != enabled)
            item->setEnabled(enabled);
        if (item->text() != text)
            item->setText(text);
    };
    const QUndoStack* stack = m_doc.undoStack();
    show(action(ActionId::EditUndo), stack->canUndo(),
         stack->canUndo() ? tr("&Undo %1").arg(stack->undoText()) : tr("&Undo"));
    show(action(ActionId::EditRedo), stack->canRedo(),
         stack->canRedo() ? tr("&Redo %1").arg(stack->redoText()) : tr("&Redo"));
}

bool MainWindow::Event_Open()
{
    if (!LoadData())
        return false;
    // The preferences step also brings back the colours of the last run.
    if (m_prefsStep)
        m_prefsStep();
    ColorChange(true, true);

    // The document put tiles 1 to 4 in the boxes when it took the file.
    m_state->setNextBox(0);

    if (m_browserStep)
        m_browserStep();
    offerRecovery();
    offerUntitledRecovery();
    return true;
}

void MainWindow::offerRecovery()
{
    // Every instance that ended with work on this file left its own.
    for (const RecoveryKeeper::Found& found : RecoveryKeeper::findAll(TheROM()))
        offerRecovery(found.path, found.data);
}

void MainWindow::offerRecovery(const QString& keptAt, const RecoveryData& kept)
{
    const QString name = displayFileNameOf(TheROM());
    const Document& core = m_doc.core();
    const RecoveryFit fit = FitOfRecovery(kept, core.fileData(), std::size_t(core.fileSize()));
    if (fit != RecoveryFit::Fits) {
        // Another file at the same path: the tiles would land on other data.
        const QString why = fit == RecoveryFit::OtherSize ? messages::recoveryOtherSize(kept.fileSize, core.fileSize())
                                                          : messages::recoveryOtherContent();
        const QString copy = RecoveryKeeper::setAside(keptAt);
        dialogs().alert(this, messages::recoveryNotForThisFile(name, why, copy, RecoveryKeeper::kDiscardedDays));
        return;
    }
    const QString text
        = messages::offerRecovery(name, kept.tiles.size(), RecoveryKeeper::folder(), RecoveryKeeper::kDiscardedDays);
    // Declined work is set aside, not deleted: a Return pressed too fast, or
    // a No regretted, can still be undone by hand for a while.
    if (dialogs().offer(this, text) != Dialogs::Yes || !restoreKept(keptAt, kept))
        RecoveryKeeper::setAside(keptAt);
}

void MainWindow::offerUntitledRecovery()
{
    // One document is open at a time: after the first taken up, the others
    // wait for a later start.
    for (const RecoveryKeeper::Found& found : RecoveryKeeper::findUntitled()) {
        const RecoveryData& kept = found.data;
        const QString name = QString::fromStdString(kept.untitledName);
        const QString text
            = messages::offerUntitledRecovery(name, RecoveryKeeper::folder(), RecoveryKeeper::kDiscardedDays);
        if (dialogs().offer(this, text) != Dialogs::Yes) {
            RecoveryKeeper::setAside(found.path);
            continue;
        }
        Document bytes;
        if (QString why; !RecoveryKeeper::readUntitled(found, bytes, why)) {
            const QString copy = RecoveryKeeper::setAside(found.path);
            dialogs().alert(this, messages::untitledNotRecovered(name, why, copy, RecoveryKeeper::kDiscardedDays));
            continue;
        }
        // Cancelled at the question about the open file: it is offered again next time.
        if (!openUntitled(std::move(bytes), name, decodeFileName(QByteArray::fromStdString(kept.suggestedPath))))
            return;
        if (!restoreKept(found.path, kept))
            RecoveryKeeper::setAside(found.path);
        return;
    }
}

bool MainWindow::restoreKept(const QString& keptAt, const RecoveryData& kept)
{
    if (kept.regionStart >= 0 && !restoreRegion(kept.regionStart))
        return false;
    std::array<BoxContent, kBoxCount> boxes;
    for (int b = 0; b < kBoxCount; ++b)
        boxes[b] = {DecodeTile(kept.boxes[b].pixels), kept.boxes[b].tile};
    m_doc.restoreWork(kept.tiles, boxes);
    // The work is this instance's now, kept under its own name before the
    // old one goes.
    if (m_recovery->writeNow() && keptAt != m_recovery->keptAt())
        RecoveryKeeper::removeKept(keptAt);
    return true;
}

// --- boxes ------------------------------------------------------------------

void MainWindow::LoadTemp(std::int32_t tile, int box)
{
    if (box < 0 || box >= kBoxCount)
        return;
    m_doc.pickTile(box, tile);
}

void MainWindow::pickIntoNextBox(std::int32_t tile)
{
    if (m_doc.viewOptions().spritePairs()) {
        pickPairIntoNextColumn(tile);
        return;
    }
    const int box = m_state->nextBox();
    LoadTemp(tile, box);
    m_state->setActiveBox(box);
    m_state->setNextBox((box + 1) % kBoxCount);
}

void MainWindow::Save(int box)
{
    m_doc.commitBox(box);
}

void MainWindow::setBoxPixels(int box, const TilePixels& pixels)
{
    m_doc.setBoxPixels(box, pixels, tr("Paste"));
}

void MainWindow::showBox(int box)
{
    repaintBox(box);
    updateCaption(box);
}

void MainWindow::updateCaption(int box)
{
    // The number says which tile the box is bound to; an asterisk, that it
    // holds pixels its tile in the bank does not have yet. The text is built
    // only when one of them changes, and the number only with the tile.
    BoxView& view = m_boxViews[box];
    const std::int32_t tile = m_doc.box(box).tile;
    const NumberStyle style = m_doc.viewOptions().numberStyle();
    const bool uncommitted = m_doc.boxUncommitted(box);
    if (tile != view.captionTile || style != view.captionStyle) {
        view.captionTile = tile;
        view.captionStyle = style;
        view.captionBase = place(box) + QLatin1Char(':');
        if (tile != 0) {
            const QString number = QString::fromStdString(FormatTileNumber(tile, style));
            view.captionBase += (style == NumberStyle::Decimal ? QStringLiteral(" #") : QStringLiteral(" ")) + number;
        }
    } else if (uncommitted == view.markedUncommitted) {
        return;
    }
    view.markedUncommitted = uncommitted;
    const QString caption = uncommitted ? view.captionBase + QLatin1Char('*') : view.captionBase;
    if (view.group->title() != caption)
        view.group->setTitle(caption);
}

void MainWindow::repaintBox(int box)
{
    editCanvas(box)->update();
    previewCanvas(box)->update();
}

QImage MainWindow::TempCHRPicture(int box, int scale) const
{
    return m_doc.boxPicture(box, scale);
}

QImage MainWindow::CHRPicture(std::int32_t tile, int scale) const
{
    return m_doc.tilePicture(tile, scale);
}

void MainWindow::BoxSave_Action(int box)
{
    Save(box);
}
void MainWindow::BoxRevert_Action(int box)
{
    m_doc.revertBox(box);
}
void MainWindow::BoxCopy_Action(int box)
{
    CopyToClipboard(box);
}
void MainWindow::BoxPaste_Action(int box)
{
    PasteToBox(box);
}

void MainWindow::showBoxEnabled(int box, bool on)
{
    m_boxViews[box].enabled->setChecked(on);
    for (const char* role : {"Edit", "Save", "Revert", "Copy", "Paste", "Preview"})
        control(boxName(box, role))->setEnabled(on);
    updateEditItems();
    // Qt repaints a widget whose enabled state changes, so the box shows its
    // switched-off or switched-on look at once.
}

void MainWindow::Preview_Paint(int box, QPainter& painter)
{
    if (m_state->boxEnabled(box))
        painter.drawImage(0, 0, TempCHRPicture(box, kPreviewScale));
}

bool MainWindow::LoadInto_MouseDown(int x, int y)
{
    m_state->setNextBox(x / 16 + 2 * (y / 16));
    return false;
}

void MainWindow::LoadInto_Paint(QPainter& painter)
{
    painter.fillRect(0, 0, 31, 31, Qt::white);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, 0, 31);
    painter.drawLine(0, 0, 31, 0);
    painter.drawLine(0, 31, 31, 31);
    painter.drawLine(31, 0, 31, 31);
    painter.drawLine(15, 0, 15, 31);
    painter.drawLine(0, 15, 31, 15);
    // The quadrant of the next box, solid up to and including its border lines.
    const int next = m_state->nextBox();
    const int left = next % 2 ? 15 : 0;
    const int top = next / 2 ? 15 : 0;
    painter.fillRect(left, top, next % 2 ? 31 : 15, next / 2 ? 31 : 15, Qt::black);
}

// --- window events -------------------------------------------------------------

void MainWindow::EditUndo_Action()
{
    m_doc.undo();
}

void MainWindow::EditRedo_Action()
{
    m_doc.redo();
}

void MainWindow::AppleAbout_Action()
{
    if (m_showAbout)
        m_showAbout();
}

void MainWindow::ApplePrefs_Action()
{
    if (m_showPrefs)
        m_showPrefs();
}

void MainWindow::Event_EnableMenuItems()
{
    for (const ActionId id : {ActionId::AppleAbout, ActionId::FileSave, ActionId::ViewGrid})
        action(id)->setEnabled(true);
    // Save stays available on a file opened read-only: it goes to Save As.
    clipboardChanged();
}

bool MainWindow::Event_KeyDown(const QString& key)
{
    m_state->setPen(colorOfKey(key));
    ColorChange(false, true);
    return false;
}

void MainWindow::Event_Moved()
{
    emit moved();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // A key held with Ctrl or Alt is a command, never a colour key, even when
    // its command is disabled and the key falls through to here.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        Event_KeyDown(event->text());
    event->ignore();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (isVisible())
        Event_Moved();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window system may offer a close button or Alt+F4 all the same: that is
    // the Quit command, not a window vanishing while the run goes on.
    if (m_quitting) {
        event->accept();
        return;
    }
    event->ignore();
    FileQuit_Action();
}

void MainWindow::FileQuit_Action()
{
    if (m_saving || !confirmDiscard())
        return;
    // Saved or given up by the user: nothing is left to recover.
    m_recovery->remove();
    endRun();
}

void MainWindow::endBySignal()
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

void MainWindow::endRun()
{
    m_doc.closeFile();
    m_quitting = true;
    // exit(), not quit(): quit() first asks every window to close, and the tile
    // browser refuses to be closed on its own.
    QCoreApplication::exit(0);
}

} // namespace pw
