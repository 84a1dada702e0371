// Arrangements: a stroke event on a nametable's window against one in an edit
// box, and opening a file with 64 arrangements against opening it alone, in
// the running application.
#include "benchutil.h"

#include "app.h"
#include "arrangementcanvas.h"
#include "arrangementscontroller.h"
#include "arrangementwindow.h"
#include "canvas.h"
#include "editorstate.h"
#include "filecontroller.h"
#include "mainwindow.h"
#include "projectfile.h"
#include "tiledocument.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace pw;

namespace {

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "bench_arrange: %s\n", why);
    std::exit(1);
}

/// A file of the common size: 256 KiB of program and 256 KiB of tiles.
QByteArray typicalRom()
{
    constexpr int kPrgBanks = 16;
    constexpr int kChrBanks = 32;
    QByteArray bytes(16 + kPrgBanks * 16384 + kChrBanks * 8192, '\0');
    bytes[0] = 'N';
    bytes[1] = 'E';
    bytes[2] = 'S';
    bytes[3] = '\x1a';
    bytes[4] = char(kPrgBanks);
    bytes[5] = char(kChrBanks);
    for (qsizetype i = 16; i < bytes.size(); ++i)
        bytes[i] = char((i * 7) ^ (i >> 9));
    return bytes;
}

/// 16 screens and 48 sprites of 4x4 tiles, each cell a different tile.
Project sixtyFourArrangements()
{
    Project project;
    for (int i = 0; i < 16; ++i) {
        Arrangement screen = MakeNametable("screen " + std::to_string(i), (i % 8) * kPatternTableTiles);
        for (int c = 0; c < kNametableCells; ++c)
            screen.cells[std::size_t(c)].tile = (c * 13 + i) % kPatternTableTiles;
        project.arrangements.push_back(std::move(screen));
    }
    for (int i = 0; i < 48; ++i) {
        Arrangement sprite = MakeFreeArrangement("sprite " + std::to_string(i), 4, 4);
        for (int c = 0; c < 16; ++c)
            sprite.cells[std::size_t(c)] = {i * 16 + c + 1, c % 2 == 1, c % 3 == 1, std::uint8_t(c % 8)};
        project.arrangements.push_back(std::move(sprite));
    }
    return project;
}

void send(QWidget* target, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

/// A drag back and forth between two neighbouring pixels at scale, so that
/// every move paints one new pixel, with the paints it asks for.
/// Answers how many cells the canvas repainted during the moves, when one is given.
int strokeEvents(benchmark::State& state, QWidget* target, int scale, ArrangementCanvas* canvas = nullptr)
{
    // Each pixel changes on every move: the pen alternates the painted pixel's value.
    const QPoint a(3 * scale + scale / 2, 5 * scale + scale / 2);
    const QPoint b(4 * scale + scale / 2, 5 * scale + scale / 2);
    send(target, QEvent::MouseButtonPress, a);
    QCoreApplication::processEvents();
    if (canvas)
        canvas->takeCellsRepainted();
    bool right = false;
    int pen = 1;
    for (auto _ : state) {
        right = !right;
        if (!right)
            pen = pen % 3 + 1;
        mainWindow()->state().setPen(pen);
        send(target, QEvent::MouseMove, right ? b : a);
        QCoreApplication::processEvents();
    }
    const int repainted = canvas ? canvas->takeCellsRepainted() : 0;
    send(target, QEvent::MouseButtonRelease, a);
    QCoreApplication::processEvents();
    return repainted;
}

void BM_BoxStrokeEvent(benchmark::State& state)
{
    strokeEvents(state, mainWindow()->control<Canvas>(QStringLiteral("ULEdit")), kEditScale);
}

void BM_NametableStrokeEvent(benchmark::State& state, ArrangementCanvas* canvas)
{
    const int repainted = strokeEvents(state, canvas, canvas->zoom(), canvas);
    // Tile number (c * 13) % 256 is in 4 cells or fewer: a move repaints those alone.
    const double perMove = double(repainted) / double(state.iterations());
    state.counters["cells"] = perMove;
    if (perMove > 5)
        fail("a stroke event repainted cells that do not show the tile");
}

/// Opening as the user waits for it: until the window shows the file. The
/// project file is read on a worker meanwhile; with untilRead the time runs
/// until its arrangements are taken too, else that wait is left out.
void open(benchmark::State& state, const QString& path, bool untilRead)
{
    while (mainWindow()->document().undoStack()->canUndo())
        mainWindow()->document().undo();
    for (auto _ : state) {
        if (!mainWindow()->files().openFromUser(path))
            fail("the file did not open");
        QCoreApplication::processEvents();
        if (!untilRead)
            state.PauseTiming();
        // Asking for the arrangements waits for the worker's read.
        if (mainWindow()->document().arrangements().count() != (path.endsWith(QLatin1String("kept.nes")) ? 64 : 0))
            fail("the arrangements were not read");
        if (!untilRead)
            state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App application(argc, argv);
    QTemporaryDir folder;
    App::setPrefsFolder(folder.filePath(QStringLiteral("prefs")));
    const QString alone = folder.filePath(QStringLiteral("alone.nes"));
    const QString kept = folder.filePath(QStringLiteral("kept.nes"));
    for (const QString& path : {alone, kept}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(typicalRom()) < 0)
            fail("the files could not be written");
    }
    if (!WriteProjectFile(ProjectFileFor(kept), sixtyFourArrangements()))
        fail("the project file could not be written");

    if (!application.start(kept))
        fail("the file did not open");
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    if (mainWindow()->document().arrangements().count() != 64)
        fail("the arrangements were not read");
    auto* controller = mainWindow()->findChild<ArrangementsController*>();
    ArrangementCanvas* canvas = controller->open(0)->canvas();
    canvas->setZoom(4);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    benchmark::RegisterBenchmark("BM_BoxStrokeEvent", BM_BoxStrokeEvent)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_NametableStrokeEvent", BM_NametableStrokeEvent, canvas)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    // Opening throws the windows of the arrangements away: last, with the
    // strokes undone, so that no question about unsaved work is asked.
    for (const bool untilRead : {false, true}) {
        const std::string suffix = untilRead ? "UntilRead" : "";
        benchmark::RegisterBenchmark(("BM_OpenAlone" + suffix).c_str(), open, alone, untilRead)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_OpenWith64Arrangements" + suffix).c_str(), open, kept, untilRead)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);

    const auto us = [&](const char* name) { return 1000 * reporter.medianMs(name); };
    const auto ms = [&](const char* name) { return reporter.medianMs(name); };
    bench::printHeader();
    bench::printRatio("14. nametable stroke event at 4x, us (edit box)", us("BM_NametableStrokeEvent"),
                      us("BM_BoxStrokeEvent"), 2.0);
    bench::printRatio("15. open with 64 arrangements, ms (file alone)", ms("BM_OpenWith64Arrangements"),
                      ms("BM_OpenAlone"), 1.1);
    bench::printRow("15b. the same until they are read, ms (file alone)", ms("BM_OpenWith64ArrangementsUntilRead"),
                    ms("BM_OpenAloneUntilRead"), "-", "");
    return 0;
}
