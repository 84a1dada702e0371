// Painting: the tile browser's grid, one drag on an edit canvas, and undo and
// redo of an edit, each against the plainest paint of the same size, in the
// running application; and what an edit and its undo steps cost as the bank grows.
#include "benchutil.h"

#include "app.h"
#include "browsergrid.h"
#include "canvas.h"
#include "chrpicker.h"
#include "editcommand.h"
#include "mainwindow.h"
#include "pickergrid.h"
#include "tiledocument.h"
#include "tilegroups.h"

#include <QDir>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>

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
    if (picker->grid()->height() != rows * grid::kCellSize)
        fail("the browser did not take the asked number of rows");
    picker->scrollBar()->setValue(picker->scrollBar()->maximum());
    QCoreApplication::processEvents();
    return picker->grid()->size();
}

void browserPaint(benchmark::State& state, int rows)
{
    const QSize size = showRows(rows);
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        chrPicker()->grid()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["cells"] = rows * grid::kColumns;
}

void preparedImage(benchmark::State& state, int rows)
{
    const QSize size = showRows(rows);
    ImageWidget widget(chrPicker()->grid()->grab().toImage().convertToFormat(QImage::Format_RGB32));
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

// --- undo and redo ------------------------------------------------------------------

constexpr int kStepBox = 0;

TileDocument& document()
{
    return mainWindow()->document();
}

/// The box's tile as the bank holds it, with one pixel changed: pixels that
/// are sure to make a commit a step.
TilePixels changedPixels(const TileDocument& doc)
{
    TilePixels pixels = doc.core().tile(doc.box(kStepBox).tile);
    pixels[pixelIndex(3, 3)] = (pixels[pixelIndex(3, 3)] + 1) & 3;
    return pixels;
}

/// Leaves one step on an empty undo stack: a one-pixel stroke, or a commit of
/// a tile the browser shows.
void makeStep(bool commit)
{
    TileDocument& doc = document();
    doc.undoStack()->clear();
    if (commit) {
        chrPicker()->scrollBar()->setValue(0);
        doc.setBoxPixels(kStepBox, changedPixels(doc), QStringLiteral("Paste"));
        doc.undoStack()->clear();
        doc.commitBox(kStepBox);
    } else {
        const int value = (doc.box(kStepBox).pixels[pixelIndex(3, 3)] + 1) & 3;
        doc.beginStroke(kStepBox);
        doc.strokePixel(kStepBox, 3, 3, value);
        doc.finishStroke();
    }
    if (doc.undoStack()->count() != 1)
        fail("the edit did not leave exactly one step");
    QCoreApplication::processEvents();
}

/// Undo and redo of one step; with paint, each is painted before the next, as
/// a user pressing Ctrl+Z and Ctrl+Shift+Z sees it.
void undoRedo(benchmark::State& state, bool commit, bool paint)
{
    makeStep(commit);
    TileDocument& doc = document();
    CHRPicker* picker = chrPicker();
    PaintSpy browser;
    picker->grid()->installEventFilter(&browser);
    for (auto _ : state) {
        doc.undo();
        if (paint)
            QCoreApplication::processEvents();
        doc.redo();
        if (paint)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    picker->grid()->removeEventFilter(&browser);
    // The browser repaints the changed tile's cell alone, and nothing for a stroke.
    const QRect cell = picker->grid()->cellRect(doc.box(kStepBox).tile);
    if (!commit && browser.count != 0)
        fail("undoing a stroke repainted the browser");
    if (commit && (browser.last != cell || (paint && browser.count < 2 * state.iterations())))
        fail("undoing a commit did not repaint exactly the tile's cell");
}

/// A document of its own, with no views: the figure is the document's work alone.
std::unique_ptr<TileDocument> openAlone(std::vector<std::uint8_t> bytes)
{
    auto doc = std::make_unique<TileDocument>();
    MemoryStream stream(std::move(bytes));
    if (!Opened(doc->core().open(stream)))
        fail("a file for the modified figure did not open");
    doc->adoptFile(QString(), nullptr);
    return doc;
}

/// One edit of the bank (a commit), whether anything is left to save, and
/// the undo that makes the next round start alike.
void editAndCheck(benchmark::State& state, TileDocument* doc)
{
    doc->setBoxPixels(kStepBox, changedPixels(*doc), QStringLiteral("Paste"));
    for (auto _ : state) {
        doc->commitBox(kStepBox);
        benchmark::DoNotOptimize(doc->isModified());
        doc->undo();
    }
    if (!doc->isModified() || !doc->boxUncommitted(kStepBox))
        fail("the commit was not undone");
}

std::vector<std::uint8_t> readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Heap in use, in bytes, every arena and mapped block counted.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

/// How much the heap grows with 1,000 stroke steps on the undo stack.
double strokeStepsHeap()
{
    constexpr int kStrokes = 1000;
    TileDocument& doc = document();
    doc.undoStack()->clear();
    QCoreApplication::processEvents();
    const double before = heapInUse();
    for (int i = 0; i < kStrokes; ++i) {
        const int x = i % kTileSide, y = i / kTileSide % kTileSide;
        doc.beginStroke(kStepBox);
        doc.strokePixel(kStepBox, x, y, (doc.box(kStepBox).pixels[pixelIndex(x, y)] + 1) & 3);
        doc.finishStroke();
    }
    QCoreApplication::processEvents();
    if (doc.undoStack()->count() != kStrokes)
        fail("the strokes did not all become steps");
    return heapInUse() - before;
}

// --- a move of many tiles ---------------------------------------------------------

/// Leaves one step on an empty undo stack: 4,096 tiles (512 rows of 8) moved
/// 1,024 rows on, the cells they leave blank. Gives the step.
const EditCommand& makeMoveStep()
{
    TileDocument& doc = document();
    doc.undoStack()->clear();
    const TileGrid grid{8, TileGrid::Order::Rows};
    const std::optional<TileChanges> move
        = DragRectangle(doc.core().bank(), grid, TileRect{0, 0, 8, 512}, {0, 1024}, DragMode::Move);
    if (!move)
        fail("the move was refused");
    doc.changeTiles(*move, QStringLiteral("Move"));
    if (doc.undoStack()->count() != 1)
        fail("the move did not leave exactly one step");
    QCoreApplication::processEvents();
    return *static_cast<const EditCommand*>(doc.undoStack()->command(0));
}

/// Undo and redo of the move, each painted: the picker repaints what it shows
/// once, not a cell at a time for tiles out of view.
void BM_UndoRedoMoveAndPaint(benchmark::State& state)
{
    makeMoveStep();
    TileDocument& doc = document();
    CHRPicker* picker = chrPicker();
    PaintSpy browser;
    picker->grid()->installEventFilter(&browser);
    for (auto _ : state) {
        doc.undo();
        QCoreApplication::processEvents();
        doc.redo();
        QCoreApplication::processEvents();
    }
    picker->grid()->removeEventFilter(&browser);
    if (browser.count > 2 * state.iterations() || !picker->grid()->rect().contains(browser.last))
        fail("undoing the move painted the picker more than once a step");
    doc.undo();
    doc.undoStack()->clear();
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
    if (mainWindow()->document().core().total() != 130560)
        fail("the bank is not the largest one");

    for (const int rows : {grid::kDesignRows, 30}) {
        const std::string cells = std::to_string(rows * grid::kColumns);
        benchmark::RegisterBenchmark(("BM_BrowserPaint" + cells).c_str(), browserPaint, rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_PreparedImage" + cells).c_str(), preparedImage, rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_DragEvent", BM_DragEvent)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_DragEventAndPaint", BM_DragEventAndPaint)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_FullRepaint", fullRepaint, false)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_FullRepaintQueued", fullRepaint, true)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();

    for (const bool paint : {false, true})
        for (const bool commit : {false, true}) {
            const std::string name
                = std::string("BM_UndoRedo") + (commit ? "Commit" : "Stroke") + (paint ? "AndPaint" : "");
            benchmark::RegisterBenchmark(name.c_str(), undoRedo, commit, paint)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    benchmark::RegisterBenchmark("BM_UndoRedoMoveAndPaint", BM_UndoRedoMoveAndPaint)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    const std::unique_ptr<TileDocument> largest = openAlone(readWhole(rom));
    // A tiny file: one bank of 512 tiles.
    std::vector<std::uint8_t> tiny(512 * kTileBytes);
    for (std::size_t i = 0; i < tiny.size(); ++i)
        tiny[i] = std::uint8_t(i * 7);
    const std::unique_ptr<TileDocument> small = openAlone(std::move(tiny));
    benchmark::RegisterBenchmark("BM_EditAndCheckLargest", editAndCheck, largest.get())
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_EditAndCheckTiny", editAndCheck, small.get())
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();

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

    bench::printRatio("7a. undo+redo of a stroke, us (repaint)", us("BM_UndoRedoStroke"), us("BM_FullRepaint"), 1.0);
    bench::printRatio("7b. undo+redo of a commit, us (repaint)", us("BM_UndoRedoCommit"), us("BM_FullRepaint"), 1.0);
    // With the paints each step causes: what the user waits for, well under a millisecond.
    constexpr double kStepsLimitUs = 1000;
    const std::pair<const char*, const char*> painted[] = {
        {"7c. the same of a stroke, painted, us (repaint)", "BM_UndoRedoStrokeAndPaint"},
        {"7d. the same of a commit, painted, us (repaint)", "BM_UndoRedoCommitAndPaint"},
    };
    for (const auto& [figure, name] : painted) {
        const double time = us(name);
        const bool met = time > 0 && time < kStepsLimitUs;
        bench::printRow(figure, time, us("BM_FullRepaint"), "< 1000 us", bench::verdict(met));
    }
    bench::printRatio("8. edit + modified check, us (tiny file)", us("BM_EditAndCheckLargest"),
                      us("BM_EditAndCheckTiny"), 2.0);
    {
        const EditCommand& move = makeMoveStep();
        constexpr double kKilobyte = 1e3;
        const double kept = double(move.keptBytes()) / kKilobyte;
        const double changed = double(move.tileCount() * kTileBytes) / kKilobyte;
        bench::printRatio("11c. undo step of a 4,096-tile move, KB (changed)", kept, changed, 2.0);
        bench::printRow("11d. its undo+redo, painted, us (repaint)", us("BM_UndoRedoMoveAndPaint"),
                        us("BM_FullRepaint"), "-", "");
        document().undo();
        document().undoStack()->clear();
    }
    constexpr double kMegabyte = 1e6;
    const double heap = strokeStepsHeap() / kMegabyte;
    const double bank = double(mainWindow()->document().core().bank().regionSize()) / kMegabyte;
    bench::printRow("9. heap of 1,000 stroke steps, MB (bank)", heap, bank, "< 1 MB", bench::verdict(heap < 1));
    return 0;
}
