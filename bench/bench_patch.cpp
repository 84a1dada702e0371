// Making a patch of the largest ROM with a few hundred changed tiles, against
// reading the two files it compares once.
#include "benchutil.h"

#include "patch.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

using namespace pw;

namespace {

// Both paths are set in main before any benchmark runs, and every iteration reads the files at
// these paths afresh rather than keeping their bytes.
std::string g_original;
std::string g_modified;
constexpr std::size_t kChangedTiles = 300;
constexpr std::size_t kTileBytes = 16;
// The 16-byte header plus 255 banks of 16384 bytes, so CHR data starts at byte 4,177,936 of the
// file that largestRom makes.
constexpr std::size_t kChrStart = 16 + 255 * 16384;

/// A whole file read once into memory that is not zeroed first.
struct FileBytes {
    // Allocated with new[] and no value-initialisation, so the bytes are whatever memory held
    // until pread fills them.
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    Bytes bytes() const { return {data.get(), size}; }
};

FileBytes readFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open also yields -1, so this one check covers both a missing file and a failed
    // seek.
    const off_t size = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_END);
    if (size < 0)
        std::abort();
    FileBytes file{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[std::size_t(size)]), std::size_t(size)};
    // pread reads from offset 0 whatever position lseek left, and anything other than the full
    // size aborts.
    if (::pread(fd, file.data.get(), file.size, 0) != size)
        std::abort();
    ::close(fd);
    return file;
}

/// The largest ROM with kChangedTiles tiles redrawn, spread over its CHR banks.
std::string modifiedRom(const std::string& original)
{
    const FileBytes file = readFile(original);
    std::vector<std::uint8_t> bytes(file.bytes().begin(), file.bytes().end());
    // For largestRom's file, the CHR area is 255 * 8192 = 2,088,960 bytes, which gives 130,560
    // tiles.
    const std::size_t tiles = (bytes.size() - kChrStart) / kTileBytes;
    for (std::size_t k = 0; k < kChangedTiles; ++k) {
        // 7919 shares no factor with 130,560, so the 300 tile indices are all distinct: k=1 gives
        // tile 7919, k=2 gives 15838, and so on, wrapping modulo the tile count.
        const std::size_t at = kChrStart + (k * 7919 % tiles) * kTileBytes;
        for (std::size_t i = 0; i < kTileBytes; ++i)
            bytes[at + i] = std::uint8_t(bytes[at + i] ^ (0x81 + i));
    }
    // Written beside the original and overwritten on each run, so edits to the constants above
    // take effect.
    const std::string path = original + ".modified";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

void BM_ReadBoth(benchmark::State& state)
{
    // Only the two reads are timed here: this is the baseline that both patch figures are divided
    // by.
    for (auto _ : state) {
        const FileBytes original = readFile(g_original);
        const FileBytes modified = readFile(g_modified);
        benchmark::DoNotOptimize(original.data.get());
        benchmark::DoNotOptimize(modified.data.get());
    }
}
BENCHMARK(BM_ReadBoth)->Unit(benchmark::kMillisecond)->UseRealTime();

// Does the same reads as BM_ReadBoth, then builds the patch, so the ratio of the medians isolates
// the cost of CreatePatch.
void createPatch(benchmark::State& state, PatchFormat format)
{
    for (auto _ : state) {
        const FileBytes original = readFile(g_original);
        const FileBytes modified = readFile(g_modified);
        const Result<std::vector<std::uint8_t>> patch = CreatePatch(format, original.bytes(), modified.bytes());
        // A failed patch aborts, so a failure can never be timed as a fast run.
        if (!patch)
            std::abort();
        benchmark::DoNotOptimize(patch.value.data());
    }
}

void BM_CreateBps(benchmark::State& state)
{
    createPatch(state, PatchFormat::Bps);
}
BENCHMARK(BM_CreateBps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateIps(benchmark::State& state)
{
    createPatch(state, PatchFormat::Ips);
}
BENCHMARK(BM_CreateIps)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Where Qt keeps temporary files, as the other bench programs make it.
    const char* temp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    g_original = bench::largestRom(std::string(temp && *temp ? temp : "/tmp") + "/pixelwren-bench");
    g_modified = modifiedRom(g_original);
    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);
    bench::printHeader();
    // The goals are 3 for BPS and 2 for IPS; a missing median prints MISSED.
    bench::printRatio("10a. make BPS, 300 tiles changed, ms (read both)", reporter.medianMs("BM_CreateBps"),
                      reporter.medianMs("BM_ReadBoth"), 3);
    bench::printRatio("10b. make IPS, 300 tiles changed, ms (read both)", reporter.medianMs("BM_CreateIps"),
                      reporter.medianMs("BM_ReadBoth"), 2);
    return 0;
}
