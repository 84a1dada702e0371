/*
 * Drives the main window's painting with simulated mouse, key and repaint events, then checks both
 * the document's tile values and what each canvas shows on screen. Each test starts from init,
 * which clears saved preferences and palettes and writes a CHR file with four plain tiles to a
 * temporary directory. It then starts the app on that file, so every box begins with known values
 * and the default colours. The anonymous-namespace helpers build, pixel by pixel, the image an
 * edit canvas should show and report the first pixel that differs from it. PaintLog objects record
 * repaint counts and regions, and m_dialogs holds the scripted dialog answers.
 */
#include "app.h"
#include "canvas.h"
#include "editgeometry.h"
#include "editorstate.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "paintlog.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tiledocument.h"

#include <QAction>
#include <QCheckBox>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

using namespace pw;
using namespace pw::fixtures;

namespace {

constexpr int kBase = 1; // every pixel of box 0 before a test paints it
// The 128 pixels of eight 16-pixel squares plus one more column and row. expectedEdit leaves that
// extra column and row in the background colour unless the grid's outline covers them.
constexpr int kCanvasSide = 129;

/// A raw CHR file whose first four tiles hold only the values 1, 3, 0 and 2:
/// boxes 0-3 start out plain grey, black, white and dark grey.
QByteArray plainTiles()
{
    // 8192 zero bytes, so every tile after the fourth holds only value 0; only the first 64 bytes
    // (four tiles of 16 bytes) are set below.
    QByteArray bytes(8192, '\0');
    const int values[] = {1, 3, 0, 2};
    for (int t = 0; t < 4; ++t)
        for (int row = 0; row < 8; ++row) {
            // Each tile stores one byte per row for the low bit and, eight bytes later, one for
            // the high bit. A full byte sets the bit for all eight pixels of the row: value 2
            // gives 0x00 then 0xFF, and value 3 gives 0xFF in both.
            bytes[16 * t + row] = char((values[t] & 1) ? 0xFF : 0);
            bytes[16 * t + 8 + row] = char((values[t] & 2) ? 0xFF : 0);
        }
    return bytes;
}

/// While it lives, widget's paint events fill it with magenta instead, so that
/// what its own painting leaves unpainted shows.
class Scribbler : public QObject {
public:
    // The filter lives exactly as long as the object, so a block scope around a Scribbler bounds
    // when paints are hijacked.
    explicit Scribbler(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~Scribbler() override { m_widget->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Other widgets and other event types pass through untouched.
        if (watched != m_widget || event->type() != QEvent::Paint)
            return false;
        // Returning true swallows the paint event, so the widget's own painting never runs while
        // the filter is installed.
        QPainter(m_widget).fillRect(m_widget->rect(), Qt::magenta);
        return true;
    }

private:
    QWidget* m_widget;
};

QColor background(const QWidget* w)
{
    // The colour the edit canvas is expected to show where no square or grid line covers it, such
    // as the extra column and row without the grid.
    return w->palette().color(w->backgroundRole());
}

/// The grid colour for a set of display colours, as core chooses it.
QColor gridFor(const Palette& colors)
{
    // Each display colour is converted to NES RGB, the four go to the same GridLineColour the app
    // uses, and the result is converted back, so the expected grid follows the palette.
    return ScreenColor(GridLineColour({NesRgb(colors[0]), NesRgb(colors[1]), NesRgb(colors[2]), NesRgb(colors[3])}));
}

/// What an edit canvas should show, built pixel by pixel from the box's values:
/// with the grid, pixel lines one pixel wide and the tile's edges two.
QImage expectedEdit(const TilePixels& pixels, const Palette& colors, bool grid, const QColor& back)
{
    // Filling with the background first is what leaves column 128 and row 128 in that colour when
    // there is no grid.
    QImage image(kCanvasSide, kCanvasSide, QImage::Format_RGB32);
    image.fill(back);
    // Canvas pixel (x, y) shows tile pixel (x / 16, y / 16); for example (40, 20) falls on tile
    // pixel (2, 1).
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 128; ++y)
            image.setPixel(x, y, colors[pixels[pixelIndex(x / 16, y / 16)]].rgb());
    if (grid) {
        const QRgb line = gridFor(colors).rgb();
        // Inner lines at 16, 32 … 112, drawn only over 0–127, split the squares. With the outline
        // below, an inner square such as (2, 1) shows at 33–47 by 17–31, which is 15 by 15.
        for (int i = 1; i < 8; ++i)
            for (int t = 0; t < 128; ++t) {
                image.setPixel(16 * i, t, line);
                image.setPixel(t, 16 * i, line);
            }
        // The outline is two lines thick on every side (0, 1, 127 and 128), so the corner square
        // shows only from 2 to 15.
        for (int t = 0; t < kCanvasSide; ++t)
            for (int edge : {0, 1, 127, 128}) {
                image.setPixel(edge, t, line);
                image.setPixel(t, edge, line);
            }
    }
    return image;
}

/// Empty when the images agree, else where and how they first differ.
QString difference(const QImage& actual, const QImage& expected)
{
    // The size check comes first so the pixel scan below never reads outside either image.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    // Scans row by row and stops at the first mismatch, so a failure message names one pixel.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(actual.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name());
    return {};
}

/// The pixels of box 0 that a stroke with pen 3 changed.
QList<QPoint> paintedPixels(const TilePixels& pixels)
{
    // Anything not equal to kBase counts as painted, so this only sees strokes whose pen differs
    // from 1, such as pen 3 in the tests that use it.
    QList<QPoint> out;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (pixels[pixelIndex(x, y)] != kBase)
                out << QPoint(x, y);
    return out;
}

QList<QPoint> sorted(QList<QPoint> points)
{
    // Orders by x, then by y, so a comparison of two lists ignores the order in which the stroke
    // painted the pixels.
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    return points;
}

} // namespace

