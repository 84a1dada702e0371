#pragma once

#include "chr.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace pw::fixtures {

/// An iNES image: the 16-byte header (signature, PRG and CHR bank counts, flags
/// byte 6) followed by the banks, every byte of bank data set to fill (or to a
/// running pattern when fill is negative, so that every tile differs).
QByteArray ines(int prgBanks, int chrBanks, int fill = -1, unsigned char flags6 = 0);

/// A running byte pattern of the given length.
QByteArray pattern(int length, int seed = 0);
/// Bytes with no pattern at all, the same for the same seed on every machine.
QByteArray randomBytes(int length, unsigned seed);

/// The 16 bytes of one tile.
QByteArray tile(std::initializer_list<int> bytes);

/// A tile whose every pixel holds value.
TilePixels filled(int value);
/// A tile unlike any fixture pattern: pixel (x, y) holds (x + y) % 4.
TilePixels stripes();

/// Tiles 1..total of bank back to back, 16 bytes each, as the tile region holds them.
std::vector<std::uint8_t> regionBytes(const TileBank& bank);

/// The 16 bytes that pixels are stored as.
QByteArray encoded(const TilePixels& pixels);
/// bytes with the tile at offset replaced by pixels, lengthened with zeros
/// where the tile reaches past the end.
QByteArray withTile(QByteArray bytes, qint64 offset, const TilePixels& pixels);

/// Writes bytes to path; fails the test (via qFatal) when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

/// The same at a path given as the bytes the system sees, which need not be text.
void writeFileAt(const QByteArray& path, const QByteArray& bytes);
QByteArray readFileAt(const QByteArray& path);
/// The names of everything in folder, as bytes, sorted.
QList<QByteArray> namesIn(const QByteArray& folder);

} // namespace pw::fixtures
