/*
 * QtTest checks of the flips, quarter turns, wrapping shifts and value swaps that act on pixel
 * pictures, tiles and blocks, and of the copying between those three forms. Most slots name a
 * transform as a string, resolve it with transformNamed, apply it to a picture built from rows of
 * digits, and compare the result, read back as rows, with an expected list. The block checks lay
 * four random 8×8 tiles out as a 2×2 block, transform the whole block, and split it again. Each
 * `_data` slot fills the table that the slot of the same name reads through QFETCH, once per row.
 */
#include "pixelfixtures.h"
#include "transform.h"

#include <QPoint>
#include <QTest>

#include <functional>
#include <random>

using namespace pw;
using pictures::fromRows;
using pictures::toRows;

namespace {

using Transform = std::function<PixelPicture(const PixelPicture&)>;

// Maps a test name to a transform; "shift dx dy" is split on spaces and each number parsed with
// toInt, so "shift -1 0" moves one pixel left, and a word that is not a number reads as 0.
Transform transformNamed(const QString& name)
{
    if (name == "flipH")
        return FlipHorizontal;
    if (name == "flipV")
        return FlipVertical;
    if (name == "cw")
        return RotateClockwise;
    if (name == "ccw")
        return RotateCounterClockwise;
    const QStringList shift = name.split(' ');
    if (shift.size() == 3 && shift[0] == "shift")
        return [dx = shift[1].toInt(), dy = shift[2].toInt()](const PixelPicture& p) { return Shift(p, dx, dy); };
    // qFatal ends the test run, so an unknown name stops at once instead of falling off the end
    // without a return value.
    qFatal("no transform named %s", qPrintable(name));
}

// Three marked pixels in the upper left corner: no flip or turn of it looks the same.
const QStringList kCorner
    = {"12000000", "30000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000"};

// The same seed always gives the same picture, so a failing row can be repeated; `% 4` keeps every
// value in 0–3, the four pixel values a picture holds.
PixelPicture randomPicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    PixelPicture picture(width, height);
    for (auto& value : picture.values)
        value = std::uint8_t(random() % 4);
    return picture;
}

// Four different tiles, so that every box of a block can be told apart.
std::array<TilePixels, kBlockTiles> randomBlockTiles()
{
    // Seed 7 is fixed so the four tiles are the same on every run.
    const PixelPicture picture = randomPicture(kBlockSide, kBlockSide, 7);
    return BlockFromPicture(picture);
}

// Round-trips one tile through a picture so a picture transform can be applied to it; this expects
// the transform to keep the 8×8 size, because the tile is read back from (0, 0).
TilePixels onTile(const Transform& transform, const TilePixels& tile)
{
    return TileFromPicture(transform(PictureFromTile(tile)), 0, 0);
}

} // namespace

class TestTransform : public QObject {
    Q_OBJECT
private slots:
    void tileAndPictureAgreeOnAxes()
    {
        // Copied between a tile and a picture, pixel (x, y) must stay (x, y).
        TilePixels tile{};
        // The marks sit off the diagonal, so a mix-up of x and y would move (5, 1) to (1, 5) and
        // fail the checks.
        tile[pixelIndex(5, 1)] = 2;
        tile[pixelIndex(1, 6)] = 3;
        const PixelPicture picture = PictureFromTile(tile);
        QCOMPARE(picture.width, 8);
        QCOMPARE(picture.height, 8);
        QCOMPARE(picture.at(5, 1), 2);
        QCOMPARE(picture.at(1, 6), 3);
        QCOMPARE(TileFromPicture(picture, 0, 0), tile);
    }

    // Marks each box with its own index at (1, 2), so a box's place in the block shows which tile
    // it came from: box 1 lies 8 pixels right of box 0, and box 2 lies 8 pixels below it.
    void blockBoxesSitInReadingOrder()
    {
        std::array<TilePixels, kBlockTiles> tiles{};
        for (int box = 0; box < kBlockTiles; ++box)
            tiles[box][pixelIndex(1, 2)] = box;
        // The last pixel of the last tile must land on the block's last pixel, 8 + 7 = 15 on both
        // axes.
        tiles[3][pixelIndex(7, 7)] = 1;
        const PixelPicture block = PictureFromBlock(tiles);
        QCOMPARE(block.at(1, 2), 0);
        QCOMPARE(block.at(9, 2), 1);
        QCOMPARE(block.at(1, 10), 2);
        QCOMPARE(block.at(9, 10), 3);
        QCOMPARE(block.at(15, 15), 1);
        QCOMPARE(BlockFromPicture(block), tiles);
    }

