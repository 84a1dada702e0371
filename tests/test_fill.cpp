/*
 * Checks the flood fill, its box-masked form and the line-point generator against small tables.
 * Pictures are written as rows of digits and converted with fromRows and toRows, so each fill row
 * reads as a before and after picture. blockMask runs on an empty 16x16 block and reduces the
 * result to one flag per 8x8 box through boxesHolding. The line tests check exact pixel order for
 * short lines and, for long ones, only the ends, the count and the step between neighbours.
 */
#include "fill.h"
#include "line.h"
#include "pixelfixtures.h"

#include <QTest>

#include <cstdlib>

using namespace pw;
using pictures::fromRows;
using pictures::toRows;

namespace {

// The boxes of a 16x16 block in which every pixel holds value.
QList<bool> boxesHolding(const PixelPicture& block, int value)
{
    // Boxes are numbered across, then down: box 1 starts at (kTileSide, 0), box 2 at (0,
    // kTileSide) and box 3 at (kTileSide, kTileSide). A flag is true only if every pixel of that
    // box equals value.
    QList<bool> holding;
    for (int box = 0; box < kBlockTiles; ++box) {
        const int left = (box % 2) * kTileSide;
        const int top = (box / 2) * kTileSide;
        bool all = true;
        for (int y = top; y < top + kTileSide; ++y)
            for (int x = left; x < left + kTileSide; ++x)
                all = all && block.at(x, y) == value;
        holding << all;
    }
    return holding;
}

} // namespace

