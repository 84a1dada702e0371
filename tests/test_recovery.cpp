// Work that survives a kill, and saves that survive other programs.
#include "app.h"
#include "editcommand.h"
#include "editing.h"
#include "filecontroller.h"
#include "filename.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "patch.h"
#include "projectfile.h"
#include "recovery.h"
#include "recoverykeeper.h"
#include "scripteddialogs.h"
#include "signalwatcher.h"
#include "testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace pw;
using namespace pw::fixtures;

namespace {

TileBytes tileBytes(const TilePixels& pixels)
{
    TileBytes bytes;
    EncodeCHR(pixels.data(), bytes.data());
    return bytes;
}

/// Where the instance with process id pid keeps its work on file.
QString recoveryOf(const QString& file, qint64 pid)
{
    QString name = RecoveryKeeper::pathFor(file);
    const QString own = QStringLiteral("-%1.recovery").arg(QCoreApplication::applicationPid());
    return name.replace(own, QStringLiteral("-%1.recovery").arg(pid));
}

/// What an instance that was killed with tile changed left: the work on the
/// raw CHR file as it held content, its boxes showing tiles 1 to 4 unedited.
void leaveRecovery(const QString& file, qint64 pid, const QByteArray& content, std::int32_t tile,
                   const TilePixels& pixels)
{
    RecoveryData data;
    data.path = QFile::encodeName(QFileInfo(file).canonicalFilePath()).toStdString();
    data.fileSize = content.size();
    data.fileHash
        = ContentHash(reinterpret_cast<const std::uint8_t*>(content.constData()), std::size_t(content.size()));
    data.tiles = {{tile, tileBytes(pixels)}};
    for (int b = 0; b < 4; ++b)
        std::copy_n(content.constData() + b * kTileBytes, kTileBytes, data.boxes[b].pixels.begin());
    for (int b = 0; b < 4; ++b)
        data.boxes[b].tile = b + 1;
    QDir().mkpath(RecoveryKeeper::folder());
    writeFile(recoveryOf(file, pid), QByteArray::fromStdString(FormatRecovery(data)));
}

/// The copies of declined work set aside in the recovery folder.
QStringList setAside()
{
    return QDir(RecoveryKeeper::folder()).entryList({"discarded-*"}, QDir::Files);
}

/// Tile number tile of a raw CHR file.
TileBytes tileBytesOf(const QByteArray& chr, std::int32_t tile)
{
    TileBytes bytes{};
    std::copy_n(chr.constData() + (tile - 1) * kTileBytes, kTileBytes, bytes.begin());
    return bytes;
}

/// A project's text with what a line format must survive: line breaks, quotes, '%'.
const std::string kArrangedProject = "{\n  \"name\": \"100% \\\"hero\\\"\"\r\n}\n";

/// A process id no process has: above the kernel's largest.
constexpr qint64 kEndedPid = 99999999;

} // namespace

class TestRecovery : public EditingTest {
    Q_OBJECT

    // Runs the event loop until the run ends by itself; false when it did not within a second.
    static bool runEnds()
    {
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stillRunning.start(1000);
        return QCoreApplication::exec() == 0;
    }

private slots:
    void initTestCase()
    {
        // The test harness catches SIGTERM for its crash reports once the
        // application exists; the run must see it as the editor does.
        SignalWatcher::catchSignals();
    }

