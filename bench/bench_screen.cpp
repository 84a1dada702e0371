// The screen pipeline, from the PNG's bytes to CHR, nametable and attributes,
// against decoding the same PNG alone: a 256x240 screen, and a 4096x4096
// picture of many screens' worth of repeated tiles.
#include "benchutil.h"

#include "screen.h"
#include "screenimagefile.h"
#include "sheetimagefile.h"

#include <QBuffer>
#include <QImage>

#include <sys/resource.h>

#include <cstdlib>
#include <random>

using namespace pw;

namespace {

QByteArray g_screenPng;
QByteArray g_largePng;
double g_bytesPerPixel = -1;

QRgb nes(std::uint8_t number)
{
    const Rgb c = DefaultMasterPalette()[number];
    return qRgb(c.r, c.g, c.b);
}

// A picture of 16x16 areas, each in one of four colour sets, its tiles drawn
// from 64 patterns: many repeats, as a game's art has.
QByteArray drawnPicture(int width, int height)
{
    const std::uint8_t sets[4][4]
        = {{0x0F, 0x00, 0x10, 0x30}, {0x0F, 0x16, 0x27, 0x38}, {0x0F, 0x12, 0x22, 0x32}, {0x0F, 0x19, 0x29, 0x39}};
    std::mt19937 random(7);
    std::vector<std::array<std::uint8_t, 64>> patterns(64);
    for (auto& pattern : patterns)
        for (std::uint8_t& v : pattern)
            v = std::uint8_t(random() % 4);
    QImage image(width, height, QImage::Format_RGB32);
    for (int ay = 0; ay < height / 16; ++ay)
        for (int ax = 0; ax < width / 16; ++ax) {
            const auto& set = sets[random() % 4];
            for (int t = 0; t < 4; ++t) {
                const auto& pattern = patterns[random() % patterns.size()];
                const int left = ax * 16 + (t % 2) * 8;
                const int top = ay * 16 + (t / 2) * 8;
                for (int i = 0; i < 64; ++i)
                    image.setPixel(left + i % 8, top + i / 8, nes(set[pattern[std::size_t(i)]]));
            }
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        std::abort();
    return png;
}

// What the command does between reading the file and writing the outputs.
void convert(const QByteArray& png, std::size_t nametableBytes)
{
    const Result<QImage> image = DecodeImage(png);
    if (!image)
        std::abort();
    QImage converted;
    const Result<ScreenData> data = BuildScreen(ArgbSource(image.value, converted), ScreenOptions());
    if (!data || data.value.nametable.size() != nametableBytes)
        std::abort();
    benchmark::DoNotOptimize(data.value.chr.data());
}

void decode(const QByteArray& png)
{
    const Result<QImage> image = DecodeImage(png);
    if (!image)
        std::abort();
    benchmark::DoNotOptimize(image.value.constBits());
}

void BM_Screen(benchmark::State& state)
{
    for (auto _ : state)
        convert(g_screenPng, kNamWithAttributesBytes);
}
BENCHMARK(BM_Screen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeScreen(benchmark::State& state)
{
    for (auto _ : state)
        decode(g_screenPng);
}
BENCHMARK(BM_DecodeScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargePicture(benchmark::State& state)
{
    for (auto _ : state)
        convert(g_largePng, std::size_t(4096 / 8) * (4096 / 8));
}
BENCHMARK(BM_LargePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeLargePicture(benchmark::State& state)
{
    for (auto _ : state)
        decode(g_largePng);
}
BENCHMARK(BM_DecodeLargePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    g_screenPng = drawnPicture(kScreenWidth, kScreenHeight);
    g_largePng = drawnPicture(4096, 4096);
    // The peak of one large conversion, before anything else has raised it
    // past what the drawing left: memory per pixel of the picture.
    const long before = peakKiB();
    convert(g_largePng, std::size_t(4096 / 8) * (4096 / 8));
    g_bytesPerPixel = double(peakKiB() - before) * 1024.0 / (4096.0 * 4096.0);
    bench::MedianReporter reporter;
    bench::runAll(argc, argv, reporter);
    bench::printHeader();
    bench::printRatio("12. screen 256x240 to CHR+nametable, ms (decode)", reporter.medianMs("BM_Screen"),
                      reporter.medianMs("BM_DecodeScreen"), 3.0);
    bench::printRatio("13. 4096x4096 picture to CHR+map, ms (decode)", reporter.medianMs("BM_LargePicture"),
                      reporter.medianMs("BM_DecodeLargePicture"), 5.0);
    bench::printRow("13a. its peak memory beyond the drawing, bytes/pixel", g_bytesPerPixel, 4.0, "near the image",
                    g_bytesPerPixel < 16 ? bench::verdict(true) : bench::verdict(false));
    return 0;
}
