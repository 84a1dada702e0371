// Loading and saving the largest file, against copying a buffer of the bank's size.
#include "benchutil.h"

#include "chr.h"
#include "filestream.h"
#include "hugepages.h"
#include "layout.h"
#include "stream.h"

#include <QDir>

#include <cstring>

using namespace pw;

namespace {

std::string g_rom;
constexpr std::size_t kBankInts = 130561 * 64;

// What loading does: open, read the header, decide the layout, read and decode the region.
TileBank load(const std::string& path)
{
    FileStream stream;
    if (!stream.open(QString::fromStdString(path)))
        std::abort();
    std::vector<std::uint8_t> head;
    ReadRegion(stream, 0, kInesHeaderBytes, head);
    const Layout layout = DetectLayout(head.data(), head.size(), std::uint64_t(stream.size()));
    if (layout.total != 130560)
        std::abort(); // not the largest file: the figure would mean nothing
    std::vector<std::uint8_t> region;
    ReadRegion(stream, layout.location, std::int64_t(layout.total) * kTileBytes, region);
    TileBank bank;
    bank.resize(layout.total);
    bank.decodeRegion(region.data(), region.size());
    return bank;
}

void BM_Load(benchmark::State& state)
{
    for (auto _ : state) {
        TileBank bank = load(g_rom);
        benchmark::DoNotOptimize(bank.tile(1));
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Save(benchmark::State& state)
{
    const TileBank bank = load(g_rom);
    FileStream stream;
    if (!stream.open(QString::fromStdString(g_rom)))
        std::abort();
    for (auto _ : state) {
        if (!WriteCHRData(stream, bank, 16 + 255 * 16384))
            std::abort();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyBank(benchmark::State& state)
{
    // The target is fresh memory each time, taken as the bank takes its own, so
    // both sides pay alike for the first touch of their pages. (Plain new would
    // hand back the same, already touched, memory every time after the first.)
    std::vector<std::int32_t> source(kBankInts, 1);
    constexpr std::size_t kBytes = kBankInts * sizeof(std::int32_t);
    for (auto _ : state) {
        void* target = AllocatePixels(kBytes);
        std::memcpy(target, source.data(), kBytes);
        benchmark::DoNotOptimize(target);
        FreePixels(target, kBytes);
    }
}
BENCHMARK(BM_MemcpyBank)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    UseHugePagesForBank(); // as the editor does
    g_rom = bench::largestRom(QDir::tempPath().toStdString() + "/pixelwren-bench");
    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);
    const double copy = reporter.medianMs("BM_MemcpyBank");
    bench::printHeader();
    bench::printRatio("1. load largest file, ms (memcpy of bank)", reporter.medianMs("BM_Load"), copy, 3);
    bench::printRatio("2. save largest bank, ms (memcpy of bank)", reporter.medianMs("BM_Save"), copy, 3);
    return 0;
}
