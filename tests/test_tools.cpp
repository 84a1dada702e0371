/*
 * GUI tests of the tile editor's four boxes that drive a real MainWindow with mouse clicks, drags,
 * key presses and menu actions, then check the document's box pixels, the editor state, the
 * clipboard and the undo stack. Before each test, init writes an all-zero tiles.chr file, removes
 * the preferences and starts the app on that file, so every test begins from blank boxes. The
 * helpers turn block pixel coordinates into canvas positions and gather the four boxes into one
 * block picture. Most tests record the undo stack's count after their setup and expect exactly one
 * more step after the action.
 */
#include "app.h"
#include "canvas.h"
#include "editgeometry.h"
#include "editingcontroller.h"
#include "editorstate.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "pixelfixtures.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tileclipboard.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>

using namespace pw;
using namespace pw::fixtures;

namespace {

using Points = QList<QPoint>;

// Object names of the four edit canvases, indexed by box number; edit() looks a canvas up by this
// index, so box 0 is the upper left and box 1 the upper right (a click at (12, 3) makes box 1
// active).
const char* const kEditNames[] = {"ULEdit", "UREdit", "LLEdit", "LREdit"};

// Where the centre of a block pixel lies on the upper-left canvas, counting on
// past its edges into the neighbours (a drag keeps sending positions there).
QPoint onUpperLeft(QPoint block)
{
    // Each block pixel covers 16 canvas pixels, and a whole box further on adds kEditCanvasStride,
    // so pixels of other boxes land outside the upper-left canvas; block (9, 3) gives x =
    // kEditCanvasStride + 24 and y = 56.
    return {(block.x() / 8) * kEditCanvasStride + (block.x() % 8) * 16 + 8,
            (block.y() / 8) * kEditCanvasStride + (block.y() % 8) * 16 + 8};
}

// The centre of a block pixel on its own box's canvas.
QPoint onOwnBox(QPoint block)
{
    // The pixel's place within its box is scaled by 16 and offset by 8 to aim at the middle of its
    // cell.
    const QPoint p = PixelInBox(block);
    return {p.x() * 16 + 8, p.y() * 16 + 8};
}

// The pixels where two block pictures differ, row by row.
Points changed(const PixelPicture& before, const PixelPicture& after)
{
    Points out;
    // Row-major order: the expected lists in strokeAcrossBoxes are written top to bottom in the
    // same order.
    for (int y = 0; y < kBlockSide; ++y)
        for (int x = 0; x < kBlockSide; ++x)
            if (before.at(x, y) != after.at(x, y))
                out << QPoint(x, y);
    return out;
}

// Orders points by row, then by column within a row.
Points sortedByRow(Points points)
{
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
    return points;
}

// Both ends are included: diagonal(0, 3) gives (0, 0), (1, 1), (2, 2), (3, 3); from > to gives an
// empty list.
Points diagonal(int from, int to)
{
    Points out;
    for (int i = from; i <= to; ++i)
        out << QPoint(i, i);
    return out;
}

// A block with three marks in its upper left corner (1 at (0, 0), 2 at (1, 0),
// 3 at (0, 1)) and one in each other box, so that no flip, turn or shift of it
// or of its first tile looks the same.
PixelPicture markedBlock()
{
    // Marks at (10, 2), (3, 12) and (13, 14) put one pixel in each of the other three 8x8 boxes.
    PixelPicture block(kBlockSide, kBlockSide);
    block.set(0, 0, 1);
    block.set(1, 0, 2);
    block.set(0, 1, 3);
    block.set(10, 2, 1);
    block.set(3, 12, 2);
    block.set(13, 14, 3);
    return block;
}

} // namespace

// m_window is looked up again in every init, so it points at the window of the current test's run.
class TestTools : public GuiTest {
    Q_OBJECT

    MainWindow* m_window = nullptr;

    // box must be 0 to 3; it indexes kEditNames.
    Canvas* edit(int box) const { return m_window->control<Canvas>(QString::fromLatin1(kEditNames[box])); }
    QAction* item(const char* name) const { return commandNamed(QString::fromLatin1(name)); }
    // Edits made through the document, setBlock's included, go on this stack, which is why tests
    // read its count only after their setup.
    QUndoStack* undoStack() const { return m_window->document().undoStack(); }

