/*
 * Builds the byte and pixel inputs the tests feed the program, and reads back what it wrote. The
 * byte and pixel makers depend only on their arguments. The file helpers come in pairs: one takes
 * a QString path through QFile, the other raw path bytes through std::filesystem, for names that
 * are not text.
 */
#include "fixtures.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace pw::fixtures {

QByteArray pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + i / 251 + seed) & 0xFF);
    return bytes;
}

QByteArray randomBytes(int length, unsigned seed)
{
    // mt19937 is fully specified by the standard, so a seed gives the same bytes everywhere; each
    // draw keeps only its low byte.
    std::mt19937 random(seed);
    QByteArray bytes(length, '\0');
    for (char& b : bytes)
        b = char(random());
    return bytes;
}

QByteArray ines(int prgBanks, int chrBanks, int fill, unsigned char flags6)
{
    QByteArray bytes("NES\x1a", 4);
    bytes.append(char(prgBanks));
    bytes.append(char(chrBanks));
    bytes.append(char(flags6));
    bytes.append(QByteArray(9, '\0'));
    // Bit 2 of flags6 adds 512 bytes of data: ines(1, 1) is 16 + 16384 + 8192 = 24592 bytes, or
    // 25104 with that bit set.
    const int data = prgBanks * 16384 + chrBanks * 8192 + ((flags6 & 4) ? 512 : 0);
    bytes.append(fill < 0 ? pattern(data, 3) : QByteArray(data, char(fill)));
    return bytes;
}

QByteArray tile(std::initializer_list<int> values)
{
    QByteArray bytes(16, '\0');
    int i = 0;
    // Values fill from byte 0; bytes not given stay zero.
    for (int v : values)
        bytes[i++] = char(v);
    return bytes;
}

TilePixels filled(int value)
{
    TilePixels pixels;
    pixels.fill(value);
    return pixels;
}

TilePixels stripes()
{
    TilePixels pixels{};
    for (int x = 0; x < kTileSide; ++x)
        for (int y = 0; y < kTileSide; ++y)
            pixels[pixelIndex(x, y)] = (x + y) % 4;
    return pixels;
}

std::vector<std::uint8_t> regionBytes(const TileBank& bank)
{
    return {bank.region(), bank.region() + bank.regionSize()};
}

QByteArray encoded(const TilePixels& pixels)
{
    QByteArray bytes(kTileBytes, '\0');
    EncodeCHR(pixels.data(), reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

QByteArray withTile(QByteArray bytes, qint64 offset, const TilePixels& pixels)
{
    if (bytes.size() < offset + kTileBytes)
        bytes.resize(offset + kTileBytes, '\0');
    bytes.replace(offset, kTileBytes, encoded(pixels));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

namespace {

std::filesystem::path systemPath(const QByteArray& path)
{
    // The bytes go into the path as they are, with no text decoding on the way.
    return std::filesystem::path(path.toStdString());
}

} // namespace

void writeFileAt(const QByteArray& path, const QByteArray& bytes)
{
    std::ofstream out(systemPath(path), std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.constData(), bytes.size()) || !out.flush())
        qFatal("cannot write fixture %s", path.constData());
}

QByteArray readFileAt(const QByteArray& path)
{
    std::ifstream in(systemPath(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray::fromStdString(bytes);
}

QList<QByteArray> namesIn(const QByteArray& folder)
{
    QList<QByteArray> names;
    std::error_code error;
    // The error_code form makes a missing folder give no names instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(systemPath(folder), error))
        names << QByteArray::fromStdString(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pw::fixtures
