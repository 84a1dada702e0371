// Loading and saving the largest file, against reading and writing its tile
// region with plain system calls.
#include "benchutil.h"

#include "document.h"
#include "filestream.h"
#include "largepages.h"
#include "savefile.h"

#include <QDir>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace pw;

namespace {

std::string g_rom;
constexpr std::int64_t kRegionBytes = 130560 * 16;
constexpr std::int64_t kLocation = 16 + 255 * 16384;

// What loading does: open the file and read it into a document.
void open(const std::string& path, FileStream& stream, Document& document)
{
    if (!stream.open(QString::fromStdString(path)) || !Opened(document.open(stream)))
        std::abort();
    if (document.total() != 130560)
        std::abort(); // not the largest file: the figure would mean nothing
}

void BM_Load(benchmark::State& state)
{
    for (auto _ : state) {
        FileStream stream;
        Document document;
        open(g_rom, stream, document);
        benchmark::DoNotOptimize(document.bank().region());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

// The physical limit of loading: the tile region read once. (After the first
// round the allocator hands back the pages of the round before, already
// mapped: a load into a new process pays for fresh pages that this does not.)
void BM_PreadRegion(benchmark::State& state)
{
    for (auto _ : state) {
        const int fd = ::open(g_rom.c_str(), O_RDONLY | O_CLOEXEC);
        auto* region = static_cast<std::uint8_t*>(std::malloc(kRegionBytes));
        if (fd < 0 || !region || ::pread(fd, region, kRegionBytes, kLocation) != kRegionBytes)
            std::abort();
        benchmark::DoNotOptimize(region);
        std::free(region);
        ::close(fd);
    }
}
BENCHMARK(BM_PreadRegion)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the whole file once: the least a load can do that keeps every byte
// around the tiles as it was, so that a save never takes them from the disk.
void BM_PreadFile(benchmark::State& state)
{
    for (auto _ : state) {
        const int fd = ::open(g_rom.c_str(), O_RDONLY | O_CLOEXEC);
        const std::int64_t size = kLocation + kRegionBytes;
        auto* bytes = static_cast<std::uint8_t*>(std::malloc(size));
        if (fd < 0 || !bytes || ::pread(fd, bytes, size, 0) != size)
            std::abort();
        benchmark::DoNotOptimize(bytes);
        std::free(bytes);
        ::close(fd);
    }
}
BENCHMARK(BM_PreadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// What File > Save does: a whole new file beside the old one, synced, renamed
// over it, and the folder synced.
void BM_Save(benchmark::State& state)
{
    FileStream stream;
    Document document;
    open(g_rom, stream, document);
    const QString path = QString::fromStdString(g_rom);
    for (auto _ : state) {
        if (!SaveDocument(document, path, stream))
            std::abort();
        document.markSaved();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing the tiles in place and syncing them, which a crash part way could
// leave half done: what the safety of a save costs is measured against this.
void BM_PwriteRegion(benchmark::State& state)
{
    std::vector<std::uint8_t> region(kRegionBytes, 0x5A);
    const int fd = ::open(g_rom.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || ::pread(fd, region.data(), kRegionBytes, kLocation) != kRegionBytes)
        std::abort();
    for (auto _ : state) {
        if (::pwrite(fd, region.data(), kRegionBytes, kLocation) != kRegionBytes || ::fsync(fd) != 0)
            std::abort();
    }
    ::close(fd);
}
BENCHMARK(BM_PwriteRegion)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a crash-safe save must do at least: write the whole file once and sync it.
void BM_WriteFile(benchmark::State& state)
{
    const std::int64_t size = kLocation + kRegionBytes;
    std::vector<std::uint8_t> bytes(std::size_t(size), 0x5A);
    const std::string copy = g_rom + ".baseline";
    for (auto _ : state) {
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::pwrite(fd, bytes.data(), std::size_t(size), 0) != size || ::fsync(fd) != 0)
            std::abort();
        ::close(fd);
    }
    ::unlink(copy.c_str());
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    UseLargePages(); // as the editor and the command line do
    g_rom = bench::largestRom(QDir::tempPath().toStdString() + "/pixelwren-bench");
    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);
    bench::printHeader();
    bench::printRatio("1. load largest file, ms (pread of its tiles)", reporter.medianMs("BM_Load"),
                      reporter.medianMs("BM_PreadRegion"), 2);
    bench::printRatio("1b. load largest file, ms (pread of whole file)", reporter.medianMs("BM_Load"),
                      reporter.medianMs("BM_PreadFile"), 2);
    // The price of a crash-safe save (a whole new file, synced, renamed, the
    // folder synced) over writing the tiles in place: shown, with no goal.
    bench::printRow("2. save largest bank, ms (pwrite+fsync of tiles)", reporter.medianMs("BM_Save"),
                    reporter.medianMs("BM_PwriteRegion"), "-", "-");
    bench::printRatio("2b. save largest bank, ms (write+fsync of file)", reporter.medianMs("BM_Save"),
                      reporter.medianMs("BM_WriteFile"), 2);
    return 0;
}
