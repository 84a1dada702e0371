// Tiles in groups on the largest file: finding every repeated tile, flipped
// copies included, against one pass that only hashes each tile's 16 bytes;
// copying every tile to the clipboard against encoding them as a PNG alone.
#include "benchutil.h"

#include "chr.h"
#include "sheet.h"
#include "sheetimagefile.h"
#include "tileclipboard.h"
#include "tilegroups.h"

#include <QMimeData>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

using namespace pw;

namespace {

TileBank g_bank;
constexpr std::size_t kChrStart = 16 + 255 * 16384;

void loadBank(const std::string& rom)
{
    std::ifstream in(rom, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() <= kChrStart)
        std::abort();
    const std::size_t tiles = (bytes.size() - kChrStart) / kTileBytes;
    g_bank.resize(std::int32_t(tiles));
    std::memcpy(g_bank.region(), bytes.data() + kChrStart, tiles * kTileBytes);
}

void BM_HashEveryTile(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t sum = 0;
        for (std::int32_t t = 1; t <= g_bank.total(); ++t)
            sum += std::hash<std::string_view>()(
                std::string_view(reinterpret_cast<const char*>(g_bank.bytes(t)), kTileBytes));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HashEveryTile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectDuplicatesWithFlips(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<std::int32_t> repeated = RepeatedTiles(g_bank, {true, true, true});
        benchmark::DoNotOptimize(repeated.data());
    }
}
BENCHMARK(BM_SelectDuplicatesWithFlips)->Unit(benchmark::kMillisecond)->UseRealTime();

// What Copy does after Select All: every tile's bytes gathered in the
// selection's order, then the clipboard's PNG and our own type made of them.
void BM_SelectAllAndCopy(benchmark::State& state)
{
    for (auto _ : state) {
        TileSelection selection(g_bank.total());
        selection.selectAll();
        CopiedTiles copied;
        const std::vector<std::int32_t> tiles = selection.tiles();
        copied.tiles.reserve(tiles.size());
        for (const std::int32_t t : tiles)
            copied.tiles.push_back(g_bank.tileBytes(t));
        const Result<std::unique_ptr<QMimeData>> data = TilesMimeData(copied, DefaultDisplayColours());
        if (!data)
            std::abort();
        benchmark::DoNotOptimize(data.value.get());
    }
}
BENCHMARK(BM_SelectAllAndCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same tiles as an indexed PNG, as File > Export writes a sheet of them.
void BM_EncodeTilesAsPng(benchmark::State& state)
{
    for (auto _ : state) {
        const PixelPicture sheet = TilesToSheet(g_bank.bytes(1), std::size_t(g_bank.total()), SheetOrder::Tiles8x8);
        const Result<QByteArray> png = EncodeSheetPng(sheet, DefaultDisplayColours());
        if (!png)
            std::abort();
        benchmark::DoNotOptimize(png.value.data());
    }
}
BENCHMARK(BM_EncodeTilesAsPng)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const char* temp = std::getenv("TMPDIR");
    loadBank(bench::largestRom(std::string(temp && *temp ? temp : "/tmp") + "/pixelwren-bench"));
    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);
    bench::printHeader();
    bench::printRatio("11a. select duplicates with flips, ms (hash tiles)",
                      reporter.medianMs("BM_SelectDuplicatesWithFlips"), reporter.medianMs("BM_HashEveryTile"), 3);
    bench::printRatio("11b. select all + copy, ms (PNG of the tiles)", reporter.medianMs("BM_SelectAllAndCopy"),
                      reporter.medianMs("BM_EncodeTilesAsPng"), 2);
    return 0;
}