// One MainWindow per test, created in init and dropped in cleanup; data-driven tests pair each
// slot with its _data table.
class TestPainting : public GuiTest {
    Q_OBJECT

    MainWindow* m_window = nullptr;

    // Defaults to Canvas because most of the controls looked up are edit, preview or picker
    // canvases.
    template <class T = Canvas> T* control(const QString& name) const { return m_window->control<T>(name); }

    void setGrid(bool on)
    {
        // Toggles the menu action rather than any state directly, so the window reacts as it does
        // to the user; settle then lets the repaint happen before a test captures the screen.
        m_window->action(ActionId::ViewGrid)->setChecked(on);
        settle();
    }
    void choosePen(int value)
    {
        // Sets the pen on the editor state directly, not through the picker, so tests can start
        // from any pen without clicking.
        m_window->state().setPen(value);
        settle();
    }

    // grab renders the whole widget whatever is on screen; RGB32 matches the format of
    // expectedEdit so pixel values compare directly.
    static QImage fullPaint(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QImage expectedBox(int box, bool grid) const
    {
        // Object names join a box prefix with a role, such as the prefix of box 0 with "Edit"
        // giving "ULEdit"; the background comes from that canvas's palette.
        const QString name = QString::fromLatin1(kBoxes[box].prefix) + QLatin1String("Edit");
        return expectedEdit(m_window->document().box(box).pixels, m_window->document().colors(), grid,
                            background(m_window->control(name)));
    }

    // A press, the moves with the button held, and the release, as the window
    // delivers them. (QTest takes the point (0, 0) for the widget's centre.)
    static void stroke(QWidget* canvas, QPoint press, const QList<QPoint>& moves,
                       Qt::MouseButton button = Qt::LeftButton)
    {
        // The release goes to the last move, or back to the press point when there are no moves,
        // so a stroke with no moves is a plain click.
        QTest::mousePress(canvas, button, {}, press);
        for (const QPoint& p : moves)
            QTest::mouseMove(canvas, p);
        QTest::mouseRelease(canvas, button, {}, moves.isEmpty() ? press : moves.last());
        settle();
    }

    // Both canvases of each box, box by box, so a test can log repaints of all of them at once.
    QList<Canvas*> boxCanvases() const
    {
        QList<Canvas*> out;
        for (const BoxInfo& box : kBoxes)
            for (const char* role : {"Edit", "Preview"})
                out << m_window->control<Canvas>(QString::fromLatin1(box.prefix) + QLatin1String(role));
        return out;
    }

private slots:
    // Removing both saved files makes each test start with default preferences, keys and colours;
    // the freshly written CHR file puts boxes 0–3 back to 1, 3, 0 and 2.
    void init()
    {
        installDialogs();
        app()->closeWindows();
        QFile::remove(App::prefsPath());
        QFile::remove(App::palettesPath());
        writeFile(m_dir.filePath("tiles.chr"), plainTiles());
        QVERIFY(app()->start(m_dir.filePath("tiles.chr")));
        m_window = mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        settle();
    }
    void cleanup()
    {
        // Ends the run and forgets the window so the next init starts a new one.
        endRun();
        m_window = nullptr;
    }

    // --- press -------------------------------------------------------------

    void press_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("pen");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("button");
        // fill is the on-screen extent of that square; its corners must show the pen colour, and
        // an invalid QRect skips those checks.
        QTest::addColumn<QPoint>("pixel"); // x < 0: nothing painted
        QTest::addColumn<QRect>("fill");
        const int left = Qt::LeftButton;
        QTest::newRow("grid, black at (40, 20)")
            << 0 << true << 3 << QPoint(40, 20) << left << QPoint(2, 1) << QRect(33, 17, 15, 15);
        QTest::newRow("no grid, black at (40, 20)")
            << 0 << false << 3 << QPoint(40, 20) << left << QPoint(2, 1) << QRect(32, 16, 16, 16);
        QTest::newRow("grid, pen 0 paints white")
            << 0 << true << 0 << QPoint(40, 20) << left << QPoint(2, 1) << QRect(33, 17, 15, 15);
        // The tile's edge is two lines thick, so the corner square shows 14 x 14.
        QTest::newRow("grid, first pixel")
            << 0 << true << 2 << QPoint(0, 15) << left << QPoint(0, 0) << QRect(2, 2, 14, 14);
        // (127, 127) gives 127 / 16 = 7, so the last canvas pixel inside the squares still paints
        // tile pixel (7, 7).
        QTest::newRow("no grid, last pixel")
            << 0 << false << 2 << QPoint(127, 127) << left << QPoint(7, 7) << QRect(112, 112, 16, 16);
        QTest::newRow("right button paints too")
            << 0 << true << 3 << QPoint(40, 20) << int(Qt::RightButton) << QPoint(2, 1) << QRect(33, 17, 15, 15);
        // Box 3 starts as all 2s; (100, 60) gives (6, 3), drawn from 6 × 16 + 1 = 97 and 3 × 16 +
        // 1 = 49.
        QTest::newRow("lower right box") << 3 << true << 3 << QPoint(100, 60) << left << QPoint(6, 3)
                                         << QRect(97, 49, 15, 15);
        // 128 / 16 = 8 is past the last tile column, so the press lands on the extra column and
        // changes nothing.
        QTest::newRow("last column changes nothing")
            << 0 << true << 3 << QPoint(128, 5) << left << QPoint(-1, -1) << QRect();
        QTest::newRow("last row changes nothing")
            << 0 << false << 3 << QPoint(5, 128) << left << QPoint(-1, -1) << QRect();
    }
    void press()
    {
        QFETCH(int, box);
        QFETCH(bool, grid);
        QFETCH(int, pen);
        QFETCH(QPoint, position);
        QFETCH(int, button);
        QFETCH(QPoint, pixel);
        QFETCH(QRect, fill);
        const QString prefix = QString::fromLatin1(kBoxes[box].prefix);
        auto* canvas = m_window->control<Canvas>(prefix + "Edit");
        auto* preview = m_window->control<Canvas>(prefix + "Preview");
        setGrid(grid);
        choosePen(pen);
        // The expected values are the document's own, with only the pressed pixel changed to the
        // pen.
        TilePixels expected = m_window->document().box(box).pixels;
        if (pixel.x() >= 0)
            expected[pixelIndex(pixel.x(), pixel.y())] = pen;
        // The log exists before the press so it counts only the repaints the press causes.
        PaintLog previewLog(preview);

        // A press with no release: painting must already have happened on the press itself.
        QTest::mousePress(canvas, Qt::MouseButton(button), {}, position);
        settle();

        QCOMPARE(m_window->document().box(box).pixels, expected);
        // The square is on screen at once, in the pen colour, the grid left standing.
        const QImage screen = onScreen(canvas);
        const QString wrong = difference(screen, expectedBox(box, grid));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        if (fill.isValid()) {
            for (QPoint corner : {fill.topLeft(), fill.bottomRight()})
                QCOMPARE(QColor(screen.pixel(corner)), m_window->document().colors()[m_window->state().pen()]);
            QCOMPARE(m_window->state().pen(), pen);
            // Painting a pixel must also repaint the box's preview.
            QVERIFY(previewLog.count > 0);
            // The preview is sampled at twice the tile pixel's coordinates, where that pixel shows
            // in the preview.
            QCOMPARE(QColor(fullPaint(preview).pixel(2 * pixel.x(), 2 * pixel.y())),
                     m_window->document().colors()[pen]);
        }
        // The press starts a drag even where it painted nothing.
        QTest::mouseMove(canvas, QPoint(8, 120));
        QTest::mouseRelease(canvas, Qt::MouseButton(button), {}, QPoint(8, 120));
        QCOMPARE(m_window->document().box(box).pixels[pixelIndex(0, 7)], pen);
    }

