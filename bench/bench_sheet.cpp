// Exporting and importing every tile of the largest file as one PNG sheet,
// against encoding and decoding the same 8-bit image with QImage alone.
#include "benchutil.h"

#include "document.h"
#include "filestream.h"
#include "sheetimagefile.h"

#include <QBuffer>
#include <QDir>

#include <cstdlib>

using namespace pw;

namespace {

constexpr std::int32_t kAllTiles = 130560;

Document g_document;
PixelPicture g_sheet;
QByteArray g_png;

void loadLargest(const std::string& path)
{
    FileStream stream;
    if (!stream.open(QString::fromStdString(path)) || !Opened(g_document.open(stream))
        || g_document.total() != kAllTiles)
        std::abort(); // not the largest file: the figures would mean nothing
    g_sheet = TilesToSheet(g_document.bank().region(), std::size_t(kAllTiles), SheetOrder::Tiles8x8);
    Result<QByteArray> png = EncodeSheetPng(g_sheet, DefaultDisplayColours());
    if (!png)
        std::abort();
    g_png = std::move(png.value);
}

// What export does: the sheet drawn from the bank, then written as a PNG.
void BM_ExportSheet(benchmark::State& state)
{
    for (auto _ : state) {
        const PixelPicture sheet
            = TilesToSheet(g_document.bank().region(), std::size_t(kAllTiles), SheetOrder::Tiles8x8);
        const Result<QByteArray> png = EncodeSheetPng(sheet, DefaultDisplayColours());
        if (!png)
            std::abort();
        benchmark::DoNotOptimize(png.value.data());
    }
}
BENCHMARK(BM_ExportSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library's own cost: the same 8-bit image, already in memory, encoded.
void BM_EncodeImage(benchmark::State& state)
{
    const QImage image = SheetImage(g_sheet, DefaultDisplayColours());
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            std::abort();
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_EncodeImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// What import does: the PNG decoded, its pixels mapped to values, cut into tiles.
void BM_ImportSheet(benchmark::State& state)
{
    for (auto _ : state) {
        const Result<QImage> image = DecodeImage(g_png);
        if (!image)
            std::abort();
        const Result<SheetTiles> tiles
            = SheetTilesFromImage(image.value, SheetOrder::Tiles8x8, DefaultDisplayColours());
        if (!tiles || tiles.value.bytes.size() != std::size_t(kAllTiles) * kTileBytes)
            std::abort();
        benchmark::DoNotOptimize(tiles.value.bytes.data());
    }
}
BENCHMARK(BM_ImportSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library's own cost: the same PNG decoded into an 8-bit image.
void BM_DecodeImage(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image;
        if (!image.loadFromData(g_png, "PNG") || image.format() != QImage::Format_Indexed8)
            std::abort();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    loadLargest(bench::largestRom(QDir::tempPath().toStdString() + "/pixelwren-bench"));
    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);
    bench::printHeader();
    bench::printRatio("7. export all tiles as PNG, ms (QImage encode)", reporter.medianMs("BM_ExportSheet"),
                      reporter.medianMs("BM_EncodeImage"), 1.5);
    bench::printRatio("8. import all tiles from PNG, ms (QImage decode)", reporter.medianMs("BM_ImportSheet"),
                      reporter.medianMs("BM_DecodeImage"), 1.5);
    return 0;
}
