/*
 * Qt Test GUI tests for the preferences: where the preferences file lives given HOME and
 * XDG_CONFIG_HOME, how start-up reads it or falls back to defaults with an alert, the preferences
 * window's key capture with Save and Cancel, and the About window. The helpers in the anonymous
 * namespace build synthetic key events and read back the window's and the app's state. Environment
 * and HangGuard are scope guards that undo their changes when a test leaves their scope. For each
 * slot, init points the app at a fresh, empty config folder and installs the scripted dialogs
 * whose recorded alerts the tests compare. cleanup then closes the windows, flushes pending
 * deletes, ends the run and clears the folder override. play() turns a short text script into
 * clicks and keystrokes on a PrefsWindow.
 */
#include "aboutwindow.h"
#include "app.h"
#include "chrpicker.h"
#include "editorstate.h"
#include "filelimits.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "pictures.h"
#include "prefswindow.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pw;
using namespace pw::fixtures;

namespace {

// The file text written when none exists: the grid flag "0", then the four colour keys z, x, c and
// v, one per line. Tests compare against it to show that a file was not rewritten.
const QByteArray kDefaultsFile = "0\nz\nx\nc\nv\n";

// The event is built on the stack and sendEvent delivers it synchronously, so the target's handler
// has finished when this returns; no real keyboard or focus change is involved.
void send(QWidget* target, QEvent::Type type, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

// A key typed on a widget; QApplication passes it on to the parents while it is ignored.
void type(QWidget* target, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Both halves of a keystroke are sent, so a handler that reacts to either the press or the
    // release sees it.
    send(target, QEvent::KeyPress, key, text, modifiers);
    send(target, QEvent::KeyRelease, key, text, modifiers);
}

// One entry of namedKeys(): the Qt key code, the text the platform attaches to it, and the
// modifiers held (none unless given).
struct NamedKey {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The keys as the platform reports them: most that cannot be a colour key
// type no text, some type a control character.
const std::map<QString, NamedKey>& namedKeys()
{
    // Function-local static, so the map is built on the first call and shared by every later
    // play(). Enter carries KeypadModifier as a keypad key does; CtrlJ types a line feed with
    // Control held.
    static const std::map<QString, NamedKey> keys{
        {"Space", {Qt::Key_Space, " "}},
        {"F5", {Qt::Key_F5, ""}},
        {"Up", {Qt::Key_Up, ""}},
        {"Home", {Qt::Key_Home, ""}},
        {"PgDn", {Qt::Key_PageDown, ""}},
        {"Insert", {Qt::Key_Insert, ""}},
        {"Delete", {Qt::Key_Delete, "\x7f"}},
        {"Escape", {Qt::Key_Escape, "\x1b"}},
        {"Tab", {Qt::Key_Tab, "\t"}},
        {"Backspace", {Qt::Key_Backspace, "\b"}},
        {"Return", {Qt::Key_Return, "\r"}},
        {"Enter", {Qt::Key_Enter, "\r", Qt::KeypadModifier}},
        {"CtrlJ", {Qt::Key_J, "\n", Qt::ControlModifier}},
    };
    return keys;
}

void processDeletes()
{
    // Objects queued with deleteLater() are destroyed only when DeferredDelete events are
    // processed. Flushing them for all receivers (nullptr) lets a QPointer to a closed window read
    // as null right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList keyControl()
{
    // Entries 0 to 3 of the app's key list are colours 1 to 4, in the order the window's 1-based
    // captions use. At least four entries are assumed.
    const auto& keys = app()->keys();
    return {keys[0], keys[1], keys[2], keys[3]};
}

QStringList captions(const PrefsWindow* prefs)
{
    // The stored key per button, for example " " for Space, as opposed to the label that shown()
    // reads.
    return {prefs->caption(1), prefs->caption(2), prefs->caption(3), prefs->caption(4)};
}

// What the buttons say, as the user reads it ("&&" shows one "&").
QStringList shown(const PrefsWindow* prefs)
{
    QStringList texts;
    for (int n = 1; n <= 4; ++n)
        texts << prefs->keyButton(n)->text().replace("&&", "&");
    return texts;
}

QString pressed(const PrefsWindow* prefs)
{
    QString state;
    for (int n = 1; n <= 4; ++n)
        state += prefs->keyButton(n)->isChecked() ? '1' : '0';
    return state;
}

bool gridChecked()
{
    // The grid actually shown, which the tests keep apart from the saved grid default in
    // app()->gridDefault().
    return mainWindow()->action(ActionId::ViewGrid)->isChecked();
}

QList<AboutWindow*> aboutWindows()
{
    QList<AboutWindow*> windows;
    // The About window is found among the top-level widgets, whereas openPrefs() finds the
    // preferences window among the main window's children.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<AboutWindow*>(widget))
            windows << about;
    return windows;
}

// Sets HOME and XDG_CONFIG_HOME for one test ("<unset>" removes one) and puts
// both back afterwards.
class Environment {
public:
    // Both old values are read before either variable is changed.
    Environment(const QString& xdgConfigHome, const QString& home)
        : m_xdg(qgetenv("XDG_CONFIG_HOME")), m_home(qgetenv("HOME"))
    {
        set("XDG_CONFIG_HOME", xdgConfigHome);
        set("HOME", home);
    }
    ~Environment()
    {
        // Runs when the scope ends, including when a failed QVERIFY or QCOMPARE returns early from
        // the test function.
        qputenv("XDG_CONFIG_HOME", m_xdg);
        qputenv("HOME", m_home);
    }

private:
    static void set(const char* name, const QString& value)
    {
        // "<unset>" is the only value that removes a variable; any other string, even an empty
        // one, is set as given, so the "both empty" row tests variables that are set but empty.
        if (value == "<unset>")
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    QByteArray m_xdg;
    QByteArray m_home;
};

// Ends the test program if start-up hangs (reading a pipe that no one writes
// to would), rather than leaving it to the ctest timeout.
class HangGuard {
public:
    HangGuard()
    {
        // A captureless lambda converts to the plain function pointer std::signal needs. Inside
        // the handler only write and _exit are used, since a signal handler may call only
        // async-signal-safe functions.
        std::signal(SIGALRM, [](int) {
            constexpr char kMessage[] = "FAIL!  : start-up hung reading the preferences\n";
            // sizeof counts the terminating NUL; the "- 1" leaves it out of the output.
            [[maybe_unused]] auto written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
            _exit(1);
        });
        // If startRun() has not returned within kSeconds, SIGALRM fires and the handler ends the
        // program with status 1.
        alarm(kSeconds);
    }
    ~HangGuard()
    {
        // The alarm is cancelled before the default action comes back, so an alarm firing between
        // the two steps reaches the failure handler and does not end the process with the default
        // action.
        alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }

private:
    static constexpr unsigned kSeconds = 20;
};

bool isFifo(const QString& path)
{
    struct stat info { };
    // stat follows symbolic links and fails on a missing path, so this is false for a missing file
    // and true for a link to a FIFO. encodeName gives the path in the local file-name encoding.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

class TestPrefs : public GuiTest {
    Q_OBJECT

    QString rom() const { return m_dir.filePath("rom.chr"); }
    // Inside the test's temporary folder; init() removes it before each test, so every test begins
    // with no preferences file.
    QString configFolder() const { return m_dir.filePath("config"); }
    // Follows the folder set with App::setPrefsFolder; an empty folder makes the path come from
    // the environment instead, as prefsFileFollowsTheEnvironment shows.
    QString prefsFile() const { return App::prefsPath(); }

    // A fresh run on an 8 KiB CHR file; the preferences are as the test left them.
    bool startRun()
    {
        // Windows left by an earlier start are closed first, so a second startRun() in one test
        // behaves like a new launch. The result of start() is returned for QVERIFY.
        app()->closeWindows();
        return app()->start(rom());
    }

    PrefsWindow* openPrefs()
    {
        // Triggers the menu command and returns null unless exactly one PrefsWindow is a child of
        // the main window; a second copy therefore fails the tests that verify the pointer.
        mainWindow()->action(ActionId::ApplePrefs)->trigger();
        const QList<PrefsWindow*> windows = mainWindow()->findChildren<PrefsWindow*>();
        return windows.size() == 1 ? windows.first() : nullptr;
    }

    // Runs a capture script: C1..C4 click a button; a key name of namedKeys()
    // presses that key; "Shift" is Shift pressed and let go alone, "Shift+Q"
    // a capital Q typed with Shift held, "Acute+e" an accent key then e;
    // "KEY@Save" and "KEY@EnableGrid" type KEY while that control holds the
    // focus; anything else is typed as its own text.
    void play(PrefsWindow* prefs, const QString& script)
    {
        // Steps are separated by spaces and empty steps are dropped, so a literal space can only
        // be typed through its name, "Space".
        for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
            // "C" followed by a digit clicks that button; for example "C3" gives digitValue 3 and
            // clicks keyButton(3).
            if (step.size() == 2 && step[0] == 'C' && step[1].isDigit()) {
                QTest::mouseClick(prefs->keyButton(step[1].digitValue()), Qt::LeftButton);
                continue;
            }
            // The step is split at its first '@': "Tab@Save" gives the key "Tab" and the target
            // "Save". With no '@' the target part is empty and the keys go to the window itself.
            const QString key = step.section('@', 0, 0);
            const QString at = step.section('@', 1);
            QWidget* target = prefs;
            if (at == "Save")
                target = prefs->saveButton();
            else if (at == "EnableGrid")
                target = prefs->gridCheckBox();
            if (key == "Shift") {
                type(target, Qt::Key_Shift, QString(), Qt::ShiftModifier);
            } else if (key == "Shift+Q") {
                // The order a real keyboard produces: Shift goes down, Q is typed with Shift held
                // and text "Q", then Shift comes up with no modifiers left.
                send(target, QEvent::KeyPress, Qt::Key_Shift, QString(), Qt::ShiftModifier);
                type(target, Qt::Key_Q, "Q", Qt::ShiftModifier);
                send(target, QEvent::KeyRelease, Qt::Key_Shift, QString(), Qt::NoModifier);
            } else if (key == "Acute+e") {
                // A dead key carries no text of its own; the composed é arrives with the following
                // key.
                type(target, Qt::Key_Dead_Acute, QString());
                type(target, Qt::Key_Eacute, "\u00E9");
            } else if (const auto named = namedKeys().find(key); named != namedKeys().end()) {
                type(target, named->second.key, named->second.text, named->second.modifiers);
            } else {
                // Qt::Key_unknown with the step as its text, so the window has to go by the text
                // alone; this covers plain letters and "&".
                type(target, Qt::Key_unknown, key);
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // One 8192-byte CHR file serves every test; it is written once for the whole test case.
        writeFile(rom(), pattern(8192));
    }
    void init()
    {
        // The folder override is set first so that prefsFile() and the removal below both refer to
        // this test's own folder.
        App::setPrefsFolder(configFolder());
        QDir(configFolder()).removeRecursively();
        // Afterwards alerts are recorded in m_dialogs->alerts, which the tests compare.
        installDialogs();
    }
    void cleanup()
    {
        app()->closeWindows();
        // Windows closed above are destroyed here, before the run ends.
        processDeletes();
        endRun();
        // Clearing the override returns the path to the environment-based default.
        App::setPrefsFolder(QString());
    }

    // The numbering, the 8x16 order, the windows' places and the browser's
    // height come back at the next start, from a file of the user's own.
    void viewIsRememberedFromRunToRun()
    {
        QVERIFY(startRun());
        mainWindow()->action(ActionId::ViewNumbersHex)->trigger();
        mainWindow()->action(ActionId::View8x16)->trigger();
        CHRPicker* picker = chrPicker();
        // The picker is stretched by three times 42 pixels and then fitted to whole rows, so the
        // height remembered is the fitted one, not the raw stretch.
        picker->resize(picker->width(), picker->height() + 3 * 42);
        picker->fitToRows();
        const int height = picker->height();
        // The main window moves by (7, 9) from wherever it opened, so the position compared later
        // is not the default one.
        const QPoint place = mainWindow()->pos() + QPoint(7, 9);
        mainWindow()->move(place);
        const QPoint pickerPlace = picker->pos();
        app()->closeWindows(); // the end of the run writes what is pending
        processDeletes();
        // View settings go to a separate file in the same config folder, next to the preferences
        // file.
        QVERIFY(QFileInfo(QDir(configFolder()).filePath("pixelwren.view")).isFile());

        // The second start reads the view file back; the numbering, the 8x16 mode, both menu
        // checks and the window positions have to match.
        QVERIFY(startRun());
        QCOMPARE(mainWindow()->document().viewOptions().numberStyle(), NumberStyle::Hex);
        QVERIFY(mainWindow()->document().viewOptions().spritePairs());
        QVERIFY(mainWindow()->action(ActionId::ViewNumbersHex)->isChecked());
        QVERIFY(mainWindow()->action(ActionId::View8x16)->isChecked());
        QCOMPARE(chrPicker()->height(), height);
        QCOMPARE(mainWindow()->pos(), place);
        QCOMPARE(chrPicker()->pos(), pickerPlace);
    }

    void prefsFileLivesInItsFolder()
    {
        // The preferences file sits directly inside the folder init() configured.
        QCOMPARE(QFileInfo(prefsFile()).absolutePath(), QDir(configFolder()).absolutePath());
    }

    // "@" stands for the test's temporary folder, which has "home" in it.
    void prefsFileFollowsTheEnvironment_data()
    {
        // Taken together, the rows say: an absolute XDG_CONFIG_HOME is used even before it exists;
        // a relative one is ignored in favour of HOME/.config; and a HOME that is missing,
        // relative or the root folder gives no path at all.
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_CONFIG_HOME, not made yet") << "@/xdg/"
                                                       << "@/home"
                                                       << "@/xdg/pixelwren.prefs";
        QTest::newRow("XDG_CONFIG_HOME without HOME") << "@/xdg"
                                                      << "<unset>"
                                                      << "@/xdg/pixelwren.prefs";
        QTest::newRow("relative XDG_CONFIG_HOME ignored") << "xdg"
                                                          << "@/home"
                                                          << "@/home/.config/pixelwren.prefs";
        QTest::newRow("HOME only") << "<unset>"
                                   << "@/home"
                                   << "@/home/.config/pixelwren.prefs";
        // An empty expected path means no preferences file is used.
        QTest::newRow("neither") << "<unset>"
                                 << "<unset>"
                                 << "";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        QTest::newRow("HOME not there") << "<unset>"
                                        << "@/nonexistent"
                                        << "";
        QTest::newRow("HOME relative") << "<unset>"
                                       << "home"
                                       << "";
        QTest::newRow("HOME the root folder") << "<unset>"
                                              << "/"
                                              << "";
    }
    void prefsFileFollowsTheEnvironment()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        // The "home" folder is created for the rows that expect "@/home" to exist; "@/nonexistent"
        // stays missing.
        QVERIFY(QDir().mkpath(m_dir.filePath("home")));
        // Clears the override so prefsPath() is worked out from the two variables.
        App::setPrefsFolder(QString());
        const QString root = m_dir.path();
        // The variables are set here and restored when the function returns, even on a failed
        // comparison.
        Environment environment(QString(xdgConfigHome).replace('@', root), QString(home).replace('@', root));
        QCOMPARE(App::prefsPath(), QString(expected).replace('@', root));
    }

    // The file's text itself is parsed by core and tested there as a table;
    // these rows check that start-up reads it into the settings and the menu.
    void startupReadsTheFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QStringList>("keys");
        const QStringList defaults{"z", "x", "c", "v"};
        const QStringList none{"", "", "", ""};
        // When no file exists, start-up writes kDefaultsFile and uses its settings.
        QTest::newRow("missing file: defaults written") << false << QByteArray() << false << defaults;
        QTest::newRow("defaults") << true << kDefaultsFile << false << defaults;
        QTest::newRow("grid on") << true << QByteArray("1\nz\nx\nc\nv\n") << true << defaults;
        // CR LF line ends are accepted: grid on and keys q, w, e, r.
        QTest::newRow("CR LF") << true << QByteArray("1\r\nq\r\nw\r\ne\r\nr\r\n") << true
                               << QStringList{"q", "w", "e", "r"};
        // An empty file is not an error: grid off, four empty keys and no alert.
        QTest::newRow("empty file") << true << QByteArray() << false << none;
    }
    void startupReadsTheFile()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(bool, grid);
        QFETCH(QStringList, keys);
        // Without a file the folder is not even created here, so start-up must create the folder
        // as well as the file.
        if (exists) {
            QDir().mkpath(configFolder());
            writeFile(prefsFile(), content);
        }
        QVERIFY(startRun());
        QCOMPARE(app()->prefFile(), prefsFile());
        QCOMPARE(app()->gridDefault(), grid);
        QCOMPARE(gridChecked(), grid);
        QCOMPARE(keyControl(), keys);
        QVERIFY(m_dialogs->alerts.isEmpty());
        // Reading never rewrites the file.
        QCOMPARE(readFile(prefsFile()), exists ? content : kDefaultsFile);

        // The window opens with the loaded grid flag and keys.
        PrefsWindow* prefs = openPrefs();
        QVERIFY(prefs);
        QCOMPARE(prefs->gridCheckBox()->isChecked(), grid);
        QCOMPARE(captions(prefs), keys);
    }

    void startupProblemsUseDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("alertStart");
        QTest::addColumn<QString>("reason");
        // The first three rows put something other than a regular file at the preferences path;
        // the fourth makes the folder impossible to create; the last leaves no home at all.
        QTest::newRow("folder") << "folder"
                                << "The preferences file"
                                << "It is a folder, not a regular file.";
        QTest::newRow("named pipe") << "pipe"
                                    << "The preferences file"
                                    << "It is a named pipe, not a regular file.";
        QTest::newRow("link to a device") << "device"
                                          << "The preferences file"
                                          << "It is a device, not a regular file.";
        QTest::newRow("folder cannot be created") << "blocked folder"
                                                  << "The preferences could not be saved"
                                                  << "could not be created";
        QTest::newRow("no home") << "no home"
                                 << "There is no home folder"
                                 << "default settings are used";
    }
    void startupProblemsUseDefaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, alertStart);
        QFETCH(QString, reason);
        // Where the preferences went without a home before.
        const QString rootConfig = "/.config/pixelwren.prefs";
        // Existence is recorded first so the test can check that it did not change, without
        // requiring the path to be absent.
        const bool rootConfigExisted = QFileInfo::exists(rootConfig);
        // std::optional lets the Environment guard exist only for the "no home" row; it is
        // restored when the function returns.
        std::optional<Environment> noHome;
        if (kind == "no home") {
            noHome.emplace("<unset>", "<unset>");
            App::setPrefsFolder(QString());
        } else {
            // The obstacle in the other rows is made inside this folder, so the folder has to
            // exist.
            QVERIFY(QDir().mkpath(configFolder()));
        }
        if (kind == "folder") {
            // mkpath at the file's own path makes a folder with the file's name.
            QVERIFY(QDir().mkpath(prefsFile()));
        } else if (kind == "pipe") {
            // A FIFO with no writer would block a plain read, which is why startRun() below runs
            // under HangGuard.
            QCOMPARE(mkfifo(QFile::encodeName(prefsFile()).constData(), 0600), 0);
        } else if (kind == "device") {
            // A symbolic link to /dev/null makes the path resolve to a character device.
            QVERIFY(QFile::link("/dev/null", prefsFile()));
        } else if (kind == "blocked folder") {
            // A plain file where the folder should be.
            writeFile(m_dir.filePath("blocker"), "x");
            // The path runs through the plain file "blocker", so creating the folder has to fail.
            App::setPrefsFolder(m_dir.filePath("blocker/config"));
        }
        {
            // The guard covers only the start; its destructor cancels the alarm as soon as
            // startRun() returns.
            HangGuard guard;
            QVERIFY(startRun());
        }
        // Exactly one alert at start-up; QVERIFY2 prints the alert text when a check fails.
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].startsWith(alertStart), qPrintable(m_dialogs->alerts[0]));
        QVERIFY2(m_dialogs->alerts[0].contains(reason), qPrintable(m_dialogs->alerts[0]));
        // Defaults take over: grid off and keys z, x, c, v.
        QCOMPARE(app()->gridDefault(), false);
        QCOMPARE(keyControl(), (QStringList{"z", "x", "c", "v"}));
        if (kind == "device") {
            // Saving is not tried here: were its check ever to fail, a save as
            // root would replace the system's /dev/null.
            QCOMPARE(QFileInfo(prefsFile()).symLinkTarget(), QString("/dev/null"));
            return;
        }