    void init()
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
        installDialogs();
    }
    void cleanup()
    {
        endRun();
        emptyFolder();
    }

    void recoveryTextRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("whole");
        RecoveryData data;
        data.path = "/roms/game name.nes";
        data.fileSize = 24592;
        data.fileHash = 0x0123456789abcdefULL;
        data.tiles = {{1, tileBytes(stripes())}, {512, tileBytes(filled(3))}};
        data.boxes[2] = {7, tileBytes(filled(1))};
        const QByteArray text = QByteArray::fromStdString(FormatRecovery(data));
        QTest::newRow("whole") << text << true;
        QTest::newRow("cut before the last line") << text.left(text.lastIndexOf("end")) << false;
        QTest::newRow("cut in a tile line") << text.left(60) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("another program's file") << QByteArray("hello\nend\n") << false;
        QTest::newRow("tile 0") << QByteArray(text).replace("tile 1 ", "tile 0 ") << false;
        QTest::newRow("box 4") << QByteArray(text).replace("box 3 ", "box 4 ") << false;
        QTest::newRow("short hex") << QByteArray(text).replace("tile 512 ", "tile 512 0") << false;
        QTest::newRow("text after the end") << text + "tile 2 00\n" << false;
        RecoveryData moved = data;
        moved.regionStart = 33;
        const QByteArray movedText = QByteArray::fromStdString(FormatRecovery(moved));
        QTest::newRow("region moved") << movedText << true;
        QTest::newRow("region not a number") << QByteArray(movedText).replace("region 33", "region $21") << false;
        // A name is bytes: any of them, a line break too, must come back.
        RecoveryData oddName = data;
        oddName.path = "/roms/two\nlines %41\r.nes";
        const QByteArray oddText = QByteArray::fromStdString(FormatRecovery(oddName));
        QTest::newRow("file name with a line break") << oddText << true;
        QTest::newRow("broken escape in the name") << QByteArray(oddText).replace("%0a", "%0") << false;
        QTest::newRow("content not a number") << QByteArray(text).replace("content 24592", "content x") << false;
        QTest::newRow("short content hash") << QByteArray(text).replace("0123456789abcdef", "0123") << false;
        RecoveryData untitled = data;
        untitled.path.clear();
        untitled.untitledName = "Untitled (patched from two\nlines.nes)";
        untitled.suggestedPath = "/roms/two\nlines (patched).nes";
        const QByteArray untitledText = QByteArray::fromStdString(FormatRecovery(untitled));
        QTest::newRow("untitled") << untitledText << true;
        // Its bytes are told from others by their content alone.
        QTest::newRow("untitled without content")
            << QByteArray(untitledText).replace("content 24592 0123456789abcdef\n", "") << false;
        QTest::newRow("untitled and a file") << QByteArray(untitledText).replace("suggest", "file") << false;
        QTest::newRow("a suggestion for a file") << QByteArray(text).replace("content", "suggest /x\ncontent") << false;
        // The project's lines, quotes and '%' must not break the line format.
        RecoveryData arranged = data;
        arranged.project = kArrangedProject;
        const QByteArray arrangedText = QByteArray::fromStdString(FormatRecovery(arranged));
        QTest::newRow("unsaved arrangements") << arrangedText << true;
        QTest::newRow("broken escape in the arrangements") << QByteArray(arrangedText).replace("%0a", "%0") << false;
        QTest::newRow("arrangements twice")
            << QByteArray(arrangedText).replace("\nend\n", "\nproject {}\nend\n") << false;
        QTest::newRow("arrangements after the end") << text + "project {}\n" << false;
        // As this version wrote it before arrangements were kept: read the same,
        // with none.
        QTest::newRow("written before arrangements were kept")
            << QByteArray("pixelwren-recovery 2\nfile /roms/game%25.nes\ncontent 24592 0123456789abcdef\n"
                          "tile 5 "
                          + QByteArray(32, 'f')
                          + "\n"
                            "box 0 0 "
                          + QByteArray(32, '0') + "\nbox 1 0 " + QByteArray(32, '0')
                          + "\n"
                            "box 2 7 "
                          + QByteArray(32, '1') + "\nbox 3 0 " + QByteArray(32, '0') + "\nend\n")
            << true;
    }
    void recoveryTextRoundTrips()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, whole);
        const auto parsed = ParseRecovery(std::string_view(text.constData(), std::size_t(text.size())));
        QCOMPARE(parsed.has_value(), whole);
        if (whole)
            QCOMPARE(FormatRecovery(*parsed), text.toStdString());
        if (whole && QTest::currentDataTag() == QByteArray("file name with a line break"))
            QCOMPARE(parsed->path, std::string("/roms/two\nlines %41\r.nes"));
        if (whole)
            QCOMPARE(parsed->project, QTest::currentDataTag() == QByteArray("unsaved arrangements")
                                          ? std::optional<std::string>(kArrangedProject)
                                          : std::nullopt);
        if (QTest::currentDataTag() == QByteArray("written before arrangements were kept")) {
            QCOMPARE(parsed->path, std::string("/roms/game%.nes"));
            QCOMPARE(parsed->tiles.size(), std::size_t(1));
            QCOMPARE(parsed->boxes[2].tile, 7);
        }
    }

    // What an older version kept is still offered: its name written raw, no
    // record of the file's content.
    void olderRecoveryTextIsRead()
    {
        const QByteArray text
            = "pixelwren-recovery 1\nfile /roms/a%41 b.nes\ntile 3 " + QByteArray(32, 'f') + "\nend\n";
        const auto parsed = ParseRecovery(std::string_view(text.constData(), std::size_t(text.size())));
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->path, std::string("/roms/a%41 b.nes"));
        QCOMPARE(parsed->fileSize, std::int64_t(-1));
        QCOMPARE(parsed->tiles.size(), std::size_t(1));
        const std::uint8_t any[2] = {1, 2};
        QCOMPARE(int(FitOfRecovery(*parsed, any, 2)), int(RecoveryFit::Fits));
    }

    // SIGTERM with committed and uncommitted work: the run ends cleanly, the
    // next start offers the work back, and restoring gives the bank and the
    // boxes as they were, as one undo step.
    void workSurvivesTermination()
    {
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(9, stripes());
        w->document().pickTile(1, 3);
        w->document().setBoxPixels(1, filled(2), QStringLiteral("Paste")); // painted, not committed
        const TileBank bank = w->document().core().bank();
        std::array<TilePixels, 4> boxes;
        for (int b = 0; b < 4; ++b)
            boxes[b] = w->document().box(b).pixels;

        ::raise(SIGTERM);
        QVERIFY(runEnds());
        QCOMPARE(readFile(file), pattern(8192)); // the file is not written by a kill
        QVERIFY(QFileInfo::exists(RecoveryKeeper::pathFor(file)));

        QVERIFY(startWith(file, {Dialogs::Yes}));
        w = mainWindow();
        QCOMPARE(m_dialogs->questions.size(), 1);
        // Return restores: a hurried key press must not give the work up.
        QCOMPARE(m_dialogs->offers, m_dialogs->questions);
        QVERIFY(m_dialogs->questions.first().contains("\"rom.chr\""));
        QVERIFY(w->document().core().bank() == bank);
        for (int b = 0; b < 4; ++b)
            QCOMPARE(w->document().box(b).pixels, boxes[b]);
        QCOMPARE(w->document().box(1).tile, 3);
        QVERIFY(w->isWindowModified());
        w->document().undo();
        QVERIFY(!w->document().core().isModified());

        // A clean Quit with nothing to save leaves nothing to recover.
        QVERIFY(QFileInfo::exists(RecoveryKeeper::pathFor(file)));
        w->files().quit();
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));
    }

    // A patch's result killed before its first save comes back at the next
    // start as it was: its bytes kept beside the work, the edits on them.
    void untitledSurvivesTermination_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("restored") << int(Dialogs::Yes) << false;
        QTest::newRow("declined") << int(Dialogs::No) << false;
        QTest::newRow("kept bytes damaged") << int(Dialogs::Yes) << true;
    }
    void untitledSurvivesTermination()
    {
        QFETCH(int, answer);
        QFETCH(bool, damaged);
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        QByteArray patched = pattern(8192);
        patched[40] = 0x7E;
        const auto vectorOf = [](const QByteArray& b) { return std::vector<std::uint8_t>(b.begin(), b.end()); };
        const Result<std::vector<std::uint8_t>> made = CreateIps(vectorOf(pattern(8192)), vectorOf(patched));
        QVERIFY(made);
        const std::vector<std::uint8_t>& patch = made.value;
        writeFile(path("fix.ips"), QByteArray(reinterpret_cast<const char*>(patch.data()), qsizetype(patch.size())));
        m_dialogs->openAnswers = {path("fix.ips")};
        w->action(ActionId::FileApplyPatch)->trigger();
        QVERIFY(w->document().isUntitled());
        commit(9, stripes());
        w->document().pickTile(1, 4);
        w->document().setBoxPixels(1, filled(2), QStringLiteral("Paste")); // painted, not committed
        const TileBank bank = w->document().core().bank();
        std::array<TilePixels, 4> boxes;
        for (int b = 0; b < 4; ++b)
            boxes[b] = w->document().box(b).pixels;

        ::raise(SIGTERM);
        QVERIFY(runEnds());
        QCOMPARE(readFile(file), pattern(8192));
        const QString kept = RecoveryKeeper::untitledPath();
        const QString keptBytes = RecoveryKeeper::basePathOf(kept);
        QVERIFY(QFileInfo::exists(kept));
        QCOMPARE(readFile(keptBytes), patched);
        if (damaged)
            writeFile(keptBytes, patched.left(8000));

        QVERIFY(startWith(file, {answer}));
        w = mainWindow();
        QCOMPARE(m_dialogs->offers.size(), 1);
        QVERIFY2(m_dialogs->offers[0].contains("\"Untitled (patched from rom.chr)\""),
                 qPrintable(m_dialogs->offers[0]));
        if (answer == Dialogs::No || damaged) {
            QCOMPARE(w->document().path(), file);
            QVERIFY(!w->document().isModified());
            QCOMPARE(setAside().size(), 2); // the work and its bytes
            QCOMPARE(m_dialogs->alerts.size(), damaged ? 1 : 0);
            if (damaged)
                QVERIFY2(m_dialogs->alerts[0].contains("not the ones it was made of"),
                         qPrintable(m_dialogs->alerts[0]));
            return;
        }
        QVERIFY(w->document().isUntitled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Untitled (patched from rom.chr)[*] \u2014 Pixelwren"));
        QCOMPARE(w->document().suggestedPath(), path("rom (patched).chr"));
        QVERIFY(w->document().core().bank() == bank);
        for (int b = 0; b < 4; ++b)
            QCOMPARE(w->document().box(b).pixels, boxes[b]);
        QCOMPARE(w->document().core().bank().tileBytes(3)[8], std::uint8_t(0x7E)); // byte 40: the patch's own

        // Given up at Quit, nothing of it is left to offer.
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Discard};
        w->files().quit();
        QVERIFY(!QFileInfo::exists(kept));
        QVERIFY(!QFileInfo::exists(keptBytes));
        QCOMPARE(readFile(file), pattern(8192));
    }

    // Arrangements edited after the last save come back with the tiles, as
    // unsaved work; the project file stays as saved until the user saves.
    void arrangementsSurviveTermination_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("restored") << int(Dialogs::Yes) << false;
        QTest::newRow("declined") << int(Dialogs::No) << false;
        QTest::newRow("kept arrangements damaged") << int(Dialogs::Yes) << true;
    }
    void arrangementsSurviveTermination()
    {
        QFETCH(int, answer);
        QFETCH(bool, damaged);
        const QString file = path("rom.chr");
        const QString projectFile = ProjectFileFor(file);
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        QVERIFY(w->document().arrangements().add(MakeFreeArrangement("saved", 2, 1)));
        w->files().save();
        waitForSave();
        const QByteArray savedProject = readFile(projectFile);
        const Project saved = w->document().arrangements().project();
        commit(9, stripes());
        QVERIFY(w->files().recovery().writeNow());
        // The tiles keep the document modified: only the arrangements' own
        // change can tell the keeper to write again.
        QVERIFY(w->document().arrangements().add(MakeFreeArrangement("hero", 2, 2)));
        QVERIFY(w->files().recovery().pending());
        Arrangement flipped = w->document().arrangements().at(1);
        flipped.cells[0] = {5, true, false, 1};
        w->document().arrangements().change(1, flipped, "Draw");
        const Project edited = w->document().arrangements().project();
        const TileBank bank = w->document().core().bank();

        ::raise(SIGTERM);
        QVERIFY(runEnds());
        QCOMPARE(readFile(projectFile), savedProject);
        const QString kept = RecoveryKeeper::pathFor(file);
        QVERIFY(readFile(kept).contains("\nproject "));
        if (damaged) {
            QString text = QString::fromLatin1(readFile(kept));
            text.replace(QRegularExpression("\nproject [^\n]*"), "\nproject {\"broken");
            writeFile(kept, text.toLatin1());
        }

        QVERIFY(startWith(file, {answer}));
        w = mainWindow();
        QCOMPARE(m_dialogs->offers.size(), 1);
        QVERIFY2(m_dialogs->offers[0].contains("(1 changed tiles, and changed arrangements)"),
                 qPrintable(m_dialogs->offers[0]));
        const Arrangements& back = w->document().arrangements();
        QCOMPARE(readFile(projectFile), savedProject);
        if (answer == Dialogs::No) {
            QCOMPARE(back.project(), saved);
            QVERIFY(!w->document().isModified());
            return;
        }
        QVERIFY(w->document().core().bank() == bank);
        if (damaged) {
            QCOMPARE(m_dialogs->alerts.size(), 1);
            QVERIFY2(m_dialogs->alerts[0].contains("could not be read"), qPrintable(m_dialogs->alerts[0]));
            QCOMPARE(back.project(), saved);
            QVERIFY(!back.isModified());
            QCOMPARE(setAside().size(), 1); // the arrangements are still in it
            return;
        }
        QCOMPARE(m_dialogs->alerts.size(), 0);
        QCOMPARE(back.project(), edited);
        QVERIFY(back.isModified());
        // Undoing the restored tiles leaves the arrangements unsaved.
        w->document().undo();
        QVERIFY(!w->document().core().isModified());
        QVERIFY(w->document().isModified());

        // Saved, they are in the project file and nothing is left to recover.
        w->files().save();
        waitForSave();
        QCOMPARE(ParseProject(readFile(projectFile).toStdString()).value, edited);
        QVERIFY(!w->document().isModified());
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));
    }

    void recoveryIsWrittenAfterEditsAndGoneAfterSave()
    {
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(2, filled(3));
        QVERIFY(w->files().recovery().pending());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(RecoveryKeeper::pathFor(file)), RecoveryKeeper::kDelayMs + 2000);
        w->files().save();
        waitForSave();
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));

        // Declined work is set aside for a week, as the question says, and
        // copies older than that go.
        commit(2, filled(1));
        QVERIFY(w->files().recovery().writeNow());
        const QByteArray kept = readFile(RecoveryKeeper::pathFor(file));
        const QDateTime now = QDateTime::currentDateTime();
        const QString dated = "discarded-%1-x.recovery";
        writeFile(RecoveryKeeper::folder() + '/' + dated.arg(now.addDays(-8).toString("yyyyMMdd-HHmmss")), "old");
        writeFile(RecoveryKeeper::folder() + '/' + dated.arg(now.addDays(-6).toString("yyyyMMdd-HHmmss")), "recent");
        QVERIFY(startWith(file, {Dialogs::No}));
        QVERIFY(!mainWindow()->document().core().isModified());
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));
        QVERIFY2(m_dialogs->questions.value(0).contains("kept in \"" + RecoveryKeeper::folder() + "\" for 7 days"),
                 qPrintable(m_dialogs->questions.value(0)));
        const QStringList copies = setAside();
        QCOMPARE(copies.size(), 2);
        QVERIFY(copies.contains(dated.arg(now.addDays(-6).toString("yyyyMMdd-HHmmss"))));
        const QString declined = copies.filter(QFileInfo(RecoveryKeeper::pathFor(file)).fileName()).value(0);
        QCOMPARE(readFile(RecoveryKeeper::folder() + '/' + declined), kept);
    }

    // The work fits only the bytes it was done on: another file copied over
    // the path is refused by name and reason, and the work is set aside.
    void recoveryRefusedForAnotherFile_data()
    {
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<QString>("reason");
        QTest::newRow("same length, other bytes")
            << pattern(8192, 7) << "the file has the same length, but other bytes";
        QTest::newRow("other length") << pattern(16384) << "the file had 8192 bytes then and has 16384 bytes now";
    }
    void recoveryRefusedForAnotherFile()
    {
        QFETCH(QByteArray, other);
        QFETCH(QString, reason);
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        commit(9, stripes());
        QVERIFY(mainWindow()->files().recovery().writeNow());
        writeFile(file, other);

        QVERIFY(startWith(file, {Dialogs::Yes}));
        QVERIFY(m_dialogs->questions.isEmpty());
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].contains("\"rom.chr\"") && m_dialogs->alerts[0].contains(reason),
                 qPrintable(m_dialogs->alerts[0]));
        QCOMPARE(mainWindow()->document().core().bank().pixels(9), DecodeTile(tileBytesOf(other, 9)));
        QVERIFY(!mainWindow()->isWindowModified());
        QCOMPARE(setAside().size(), 1);
        QVERIFY(m_dialogs->alerts[0].contains(setAside()[0]));
        mainWindow()->files().quit();
        QCOMPARE(readFile(file), other);
    }

    // Each instance keeps its own: one's Save leaves the other's work, and
    // every ended instance's work is offered; a running one's is not.
    void instancesKeepTheirOwnRecovery()
    {
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        const qint64 running = kEndedPid - 1;
        leaveRecovery(file, kEndedPid, pattern(8192), 5, filled(1));
        leaveRecovery(file, kEndedPid - 2, pattern(8192), 6, filled(2));
        leaveRecovery(file, running, pattern(8192), 7, filled(3));
        // Another instance runs while it holds its lock.
        QFile lock(RecoveryKeeper::folder() + QStringLiteral("/instance-%1.lock").arg(running));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);

        QVERIFY(startWith(file, {Dialogs::Yes, Dialogs::Yes}));
        MainWindow* w = mainWindow();
        QCOMPARE(m_dialogs->offers.size(), 2);
        QCOMPARE(w->document().core().bank().pixels(5), filled(1));
        QCOMPARE(w->document().core().bank().pixels(6), filled(2));
        QVERIFY(w->document().core().bank().pixels(7) != filled(3));
        // Taken up under this instance's own name.
        QVERIFY(!QFileInfo::exists(recoveryOf(file, kEndedPid)));
        QVERIFY(!QFileInfo::exists(recoveryOf(file, kEndedPid - 2)));
        QVERIFY(QFileInfo::exists(RecoveryKeeper::pathFor(file)));

        w->files().save();

        waitForSave();
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));
        QVERIFY(QFileInfo::exists(recoveryOf(file, running)));

        // Once it has ended its work is looked at too: done on the file as it
        // was before this save, it is refused rather than laid over the tiles saved.
        lock.close();
        const qsizetype offers = m_dialogs->offers.size();
        QVERIFY(startWith(file, {Dialogs::Yes}));
        QCOMPARE(m_dialogs->offers.size(), offers);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].contains("same length, but other bytes"), qPrintable(m_dialogs->alerts[0]));
        QCOMPARE(mainWindow()->document().core().bank().pixels(5), filled(1));
        QVERIFY(mainWindow()->document().core().bank().pixels(7) != filled(3));
    }

    // A line break in the file's name once kept the work from ever being offered.
    // The record names the file by its bytes, whatever they are.
    void fileNameRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a line break") << QByteArray("two\nlines.chr");
        QTest::newRow("bytes that are not text") << QByteArray("caf\xe9.chr");
    }
    void fileNameRoundTrips()
    {
        QFETCH(QByteArray, name);
        const QByteArray raw = QFile::encodeName(m_dir.path()) + '/' + name;
        const QString file = decodeFileName(raw);
        writeFileAt(raw, pattern(8192));
        QVERIFY(startWith(file));
        commit(9, stripes());
        QVERIFY(mainWindow()->files().recovery().writeNow());
        QVERIFY(startWith(file, {Dialogs::Yes}));
        QCOMPARE(m_dialogs->offers.size(), 1);
        // Shown with U+FFFD for each byte that is not text, never with the bytes.
        QVERIFY2(m_dialogs->offers.first().contains('"' + displayFileName(decodeFileName(name)) + '"'),
                 qPrintable(m_dialogs->offers.first()));
        QCOMPARE(mainWindow()->document().core().bank().pixels(9), stripes());
    }

    // A folder that takes no recovery is told once: the user knows the work
    // is not protected, and is not told again at every edit.
    void unwritableFolderIsToldOnce()
    {
        writeFile(path("not a folder"), "a file where the state folder would be");
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("not a folder")));
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        commit(9, stripes());
        QVERIFY(!mainWindow()->files().recovery().writeNow());
        commit(10, stripes());
        QVERIFY(!mainWindow()->files().recovery().writeNow());
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts[0].contains(RecoveryKeeper::folder())
                     && m_dialogs->alerts[0].contains("Your work is not protected"),
                 qPrintable(m_dialogs->alerts[0]));
    }

    // A signal while start-up waits for an answer ends the run there and then:
    // the work kept by the last run stays for the next one, and no editor is
    // left running half started.
    void signalDuringStartUpKeepsTheRecovery_data()
    {
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<int>("signal");
        QTest::newRow("recovery question, SIGTERM") << "recovery" << SIGTERM;
        QTest::newRow("recovery question, SIGHUP") << "recovery" << SIGHUP;
        QTest::newRow("damaged palettes alert, SIGINT") << "palettes" << SIGINT;
    }
    void signalDuringStartUpKeepsTheRecovery()
    {
        QFETCH(QString, waiting);
        QFETCH(int, signal);
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        leaveRecovery(file, kEndedPid, pattern(8192), 5, filled(1));
        const QByteArray kept = readFile(recoveryOf(file, kEndedPid));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QDir().mkpath(path("config"));
        if (waiting == "palettes")
            writeFile(path("config/pixelwren.palettes"), "not palettes\n");
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(PW_BINARY, {file});
        QVERIFY(editor.waitForStarted());
        QTest::qWait(1500);
        ::kill(pid_t(editor.processId()), signal);
        QVERIFY2(editor.waitForFinished(20000), "the editor went on running");
        QCOMPARE(readFile(recoveryOf(file, kEndedPid)), kept);
        QVERIFY(setAside().isEmpty());
        QCOMPARE(readFile(file), pattern(8192));
    }

    // --- saves and other programs ------------------------------------------------

    void saveAsBuildsTheCopyFromWhatWasOpened_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("replaced") << "replaced";
        QTest::newRow("deleted") << "deleted";
    }
    void saveAsBuildsTheCopyFromWhatWasOpened()
    {
        QFETCH(QString, change);
        const QString file = path("game.nes");
        writeFile(file, ines(2, 1));
        QVERIFY(startWith(file));
        commit(1, stripes());
        if (change == "truncated")
            QVERIFY(QFile::resize(file, 100));
        else if (change == "replaced")
            QVERIFY(QFile::remove(file) && (writeFile(file, QByteArray(5000, 'x')), true));
        else
            QVERIFY(QFile::remove(file));

        // Save sees the change and offers Save As; the copy is whole.
        m_dialogs->questionAnswers = {Dialogs::Yes};
        m_dialogs->saveAnswers = {path("rescued.nes")};
        mainWindow()->files().save();
        waitForSave();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(readFile(path("rescued.nes")), withTile(ines(2, 1), 16 + 2 * 16384, stripes()));
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // Another program writes into the file and puts the size and the time
    // back: only the content tells, and Save, which writes every byte from
    // memory, must not overwrite it silently, in the tiles or outside them.
    void changeWithSizeAndTimeRestoredIsFound_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("a tile") << 16400 + 100;
        QTest::newRow("PRG, outside the tiles (was reverted)") << 100;
    }
    void changeWithSizeAndTimeRestoredIsFound()
    {
        QFETCH(int, offset);
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        struct stat before { };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        QVERIFY(startWith(file));
        commit(1, stripes());

        QByteArray changed = ines(1, 1);
        changed[offset] = char(changed[offset] ^ 0xFF);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QCOMPARE(f.write(changed), changed.size());
        }
        struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);

        m_dialogs->questionAnswers = {Dialogs::No};
        mainWindow()->files().save();
        waitForSave();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QVERIFY(m_dialogs->questions.first().contains("changed by another program"));
        QCOMPARE(readFile(file), changed);
        QVERIFY(mainWindow()->document().core().isModified());
    }

    void saveKeepsPermissionsAndRemovesLeftovers()
    {
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // What a save killed part way leaves: found and removed at the next open.
        writeFile(path(".rom.chr.pixelwren-save-Ab12Cd"), "half");
        writeFile(path(".rom.chr.pixelwren-save-notours"), "kept");
        QVERIFY(startWith(file));
        QVERIFY(!QFileInfo::exists(path(".rom.chr.pixelwren-save-Ab12Cd")));
        QVERIFY(QFileInfo::exists(path(".rom.chr.pixelwren-save-notours")));
        commit(1, stripes());
        mainWindow()->files().save();
        waitForSave();
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(readFile(file), withTile(pattern(8192), 0, stripes()));
        struct stat after { };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        // Later saves reach the new file.
        commit(2, filled(2));
        mainWindow()->files().save();
        waitForSave();
        QCOMPARE(readFile(file), withTile(withTile(pattern(8192), 0, stripes()), 16, filled(2)));
    }
};

PW_TEST_MAIN(TestRecovery)
#include "test_recovery.moc"