    void tileFromPictureReadsZeroOutside()
    {
        const PixelPicture picture = fromRows({"33", "33"});
        // At origin −1, tile column x reads picture column x − 1: tile (0, 0) reads column −1 and
        // gets 0, tile (1, 0) reads (0, 0) = 3, tile (3, 0) reads column 2, past the width of 2,
        // and tile (1, 2) reads row 2, past the height.
        const TilePixels tile = TileFromPicture(picture, -1, 0);
        QCOMPARE(tile[pixelIndex(0, 0)], 0);
        QCOMPARE(tile[pixelIndex(1, 0)], 3);
        QCOMPARE(tile[pixelIndex(2, 1)], 3);
        QCOMPARE(tile[pixelIndex(3, 0)], 0);
        QCOMPARE(tile[pixelIndex(1, 2)], 0);
    }

    // Each row: a transform of the corner tile and the picture it must give.
    void knownTile_data()
    {
        // The expected rows are worked by hand; for a clockwise turn, 1 at (0, 0) goes to (7, 0),
        // 2 at (1, 0) goes to (7, 1), and 3 at (0, 1) goes to (6, 0), which gives the rows
        // "00000031" and "00000002".
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QStringList>("expected");
        const QString empty = "00000000";
        QTest::newRow("flip horizontal") << "flipH" << QStringList{"00000021", "00000003", empty, empty,
                                                                   empty,      empty,      empty, empty};
        QTest::newRow("flip vertical") << "flipV"
                                       << QStringList{empty, empty, empty, empty, empty, empty, "30000000", "12000000"};
        QTest::newRow("rotate clockwise")
            << "cw" << QStringList{"00000031", "00000002", empty, empty, empty, empty, empty, empty};
        QTest::newRow("rotate counter-clockwise")
            << "ccw" << QStringList{empty, empty, empty, empty, empty, empty, "20000000", "13000000"};
        QTest::newRow("shift right") << "shift 1 0"
                                     << QStringList{"01200000", "03000000", empty, empty, empty, empty, empty, empty};
        QTest::newRow("shift left wraps column 0")
            << "shift -1 0" << QStringList{"20000001", "00000003", empty, empty, empty, empty, empty, empty};
        QTest::newRow("shift down") << "shift 0 1"
                                    << QStringList{empty, "12000000", "30000000", empty, empty, empty, empty, empty};
        QTest::newRow("shift up wraps row 0")
            << "shift 0 -1" << QStringList{"30000000", empty, empty, empty, empty, empty, empty, "12000000"};
        // Offsets wrap modulo the side: 17 mod 8 is 1 and −9 wraps like −1, so this is one right
        // and one up; "12000000" moves to "01200000" on the last row, and row 1 rises to row 0.
        QTest::newRow("shift by more than the side")
            << "shift 17 -9" << QStringList{"03000000", empty, empty, empty, empty, empty, empty, "01200000"};
    }
    void knownTile()
    {
        QFETCH(QString, transform);
        QFETCH(QStringList, expected);
        // Every row starts from kCorner, so each expected list is that corner moved by the named
        // transform.
        QCOMPARE(toRows(transformNamed(transform)(fromRows(kCorner))), expected);
    }

    // Each row: a transform of the block, and for each box of the result the box
    // of the original it comes from; that tile has been through the same transform
    // on its own (known from knownTile).
    void knownBlock_data()
    {
        QTest::addColumn<QString>("transform");
        // Entry i is the index of the original box that ends up as box i of the result.
        QTest::addColumn<QList<int>>("from");
        QTest::newRow("flip horizontal swaps left and right") << "flipH" << QList<int>{1, 0, 3, 2};
        QTest::newRow("flip vertical swaps top and bottom") << "flipV" << QList<int>{2, 3, 0, 1};
        // A clockwise turn brings the bottom-left box (2) to the top left and the top-left box (0)
        // to the top right.
        QTest::newRow("rotate clockwise") << "cw" << QList<int>{2, 0, 3, 1};
        QTest::newRow("rotate counter-clockwise") << "ccw" << QList<int>{1, 3, 0, 2};
        // A shift by exactly one tile side moves whole tiles, and the wrap sends the right column
        // of boxes back to the left.
        QTest::newRow("shift a whole tile right") << "shift 8 0" << QList<int>{1, 0, 3, 2};
        QTest::newRow("shift a whole tile up") << "shift 0 -8" << QList<int>{2, 3, 0, 1};
    }
    void knownBlock()
    {
        QFETCH(QString, transform);
        QFETCH(QList<int>, from);
        const Transform apply = transformNamed(transform);
        // Every shift row in knownBlock_data moves by a whole tile, so its tiles arrive unchanged;
        // flips and turns also transform the inside of each tile.
        const bool movesWholeTiles = transform.startsWith("shift");
        const auto tiles = randomBlockTiles();
        const auto result = BlockFromPicture(apply(PictureFromBlock(tiles)));
        for (int box = 0; box < kBlockTiles; ++box) {
            const TilePixels& source = tiles[from[box]];
            // For a flip or a turn, the box must equal its source tile after the same transform on
            // its own.
            QCOMPARE(result[box], movesWholeTiles ? source : onTile(apply, source));
        }
    }