        // Saving is the user's own request, so its failure is told too; the
        // keys still apply for this run.
        PrefsWindow* prefs = openPrefs();
        // Colour 1 is given q and Save is clicked; the failed save brings the second alert, yet q
        // is in effect for the run.
        play(prefs, "C1 q");
        QTest::mouseClick(prefs->saveButton(), Qt::LeftButton);
        QCOMPARE(m_dialogs->alerts.size(), 2);
        QVERIFY2(m_dialogs->alerts[1].contains("apply for this run only"), qPrintable(m_dialogs->alerts[1]));
        QCOMPARE(keyControl(), (QStringList{"q", "x", "c", "v"}));
        // What was in the way is still there, and nothing was written elsewhere.
        if (kind == "folder")
            QVERIFY(QFileInfo(prefsFile()).isDir());
        if (kind == "pipe")
            QVERIFY(isFifo(prefsFile()));
        // With no home there is no preferences path at all, and nothing was created under
        // /.config.
        if (kind == "no home") {
            QCOMPARE(app()->prefFile(), QString());
            QCOMPARE(QFileInfo::exists(rootConfig), rootConfigExisted);
        }
    }

    // A link whose target is not made yet (settings kept elsewhere, say) is
    // written through, not replaced by a file of its own.
    void danglingLinkIsWrittenThrough()
    {
        // The link's target folder exists but the target file does not, so the link dangles until
        // start-up writes the defaults through it.
        QVERIFY(QDir().mkpath(configFolder()));
        const QString target = m_dir.filePath("kept/pixelwren.prefs");
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QVERIFY(QFile::link(target, prefsFile()));
        QVERIFY(startRun());
        // No alert, the link is still a link, and its target holds kDefaultsFile.
        QCOMPARE(m_dialogs->alerts, QStringList());
        QVERIFY(QFileInfo(prefsFile()).isSymLink());
        QCOMPARE(readFile(target), kDefaultsFile);
    }

    void prefsWindowSettings()
    {
        QVERIFY(startRun());
        PrefsWindow* prefs = openPrefs();
        QVERIFY(prefs);
        // show() returned at once, leaving a modal window up.
        QVERIFY(prefs->isVisible());
        QCOMPARE(prefs->windowModality(), Qt::ApplicationModal);
        QCOMPARE(prefs->windowTitle(), QString("Preferences"));
        QCOMPARE(prefs->size(), QSize(300, 240));
        QVERIFY(!(prefs->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(prefs->saveButton()->isDefault());
        // Zero means no key button is waiting; in keyCapture a zero always comes with pressed
        // "0000".
        QCOMPARE(prefs->waitingButton(), 0);
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(prefs->keyButton(n)->isCheckable());
            // The key buttons never take focus, so clicking one leaves the focus where it was;
            // keyCapture relies on this.
            QCOMPARE(prefs->keyButton(n)->focusPolicy(), Qt::NoFocus);
        }
        // Button 3 has a fixed place in the window's layout.
        QCOMPARE(prefs->keyButton(3)->geometry(), QRect(223, 122, 40, 22));
    }

    void keyCapture_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("alerts");
        const QStringList defaults{"z", "x", "c", "v"};
        // The label a waiting button shows; waitingButtonShowsAllOfItsPrompt checks its text.
        const QString wait = PrefsWindow::waitingText();
        const QStringList none;
        QTest::newRow("opening") << "" << defaults << 0 << "0000" << defaults << none;
        QTest::newRow("C1 waits") << "C1" << defaults << 1 << "1000" << QStringList{wait, "x", "c", "v"} << none;
        QTest::newRow("C1 then q") << "C1 q" << QStringList{"q", "x", "c", "v"} << 0 << "0000"
                                   << QStringList{"q", "x", "c", "v"} << none;
        // A captured key ends the wait, so the following w goes to no button.
        QTest::newRow("C1, q, then w changes nothing")
            << "C1 q w" << QStringList{"q", "x", "c", "v"} << 0 << "0000" << QStringList{"q", "x", "c", "v"} << none;
        // Clicking a second button moves the wait to it and releases the first.
        QTest::newRow("C1 then C3") << "C1 C3" << defaults << 3 << "0010" << QStringList{"z", "x", wait, "v"} << none;
        QTest::newRow("C1, C3, then k goes to C3 only")
            << "C1 C3 k" << QStringList{"z", "x", "k", "v"} << 0 << "0000" << QStringList{"z", "x", "k", "v"} << none;
        // Clicking the waiting button again cancels the wait.
        QTest::newRow("C2 twice") << "C2 C2" << defaults << 0 << "0000" << defaults << none;
        QTest::newRow("C2 twice, then k captures nothing") << "C2 C2 k" << defaults << 0 << "0000" << defaults << none;
        QTest::newRow("key with none waiting") << "k" << defaults << 0 << "0000" << defaults << none;
        QTest::newRow("shifted key keeps its case") << "C4 Shift+Q" << QStringList{"z", "x", "c", "Q"} << 0 << "0000"
                                                    << QStringList{"z", "x", "c", "Q"} << none;
        QTest::newRow("Shift alone ends the wait") << "C4 Shift" << defaults << 0 << "0000" << defaults << none;
        QTest::newRow("accent key waits for its letter") << "C3 Acute+e" << QStringList{"z", "x", "\u00E9", "v"} << 0
                                                         << "0000" << QStringList{"z", "x", "\u00E9", "v"} << none;
        // The stored key is "&"; the label holds "&&", which shown() turns back into "&".
        QTest::newRow("ampersand kept") << "C2 &" << QStringList{"z", "&", "c", "v"} << 0 << "0000"
                                        << QStringList{"z", "&", "c", "v"} << none;
        // Space is stored as " " and labelled "Space".
        QTest::newRow("Space, shown by name") << "C2 Space" << QStringList{"z", " ", "c", "v"} << 0 << "0000"
                                              << QStringList{"z", "Space", "c", "v"} << none;
        // Even with Save focused, the space is captured instead of pressing the button, and the
        // window stays open.
        QTest::newRow("Space with the focus on Save goes to the button")
            << "C2 Space@Save" << QStringList{"z", " ", "c", "v"} << 0 << "0000" << QStringList{"z", "Space", "c", "v"}
            << none;
        QTest::newRow("key with the focus on the check box") << "C3 w@EnableGrid" << QStringList{"z", "x", "w", "v"}
                                                             << 0 << "0000" << QStringList{"z", "x", "w", "v"} << none;

        // A key that cannot be a colour key ends the wait and keeps the old key.
        for (const char* key : {"F5", "Up", "Home", "PgDn", "Insert", "Delete", "Escape", "Tab", "Tab@Save",
                                "Backspace", "Return", "Return@Save", "Enter", "CtrlJ"})
            QTest::newRow(qPrintable(QString("%1 ends the wait").arg(key)))
                << QString("C1 %1").arg(key) << defaults << 0 << "0000" << defaults << none;
        // Return ends the wait without saving, since keyCapture also checks that the window is
        // still visible; the q that follows has no waiting button.
        QTest::newRow("after Return, q goes nowhere") << "C1 Return q" << defaults << 0 << "0000" << defaults << none;

        // A key another colour has is refused, naming that colour.
        QTest::newRow("key of another colour") << "C1 x" << defaults << 0 << "0000" << defaults
                                               << QStringList{"The key \"x\" is already used by Color 2."};
        // The check is case-insensitive: "Z" for colour 4 is refused because colour 1 has z.
        QTest::newRow("same key in the other case") << "C4 Z" << defaults << 0 << "0000" << defaults
                                                    << QStringList{"The key \"Z\" is already used by Color 1."};
        // The alert names the key by its label, "Space", not by its stored text.
        QTest::newRow("Space taken twice")
            << "C1 Space C3 Space" << QStringList{" ", "x", "c", "v"} << 0 << "0000"
            << QStringList{"Space", "x", "c", "v"} << QStringList{"The key \"Space\" is already used by Color 1."};
        // A refusal ends the wait, so C1 has to be clicked again before q can be taken.
        QTest::newRow("refused, then another key is taken")
            << "C1 x C1 q" << QStringList{"q", "x", "c", "v"} << 0 << "0000" << QStringList{"q", "x", "c", "v"}
            << QStringList{"The key \"x\" is already used by Color 2."};
        // Capturing the key a button already has is accepted silently and changes nothing.
        QTest::newRow("a button's own key again") << "C2 x" << defaults << 0 << "0000" << defaults << none;
        // With no button waiting, Escape neither closes nor cancels the window.
        QTest::newRow("Escape with none waiting does not cancel")
            << "Escape" << defaults << 0 << "0000" << defaults << none;
    }
    void keyCapture()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, captions);
        QFETCH(int, which);
        QFETCH(QString, pressed);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, alerts);
        QVERIFY(startRun());
        PrefsWindow* prefs = openPrefs();
        QVERIFY(prefs);
        // The focus starts on Save, so the check below shows that no step moved it.
        prefs->saveButton()->setFocus();
        play(prefs, script);
        // The "::" reaches the helpers in the anonymous namespace, which the QFETCH locals of the
        // same names hide.
        QCOMPARE(::captions(prefs), captions);
        QCOMPARE(prefs->waitingButton(), which);
        QCOMPARE(::pressed(prefs), pressed);
        QCOMPARE(::shown(prefs), shown);
        QCOMPARE(m_dialogs->alerts, alerts);
        // Capturing neither closes the window, moves the focus nor saves anything.
        QVERIFY(prefs->isVisible());
        QCOMPARE(prefs->focusWidget(), prefs->saveButton());
        // Capture edits only the window: the file still holds kDefaultsFile and the app's keys are
        // unchanged.
        QCOMPARE(readFile(prefsFile()), kDefaultsFile);
        QCOMPARE(keyControl(), (QStringList{"z", "x", "c", "v"}));
    }

    void waitingButtonShowsAllOfItsPrompt()
    {
        QVERIFY(startRun());
        PrefsWindow* prefs = openPrefs();
        QVERIFY(prefs);
        // Every button has to stay within this group box while it shows the prompt.
        const QRect box = prefs->findChild<QWidget*>("KeyboardBox")->geometry();
        for (int n = 1; n <= 4; ++n) {
            QPushButton* button = prefs->keyButton(n);
            const QRect resting = button->geometry();
            play(prefs, QString("C%1").arg(n));
            QCOMPARE(button->text(), QString("Press a key\u2026"));
            // While waiting, a button is at least as wide as its size hint, so the whole prompt
            // fits, and it overlaps no other key button.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(QString("C%1").arg(n)));
            QVERIFY(box.contains(button->geometry()));
            for (int m = 1; m <= 4; ++m)
                QVERIFY(m == n || !button->geometry().intersects(prefs->keyButton(m)->geometry()));
            // Escape ends the wait, and the button has to go back to exactly its resting geometry.
            play(prefs, "Escape");
            QCOMPARE(button->geometry(), resting);
        }
    }

    void duplicateKeysInTheFileStillLoad()
    {
        // Written by hand or by an older version: the first colour with the
        // key wins, and nothing is lost by opening and saving the window.
        QDir().mkpath(configFolder());
        const QByteArray content = "0\nx\nx\nc\nv\n";
        writeFile(prefsFile(), content);
        QVERIFY(startRun());
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(keyControl(), (QStringList{"x", "x", "c", "v"}));
        MainWindow* w = mainWindow();
        // Pressing c first moves the pen away from 0, so a pen of 0 after x shows that x chose
        // colour 1 and not colour 2.
        QTest::keyClick(w, 'c');
        QTest::keyClick(w, 'x');
        QCOMPARE(w->state().pen(), 0);

        // QPointer because saving deletes the window, and a QPointer then reads as null.
        QPointer<PrefsWindow> prefs = openPrefs();
        QCOMPARE(captions(prefs), (QStringList{"x", "x", "c", "v"}));
        QTest::mouseClick(prefs->saveButton(), Qt::LeftButton);
        // Saving an unchanged window writes back the same bytes, duplicate included.
        QCOMPARE(readFile(prefsFile()), content);
    }

    void preferencesCommandKeepsTheOpenWindow()
    {
        QVERIFY(startRun());
        PrefsWindow* prefs = openPrefs();
        QVERIFY(prefs);
        play(prefs, "C1 q C2");
        prefs->gridCheckBox()->setChecked(true);
        // Running the command again returns the same window, with its unsaved key, grid tick and
        // pending wait on button 2 kept.
        QCOMPARE(openPrefs(), prefs);
        QVERIFY(prefs->isVisible());
        QCOMPARE(captions(prefs), (QStringList{"q", "x", "c", "v"}));
        QVERIFY(prefs->gridCheckBox()->isChecked());
        QCOMPARE(prefs->waitingButton(), 2);
    }

    void saveWritesTheFileAndAppliesTheKeys()
    {
        QVERIFY(startRun());
        MainWindow* w = mainWindow();
        QPointer<PrefsWindow> prefs = openPrefs();
        // C4 V stores a capital V; the file then holds grid 1 and q, x, c, V.
        play(prefs, "C1 q C4 V");
        prefs->gridCheckBox()->setChecked(true);
        QTest::mouseClick(prefs->saveButton(), Qt::LeftButton);
        processDeletes();
        // Saving closes the window, and once deletes are flushed the pointer is null.
        QVERIFY(!prefs);
        QCOMPARE(readFile(prefsFile()), QByteArray("1\nq\nx\nc\nV\n"));
        QCOMPARE(keyControl(), (QStringList{"q", "x", "c", "V"}));
        // The setting is the one saved; the grid shown waits for the next start.
        QCOMPARE(app()->gridDefault(), true);
        QVERIFY(!gridChecked());
        QVERIFY(m_dialogs->alerts.isEmpty());

        // The new keys act at once; the old one no longer does.
        QTest::keyClick(w, 'x');
        // x still belongs to colour 2 (pen 1) and q now picks colour 1 (pen 0); z picks nothing
        // now, so the pen stays 1.
        QCOMPARE(w->state().pen(), 1);
        QTest::keyClick(w, 'q');
        QCOMPARE(w->state().pen(), 0);
        QTest::keyClick(w, 'x');
        QTest::keyClick(w, 'z');
        QCOMPARE(w->state().pen(), 1);

        // Reopened, the window shows what was saved; Return (the default
        // button) saves again without turning the saved grid flag back off.
        prefs = openPrefs();
        QVERIFY(prefs->gridCheckBox()->isChecked());
        QCOMPARE(captions(prefs), (QStringList{"q", "x", "c", "V"}));
        // Return goes to the default button, Save, which writes and closes the window again.
        type(prefs, Qt::Key_Return, "\r");
        processDeletes();
        QVERIFY(!prefs);
        QCOMPARE(readFile(prefsFile()), QByteArray("1\nq\nx\nc\nV\n"));

        // The next start takes the grid flag.
        QVERIFY(startRun());
        // After the restart the saved grid flag shows in both the setting and the View menu.
        QVERIFY(app()->gridDefault());
        QVERIFY(gridChecked());
    }

    void cancelKeepsEverything()
    {
        QDir().mkpath(configFolder());
        const QByteArray content = "1\na\nb\nc\nd\n";
        writeFile(prefsFile(), content);
        QVERIFY(startRun());
        QPointer<PrefsWindow> prefs = openPrefs();
        // Edits before Cancel: a new key for colour 1, a wait on colour 2 and the grid unticked.
        play(prefs, "C1 q C2");
        prefs->gridCheckBox()->setChecked(false);
        QTest::mouseClick(prefs->cancelButton(), Qt::LeftButton);
        processDeletes();
        QVERIFY(!prefs);
        // Cancel leaves the file and the app's keys as they were.
        QCOMPARE(readFile(prefsFile()), content);
        QCOMPARE(keyControl(), (QStringList{"a", "b", "c", "d"}));

        // Reopened, the window starts again from the saved settings with no wait and no button
        // checked.
        prefs = openPrefs();
        QCOMPARE(captions(prefs), (QStringList{"a", "b", "c", "d"}));
        QVERIFY(prefs->gridCheckBox()->isChecked());
        QCOMPARE(prefs->waitingButton(), 0);
        QCOMPARE(pressed(prefs), QString("0000"));
    }

    void failedSaveKeepsTheOldFile()
    {
        QDir().mkpath(configFolder());
        const QByteArray content = "1\na\nb\nc\nd\n";
        writeFile(prefsFile(), content);
        QVERIFY(startRun());
        QPointer<PrefsWindow> prefs = openPrefs();
        play(prefs, "C1 q");
        {
            // The limit applies only inside this block, around the Save click, so writing the new
            // file fails.
            FileSizeLimit limit(1);
            QTest::mouseClick(prefs->saveButton(), Qt::LeftButton);
        }
        processDeletes();
        // Even after a failed save the window closes.
        QVERIFY(!prefs);
        QCOMPARE(readFile(prefsFile()), content);
        // No half-written file is left beside it.
        QCOMPARE(QDir(configFolder()).entryList({"*pixelwren.prefs*"}, QDir::Files | QDir::Hidden),
                 QStringList{"pixelwren.prefs"});
        // A single alert reports the failed save.
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].startsWith("The preferences could not be saved to"),
                 qPrintable(m_dialogs->alerts[0]));
        // The captured key is still in effect for this run although it was not written.
        QCOMPARE(keyControl(), (QStringList{"q", "b", "c", "d"}));
    }

    void aboutOpensOneWindow()
    {
        QVERIFY(startRun());
        QAction* about = mainWindow()->action(ActionId::AppleAbout);
        about->trigger();
        // A second trigger does not open a second window.
        about->trigger();
        QCOMPARE(aboutWindows().size(), 1);
        QPointer<AboutWindow> first = aboutWindows().first();
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), QString("About Pixelwren"));
        QCOMPARE(first->size(), QSize(300, 310));
        QVERIFY(first->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(first->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // The labels are found by object name; the name is shown in a 14-pixel bold font.
        auto* name = first->findChild<QLabel*>("StaticText1");
        QCOMPARE(name->text(), QString("Pixelwren"));
        QCOMPARE(name->font().pixelSize(), 14);
        QVERIFY(name->font().bold());
        QCOMPARE(first->findChild<QLabel*>("StaticText3")->text(), QString("Version 1.3"));
        auto* rights = first->findChild<QLabel*>("StaticText2");
        // The rights text is not empty and stays on one line.
        QVERIFY(!rights->text().isEmpty() && !rights->text().contains('\n'));
        QVERIFY(!first->findChild<QLabel*>("StaticText4")->text().isEmpty());

        // Closed, it is gone; the next About makes a fresh window.
        first->close();
        // Closing deletes the window once deletes are flushed, and the next About builds a new
        // one.
        processDeletes();
        QVERIFY(!first);
        QVERIFY(aboutWindows().isEmpty());
        about->trigger();
        QCOMPARE(aboutWindows().size(), 1);
        QVERIFY(aboutWindows().first()->isVisible());
        QCOMPARE(aboutWindows().first()->findChild<QLabel*>("StaticText3")->text(), QString("Version 1.3"));

        // Escape closes it, as it closes a dialog.
        QPointer<AboutWindow> second = aboutWindows().first();
        // Escape closes the window and deletes it, like a dialog.
        QTest::keyClick(second, Qt::Key_Escape);
        processDeletes();
        QVERIFY(!second);
    }

    void aboutPictureIsTheBackdrop()
    {
        QVERIFY(startRun());
        mainWindow()->action(ActionId::AppleAbout)->trigger();
        auto* canvas = aboutWindows().first()->findChild<QWidget*>("Canvas1");
        // The canvas is 128 by 128 pixels at (20, 0).
        QCOMPARE(canvas->geometry(), QRect(20, 0, 128, 128));
        const QImage shown = canvas->grab().toImage();
        const QPixmap picture = icon();
        // With no picture, three sample points must show the canvas background colour.
        if (picture.isNull()) {
            // No picture: the canvas shows only its background, and nothing fails.
            const QColor background = canvas->palette().color(canvas->backgroundRole());
            for (QPoint p : {QPoint(0, 0), QPoint(64, 64), QPoint(127, 127)})
                QCOMPARE(shown.pixelColor(p), background);
        } else {
            const QImage expected = picture.toImage();
            // Only fully opaque pixels of the picture are compared, since translucent ones are
            // blended with the background.
            for (QPoint p : {QPoint(0, 0), QPoint(64, 64)})
                if (qAlpha(expected.pixel(p)) == 255)
                    QCOMPARE(shown.pixelColor(p), expected.pixelColor(p));
        }
    }
};

PW_TEST_MAIN(TestPrefs)
#include "test_prefs.moc"
