/*
 * Checks how a run opens the file it starts on: raw CHR files, iNES and NES 2.0 ROMs, ROMs without
 * CHR banks, and files that are refused or read-only. Each test writes a file into the test folder
 * and starts a run on it with scripted dialog answers queued. It then checks the alerts, questions
 * and choices the scripted dialogs recorded, and whether the preferences file was written. When
 * the run starts, it also checks the document's first offset, its tile count and the status line.
 * Save checks confirm that the bytes written land only where the edited tile lives.
 */
#include "app.h"
#include "chrpicker.h"
#include "editing.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "numbers.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <unistd.h>

using namespace pw;
using namespace pw::fixtures;

// Runs on the editing fixture, which supplies startWith, path, writeFile, readFile, commit, save
// and the scripted dialogs in m_dialogs.
class TestLoading : public EditingTest {
    Q_OBJECT

private slots:
    // Runs before each test function: reinstalls the scripted dialogs and deletes the preferences
    // file, so a check that a refused load wrote no preferences cannot be fooled by a file an
    // earlier test left.
    void init()
    {
        installDialogs();
        QFile::remove(App::prefsPath());
    }

    // Each row gives the file's bytes, the answer queued for the PRG question (0 when none is
    // asked), whether the run starts, the expected first offset and tile count, the status text
    // before " at ", and the alert, empty for none. For "ines 1+1" the offset is 16400 = 16 header
    // bytes + one 16384-byte PRG bank, and the count is 8192 / 16 = 512 tiles of one CHR bank.
    void layouts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("alert");
        // Builds the whole refusal alert around its reason, so each refused row only states why.
        const auto refused = [](const QString& reason) {
            return "The file \"rom\" cannot be opened: " + reason + ".\nPixelwren will now exit.";
        };
        QTest::newRow("empty, refused (was raw CHR of 0 tiles)")
            << QByteArray() << 0 << false << 0 << 0 << "0 CHRs" << refused("the file is empty");
        // 8192 bytes is exactly one 8 KiB bank, read as 512 tiles from offset 0 with no header.
        QTest::newRow("raw 8192") << pattern(8192) << 0 << true << 0 << 512 << "512 CHRs"
                                  << "";
        QTest::newRow("raw 8193")
            << pattern(8193) << 0 << false << 0 << 0 << "0 CHRs"
            << refused("8,193 bytes is not a whole number of 8 KiB banks, and there is no NES header");
        QTest::newRow("ines 1+1") << ines(1, 1) << 0 << true << 16400 << 512 << "512 CHRs"
                                  << "";
        // The signature in lower case still loads: 2 PRG banks put CHR at 16 + 2 × 16384 = 32784,
        // and 4 CHR banks give 4 × 512 = 2048 tiles.
        QTest::newRow("ines lower case") << ("nes" + ines(2, 4).mid(3)) << 0 << true << 32784 << 2048 << "2048 CHRs"
                                         << "";
        // The last argument 4 adds a 512-byte trainer after the header, so CHR starts at 16 + 512
        // + 16384 = 16912.
        QTest::newRow("ines with trainer") << ines(1, 1, -1, 4) << 0 << true << 16912 << 512 << "512 CHRs"
                                           << "";
        // Only 20 bytes are kept, yet the run starts with the 512 tiles the header promises; the
        // NES 2.0 row below is refused when it is short.
        QTest::newRow("ines truncated after header") << ines(1, 1).left(20) << 0 << true << 16400 << 512 << "512 CHRs"
                                                     << "";
        QTest::newRow("ines 3 bytes short of the signature") << QByteArray("NES", 3) << 0 << false << 0 << 0 << "0 CHRs"
                                                             << refused("3 bytes is not a whole number of 8 KiB banks, "
                                                                        "and there is no NES header");
        // With no CHR banks and Yes, the PRG data from offset 16 is taken as tiles: 2 × 16384 / 16
        // = 2048, shown as "possible CHRs".
        QTest::newRow("no chr, Yes") << ines(2, 0) << int(Dialogs::Yes) << true << 16 << 2048 << "2048 possible CHRs"
                                     << "";
        // Answering No ends the run with no alert.
        QTest::newRow("no chr, No") << ines(2, 0) << int(Dialogs::No) << false << 0 << 0 << ""
                                    << "";
        QByteArray nes2 = ines(1, 1);
        // Byte 7 set to 0x08 marks the header as NES 2.0.
        nes2[7] = char(0x08);
        QTest::newRow("nes2") << nes2 << 0 << true << 16400 << 512 << "512 CHRs"
                              << "";
        // A NES 2.0 file with one PRG and one CHR bank needs 16 + 16384 + 8192 = 24592 bytes, so
        // 24000 bytes are refused.
        QTest::newRow("nes2 cut short") << nes2.left(24000) << 0 << false << 0 << 0 << ""
                                        << refused("it is cut short: its NES 2.0 header needs 24,592 bytes, but the "
                                                   "file has 24,000 bytes");
        // Ten bytes after the header are fewer than one 16-byte tile, so the run starts at offset
        // 16 with 0 tiles.
        QTest::newRow("no chr, Yes, under 32 bytes")
            << ines(0, 0) + QByteArray(10, 1) << int(Dialogs::Yes) << true << 16 << 0 << "0 possible CHRs"
            << "";
    }
    // Writes each row's file, starts on it and compares every recorded outcome; the document
    // checks run only when the run started.
    void layouts()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, answer);
        QFETCH(bool, started);
        QFETCH(int, location);
        QFETCH(int, total);
        QFETCH(QString, status);
        QFETCH(QString, alert);
        writeFile(path("rom"), content);
        // The row's answer is queued for the PRG question, and the result is whether the run came
        // up.
        QCOMPARE(startWith(path("rom"), {answer}), started);
        QCOMPARE(m_dialogs->alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        // A nonzero answer means exactly one question was expected.
        QCOMPARE(m_dialogs->questions.size(), answer ? 1 : 0);
        // A run that ended while loading never reads or writes the preferences.
        QCOMPARE(QFile::exists(App::prefsPath()), started);
        if (!started)
            return;
        MainWindow* w = mainWindow();
        QCOMPARE(w->document().core().location(), location);
        QCOMPARE(w->document().core().total(), total);
        // The status line joins the row's text with the first offset as FormatOffset writes it.
        QCOMPARE(chrPicker()->statusLine()->text(), status + " at " + QString::fromStdString(FormatOffset(location)));
    }

    // Pins the full wording of the question asked for a ROM that has one PRG bank and no CHR bank.
    void noChrQuestionText()
    {
        writeFile(path("prg"), ines(1, 0));
        QVERIFY(!startWith(path("prg"), {Dialogs::No}));
        QCOMPARE(m_dialogs->questions,
                 QStringList{"This ROM has no CHR banks! Would you like to edit the PRG banks instead?\n\n"
                             "The PRG bank contains NES program data which should not be edited. However, it "
                             "may be where the sprites are stored."});
    }

    void tilesDecodedFromTheRightBytes()
    {
        // Tile 1 of the CHR data lit at row 0 column 0 (plane 0), tile 512 all 3.
        QByteArray rom = ines(1, 1, 0);
        // Byte 16400 is the first CHR byte; 0x80 sets only its top bit, which shows as value 1 at
        // column 0, row 0 of tile 1 while column 1 stays 0. Tiles are numbered from 1.
        rom[16400] = char(0x80);
        // The last 16 bytes set to 0xFF turn on both planes of tile 512, so its pixels are all 3.
        rom.replace(rom.size() - 16, 16, QByteArray(16, char(0xFF)));
        writeFile(path("rom"), rom);
        QVERIFY(startWith(path("rom")));
        const TileBank& bank = mainWindow()->document().core().bank();
        QCOMPARE(bank.at(1, 0, 0), 1);
        QCOMPARE(bank.at(1, 1, 0), 0);
        QCOMPARE(bank.at(512, 7, 7), 3);
    }

    void trainerSkipped()
    {
        QByteArray rom = ines(1, 1, 0, 4);
        rom[16 + 512 + 16384] = char(0x80); // first byte after the trainer and the PRG bank
        writeFile(path("rom"), rom);
        QVERIFY(startWith(path("rom")));
        // Value 1 in tile 1 shows the CHR data is read after the 512-byte trainer, not at 16 +
        // 16384.
        QCOMPARE(mainWindow()->document().core().bank().at(1, 0, 0), 1);
    }

    void cancelEndsTheRunWithoutPreferences()
    {
        // With no path the open dialog is shown once; cancelling it ends the run with no alert and
        // no preferences.
        QVERIFY(!startWith(QString()));
        QCOMPARE(m_dialogs->openCount, 1);
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(!QFile::exists(App::prefsPath()));
    }

    void startupOrder()
    {
        writeFile(path("rom"), pattern(8192));
        QVERIFY(startWith(path("rom")));
        MainWindow* w = mainWindow();
        // Preferences written, palette set, boxes hold tiles 1 to 4, browser placed.
        QVERIFY(QFile::exists(App::prefsPath()));
        // The starting palette runs from white at value 0 to black at value 3.
        QCOMPARE(w->document().colors()[0], QColor(255, 255, 255));
        QCOMPARE(w->document().colors()[3], QColor(0, 0, 0));
        // Box n starts on tile n + 1, since tile numbers start at 1.
        for (int box = 0; box < 4; ++box)
            QCOMPARE(w->document().box(box).tile, box + 1);
        QCOMPARE(w->state().nextBox(), 0);
        QCOMPARE(w->state().pen(), 0);
        QVERIFY(chrPicker()->isVisible());
    }

    void fileOnTheCommandLineSkipsTheDialog()
    {
        writeFile(path("rom"), pattern(8192));
        // Closing the windows lets start run again on a path given directly, as from the command
        // line, so the open dialog is never counted.
        app()->closeWindows();
        QVERIFY(app()->start(path("rom")));
        QCOMPARE(m_dialogs->openCount, 0);
        QCOMPARE(mainWindow()->document().core().total(), 512);
    }

    // A file named at start-up is read while the windows are built; it must
    // come out as the usual open would have made it.
    void fileNamedAtStartUp_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("answer"); // to the question about PRG banks; -1: none asked
        QTest::addColumn<int>("total");
        QTest::newRow("CHR file") << pattern(8192) << -1 << 512;
        QTest::newRow("ROM") << ines(1, 1, 0) << -1 << 512;
        // One PRG bank with Yes gives 16384 / 16 = 1024 tiles.
        QTest::newRow("no CHR, PRG agreed") << ines(1, 0) << int(Dialogs::Yes) << 1024;
    }
    void fileNamedAtStartUp()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, answer);
        QFETCH(int, total);
        writeFile(path("rom"), file);
        // Left by a save that was killed: removed once the file is read.
        const QString leftover = path(".rom.pixelwren-save-Ab12Cd");
        writeFile(leftover, "part of a save");
        app()->closeWindows();
        // An answer is queued only for the row that is asked the PRG question.
        if (answer >= 0)
            m_dialogs->questionAnswers = {answer};
        QVERIFY(app()->start(path("rom")));
        QCOMPARE(m_dialogs->questions.size(), answer >= 0 ? 1 : 0);
        QCOMPARE(mainWindow()->document().core().total(), total);
        QVERIFY(!QFile::exists(leftover));
        // The stream that was read ahead is the one saves write through.
        TilePixels lit{};
        lit.fill(3);
        // Fills the last tile with value 3 and saves. That tile is the file's last 16 bytes in
        // each row, so the saved file keeps its size and differs only in those bytes, which become
        // 0xFF.
        commit(total, lit);
        save();
        QVERIFY(m_dialogs->alerts.isEmpty());
        const QByteArray saved = readFile(path("rom"));
        QCOMPARE(saved.size(), file.size());
        QCOMPARE(saved.right(16), QByteArray(16, char(0xFF)));
        QCOMPARE(saved.left(saved.size() - 16), file.left(file.size() - 16));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("alertStart");
        QTest::newRow("missing") << "missing"
                                 << "The file \"missing\" cannot be opened";
        QTest::newRow("directory") << "directory"
                                   << "The file \"directory\" cannot be opened";
        QTest::newRow("over the size limit")
            << "huge"
            << "The file \"huge\" cannot be opened: it holds more than 1,048,576 tiles";
    }
    void refusedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, alertStart);
        // The path is left absent for "missing", made a folder for "directory", and made very
        // large for "huge".
        const QString file = path(kind);
        if (kind == "directory")
            QDir().mkpath(file);
        if (kind == "huge") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 16 MiB + 8192 bytes is 2049 whole 8 KiB banks, so the length passes the bank check,
            // but it holds 1,048,576 + 512 tiles, past the limit.
            QVERIFY(f.resize(16 * 1024 * 1024 + 8192)); // sparse: no real disk use
        }
        QVERIFY(!startWith(file));
        QCOMPARE(m_dialogs->alerts.size(), 1);
        // Only the start of the alert is fixed; the full text is printed when it fails.
        QVERIFY2(m_dialogs->alerts[0].startsWith(alertStart), qPrintable(m_dialogs->alerts[0]));
        QVERIFY(!QFile::exists(App::prefsPath()));
    }

    // A file that cannot be written is offered read-only: everything works
    // but Save, and Save As keeps the work in another file.
    void lockedFile_data()
    {
        // The index of the button chosen from "Open Read-Only" and "Cancel"; -1 is the dialog
        // closed with neither.
        QTest::addColumn<int>("choice");
        QTest::newRow("Cancel") << 1;
        QTest::newRow("closed") << -1;
        QTest::newRow("Open Read-Only") << 0;
    }
    void lockedFile()
    {
        QFETCH(int, choice);
        const QString file = path("locked.chr");
        writeFile(file, pattern(8192));
        const QByteArray before = readFile(file);
        bool locked = false;
        // Without root, owner read-only permission is enough to stop writes.
        if (::geteuid() != 0) {
            QFile::setPermissions(file, QFileDevice::ReadOwner);
            locked = true;
        } else {
            // Root writes through file modes: only the immutable attribute stops it.
            locked = QProcess::execute("chattr", {"+i", file}) == 0;
        }
        if (!locked)
            QSKIP("cannot lock a file here: running as root where chattr +i is not supported");
        m_dialogs->choiceAnswers = {choice};
        const bool started = startWith(file);
        // Set up after the start so that, however the test ends, the immutable attribute comes off
        // again and the temporary folder can be removed.
        const auto unlock = qScopeGuard([&] {
            if (::geteuid() == 0)
                QProcess::execute("chattr", {"-i", file});
        });
        // Only Open Read-Only starts the run; Cancel and closing both end it without an alert.
        QCOMPARE(started, choice == 0);
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(m_dialogs->choiceButtons, (QList<QStringList>{{"Open Read-Only", "Cancel"}}));
        QVERIFY2(m_dialogs->choiceTexts.first().startsWith("The file \"locked.chr\" cannot be changed: "),
                 qPrintable(m_dialogs->choiceTexts.first()));
        if (started) {
            MainWindow* w = mainWindow();
            QCOMPARE(w->windowTitle(), QStringLiteral("locked.chr (read-only)[*] \u2014 Pixelwren"));
            // Regression: Save was greyed out, so Ctrl+S did nothing at all.
            QVERIFY(w->action(ActionId::FileSave)->isEnabled());
            // Box 0 takes tile 7 and is filled with 3 and committed, so the bank no longer matches
            // the locked file.
            w->document().pickTile(0, 7);
            w->document().setBoxPixels(0, filled(3), QStringLiteral("Paste"));
            w->document().commitBox(0);
            // Save goes elsewhere; the copy is the open, writable file from then on.
            m_dialogs->saveAnswers = {path("copy.chr")};
            // Save on the read-only file asks for a name, and copy.chr is the queued answer. Tile
            // 7 is the 16 bytes at 6 × 16, since tiles count from 1, and value 3 sets both planes,
            // giving 0xFF throughout.
            w->action(ActionId::FileSave)->trigger();
            QCOMPARE(readFile(path("copy.chr")).mid(6 * 16, 16), QByteArray(16, char(0xFF)));
            QCOMPARE(w->windowTitle(), QStringLiteral("copy.chr[*] \u2014 Pixelwren"));
            QVERIFY(w->action(ActionId::FileSave)->isEnabled());
            // And Save writes into the copy from then on, without asking where.
            w->document().setBoxPixels(0, filled(1), QStringLiteral("Paste"));
            w->document().commitBox(0);
            // This second save goes straight to copy.chr, so only one name was ever suggested.
            // Value 1 sets the first plane alone: 8 bytes of 0xFF, then 8 zero bytes.
            w->files().save();
            waitForSave();
            QCOMPARE(m_dialogs->saveSuggestions.size(), 1);
            QCOMPARE(readFile(path("copy.chr")).mid(6 * 16, 16), QByteArray(8, char(0xFF)) + QByteArray(8, '\0'));
            QVERIFY(!w->isWindowModified());
        }
        // Whatever the choice, the locked file keeps its bytes.
        QCOMPARE(readFile(file), before);
    }
};

PW_TEST_MAIN(TestLoading)
#include "test_loading.moc"
