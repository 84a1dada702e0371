/*
 * Drives the editor through its GUI to check how the shown tile region moves: Go to Offset, the
 * byte and tile move commands, the whole-file view on ROMs whose header fixes the CHR tiles, and
 * the browser's 8x16 pair layout. Each test writes a fresh iNES image, keeps its bytes in m_bytes,
 * scripts dialog answers in m_dialogs and then triggers commands by name. Results are compared
 * with tiles read straight from m_bytes. verifyShownFrom is the shared check that a move rebuilt
 * everything from the new location with an empty undo stack, and init and cleanup give each test
 * its own state folder.
 */
#include "app.h"
#include "browsergrid.h"
#include "chrpicker.h"
#include "editcommand.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "pickergrid.h"
#include "recoverykeeper.h"
#include "regioncontroller.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

using namespace pw;
using namespace pw::fixtures;
using namespace pw::grid;

namespace {

// The 16-byte iNES header comes first, so PRG data shown as tiles starts at byte 16 ($10).
constexpr int kPrgStart = 16;
/// A ROM of one PRG bank and no CHR: its last tile can start at $4000.
constexpr qint64 kLastStart = 16384;

// Copies one tile's worth of raw bytes starting at offset, with no alignment required, so
// expectations can be built at odd offsets such as $21.
TileBytes tileAt(const QByteArray& file, qint64 offset)
{
    TileBytes t{};
    std::copy_n(file.constData() + offset, kTileBytes, reinterpret_cast<char*>(t.data()));
    return t;
}

// Looks the group box up by its object name, the box's prefix followed by "Buttons", and returns
// its title.
QString caption(int box)
{
    return mainWindow()->control<QGroupBox>(QString::fromLatin1(kBoxes[box].prefix) + "Buttons")->title();
}

// Fires the command registered under this name, the same path a menu item or shortcut takes.
void trigger(const char* item)
{
    commandNamed(QString::fromLatin1(item))->trigger();
}

} // namespace

// Each test starts its own run, and cleanup ends it, so no window or document carries over between
// tests.
class TestOffsets : public GuiTest {
    Q_OBJECT

    QString m_file;
    // Mirrors the file on disk; tests that save overwrite it so later checks read what the move
    // now reads.
    QByteArray m_bytes;

    /// A run on a ROM without CHR banks, its PRG data shown as tiles.
    void startPrgRom()
    {
        m_file = path("prg.nes");
        m_bytes = ines(1, 0);
        writeFile(m_file, m_bytes);
        m_dialogs->openAnswers = {m_file};
        // Yes answers the question about showing PRG banks as tiles; without it the run would not
        // show PRG data.
        m_dialogs->questionAnswers = {Dialogs::Yes};
        QVERIFY(app()->start());
        // Opening a file with CHR banks asks no such question: its tiles start after the header
        // and the 16384-byte PRG bank, at 16400.
        QCOMPARE(mainWindow()->document().core().location(), kPrgStart);
    }

    void startChrRom()
    {
        m_file = path("chr.nes");
        m_bytes = ines(1, 1);
        writeFile(m_file, m_bytes);
        m_dialogs->openAnswers = {m_file};
        QVERIFY(app()->start());
        QCOMPARE(mainWindow()->document().core().location(), 16400);
    }

    /// Everything a move starts afresh shows tiles read from location.
    void verifyShownFrom(qint64 location)
    {
        MainWindow* w = mainWindow();
        QCOMPARE(w->document().core().location(), location);
        // Only whole tiles count and trailing bytes are dropped; e.g. at 17 in the 16400-byte PRG
        // ROM, (16400 - 17) / 16 = 1023 tiles.
        QCOMPARE(w->document().core().total(), int((m_bytes.size() - location) / kTileBytes));
        QCOMPARE(w->document().core().bank().tileBytes(1), tileAt(m_bytes, location));
        for (int box = 0; box < kBoxCount; ++box) {
            // Box b shows tile b + 1 (tiles count from 1); boxes past the last tile show tile 0
            // with empty pixels.
            const bool inBank = box < w->document().core().total();
            QCOMPARE(w->document().box(box).tile, inBank ? box + 1 : 0);
            QCOMPARE(w->document().box(box).pixels,
                     inBank ? DecodeTile(tileAt(m_bytes, location + box * kTileBytes)) : TilePixels{});
        }
        // A move starts afresh, so no earlier step can be undone and nothing is marked modified.
        QVERIFY(!w->document().undoStack()->canUndo());
        QVERIFY(!w->document().isModified());
        QVERIFY(chrPicker()->statusLine()->text().endsWith(" at " + QString::fromStdString(FormatOffset(location))));
    }

