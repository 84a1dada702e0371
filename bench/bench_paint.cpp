// Painting: the tile browser's grid, and one drag on an edit canvas, each
// against the plainest paint of the same size, in the running application.
#include "benchutil.h"

#include "app.h"
#include "browsergrid.h"
#include "canvas.h"
#include "chrpicker.h"
#include "mainwindow.h"

#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace pw;

namespace {

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "bench_paint: %s\n", why);
    std::exit(1);
}

/// The baseline of the browser figure: a widget whose paint draws one image
/// prepared beforehand, rendered the same way as the grid.
class ImageWidget : public QWidget {
public:
    explicit ImageWidget(const QImage& image) : m_image(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(image.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

/// Counts the paints a widget receives and keeps the area of the last one, so
/// the drag figure can show that its paint really covered a square alone.
class PaintSpy : public QObject {
public:
    int count = 0;
    QRect last;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            last = static_cast<QPaintEvent*>(event)->rect();
        }
        return false;
    }
};

// --- browser ---------------------------------------------------------------------

/// Fits the browser to `rows` rows, scrolled to the end of the bank (the
/// longest numbers), and answers the grid's size.
QSize showRows(int rows)
{
    CHRPicker* picker = chrPicker();
    picker->resize(grid::kWindowWidth, rows * grid::kCellSize + grid::kStatusHeight);
    QCoreApplication::processEvents();
    if (picker->TheIcons->height() != rows * grid::kCellSize)
        fail("the browser did not take the asked number of rows");
    picker->Scroller->setValue(picker->Scroller->maximum());
    QCoreApplication::processEvents();
    return picker->TheIcons->size();
}

void browserPaint(benchmark::State& state, int rows)
{
    const QSize size = showRows(rows);
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        chrPicker()->TheIcons->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = rows * grid::kColumns;
}

void preparedImage(benchmark::State& state, int rows)
{
    const QSize size = showRows(rows);
    ImageWidget widget(chrPicker()->TheIcons->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        widget.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// --- edit canvas -----------------------------------------------------------------

/// Looked up once, so that the figures do not include a search by name.
Canvas* editCanvas()
{
    static Canvas* const canvas = mainWindow()->control<Canvas>(QStringLiteral("ULEdit"));
    return canvas;
}

void send(QEvent::Type type, QPoint at)
{
    // The button is held during the press and the moves, and no more after the release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, editCanvas()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(editCanvas(), &event);
}

void release()
{
    send(QEvent::MouseButtonRelease, {0, 0});
    QCoreApplication::processEvents();
}

/// A drag that goes back and forth between two neighbouring pixels, so that
/// every move paints exactly one new pixel, as a slow stroke does.
class Stroke {
public:
    Stroke() { send(QEvent::MouseButtonPress, point()); }
    void move()
    {
        m_right = !m_right;
        send(QEvent::MouseMove, point());
    }

private:
    QPoint point() const { return {(m_right ? 4 : 3) * kEditScale + 8, 5 * kEditScale + 8}; }
    bool m_right = false;
};

void BM_DragEvent(benchmark::State& state)
{
    // Only the event: the update requests it posts are merged by Qt, and are
    // painted after the loop.
    Stroke stroke;
    for (auto _ : state)
        stroke.move();
    release();
}

void BM_DragEventAndPaint(benchmark::State& state)
{
    PaintSpy spy;
    editCanvas()->installEventFilter(&spy);
    Stroke stroke;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        stroke.move();
        QCoreApplication::processEvents();
    }
    editCanvas()->removeEventFilter(&spy);
    release();
    // Every move must have been painted, and as one square, or this figure
    // would leave out the work it claims to include.
    if (spy.count < state.iterations() || spy.last.width() > kEditScale || spy.last.height() > kEditScale)
        fail("the drag's paint was not one square per move");
}

/// The whole canvas painted: at once (repaint), or asked for and painted by the
/// event loop as the drag's square is (update, then the loop's pass).
void fullRepaint(benchmark::State& state, bool queued)
{
    Canvas* canvas = editCanvas();
    PaintSpy spy;
    canvas->installEventFilter(&spy);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (queued) {
            canvas->update();
            QCoreApplication::processEvents();
        } else {
            canvas->repaint();
        }
    }
    canvas->removeEventFilter(&spy);
    if (spy.count < state.iterations() || spy.last != canvas->rect())
        fail("a repaint did not paint the whole canvas");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string rom = bench::largestRom(QDir::tempPath().toStdString() + "/pixelwren-bench");

    App application(argc, argv);
    // The preferences file goes to a folder of this run, never the user's.
    QTemporaryDir prefs;
    App::setPrefsFolder(prefs.path());
    if (!application.start(QString::fromStdString(rom)))
        fail("the largest file did not open");
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    if (mainWindow()->CHRTotal() != 130560)
        fail("the bank is not the largest one");

    for (const int rows : {grid::kDesignRows, 30}) {
        const std::string cells = std::to_string(rows * grid::kColumns);
        benchmark::RegisterBenchmark(("BM_BrowserPaint" + cells).c_str(), browserPaint, rows)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("BM_PreparedImage" + cells).c_str(), preparedImage, rows)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_DragEvent", BM_DragEvent)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_DragEventAndPaint", BM_DragEventAndPaint)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_FullRepaint", fullRepaint, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_FullRepaintQueued", fullRepaint, true)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();

    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);

    const auto ms = [&](const char* name) { return reporter.medianMs(name); };
    const auto us = [&](const char* name) { return 1000 * reporter.medianMs(name); };
    const double paint240 = ms("BM_BrowserPaint240");
    bench::printHeader();
    bench::printRow("3a. browser paint, 64 cells, ms (one image)", ms("BM_BrowserPaint64"), ms("BM_PreparedImage64"),
                    "-", "");
    bench::printRow("3b. browser paint, 240 cells, ms (one image)", paint240, ms("BM_PreparedImage240"), "< 4 ms",
                    bench::verdict(paint240 > 0 && paint240 < 4));
    bench::printRatio("4a. drag event alone, us (repaint)", us("BM_DragEvent"), us("BM_FullRepaint"), 0.2);
    bench::printRatio("4b. drag event + its paint, us (repaint)", us("BM_DragEventAndPaint"), us("BM_FullRepaint"),
                      0.2);
    bench::printRatio("4c. drag event + its paint, us (update+paint)", us("BM_DragEventAndPaint"),
                      us("BM_FullRepaintQueued"), 0.2);
    return 0;
}