class TestFill : public QObject {
    Q_OBJECT
private slots:
    // Each row: a picture, the pixel and value to fill with, and the result.
    void fill_data()
    {
        QTest::addColumn<QStringList>("picture");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("expected");
        // The ring of 1s encloses a single 0 at (2,2). Filling the outer 0s cannot reach it,
        // because fill spreads only up, down, left and right.
        const QStringList ring = {"00000", "01110", "01010", "01110", "00000"};
        QTest::newRow("outside of a ring leaves the hole")
            << ring << 0 << 0 << 2 << true << QStringList{"22222", "21112", "21012", "21112", "22222"};
        QTest::newRow("the hole alone") << ring << 2 << 2 << 3 << true
                                        << QStringList{"00000", "01110", "01310", "01110", "00000"};
        // (1,3) is on the ring, so setting the ring to 0 makes it match both the outside and the
        // hole, leaving all zeros.
        QTest::newRow("the ring itself") << ring << 1 << 3 << 0 << true
                                         << QStringList{"00000", "00000", "00000", "00000", "00000"};
        const QStringList diagonal = {"1000", "0100", "0010", "0001"};
        QTest::newRow("diagonal neighbours are not connected")
            << diagonal << 0 << 0 << 2 << true << QStringList{"2000", "0100", "0010", "0001"};
        // Start (1,0) is a 0 above the diagonal. The 1s cut it off from the 0s below, so only the
        // upper-right triangle becomes 3.
        QTest::newRow("a diagonal line splits the area")
            << diagonal << 1 << 0 << 3 << true << QStringList{"1333", "0133", "0013", "0001"};
        // From (0,4), the fill covers row 4, climbs through (0,3) into row 2, crosses it, and
        // climbs through (3,1) into row 0.
        QTest::newRow("a winding path") << QStringList{"0000", "1110", "0000", "0111", "0000"} << 0 << 4 << 2 << true
                                        << QStringList{"2222", "1112", "2222", "2111", "2222"};
        // These rows must return false and leave the picture unchanged: the value already there, a
        // start off the picture, or a value above 3.
        QTest::newRow("same value changes nothing") << ring << 0 << 0 << 0 << false << ring;
        QTest::newRow("start left of the picture") << ring << -1 << 0 << 2 << false << ring;
        QTest::newRow("start below the picture") << ring << 0 << 5 << 2 << false << ring;
        QTest::newRow("value above 3") << ring << 0 << 0 << 4 << false << ring;
        QTest::newRow("single pixel picture") << QStringList{"1"} << 0 << 0 << 0 << true << QStringList{"0"};
    }
    void fill()
    {
        QFETCH(QStringList, picture);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, value);
        QFETCH(bool, changed);
        QFETCH(QStringList, expected);
        PixelPicture p = fromRows(picture);
        // FloodFill's result says whether any pixel changed, checked against the changed column.
        QCOMPARE(FloodFill(p, x, y, std::uint8_t(value)), changed);
        QCOMPARE(toRows(p), expected);
    }

    // Each row: which boxes of an empty block may be painted, where the fill starts,
    // and which boxes end up filled.
    void blockMask_data()
    {
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QList<bool>>("filled");
        QTest::newRow("all boxes") << QList<bool>{true, true, true, true} << 3 << 3
                                   << QList<bool>{true, true, true, true};
        QTest::newRow("disabled box is walked around")
            << QList<bool>{true, false, true, true} << 0 << 0 << QList<bool>{true, false, true, true};
        // Boxes 0 and 3 touch only at a corner, between (7,7) and (8,8), so from (0,0) the fill
        // stays in box 0.
        QTest::newRow("boxes meeting at a corner do not connect")
            << QList<bool>{true, false, false, true} << 0 << 0 << QList<bool>{true, false, false, false};
        // (12,2) lies in box 1, which is disabled, so nothing is filled and the call returns
        // false.
        QTest::newRow("start in a disabled box")
            << QList<bool>{true, false, true, true} << 12 << 2 << QList<bool>{false, false, false, false};
    }
    void blockMask()
    {
        QFETCH(QList<bool>, enabled);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QList<bool>, filled);
        PixelPicture block(kBlockSide, kBlockSide);
        // The four flags are given in box order, 0 to 3.
        const PaintMask mask = BlockPaintMask({enabled[0], enabled[1], enabled[2], enabled[3]});
        // The call must return true exactly when some box is expected to fill.
        QCOMPARE(FloodFill(block, x, y, 1, mask), filled.contains(true));
        // Each box must end either wholly 1 or wholly 0, so a partly filled box fails one of these
        // checks.
        QCOMPARE(boxesHolding(block, 1), filled);
        // Whatever was not filled is untouched.
        for (int box = 0; box < kBlockTiles; ++box)
            QCOMPARE(boxesHolding(block, 0)[box], !filled[box]);
    }

    void maskOfWrongSizePaintsNothing()
    {
        PixelPicture picture = fromRows({"00", "00"});
        // A 2x2 picture has four pixels, so a three-entry mask does not fit it; the fill must
        // refuse and change nothing.
        QVERIFY(!FloodFill(picture, 0, 0, 1, PaintMask(3, true)));
        QCOMPARE(toRows(picture), (QStringList{"00", "00"}));
    }

    // Each row: the two ends of a line and its pixels in order.
    void line_data()
    {
        QTest::addColumn<QList<int>>("ends");
        QTest::addColumn<QList<int>>("points");
        // The ends are x1, y1, x2, y2, and the points are flattened x, y pairs running from the
        // first end to the second.
        QTest::newRow("one pixel") << QList<int>{3, 4, 3, 4} << QList<int>{3, 4};
        QTest::newRow("horizontal") << QList<int>{0, 0, 3, 0} << QList<int>{0, 0, 1, 0, 2, 0, 3, 0};
        QTest::newRow("vertical upwards") << QList<int>{2, 2, 2, 0} << QList<int>{2, 2, 2, 1, 2, 0};
        QTest::newRow("diagonal") << QList<int>{0, 0, 2, 2} << QList<int>{0, 0, 1, 1, 2, 2};
        // On a shallow line x steps every pixel while y rises by 1 twice over the 4 steps, giving
        // (0,0), (1,1), (2,1), (3,2), (4,2).
        QTest::newRow("shallow") << QList<int>{0, 0, 4, 2} << QList<int>{0, 0, 1, 1, 2, 1, 3, 2, 4, 2};
        // On a steep line y steps every pixel, so the line has 4 points, one for each row from 0
        // to -3.
        QTest::newRow("steep, leftwards and up") << QList<int>{0, 0, -1, -3} << QList<int>{0, 0, 0, -1, -1, -2, -1, -3};
    }
    void line()
    {
        QFETCH(QList<int>, ends);
        QFETCH(QList<int>, points);
        QList<int> got;
        for (const PixelPoint p : LinePoints(ends[0], ends[1], ends[2], ends[3]))
            got << p.x << p.y;
        QCOMPARE(got, points);
    }

    void longLinesHaveNoGaps()
    {
        // Far ends in all four directions, each reaching up to 15 along some axis.
        for (const auto& [x1, y1] : {std::pair{15, 4}, {-7, 15}, {-15, -15}, {3, -14}}) {
            const auto points = LinePoints(0, 0, x1, y1);
            QCOMPARE(points.front(), (PixelPoint{0, 0}));
            QCOMPARE(points.back(), (PixelPoint{x1, y1}));
            // A line has one point per step along its longer axis, plus the start: to (15, 4) that
            // is 16 points.
            QCOMPARE(int(points.size()), std::max(std::abs(x1), std::abs(y1)) + 1);
            // Neighbouring points differ by at most 1 on each axis and by exactly 1 on at least
            // one, so the line has neither gaps nor repeated points.
            for (std::size_t i = 1; i < points.size(); ++i)
                QVERIFY(std::max(std::abs(points[i].x - points[i - 1].x), std::abs(points[i].y - points[i - 1].y))
                        == 1);
        }
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestFill)
#include "test_fill.moc"