    /// Sends a pointer move over the browser's grid, as mouse tracking reports it.
    static void hover(int x, int y)
    {
        // No button is held, matching what a tracked pointer move sends, so the grid only updates
        // its status line.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chrPicker()->grid(), &move);
    }

private slots:
    void init()
    {
        // Work kept by one test must not be offered to the next.
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
        installDialogs();
    }
    void cleanup()
    {
        endRun();
        // Removing the folder after endRun drops any recovery file this test wrote.
        QDir(path("state")).removeRecursively();
    }

    void goToOffset_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("location");
        QTest::addColumn<QString>("alert");
        QTest::newRow("dollar hex") << "$20" << 32ll << "";
        QTest::newRow("0x hex, odd") << "0x21" << 33ll << "";
        QTest::newRow("decimal") << "100" << 100ll << "";
        QTest::newRow("spaces around") << "  $11 " << 17ll << "";
        QTest::newRow("last possible") << "$4000" << kLastStart << "";
        // $4001 is 16385, so a tile there would need byte 16401 of a 16400-byte file; the alert is
        // shown and the view stays at $10.
        QTest::newRow("a partial tile only") << "$4001" << 16ll << "No tiles can start at byte $4001";
        // Byte 15 lies inside the header; the range given runs from the PRG start to kLastStart.
        QTest::newRow("inside the header") << "15" << 16ll << "they can start from $10 to $4000";
        QTest::newRow("not a number") << "12g" << 16ll << "\"12g\" is not a byte offset";
        QTest::newRow("empty") << "" << 16ll << "is not a byte offset";
        // One hex digit too many for 64 bits is rejected as not an offset rather than wrapped.
        QTest::newRow("beyond 64 bits") << "$10000000000000000" << 16ll << "is not a byte offset";
    }
    void goToOffset()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, location);
        QFETCH(QString, alert);
        startPrgRom();
        m_dialogs->textAnswers = {typed};
        trigger("ViewGoToOffset");
        // The prompt is prefilled with the current location in hex.
        QCOMPARE(m_dialogs->textPresets, QStringList{"$10"});
        if (alert.isEmpty()) {
            QVERIFY(m_dialogs->alerts.isEmpty());
        } else {
            QCOMPARE(m_dialogs->alerts.size(), 1);
            QVERIFY2(m_dialogs->alerts.first().contains(alert), qPrintable(m_dialogs->alerts.first()));
        }
        verifyShownFrom(location);
    }

    void goToOffsetCancelled()
    {
        startPrgRom();
        // With no text answer scripted, the prompt returns nothing and the view must stay put
        // without an alert.
        trigger("ViewGoToOffset"); // no answer: cancelled
        QCOMPARE(m_dialogs->textPrompts.size(), 1);
        QVERIFY(m_dialogs->alerts.isEmpty());
        verifyShownFrom(kPrgStart);
    }

    void moveKeys()
    {
        startPrgRom();
        // Each a shortcut that works from the browser as well.
        const std::pair<const char*, const char*> keys[] = {
            {"ViewOffsetBackByte", "Alt+Left"},
            {"ViewOffsetForwardByte", "Alt+Right"},
            {"ViewOffsetBackTile", "Alt+Up"},
            {"ViewOffsetForwardTile", "Alt+Down"},
        };
        for (const auto& [name, key] : keys) {
            QAction* item = commandNamed(name);
            QCOMPARE(item->shortcut(), QKeySequence(key));
            QCOMPARE(item->shortcutContext(), Qt::ApplicationShortcut);
        }
        // Typed in the browser, where the user looks at the tiles.
        CHRPicker* picker = chrPicker();
        picker->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(picker));
        QTest::keyClick(picker, Qt::Key_Right, Qt::AltModifier);
        // Alt+Right moves one byte, from 16 to 17.
        verifyShownFrom(17);
        trigger("ViewOffsetForwardTile");
        // A tile forward adds 16 bytes: 17 to 33.
        verifyShownFrom(33);
        trigger("ViewOffsetBackByte");
        trigger("ViewOffsetBackTile");
        // 33 back a byte is 32, then back a tile is 16.
        verifyShownFrom(16);
        QCOMPARE(m_dialogs->beeps, 0);
        // At the start of the PRG data: a tile back stops there, a byte back beeps.
        trigger("ViewOffsetBackByte");
        QCOMPARE(m_dialogs->beeps, 1);
        verifyShownFrom(16);
        // $3FFA is 16378; a tile forward would reach 16394, beyond kLastStart, so the move stops
        // at 16384 without a beep.
        m_dialogs->textAnswers = {"$3FFA"};
        trigger("ViewGoToOffset");
        trigger("ViewOffsetForwardTile");
        verifyShownFrom(kLastStart);
        trigger("ViewOffsetForwardByte");
        // At kLastStart a byte forward would leave a partial tile, so it beeps instead of moving.
        QCOMPARE(m_dialogs->beeps, 2);
    }

    void unsavedWork_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<qint64>("location");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel keeps the region and the work") << int(Dialogs::SaveChoice::Cancel) << 16ll << false;
        QTest::newRow("discard") << int(Dialogs::SaveChoice::Discard) << 32ll << false;
        QTest::newRow("save, then move") << int(Dialogs::SaveChoice::Save) << 32ll << true;
    }
    void unsavedWork()
    {
        // Committed tiles and pixels painted in a box but not committed are
        // both work that moving would lose.
        QFETCH(int, choice);
        QFETCH(qint64, location);
        QFETCH(bool, saved);
        startPrgRom();
        MainWindow* w = mainWindow();
        // Box 0 shows tile 1, at byte 16; committing puts the stripes into the bank.
        w->document().setBoxPixels(0, stripes(), QStringLiteral("Paste"));
        w->document().commitBox(0);
        // Box 1 shows tile 2, at byte 32; these pixels stay in the box only, yet saving must still
        // write them.
        w->document().setBoxPixels(1, filled(2), QStringLiteral("Paste"));
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice(choice)};
        trigger("ViewOffsetForwardTile");
        waitForSave();
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);
        QVERIFY(m_dialogs->saveChoiceQuestions.first().contains("before showing other tiles"));

        QByteArray expected = m_bytes;
        if (saved) {
            expected.replace(16, kTileBytes, encoded(stripes()));
            expected.replace(32, kTileBytes, encoded(filled(2)));
            // With the save done, verifyShownFrom must read tiles from the saved bytes, not the
            // original image.
            m_bytes = expected; // the file the move now reads from
        }
        QCOMPARE(readFile(m_file), expected);
        // Cancel leaves the region at 16 with both kinds of work intact; Discard and Save both
        // move a tile on, to 32.
        if (location == kPrgStart) {
            QCOMPARE(w->document().core().location(), kPrgStart);
            QCOMPARE(w->document().box(0).pixels, stripes());
            QCOMPARE(w->document().box(1).pixels, filled(2));
            QVERIFY(w->document().isModified());
        } else {
            verifyShownFrom(location);
        }
    }

    void saveWritesAtTheShownStart()
    {
        startPrgRom();
        m_dialogs->textAnswers = {"$21"};
        trigger("ViewGoToOffset");
        MainWindow* w = mainWindow();
        w->document().setBoxPixels(2, stripes(), QStringLiteral("Paste"));
        w->document().commitBox(2);
        trigger("FileSave");
        waitForSave();
        QVERIFY(m_dialogs->alerts.isEmpty());
        QByteArray expected = m_bytes;
        // The view starts at $21 = 33, so box 2 (tile 3) begins two tiles later, at 33 + 32 = 65,
        // not on a 16-byte boundary.
        expected.replace(0x21 + 2 * kTileBytes, kTileBytes, encoded(stripes()));
        QCOMPARE(readFile(m_file), expected);
        QVERIFY(!w->document().isModified());
    }

    // Go to Offset and the moves are always there: on a ROM whose header
    // fixes the tiles, they show the whole file first and the status line says so.
    void chrRomMovesAsWholeFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("location");
        QTest::newRow("Go to Offset") << "goto"
                                      << "$4011" << 16401ll;
        QTest::newRow("Go to Offset, into the header") << "goto"
                                                       << "3" << 3ll;
        QTest::newRow("Alt+Right") << "key"
                                   << "" << 16401ll;
        // A tile back from 16400 lands at 16384, inside the PRG bank, which only the whole-file
        // view can show.
        QTest::newRow("a tile back") << "back"
                                     << "" << 16384ll;
    }
    void chrRomMovesAsWholeFile()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(qint64, location);
        startChrRom();
        MainWindow* w = mainWindow();
        // The header fixes where the CHR tiles are, yet the move commands stay enabled.
        QVERIFY(!w->region().regionMovable());
        for (const char* item : {"ViewGoToOffset", "ViewOffsetForwardByte", "ViewOffsetBackTile"})
            QVERIFY(commandNamed(item)->isEnabled());
        if (how == "goto") {
            m_dialogs->textAnswers = {typed};
            trigger("ViewGoToOffset");
            // The whole file is 24592 bytes, so the last tile can start at 24592 - 16 = 24576 =
            // $6000.
            QVERIFY2(m_dialogs->textPrompts.value(0).contains("from $00 to $6000"),
                     qPrintable(m_dialogs->textPrompts.value(0)));
        } else if (how == "key") {
            chrPicker()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(chrPicker()));
            QTest::keyClick(chrPicker(), Qt::Key_Right, Qt::AltModifier);
        } else {
            trigger("ViewOffsetBackTile");
        }
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(w->action(ActionId::ViewWholeFile)->isChecked());
        verifyShownFrom(location);
        QVERIFY2(chrPicker()->statusLine()->text().startsWith("Now tiles from the whole file: "),
                 qPrintable(chrPicker()->statusLine()->text()));
    }

    void chrRomMovesOnlyAsWholeFile()
    {
        startChrRom();
        MainWindow* w = mainWindow();
        QVERIFY(!w->region().regionMovable());
        // Called with no answer scripted, the prompt is cancelled and must not switch to the
        // whole-file view.
        w->region().goToOffset(); // cancelled
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(!w->action(ActionId::ViewWholeFile)->isChecked());
        QCOMPARE(chrPicker()->statusLine()->text(), QString("512 CHRs at $4010"));

        trigger("ViewWholeFile");
        QVERIFY(w->action(ActionId::ViewWholeFile)->isChecked());
        // 24592 bytes / 16 gives 1537 possible tiles from byte 0.
        verifyShownFrom(0);
        QCOMPARE(chrPicker()->statusLine()->text(), QString("1537 possible CHRs at $00"));
        QVERIFY(w->action(ActionId::ViewOffsetForwardByte)->isEnabled());
        trigger("ViewOffsetForwardByte");
        verifyShownFrom(1);
        trigger("ViewOffsetBackTile"); // stops at byte 0
        verifyShownFrom(0);

        trigger("ViewWholeFile");
        QVERIFY(!w->action(ActionId::ViewWholeFile)->isChecked());
        // Turning the whole-file view off returns to the header's CHR region: 8192 bytes, 512
        // tiles.
        QCOMPARE(w->document().core().location(), 16400);
        QCOMPARE(w->document().core().total(), 512);
        QVERIFY(!w->region().regionMovable());
        QCOMPARE(chrPicker()->statusLine()->text(), QString("512 CHRs at $4010"));
    }

    void wholeFileCancelledKeepsItsCheckMark()
    {
        startChrRom();
        MainWindow* w = mainWindow();
        w->document().setBoxPixels(0, stripes(), QStringLiteral("Paste"));
        // Unsaved pixels in box 0 make it ask about saving, and no answer is scripted.
        trigger("ViewWholeFile"); // the question is cancelled
        QVERIFY(!w->action(ActionId::ViewWholeFile)->isChecked());
        QCOMPARE(w->document().core().location(), 16400);
        QCOMPARE(w->document().box(0).pixels, stripes());
    }

    void keptWorkComesBackWhereItWasDone_data()
    {
        QTest::addColumn<bool>("prg");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("location");
        QTest::addColumn<bool>("wholeFile");
        QTest::newRow("PRG as tiles") << true << "$21" << 33ll << false;
        QTest::newRow("inside the header, from the whole file") << true << "$05" << 5ll << true;
        QTest::newRow("a CHR ROM's whole file") << false << "$2001" << 0x2001ll << true;
    }
    void keptWorkComesBackWhereItWasDone()
    {
        // Tile numbers count from the region's start, so work kept while the
        // tiles started elsewhere is restored there, not over other bytes.
        QFETCH(bool, prg);
        QFETCH(QString, typed);
        QFETCH(qint64, location);
        QFETCH(bool, wholeFile);
        prg ? startPrgRom() : startChrRom();
        if (wholeFile)
            trigger("ViewWholeFile");
        m_dialogs->textAnswers = {typed};
        trigger("ViewGoToOffset");
        MainWindow* w = mainWindow();
        w->document().setBoxPixels(1, stripes(), QStringLiteral("Paste"));
        w->document().commitBox(1);
        // Writes the recovery file immediately so the closed run leaves work for the next start to
        // find.
        QVERIFY(w->files().recovery().writeNow());
        app()->closeWindows();

        m_dialogs->openAnswers = {m_file};
        // Each case answers one more Yes than at first start: PRG runs also answer the
        // PRG-as-tiles question again.
        m_dialogs->questionAnswers = prg ? std::deque<int>{Dialogs::Yes, Dialogs::Yes} : std::deque<int>{Dialogs::Yes};
        QVERIFY(app()->start());
        w = mainWindow();
        QCOMPARE(w->document().core().location(), location);
        QCOMPARE(w->action(ActionId::ViewWholeFile)->isChecked(), wholeFile);
        QCOMPARE(w->document().core().bank().pixels(2), stripes());
        // Tile 3 of the restored bank must hold the file's own bytes from the recorded location,
        // showing the region came back where the work was done.
        QCOMPARE(w->document().core().bank().tileBytes(3), tileAt(m_bytes, location + 2 * kTileBytes));
        m_dialogs->saveAnswers = {};
        trigger("FileSave");
        waitForSave();
        QByteArray expected = m_bytes;
        // Box 1 was tile 2, so the stripes go one tile after the restored location, e.g. 33 + 16 =
        // 49.
        expected.replace(location + kTileBytes, kTileBytes, encoded(stripes()));
        QCOMPARE(readFile(m_file), expected);
    }

    void hexNumbersInCaptions()
    {
        startPrgRom();
        MainWindow* w = mainWindow();
        QCOMPARE(caption(0), QString("Upper Left: #1"));
        trigger("ViewNumbersHex");
        QVERIFY(!w->action(ActionId::ViewNumbersDecimal)->isChecked());
        // Hex numbering counts from zero, so tile #1 shows as $00.
        QCOMPARE(caption(0), QString("Upper Left: $00"));
        w->document().pickTile(3, 256);
        // Tile 256 is $FF for the same reason.
        QCOMPARE(caption(3), QString("Lower Right: $FF"));
        trigger("ViewNumbersDecimal");
        QCOMPARE(caption(3), QString("Lower Right: #256"));
    }

    void statusUnderThePointer_data()
    {
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QString>("text");
        // The grid has 8 columns: row 1, column 2 is tile 1 * 8 + 2 + 1 = 11, zero-based $0A, at
        // 16 + 10 * 16 = $B0.
        QTest::newRow("rows: tile 11") << false << "Tile 11 ($0A) at $B0";
        // In pairs each column holds a pair; column 2 is pair 5-6, and row 1 is its lower tile 6,
        // at 16 + 5 * 16 = $60.
        QTest::newRow("8x16: tile 6") << true << "Tile 6 ($05) at $60";
    }
    void statusUnderThePointer()
    {
        QFETCH(bool, pairs);
        QFETCH(QString, text);
        startPrgRom();
        if (pairs)
            trigger("View8x16");
        CHRPicker* picker = chrPicker();
        // The + 3 keeps the point inside the cell rather than on its edge.
        hover(2 * kCellSize + 3, kCellSize + 3); // row 1, column 2
        QCOMPARE(picker->statusLine()->text(), text);
        // Below the grid: held buttons send moves from outside the canvas.
        hover(2 * kCellSize + 3, picker->grid()->height() + 5);
        // Off any tile, the line falls back to the region summary: 16384 bytes / 16 = 1024 tiles
        // from $10.
        QCOMPARE(picker->statusLine()->text(), QString("1024 possible CHRs at $10"));
        hover(3, 3);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(picker->grid(), &leave);
        QCOMPARE(picker->statusLine()->text(), QString("1024 possible CHRs at $10"));
    }

    void spritePairsPick()
    {
        startPrgRom();
        MainWindow* w = mainWindow();
        trigger("View8x16");
        CHRPicker* picker = chrPicker();
        // 8 rows of pairs: the last of 1024 tiles is reachable.
        QCOMPARE(picker->scrollBar()->maximum(), 128 - picker->grid()->height() / kCellSize);
        // cellRect takes 1-based tile numbers: in pairs tile 2 sits below tile 1 in column 0.
        QCOMPARE(picker->grid()->cellRect(2), QRect(0, kCellSize, kCellSize, kCellSize));

        QTest::mouseClick(w->control("LoadInto"), Qt::LeftButton, {}, QPoint(20, 4)); // next: upper right
        // Clearing the stack makes the undo steps below count only the picks.
        w->document().undoStack()->clear();
        picker->grid()->pressAt(2 * kCellSize + 3, kCellSize + 3); // tile 6, lower of the pair 5-6
        QCOMPARE(w->document().box(1).tile, 5);
        QCOMPARE(w->document().box(3).tile, 6);
        // Tile 6 is the sixth tile, starting 5 tiles after the PRG start.
        QCOMPARE(w->document().box(3).pixels, DecodeTile(tileAt(m_bytes, kPrgStart + 5 * kTileBytes)));
        QCOMPARE(w->document().box(0).tile, 1);
        // After filling the right column the next pick goes back to the left column's upper box.
        QCOMPARE(w->state().nextBox(), 0);
        picker->grid()->pressAt(3, 3); // tile 1: pair 1-2 into the left column
        QCOMPARE(w->document().box(0).tile, 1);
        QCOMPARE(w->document().box(2).tile, 2);
        QCOMPARE(w->state().nextBox(), 1);
        // A pick is one step.
        w->document().undo();
        w->document().undo();
        // Two undos restore boxes 1 and 3 to their opening tiles 2 and 4, so each pair pick was a
        // single step.
        QCOMPARE(w->document().box(1).tile, 2);
        QCOMPARE(w->document().box(3).tile, 4);

        trigger("View8x16");
        // Back in rows, tile 2 sits beside tile 1 in row 0.
        QCOMPARE(picker->grid()->cellRect(2), QRect(kCellSize, 0, kCellSize, kCellSize));
        // Row 1, column 0 is tile 9 in the 8-column layout.
        picker->grid()->pressAt(3, kCellSize + 3); // tile 9, one box only again
        QCOMPARE(w->document().box(1).tile, 9);
        QCOMPARE(w->state().nextBox(), 2);
    }

    void spritePairOfAnOddLastTile()
    {
        // The last tile of an odd count has no lower half: that box is emptied.
        m_file = path("odd.nes");
        // A header with no banks followed by three raw tiles gives an odd tile count.
        m_bytes = ines(0, 0) + pattern(3 * kTileBytes);
        writeFile(m_file, m_bytes);
        m_dialogs->openAnswers = {m_file};
        m_dialogs->questionAnswers = {Dialogs::Yes};
        QVERIFY(app()->start());
        MainWindow* w = mainWindow();
        trigger("View8x16");
        w->state().setNextBox(0);
        // Column 1 of row 0 holds pair 3-4 in 8x16; tile 4 does not exist.
        chrPicker()->grid()->pressAt(kCellSize + 3, 3); // tile 3
        QCOMPARE(w->document().box(0).tile, 3);
        QCOMPARE(w->document().box(2).tile, 0);
        QCOMPARE(w->document().box(2).pixels, TilePixels{});
    }
};

PW_TEST_MAIN(TestOffsets)
#include "test_offsets.moc"
