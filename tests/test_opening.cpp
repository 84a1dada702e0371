// Opening another file while one is open (Open, Open Recent, drops), the
// files opened last, the open file changed by other programs, and the colour
// keys in the browser.
#include "app.h"
#include "chrpicker.h"
#include "editing.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "recentfiles.h"
#include "recoverykeeper.h"
#include "regioncontroller.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QUrl>

#include <cstdio>

#include <unistd.h>

using namespace pw;
using namespace pw::fixtures;

namespace {

/// Where the tiles of ines(1, 1) start.
constexpr int kInesTiles = 16400;
/// Long enough for the watch's pause after the last write, on a busy machine.
constexpr int kWatchWaitMs = 5000;
/// How long a second question would take to come, were there one.
constexpr int kQuietMs = 1200;

qint64 tileOffset(std::int32_t tile)
{
    return kInesTiles + (tile - 1) * kTileBytes;
}

/// What another program does to the open file.
void replaceFile(const QString& file, const QByteArray& bytes)
{
    const QString fresh = file + ".new";
    writeFile(fresh, bytes);
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(file).constData()) != 0)
        qFatal("cannot rename over %s", qPrintable(file));
}

/// Drags a file onto target and drops it there; false when target refused it.
bool dropOn(QWidget* target, const QUrl& url)
{
    QMimeData data;
    data.setUrls({url});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QMenu* recentMenu()
{
    return app()->menuBar()->findChild<QMenu*>(QStringLiteral("FileOpenRecent"));
}

/// The files File > Open Recent shows, top to bottom.
QStringList recentShown()
{
    QStringList files;
    for (QAction* item : recentMenu()->actions())
        if (item->objectName() == QLatin1String("FileOpenRecentItem"))
            files << QDir::fromNativeSeparators(item->toolTip());
    return files;
}

void openRecent(const QString& file)
{
    for (QAction* item : recentMenu()->actions())
        if (QDir::fromNativeSeparators(item->toolTip()) == file) {
            item->trigger();
            return;
        }
    QFAIL(qPrintable("not in Open Recent: " + file));
}

} // namespace

class TestOpening : public EditingTest {
    Q_OBJECT

    void openThroughMenu(const QString& file)
    {
        m_dialogs->openAnswers = {file};
        mainWindow()->action(ActionId::FileOpen)->trigger();
    }

    // What a Reload or Keep Mine question is about: the first one asked.
    void waitForQuestion() { QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->choiceTexts.size(), 1, kWatchWaitMs); }