    // Collects the pixels of kBoxCount boxes into the tile array and joins them into one
    // kBlockSide-square picture.
    PixelPicture block() const
    {
        std::array<TilePixels, kBlockTiles> tiles;
        for (int box = 0; box < kBoxCount; ++box)
            tiles[box] = m_window->document().box(box).pixels;
        return PictureFromBlock(tiles);
    }
    void setBlock(const PixelPicture& picture)
    {
        // The inverse of block(): the picture is split into tiles and each box is written with its
        // own call, labelled "Paste".
        const auto tiles = BlockFromPicture(picture);
        for (int box = 0; box < kBoxCount; ++box)
            m_window->document().setBoxPixels(box, tiles[box], QStringLiteral("Paste"));
    }
    void choosePen(int value) { m_window->state().setPen(value); }
    void setWholeBlock(bool on) { item("TileWholeBlock")->setChecked(on); }
    // -1 means no box. A click toggles the checkbox, so this disables a box only when it starts
    // enabled.
    void disableBox(int box)
    {
        if (box >= 0)
            m_window->control<QCheckBox>(QString::fromLatin1(kBoxes[box].prefix) + "Enabled")->click();
    }
    void clickBlockPixel(QPoint pixel, Qt::KeyboardModifiers keys = {})
    {
        // The click goes to the canvas of the box that holds the pixel, at the pixel's centre on
        // that canvas; settle() then lets the resulting work finish before the test checks
        // anything.
        QTest::mouseClick(edit(BoxOfBlockPixel(pixel)), Qt::LeftButton, keys, onOwnBox(pixel));
        settle();
    }
    // A press on the upper-left box, moves through block pixels with the button
    // held, and the release.
    void dragFromUpperLeft(const Points& through)
    {
        // Every event goes to the upper-left canvas, even for pixels in other boxes, as a real
        // drag keeps sending to the widget pressed on. through must not be empty. Only the listed
        // points are sent, so the pixels in between are drawn by the editor joining successive
        // positions.
        Canvas* canvas = edit(0);
        QTest::mousePress(canvas, Qt::LeftButton, {}, onUpperLeft(through.first()));
        for (const QPoint& p : through.mid(1))
            QTest::mouseMove(canvas, onUpperLeft(p));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, onUpperLeft(through.last()));
        settle();
    }
    QColor onScreenAt(QPoint contentPoint) const
    {
        // Reads what is really on screen: the window must be exposed and uncovered, and
        // contentPoint is in central-widget coordinates, mapped here to the window's.
        const QImage screen = m_window->screen()->grabWindow(m_window->winId()).toImage();
        return screen.pixelColor(m_window->centralWidget()->mapTo(m_window, contentPoint));
    }

