/*
 * Tests of arrangements: named grids of tile cells, each cell with flips and a palette set, kept
 * in a project file beside the ROM and edited through the main window. The helpers in the
 * anonymous namespace reach the open document, its Arrangements list and the
 * ArrangementsController that opens arrangement windows. Each test writes a ROM and often a
 * project file into the test folder and starts on the ROM. It then acts through the API, keys,
 * mouse or buttons, and compares the arrangements, the files on disk, the undo stack and the
 * alerts the scripted dialogs collected. cleanup ends the run and empties the folder after every
 * test.
 */
#include "app.h"
#include "arrangementcanvas.h"
#include "arrangements.h"
#include "arrangementscontroller.h"
#include "arrangementwindow.h"
#include "editing.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "fixtures.h"
#include "mainwindow.h"
#include "projectfile.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tiledrag.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

using namespace pw;
using namespace pw::fixtures;

namespace {

// Looked up through the main window on every call rather than kept, so the helpers act on whatever
// document is open after the latest startWith or openFromUser.
TileDocument& doc()
{
    return mainWindow()->document();
}

Arrangements& arrangements()
{
    return doc().arrangements();
}

// A sprite of four cells, the last two flipped, and a screen.
Project sampleProject()
{
    Project project;
    Arrangement sprite = MakeFreeArrangement("hero", 2, 2);
    // The brace order is tile, flip across, flip upside down, palette set, as the strip in
    // strokeWritesEveryCellOfItsTileAsOneStep uses it; tiles 1 and 2 each appear twice, the second
    // time flipped and in another set.
    sprite.cell(0, 0) = {1, false, false, 0};
    sprite.cell(1, 0) = {2, false, false, 1};
    sprite.cell(0, 1) = {1, true, false, 2};
    sprite.cell(1, 1) = {2, false, true, 3};
    project.arrangements.push_back(sprite);
    // The 256 is the pattern base: cellEditsAreUndoSteps shows this nametable taking only tiles
    // 257 to 512, a dropped tile 300 being stored as 43.
    project.arrangements.push_back(MakeNametable("title", 256));
    return project;
}

QByteArray projectText(const Project& project)
{
    // FormatProject's exact text, so a file on disk can be compared byte for byte with a project
    // built in memory, and damaged variants can be made by text replacement.
    return QByteArray::fromStdString(FormatProject(project));
}

ArrangementsController& controller()
{
    // Dereferenced without a check: the main window must already own an ArrangementsController
    // child.
    return *mainWindow()->findChild<ArrangementsController*>();
}

// Opens the arrangement at index in its window and answers its canvas at zoom.
ArrangementCanvas* openCanvas(int index, int zoom)
{
    // The zoom fixes how many screen pixels one arrangement pixel covers; at zoom 4 an 8-pixel
    // cell is 32 screen pixels wide, which the mouse positions in the tests count on.
    ArrangementWindow* window = controller().open(index);
    window->canvas()->setZoom(zoom);
    return window->canvas();
}

QByteArray tileBytes(std::int32_t tile)
{
    const TileBytes bytes = doc().core().bank().tileBytes(tile);
    // The raw encoded bytes of one tile from the bank, kTileBytes long, so strokes and imports are
    // checked in the stored form rather than as pixels.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kTileBytes);
}

void click(QWidget* w, const QString& name)
{
    QPushButton* b = w->findChild<QPushButton*>(name);
    // A missing button records a failure naming it and returns from this helper before the click;
    // the calling test then fails on its own later checks.
    QVERIFY2(b, qPrintable(name));
    b->click();
}

} // namespace

class TestArrangements : public EditingTest {
    Q_OBJECT

    QString rom() const { return path("game.nes"); }
    // Same folder and base name as the ROM: startWith(rom()) reads arrangements from here, and
    // Save writes them back here.
    QString projectPath() const { return path("game.pixelwren"); }

private slots:
    // Runs after every test slot, so one test's files and windows never carry into the next.
    void cleanup()
    {
        endRun();
        emptyFolder();
    }

    // --- kept with the file ----------------------------------------------------