    void blockShiftCarriesAcrossBoxes()
    {
        // One pixel right: box 0's last column becomes box 1's first, and box 1's
        // last wraps around into box 0's first.
        const auto tiles = randomBlockTiles();
        // Only boxes 0 and 1, the top row, are checked, across every pixel row of the tile.
        const auto result = BlockFromPicture(Shift(PictureFromBlock(tiles), 1, 0));
        for (int y = 0; y < kTileSide; ++y) {
            QCOMPARE(result[1][pixelIndex(0, y)], tiles[0][pixelIndex(7, y)]);
            QCOMPARE(result[0][pixelIndex(0, y)], tiles[1][pixelIndex(7, y)]);
            // Within box 0, column 1 holds what was column 0, so pixels also move inside a box and
            // not only across its edge.
            QCOMPARE(result[0][pixelIndex(1, y)], tiles[0][pixelIndex(0, y)]);
        }
    }

    // Each row: a sequence of transforms that must leave any picture as it was.
    void identities_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("sequence");
        // Every sequence runs on a single tile and on a whole block, so wrapping and turning are
        // checked at both sizes.
        for (int side : {kTileSide, kBlockSide}) {
            const QByteArray what = side == kTileSide ? "tile: " : "block: ";
            const QString full = QString::number(side);
            QTest::newRow(what + "four turns clockwise") << side << QStringList{"cw", "cw", "cw", "cw"};
            QTest::newRow(what + "four turns counter-clockwise") << side << QStringList{"ccw", "ccw", "ccw", "ccw"};
            QTest::newRow(what + "turn and turn back") << side << QStringList{"cw", "ccw"};
            QTest::newRow(what + "two horizontal flips") << side << QStringList{"flipH", "flipH"};
            QTest::newRow(what + "two vertical flips") << side << QStringList{"flipV", "flipV"};
            // A horizontal flip followed by a vertical flip is a half turn, and two clockwise
            // turns add a second half turn, which brings the picture back.
            QTest::newRow(what + "two flips are two turns") << side << QStringList{"flipH", "flipV", "cw", "cw"};
            QTest::newRow(what + "shift there and back") << side << QStringList{"shift 3 -5", "shift -3 5"};
            // Each shift is by the full side, so both wrap all the way round; for a tile, "shift 8
            // 0" and then "shift 0 -8".
            QTest::newRow(what + "shift by the full side")
                << side << QStringList{"shift " + full + " 0", "shift 0 -" + full};
        }
    }
    void identities()
    {
        QFETCH(int, side);
        QFETCH(QStringList, sequence);
        // Seed 42 fixes the picture, so every row of one size starts from the same pixels.
        const PixelPicture original = randomPicture(side, side, 42);
        PixelPicture picture = original;
        for (const QString& name : sequence)
            picture = transformNamed(name)(picture);
        QCOMPARE(picture, original);
    }

    void rotationKeepsShapeOfOblongPictures()
    {
        // A 3×2 picture must turn into a 2×3 one: clockwise, the top row 1 2 3 becomes the right
        // column read top to bottom.
        const PixelPicture wide = fromRows({"123", "000"});
        // The extra parentheses keep the commas inside the braces from splitting the QCOMPARE
        // macro's arguments.
        QCOMPARE(toRows(RotateClockwise(wide)), (QStringList{"01", "02", "03"}));
        QCOMPARE(toRows(RotateCounterClockwise(wide)), (QStringList{"30", "20", "10"}));
    }

    void swapValues_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QStringList>("expected");
        // Swapping 1 and 3 turns "0123" into "0321" and "2301" into "2103"; 0 and 2 stay where
        // they are.
        QTest::newRow("1 and 3") << 1 << 3 << QStringList{"0321", "2103"};
        QTest::newRow("order does not matter") << 3 << 1 << QStringList{"0321", "2103"};
        QTest::newRow("a value with itself") << 2 << 2 << QStringList{"0123", "2301"};
        QTest::newRow("0 and 3") << 0 << 3 << QStringList{"3120", "2031"};
    }
    void swapValues()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QStringList, expected);
        // Two rows, each said twice across and four times down the tile.
        const auto tileOf = [](const QStringList& two) {
            QStringList rows;
            for (int y = 0; y < kTileSide; ++y)
                rows << two[y % 2] + two[y % 2];
            return rows;
        };
        const TilePixels tile = TileFromPicture(fromRows(tileOf({"0123", "2301"})), 0, 0);
        // SwapValues works on the tile itself; the result is read back as rows only for the
        // comparison.
        QCOMPARE(toRows(PictureFromTile(SwapValues(tile, std::uint8_t(a), std::uint8_t(b)))), tileOf(expected));
    }

    // Each row: a named transform of a tile or block whose only marks are 1 at
    // (0, 0), 2 at (1, 0) and 3 at (0, 1), and where the three marks end up. A
    // shift wraps the one column or row that leaves the edge, and nothing else.
    // A tile is checked both as a picture and in its own form.
    void namedTransform_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("transform");
        QTest::addColumn<QList<QPoint>>("marks"); // where 1, 2 and 3 end up
        for (int side : {kTileSide, kBlockSide}) {
            const QByteArray what = side == kTileSide ? "tile: " : "block: ";
            // e is the last column and row index, 7 for a tile and 15 for a block, where wrapped
            // marks land.
            const int e = side - 1;
            const auto row = [&](const char* name, TileTransform t, const QList<QPoint>& marks) {
                // The enum is stored in the table as an int and cast back to TileTransform in
                // namedTransform.
                QTest::newRow(what + name) << side << int(t) << marks;
            };
            row("flip horizontal", TileTransform::FlipHorizontal, {{e, 0}, {e - 1, 0}, {e, 1}});
            row("flip vertical", TileTransform::FlipVertical, {{0, e}, {1, e}, {0, e - 1}});
            row("rotate clockwise", TileTransform::RotateClockwise, {{e, 0}, {e, 1}, {e - 1, 0}});
            row("rotate counter-clockwise", TileTransform::RotateCounterClockwise, {{0, e}, {0, e - 1}, {1, e}});
            // A one-pixel shift left sends 1 at (0, 0) round to (e, 0), 3 at (0, 1) round to (e,
            // 1), and 2 at (1, 0) to (0, 0).
            row("shift left wraps column 0", TileTransform::ShiftLeft, {{e, 0}, {0, 0}, {e, 1}});
            row("shift right", TileTransform::ShiftRight, {{1, 0}, {2, 0}, {1, 1}});
            row("shift up wraps row 0", TileTransform::ShiftUp, {{0, e}, {1, e}, {0, 0}});
            row("shift down", TileTransform::ShiftDown, {{0, 1}, {1, 1}, {0, 2}});
        }
    }
    void namedTransform()
    {
        QFETCH(int, side);
        QFETCH(int, transform);
        QFETCH(QList<QPoint>, marks);
        // A new picture starts with every pixel 0, so the three set pixels are its only marks, and
        // every other pixel of expected is 0 as well.
        PixelPicture picture(side, side);
        picture.set(0, 0, 1);
        picture.set(1, 0, 2);
        picture.set(0, 1, 3);
        PixelPicture expected(side, side);
        for (int value = 1; value <= 3; ++value)
            expected.set(marks[value - 1].x(), marks[value - 1].y(), std::uint8_t(value));
        // The same ApplyTransform call takes a picture here and a TilePixels below, and the two
        // results must match.
        QCOMPARE(toRows(ApplyTransform(picture, TileTransform(transform))), toRows(expected));
        // A tile moves in its own form, and must land where its picture does.
        if (side == kTileSide) {
            const TilePixels tile = ApplyTransform(TileFromPicture(picture, 0, 0), TileTransform(transform));
            QCOMPARE(toRows(PictureFromTile(tile)), toRows(expected));
        }
    }

    void emptyPictureSurvivesEveryTransform()
    {
        // A default-built picture is empty; each transform must hand back a picture equal to it
        // and not fail on the zero size.
        const PixelPicture empty;
        for (const char* name : {"flipH", "flipV", "cw", "ccw", "shift 1 1"})
            QCOMPARE(transformNamed(name)(empty), empty);
    }
};

// QTEST_APPLESS_MAIN builds main without a QApplication, which these checks of plain values do not
// need.
QTEST_APPLESS_MAIN(TestTransform)
#include "test_transform.moc"
