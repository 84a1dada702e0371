#include "actionregistry.h"
#include "app.h"
#include "chrpicker.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "prefswindow.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QUndoStack>

using namespace pw;
using namespace pw::fixtures;

namespace {

/// Enough tiles that the browser scrolls either way from kScrollStart.
constexpr int kTiles = 512;
constexpr int kScrollStart = 5;
constexpr int kStartPen = 0;

/// The key combinations each desktop's window manager and shell take by
/// default, so that a program never sees them: GNOME (up to 45, and the older
/// releases with four workspaces in a row), KDE Plasma 5, Xfce 4 and openbox.
/// Meta (Super) combinations are left out as a whole: every desktop takes many.
const std::pair<const char*, QStringList> kDesktopBindings[] = {
    {"GNOME",
     {"Alt+Tab",
      "Alt+Shift+Tab",
      "Alt+`",
      "Alt+Shift+`",
      "Alt+Esc",
      "Alt+Shift+Esc",
      "Alt+F1",
      "Alt+F2",
      "Alt+F4",
      "Alt+F5",
      "Alt+F6",
      "Alt+F7",
      "Alt+F8",
      "Alt+F9",
      "Alt+F10",
      "Alt+Space",
      "Ctrl+Alt+Tab",
      "Ctrl+Alt+Shift+Tab",
      "Ctrl+Alt+Esc",
      "Ctrl+Alt+Up",
      "Ctrl+Alt+Down",
      "Ctrl+Alt+Left",
      "Ctrl+Alt+Right",
      "Ctrl+Alt+Shift+Up",
      "Ctrl+Alt+Shift+Down",
      "Ctrl+Alt+Shift+Left",
      "Ctrl+Alt+Shift+Right",
      "Ctrl+Alt+Del",
      "Ctrl+Alt+L",
      "Ctrl+Alt+D",
      "Ctrl+Alt+T",
      "Ctrl+Alt+Shift+R",
      "Print",
      "Alt+Print",
      "Shift+Print",
      "Ctrl+Print",
      "Ctrl+Alt+Print",
      "Ctrl+Shift+Print"}},
    {"KDE",
     {"Alt+Tab",
      "Alt+Shift+Tab",
      "Alt+`",
      "Alt+~",
      "Alt+F1",
      "Alt+F2",
      "Alt+F3",
      "Alt+F4",
      "Alt+Space",
      "Alt+Shift+F12",
      "Ctrl+F1",
      "Ctrl+F2",
      "Ctrl+F3",
      "Ctrl+F4",
      "Ctrl+F7",
      "Ctrl+F8",
      "Ctrl+F9",
      "Ctrl+F10",
      "Ctrl+F12",
      "Ctrl+Esc",
      "Ctrl+Alt+Esc",
      "Ctrl+Alt+Del",
      "Ctrl+Alt+L",
      "Ctrl+Alt+A",
      "Ctrl+Alt+K",
      "Ctrl+Alt+T",
      "Ctrl+Alt+Shift+Del",
      "Ctrl+Alt+Shift+PgDown",
      "Ctrl+Alt+Shift+PgUp",
      "Print",
      "Shift+Print",
      "Ctrl+Print"}},
    {"Xfce",
     {"Alt+F1",
      "Alt+F2",
      "Alt+F3",
      "Alt+F4",
      "Alt+F6",
      "Alt+F7",
      "Alt+F8",
      "Alt+F9",
      "Alt+F10",
      "Alt+F11",
      "Alt+F12",
      "Alt+Tab",
      "Alt+Shift+Tab",
      "Alt+Space",
      "Alt+Ins",
      "Alt+Del",
      "Alt+Shift+PgDown",
      "Alt+Shift+PgUp",
      "Ctrl+Alt+Left",
      "Ctrl+Alt+Right",
      "Ctrl+Alt+Up",
      "Ctrl+Alt+Down",
      "Ctrl+Alt+Home",
      "Ctrl+Alt+End",
      "Ctrl+Alt+Shift+Left",
      "Ctrl+Alt+Shift+Right",
      "Ctrl+Alt+Shift+Up",
      "Ctrl+Alt+Shift+Down",
      "Ctrl+Alt+D",
      "Ctrl+Alt+Del",
      "Ctrl+Alt+Esc",
      "Ctrl+Alt+L",
      "Ctrl+Alt+T",
      "Ctrl+Alt+F",
      "Ctrl+Alt+M",
      "Ctrl+Esc",
      "Ctrl+F1",
      "Ctrl+F2",
      "Ctrl+F3",
      "Ctrl+F4",
      "Ctrl+F5",
      "Ctrl+F6",
      "Ctrl+F7",
      "Ctrl+F8",
      "Ctrl+F9",
      "Ctrl+F10",
      "Ctrl+F11",
      "Ctrl+F12",
      "Print",
      "Alt+Print",
      "Shift+Print"}},
    {"openbox",
     {"Ctrl+Alt+Left", "Ctrl+Alt+Right", "Ctrl+Alt+Up", "Ctrl+Alt+Down", "Shift+Alt+Left", "Shift+Alt+Right",
      "Shift+Alt+Up", "Shift+Alt+Down", "Alt+F4", "Alt+Esc", "Alt+Space", "Alt+Tab", "Alt+Shift+Tab", "Print"}},
};

std::vector<QAction*> menuActions()
{
    return app()->actions()->all();
}

} // namespace

