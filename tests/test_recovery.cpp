// Work that survives a kill, and saves that survive other programs.
#include "app.h"
#include "editcommand.h"
#include "editing.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "recovery.h"
#include "recoverykeeper.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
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
    void init()
    {
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
        installDialogs();
    }

    void recoveryTextRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("whole");
        RecoveryData data;
        data.path = "/roms/game name.nes";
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
    }
    void recoveryTextRoundTrips()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, whole);
        const auto parsed = ParseRecovery(std::string_view(text.constData(), std::size_t(text.size())));
        QCOMPARE(parsed.has_value(), whole);
        if (whole)
            QCOMPARE(FormatRecovery(*parsed), text.toStdString());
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
        w->LoadTemp(3, 1);
        w->setBoxPixels(1, filled(2)); // painted, not committed
        const TileBank bank = w->CHRData();
        std::array<TilePixels, 4> boxes;
        for (int b = 0; b < 4; ++b)
            boxes[b] = w->TempCHRData(b);

        ::raise(SIGTERM);
        QVERIFY(runEnds());
        QCOMPARE(readFile(file), pattern(8192)); // the file is not written by a kill
        QVERIFY(QFileInfo::exists(RecoveryKeeper::pathFor(file)));

        QVERIFY(startWith(file, {Dialogs::Yes}));
        w = mainWindow();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QVERIFY(m_dialogs->questions.first().contains("\"rom.chr\""));
        QVERIFY(w->CHRData() == bank);
        for (int b = 0; b < 4; ++b)
            QCOMPARE(w->TempCHRData(b), boxes[b]);
        QCOMPARE(w->TempCHRID(1), 3);
        QVERIFY(w->isWindowModified());
        w->EditUndo_Action();
        QVERIFY(!w->hasUnsavedTiles());

        // A clean Quit with nothing to save leaves nothing to recover.
        QVERIFY(QFileInfo::exists(RecoveryKeeper::pathFor(file)));
        w->FileQuit_Action();
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));
    }

    void recoveryIsWrittenAfterEditsAndGoneAfterSave()
    {
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(2, filled(3));
        QVERIFY(w->recovery().pending());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(RecoveryKeeper::pathFor(file)), RecoveryKeeper::kDelayMs + 2000);
        w->FileSave_Action();
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));

        // Declining the offer discards the work for good.
        commit(2, filled(1));
        QVERIFY(w->recovery().writeNow());
        QVERIFY(startWith(file, {Dialogs::No}));
        QVERIFY(!mainWindow()->hasUnsavedTiles());
        QVERIFY(!QFileInfo::exists(RecoveryKeeper::pathFor(file)));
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
        mainWindow()->FileSave_Action();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(readFile(path("rescued.nes")), withTile(ines(2, 1), 16 + 2 * 16384, stripes()));
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // Another program writes a tile and puts the size and the time back: only
    // the content tells, and Save must not overwrite it silently.
    void changeWithSizeAndTimeRestoredIsFound()
    {
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        struct stat before { };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        QVERIFY(startWith(file));
        commit(1, stripes());

        QByteArray changed = pattern(8192);
        changed[100] = char(changed[100] ^ 0xFF);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QCOMPARE(f.write(changed), changed.size());
        }
        struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);

        m_dialogs->questionAnswers = {Dialogs::No};
        mainWindow()->FileSave_Action();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QVERIFY(m_dialogs->questions.first().contains("changed by another program"));
        QCOMPARE(readFile(file), changed);
        QVERIFY(mainWindow()->hasUnsavedTiles());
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
        mainWindow()->FileSave_Action();
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(readFile(file), withTile(pattern(8192), 0, stripes()));
        struct stat after { };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        // Later saves reach the new file.
        commit(2, filled(2));
        mainWindow()->FileSave_Action();
        QCOMPARE(readFile(file), withTile(withTile(pattern(8192), 0, stripes()), 16, filled(2)));
    }
};

PW_TEST_MAIN(TestRecovery)
#include "test_recovery.moc"
