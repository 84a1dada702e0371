// Tiles in groups in the picker: selecting them with the mouse and the keys,
// the operations on the selection with undo and redo, finding tiles, and the
// picker's columns and zoom.
#include "actionregistry.h"
#include "app.h"
#include "browsergrid.h"
#include "chrpicker.h"
#include "editing.h"
#include "editorstate.h"
#include "fixtures.h"
#include "mainwindow.h"
#include "pickergrid.h"
#include "testmain.h"
#include "tileclipboard.h"
#include "tiledocument.h"
#include "tiledrag.h"
#include "tilegroupscontroller.h"
#include "viewstate.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>

using namespace pw;
using namespace pw::fixtures;

Q_DECLARE_METATYPE(std::vector<std::int32_t>)

namespace {

/// A tile no other numbered tile looks like, flipped or not: the number in
/// row 0 and a mark in row 1 that flips give away.
QByteArray numbered(int n)
{
    return tile({n & 0xFF, 0x80, (n >> 8) & 0xFF});
}

QByteArray numberedTiles(int total)
{
    QByteArray bytes;
    for (int n = 1; n <= total; ++n)
        bytes += numbered(n);
    return bytes;
}

TileBytes bytesOf(const QByteArray& tileBytes)
{
    TileBytes out{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(tileBytes.constData()), kTileBytes, out.begin());
    return out;
}

QByteArray raw(const TileBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), kTileBytes};
}

std::vector<TileBytes> bankBytes()
{
    const TileBank& bank = mainWindow()->document().core().bank();
    std::vector<TileBytes> tiles;
    for (std::int32_t t = 1; t <= bank.total(); ++t)
        tiles.push_back(bank.tileBytes(t));
    return tiles;
}

EditorState& state()
{
    return mainWindow()->state();
}

TileGroupsController* groups()
{
    return chrPicker()->findChild<TileGroupsController*>();
}

void selectRect(int column, std::int64_t row, int width, std::int64_t height)
{
    TileSelection selection(mainWindow()->document().core().total());
    selection.selectRectangle(chrPicker()->grid()->gridLayout().tileGrid(), {column, row, width, height});
    state().setSelection(selection);
}

QPoint cellPoint(int row, int column)
{
    const int size = chrPicker()->grid()->gridLayout().cellSize();
    return {column * size + size / 2, row * size + size / 2};
}

} // namespace

class TestPicker : public EditingTest {
    Q_OBJECT

    void startWithTiles(const QByteArray& tiles)
    {
        // PRG data shown as tiles: any count of tiles can be made.
        const QString file = path("tiles.nes");
        writeFile(file, ines(0, 0) + tiles);
        QVERIFY2(startWith(file, {Dialogs::Yes}),
                 qPrintable((m_dialogs->alerts + m_dialogs->questions + m_dialogs->offers).join('|')));
        QVERIFY(groups());
    }

private slots:
    void init()
    {
        installDialogs();
        QFile::remove(App::prefsPath());
        QFile::remove(QFileInfo(App::prefsPath()).absoluteDir().filePath("pixelwren.view"));
    }