class TestKeys : public GuiTest {
    Q_OBJECT

    MainWindow* m_window = nullptr;
    QString m_file;
    /// The names of the menu items run since the key was typed, in order.
    QStringList m_triggered;

    QWidget* windowNamed(const QString& name) const
    {
        return name == "browser" ? static_cast<QWidget*>(chrPicker()) : m_window;
    }

    QCheckBox* upperLeftBox() const { return m_window->control<QCheckBox>("ULEnabled"); }

private slots:
    void init()
    {
        installDialogs();
        QFile::remove(App::prefsPath());
        m_file = path("tiles.chr");
        writeFile(m_file, pattern(kTiles * kTileBytes));
        QVERIFY(app()->start(m_file));
        m_window = mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // A committed tile, so that there is something to save and to undo.
        m_window->document().setBoxPixels(0, stripes(), QStringLiteral("Paste"));
        m_window->document().commitBox(0);
        QVERIFY(m_window->document().core().isModified());
        m_window->state().setPen(kStartPen);
        chrPicker()->scrollBar()->setValue(kScrollStart);
        m_triggered.clear();
        for (QAction* item : menuActions())
            connect(item, &QAction::triggered, this, [this, item] { m_triggered << item->objectName(); });
    }
    void cleanup()
    {
        endRun();
        m_window = nullptr;
    }

    // What a key does, by the window that is active and the control that
    // holds the focus there. An empty focus is the window's own at start-up.
    void keyWhereverTyped_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("spaceIsColorKey"); // colour 2 on Space instead of "c"
        QTest::addColumn<int>("pen");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("toggles"); // the upper left box switches off

        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int alt = Qt::AltModifier;
        const int space = Qt::Key_Space;
        const QString noCommand;
        // The default keys: z, x, c and v for the pens 0 to 3.
        QTest::newRow("main, start-up focus, colour key")
            << "main"
            << "" << int(Qt::Key_C) << none << false << 2 << noCommand << false << false;
        QTest::newRow("main, check box focused, colour key")
            << "main"
            << "ULEnabled" << int(Qt::Key_X) << none << false << 1 << noCommand << false << false;
        QTest::newRow("main, button focused, colour key")
            << "main"
            << "ULSave" << int(Qt::Key_V) << none << false << 3 << noCommand << false << false;
        QTest::newRow("main, check box focused, Space is a colour key")
            << "main"
            << "ULEnabled" << space << none << true << 2 << noCommand << false << false;
        QTest::newRow("main, button focused, Space is a colour key")
            << "main"
            << "ULSave" << space << none << true << 2 << noCommand << false << false;
        QTest::newRow("main, start-up focus, Space is a colour key")
            << "main"
            << "" << space << none << true << 2 << noCommand << false << false;
        // Reached with Tab, the box is the keyboard's to switch, as anywhere.
        QTest::newRow("main, check box focused, Space is no colour key")
            << "main"
            << "ULEnabled" << space << none << false << kStartPen << noCommand << false << true;
        QTest::newRow("main, start-up focus, Space is no colour key")
            << "main"
            << "" << space << none << false << kStartPen << noCommand << false << false;
        QTest::newRow("main, check box focused, Ctrl+S")
            << "main"
            << "ULEnabled" << int(Qt::Key_S) << ctrl << false << kStartPen << "FileSave" << false << false;
        QTest::newRow("main, Ctrl with a colour key's letter is its command")
            << "main"
            << "" << int(Qt::Key_X) << ctrl << false << kStartPen << "EditCut" << false << false;
        QTest::newRow("main, Alt+2") << "main"
                                     << "" << int(Qt::Key_2) << alt << false << kStartPen << "ViewPalette2" << false
                                     << false;

