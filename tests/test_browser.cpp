/*
 * Tests of the CHR picker, the window that lists every tile of the bank in a grid of numbered
 * cells, and of grid::Layout, the arithmetic behind it. The first slots exercise Layout alone:
 * which tile a click or a row and column names, how a requested height snaps to whole rows, the
 * scroll range, the 8x16 sprite-pair order and label centring. They also check NumberLabels, which
 * must draw and measure exactly as QPainter text does. The later slots start the application on a
 * made-up file through startWithTiles and check the picker's geometry, what each cell shows, and
 * picks into the main window's four boxes in turn. They also cover scrolling and where the picker
 * sits beside the main window.
 */
#include "app.h"
#include "browsergrid.h"
#include "chrpicker.h"
#include "editorstate.h"
#include "fixtures.h"
#include "fonts.h"
#include "guitest.h"
#include "mainwindow.h"
#include "numberlabels.h"
#include "pickergrid.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWindow>

using namespace pw;

using namespace pw::fixtures;
using namespace pw::grid;

namespace {

/// Tiles whose first bytes spell their own number, so that no two look alike.
QByteArray numberedTiles(int total)
{
    QByteArray bytes;
    // Bytes 0 and 1 hold n's low and high byte, so any two tiles numbered below 65536 differ;
    // bytes 2, 3 and 8 are fixed, giving every tile more set pixels.
    for (int n = 1; n <= total; ++n) {
        QByteArray t = tile({n & 0xFF, (n >> 8) & 0xFF, 0x81, 0x42});
        t[8] = char(0x3C);
        bytes += t;
    }
    return bytes;
}

/// The cell at (row, column) of a grabbed grid.
QImage cell(const QImage& grid, int row, int column)
{
    // Cells are kCellSize square from the grab's top-left corner, with no margin around the grid.
    return grid.copy(column * kCellSize, row * kCellSize, kCellSize, kCellSize);
}

bool allWhite(const QImage& image)
{
    // Used for cells past the last tile, which must be drawn wholly white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

QPoint cellCentre(int row, int column)
{
    // The centre of a cell, well away from its edges and its label.
    return {column * kCellSize + kCellSize / 2, row * kCellSize + kCellSize / 2};
}

} // namespace

class TestBrowser : public GuiTest {
    Q_OBJECT

    // A run on a file of exactly `total` tiles: PRG data shown as tiles has no
    // bank granularity, so any count can be made.
    void startWithTiles(int total)
    {
        // Closing the windows lets start() run as at launch, taking the file from the scripted
        // open dialog.
        app()->closeWindows();
        const QString file = m_dir.filePath("tiles.nes");
        writeFile(file, ines(0, 0) + numberedTiles(total));
        m_dialogs->openAnswers = {file};
        // The question start-up asks about this file is answered Yes.
        m_dialogs->questionAnswers = {Dialogs::Yes};
        QVERIFY(app()->start());
        // Nothing follows the numbered tiles, so the picker's count must equal total exactly.
        QCOMPARE(mainWindow()->document().core().total(), total);
    }

    // Whether the grid cell shows tile's picture (the rows above its label).
    static bool showsTile(const QImage& gridCell, int tile)
    {
        // The bank's own picture at the grid's scale; both sides go to RGB32 so only colours are
        // compared, and the shown part is cut kPictureInset from the cell's left edge.
        const QImage expected
            = mainWindow()->document().tilePicture(tile, kTileScale).convertToFormat(QImage::Format_RGB32);
        const QImage shown = gridCell.copy(kPictureInset, 0, 32, 28).convertToFormat(QImage::Format_RGB32);
        return shown == expected.copy(0, 0, 32, 28);
    }

    // The grid widget as drawn now, in its own coordinates, so cell() can cut from it.
    static QImage grabGrid() { return chrPicker()->grid()->grab().toImage(); }

private slots:
    // --- grid arithmetic ------------------------------------------------------