    // --- drag ----------------------------------------------------------------

    void drag_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QList<QPoint>>("painted");
        using P = QList<QPoint>;
        // The press on column 128 paints nothing, and the move to (120, 5) gives (7, 0), which
        // does get painted.
        QTest::newRow("press on last column, drag onto the squares") << QPoint(128, 5) << P{{120, 5}} << P{{7, 0}};
        QTest::newRow("press on last row, drag onto the squares") << QPoint(5, 128) << P{{5, 100}} << P{{0, 6}};
        // The rows below expect -1 to -15 to land on column 0, as integer division truncates -10 /
        // 16 to 0, while -16 gives -1, which is outside.
        QTest::newRow("drag to -10 paints column 0") << QPoint(128, 50) << P{{-10, 50}} << P{{0, 3}};
        QTest::newRow("drag to x -16 paints nothing") << QPoint(128, 50) << P{{-16, 50}} << P{};
        QTest::newRow("drag to y -16 paints nothing") << QPoint(128, 50) << P{{50, -16}} << P{};
        // 130 / 16 = 8 is past the last column, just like 128.
        QTest::newRow("drag to x 130 paints nothing") << QPoint(128, 50) << P{{130, 50}} << P{};
        QTest::newRow("drag to y 130 paints nothing") << QPoint(128, 50) << P{{50, 130}} << P{};
        // Moves at 20 and 24 both fall on column 1, so the stroke's pixels are 8 → 0, 20 → 1 and
        // 40 → 2.
        QTest::newRow("slow drag") << QPoint(8, 8) << P{{20, 8}, {24, 8}, {40, 8}} << P{{0, 0}, {1, 0}, {2, 0}};
        // A single move from (0, 0) to (7, 7) must fill every square between them, not just the
        // two ends.
        QTest::newRow("fast diagonal leaves no gap")
            << QPoint(8, 8) << P{{120, 120}} << P{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
        QTest::newRow("fast anti-diagonal leaves no gap")
            << QPoint(120, 8) << P{{8, 120}} << P{{7, 0}, {6, 1}, {5, 2}, {4, 3}, {3, 4}, {2, 5}, {1, 6}, {0, 7}};
        // From (0, 0) to (7, 2), the row climbs by one every few columns, with exactly one painted
        // pixel per column.
        QTest::newRow("fast shallow line, one pixel a column")
            << QPoint(8, 8) << P{{120, 40}} << P{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}};
        QTest::newRow("fast drag to -10 joins down column 0")
            << QPoint(8, 8) << P{{-10, 120}} << P{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}};
        // (-40, 8) and (-40, 120) are outside, so when the pointer returns at (8, 120) → (0, 7),
        // that pixel is painted alone with no line back to (0, 0).
        QTest::newRow("leaving and coming back starts a new segment")
            << QPoint(8, 8) << P{{-40, 8}, {-40, 120}, {8, 120}} << P{{0, 0}, {0, 7}};
        // Column 130 is outside too, so (120, 120) → (7, 7) starts a new segment even though the
        // pointer re-entered on the right.
        QTest::newRow("coming back over the last column starts a new segment")
            << QPoint(8, 8) << P{{130, 8}, {130, 120}, {120, 120}} << P{{0, 0}, {7, 7}};
        // The press at (128, 128) is outside the squares, so the first move paints (0, 0) alone
        // and only the second joins on to (2, 0).
        QTest::newRow("a press outside joins nothing to the first drag")
            << QPoint(128, 128) << P{{8, 8}, {40, 8}} << P{{0, 0}, {1, 0}, {2, 0}};
    }
    void drag()
    {
        QFETCH(QPoint, press);
        QFETCH(QList<QPoint>, moves);
        QFETCH(QList<QPoint>, painted);
        auto* canvas = control("ULEdit");
        setGrid(true);
        choosePen(3);
        stroke(canvas, press, moves);
        // Both sides are sorted because paintedPixels walks the tile column by column, whatever
        // order the stroke painted in.
        QCOMPARE(sorted(paintedPixels(m_window->document().box(0).pixels)), sorted(painted));
        // The screen must match a full redraw from the document's new values, grid included.
        const QString wrong = difference(onScreen(canvas), expectedBox(0, true));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A scaled display reports fractional positions; they truncate like the
    // rest, so the pointer over canvas pixel 127 still paints the last square.
    void fractionalPositionsTruncate()
    {
        auto* canvas = control("ULEdit");
        choosePen(3);
        // Built by hand because QTest only takes integer points. 127.6 truncates to 127, and 127 /
        // 16 = 7, so the last square is painted.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(127.6, 127.6), canvas->mapToGlobal(QPointF(127.6, 127.6)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &press);
        // Only (7, 7) differs from kBase; the send delivers a press with no release.
        QCOMPARE(paintedPixels(m_window->document().box(0).pixels), QList<QPoint>{QPoint(7, 7)});
    }

    void dragOnTheSamePixelRewritesIt()
    {
        // The pen changed in the middle of a stroke: the next drag event on the
        // same pixel writes the new value.
        choosePen(3);
        auto* canvas = control("ULEdit");
        // (40, 40) and (41, 41) both fall on tile pixel (2, 2), so the move below lands on a pixel
        // the stroke has already painted.
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(m_window->document().box(0).pixels[pixelIndex(2, 2)], 3);
        choosePen(1);
        QTest::mouseMove(canvas, QPoint(41, 41));
        QCOMPARE(m_window->document().box(0).pixels[pixelIndex(2, 2)], 1);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(41, 41));
    }

    void disabledBoxTakesNoPresses()
    {
        auto* canvas = control("ULEdit");
        // Unticking the box's check box disables its edit canvas; a disabled widget gets no mouse
        // events, so the whole stroke must leave the box as it was.
        control<QCheckBox>("ULEnabled")->click();
        QVERIFY(!canvas->isEnabled());
        choosePen(3);
        const TilePixels before = m_window->document().box(0).pixels;
        stroke(canvas, QPoint(40, 20), {{56, 20}, {120, 120}});
        QCOMPARE(m_window->document().box(0).pixels, before);

        // Ticking it again makes the canvas take presses once more; (40, 20) paints (2, 1).
        control<QCheckBox>("ULEnabled")->click();
        stroke(canvas, QPoint(40, 20), {});
        QCOMPARE(m_window->document().box(0).pixels[pixelIndex(2, 1)], 3);
    }

    // Each event repaints only the squares it painted, never the whole canvas,
    // and repaints the preview.
    void strokeRepaintsOnlyItsSquares_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::newRow("grid") << true;
        QTest::newRow("no grid") << false;
    }
    void strokeRepaintsOnlyItsSquares()
    {
        QFETCH(bool, grid);
        auto* canvas = control("ULEdit");
        setGrid(grid);
        choosePen(3);
        PaintLog editLog(canvas);
        PaintLog previewLog(control("ULPreview"));

        // In order: (0, 0); (1, 0); a line to (7, 6); a point outside, which paints nothing; then
        // (4, 4) alone as a new segment.
        const QList<QPoint> positions{{8, 8}, {24, 8}, {120, 104}, {-40, 0}, {70, 70}};
        for (int i = 0; i < positions.size(); ++i) {
            const TilePixels before = m_window->document().box(0).pixels;
            const QPoint p = positions[i];
            if (i == 0)
                QTest::mousePress(canvas, Qt::LeftButton, {}, p);
            else
                QTest::mouseMove(canvas, p);
            settle();
            // The squares of the pixels this event changed, in canvas coordinates for the current
            // grid setting.
            QRegion squares;
            for (int x = 0; x < 8; ++x)
                for (int y = 0; y < 8; ++y)
                    if (m_window->document().box(0).pixels[pixelIndex(x, y)] != before[pixelIndex(x, y)])
                        squares += PixelSquare(x, y, grid);
            // Anything repainted outside those squares is a failure; the event index tells which
            // step it was.
            QVERIFY2((editLog.region - squares).isEmpty(), qPrintable(QStringLiteral("event %1").arg(i)));
            // A repaint happens exactly when something was painted; the outside point must cause
            // none, on the edit canvas and the preview alike.
            QCOMPARE(editLog.count > 0, !squares.isEmpty());
            QCOMPARE(previewLog.count > 0, !squares.isEmpty());
            // Logs are reset after each event so every step is judged on its own repaints.
            editLog.region = {};
            editLog.count = previewLog.count = 0;
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, positions.last());
        const QString wrong = difference(onScreen(canvas), expectedBox(0, grid));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A repaint of any part of the canvas (a painted square, or an area the
    // window system exposes) shows exactly what a full paint shows there.
    void partialRepaint_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QRect>("area");
        QTest::newRow("square inside the grid") << true << QRect(33, 17, 15, 15);
        QTest::newRow("square without the grid") << false << QRect(32, 16, 16, 16);
        QTest::newRow("small area across grid lines") << true << QRect(10, 10, 17, 17);
        QTest::newRow("top left corner") << true << QRect(0, 0, 9, 9);
        QTest::newRow("right edge with the outline") << true << QRect(120, 0, 9, 9);
        QTest::newRow("bottom right corner") << true << QRect(100, 100, 29, 29);
        QTest::newRow("last column only, no grid") << false << QRect(128, 0, 1, 129);
        QTest::newRow("narrow strip over two squares") << false << QRect(20, 5, 8, 40);
        QTest::newRow("whole canvas") << true << QRect(0, 0, 129, 129);
    }
    void partialRepaint()
    {
        QFETCH(bool, grid);
        QFETCH(QRect, area);
        auto* canvas = control("ULEdit");
        TilePixels pixels;
        for (int i = 0; i < kTilePixels; ++i)
            pixels[i] = (i * 7 + i / 3) % 4;
        m_window->document().setBoxPixels(0, pixels, QStringLiteral("Paste"));
        setGrid(grid);
        // Scribble over the area on screen, then ask for it alone.
        {
            // The synchronous repaint goes through the filter and fills the canvas with magenta.
            const Scribbler scribble(canvas);
            canvas->repaint();
        } // the canvas paints itself again
        // Only the area is invalidated, so outside it the canvas keeps the magenta. Inside it, any
        // pixel the canvas's painting skips stays magenta and fails the comparison.
        canvas->update(area);
        settle();

        const QImage screen = onScreen(canvas);
        const QImage expected = expectedBox(0, grid);
        // Right and bottom are inclusive in QRect, so the loops cover exactly the area's pixels.
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                QVERIFY2(screen.pixel(x, y) == expected.pixel(x, y),
                         qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(QColor(screen.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name())));
    }

    // --- palette and picker ------------------------------------------------------

    void startUpPalette()
    {
        // init removed the saved palettes, so the document's colours must be the defaults.
        const Palette colors = m_window->document().colors();
        // Set 0 of the defaults: white, the two NES greys, black.
        QCOMPARE(colors, DefaultColors());
        QCOMPARE(colors[0], QColor(255, 255, 255));
        QCOMPARE(colors[3], QColor(0, 0, 0));
        // The pen starts at 0, so painting starts in colour 0, which is white.
        QCOMPARE(m_window->state().pen(), 0);
        QCOMPARE(m_window->document().colors()[m_window->state().pen()], QColor(Qt::white));
    }

    // The marker is the pen's colour outlined in black or white: where it
    // reaches into the swatch the outline shows, below it the fill or the
    // outline shows on the window's background, whatever the colour.
    void pickerMarker_data()
    {
        QTest::addColumn<int>("pen");
        QTest::addColumn<QColor>("outline");
        QTest::newRow("under white") << 0 << QColor(0, 0, 0);
        QTest::newRow("under light grey") << 1 << QColor(0, 0, 0);
        QTest::newRow("under dark grey") << 2 << QColor(255, 255, 255);
        QTest::newRow("under black") << 3 << QColor(255, 255, 255);
    }
    void pickerMarker()
    {
        QFETCH(int, pen);
        QFETCH(QColor, outline);
        auto* picker = control("ColorPicker");
        choosePen(pen);
        const QImage image = fullPaint(picker);
        // Four swatches, each 32 pixels wide and 32 high; swatch i spans x = 32i to 32i + 31.
        QCOMPARE(image.size(), QSize(128, 32));
        const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
        const QColor back = background(picker);
        const QColor fill = m_window->document().colors()[pen];
        for (int i = 0; i < 4; ++i) {
            // Three points in the top part of each swatch, down to row 19, show that swatch's
            // colour whatever the pen.
            for (QPoint p : {QPoint(32 * i, 0), QPoint(32 * i + 31, 19), QPoint(32 * i + 2, 17)})
                QCOMPARE(at(p.x(), p.y()), m_window->document().colors()[i]);
            // Only the pen's swatch carries a marker; the others show the background at (16, 25).
            if (i != pen)
                QCOMPARE(at(32 * i + 16, 25), back);
        }
        const int left = 32 * pen;
        QCOMPARE(at(left + 16, 12), fill); // above the tip
        QCOMPARE(at(left + 16, 16), outline); // the tip reaches into the swatch
        QCOMPARE(at(left + 16, 26), fill);
        QCOMPARE(at(left + 4, 31), outline); // the base's outline, half cut off at the bottom
        QCOMPARE(at(left + 16, 31), outline);
        QCOMPARE(at(left + 16, 29), fill);
        // The bottom corners of the pen's cell and the points beside the marker's neck stay
        // background, so the marker is narrower than the swatch.
        QCOMPARE(at(left + 1, 31), back);
        QCOMPARE(at(left + 30, 31), back);
        QCOMPARE(at(left + 6, 21), back);
        QCOMPARE(at(left + 26, 21), back);
    }

    void penByClick_data()
    {
        QTest::addColumn<QPoint>("position"); // never (0, 0): QTest reads it as the centre
        QTest::addColumn<int>("pen");
        // The pen is x / 32 wherever y falls: 0 and 31 give 0, 32 gives 1, 70 gives 2 and 127
        // gives 3.
        QTest::newRow("first swatch's left edge") << QPoint(0, 31) << 0;
        QTest::newRow("first swatch's marker area") << QPoint(31, 25) << 0;
        QTest::newRow("second swatch starts at 32") << QPoint(32, 0) << 1;
        QTest::newRow("(70, 25) chooses the third") << QPoint(70, 25) << 2;
        QTest::newRow("last pixel") << QPoint(127, 31) << 3;
        QTest::newRow("the pen's own swatch again") << QPoint(40, 10) << 1;
    }
    void penByClick()
    {
        QFETCH(QPoint, position);
        QFETCH(int, pen);
        // Starting on pen 1 lets the last row check that clicking the current pen's swatch keeps
        // it.
        choosePen(1);
        QList<PaintLog*> boxLogs;
        // A log on every box canvas checks that choosing a pen repaints none of them.
        for (Canvas* c : boxCanvases())
            boxLogs << new PaintLog(c);
        PaintLog pickerLog(control("ColorPicker"));

        QTest::mouseClick(control("ColorPicker"), Qt::LeftButton, {}, position);
        settle();

        QCOMPARE(m_window->state().pen(), pen);
        // A plain left click must prompt for no colour.
        QVERIFY(m_dialogs->colorPrompts.isEmpty());
        QVERIFY(pickerLog.count > 0);
        for (PaintLog* log : boxLogs)
            QCOMPARE(log->count, 0);
        qDeleteAll(boxLogs);
        QCOMPARE(m_window->state().pen(), pen);
        QCOMPARE(QColor(fullPaint(control("ColorPicker")).pixel(32 * pen + 16, 26)),
                 m_window->document().colors()[pen]);

        // The next painted pixel gets the new pen in its colour.
        QTest::mouseClick(control("LLEdit"), Qt::LeftButton, {}, QPoint(40, 20));
        settle();
        QCOMPARE(m_window->document().box(2).pixels[pixelIndex(2, 1)], pen);
        QCOMPARE(QColor(onScreen(control("LLEdit")).pixel(40, 20)), m_window->document().colors()[pen]);
    }

    void penByKey_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("typed"); // empty: a key that types no text (Shift)
        QTest::addColumn<int>("pen");
        // Which key matches which colour is tested on the colour keys alone.
        const QStringList defaults{"z", "x", "c", "v"};
        QTest::newRow("x") << defaults << "x" << 1;
        QTest::newRow("upper case X") << defaults << "X" << 1;
        QTest::newRow("unmatched q leaves the pen") << defaults << "q" << 2;
        QTest::newRow("a key without text leaves the pen") << defaults << "" << 2;
        // "Q" matches "q" at position 1 and at position 3; the expected pen 1 shows that the first
        // match wins and that case does not matter.
        QTest::newRow("keys from the preferences") << QStringList{"", "q", "c", "q"} << "Q" << 1;
    }
    void penByKey()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, typed);
        QFETCH(int, pen);
        // The four keys, one per pen in pen order, replace the defaults before any key is typed.
        app()->setKeys({keys[0], keys[1], keys[2], keys[3]});
        // Starting on pen 2 makes "leaves the pen" visible, as pen 2 matches none of the typed
        // keys.
        choosePen(2);
        PaintLog pickerLog(control("ColorPicker"));
        PaintLog editLog(control("ULEdit"));

        const auto type = [this, &typed] {
            // An empty string stands for Shift, which produces no text; otherwise the first
            // character is sent as the key.
            if (typed.isEmpty())
                QTest::keyClick(m_window, Qt::Key_Shift);
            else
                QTest::keyClick(m_window, typed.at(0).toLatin1());
            settle();
        };
        type();

        QCOMPARE(m_window->state().pen(), pen);
        QVERIFY(pickerLog.count > 0); // matched or not
        // Changing the pen must repaint no edit canvas.
        QCOMPARE(editLog.count, 0);
        type(); // the same key again leaves the pen as it is
        QCOMPARE(m_window->state().pen(), pen);
    }

    // Tab can give an enable check box the focus; the letters typed while one
    // has it must still choose the pen.
    void keysPassFocusedCheckBoxes()
    {
        // The window must be active for the key click to go through the focused widget.
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // With the default keys z, x, c and v, these choose pens 1, 2, 3 and 0, which is (box + 1)
        // % 4.
        const char keys[] = {'x', 'c', 'v', 'z'};
        for (int box = 0; box < 4; ++box) {
            auto* check = control<QCheckBox>(QString::fromLatin1(kBoxes[box].prefix) + "Enabled");
            check->setFocus();
            QCOMPARE(QApplication::focusWidget(), check);
            QTest::keyClick(QApplication::focusWidget(), keys[box]);
            QCOMPARE(m_window->state().pen(), (box + 1) % 4);
            // The check box stays ticked, so the letter chose the pen without toggling the box.
            QVERIFY(check->isChecked());
        }
    }

    // The contextual press opens the NES chooser on the swatch's number; a
    // number, or a colour of the user's own through "Other Color…", changes
    // that swatch alone.
    void contextualPress_data()
    {
        QTest::addColumn<int>("swatch");
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        // -2 queues no answer at all, so the NES chooser itself is cancelled.
        QTest::addColumn<int>("number"); // -1: "Other Color…"
        QTest::addColumn<QColor>("answer"); // for Other; invalid: cancelled
        const int right = Qt::RightButton;
        const int left = Qt::LeftButton;
        QTest::newRow("right click on the pen's swatch, $16") << 3 << 3 << right << 0 << 0x16 << QColor();
        // A left click with Meta must act the same as a right click.
        QTest::newRow("meta click on the pen's swatch, $16")
            << 3 << 3 << left << int(Qt::MetaModifier) << 0x16 << QColor();
        QTest::newRow("another swatch, $2A") << 3 << 0 << right << 0 << 0x2A << QColor();
        QTest::newRow("backdrop, $21") << 0 << 1 << right << 0 << 0x21 << QColor();
        QTest::newRow("other color, red") << 2 << 3 << right << 0 << -1 << QColor(Qt::red);
        QTest::newRow("other color cancelled") << 3 << 3 << right << 0 << -1 << QColor();
        QTest::newRow("chooser cancelled on another swatch") << 1 << 2 << right << 0 << -2 << QColor();
    }
    void contextualPress()
    {
        QFETCH(int, swatch);
        QFETCH(int, pen);
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, number);
        QFETCH(QColor, answer);
        choosePen(pen);
        const Palette before = m_window->document().colors();
        // The swatch's NES number before the change; the chooser must open preset to it.
        const int oldNumber = m_window->document().shownNumbers()[swatch];
        Palette after = before;
        if (number >= 0) {
            m_dialogs->nesColorAnswers = {NesColorChoice::ofNumber(number)};
            // The expected colour is the master palette entry for that number, converted for the
            // screen.
            after[swatch] = ScreenColor(DefaultMasterPalette()[number]);
        } else if (number == -1) {
            // Choosing "Other" leads on to the colour dialog; with no valid answer queued, it is
            // cancelled and the colours stay as they were.
            m_dialogs->nesColorAnswers = {NesColorChoice{NesColorChoice::Kind::Other, 0, QColor()}};
            if (answer.isValid()) {
                m_dialogs->colorAnswers = {answer};
                after[swatch] = answer;
            }
        }
        // Whether any swatch changed decides which widgets must repaint.
        const bool changed = after != before;
        QList<PaintLog*> boxLogs;
        for (Canvas* c : boxCanvases())
            boxLogs << new PaintLog(c);
        PaintLog pickerLog(control("ColorPicker"));
        // The LoadInto widget must not repaint for a palette change.
        PaintLog nextLog(control<QWidget>("LoadInto"));

        // (32 × swatch + 10, 5) is in the top part of the swatch, clear of the marker.
        QTest::mouseClick(control("ColorPicker"), Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers),
                          QPoint(32 * swatch + 10, 5));
        settle();

        QCOMPARE(m_dialogs->nesColorPresets, QList<int>{oldNumber});
        // The colour dialog opens only through "Other", preset to the swatch's colour from before.
        QCOMPARE(m_dialogs->colorPresets, number == -1 ? QList<QColor>{before[swatch]} : QList<QColor>{});
        QCOMPARE(m_window->document().colors(), after);
        if (number >= 0)
            QCOMPARE(int(m_window->document().shownNumbers()[swatch]), number);
        // A contextual press edits a colour but never changes the pen.
        QCOMPARE(m_window->state().pen(), pen);
        for (PaintLog* log : boxLogs)
            QCOMPARE(log->count > 0, changed); // a cancelled chooser changes nothing
        qDeleteAll(boxLogs);
        QCOMPARE(pickerLog.count > 0, changed);
        QCOMPARE(nextLog.count, 0);
        QCOMPARE(m_window->document().colors()[m_window->state().pen()], after[pen]);

        // Box 1 holds only 3s: it shows the new colour, its values untouched.
        QVERIFY(std::all_of(m_window->document().box(1).pixels.begin(), m_window->document().box(1).pixels.end(),
                            [](int v) { return v == 3; }));
        // Box 1 is all 3s, so any interior point of UREdit and URPreview shows colour 3 as it now
        // is.
        QCOMPARE(QColor(onScreen(control("UREdit")).pixel(60, 60)), after[3]);
        QCOMPARE(QColor(onScreen(control("URPreview")).pixel(5, 5)), after[3]);
        QCOMPARE(QColor(onScreen(control("ColorPicker")).pixel(32 * swatch + 10, 5)), after[swatch]);
        // The marker's fill follows the pen's colour after the change.
        QCOMPARE(QColor(onScreen(control("ColorPicker")).pixel(32 * pen + 16, 26)), after[pen]);
        // Painting goes on in the pen's colour as it now is.
        QTest::mouseClick(control("ULEdit"), Qt::LeftButton, {}, QPoint(40, 20));
        settle();
        QCOMPARE(QColor(onScreen(control("ULEdit")).pixel(40, 20)), after[pen]);
    }
};

// Supplies main for this test class; the moc include follows because TestPainting uses Q_OBJECT.
PW_TEST_MAIN(TestPainting)
#include "test_painting.moc"