    void projectOpensSavesAndGoesWithSaveAs()
    {
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        // Loading the project file is not an edit: the arrangements equal what was written, the
        // document is clean and no alert was raised.
        QCOMPARE(arrangements().project(), sampleProject());
        QVERIFY(!doc().isModified());
        QVERIFY(m_dialogs->alerts.isEmpty());

        // Every field of the added cell differs from a default cell, so the save and reopen round
        // trip checks them all.
        Arrangement added = MakeFreeArrangement("door", 3, 1);
        added.cell(2, 0) = {7, true, true, 5};
        QVERIFY(arrangements().add(added));
        QVERIFY(!arrangements().add(MakeFreeArrangement("door", 1, 1))); // names are unique
        QVERIFY(doc().isModified());
        QVERIFY(mainWindow()->isWindowModified());
        QCOMPARE(readFile(projectPath()), projectText(sampleProject())); // untouched until Save

        // Save appends the new arrangement after the loaded ones in the file, clears the modified
        // mark and leaves the ROM's bytes as they were.
        save();
        Project expected = sampleProject();
        expected.arrangements.push_back(added);
        QCOMPARE(readFile(projectPath()), projectText(expected));
        QVERIFY(!doc().isModified());
        QVERIFY(!mainWindow()->isWindowModified());
        QCOMPARE(readFile(rom()), ines(1, 1));

        // Save As to copy.nes also writes copy.pixelwren beside it, carrying the arrangements to
        // the new name.
        saveAs(path("copy.nes"));
        QCOMPARE(readFile(path("copy.pixelwren")), projectText(expected));

        // Opened again, the file brings its arrangements back.
        QVERIFY(startWith(path("copy.nes")));
        QCOMPARE(arrangements().project(), expected);
    }

    void noProjectFileUntilThereAreArrangements()
    {
        writeFile(rom(), ines(1, 1));
        QVERIFY(startWith(rom()));
        // A tile edit makes the document dirty, yet with no arrangements Save writes no project
        // file at all.
        commit(3, stripes());
        save();
        QVERIFY(!QFileInfo::exists(projectPath()));

        // A project file that is there follows deletions: deleted stays deleted.
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        // Index 0 twice, since removing the first shifts the second down; the file that already
        // existed is then rewritten as an empty project, not left holding the old arrangements.
        arrangements().remove(0);
        arrangements().remove(0);
        save();
        QCOMPARE(readFile(projectPath()), projectText(Project{}));
    }