        QTest::newRow("browser, colour key")
            << "browser"
            << "" << int(Qt::Key_V) << none << false << 3 << noCommand << false << false;
        QTest::newRow("browser, Space is a colour key")
            << "browser"
            << "" << space << none << true << 2 << noCommand << false << false;
        QTest::newRow("browser, Space is no colour key")
            << "browser"
            << "" << space << none << false << kStartPen << noCommand << false << false;
        QTest::newRow("browser, a letter that is no colour key")
            << "browser"
            << "" << int(Qt::Key_Q) << none << false << kStartPen << noCommand << false << false;
        QTest::newRow("browser, Ctrl+S") << "browser"
                                         << "" << int(Qt::Key_S) << ctrl << false << kStartPen << "FileSave" << false
                                         << false;
        QTest::newRow("browser, Ctrl+Z") << "browser"
                                         << "" << int(Qt::Key_Z) << ctrl << false << kStartPen << "EditUndo" << false
                                         << false;
        QTest::newRow("browser, Ctrl+G") << "browser"
                                         << "" << int(Qt::Key_G) << ctrl << false << kStartPen << "ViewGrid" << false
                                         << false;
        // The arrows move the keyboard cursor, which starts in view.
        QTest::newRow("browser, Down puts the cursor in view, no scroll")
            << "browser"
            << "" << int(Qt::Key_Down) << none << false << kStartPen << noCommand << false << false;
        QTest::newRow("browser, Page Up scrolls")
            << "browser"
            << "" << int(Qt::Key_PageUp) << none << false << kStartPen << noCommand << true << false;
        QTest::newRow("browser, Ctrl+[ flips the box")
            << "browser"
            << "" << int(Qt::Key_BracketLeft) << ctrl << false << kStartPen << "TileFlipH" << false << false;
        QTest::newRow("browser, Ctrl+Down shifts the box, no scroll")
            << "browser"
            << "" << int(Qt::Key_Down) << ctrl << false << kStartPen << "TileShiftDown" << false << false;
        QTest::newRow("browser, Ctrl+3 makes a box active")
            << "browser"
            << "" << int(Qt::Key_3) << ctrl << false << kStartPen << "TileBoxLL" << false << false;
        QTest::newRow("browser, Alt+3 runs once")
            << "browser"
            << "" << int(Qt::Key_3) << alt << false << kStartPen << "ViewPalette3" << false << false;
    }
    void keyWhereverTyped()
    {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, spaceIsColorKey);
        QFETCH(int, pen);
        QFETCH(QString, command);
        QFETCH(bool, scrolls);
        QFETCH(bool, toggles);
        if (spaceIsColorKey) {
            std::array<QString, 4> keys = app()->keys();
            keys[2] = " ";
            app()->setKeys(keys);
        }

        QWidget* active = windowNamed(window);
        activate(active);
        if (!focus.isEmpty())
            m_window->control(focus)->setFocus(Qt::TabFocusReason);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->window(), active);
        if (!focus.isEmpty())
            QCOMPARE(focused->objectName(), focus);
        const int steps = m_window->document().undoStack()->index();

        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();

        QCOMPARE(m_window->state().pen(), pen);
        QCOMPARE(m_triggered, command.isEmpty() ? QStringList() : QStringList{command});
        QCOMPARE(chrPicker()->scrollBar()->value() != kScrollStart, scrolls);
        QCOMPARE(upperLeftBox()->isChecked(), !toggles);
        // A focused button typed at would commit or revert the box: a step.
        if (command.isEmpty())
            QCOMPARE(m_window->document().undoStack()->index(), steps);
        if (command == "FileSave") {
            waitForSave();
            QVERIFY(!m_window->document().core().isModified());
            QVERIFY(readFile(m_file) != pattern(kTiles * kTileBytes));
        }
        if (command == "EditUndo")
            QCOMPARE(m_window->document().undoStack()->index(), steps - 1);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // At start-up and after clicks, no control holds the focus that Space
    // would press; Tab still reaches the boxes.
    void focusStaysOffTheBoxes()
    {
        activate(m_window);
        QWidget* content = m_window->centralWidget();
        QCOMPARE(QApplication::focusWidget(), content);

        QCheckBox* upperRight = m_window->control<QCheckBox>("UREnabled");
        QTest::mouseClick(upperRight, Qt::LeftButton);
        QVERIFY(!upperRight->isChecked());
        QTest::mouseClick(m_window->control("ULRevert"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), content);
        QTest::keyClick(content, Qt::Key_Space);
        QVERIFY(!upperRight->isChecked());
        QVERIFY(upperLeftBox()->isChecked());

        QTest::keyClick(content, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), upperLeftBox());
        QTest::keyClick(upperLeftBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ULSave"));
        // A click on an edit box takes the focus back from where Tab left it.
        QTest::mouseClick(m_window->control("UREdit"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), content);
    }

    // The menu's keys reach the browser from the menu bar (see the command
    // table's test): an item added to the browser as well would be offered
    // there twice.
    void browserHoldsNoMenuKeys() { QVERIFY(chrPicker()->actions().isEmpty()); }

    // No key of the program is one a desktop takes before the program sees
    // it: Ctrl+Alt+arrows switch workspaces on openbox, Xfce and older GNOME.
    void noKeyTheDesktopTakes_data()
    {
        QTest::addColumn<QStringList>("taken");
        for (const auto& [desktop, keys] : kDesktopBindings)
            QTest::newRow(desktop) << keys;
    }
    void noKeyTheDesktopTakes()
    {
        QFETCH(QStringList, taken);
        QSet<QKeySequence> desktop;
        for (const QString& keys : taken) {
            const QKeySequence sequence(keys);
            QVERIFY2(!sequence.isEmpty(), qPrintable(keys)); // a misspelt entry would check nothing
            desktop.insert(sequence);
        }
        for (QAction* item : menuActions())
            for (const QKeySequence& keys : item->shortcuts())
                QVERIFY2(!desktop.contains(keys), qPrintable(item->objectName() + " uses " + keys.toString()));
    }

    // The Preferences window waits for a key on top of the others: the menu's
    // keys and the colour keys leave the work alone while it is open.
    void preferencesHoldTheKeys()
    {
        app()->showPrefs();
        PrefsWindow* prefs = app()->prefsWindow();
        activate(prefs);
        QTest::mouseClick(prefs->keyButton(1), Qt::LeftButton);
        QCOMPARE(prefs->waitingButton(), 1);
        // As the window system types it: Ctrl+S is the control character DC3.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_S, QString(QChar(0x13)),
                            Qt::ControlModifier);
        QCOMPARE(prefs->waitingButton(), 0);
        QCOMPARE(prefs->caption(1), QString("z"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_window->state().pen(), kStartPen);
        QVERIFY(m_triggered.isEmpty());
        QVERIFY(m_window->document().core().isModified());
        prefs->cancelButton()->click();
    }
};

PW_TEST_MAIN(TestKeys)
#include "test_keys.moc"