    // Shift+click from a plain click's cell selects the rectangle between, in
    // rows or in whole 8x16 pairs, wherever the grid is scrolled to.
    void shiftClickSelectsRectangle_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QPoint>("from"); // (column, row) on screen
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<std::vector<std::int32_t>>("tiles");
        QTest::newRow("8 columns 4x, two by two")
            << 8 << 4 << false << 0 << QPoint(1, 0) << QPoint(2, 1) << std::vector<std::int32_t>{2, 3, 10, 11};
        QTest::newRow("8 columns 4x scrolled, one cell")
            << 8 << 4 << false << 5 << QPoint(0, 0) << QPoint(0, 0) << std::vector<std::int32_t>{41};
        QTest::newRow("16 columns 2x scrolled, right to left")
            << 16 << 2 << false << 3 << QPoint(15, 0) << QPoint(14, 1) << std::vector<std::int32_t>{63, 64, 79, 80};
        QTest::newRow("32 columns 1x, bottom to top")
            << 32 << 1 << false << 0 << QPoint(0, 1) << QPoint(1, 0) << std::vector<std::int32_t>{1, 2, 33, 34};
        QTest::newRow("32 columns 3x, last column")
            << 32 << 3 << false << 2 << QPoint(31, 0) << QPoint(31, 0) << std::vector<std::int32_t>{96};
        QTest::newRow("pairs 8 columns 4x, one row grows to the pair")
            << 8 << 4 << true << 0 << QPoint(0, 0) << QPoint(1, 0) << std::vector<std::int32_t>{1, 2, 3, 4};
        QTest::newRow("pairs 8 columns 3x, scrolled to a lower row")
            << 8 << 3 << true << 3 << QPoint(2, 0) << QPoint(2, 0) << std::vector<std::int32_t>{21, 22};
        QTest::newRow("pairs 32 columns 4x, across two pairs")
            << 32 << 4 << true << 1 << QPoint(31, 0) << QPoint(30, 1)
            << std::vector<std::int32_t>{61, 62, 63, 64, 125, 126, 127, 128};
        QTest::newRow("pairs 16 columns 2x, across two pairs scrolled")
            << 16 << 2 << true << 4 << QPoint(0, 1) << QPoint(0, 2) << std::vector<std::int32_t>{65, 66, 97, 98};
    }
    void shiftClickSelectsRectangle()
    {
        QFETCH(int, columns);
        QFETCH(int, zoom);
        QFETCH(bool, pairs);
        QFETCH(int, scroll);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(std::vector<std::int32_t>, tiles);
        startWithTiles(numberedTiles(2048));
        ViewOptions& options = mainWindow()->document().viewOptions();
        options.setPickerColumns(columns);
        options.setPickerZoom(zoom);
        options.setSpritePairs(pairs);
        CHRPicker* picker = chrPicker();
        QCOMPARE(picker->width(), picker->grid()->gridLayout().windowWidth());
        picker->scrollBar()->setValue(scroll);
        QCOMPARE(picker->scrollBar()->value(), scroll);

        QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, cellPoint(from.y(), from.x()));
        QVERIFY(state().selection().empty());
        QTest::mouseClick(picker->grid(), Qt::LeftButton, Qt::ShiftModifier, cellPoint(to.y(), to.x()));
        QCOMPARE(state().selection().tiles(), tiles);
        QVERIFY(state().selection().rectangle());
        // The status line tells the count and the first tile.
        QVERIFY2(picker->statusLine()->text().startsWith(
                     QString::number(tiles.size()) + (tiles.size() == 1 ? " tile" : " tiles") + " selected from Tile "
                     + QString::number(tiles.front()) + " "),
                 qPrintable(picker->statusLine()->text()));
    }

    // Shift+drag spans from the pressed cell; Ctrl+click adds and removes one tile.
    void dragAndToggleSelect()
    {
        startWithTiles(numberedTiles(256));
        PickerGrid* grid = chrPicker()->grid();
        QTest::mousePress(grid, Qt::LeftButton, Qt::ShiftModifier, cellPoint(1, 1));
        QTest::mouseMove(grid, cellPoint(2, 3));
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::ShiftModifier, cellPoint(2, 3));
        QCOMPARE(state().selection().tiles(), (std::vector<std::int32_t>{10, 11, 12, 18, 19, 20}));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, cellPoint(0, 0));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier, cellPoint(1, 1));
        QCOMPARE(state().selection().tiles(), (std::vector<std::int32_t>{1, 11, 12, 18, 19, 20}));
        QVERIFY(!state().selection().rectangle());
        // A plain click still picks into the next box and keeps the selection.
        const int next = state().nextBox();
        QTest::mouseClick(grid, Qt::LeftButton, {}, cellPoint(3, 7));
        QCOMPARE(mainWindow()->document().box(next).tile, 32);
        QCOMPARE(state().selection().count(), 6);
        // A right click that drags nothing opens the context menu.
        QTest::mouseClick(grid, Qt::RightButton, {}, cellPoint(5, 5));
        QTRY_VERIFY(groups()->contextMenu()->isVisible());
        groups()->contextMenu()->hide();
    }

    // The arrows move the cursor and scroll to it, Shift+arrows extend the
    // selection, Return picks the cursor's tile.
    void keyboardCursor()
    {
        startWithTiles(numberedTiles(1024));
        CHRPicker* picker = chrPicker();
        activate(picker);
        QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, cellPoint(0, 0));
        QCOMPARE(state().cursorTile(), 1);
        QWidget* keys = QApplication::focusWidget();
        QVERIFY(keys);
        QTest::keyClick(keys, Qt::Key_Right);
        QTest::keyClick(keys, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(state().cursorTile(), 10);
        QCOMPARE(state().selection().tiles(), (std::vector<std::int32_t>{2, 10}));
        QTest::keyClick(keys, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(state().selection().tiles(), (std::vector<std::int32_t>{2, 3, 10, 11}));
        const int rows = picker->grid()->height() / picker->grid()->gridLayout().cellSize();
        for (int i = 0; i < rows + 2; ++i)
            QTest::keyClick(keys, Qt::Key_Down);
        const int row = (state().cursorTile() - 1) / 8;
        QCOMPARE(row, rows + 3);
        QVERIFY(picker->scrollBar()->value() > 0);
        QVERIFY(row >= picker->scrollBar()->value() && row < picker->scrollBar()->value() + rows);
        QVERIFY(!picker->grid()->cellRect(state().cursorTile()).isEmpty());
        const int next = state().nextBox();
        QTest::keyClick(keys, Qt::Key_Return);
        QCOMPARE(mainWindow()->document().box(next).tile, state().cursorTile());
        QTest::keyClick(keys, Qt::Key_Escape);
        QVERIFY(state().selection().empty());
    }

    // Each operation on a selection is one undo step that changes the bank as
    // the model says, and undo and redo go back and forth exactly.
    void operationsUndoAndRedo_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QRect>("selection"); // columns and rows of the 8-column grid
        QTest::addColumn<QPoint>("to"); // where a drag lands
        for (const char* op : {"delete", "fill", "flip each", "rotate each", "shift each"})
            QTest::newRow(op) << QString(op) << QRect(1, 0, 2, 2) << QPoint();
        QTest::newRow("flip 2x1 as a picture") << "flip picture" << QRect(2, 1, 2, 1) << QPoint();
        QTest::newRow("flip 3x2 as a picture, upside down") << "flip picture v" << QRect(0, 0, 3, 2) << QPoint();
        QTest::newRow("move to free cells") << "move" << QRect(0, 0, 2, 2) << QPoint(4, 3);
        QTest::newRow("move overlapping itself") << "move" << QRect(0, 0, 3, 2) << QPoint(1, 1);
        QTest::newRow("copy") << "copy" << QRect(0, 0, 2, 1) << QPoint(6, 2);
        QTest::newRow("swap") << "swap" << QRect(0, 0, 2, 2) << QPoint(5, 4);
    }
    void operationsUndoAndRedo()
    {
        QFETCH(QString, operation);
        QFETCH(QRect, selection);
        QFETCH(QPoint, to);
        startWithTiles(numberedTiles(64));
        mainWindow()->document().setBoxPixels(state().activeBox(), stripes(), QStringLiteral("Paste"));
        const std::vector<TileBytes> before = bankBytes();
        selectRect(selection.x(), selection.y(), selection.width(), selection.height());
        const auto index = [](int column, int row) { return std::size_t(row) * 8 + std::size_t(column); };

        std::vector<TileBytes> expected = before;
        TileGroupsController* g = groups();
        const TileRect rect{selection.x(), selection.y(), selection.width(), selection.height()};
        const auto eachSelected = [&](auto change) {
            for (int r = selection.top(); r <= selection.bottom(); ++r)
                for (int c = selection.left(); c <= selection.right(); ++c)
                    expected[index(c, r)] = change(before[index(c, r)]);
        };
        if (operation == "delete") {
            g->deleteTiles();
            eachSelected([](const TileBytes&) { return TileBytes{}; });
        } else if (operation == "fill") {
            g->fillSelection();
            eachSelected([](const TileBytes&) { return bytesOf(encoded(stripes())); });
        } else if (operation == "flip each") {
            g->transformEach(TileTransform::FlipVertical);
            eachSelected([](const TileBytes& b) { return FlipTileBytes(b, false, true); });
        } else if (operation == "rotate each") {
            g->transformEach(TileTransform::RotateClockwise);
            eachSelected([](const TileBytes& b) {
                TilePixels p{};
                DecodeCHR(b.data(), p.data());
                TilePixels turned{};
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        turned[std::size_t(pixelIndex(7 - y, x))] = p[std::size_t(pixelIndex(x, y))];
                return bytesOf(encoded(turned));
            });
        } else if (operation == "shift each") {
            g->transformEach(TileTransform::ShiftDown);
            // Row 0 of a tile in both planes moves to row 1; row 7 comes round to row 0.
            eachSelected([](const TileBytes& b) {
                TileBytes s{};
                for (int plane = 0; plane < 2; ++plane)
                    for (int y = 0; y < 8; ++y)
                        s[std::size_t(plane) * 8 + std::size_t((y + 1) % 8)]
                            = b[std::size_t(plane) * 8 + std::size_t(y)];
                return s;
            });
        } else if (operation.startsWith("flip picture")) {
            const bool vertical = operation.endsWith(" v");
            g->flipSelection(!vertical, vertical);
            for (int r = selection.top(); r <= selection.bottom(); ++r)
                for (int c = selection.left(); c <= selection.right(); ++c) {
                    const int fromC = vertical ? c : selection.left() + selection.right() - c;
                    const int fromR = vertical ? selection.top() + selection.bottom() - r : r;
                    expected[index(c, r)] = FlipTileBytes(before[index(fromC, fromR)], !vertical, vertical);
                }
        } else {
            const DragMode mode = operation == "move"   ? DragMode::Move
                                  : operation == "copy" ? DragMode::Copy
                                                        : DragMode::Swap;
            g->dragTiles(rect, {to.x(), to.y()}, mode);
            if (mode == DragMode::Move)
                eachSelected([](const TileBytes&) { return TileBytes{}; });
            for (int r = 0; r < selection.height(); ++r)
                for (int c = 0; c < selection.width(); ++c) {
                    const std::size_t source = index(selection.x() + c, selection.y() + r);
                    const std::size_t target = index(to.x() + c, to.y() + r);
                    if (mode == DragMode::Swap)
                        expected[source] = before[target];
                    expected[target] = before[source];
                }
            // The selection goes along.
            QCOMPARE(*state().selection().rectangle(),
                     (TileRect{to.x(), to.y(), selection.width(), selection.height()}));
        }
        QVERIFY(expected != before);
        QCOMPARE(bankBytes(), expected);
        QUndoStack* undo = mainWindow()->document().undoStack();
        undo->undo();
        QCOMPARE(bankBytes(), before);
        undo->redo();
        QCOMPARE(bankBytes(), expected);
    }

    // What cannot be done beeps and changes nothing.
    void refusedOperations()
    {
        startWithTiles(numberedTiles(64));
        const std::vector<TileBytes> before = bankBytes();
        const int steps = mainWindow()->document().undoStack()->count();
        groups()->deleteTiles(); // nothing selected
        TileSelection set(64);
        set.selectTiles({1, 9, 30});
        state().setSelection(set);
        groups()->flipSelection(true, false); // no one picture
        groups()->dragTiles({6, 0, 2, 1}, {7, 0}, DragMode::Move); // past the right edge
        groups()->dragTiles({0, 0, 2, 2}, {1, 1}, DragMode::Swap); // overlapping swap
        groups()->dragTiles({0, 7, 1, 1}, {0, 8}, DragMode::Copy); // past the bank
        QCOMPARE(m_dialogs->beeps, 5);
        QCOMPARE(bankBytes(), before);
        QCOMPARE(mainWindow()->document().undoStack()->count(), steps);
    }

    // Dragging the selection with the mouse: the left button moves, with Ctrl
    // it copies, the right button swaps.
    void mouseDrags_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("leftBehind"); // 0 blank, 1 the tile kept, 2 the other's tile
        QTest::newRow("left moves") << int(Qt::LeftButton) << int(Qt::NoModifier) << 0;
        QTest::newRow("Ctrl+left copies") << int(Qt::LeftButton) << int(Qt::ControlModifier) << 1;
        QTest::newRow("right swaps") << int(Qt::RightButton) << int(Qt::NoModifier) << 2;
    }
    void mouseDrags()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, leftBehind);
        startWithTiles(numberedTiles(64));
        const std::vector<TileBytes> before = bankBytes();
        selectRect(0, 0, 2, 1);
        PickerGrid* grid = chrPicker()->grid();
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QTest::mousePress(grid, Qt::MouseButton(button), mods, cellPoint(0, 1));
        QTest::mouseMove(grid, cellPoint(2, 2));
        QTest::mouseMove(grid, cellPoint(3, 4));
        QTest::mouseRelease(grid, Qt::MouseButton(button), mods, cellPoint(3, 4));
        // Tiles 1 and 2 now lie at row 3, columns 3 and 4: tiles 28 and 29.
        const std::vector<TileBytes> after = bankBytes();
        QCOMPARE(after[27], before[0]);
        QCOMPARE(after[28], before[1]);
        const TileBytes behind = leftBehind == 0 ? TileBytes{} : leftBehind == 1 ? before[0] : before[27];
        QCOMPARE(after[0], behind);
        QCOMPARE(mainWindow()->document().undoStack()->count(), 1);
    }

    // Find Tile selects every copy (up to flips when asked), F3 goes round
    // them; Select Duplicates selects all but the first of each group.
    void findAndDuplicates_data()
    {
        QTest::addColumn<bool>("flips");
        QTest::addColumn<std::vector<std::int32_t>>("found");
        QTest::addColumn<std::vector<std::int32_t>>("duplicates");
        QTest::newRow("exact") << false << std::vector<std::int32_t>{1, 5} << std::vector<std::int32_t>{3, 5, 12};
        QTest::newRow("flipped copies too")
            << true << std::vector<std::int32_t>{1, 5, 7, 9} << std::vector<std::int32_t>{3, 5, 7, 9, 12};
    }
    void findAndDuplicates()
    {
        QFETCH(bool, flips);
        QFETCH(std::vector<std::int32_t>, found);
        QFETCH(std::vector<std::int32_t>, duplicates);
        // A at 1 and 5, A mirrored at 7, A upside down at 9, B at 2 and 3,
        // blank at 11 and 12; the rest each of its own.
        const QByteArray a = tile({0xF0, 0x80, 0x40, 0, 0, 0, 0, 0, 0x0F});
        const QByteArray b = tile({0x18, 0x3C});
        QByteArray bank;
        for (int n = 1; n <= 16; ++n) {
            if (n == 1 || n == 5)
                bank += a;
            else if (n == 7)
                bank += raw(FlipTileBytes(bytesOf(a), true, false));
            else if (n == 9)
                bank += raw(FlipTileBytes(bytesOf(a), false, true));
            else if (n == 2 || n == 3)
                bank += b;
            else if (n == 11 || n == 12)
                bank += QByteArray(kTileBytes, 0);
            else
                bank += numbered(n);
        }
        startWithTiles(bank);
        commandNamed("EditMatchFlips")->setChecked(flips);
        selectRect(0, 0, 1, 1);
        commandNamed("EditFindTile")->trigger();
        QCOMPARE(state().selection().tiles(), found);
        QCOMPARE(state().cursorTile(), 1);
        QVERIFY2(
            chrPicker()->statusLine()->text().startsWith(QString::number(found.size()) + " tiles hold this picture."),
            qPrintable(chrPicker()->statusLine()->text()));
        commandNamed("EditFindNext")->trigger();
        QCOMPARE(state().cursorTile(), 5);
        commandNamed("EditFindPrevious")->trigger();
        commandNamed("EditFindPrevious")->trigger();
        QCOMPARE(state().cursorTile(), found.back());

        commandNamed("EditSelectDuplicates")->trigger();
        QCOMPARE(state().selection().tiles(), duplicates);
        // Turning the option over asks again.
        commandNamed("EditMatchFlips")->setChecked(!flips);
        QCOMPARE(state().selection().count() > int(duplicates.size()), !flips);
        commandNamed("EditMatchFlips")->setChecked(flips);
        QCOMPARE(state().selection().tiles(), duplicates);

        // From the active box when nothing is selected: B's copies.
        commandNamed("EditSelectNone")->trigger();
        mainWindow()->document().pickTile(state().activeBox(), 3);
        commandNamed("EditFindTile")->trigger();
        QCOMPARE(state().selection().tiles(), (std::vector<std::int32_t>{2, 3}));
    }

    // While the picker is active with tiles selected, the Edit and Tile menus
    // act on them; otherwise on the active box, as ever.
    void menusFollowTheActiveWindow()
    {
        startWithTiles(numberedTiles(64));
        const std::vector<TileBytes> before = bankBytes();
        const int box = state().activeBox();
        const TilePixels boxBefore = mainWindow()->document().box(box).pixels;
        selectRect(2, 1, 2, 1);
        activate(chrPicker());
        commandNamed("TileFlipH")->trigger();
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(11), FlipTileBytes(before[10], true, false));
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(12), FlipTileBytes(before[11], true, false));
        QCOMPARE(mainWindow()->document().box(box).pixels, boxBefore);
        QVERIFY(commandNamed("EditClear")->isEnabled());
        commandNamed("EditClear")->trigger();
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(11), TileBytes{});

        const std::vector<TileBytes> cleared = bankBytes();
        activate(mainWindow());
        commandNamed("TileFlipH")->trigger();
        QCOMPARE(bankBytes(), cleared);
        QVERIFY(mainWindow()->document().box(box).pixels != boxBefore);
        // Select All works from either window.
        commandNamed("EditSelectAll")->trigger();
        QCOMPARE(state().selection().count(), 64);
        // The context menu offers the same on the selection.
        QMenu* menu = groups()->contextMenu();
        QVERIFY(menu->findChild<QAction*>("PickerTileFlipSelectionH"));
    }

    // Cut, Copy and Paste of the selection while the picker is active: a
    // rectangle pastes as a rectangle at the selection, a set as a run at the
    // cursor, in this file or one opened after it; a picture from another
    // program pastes when its sides are multiples of 8.
    void clipboardRoundTrips()
    {
        startWithTiles(numberedTiles(64));
        const std::vector<TileBytes> first = bankBytes();
        activate(chrPicker());
        selectRect(1, 0, 2, 2); // tiles 2, 3, 10, 11
        commandNamed("EditCopy")->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(kTilesMimeType));
        const QImage picture = QImage::fromData(data->data("image/png"));
        QCOMPARE(picture.size(), QSize(16, 16));
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        selectRect(5, 4, 1, 1);
        commandNamed("EditPaste")->trigger();
        std::vector<TileBytes> expected = first;
        expected[37] = first[1];
        expected[38] = first[2];
        expected[45] = first[9];
        expected[46] = first[10];
        QCOMPARE(bankBytes(), expected);
        QCOMPARE(state().selection().tiles(), (std::vector<std::int32_t>{38, 39, 46, 47}));
        mainWindow()->document().undoStack()->undo();
        QCOMPARE(bankBytes(), first);

        // A set goes as a run, to the cursor when nothing is selected.
        TileSelection set(64);
        set.selectTiles({1, 9, 30});
        state().setSelection(set);
        commandNamed("EditCut")->trigger();
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(9), TileBytes{});
        commandNamed("EditSelectNone")->trigger();
        state().setCursorTile(62);
        commandNamed("EditPaste")->trigger();
        // The run stops at the bank's end.
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(62), first[0]);
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(64), first[29]);

        // Into a file opened afterwards.
        selectRect(1, 0, 2, 1);
        commandNamed("EditCopy")->trigger();
        startWithTiles(QByteArray(32 * kTileBytes, 0));
        activate(chrPicker());
        selectRect(3, 2, 1, 1);
        commandNamed("EditPaste")->trigger();
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(20), first[1]);
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(21), first[2]);
    }

    void pasteOtherPrograms_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("pastes");
        QTest::newRow("16 x 8: two tiles") << QSize(16, 8) << true;
        QTest::newRow("10 x 8 refused") << QSize(10, 8) << false;
    }
    void pasteOtherPrograms()
    {
        QFETCH(QSize, size);
        QFETCH(bool, pastes);
        startWithTiles(numberedTiles(64));
        const std::vector<TileBytes> before = bankBytes();
        // Colour 3 of the display colours all over, but one pixel of a colour of no value.
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(mainWindow()->document().displayColors()[3]));
        image.setPixel(0, 0, qRgb(1, 200, 90));
        auto* data = new QMimeData;
        data->setImageData(image);
        QGuiApplication::clipboard()->setMimeData(data);
        activate(chrPicker());
        selectRect(0, 1, 1, 1);
        commandNamed("EditPaste")->trigger();
        if (!pastes) {
            QCOMPARE(bankBytes(), before);
            QCOMPARE(m_dialogs->alerts.size(), 1);
            QVERIFY2(m_dialogs->alerts.front().contains("10"), qPrintable(m_dialogs->alerts.front()));
            return;
        }
        QVERIFY(m_dialogs->alerts.isEmpty());
        TilePixels three = filled(3);
        QCOMPARE(mainWindow()->document().core().bank().tileBytes(10), bytesOf(encoded(three)));
        QVERIFY(mainWindow()->document().core().bank().tileBytes(9) != before[8]);
        QVERIFY2(chrPicker()->statusLine()->text().startsWith("1 pixel of the pasted picture"),
                 qPrintable(chrPicker()->statusLine()->text()));
    }

    // Columns and zoom: the window's width follows, and the next run shows them again.
    void columnsAndZoomRemembered()
    {
        startWithTiles(numberedTiles(300));
        QCOMPARE(chrPicker()->grid()->gridLayout().columns, 8);
        QCOMPARE(chrPicker()->grid()->gridLayout().zoom, 4);
        QVERIFY(commandNamed("ViewColumns8")->isChecked());
        commandNamed("ViewColumns32")->trigger();
        commandNamed("ViewZoom2")->trigger();
        const grid::Layout wide{32, 2};
        QCOMPARE(chrPicker()->width(), wide.windowWidth());
        QCOMPARE(chrPicker()->grid()->width(), wide.gridWidth());
        // 300 tiles in 32 columns: ten rows, all in view at 2x.
        QCOMPARE(chrPicker()->scrollBar()->maximum(), 0);
        QCOMPARE(chrPicker()->grid()->cellRect(33), QRect(0, wide.cellSize(), wide.cellSize(), wide.cellSize()));
        // Back to 8 columns at 4x, scrolled down: the tile at the top left stays in view.
        chrPicker()->scrollBar()->setValue(0);
        commandNamed("ViewColumns8")->trigger();
        commandNamed("ViewZoom4")->trigger();
        chrPicker()->scrollBar()->setValue(20);
        commandNamed("ViewColumns16")->trigger();
        QVERIFY(!chrPicker()->grid()->cellRect(161).isEmpty());
        commandNamed("ViewColumns32")->trigger();
        commandNamed("ViewZoom2")->trigger();

        app()->closeWindows();
        QVERIFY(startWith(path("tiles.nes"), {Dialogs::Yes}));
        QCOMPARE(chrPicker()->grid()->gridLayout().columns, 32);
        QCOMPARE(chrPicker()->grid()->gridLayout().zoom, 2);
        QVERIFY(commandNamed("ViewColumns32")->isChecked());
        QVERIFY(commandNamed("ViewZoom2")->isChecked());
        QCOMPARE(chrPicker()->width(), wide.windowWidth());
    }

    void viewFileKeys_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("zoom");
        QTest::newRow("as written") << QByteArray("picker-columns=16\npicker-zoom=1\n") << 16 << 1;
        QTest::newRow("unknown column count") << QByteArray("picker-columns=12\npicker-zoom=3\n") << 8 << 3;
        QTest::newRow("zoom out of range") << QByteArray("picker-columns=32\npicker-zoom=5\n") << 32 << 4;
        QTest::newRow("not numbers") << QByteArray("picker-columns=x\npicker-zoom=\n") << 8 << 4;
    }
    void viewFileKeys()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, columns);
        QFETCH(int, zoom);
        const ViewState state = ParseViewState(text.toStdString());
        QCOMPARE(state.pickerColumns, columns);
        QCOMPARE(state.pickerZoom, zoom);
        QCOMPARE(ParseViewState(FormatViewState(state)), state);
    }

    // The drag of tiles to another window: what is encoded reads back, what
    // another program spaced otherwise reads as ours, and what we did not
    // write is refused.
    void tileDragData_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QByteArray>("written"); // when it differs from bytes
        QTest::newRow("a rectangle") << QByteArray("2 1 2 9 10") << true << QByteArray();
        QTest::newRow("spaced by tabs and lines")
            << QByteArray(" 2\t1  2\r\n9 10\n") << true << QByteArray("2 1 2 9 10");
        QTest::newRow("largest number") << QByteArray("1 2147483647") << true << QByteArray();
        QTest::newRow("no tiles") << QByteArray("3") << false << QByteArray();
        QTest::newRow("width 0") << QByteArray("0 1 2") << false << QByteArray();
        QTest::newRow("tile 0") << QByteArray("1 0") << false << QByteArray();
        QTest::newRow("a sign") << QByteArray("1 -3") << false << QByteArray();
        QTest::newRow("beyond an int") << QByteArray("1 2147483648") << false << QByteArray();
        QTest::newRow("not a number") << QByteArray("1 x") << false << QByteArray();
        QTest::newRow("digits then more") << QByteArray("1 5x") << false << QByteArray();
        QTest::newRow("a zero byte") << QByteArray("1 5\0 6", 6) << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
        QTest::newRow("only spaces") << QByteArray(" \n ") << false << QByteArray();
    }
    void tileDragData()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        QFETCH(QByteArray, written);
        const std::optional<TileDrag> drag = DecodeTileDrag(bytes);
        QCOMPARE(drag.has_value(), reads);
        if (drag) {
            QCOMPARE(EncodeTileDrag(*drag), written.isEmpty() ? bytes : written);
            std::unique_ptr<QMimeData> data(TileDragData(*drag));
            QCOMPARE(DecodeTileDrag(data.get()), drag);
        }
    }

    // The selection's outline, the cursor and the boxes' marks are drawn
    // over the tiles; an operation repaints only the cells it changed.
    void marksAndRepaints()
    {
        startWithTiles(numberedTiles(64));
        CHRPicker* picker = chrPicker();
        const QImage plain = picker->grid()->grab().toImage();
        selectRect(1, 1, 1, 1);
        const QImage selected = picker->grid()->grab().toImage();
        const QRect cell = picker->grid()->cellRect(10);
        // Dark at the edge, light inside it: seen on any tile colours.
        QCOMPARE(selected.pixelColor(cell.left() + cell.width() / 2, cell.top()), QColor(Qt::black));
        QCOMPARE(selected.pixelColor(cell.left() + cell.width() / 2, cell.top() + 2), QColor(Qt::white));
        QCOMPARE(selected.copy(picker->grid()->cellRect(20)), plain.copy(picker->grid()->cellRect(20)));
        // Box 0 shows tile 1: its mark sits in the upper left corner.
        QCOMPARE(mainWindow()->document().box(0).tile, 1);
        QCOMPARE(plain.pixelColor(picker->grid()->cellRect(1).topLeft() + QPoint(2, 2)), QColor(Qt::black));
        QCOMPARE(plain.pixelColor(picker->grid()->cellRect(1).topRight() + QPoint(-2, 2)), QColor(Qt::white));

        std::vector<std::vector<std::int32_t>> changed;
        connect(&mainWindow()->document(), &TileDocument::tilesChanged, this,
                [&changed](const std::vector<std::int32_t>& tiles) { changed.push_back(tiles); });
        groups()->deleteTiles();
        QCOMPARE(changed, (std::vector<std::vector<std::int32_t>>{{10}}));
    }

    // A box's mark moves only when the box shows another tile: a stroke and
    // its undo leave the picker alone, and a pick repaints the mark's old and
    // new cells, no more.
    void marksFollowTheBoxes()
    {
        startWithTiles(numberedTiles(64));
        CHRPicker* picker = chrPicker();
        picker->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QCoreApplication::processEvents();
        TileDocument& doc = mainWindow()->document();

        struct PaintSpy : QObject {
            QRegion painted;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    painted += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } spy;
        picker->grid()->installEventFilter(&spy);

        doc.beginStroke(0);
        doc.strokePixel(0, 3, 3, (doc.box(0).pixels[pixelIndex(3, 3)] + 1) & 3);
        doc.finishStroke();
        doc.undo();
        doc.redo();
        QCoreApplication::processEvents();
        QVERIFY2(spy.painted.isEmpty(), "a stroke repainted the picker");

        const std::int32_t before = doc.box(0).tile;
        doc.pickTile(0, 20);
        QCoreApplication::processEvents();
        QCOMPARE(spy.painted, QRegion(picker->grid()->cellRect(before)) + picker->grid()->cellRect(20));
        picker->grid()->removeEventFilter(&spy);
    }
};

PW_TEST_MAIN(TestPicker)
#include "test_picker.moc"