private slots:
    void init()
    {
        // Dialogs are scripted before the app starts; prefs are removed so no keys or settings
        // carry over from an earlier test; the 8192 zero bytes give a blank tile file to open.
        installDialogs();
        app()->closeWindows();
        QFile::remove(App::prefsPath());
        writeFile(m_dir.filePath("tiles.chr"), QByteArray(8192, '\0'));
        QVERIFY(app()->start(m_dir.filePath("tiles.chr")));
        m_window = mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // An empty clipboard makes EditPaste start disabled, as editCopyThenPasteIntoAnotherBox
        // checks first.
        QGuiApplication::clipboard()->clear();
        settle();
    }
    void cleanup()
    {
        endRun();
        m_window = nullptr;
    }

    // --- strokes -----------------------------------------------------------------------

    void strokeAcrossBoxes_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        // -1 is passed to disableBox, which then leaves all boxes on.
        QTest::addColumn<int>("disabled"); // -1: none
        QTest::addColumn<Points>("through");
        QTest::addColumn<Points>("painted");
        const Points corner{{0, 0}, {7, 7}, {8, 8}, {15, 15}};
        QTest::newRow("whole block: upper left into lower right") << true << -1 << corner << diagonal(0, 15);
        QTest::newRow("one box: the stroke stays in its tile") << false << -1 << corner << diagonal(0, 7);
        // Box 2 is the lower left: (0, 8) lies in it and stays unpainted, while (0, 7) and (8, 8)
        // on either side are painted.
        QTest::newRow("whole block: a disabled box is passed over")
            << true << 2 << Points{{0, 7}, {0, 8}, {8, 8}} << Points{{0, 7}, {8, 8}};
    }
    void strokeAcrossBoxes()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(int, disabled);
        QFETCH(Points, through);
        QFETCH(Points, painted);
        setWholeBlock(wholeBlock);
        disableBox(disabled);
        choosePen(3);
        const PixelPicture before = block();
        const int steps = undoStack()->count();

        // The corner path's four points need the editor to join them: on the whole block it paints
        // all of diagonal(0, 15), but in one box the stroke stops at (7, 7).
        dragFromUpperLeft(through);

        QCOMPARE(changed(before, block()), painted);
        // The whole drag, across boxes included, is one undo step named "Paint".
        QCOMPARE(undoStack()->count(), steps + 1);
        QCOMPARE(undoStack()->undoText(), QStringLiteral("Paint"));
        // The active box becomes the box of the last painted pixel: (15, 15) gives box 3, while
        // (7, 7) on a one-box stroke keeps box 0.
        QCOMPARE(m_window->state().activeBox(), BoxOfBlockPixel(painted.last()));
        item("EditUndo")->trigger();
        QCOMPARE(block(), before);
    }

    // Shift+click draws a straight line from the last painted pixel, across
    // boxes only on the whole block.
    void lineFromLastPainted_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<Points>("painted");
        QTest::newRow("within a box") << false << QPoint(1, 2) << QPoint(5, 2)
                                      << Points{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}};
        QTest::newRow("whole block, into another box") << true << QPoint(1, 1) << QPoint(10, 10) << diagonal(1, 10);
        QTest::newRow("one box: from another box, only the pixel")
            << false << QPoint(1, 1) << QPoint(10, 10) << Points{{1, 1}, {10, 10}};
    }
    void lineFromLastPainted()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(Points, painted);
        setWholeBlock(wholeBlock);
        choosePen(2);
        const PixelPicture before = block();
        // The plain click paints the line's starting pixel; the step count is taken after it so
        // only the Shift+click is measured.
        clickBlockPixel(first);
        const int steps = undoStack()->count();

        clickBlockPixel(second, Qt::ShiftModifier);

        // changed() compares against the picture before both clicks, so the first pixel is in
        // every expected list.
        QCOMPARE(sortedByRow(changed(before, block())), painted);
        QCOMPARE(undoStack()->count(), steps + 1);
        // With only two pixels the Shift+click painted just its own pixel, and that step's name is
        // left unchecked.
        if (painted.size() > 2)
            QCOMPARE(undoStack()->undoText(), QStringLiteral("Line"));
    }

    void fill_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<QList<bool>>("filled");
        // The click at (12, 12) falls in box 3, so on one box only the lower right fills; with box
        // 1 disabled the whole block leaves it at 0.
        QTest::newRow("one box") << false << -1 << QList<bool>{false, false, false, true};
        QTest::newRow("whole block") << true << -1 << QList<bool>{true, true, true, true};
        QTest::newRow("whole block, disabled box untouched") << true << 1 << QList<bool>{true, false, true, true};
    }
    void fill()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(int, disabled);
        QFETCH(QList<bool>, filled);
        setWholeBlock(wholeBlock);
        disableBox(disabled);
        // Triggering the menu item also switches the editor's tool, which the next line checks.
        item("TileFill")->trigger();
        QCOMPARE(m_window->state().tool(), EditorState::Tool::Fill);
        choosePen(2);
        const int steps = undoStack()->count();

        clickBlockPixel({12, 12});

        for (int box = 0; box < kBoxCount; ++box)
            QCOMPARE(m_window->document().box(box).pixels, filled[box] ? fixtures::filled(2) : fixtures::filled(0));
        QCOMPARE(undoStack()->count(), steps + 1);
        QCOMPARE(undoStack()->undoText(), QStringLiteral("Fill"));
    }

    void pickColor_data()
    {
        QTest::addColumn<bool>("byTool");
        QTest::newRow("Ctrl+click") << false;
        QTest::newRow("the pick tool") << true;
    }
    void pickColor()
    {
        QFETCH(bool, byTool);
        // The only set pixel, value 2 at (11, 4), is in the upper right box; pen 1 is chosen first
        // so a pick shows as a change to 2.
        PixelPicture marked(kBlockSide, kBlockSide);
        marked.set(11, 4, 2);
        setBlock(marked);
        if (byTool)
            item("TilePick")->trigger();
        choosePen(1);
        const int steps = undoStack()->count();

        clickBlockPixel({11, 4}, byTool ? Qt::KeyboardModifiers() : Qt::ControlModifier);

        QCOMPARE(m_window->state().pen(), 2);
        for (int box = 0; box < kBoxCount; ++box)
            QCOMPARE(m_window->document().colors()[m_window->state().pen()], m_window->document().colors()[2]);
        // Picking changes neither the pixels nor the undo stack.
        QCOMPARE(block(), marked);
        QCOMPARE(undoStack()->count(), steps);
    }

    // --- the active box ------------------------------------------------------------------

    void activeBoxFollowsClicksKeysAndPicks()
    {
        // The window must be active for the Ctrl+3 key press to reach its shortcut, which selects
        // box index 2.
        activate(m_window);
        QCOMPARE(m_window->state().activeBox(), 0);
        clickBlockPixel({12, 3});
        QCOMPARE(m_window->state().activeBox(), 1);
        QTest::keyClick(m_window, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(m_window->state().activeBox(), 2);
        QVERIFY(item("TileBoxLL")->isChecked());
        // pickIntoNextBox puts tile 9 into the box named by setNextBox and makes that box active.
        m_window->state().setNextBox(3);
        m_window->editing().pickIntoNextBox(9);
        QCOMPARE(m_window->state().activeBox(), 3);
        QCOMPARE(m_window->document().box(3).tile, 9);

        // The frame shows along the active box's outer edges, and only there.
        settle();
        const QWidget* frame = m_window->control("ActiveBoxFrame");
        QVERIFY(frame->geometry().contains(edit(3)->geometry()));
        const QColor highlight = frame->palette().color(QPalette::Highlight);
        const QRect lowerRight = edit(3)->geometry();
        const QRect upperLeft = edit(0)->geometry();
        // Points 2 pixels outside box 3's right and bottom edges show the highlight, and a point 2
        // pixels left of the upper-left box does not.
        QCOMPARE(onScreenAt(lowerRight.topRight() + QPoint(2, 40)), highlight);
        QCOMPARE(onScreenAt(lowerRight.bottomLeft() + QPoint(40, 2)), highlight);
        QVERIFY(onScreenAt(upperLeft.topLeft() + QPoint(-2, 40)) != highlight);

        // On the whole block the frame runs around all four boxes instead.
        item("TileWholeBlock")->trigger();
        settle();
        QCOMPARE(onScreenAt(upperLeft.topLeft() + QPoint(-2, 40)), highlight);
        QCOMPARE(onScreenAt(lowerRight.bottomRight() + QPoint(2, -40)), highlight);
        item("TileWholeBlock")->trigger();
        settle();
        QVERIFY(onScreenAt(upperLeft.topLeft() + QPoint(-2, 40)) != highlight);
    }

    // The pointer over every box shows the tool a press would use.
    void toolShownByThePointer_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("shape");
        // Cursor shapes are stored as int and compared against each canvas's cursor.
        QTest::newRow("pen") << "TilePen" << int(Qt::CrossCursor);
        QTest::newRow("fill") << "TileFill" << int(Qt::PointingHandCursor);
        QTest::newRow("pick") << "TilePick" << int(Qt::WhatsThisCursor);
    }
    void toolShownByThePointer()
    {
        QFETCH(QString, tool);
        QFETCH(int, shape);
        item(qPrintable(tool))->trigger();
        for (int box = 0; box < kBoxCount; ++box)
            QCOMPARE(int(edit(box)->cursor().shape()), shape);
        // Puts the pen tool back.
        item("TilePen")->trigger();
    }

    // --- Edit menu -------------------------------------------------------------------------

    void editClearAndCutActOnTheActiveBox_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Clear") << "EditClear";
        QTest::newRow("Cut") << "EditCut";
    }
    void editClearAndCutActOnTheActiveBox()
    {
        QFETCH(QString, command);
        setBlock(markedBlock());
        // Box 3 is cleared and boxes 0 to 2 keep their marks.
        m_window->state().setActiveBox(3);
        const PixelPicture before = block();
        const TilePixels box3 = m_window->document().box(3).pixels;
        QVERIFY(commandNamed(command)->isEnabled());

        commandNamed(command)->trigger();

        QCOMPARE(m_window->document().box(3).pixels, TilePixels{});
        for (int box = 0; box < 3; ++box)
            QCOMPARE(m_window->document().box(box).pixels, BlockFromPicture(before)[box]);
        // The undo text is the command name without its "Edit" prefix: "Clear" or "Cut". Only Cut
        // puts tile data on the clipboard.
        QCOMPARE(undoStack()->undoText(), command.mid(4));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data && data->hasFormat(QString::fromLatin1(kTileMimeType)), command == "EditCut");
        item("EditUndo")->trigger();
        QCOMPARE(m_window->document().box(3).pixels, box3);
    }

    void editCopyThenPasteIntoAnotherBox()
    {
        setBlock(markedBlock());
        QVERIFY(!item("EditPaste")->isEnabled()); // the clipboard is empty
        m_window->state().setActiveBox(0);
        // The copy comes from box 0, which holds the three corner marks.
        item("EditCopy")->trigger();
        QVERIFY(item("EditPaste")->isEnabled());
        m_window->state().setActiveBox(2);
        item("EditPaste")->trigger();
        QCOMPARE(m_window->document().box(2).pixels, m_window->document().box(0).pixels);
        QCOMPARE(undoStack()->undoText(), QStringLiteral("Paste"));
    }

    void editItemsOffForADisabledBox()
    {
        m_window->state().setActiveBox(1);
        // Copying first puts something on the clipboard, so Paste's state then depends only on the
        // box being disabled.
        item("EditCopy")->trigger(); // something to paste
        disableBox(1);
        for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
            QVERIFY2(!item(name)->isEnabled(), name);
        m_window->state().setActiveBox(0);
        // Making an enabled box active turns all four items on again.
        for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
            QVERIFY2(item(name)->isEnabled(), name);
    }

    // --- Tile menu ------------------------------------------------------------------------

    // Each item on the active box alone and on the whole block gives the
    // transform's picture, as one undo step named after it.
    void transforms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("transform");
        QTest::addColumn<bool>("wholeBlock");
        // Eight items, each in both modes, give sixteen rows named like "TileFlipH, whole block";
        // the transform goes through the table as an int and is cast back in transforms().
        const std::pair<const char*, TileTransform> items[] = {
            {"TileFlipH", TileTransform::FlipHorizontal},     {"TileFlipV", TileTransform::FlipVertical},
            {"TileRotateCW", TileTransform::RotateClockwise}, {"TileRotateCCW", TileTransform::RotateCounterClockwise},
            {"TileShiftLeft", TileTransform::ShiftLeft},      {"TileShiftRight", TileTransform::ShiftRight},
            {"TileShiftUp", TileTransform::ShiftUp},          {"TileShiftDown", TileTransform::ShiftDown},
        };
        for (const auto& [name, transform] : items)
            for (bool whole : {false, true})
                QTest::addRow("%s, %s", name, whole ? "whole block" : "active box")
                    << QString::fromLatin1(name) << int(transform) << whole;
    }
    void transforms()
    {
        QFETCH(QString, name);
        QFETCH(int, transform);
        QFETCH(bool, wholeBlock);
        setBlock(markedBlock());
        setWholeBlock(wholeBlock);
        m_window->state().setActiveBox(0);
        const PixelPicture before = block();
        const int steps = undoStack()->count();
        // Box 0 is active: on one box only its tile is turned into a picture, transformed and put
        // back, and the other three keep their pixels; on the whole block the transform applies to
        // the full picture.
        auto expected = BlockFromPicture(before);
        if (wholeBlock)
            expected = BlockFromPicture(ApplyTransform(before, TileTransform(transform)));
        else
            expected[0] = TileFromPicture(ApplyTransform(PictureFromTile(expected[0]), TileTransform(transform)), 0, 0);

        commandNamed(name)->trigger();

        QCOMPARE(BlockFromPicture(block()), expected);
        QCOMPARE(undoStack()->count(), steps + 1);
        // The undo text is the menu text with its '&' mnemonic markers removed.
        QCOMPARE(undoStack()->undoText(), commandNamed(name)->text().remove('&'));
        item("EditUndo")->trigger();
        QCOMPARE(block(), before);
    }

    void blockFlipMirrorsTheWholePicture()
    {
        setBlock(markedBlock());
        setWholeBlock(true);
        item("TileFlipH")->trigger();
        // The upper left corner's marks are now the upper right box's, mirrored.
        const TilePixels upperRight = m_window->document().box(1).pixels;
        // A horizontal flip of the 16-wide block sends x to 15 - x: (0, 0) goes to (15, 0), which
        // is (7, 0) in the upper right box, and (1, 0) goes to (6, 0) there.
        QCOMPARE(upperRight[pixelIndex(7, 0)], 1);
        QCOMPARE(upperRight[pixelIndex(6, 0)], 2);
        QCOMPARE(upperRight[pixelIndex(7, 1)], 3);
        // (10, 2) moves to (5, 2), inside box 0.
        QCOMPARE(m_window->document().box(0).pixels[pixelIndex(5, 2)], 1); // from (10, 2)
    }

    // A transform that would move pixels into or out of a disabled box is
    // refused with a beep: nothing changes and no undo step is made.
    void transformOfADisabledBoxIsRefused_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<int>("active");
        // Box 1 is disabled in both rows: the block flip would move pixels into it, and in the
        // second row it is the active box itself.
        QTest::newRow("block flip with one box disabled") << true << 0;
        QTest::newRow("the active box disabled") << false << 1;
    }
    void transformOfADisabledBoxIsRefused()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(int, active);
        setBlock(markedBlock());
        setWholeBlock(wholeBlock);
        m_window->state().setActiveBox(active);
        disableBox(1);
        const PixelPicture before = block();
        const int steps = undoStack()->count();

        item("TileFlipH")->trigger();

        // The scripted dialogs count beeps; exactly one is expected.
        QCOMPARE(m_dialogs->beeps, 1);
        QCOMPARE(block(), before);
        QCOMPARE(undoStack()->count(), steps);
    }

    void swapColors_data()
    {
        QTest::addColumn<bool>("wholeBlock");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QList<bool>>("swapped");
        // Box 2 is active, so on one box only the lower left swaps.
        QTest::newRow("active box") << false << -1 << true << QList<bool>{false, false, true, false};
        // With no answer queued the prompt is still shown once, and the pixels stay as they were.
        QTest::newRow("cancelled") << false << -1 << false << QList<bool>{false, false, false, false};
        QTest::newRow("whole block") << true << -1 << true << QList<bool>{true, true, true, true};
        QTest::newRow("whole block, a disabled box keeps its own")
            << true << 3 << true << QList<bool>{true, true, true, false};
    }
    void swapColors()
    {
        QFETCH(bool, wholeBlock);
        QFETCH(int, disabled);
        QFETCH(bool, answered);
        QFETCH(QList<bool>, swapped);
        setBlock(markedBlock());
        setWholeBlock(wholeBlock);
        m_window->state().setActiveBox(2);
        disableBox(disabled);
        const auto before = BlockFromPicture(block());
        if (answered)
            m_dialogs->valuePairAnswers = {std::pair(0, 2)};

        item("TileSwapColors")->trigger();

        QCOMPARE(m_dialogs->valuePairPrompts.size(), 1);
        for (int box = 0; box < kBoxCount; ++box) {
            const TilePixels expected = SwapValues(before[box], 0, 2);
            QCOMPARE(m_window->document().box(box).pixels, swapped[box] ? expected : before[box]);
        }
        // The undo step's name is checked only when an answer was given.
        if (answered)
            QCOMPARE(undoStack()->undoText(), QStringLiteral("Swap Colors"));
    }

    // --- keys ------------------------------------------------------------------------------

    // A Tile menu shortcut fires even while a colour key is set to its letter,
    // and that letter typed alone still chooses its pen.
    void shortcutsLeaveColourKeysAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Arrow keys type no letter, so their rows skip the colour key check.
        QTest::addColumn<QString>("letter"); // the colour key; empty when the key types none
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("flip horizontal") << "TileFlipH" << int(Qt::Key_BracketLeft) << ctrl << "[";
        QTest::newRow("flip vertical") << "TileFlipV" << int(Qt::Key_BracketRight) << ctrl << "]";
        QTest::newRow("rotate clockwise") << "TileRotateCW" << int(Qt::Key_R) << ctrl << "r";
        QTest::newRow("rotate counter-clockwise") << "TileRotateCCW" << int(Qt::Key_R) << ctrlShift << "r";
        QTest::newRow("shift left") << "TileShiftLeft" << int(Qt::Key_Left) << ctrl << "";
        QTest::newRow("shift right") << "TileShiftRight" << int(Qt::Key_Right) << ctrl << "";
        QTest::newRow("shift up") << "TileShiftUp" << int(Qt::Key_Up) << ctrl << "";
        QTest::newRow("shift down") << "TileShiftDown" << int(Qt::Key_Down) << ctrl << "";
        QTest::newRow("swap colors") << "TileSwapColors" << int(Qt::Key_X) << ctrlShift << "x";
        QTest::newRow("whole block") << "TileWholeBlock" << int(Qt::Key_B) << ctrl << "b";
        QTest::newRow("pen") << "TilePen" << int(Qt::Key_P) << ctrlShift << "p";
        QTest::newRow("fill") << "TileFill" << int(Qt::Key_F) << ctrlShift << "f";
        QTest::newRow("pick") << "TilePick" << int(Qt::Key_I) << ctrlShift << "i";
        QTest::newRow("box 1") << "TileBoxUL" << int(Qt::Key_1) << ctrl << "1";
        QTest::newRow("box 2") << "TileBoxUR" << int(Qt::Key_2) << ctrl << "2";
        QTest::newRow("box 3") << "TileBoxLL" << int(Qt::Key_3) << ctrl << "3";
        QTest::newRow("box 4") << "TileBoxLR" << int(Qt::Key_4) << ctrl << "4";
    }
    void shortcutsLeaveColourKeysAlone()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, letter);
        QAction* action = commandNamed(name);
        QVERIFY(action);
        // The action's shortcut must be exactly this key with these modifiers.
        QCOMPARE(action->shortcut(), QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key))));
        // The letter is set as the third colour key, so typing it alone chooses pen 2.
        app()->setKeys({QString(), QString(), letter, QString()});
        activate(m_window);
        choosePen(0);
        QSignalSpy fired(action, &QAction::triggered);

        if (!letter.isEmpty()) {
            // The bare letter chooses pen 2 without firing the action.
            QTest::keyClick(m_window, letter.at(0).toLatin1());
            QCOMPARE(m_window->state().pen(), 2);
            QCOMPARE(fired.count(), 0);
        }
        // With its modifiers the same key fires the action once and leaves the pen as it was.
        QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(fired.count(), 1);
        QCOMPARE(m_window->state().pen(), letter.isEmpty() ? 0 : 2);
    }
};

PW_TEST_MAIN(TestTools)
#include "test_tools.moc"
