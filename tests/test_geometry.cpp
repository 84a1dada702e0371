// Where a pointer position lands on the edit canvases: pure arithmetic, so
// the tables run without an application or a window.
#include "editgeometry.h"

#include <QTest>

using namespace pw;

// Tables for PixelAt, which maps a canvas position to a pixel square, and for BlockPixelAt, which
// maps a position measured on one box's canvas to a block pixel.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    // --- positions to pixels ---------------------------------------------------

    void pixelAt_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("inside");
        // Each square is 16 units wide, so position / 16 gives the square: 127 / 16 = 7, while 128
        // / 16 = 8, which IsTilePixel rejects.
        QTest::newRow("origin") << QPoint(0, 0) << QPoint(0, 0) << true;
        QTest::newRow("15 is still the first square") << QPoint(15, 15) << QPoint(0, 0) << true;
        QTest::newRow("16 starts the second") << QPoint(16, 31) << QPoint(1, 1) << true;
        QTest::newRow("112-127 is the last") << QPoint(112, 127) << QPoint(7, 7) << true;
        QTest::newRow("last column 128") << QPoint(128, 5) << QPoint(8, 0) << false;
        QTest::newRow("last row 128") << QPoint(5, 128) << QPoint(0, 8) << false;
        QTest::newRow("130 right of the canvas") << QPoint(130, 50) << QPoint(8, 3) << false;
        // Division truncates toward zero, so -1 to -15 all give 0 and count as inside, while -16
        // to -31 give -1 and -32 gives -2.
        QTest::newRow("-1 truncates toward zero") << QPoint(-1, -1) << QPoint(0, 0) << true;
        QTest::newRow("-10 gives column 0") << QPoint(-10, 50) << QPoint(0, 3) << true;
        QTest::newRow("-15 gives column 0") << QPoint(-15, -15) << QPoint(0, 0) << true;
        QTest::newRow("-16 gives -1") << QPoint(-16, 50) << QPoint(-1, 3) << false;
        QTest::newRow("row -16 gives -1") << QPoint(50, -16) << QPoint(3, -1) << false;
        QTest::newRow("-31 still -1") << QPoint(-31, -17) << QPoint(-1, -1) << false;
        QTest::newRow("-32 gives -2") << QPoint(-32, 0) << QPoint(-2, 0) << false;
    }
    void pixelAt()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, pixel);
        QFETCH(bool, inside);
        QCOMPARE(PixelAt(position.x(), position.y()), pixel);
        QCOMPARE(IsTilePixel(PixelAt(position.x(), position.y())), inside);
    }

    // --- positions on the block ----------------------------------------------------

    void blockPixelAt_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("pixel"); // (-1, -1): outside the block
        // The box says which canvas the position is measured on; (-1, -1) marks a position outside
        // the whole 16x16 block.
        QTest::newRow("inside the first box") << 0 << QPoint(40, 20) << QPoint(2, 1);
        QTest::newRow("just left of the block truncates to 0") << 0 << QPoint(-15, -1) << QPoint(0, 0);
        QTest::newRow("a square left of the block") << 0 << QPoint(-16, 5) << QPoint(-1, -1);
        // Position 128 still belongs to square 7 of box 0, not to its neighbour.
        QTest::newRow("the line between two canvases") << 0 << QPoint(128, 128) << QPoint(7, 7);
        // The neighbour's squares start at 129 here, so 40 further gives its square 2, which is
        // block column 8 + 2 = 10.
        QTest::newRow("on into the right neighbour") << 0 << QPoint(129 + 40, 20) << QPoint(10, 1);
        QTest::newRow("on into the lower right box") << 0 << QPoint(129 + 127, 129 + 127) << QPoint(15, 15);
        // 257 is 129 + 128, the line closing the block on the right, and it counts as outside.
        QTest::newRow("the block's closing line") << 0 << QPoint(257, 5) << QPoint(-1, -1);
        QTest::newRow("lower right box, own pixel") << 3 << QPoint(40, 20) << QPoint(10, 9);
        // Measured on box 3, x -20 is 109 into the canvas to its left (129 − 20), and 109 / 16 =
        // 6; y -100 is 29 into the one above, row 1. That gives block pixel (6, 1).
        QTest::newRow("lower right box, back into the upper left") << 3 << QPoint(-20, -100) << QPoint(6, 1);
        // Box 3 is already in the right column, so 130 across runs off the block.
        QTest::newRow("lower right box, past the right edge") << 3 << QPoint(130, 5) << QPoint(-1, -1);
    }
    void blockPixelAt()
    {
        QFETCH(int, box);
        QFETCH(QPoint, position);
        QFETCH(QPoint, pixel);
        QCOMPARE(BlockPixelAt(box, position.x(), position.y()), pixel);
    }
};

QTEST_APPLESS_MAIN(TestGeometry)
#include "test_geometry.moc"