private slots:
    void init()
    {
        // Work kept by one test is no business of the next.
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
        installDialogs();
        QFile::remove(RecentFiles::listPath());
    }
    void cleanup()
    {
        endRun();
        emptyFolder();
    }

    // Every way of opening another file starts it afresh, as start-up does.
    void openAnotherFile_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"Open", "Open Recent", "drop on the window", "drop on the browser"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void openAnotherFile()
    {
        QFETCH(QString, how);
        const QString first = path("first.chr");
        const QString second = path("second.nes");
        writeFile(first, pattern(8192));
        writeFile(second, ines(1, 1));
        QVERIFY(startWith(second));
        QVERIFY(startWith(first));
        MainWindow* w = mainWindow();
        CHRPicker* picker = chrPicker();
        w->document().pickTile(0, 300);
        w->document().pickTile(1, 301);
        picker->scrollBar()->setValue(picker->scrollBar()->maximum());
        QVERIFY(picker->scrollBar()->value() > 0);
        QVERIFY(w->document().undoStack()->count() > 0);

        if (how == "Open")
            openThroughMenu(second);
        else if (how == "Open Recent")
            openRecent(second);
        else
            QVERIFY(dropOn(how.endsWith("window") ? static_cast<QWidget*>(w) : picker, QUrl::fromLocalFile(second)));
        QTRY_COMPARE(w->document().path(), second);

        QCOMPARE(w->document().core().location(), kInesTiles);
        QCOMPARE(w->document().core().total(), 512);
        for (int box = 0; box < kBoxCount; ++box) {
            QCOMPARE(w->document().box(box).tile, box + 1);
            QCOMPARE(w->document().box(box).pixels, w->document().core().bank().pixels(box + 1));
        }
        QCOMPARE(w->state().nextBox(), 0);
        QCOMPARE(picker->scrollBar()->value(), 0);
        QCOMPARE(w->document().undoStack()->count(), 0);
        QVERIFY(!w->action(ActionId::EditUndo)->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("second.nes[*] \u2014 Pixelwren"));
        QVERIFY(!w->isWindowModified());
        QCOMPARE(recentShown(), (QStringList{second, first}));
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(m_dialogs->saveChoiceQuestions.isEmpty()); // nothing unsaved, nothing to ask
    }

    // A drop of anything but a local file is not taken.
    void dropOfNoFileIsRefused()
    {
        writeFile(path("a.chr"), pattern(8192));
        QVERIFY(startWith(path("a.chr")));
        QVERIFY(!dropOn(mainWindow(), QUrl("https://example.com/b.chr")));
        QVERIFY(!dropOn(chrPicker(), QUrl("https://example.com/b.chr")));
        QTest::qWait(50);
        QCOMPARE(mainWindow()->document().path(), path("a.chr"));
    }

    // The unsaved work is asked about before another file is opened.
    void unsavedWorkFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Cancel") << int(Dialogs::SaveChoice::Cancel) << false << false;
        QTest::newRow("Don't Save") << int(Dialogs::SaveChoice::Discard) << true << false;
        QTest::newRow("Save") << int(Dialogs::SaveChoice::Save) << true << true;
    }
    void unsavedWorkFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        const QString file = path("a.chr");
        writeFile(file, pattern(8192));
        writeFile(path("b.chr"), pattern(8192, 1));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(7, stripes());
        w->document().setBoxPixels(1, filled(3),
                                   QStringLiteral("Paste")); // box 1 shows tile 2; painted, not put in the bank
        const TileBank bank = w->document().core().bank();

        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice(answer)};
        openThroughMenu(path("b.chr"));
        waitForSave();
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);
        QVERIFY2(m_dialogs->saveChoiceQuestions[0].startsWith(
                     "Do you want to save the tiles you changed in \"a.chr\" before opening another file?"),
                 qPrintable(m_dialogs->saveChoiceQuestions[0]));
        QCOMPARE(w->document().path(), opened ? path("b.chr") : file);
        const QByteArray expected
            = saved ? withTile(withTile(pattern(8192), 6 * kTileBytes, stripes()), kTileBytes, filled(3))
                    : pattern(8192);
        QCOMPARE(readFile(file), expected);
        if (!opened) {
            QVERIFY(w->document().core().bank() == bank);
            QCOMPARE(w->document().box(1).pixels, filled(3));
            QVERIFY(w->isWindowModified());
        }
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // A file that cannot be opened leaves the open one as it was, work and all,
    // and the message does not say the program ends.
    void refusedFileLeavesTheOpenOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // empty: declined, no message
        QByteArray nes2 = ines(1, 1);
        nes2[7] = char(0x08);
        QTest::newRow("not a ROM") << "file" << pattern(8193)
                                   << "8,193 bytes is not a whole number of 8 KiB banks, and there is no NES header";
        QTest::newRow("NES 2.0 cut short") << "file" << nes2.left(24000)
                                           << "it is cut short: its NES 2.0 header needs 24,592 bytes, but the file "
                                              "has 24,000 bytes";
        QTest::newRow("missing") << "missing" << QByteArray() << "there is no such file";
        QTest::newRow("a folder") << "folder" << QByteArray()
                                  << "it cannot be opened for reading and writing: it is a folder, not a regular file";
        QTest::newRow("PRG only, declined") << "file" << ines(1, 0) << "";
        // Memory that runs out while the file is read is a refusal, not the
        // end of the run with the work in it (was an abort).
        QTest::newRow("no memory to hold it")
            << "no memory" << ines(2, 1) << "there is not enough memory to hold its 40,976 bytes";
    }
    void refusedFileLeavesTheOpenOne()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString file = path("a.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(7, stripes());
        w->document().pickTile(2, 9);
        w->document().setBoxPixels(1, filled(3), QStringLiteral("Paste"));
        QVERIFY(w->files().recovery().writeNow());
        const TileBank bank = w->document().core().bank();
        std::array<BoxContent, kBoxCount> boxes;
        for (int b = 0; b < kBoxCount; ++b)
            boxes[b] = w->document().box(b);
        const int steps = w->document().undoStack()->count();

        const QString refused = path("refused");
        if (kind == "file" || kind == "no memory")
            writeFile(refused, content);
        if (kind == "folder")
            QVERIFY(QDir().mkpath(refused));
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Discard};
        m_dialogs->questionAnswers = {Dialogs::No}; // to editing PRG banks as tiles
        if (kind == "no memory")
            FailAllocationsFrom(std::size_t(content.size()));
        const auto memoryBack = qScopeGuard([] { FailAllocationsFrom(0); });
        QVERIFY(!w->files().openFromUser(refused));
        FailAllocationsFrom(0);

        // Named and explained, without the end of the run that start-up adds.
        const QString told = "The file \"refused\" cannot be opened: " + reason + ".";
        QCOMPARE(m_dialogs->alerts, reason.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(w->document().path(), file);
        QCOMPARE(w->windowTitle(), QStringLiteral("a.chr[*] \u2014 Pixelwren"));
        QVERIFY(w->document().core().bank() == bank);
        for (int b = 0; b < kBoxCount; ++b)
            QCOMPARE(w->document().box(b), boxes[b]);
        QCOMPARE(w->document().undoStack()->count(), steps);
        QVERIFY(w->isWindowModified());
        // Given up only for another file: while it is still shown, a crash must not lose it.
        QVERIFY(QFile::exists(RecoveryKeeper::pathFor(file)));
        QCOMPARE(recentShown(), QStringList{file});
        // The file is still watched, and saved where it was.
        w->files().save();
        waitForSave();
        QCOMPARE(readFile(file), withTile(pattern(8192), 6 * kTileBytes, stripes()));
    }

    // The eight files opened last, newest first, kept between runs.
    void recentFiles()
    {
        QStringList files;
        for (int i = 0; i < 10; ++i) {
            files << path(QStringLiteral("r%1.chr").arg(i));
            writeFile(files.last(), pattern(8192, i));
        }
        QVERIFY(startWith(files[0]));
        for (int i = 1; i < files.size(); ++i)
            QVERIFY(mainWindow()->files().openFromUser(files[i]));
        QStringList expected;
        for (int i = 9; i >= 2; --i)
            expected << files[i];
        QCOMPARE(recentShown(), expected);
        QCOMPARE(recentMenu()->actions().first()->text(), QStringLiteral("&1 r9.chr"));

        // Opened again, a file moves to the top rather than showing twice.
        QVERIFY(mainWindow()->files().openFromUser(files[5]));
        expected.move(expected.indexOf(files[5]), 0);
        QCOMPARE(recentShown(), expected);

        app()->closeWindows();
        QVERIFY(startWith(files[5]));
        QCOMPARE(recentShown(), expected);

        QAction* clear = mainWindow()->action(ActionId::FileClearRecent);
        QVERIFY(clear->isEnabled());
        clear->trigger();
        QCOMPARE(recentShown(), QStringList());
        QVERIFY(!mainWindow()->action(ActionId::FileClearRecent)->isEnabled());
        QVERIFY(startWith(files[1]));
        QCOMPARE(recentShown(), QStringList{files[1]});
    }

    void recentFileThatHasGone()
    {
        const QString gone = path("gone.chr");
        writeFile(gone, pattern(8192));
        writeFile(path("a.chr"), pattern(8192, 1));
        QVERIFY(startWith(gone));
        QVERIFY(startWith(path("a.chr")));
        QVERIFY(QFile::remove(gone));
        openRecent(gone);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].contains(QDir::toNativeSeparators(gone))
                     && m_dialogs->alerts[0].contains("removed from Open Recent"),
                 qPrintable(m_dialogs->alerts[0]));
        QCOMPARE(recentShown(), QStringList{path("a.chr")});
        QCOMPARE(mainWindow()->document().path(), path("a.chr"));
        app()->closeWindows();
        QVERIFY(startWith(path("a.chr")));
        QCOMPARE(recentShown(), QStringList{path("a.chr")});
    }

    // What was set for the file before does not carry over to the next one.
    void nothingCarriesOverToTheNextFile()
    {
        writeFile(path("a.nes"), ines(1, 1));
        writeFile(path("b.nes"), ines(1, 1));
        QVERIFY(startWith(path("a.nes")));
        MainWindow* w = mainWindow();
        w->action(ActionId::ViewWholeFile)->trigger();
        QCOMPARE(w->document().core().location(), 0);
        QVERIFY(w->files().openFromUser(path("b.nes")));
        QCOMPARE(w->document().core().location(), kInesTiles);
        QVERIFY(!w->action(ActionId::ViewWholeFile)->isChecked());
        QVERIFY(!w->region().regionMovable()); // an iNES file's tiles lie where its header puts them
    }

    // Read-only belongs to the file opened: its title and its Save item follow it.
    void readOnlyFollowsTheFileOpened()
    {
        const QString locked = path("locked.chr");
        writeFile(locked, pattern(8192));
        writeFile(path("a.chr"), pattern(8192, 1));
        const bool root = ::geteuid() == 0;
        if (root ? QProcess::execute("chattr", {"+i", locked}) != 0
                 : !QFile::setPermissions(locked, QFileDevice::ReadOwner))
            QSKIP("cannot lock a file here");
        const auto unlock = qScopeGuard([&] {
            if (root)
                QProcess::execute("chattr", {"-i", locked});
        });
        QVERIFY(startWith(path("a.chr")));
        MainWindow* w = mainWindow();
        m_dialogs->choiceAnswers = {0};
        QVERIFY(w->files().openFromUser(locked));
        QCOMPARE(w->windowTitle(), QStringLiteral("locked.chr (read-only)[*] \u2014 Pixelwren"));
        QVERIFY(w->action(ActionId::FileSave)->isEnabled()); // it goes to Save As
        QVERIFY(w->files().openFromUser(path("a.chr")));
        QCOMPARE(w->windowTitle(), QStringLiteral("a.chr[*] \u2014 Pixelwren"));
        QVERIFY(w->action(ActionId::FileSave)->isEnabled());
    }

    // --- the open file and other programs -----------------------------------

    // Each change is told once, however many writes it took, in its own words.
    void changeToldOncePerBurst_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("words");
        QTest::newRow("rewritten in place") << "in place"
                                            << "has been changed by another program";
        QTest::newRow("replaced") << "replaced"
                                  << "has been replaced by another file";
        QTest::newRow("deleted") << "deleted"
                                 << "has been deleted by another program";
    }
    void changeToldOncePerBurst()
    {
        QFETCH(QString, change);
        QFETCH(QString, words);
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file));
        commit(9, stripes()); // unsaved work: the user is asked
        // A build writes its output in several steps.
        for (int step = 1; step <= 3; ++step) {
            const QByteArray bytes = withTile(ines(1, 1), tileOffset(step), filled(step));
            if (change == "in place")
                writeFile(file, bytes);
            else
                replaceFile(file, bytes);
            QTest::qWait(100);
        }
        if (change == "deleted")
            QVERIFY(QFile::remove(file));
        const QStringList& told = change == "deleted" ? m_dialogs->alerts : m_dialogs->choiceTexts;
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, kWatchWaitMs);
        QVERIFY2(told[0].startsWith("The file \"rom.nes\" " + words), qPrintable(told[0]));
        if (change != "deleted")
            QCOMPARE(m_dialogs->choiceButtons[0], (QStringList{"Reload", "Keep Mine"}));

        // Other files coming and going in the folder are no news about this one.
        writeFile(path("rom.lst"), "listing");
        QTest::qWait(kQuietMs);
        QCOMPARE(m_dialogs->alerts.size() + m_dialogs->choiceTexts.size(), 1);
    }

    // Reload takes the file's tiles as one step; a box with pixels of its own keeps them.
    void reload_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten in place") << "in place";
        QTest::newRow("replaced") << "replaced";
    }
    void reload()
    {
        QFETCH(QString, change);
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        const TilePixels original9 = w->document().core().bank().pixels(9);
        commit(9, stripes()); // box 0 shows tile 9, committed
        w->document().setBoxPixels(1, filled(1), QStringLiteral("Paste")); // box 1 (tile 2) painted, not committed
        const TilePixels box2Before = w->document().box(2).pixels; // box 2 shows tile 3, unedited
        const TileBank before = w->document().core().bank();
        const int steps = w->document().undoStack()->count();

        QByteArray theirs = withTile(ines(1, 1), tileOffset(2), filled(2));
        theirs = withTile(theirs, tileOffset(3), filled(3));
        theirs = withTile(theirs, tileOffset(20), filled(2));
        m_dialogs->choiceAnswers = {0};
        if (change == "in place")
            writeFile(file, theirs);
        else
            replaceFile(file, theirs);
        waitForQuestion();

        QCOMPARE(w->document().core().bank().pixels(2), filled(2));
        QCOMPARE(w->document().core().bank().pixels(3), filled(3));
        QCOMPARE(w->document().core().bank().pixels(20), filled(2));
        QCOMPARE(w->document().core().bank().pixels(9), original9); // the file's tile 9: the commit is given up
        QCOMPARE(w->document().box(0).pixels, original9); // followed its tile: no pixels of its own
        QCOMPARE(w->document().box(1).pixels, filled(1));
        QCOMPARE(w->document().box(2).pixels, filled(3));
        QVERIFY(!w->document().core().isModified());
        QCOMPARE(w->document().undoStack()->count(), steps + 1);

        w->document().undo();
        QVERIFY(w->document().core().bank() == before);
        QCOMPARE(w->document().box(0).pixels, stripes());
        QCOMPARE(w->document().box(2).pixels, box2Before);
        QCOMPARE(m_dialogs->choiceTexts.size(), 1);
    }

    // Keep Mine keeps the tiles shown; Save then puts them into the changed
    // file, keeping what the other program wrote outside them.
    void keepMine_data() { reload_data(); }
    void keepMine()
    {
        QFETCH(QString, change);
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(9, stripes());
        const TileBank mine = w->document().core().bank();

        QByteArray theirs = ines(1, 1);
        theirs.replace(100, 4, "CODE"); // their program
        theirs = withTile(theirs, tileOffset(20), filled(2));
        m_dialogs->choiceAnswers = {1};
        if (change == "in place")
            writeFile(file, theirs);
        else
            replaceFile(file, theirs);
        waitForQuestion();
        QVERIFY(w->document().core().bank() == mine);
        QVERIFY(w->isWindowModified());

        w->files().save();

        waitForSave();
        QVERIFY(m_dialogs->questions.isEmpty());
        QVERIFY(m_dialogs->saveSuggestions.isEmpty());
        QVERIFY(m_dialogs->alerts.isEmpty());
        QByteArray expected = withTile(theirs, tileOffset(9), stripes());
        expected = withTile(expected, tileOffset(20), mine.pixels(20));
        QCOMPARE(readFile(file), expected);
        QVERIFY(!w->isWindowModified());
        // Our own save is no news.
        QTest::qWait(kQuietMs);
        QCOMPARE(m_dialogs->choiceTexts.size(), 1);
    }

    // Kept over a file whose tiles are elsewhere now, the tiles can only go to
    // another file; the changed file is left to its program.
    void keepMineOverAnotherLayout()
    {
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(9, stripes());
        const QByteArray theirs = ines(2, 1);
        m_dialogs->choiceAnswers = {1};
        writeFile(file, theirs);
        waitForQuestion();
        QCOMPARE(w->document().core().location(), kInesTiles);

        // Another file in the folder: no new question about the same change.
        writeFile(path("rom.lst"), "listing");
        QTest::qWait(kQuietMs);
        QCOMPARE(m_dialogs->choiceTexts.size(), 1);

        m_dialogs->saveAnswers = {path("copy.nes")};
        w->files().save();
        waitForSave();
        QCOMPARE(m_dialogs->saveSuggestions.size(), 1);
        QCOMPARE(readFile(file), theirs);
        QCOMPARE(readFile(path("copy.nes")), withTile(ines(1, 1), tileOffset(9), stripes()));
        QCOMPARE(w->document().path(), path("copy.nes"));

        // Saves of the copy go into it.
        commit(10, filled(1));
        w->files().save();
        waitForSave();
        QCOMPARE(m_dialogs->saveSuggestions.size(), 1);
        QCOMPARE(readFile(path("copy.nes")).mid(tileOffset(10), kTileBytes), encoded(filled(1)));
    }

    // The need for Save As belongs to the changed file, not to the next one opened.
    void anotherFileAfterKeepMineSavesInPlace()
    {
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        writeFile(path("b.chr"), pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(9, stripes());
        m_dialogs->choiceAnswers = {1};
        writeFile(file, ines(2, 1));
        waitForQuestion();
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Discard};
        QVERIFY(w->files().openFromUser(path("b.chr")));
        commit(1, stripes());
        w->files().save();
        waitForSave();
        QVERIFY(m_dialogs->saveSuggestions.isEmpty());
        QCOMPARE(readFile(path("b.chr")), withTile(pattern(8192), 0, stripes()));
    }

    // Reload into a file whose tiles are elsewhere now, or that has been
    // emptied, cannot be one undo step: with work unsaved it is refused and
    // the work stays (for Save As); with nothing unsaved it is a new file.
    void reloadAnotherLayoutOrEmptied_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QString>("alert"); // empty for none
        const QString otherLayout = "now keeps its tiles in another place, so it was not read again";
        const QString emptied = "could not be read again: the file is empty";
        QTest::newRow("another layout, work unsaved") << ines(2, 2) << true << otherLayout;
        QTest::newRow("another layout, nothing unsaved") << ines(2, 2) << false << "";
        QTest::newRow("emptied, work unsaved (was wiped)") << QByteArray() << true << emptied;
        QTest::newRow("emptied, nothing unsaved") << QByteArray() << false << emptied;
    }
    void reloadAnotherLayoutOrEmptied()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(bool, unsaved);
        QFETCH(QString, alert);
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        if (unsaved) {
            commit(9, stripes());
            QVERIFY(w->files().recovery().writeNow());
        }
        const TileBank before = w->document().core().bank();
        const int steps = w->document().undoStack()->count();
        m_dialogs->choiceAnswers = {0};
        writeFile(file, theirs);
        if (alert.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(w->document().core().location(), 2 * 16384 + 16, kWatchWaitMs);
            QCOMPARE(w->document().core().total(), 1024);
            QVERIFY(!w->isWindowModified());
            QVERIFY2(chrPicker()->statusLine()->text().startsWith("Changed on disk, read again: "),
                     qPrintable(chrPicker()->statusLine()->text()));
            QVERIFY(m_dialogs->choiceTexts.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->alerts.size(), 1, kWatchWaitMs);
        QVERIFY2(m_dialogs->alerts[0].contains("\"rom.nes\" " + alert), qPrintable(m_dialogs->alerts[0]));
        QCOMPARE(m_dialogs->choiceTexts.size(), unsaved ? 1 : 0);
        QVERIFY(w->document().core().bank() == before);
        QCOMPARE(w->document().core().location(), kInesTiles);
        QCOMPARE(w->isWindowModified(), unsaved);
        QCOMPARE(w->document().undoStack()->count(), steps);
        QVERIFY(w->files().recovery().writeNow());
        QCOMPARE(QFileInfo::exists(RecoveryKeeper::pathFor(file)), unsaved);
        if (!unsaved)
            return;
        // The tiles can only go to another file now.
        m_dialogs->saveAnswers = {path("copy.nes")};
        w->files().save();
        waitForSave();
        QCOMPARE(m_dialogs->saveSuggestions.size(), 1);
        QCOMPARE(readFile(file), theirs);
        QCOMPARE(readFile(path("copy.nes")), withTile(ines(1, 1), tileOffset(9), stripes()));
    }

    // With nothing unsaved the file is read again at once, as one undo step,
    // and the status line says so: a question with one sensible answer is
    // only in the way. It is shown as the user chose to see it: PRG banks as
    // tiles without asking again, tiles from the byte the user moved them to.
    void reloadKeepsHowTheFileIsShown_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("changedTileAt");
        QTest::newRow("nothing unsaved, not asked")
            << "as opened" << ines(1, 1) << kInesTiles << kInesTiles + kTileBytes;
        QTest::newRow("tiles from the whole file") << "whole file" << ines(1, 1) << 0 << kInesTiles + kTileBytes;
        QTest::newRow("PRG banks as tiles") << "PRG" << ines(1, 0) << 16 << 16 + kTileBytes;
    }
    void reloadKeepsHowTheFileIsShown()
    {
        QFETCH(QString, shown);
        QFETCH(QByteArray, content);
        QFETCH(int, location);
        QFETCH(int, changedTileAt);
        const QString file = path("rom.nes");
        writeFile(file, content);
        QVERIFY(startWith(file, {Dialogs::Yes}));
        MainWindow* w = mainWindow();
        if (shown == "whole file")
            w->action(ActionId::ViewWholeFile)->trigger();
        QCOMPARE(w->document().core().location(), location);
        const std::int32_t total = w->document().core().total();
        const int questions = m_dialogs->questions.size();
        writeFile(file, withTile(content, changedTileAt, filled(2)));
        const std::int32_t changed = (changedTileAt - location) / kTileBytes + 1;
        QTRY_COMPARE_WITH_TIMEOUT(w->document().core().bank().pixels(changed), filled(2), kWatchWaitMs);
        QVERIFY(m_dialogs->choiceTexts.isEmpty());
        QVERIFY2(chrPicker()->statusLine()->text().startsWith("Changed on disk, read again (Undo goes back): "),
                 qPrintable(chrPicker()->statusLine()->text()));
        QCOMPARE(w->document().core().location(), location);
        QCOMPARE(w->document().core().total(), total);
        QCOMPARE(w->action(ActionId::ViewWholeFile)->isChecked(), shown == "whole file");
        QCOMPARE(w->document().core().bank().pixels((changedTileAt - location) / kTileBytes + 1), filled(2));
        QCOMPARE(w->document().undoStack()->count(), 1);
        QCOMPARE(m_dialogs->questions.size(), questions);
        QVERIFY(!w->document().core().isModified());
    }

    // After Save As the copy is the file watched; the original is no longer ours.
    void saveAsWatchesTheCopy()
    {
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(9, stripes());
        m_dialogs->saveAnswers = {path("copy.nes")};
        w->action(ActionId::FileSaveAs)->trigger();
        QCOMPARE(w->document().path(), path("copy.nes"));
        QCOMPARE(recentShown(), (QStringList{path("copy.nes"), file}));
        commit(10, stripes()); // unsaved work: a change is asked about

        writeFile(file, ines(1, 1, 0));
        QTest::qWait(kQuietMs);
        QVERIFY(m_dialogs->choiceTexts.isEmpty());
        writeFile(path("copy.nes"), ines(1, 1, 0));
        waitForQuestion();
        QVERIFY(m_dialogs->choiceTexts[0].startsWith("The file \"copy.nes\""));
    }

    // --- keys -------------------------------------------------------------------

    // The colour keys reach the main window while the browser has the focus;
    // with Ctrl or Alt a key is a command there as in the window.
    void colourKeysInTheBrowser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("colour");
        QTest::newRow("x") << "x" << int(Qt::NoModifier) << 1;
        QTest::newRow("C") << "C" << int(Qt::ShiftModifier) << 2;
        QTest::newRow("v") << "v" << int(Qt::NoModifier) << 3;
        QTest::newRow("another key") << "q" << int(Qt::NoModifier) << 2;
        QTest::newRow("Alt+x") << "x" << int(Qt::AltModifier) << 2;
        QTest::newRow("Ctrl+x") << "x" << int(Qt::ControlModifier) << 2;
    }
    void colourKeysInTheBrowser()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, colour);
        writeFile(path("a.chr"), pattern(8192));
        QVERIFY(startWith(path("a.chr")));
        mainWindow()->state().setPen(2);
        const int key = Qt::Key_A + (text.toUpper()[0].unicode() - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(chrPicker(), &press);
        QCOMPARE(mainWindow()->state().pen(), colour);
    }
};

PW_TEST_MAIN(TestOpening)
#include "test_opening.moc"