    // Another file opened while the project file of the one before is still
    // being read takes its own arrangements alone, and its own report.
    void openingAgainBeforeTheProjectIsRead()
    {
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        writeFile(path("other.nes"), ines(1, 1));
        // The second project file is damaged so that its alert, and only its alert, shows up.
        writeFile(path("other.pixelwren"), "oops");
        QVERIFY(startWith(rom()));
        QVERIFY(mainWindow()->files().openFromUser(path("other.nes")));
        QTRY_COMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().contains("\"other.pixelwren\""), qPrintable(m_dialogs->alerts.first()));
        // Nothing of game.pixelwren is carried into other.nes; reopening the first ROM then reads
        // its own arrangements again.
        QCOMPARE(arrangements().count(), 0);
        QVERIFY(mainWindow()->files().openFromUser(rom()));
        QCOMPARE(arrangements().project(), sampleProject());
    }

    void damagedProjectFile_data()
    {
        // Each row gives the project file's text and a phrase the alert must contain.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not json") << QByteArray("{\"pixelwren\": 1,\n  oops") << "not JSON text (line 2)";
        // Made from a real empty project by swapping the version text, so this row depends on
        // FormatProject writing "version": 1 exactly as written here.
        QTest::newRow("newer version") << projectText({}).replace("\"version\": 1", "\"version\": 99")
                                       << "newer Pixelwren (project version 99)";
        QTest::newRow("not a project") << QByteArray("[1, 2, 3]\n") << "not a Pixelwren project";
        QByteArray doubled = projectText(sampleProject());
        // Renaming "title" to "hero" leaves a file that parses but has two arrangements with one
        // name.
        doubled.replace("\"title\"", "\"hero\"");
        QTest::newRow("two arrangements with one name") << doubled << "two arrangements are named \"hero\"";
    }
    void damagedProjectFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), content);
        QVERIFY(startWith(rom()));
        // A bad project file never stops the ROM from opening: it opens with no arrangements and
        // exactly one alert naming the project file and the reason.
        QCOMPARE(mainWindow()->document().path(), rom()); // the file opens all the same
        QCOMPARE(arrangements().count(), 0);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        const QString alert = m_dialogs->alerts.first();
        QVERIFY2(alert.contains("\"game.pixelwren\"") && alert.contains(reason), qPrintable(alert));

        // Edits and undo leave it alone; Save replaces it with what is there now.
        QVERIFY(arrangements().add(MakeFreeArrangement("new", 1, 1)));
        doc().undo();
        // After an add and its undo, and again after a second add, the damaged file is still byte
        // for byte what was written; only Save rewrites it.
        QCOMPARE(readFile(projectPath()), content);
        QVERIFY(arrangements().add(MakeFreeArrangement("new", 1, 1)));
        QCOMPARE(readFile(projectPath()), content);
        save();
        // The saved file holds only what is open now: the one arrangement added after loading
        // failed.
        QCOMPARE(readFile(projectPath()), projectText({{MakeFreeArrangement("new", 1, 1)}}));
    }

    void unreadableProjectFileIsToldAndKept()
    {
        writeFile(rom(), ines(1, 1));
        QVERIFY(QDir().mkdir(projectPath())); // a folder where the file should be
        QVERIFY(startWith(rom()));
        // The project file is read on a worker: it is told when that read ends.
        QTRY_COMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY(m_dialogs->alerts.first().contains("\"game.pixelwren\""));
        // Saving the tiles still works; the arrangements are told to be unsaved.
        QVERIFY(arrangements().add(MakeFreeArrangement("new", 1, 1)));
        // Cleared so that only the save's own alert is counted.
        m_dialogs->alerts.clear();
        save();
        // The tiles are saved but the arrangements cannot be written; that is reported in one
        // alert and the document stays modified.
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().contains("arrangements could not be saved"),
                 qPrintable(m_dialogs->alerts.first()));
        QVERIFY(doc().isModified());
    }

    void arrangementEditsAreUndoStepsAndUnsavedWork()
    {
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        // The id, unlike the index, stays with the arrangement; it is checked again once every
        // edit is undone.
        const Arrangements::Id hero = arrangements().idAt(0);
        QVERIFY(arrangements().rename(0, "heroine"));
        // Duplicate returns the copy's index, right after its source, and appends " copy" to the
        // name; the nametable moves to index 2, which is removed next.
        QCOMPARE(arrangements().duplicate(0), 1);
        QCOMPARE(QString::fromStdString(arrangements().at(1).name), QString("heroine copy"));
        arrangements().remove(2);
        Arrangement changed = arrangements().at(0);
        changed.cell(0, 0).flipV = true;
        arrangements().change(0, changed, "Flip Cell");
        QVERIFY(doc().isModified());
        // Rename, duplicate, remove and change are four separate undo steps.
        QCOMPARE(doc().undoStack()->count(), 4);

        // Asked before quitting, with the arrangements the only change.
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Cancel};
        // Cancel keeps the application running; the one save question shows that arrangement edits
        // alone count as unsaved work.
        mainWindow()->action(ActionId::FileQuit)->trigger();
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);

        // Undoing all four brings back the project as loaded and the unmodified state.
        for (int step = 0; step < 4; ++step)
            doc().undo();
        QCOMPARE(arrangements().project(), sampleProject());
        QCOMPARE(arrangements().idAt(0), hero); // a window on it follows it through
        QVERIFY(!doc().isModified());
        QVERIFY(!mainWindow()->isWindowModified());
        // Redo reapplies the rename and marks the document modified again.
        doc().redo();
        QCOMPARE(QString::fromStdString(arrangements().at(0).name), QString("heroine"));
        QVERIFY(doc().isModified());
    }

    // --- the arrangement window ----------------------------------------------------

    void strokeWritesEveryCellOfItsTileAsOneStep()
    {
        // The expected bytes below assume tiles 5 and 6 start blank, and the undos at the end
        // return them to all zeros.
        writeFile(rom(), ines(1, 1, 0));
        QVERIFY(startWith(rom()));
        // Tile 5 twice, the second time flipped across; tile 6 upside down.
        Arrangement strip = MakeFreeArrangement("strip", 3, 1);
        strip.cell(0, 0) = {5, false, false, 0};
        strip.cell(1, 0) = {5, true, false, 1};
        strip.cell(2, 0) = {6, false, true, 0};
        QVERIFY(arrangements().add(strip));
        mainWindow()->document().pickTile(1, 5); // a box showing tile 5 follows it
        // Counted after the add, so the later check sees only the strokes' steps.
        const int steps = doc().undoStack()->count();
        ArrangementCanvas* canvas = openCanvas(0, 4);
        mainWindow()->state().setPen(3);

        // From pixel 6 of the first cell to pixel 2 of the second (tile x 7, 6, 5 there).
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(6 * 4 + 1, 1));
        // The drag covers arrangement pixels 6 to 10 on row 0: pixels 6 and 7 of cell 0 are tile x
        // 6 and 7, and the flipped cell 1 adds the rest, so tile 5 gets x 5, 6 and 7.
        QTest::mouseMove(canvas, QPoint(10 * 4 + 1, 1));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(10 * 4 + 1, 1));
        // A line on row 7 of the third cell lands on row 0 of tile 6.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(16 * 4 + 1, 7 * 4 + 1));

        // The click at arrangement x 16, row 7 is pixel 0 of cell 2, which is not flipped across,
        // so tile 6 gets x 0 on row 0. Bytes 0 and 8 are row 0 of the two bit planes with the
        // leftmost pixel in the high bit; value 3 sets the bit in both planes, hence 0x07 for
        // pixels 5 to 7 and 0x80 for pixel 0.
        QByteArray tile5(kTileBytes, 0);
        tile5[0] = tile5[8] = char(0x07); // pixels 5-7 of row 0 hold 3
        QCOMPARE(tileBytes(5), tile5);
        QByteArray tile6(kTileBytes, 0);
        tile6[0] = tile6[8] = char(0x80);
        QCOMPARE(tileBytes(6), tile6);
        // One step for the whole drag, though it touched two cells, and one for the click.
        QCOMPARE(doc().undoStack()->count(), steps + 2);
        QCOMPARE(mainWindow()->document().box(1).pixels, doc().core().tile(5));
        QVERIFY(doc().isModified());

        // On screen: both cells of tile 5 in their own sets.
        settle();
        // Grabbed after settle so pending repaints have run.
        const QImage shown = canvas->grab().toImage();
        const auto colour = [](int set, int value) {
            const auto c = SetColours(doc().palette().sets, set, doc().palette().master)[value];
            return qRgb(c.r, c.g, c.b);
        };
        // Screen x 7 * 4 + 2 is pixel 7 of cell 0, in set 0, and 10 * 4 + 2 is pixel 2 of cell 1,
        // in set 1; 11 * 4 + 2 is pixel 3 of cell 1, tile x 4, which the stroke never reached, so
        // it stays value 0.
        QCOMPARE(shown.pixel(7 * 4 + 2, 2), colour(0, 3));
        QCOMPARE(shown.pixel(10 * 4 + 2, 2), colour(1, 3));
        QCOMPARE(shown.pixel(11 * 4 + 2, 2), colour(1, 0));

        doc().undo();
        doc().undo();
        QCOMPARE(tileBytes(5), QByteArray(kTileBytes, 0));
        QCOMPARE(tileBytes(6), QByteArray(kTileBytes, 0));
        QCOMPARE(mainWindow()->document().box(1).pixels, TilePixels{});
        // Both undos leave the tile bank unmodified, though the add before them is still on the
        // stack.
        QVERIFY(!mainWindow()->document().core().isModified());
    }

    void strokeRepaintsOnlyCellsShowingTheTile()
    {
        writeFile(rom(), ines(1, 1, 0));
        QVERIFY(startWith(rom()));
        Arrangement screen = MakeNametable("screen", 0);
        // Tile numbers cycle 0 to 6 across the 960 cells.
        for (int i = 0; i < kNametableCells; ++i)
            screen.cells[std::size_t(i)].tile = i % 7;
        QVERIFY(arrangements().add(screen));
        ArrangementCanvas* canvas = openCanvas(0, 4);
        mainWindow()->state().setPen(2);
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(1, 1));
        // Clears the count the press left, so only the move's repaints are measured.
        canvas->takeCellsRepainted();
        // Pixel 1 of the same cell, still on tile 0; (960 + 6) / 7 rounds 960 / 7 up, giving 138
        // cells to redraw and no others.
        QTest::mouseMove(canvas, QPoint(5, 1));
        // Tile number 0 is in every seventh cell: 138 of the 960.
        QCOMPARE(canvas->takeCellsRepainted(), (kNametableCells + 6) / 7);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(5, 1));
    }

    void cellEditsAreUndoSteps()
    {
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        // Zoom 2 makes each cell 16 screen pixels wide.
        ArrangementCanvas* sprite = openCanvas(0, 2);
        const QByteArray tile2 = tileBytes(2);
        sprite->setCurrentCell({1, 1});
        // Cell (1,1) is {2, false, true, 3}: "[" turns on the flip across and PageDown moves the
        // set from 3 to 4; Delete then resets cell (0,0) to a default cell.
        QTest::keyClick(sprite, Qt::Key_BracketLeft);
        QTest::keyClick(sprite, Qt::Key_PageDown);
        sprite->setCurrentCell({0, 0});
        QTest::keyClick(sprite, Qt::Key_Delete);
        QCOMPARE(arrangements().at(0).cell(1, 1), (ArrangementCell{2, true, true, 4}));
        QCOMPARE(arrangements().at(0).cell(0, 0), ArrangementCell{});
        QCOMPARE(tileBytes(2), tile2); // the cell is flipped, not its tile

        // Tiles dragged from the picker land as a rectangle, cut at the edge.
        std::unique_ptr<QMimeData> dragged(TileDragData({{30, 31, 40, 41}, 2}));
        // The dragged block is two wide: 30 and 31 above 40 and 41. Screen x 19 at zoom 2 is
        // column 1, row 0, so 31 and 41 fall past the sprite's second column and are dropped,
        // leaving 30 and 40.
        const QPoint cell10(8 * 2 + 3, 3);
        QDragEnterEvent enter(cell10, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(sprite, &enter);
        // The enter must be accepted before a drop can follow; the drop is then sent the same way.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(cell10, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(sprite, &drop);
        QCOMPARE(arrangements().at(0).cell(1, 0).tile, 30);
        QCOMPARE(arrangements().at(0).cell(1, 1).tile, 40);
        // Flip, set change, delete and drop: four steps, the drop counting as one.
        QCOMPARE(doc().undoStack()->count(), 4);
        for (int step = 0; step < 4; ++step)
            doc().undo();
        QCOMPARE(arrangements().project(), sampleProject());

        // A nametable's set is its 2x2 area's; it has no flips.
        ArrangementCanvas* screen = openCanvas(1, 1);
        // Cell (3,5) shares its 2x2 area with (2,4), which then reports set 3; (4,4) lies in the
        // next area and keeps 0.
        screen->setCurrentCell({3, 5});
        QTest::keyClick(screen, Qt::Key_PageUp);
        QCOMPARE(arrangements().at(1).paletteOf(2, 4), 3);
        QCOMPARE(arrangements().at(1).paletteOf(4, 4), 0);
        // A flip key on a nametable cell changes nothing and beeps once.
        QTest::keyClick(screen, Qt::Key_BracketRight);
        QCOMPARE(m_dialogs->beeps, 1);
        // Only tiles of its pattern table (257-512 here) land on it.
        QVERIFY(!screen->dropTiles({0, 0}, 1, {3}));
        // One fitting tile is enough for the drop to go through: 300 is stored relative to the
        // base, and the cell meant for 3 holds 0.
        QVERIFY(screen->dropTiles({0, 0}, 2, {300, 3}));
        QCOMPARE(arrangements().at(1).cell(0, 0).tile, 300 - 257);
        QCOMPARE(arrangements().at(1).cell(1, 0).tile, 0);
    }

    void arrangeSelectionMakesAFreeArrangement()
    {
        writeFile(rom(), ines(1, 1));
        QVERIFY(startWith(rom()));
        // Six tiles given as rows of three make a 3x2 arrangement named after its first tile,
        // opened in a window that tracks it by id.
        ArrangementWindow* window = controller().arrange(3, {7, 8, 9, 23, 24, 25});
        QVERIFY(window);
        const Arrangement& made = arrangements().at(0);
        QCOMPARE(made.name, std::string("Tiles 7"));
        QCOMPARE(made.width, 3);
        QCOMPARE(made.height, 2);
        QCOMPARE(made.cell(0, 1).tile, 23);
        QCOMPARE(made.cell(2, 1).tile, 25);
        QCOMPARE(window->id(), arrangements().idAt(0));
        // 64 is the widest accepted, as the list's "largest" row shows.
        QVERIFY(!controller().arrange(65, std::vector<std::int32_t>(65, 1))); // wider than an arrangement can be
    }

    void newArrangementFromTheList_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("width"); // 0: refused
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("base");
        QTest::newRow("4x2") << "4x2" << 4 << 2 << 0;
        // Spaces around the x and upper case are accepted; both $100 and 257 give base 256, while
        // 2 is refused.
        QTest::newRow("largest") << "64 x 64" << 64 << 64 << 0;
        QTest::newRow("too wide") << "65x1" << 0 << 0 << 0;
        QTest::newRow("no size") << "0x3" << 0 << 0 << 0;
        QTest::newRow("nametable") << "nametable" << 32 << 30 << 0;
        QTest::newRow("nametable, second table in hex") << "Nametable $100" << 32 << 30 << 256;
        QTest::newRow("nametable, second table") << "nametable 257" << 32 << 30 << 256;
        QTest::newRow("nametable off a table's start") << "nametable 2" << 0 << 0 << 0;
        QTest::newRow("words") << "big" << 0 << 0 << 0;
    }
    void newArrangementFromTheList()
    {
        QFETCH(QString, shape);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, base);
        writeFile(rom(), ines(1, 1));
        QVERIFY(startWith(rom()));
        // The list window is reached through its menu action first.
        mainWindow()->action(ActionId::ViewArrangements)->trigger();
        ArrangementListWindow* list = controller().showList();
        // The first answer is the name asked for, the second the shape.
        m_dialogs->textAnswers = {QString("thing"), shape};
        click(list, "ArrangementNew");
        if (!width) {
            QCOMPARE(arrangements().count(), 0);
            QCOMPARE(m_dialogs->alerts.size(), 1);
            // A refusal creates nothing and quotes the shape as typed.
            QVERIFY2(m_dialogs->alerts.first().contains('"' + shape + '"'), qPrintable(m_dialogs->alerts.first()));
            return;
        }
        QCOMPARE(arrangements().count(), 1);
        const Arrangement& made = arrangements().at(0);
        QCOMPARE(made.name, std::string("thing"));
        QCOMPARE(made.width, width);
        QCOMPARE(made.height, height);
        QCOMPARE(made.patternBase, base);
        // A new arrangement opens in its own window.
        QVERIFY(controller().windowOf(arrangements().idAt(0)));

        // Rename, Duplicate and Delete act on the chosen row.
        auto* rows = list->findChild<QListWidget*>("ArrangementList");
        // The list widget shows one row per arrangement.
        QCOMPARE(rows->count(), 1);
        rows->setCurrentRow(0);
        // Rename asks for the new name only.
        m_dialogs->textAnswers = {QString("other")};
        click(list, "ArrangementRename");
        click(list, "ArrangementDuplicate");
        QCOMPARE(rows->count(), 2);
        QCOMPARE(arrangements().at(1).name, std::string("other copy"));
        rows->setCurrentRow(0);
        click(list, "ArrangementDelete");
        QCOMPARE(arrangements().count(), 1);
        QCOMPARE(arrangements().at(0).name, std::string("other copy"));
        settle();
        // The copy left after the delete was never opened, so no window is found for it.
        QVERIFY(!controller().windowOf(arrangements().idAt(0)));
    }

    // --- its files -------------------------------------------------------------------

    void nametableFiles_data()
    {
        QTest::addColumn<bool>("attributes");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        // A .nam is taken at 960 bytes of tiles or 1024 with attributes and at no other size; a
        // .atr only at 64.
        QTest::newRow(".nam, tiles alone") << false << 960 << true;
        QTest::newRow(".nam with attributes") << false << 1024 << true;
        QTest::newRow(".nam, one byte short") << false << 959 << false;
        QTest::newRow(".nam, one byte over") << false << 1025 << false;
        QTest::newRow(".nam, empty") << false << 0 << false;
        QTest::newRow(".atr") << true << 64 << true;
        QTest::newRow(".atr, a .nam's size") << true << 960 << false;
        QTest::newRow(".nam, two megabytes") << false << (2 << 20) << false;
    }
    void nametableFiles()
    {
        QFETCH(bool, attributes);
        QFETCH(int, size);
        QFETCH(bool, taken);
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        ArrangementWindow* window = controller().open(1);
        const QString file = path(attributes ? "in.atr" : "in.nam");
        QByteArray bytes = pattern(size);
        for (char& b : bytes)
            b = char(b & 0x7F); // within a pattern table either way
        writeFile(file, bytes);
        m_dialogs->openAnswers = {file};
        click(window, attributes ? "ArrangementLoadAtr" : "ArrangementLoadNam");
        if (!taken) {
            // A refused file leaves the nametable as loaded and reports the size, formatted by
            // FormatCount and followed by "bytes long".
            QCOMPARE(arrangements().at(1), sampleProject().arrangements[1]);
            QCOMPARE(m_dialogs->alerts.size(), 1);
            const QString told = m_dialogs->alerts.first();
            QVERIFY2(told.contains(QString::fromStdString(FormatCount(std::uint64_t(size))) + " bytes long"),
                     qPrintable(told));
            return;
        }
        QVERIFY(m_dialogs->alerts.isEmpty());
        // The load is one undo step.
        QCOMPARE(doc().undoStack()->count(), 1);
        // Saved again, the file gives back what was loaded.
        const QString out = path(attributes ? "out.atr" : "out.nam");
        m_dialogs->saveAnswers = {out};
        click(window, attributes ? "ArrangementSaveAtr" : "ArrangementSaveNam");
        const QByteArray saved = readFile(out);
        // Seven rows of eight attribute bytes cover tile rows 0 to 27 in full; the last eight
        // bytes reach past the 30 rows, so only the first 56 are compared.
        if (attributes) {
            // The half row below the screen is not kept.
            QCOMPARE(saved.left(56), bytes.left(56));
            QCOMPARE(saved.size(), 64);
        } else {
            QCOMPARE(saved.left(960), bytes.left(960));
            // A .nam is always saved with its attribute bytes, 1024 in all, even when only 960
            // were loaded.
            QCOMPARE(saved.size(), 1024);
        }
    }

    void pictureRoundTripFromTheWindow()
    {
        writeFile(rom(), ines(1, 1));
        writeFile(projectPath(), projectText(sampleProject()));
        QVERIFY(startWith(rom()));
        ArrangementWindow* window = controller().open(0);
        const QByteArray tile1 = tileBytes(1);
        const QByteArray tile2 = tileBytes(2);
        m_dialogs->saveImageAnswers = {path("hero.png")};
        // One picture pixel per tile pixel: the 2x2 sprite makes 16x16, stored with indexed
        // colours.
        click(window, "ArrangementExportPng");
        QImage picture(path("hero.png"));
        QCOMPARE(picture.size(), QSize(16, 16));
        QCOMPARE(picture.format(), QImage::Format_Indexed8);

        // Blank the tiles; the picture brings them back, through every cell's flips.
        doc().replaceTiles(1, std::vector<std::uint8_t>(2 * kTileBytes, 0), "Clear");
        m_dialogs->openImageAnswers = {path("hero.png")};
        click(window, "ArrangementImportPng");
        // After tiles 1 and 2 were blanked, each cell is mapped back through its own flips, so the
        // flipped copies agree and both tiles return exactly.
        QCOMPARE(tileBytes(1), tile1);
        QCOMPARE(tileBytes(2), tile2);
        QVERIFY(m_dialogs->alerts.isEmpty());
        // Undoes the import only, leaving tile 1 blank from the clear.
        doc().undo();
        QCOMPARE(tileBytes(1), QByteArray(kTileBytes, 0));

        // One pixel of the flipped copy of tile 1 disagrees with the first cell.
        const int value = picture.pixelIndex(7, 8) & 3;
        // Pixel (7,8) is row 0 of cell (0,1), tile 1 flipped across, so it is tile x 0, also shown
        // at (0,0) in cell (0,0). The index is set * 4 + value, set 2 being that cell's, and value
        // ^ 1 makes it disagree.
        picture.setPixel(7, 8, uint(2 * 4 + (value ^ 1)));
        QVERIFY(picture.save(path("changed.png")));
        m_dialogs->openImageAnswers = {path("changed.png")};
        click(window, "ArrangementImportPng");
        // Where cells disagree, tile 1 still matches cell (0,0), and the conflict is counted in
        // pixels in a single alert.
        QCOMPARE(tileBytes(1), tile1);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().contains("1 pixel of tiles shown in several cells"),
                 qPrintable(m_dialogs->alerts.first()));

        // A picture of another size changes nothing and says both sizes.
        m_dialogs->alerts.clear();
        // An 8x8 picture against the 16x16 arrangement: nothing is imported and the alert names
        // both sizes.
        QImage(8, 8, QImage::Format_RGB32).save(path("small.png"));
        m_dialogs->openImageAnswers = {path("small.png")};
        click(window, "ArrangementImportPng");
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY(m_dialogs->alerts.first().contains("8x8 pixels, but the arrangement is 16x16"));
    }
};

PW_TEST_MAIN(TestArrangements)
#include "test_arrangements.moc"