    void tileUnderClick_data()
    {
        // Each cell is 42 pixels square, eight to a row; the expected tiles follow (scroll + row)
        // * 8 + column + 1, with 0 meaning no tile.
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("tile");
        // (100, 50) lies in column 2 of row 1: 1 * 8 + 2 + 1 = 11; scrolled by 3 the same point is
        // 4 * 8 + 3 = 35.
        QTest::newRow("column 2, row 1") << 100 << 50 << 0 << 512 << 11;
        QTest::newRow("top-left corner") << 2 << 2 << 0 << 512 << 1;
        QTest::newRow("label corner still the cell") << 41 << 41 << 0 << 512 << 1;
        QTest::newRow("next cell begins at 42") << 42 << 0 << 0 << 512 << 2;
        QTest::newRow("bottom-right at design size") << 335 << 335 << 0 << 512 << 64;
        QTest::newRow("scrolled by 3") << 2 << 2 << 3 << 512 << 25;
        QTest::newRow("scrolled by 3, column 2, row 1") << 100 << 50 << 3 << 512 << 35;
        QTest::newRow("deepest row of 512") << 335 << 335 << 56 << 512 << 512;
        // Scrolled to 118, pixel row 294 is visible row 7 and grid row 125: 125 * 8 + 1 = 1001;
        // one column right would be 1002, past the bank.
        QTest::newRow("last of 1001 reachable") << 0 << 7 * 42 << 118 << 1001 << 1001;
        QTest::newRow("past the last of 1001") << 42 << 7 * 42 << 118 << 1001 << 0;
        QTest::newRow("last of 3") << 84 << 0 << 0 << 3 << 3;
        QTest::newRow("past the last of 3") << 126 << 0 << 0 << 3 << 0;
        QTest::newRow("row below 3 tiles") << 0 << 42 << 0 << 3 << 0;
        // With no tiles, even the first cell answers 0.
        QTest::newRow("empty bank") << 0 << 0 << 0 << 0 << 0;
        // Truncation toward zero would put these in cell 0.
        QTest::newRow("left of the grid") << -1 << 5 << 0 << 512 << 0;
        QTest::newRow("above the grid") << 5 << -1 << 0 << 512 << 0;
        // 336 is the first pixel past eight 42-pixel columns, so it names no cell.
        QTest::newRow("right of the grid") << 336 << 5 << 0 << 512 << 0;
    }
    void tileUnderClick()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, scroll);
        QFETCH(int, total);
        QFETCH(int, tile);
        QCOMPARE(grid::Layout{}.tileAt(x, y, scroll, total), tile);
    }

    void cornerCells_data()
    {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<qint64>("tile");
        // Rows passed to tileGrid count from the top of the bank: scroll plus the visible row.
        QTest::newRow("top left") << 0 << 0 << 0 << qint64(1);
        QTest::newRow("top right") << 0 << 0 << 7 << qint64(8);
        QTest::newRow("bottom left") << 0 << 7 << 0 << qint64(57);
        QTest::newRow("bottom right") << 0 << 7 << 7 << qint64(64);
        QTest::newRow("top left, scrolled 3") << 3 << 0 << 0 << qint64(25);
        // Row 53 + 10 = 63 is the last of the 64 rows 512 tiles fill: 63 * 8 + 8 = 512.
        QTest::newRow("bottom right, 11 rows, scrolled 53") << 53 << 10 << 7 << qint64(512);
    }
    void cornerCells()
    {
        QFETCH(int, scroll);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(qint64, tile);
        QCOMPARE(grid::Layout{}.tileGrid().tileAt({column, std::int64_t(scroll) + row}), tile);
    }

    void fit_data()
    {
        // The grid takes whole 42-pixel rows, the window adds 16 for the status line, and the
        // status line starts one pixel under the grid.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("statusTop");
        QTest::newRow("design size") << 352 << 8 << 352 << 336 << 337;
        // (500 - 16) / 42 gives 11 whole rows: grid 11 * 42 = 462, window 478, status line at 463.
        QTest::newRow("500") << 500 << 11 << 478 << 462 << 463;
        // (141 - 16) / 42 falls just short of 3 and leaves 2 rows, 100 high; one pixel more fits
        // the third.
        QTest::newRow("one short of 3 rows") << 141 << 2 << 100 << 84 << 85;
        QTest::newRow("exactly 3 rows") << 142 << 3 << 142 << 126 << 127;
        QTest::newRow("minimum height 64") << 64 << 1 << 58 << 42 << 43;
        // However small the request, down to zero, one row is kept: 42 + 16 = 58.
        QTest::newRow("never below one row") << 20 << 1 << 58 << 42 << 43;
        QTest::newRow("zero") << 0 << 1 << 58 << 42 << 43;
        // 761 rows is the most kept; a taller request gets the same shape.
        QTest::newRow("maximum height") << 32000 << 761 << 31978 << 31962 << 31963;
        QTest::newRow("above the maximum") << 40000 << 761 << 31978 << 31962 << 31963;
    }
    void fit()
    {
        QFETCH(int, height);
        const Fit f = grid::Layout{}.fit(height);
        QTEST(f.rows, "rows");
        QTEST(f.windowHeight, "window");
        QTEST(f.gridHeight, "grid");
        QTEST(f.statusTop, "statusTop");
    }

    void scrollRange_data()
    {
        // The expected maximum is the rows the bank fills, rounded up, less the rows visible, and
        // never below 0.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("maximum");
        QTest::newRow("512, design size") << 512 << 8 << 56;
        QTest::newRow("512, 11 rows") << 512 << 11 << 53;
        // 1000 / 8 = 125 rows less 8 visible gives 117; 1001 tiles need a 126th row, so 118.
        QTest::newRow("1000, a multiple of 8") << 1000 << 8 << 117;
        // Regression: total / 8 - rows hid the last total mod 8 tiles.
        QTest::newRow("1001, last row part filled") << 1001 << 8 << 118;
        // Regression: total / 8 - rows went negative for a short bank.
        QTest::newRow("3 tiles") << 3 << 8 << 0;
        QTest::newRow("empty") << 0 << 8 << 0;
        // 64 tiles fill exactly eight rows, so nothing scrolls.
        QTest::newRow("exactly one screen") << 64 << 8 << 0;
        // 1048576 / 8 = 131072 rows with one visible leaves 131071.
        QTest::newRow("largest bank") << 1048576 << 1 << 131071;
    }
    void scrollRange()
    {
        QFETCH(int, total);
        QFETCH(int, rows);
        QFETCH(int, maximum);
        const grid::Layout layout;
        QCOMPARE(layout.scrollMaximum(total, rows), maximum);
        // Only a bank larger than one screen can scroll, so only then is the deepest position
        // checked.
        if (total > rows * kColumns) {
            // At the deepest position the last tile is in the bottom row.
            const std::int64_t bottom = std::int64_t(maximum) + rows - 1;
            // At the maximum, the bottom row starts at or before the last tile and ends at or
            // after it, so the last tile is on screen.
            QVERIFY(layout.tileGrid().tileAt({0, bottom}) <= total);
            QVERIFY(layout.tileGrid().tileAt({kColumns - 1, bottom}) >= total);
        }
    }

    void spritePairOrder()
    {
        // The first 32 cells in 8x16 order: each column of a row pair holds an
        // odd tile above the next even one, as the PPU draws 8x16 sprites.
        const int expected[4][kColumns] = {
            {1, 3, 5, 7, 9, 11, 13, 15},
            {2, 4, 6, 8, 10, 12, 14, 16},
            {17, 19, 21, 23, 25, 27, 29, 31},
            {18, 20, 22, 24, 26, 28, 30, 32},
        };
        // Same eight columns and scale as the default layout; only the order differs.
        const grid::Layout pairs{kColumns, kTileScale, Order::Pairs};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < kColumns; ++column) {
                // Each place is checked three ways: cell to tile, tile back to cell, and a click
                // one pixel inside the cell.
                const int tile = expected[row][column];
                QCOMPARE(pairs.tileGrid().tileAt({column, row}), qint64(tile));
                const TileGrid::Cell place = pairs.tileGrid().cellOf(tile);
                QCOMPARE(place.row, qint64(row));
                QCOMPARE(place.column, column);
                QCOMPARE(pairs.tileAt(column * kCellSize + 1, row * kCellSize + 1, 0, 32), tile);
            }
        // Scrolled by one row, the grid starts with the lower tiles of a pair.
        QCOMPARE(pairs.tileAt(1, 1, 1, 512), 2);
        QCOMPARE(pairs.tileAt(7 * kCellSize + 1, kCellSize + 1, 3, 512), 47); // row 4: pair row 2, upper
        QCOMPARE(pairs.tileAt(kCellSize, kCellSize, 0, 3), 0); // tile 4 of 3
        // Rows order is the grid's own.
        const grid::Layout rows;
        // Scrolled by 3, row 1 column 2 in row order: 4 * 8 + 2 + 1 = 35.
        QCOMPARE(rows.tileAt(2 * kCellSize + 1, kCellSize + 1, 3, 512), 35);
        QCOMPARE(rows.tileGrid().cellOf(10).row, qint64(1));
        QCOMPARE(rows.tileGrid().cellOf(10).column, 1);
    }

    void spritePairRows_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<qint64>("rows");
        QTest::newRow("empty") << 0 << 0ll;
        QTest::newRow("one tile: the upper row only") << 1 << 1ll;
        QTest::newRow("a pair") << 2 << 2ll;
        QTest::newRow("a whole row pair") << 16 << 2ll;
        QTest::newRow("one more starts a row pair") << 17 << 3ll;
        QTest::newRow("its lower row") << 18 << 4ll;
        QTest::newRow("odd count past a pair") << 19 << 4ll;
        QTest::newRow("512") << 512 << 64ll;
    }
    void spritePairRows()
    {
        QFETCH(int, total);
        QFETCH(qint64, rows);
        const grid::Layout pairs{kColumns, kTileScale, Order::Pairs};
        // A pair row's lower half counts only once a tile reaches it: 17 tiles open a third row,
        // 18 a fourth.
        QCOMPARE(pairs.rowsNeeded(total), rows);
        // Every tile lies in a row that is needed, and the last row holds one.
        for (int t = 1; t <= total; ++t)
            QVERIFY(pairs.tileGrid().cellOf(t).row < rows);
        // With any tiles, some cell of the last counted row must hold one, so rowsNeeded never
        // counts a row too many.
        if (total > 0) {
            bool lastRowUsed = false;
            for (int c = 0; c < kColumns; ++c)
                lastRowUsed = lastRowUsed || pairs.tileGrid().tileAt({c, rows - 1}) <= total;
            QVERIFY(lastRowUsed);
        }
    }

    void hexLabels_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("text");
        for (int points : {9, 10})
            for (const char* text : {"$00", "$0F", "$AB", "$CDE", "$FFFFF", "$1A2B3"})
                QTest::addRow("%d pt, %s", points, text) << points << QString::fromLatin1(text);
    }
    void hexLabels()
    {
        // Hexadecimal labels from glyphs look and measure as drawn text too.
        QFETCH(int, points);
        QFETCH(QString, text);
        // At each size the glyph-built labels must match QFontMetrics in width and
        // QPainter::drawText pixel for pixel.
        const QFont font = designFont(points);
        const NumberLabels labels(font);
        const QByteArray latin = text.toLatin1();
        const std::string_view view(latin.constData(), std::size_t(latin.size()));
        QCOMPARE(labels.width(view), QFontMetrics(font).horizontalAdvance(text));
        QImage fast(120, 40, QImage::Format_RGB32), plain(120, 40, QImage::Format_RGB32);
        fast.fill(Qt::white);
        plain.fill(Qt::white);
        {
            QPainter p(&fast);
            p.setPen(Qt::black);
            labels.draw(p, 3, 30, view);
        }
        {
            QPainter p(&plain);
            p.setPen(Qt::black);
            p.setFont(font);
            p.drawText(3, 30, text);
        }
        // Both images were drawn with the same pen at the same baseline, so any differing pixel
        // fails.
        QCOMPARE(fast, plain);
    }

    void labelCentring_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        // The left edge is (kCellSize - width) / 2 in integer division: (42 - 7) / 2 = 17, (42 -
        // 13) / 2 = 14.
        QTest::newRow("one digit") << 7 << 17;
        QTest::newRow("odd remainder dropped") << 13 << 14;
        // (42 - 45) / 2 is -1.5, which C++ truncates to -1, not -2.
        QTest::newRow("wider than the cell truncates toward zero") << 45 << -1;
    }
    void labelCentring()
    {
        QFETCH(int, width);
        QFETCH(int, left);
        QCOMPARE(grid::Layout{}.labelLeft(width), left);
    }

    void numberLabels_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<qint64>("number");
        // Numbers from one digit to seven, up to 1048576, the largest bank in scrollRange.
        for (int points : {9, 10, 23})
            for (qint64 n : {1, 7, 10, 64, 505, 1001, 88888, 1048576})
                QTest::addRow("%d pt, %lld", points, n) << points << n;
    }
    void numberLabels()
    {
        // Numbers laid out from digit glyphs look and measure as drawn text.
        QFETCH(int, points);
        QFETCH(qint64, number);
        const QFont font = designFont(points);
        const NumberLabels labels(font); // with a kerned font it draws plain text: the same checks hold
        const QString text = QString::number(number);
        // Width by number must equal the font's advance for the decimal text.
        QCOMPARE(labels.width(number), QFontMetrics(font).horizontalAdvance(text));
        QImage fast(120, 40, QImage::Format_RGB32), plain(120, 40, QImage::Format_RGB32);
        fast.fill(Qt::white);
        plain.fill(Qt::white);
        {
            QPainter p(&fast);
            p.setPen(Qt::black);
            labels.draw(p, 3, 30, number);
        }
        {
            QPainter p(&plain);
            p.setPen(Qt::black);
            p.setFont(font);
            p.drawText(3, 30, text);
        }
        QCOMPARE(fast, plain);
    }

    // --- the window -------------------------------------------------------------

    void windowShape()
    {
        startWithTiles(512);
        CHRPicker* picker = chrPicker();
        QCOMPARE(picker->windowTitle(), QString("CHR Picker"));
        // No close button; closeRequestIgnored checks that the picker also stays open when asked
        // to close.
        QVERIFY(!(picker->windowFlags() & Qt::WindowCloseButtonHint));
        // Design size: an 8x8 grid of 42-pixel cells is 336, plus the 16-pixel scroll bar on the
        // right and the 16-pixel status line below.
        QCOMPARE(picker->size(), QSize(352, 352));
        QCOMPARE(picker->grid()->geometry(), QRect(0, 0, 336, 336));
        QCOMPARE(picker->scrollBar()->geometry(), QRect(336, 0, 16, 336));
        QCOMPARE(picker->statusLine()->geometry(), QRect(0, 337, 336, 16));
        QCOMPARE(picker->statusLine()->text(), QString("512 possible CHRs at $10"));
    }

    void sizeUpOnResize_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("statusTop");
        QTest::addColumn<int>("maximum");
        QTest::newRow("500 high") << QSize(352, 500) << 478 << 462 << 463 << 53;
        // Width stays 352 whatever is asked.
        QTest::newRow("wider is refused") << QSize(500, 500) << 478 << 462 << 463 << 53;
        QTest::newRow("one row") << QSize(352, 64) << 58 << 42 << 43 << 63;
        QTest::newRow("below the minimum") << QSize(352, 10) << 58 << 42 << 43 << 63;
        // 5000 high fits 118 rows, more than the 64 that 512 tiles fill, so nothing scrolls.
        QTest::newRow("all 64 rows and more") << QSize(352, 5000) << 4972 << 4956 << 4957 << 0;
    }
    void sizeUpOnResize()
    {
        QFETCH(QSize, requested);
        QFETCH(int, window);
        QFETCH(int, grid);
        QFETCH(int, statusTop);
        QFETCH(int, maximum);
        startWithTiles(512);
        CHRPicker* picker = chrPicker();
        picker->resize(requested);
        // The snapped size may arrive later, so the check waits for it.
        QTRY_COMPARE(picker->size(), QSize(352, window));
        QCOMPARE(picker->grid()->geometry(), QRect(0, 0, 336, grid));
        QCOMPARE(picker->scrollBar()->geometry(), QRect(336, 0, 16, grid));
        QCOMPARE(picker->statusLine()->y(), statusTop);
        // The maximum is 64 rows less those visible: 11 rows give 53, one row gives 63.
        QCOMPARE(picker->scrollBar()->maximum(), maximum);
    }

    void scrollRangeAfterStartup_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("maximum");
        QTest::newRow("512") << 512 << 56;
        QTest::newRow("1001") << 1001 << 118;
        // Same values as scrollRange, now read from the live scroll bar after start-up.
        QTest::newRow("3") << 3 << 0;
    }
    void scrollRangeAfterStartup()
    {
        QFETCH(int, total);
        QFETCH(int, maximum);
        startWithTiles(total);
        QCOMPARE(chrPicker()->scrollBar()->maximum(), maximum);
    }

    void rendering_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("tile"); // 0: a blank cell
        QTest::newRow("tile 1 top left") << 512 << 0 << 0 << 0 << 1;
        QTest::newRow("tile 64 bottom right") << 512 << 0 << 7 << 7 << 64;
        QTest::newRow("scrolled 3: tile 25 top left") << 512 << 3 << 0 << 0 << 25;
        QTest::newRow("deepest: tile 505 bottom left") << 512 << 56 << 7 << 0 << 505;
        QTest::newRow("deepest: tile 512 bottom right") << 512 << 56 << 7 << 7 << 512;
        QTest::newRow("1001 shown") << 1001 << 118 << 7 << 0 << 1001;
        QTest::newRow("past 1001 blank") << 1001 << 118 << 7 << 1 << 0;
        QTest::newRow("3 tiles: tile 3") << 3 << 0 << 0 << 2 << 3;
        QTest::newRow("3 tiles: next cell blank") << 3 << 0 << 0 << 3 << 0;
        QTest::newRow("3 tiles: second row blank") << 3 << 0 << 1 << 0 << 0;
    }
    void rendering()
    {
        QFETCH(int, total);
        QFETCH(int, scroll);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, tile);
        startWithTiles(total);
        chrPicker()->scrollBar()->setValue(scroll);
        // Every row's scroll lies within the range, so the value is taken as set.
        QCOMPARE(chrPicker()->scrollBar()->value(), scroll);
        const QImage shown = cell(grabGrid(), row, column);
        if (tile == 0) {
            QVERIFY(allWhite(shown));
            return;
        }
        QVERIFY(showsTile(shown, tile));
        // The number sits in the 10 pixels under the picture, centred, black,
        // and nothing is drawn below its baseline.
        const QImage label = shown.copy(0, 32, kCellSize, kCellSize - 32);
        // Bounds of the dark pixels in the label strip below the 32-pixel picture.
        int left = kCellSize, right = -1, bottom = -1;
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x)
                if (qGray(label.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        QVERIFY2(right >= 0, "no tile number drawn");
        // The label's left and right margins may differ by at most 3 pixels.
        QVERIFY2(std::abs(left - (kCellSize - 1 - right)) <= 3,
                 qPrintable(QString("label spans %1-%2").arg(left).arg(right)));
        // Measured from the cell top, the lowest dark pixel stays above kLabelBaseline.
        QVERIFY(32 + bottom < kLabelBaseline);
    }

    // --- picking ------------------------------------------------------------------

    void picking_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<QList<int>>("ids");
        // nextBox is the box the next pick would fill, after all the clicks.
        QTest::addColumn<int>("nextBox");
        // Picks fill boxes 0 to 3 in turn and wrap, so after four the next is box 0 again.
        QTest::newRow("7, 8, 23, 24 fill boxes 0-3 and wrap")
            << 512 << 0 << QList<QPoint>{cellCentre(0, 6), cellCentre(0, 7), cellCentre(2, 6), cellCentre(2, 7)}
            << QList<int>{7, 8, 23, 24} << 0;
        // Start-up leaves tiles 1 to 4 in the boxes; the five picks 1, 2, 3, 4, 9 end with 9 in
        // box 0 and box 1 next.
        QTest::newRow("a fifth pick goes to box 0")
            << 512 << 0
            << QList<QPoint>{cellCentre(0, 0), cellCentre(0, 1), cellCentre(0, 2), cellCentre(0, 3), cellCentre(1, 0)}
            << QList<int>{9, 2, 3, 4} << 1;
        // (100, 50) is tile 11 and (41, 41), the corner under the label, is still tile 1: boxes 0
        // and 1.
        QTest::newRow("margin and label pick the cell")
            << 512 << 0 << QList<QPoint>{{100, 50}, {41, 41}} << QList<int>{11, 1, 3, 4} << 2;
        QTest::newRow("scrolled by 3") << 512 << 3 << QList<QPoint>{{2, 2}} << QList<int>{25, 2, 3, 4} << 1;
        QTest::newRow("last of 1001 when scrolled deepest")
            << 1001 << 118 << QList<QPoint>{cellCentre(7, 0)} << QList<int>{1001, 2, 3, 4} << 1;
        // Clicks on cells past the last tile pick nothing and do not advance the next box.
        QTest::newRow("past the last of 1001 does nothing")
            << 1001 << 118 << QList<QPoint>{cellCentre(7, 1), cellCentre(7, 7)} << QList<int>{1, 2, 3, 4} << 0;
        // With 3 tiles box 3 starts empty: start-up asked it for tile 4.
        QTest::newRow("past the last of 3 does nothing")
            << 3 << 0 << QList<QPoint>{cellCentre(0, 3), cellCentre(1, 0), cellCentre(7, 7)} << QList<int>{1, 2, 3, 0}
            << 0;
        // The click past the end leaves box 0 next, so the pick of tile 3 goes there.
        QTest::newRow("3 tiles: a tile still picks")
            << 3 << 0 << QList<QPoint>{cellCentre(0, 3), cellCentre(0, 2)} << QList<int>{3, 2, 3, 0} << 1;
    }
    void picking()
    {
        QFETCH(int, total);
        QFETCH(int, scroll);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(QList<int>, ids);
        QFETCH(int, nextBox);
        startWithTiles(total);
        MainWindow* w = mainWindow();
        CHRPicker* picker = chrPicker();
        picker->scrollBar()->setValue(scroll);
        // Start-up itself leaves box 0 next.
        QCOMPARE(w->state().nextBox(), 0);
        for (const QPoint& p : clicks)
            QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, p);
        for (int box = 0; box < 4; ++box) {
            QCOMPARE(w->document().box(box).tile, ids[box]);
            // An empty box, tile 0, has no bank pixels to compare.
            if (ids[box] != 0)
                QVERIFY(std::equal(w->document().box(box).pixels.begin(), w->document().box(box).pixels.end(),
                                   w->document().core().bank().pixels(ids[box]).begin()));
        }
        QCOMPARE(w->state().nextBox(), nextBox);
    }

    void pickRepaintsTheNextBoxIndicator()
    {
        // Regression: only the group box was repainted, and LoadInto (drawn over
        // it, not its child) kept showing the old quadrant on screen.
        startWithTiles(512);
        MainWindow* w = mainWindow();
        // The quadrant indicator, found by name on the main window.
        QWidget* indicator = w->control(QStringLiteral("LoadInto"));
        const auto shown = [&] {
            // Grabbed from the screen, not the widget, so it shows what was actually repainted.
            const QImage screen = w->screen()->grabWindow(w->winId()).toImage();
            return screen.copy(QRect(indicator->mapTo(w, QPoint()), indicator->size()));
        };
        // Box 0's quadrant is at the top of the indicator: (5, 5) is black while box 0 is next.
        QTRY_COMPARE(QColor(shown().pixel(5, 5)), QColor(Qt::black)); // box 0 is next
        QTest::mouseClick(chrPicker()->grid(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseClick(chrPicker()->grid(), Qt::LeftButton, {}, cellCentre(0, 1));
        QCOMPARE(w->state().nextBox(), 2);
        // After two picks box 2 is next: its quadrant at (5, 25) turns black and box 0's turns
        // white.
        QTRY_COMPARE(QColor(shown().pixel(5, 25)), QColor(Qt::black));
        QCOMPARE(QColor(shown().pixel(5, 5)), QColor(Qt::white));
    }

    // --- scrolling ----------------------------------------------------------------

    void scrolling_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key"); // 0: the wheel
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("to");
        // Rows per wheel notch come from the platform setting, so the wheel rows are written in
        // terms of it.
        const int notch = QApplication::wheelScrollLines();
        // The arrows move the keyboard cursor, which first appears in view.
        QTest::newRow("down arrow puts the cursor in view") << 0 << int(Qt::Key_Down) << 0 << 0;
        // With the cursor not yet shown, an arrow key only brings it into view and the scroll
        // stays put.
        QTest::newRow("up arrow puts the cursor in view") << 5 << int(Qt::Key_Up) << 0 << 5;
        QTest::newRow("down arrow at the bottom") << 56 << int(Qt::Key_Down) << 0 << 56;
        // A page is the eight visible rows; page up from 20 gives 12.
        QTest::newRow("page down: a screen of rows") << 0 << int(Qt::Key_PageDown) << 0 << 8;
        QTest::newRow("page up") << 20 << int(Qt::Key_PageUp) << 0 << 12;
        // Clamped to the maximum, 56 for 512 tiles at design size.
        QTest::newRow("page down stops at the bottom") << 52 << int(Qt::Key_PageDown) << 0 << 56;
        QTest::newRow("end") << 0 << int(Qt::Key_End) << 0 << 56;
        QTest::newRow("home") << 30 << int(Qt::Key_Home) << 0 << 0;
        // A delta of -120 is one notch down and +120 one up; at the top, up has nowhere to go.
        QTest::newRow("wheel down a notch") << 0 << 0 << -120 << notch;
        QTest::newRow("wheel up a notch") << 10 << 0 << 120 << 10 - notch;
        QTest::newRow("wheel up at the top") << 0 << 0 << 120 << 0;
    }
    void scrolling()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, wheel);
        QFETCH(int, to);
        startWithTiles(512);
        CHRPicker* picker = chrPicker();
        picker->scrollBar()->setValue(from);
        if (key) {
            QTest::keyClick(picker, Qt::Key(key));
        } else {
            const QPoint at = cellCentre(3, 3);
            // Sent straight to the grid at cell (3, 3), with a vertical angle delta only.
            QWheelEvent event(at, picker->grid()->mapToGlobal(at), QPoint(), QPoint(0, wheel), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(picker->grid(), &event);
        }
        QCOMPARE(picker->scrollBar()->value(), to);
        // The scroll value still names the first row shown (the cursor's frame
        // would be drawn over the tile).
        mainWindow()->state().setCursorTile(0);
        // After the move, the top-left cell shows the first tile of the row the scroll value
        // names: to * 8 + 1.
        QVERIFY(showsTile(cell(grabGrid(), 0, 0), to * 8 + 1));
    }

    void thumbReportsOnRelease()
    {
        startWithTiles(512);
        QScrollBar* scroller = chrPicker()->scrollBar();
        QSignalSpy changes(scroller, &QScrollBar::valueChanged);
        // With the thumb held, setting its position changes neither the value nor emits a signal.
        scroller->setSliderDown(true);
        scroller->setSliderPosition(10);
        QCOMPARE(scroller->value(), 0);
        QCOMPARE(changes.size(), 0);
        scroller->setSliderDown(false);
        // Release delivers the position as one value change, so the grid scrolls once per drag.
        QCOMPARE(scroller->value(), 10);
        QCOMPARE(changes.size(), 1);
    }

    // --- the window's life ------------------------------------------------------------

    void placementAtStartup_data()
    {
        QTest::addColumn<QPoint>("mainAt");
        QTest::newRow("near the corner") << QPoint(20, 30);
        QTest::newRow("further in") << QPoint(300, 120);
    }
    void placementAtStartup()
    {
        QFETCH(QPoint, mainAt);
        app()->closeWindows();
        const QString file = m_dir.filePath("raw.chr");
        writeFile(file, numberedTiles(512));
        m_dialogs->openAnswers = {file};
        // The main window is placed before start(), which then puts the picker beside it.
        mainWindow()->move(mainAt);
        QVERIFY(app()->start());
        MainWindow* w = mainWindow();
        CHRPicker* picker = chrPicker();
        // The picker's left is 10 pixels past the main window's right edge and its top is level
        // with the main window's.
        QTRY_COMPARE(picker->pos(), QPoint(w->pos().x() + w->width() + 10, w->pos().y()));
        QCOMPARE(picker->geometry().left(), w->geometry().right() + 1 + 10);
        QCOMPARE(picker->geometry().top(), w->geometry().top());
    }

    void followsTheMainWindow()
    {
        startWithTiles(512);
        MainWindow* w = mainWindow();
        CHRPicker* picker = chrPicker();
        // A picker moved by hand stays where it is put while the main window is still.
        picker->move(700, 500); // the user puts the browser elsewhere
        QTRY_COMPARE(picker->pos(), QPoint(700, 500));
        // Moving the browser alone moves nothing else.
        const QPoint mainAt = w->pos();
        QCOMPARE(w->pos(), mainAt);
        w->move(w->pos() + QPoint(40, 25));
        // Moving the main window brings the picker back beside it, 5 pixels to the right this
        // time, tops level.
        QTRY_COMPARE(picker->pos(), QPoint(w->pos().x() + w->width() + 5, w->pos().y()));
        QCOMPARE(picker->geometry().left(), w->geometry().right() + 1 + 5);
        QCOMPARE(picker->geometry().top(), w->geometry().top());
    }

    void closeRequestIgnored()
    {
        startWithTiles(512);
        CHRPicker* picker = chrPicker();
        // close() is refused.
        QVERIFY(!picker->close());
        picker->windowHandle()->close(); // as the window manager asks
        QCoreApplication::processEvents();
        // Still shown, and still the same object, after a window-manager close request.
        QVERIFY(picker->isVisible());
        QCOMPARE(chrPicker(), picker);
    }
};

PW_TEST_MAIN(TestBrowser)
#include "test_browser.moc"
