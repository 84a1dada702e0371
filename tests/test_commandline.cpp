// The command line, run as the built binary with no display at all: exit
// status, what it prints, and the bytes it leaves in the files.
#include "filelimits.h"
#include "fixtures.h"
#include "imagefixtures.h"

#include "nespalette.h"
#include "patch.h"
#include "project.h"
#include "sheetimage.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pw::fixtures;
using pw::isSpecialFileStill;
using pw::makeSpecialFile;

namespace {

// Runs the built command-line binary as a child process and checks its exit status, what it prints
// on standard output and error, and the exact bytes of every file before and after. The helpers in
// the anonymous namespace build inputs in memory, some of them malformed on purpose: tiles in the
// 2-bit planar layout, ROMs and raw CHR banks, PNG pictures and a project file. Each slot writes
// its inputs into the shared temporary folder, calls run() with one argument list and compares the
// results. Data-driven slots do this once for each row of their _data twin. Files stay in that
// folder across slots and rows, so a slot that checks whether a file was created first removes
// whatever an earlier row may have left.
constexpr int kTileBytes = 16;
// One CHR bank is 8192 bytes, 512 tiles of 16 bytes. Four banks make the 2048-tile files used by
// several slots.
constexpr int kChrBank = 8192;
// A PRG bank is 16384 bytes, twice a CHR bank. Read as tiles it holds 1024, which is where
// prgOnlyRom's count starts.
constexpr int kPrgBank = 16384;
// The iNES header comes before the PRG data, so ROM tile offsets add it: the CHR of a two-PRG-bank
// ROM starts at 16 + 2 × 16384 = 32784.
constexpr int kHeader = 16;
// The editor's starting colours, which the command line uses too.
QList<QRgb> defaultColours()
{
    QList<QRgb> colours;
    // Each 24-bit colour gains a full alpha byte so it compares equal to the ARGB pixels that
    // argbTile writes and QImage returns. For example, 0x123456 becomes 0xFF123456.
    for (std::uint32_t rgb : pw::DefaultDisplayColours())
        colours << (0xFF000000u | rgb);
    return colours;
}
// Built once at start-up. The code below reads only indices 0 to 3, one for each 2-bit pixel
// value.
const QList<QRgb> kDefault = defaultColours();

// The value of the default colour nearest to rgb: squared distance, the lowest value on a tie.
int nearestDefault(QRgb rgb)
{
    // Starting from INT_MAX, the first candidate always wins. The strict < afterwards keeps the
    // lower value when two distances are equal, so a colour exactly midway between values 1 and 2
    // gives 1. The largest squared distance, 3 × 255² = 195075, fits easily in an int.
    int best = 0;
    int bestDistance = INT_MAX;
    for (int v = 0; v < 4; ++v) {
        const int dr = qRed(rgb) - qRed(kDefault[v]), dg = qGreen(rgb) - qGreen(kDefault[v]),
                  db = qBlue(rgb) - qBlue(kDefault[v]);
        if (dr * dr + dg * dg + db * db < bestDistance) {
            bestDistance = dr * dr + dg * dg + db * db;
            best = v;
        }
    }
    return best;
}

// What one run of the binary left behind: the exit code, or -1 when run() saw the process end by a
// signal instead of exiting, plus both output streams as raw bytes.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The 16 bytes of a tile given as 64 values row by row.
QByteArray tileOf(const QList<int>& values)
{
    // The 2-bit value of each pixel is split over two planes: bit 0 goes into bytes 0–7 and bit 1
    // into bytes 8–15, one byte per row, with the leftmost pixel in the most significant bit.
    // values.value() gives 0 past the end of the list, so tileOf({1}) is 0x80 followed by fifteen
    // zero bytes.
    QByteArray bytes(kTileBytes, '\0');
    for (int i = 0; i < 64; ++i) {
        const int x = i % 8, y = i / 8, v = values.value(i);
        // ORing into zeroed bytes builds each row one bit at a time. For example, value 3 at x = 2
        // sets 0x20 in both byte y and byte 8 + y.
        bytes[y] = char(bytes[y] | ((v & 1) << (7 - x)));
        bytes[8 + y] = char(bytes[8 + y] | (((v >> 1) & 1) << (7 - x)));
    }
    return bytes;
}

// An 8x8 image whose pixel i (row by row) has colour colours[values[i]].
QImage argbTile(const QList<int>& values, const QList<QRgb>& colours)
{
    // values must hold 64 indices, each valid in colours, because at() is used for both lookups.
    // Unlike tileOf, nothing is padded.
    QImage image(8, 8, QImage::Format_ARGB32);
    for (int i = 0; i < 64; ++i)
        image.setPixel(i % 8, i / 8, colours.at(values.at(i)));
    return image;
}

// Each row runs 0,1,2,3,0,1,2,3, shifted by one per row because i / 8 adds the row number: row 0
// starts 0,1,2,3 and row 1 starts 1,2,3,0. Every value therefore appears in every row and every
// column, and pixel 7 holds 3.
QList<int> everyValue()
{
    QList<int> values;
    for (int i = 0; i < 64; ++i)
        values << (i * 5 + i / 8) % 4;
    return values;
}

// A ROM without CHR banks holding 1029 tiles after its header when its PRG data is read as tiles.
QByteArray prgOnlyRom(unsigned seed)
{
    // One PRG bank of 16384 bytes gives 1024 tiles. The 5 appended tiles bring the count to the
    // 1029 that the info rows expect, with tiles starting right after the 16-byte header.
    QByteArray rom = ines(1, 0, 0);
    rom.append(QByteArray(5 * kTileBytes, '\0'));
    // Everything after the header is replaced with seeded random bytes. ROMs from different seeds
    // therefore differ in their tiles while keeping the same header.
    rom.replace(kHeader, rom.size() - kHeader, randomBytes(rom.size() - kHeader, seed));
    return rom;
}

// The reflected CRC-32 that PNG chunks carry, computed bit by bit with the polynomial 0xEDB88320.
// An empty input gives 0.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only in that case, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the most significant byte first, as PNG stores its integers: 11000 (0x2AF8) becomes 00 00
// 2A F8. The caller must leave room for four bytes at at.
void putBigEndian(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// A small PNG whose header claims width x height pixels of 16-bit RGBA: what
// it holds is never decoded, but its size alone asks for gigabytes.
QByteArray pngClaiming(int width, int height)
{
    // The picture's content does not matter. It only has to yield a valid PNG whose header can
    // then be rewritten with other sizes.
    QImage small(8, 8, QImage::Format_RGBA64);
    small.fill(Qt::black);
    QByteArray bytes = png(small);
    constexpr int kIhdr = 8; // after the signature: length, type, then the data
    // IHDR is the first chunk: its data starts 16 bytes in, with the width there and the height at
    // 20. The CRC after the 13 data bytes sits at 29 and covers the 4-byte type plus the data, 17
    // bytes from offset 12. Recomputing it keeps the chunk valid, so a reader gets as far as the
    // claimed size instead of stopping at a damaged header.
    putBigEndian(bytes, kIhdr + 8, quint32(width));
    putBigEndian(bytes, kIhdr + 12, quint32(height));
    putBigEndian(bytes, kIhdr + 8 + 13, crc32(bytes.mid(kIhdr + 4, 4 + 13)));
    return bytes;
}

QRgb nesRgb(std::uint8_t number)
{
    // Looks the number up in the default master palette. qRgb sets alpha to 0xFF, so the result
    // matches pixels read back from RGB32 images.
    const pw::Rgb c = pw::DefaultMasterPalette()[number];
    return qRgb(c.r, c.g, c.b);
}

// A 256x240 screen on a black backdrop: a white bar, a red square and a blue
// band; seven tiles (blank, bar, the bar's end, square, three of the band).
QImage screenPicture()
{
    QImage image(256, 240, QImage::Format_RGB32);
    image.fill(nesRgb(0x0F));
    // Band pixels follow (x + y) % 3 from y 200, which covers tile rows 25–29. A tile at column c
    // and row r begins at offset 8(c + r), and since 8 mod 3 is 2 the pattern starts at three
    // different phases, giving three band tiles. With the blank, the bar, its end and the square,
    // that makes the 7 tiles (7 × 16 bytes of CHR) the screen rows count on.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x) {
            // The bar covers x 8–99 on tile row 2. Columns 1–11 are full, while column 12 (x
            // 96–103) is only half covered, so the bar's end is a tile of its own. The square, x
            // 128–143 by y 64–79, is four identical full tiles.
            if (y >= 16 && y < 24 && x >= 8 && x < 100)
                image.setPixel(x, y, nesRgb(0x30));
            else if (y >= 64 && y < 80 && x >= 128 && x < 144)
                image.setPixel(x, y, nesRgb(0x16));
            else if (y >= 200 && (x + y) % 3 == 0)
                image.setPixel(x, y, nesRgb(0x12));
        }
    return image;
}

// A picture whose every 8x8 cell is a different tile: its number in binary.
QImage distinctTiles(int count)
{
    // The picture has two rows of tiles. Each cell carries bits 0–7 on its first pixel row and
    // bits 8–9 on its second, so up to 1024 cells stay distinct, while the lower tile row is all
    // backdrop. Cell 0 is blank too, so 256 cells still make exactly 256 tiles and 257 cells make
    // 257, the boundary the screen rows test.
    QImage image(count * 8, 16, QImage::Format_RGB32);
    image.fill(nesRgb(0x0F));
    for (int cell = 0; cell < count; ++cell)
        for (int bit = 0; bit < 10; ++bit)
            if (cell & (1 << bit))
                image.setPixel(cell * 8 + bit % 8, bit / 8, nesRgb(0x30));
    return image;
}

// Five 16x16 areas, each with three colours of its own.
QImage fiveColourSets()
{
    // Area k gets three pixels on row 0, at x = 16k, 16k + 1 and 16k + 2, in colours 3k to 3k + 2,
    // all on a shared backdrop. Five areas need five sets of three colours. When only
    // $0F,$01,$02,$03 is given, the twelve pixels of areas 1 to 4 cannot show their own colour,
    // which is the count that row expects.
    QImage image(80, 16, QImage::Format_RGB32);
    image.fill(nesRgb(0x0F));
    const std::uint8_t colours[]
        = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x11, 0x12, 0x13};
    for (int i = 0; i < 15; ++i)
        image.setPixel((i / 3) * 16 + i % 3, 0, nesRgb(colours[i]));
    return image;
}

// A bank of 512 tiles, tile 1 holding every value, tile 2 stripes, the rest blank.
QByteArray arrangementBank()
{
    QByteArray chr(kChrBank, '\0');
    chr.replace(0, kTileBytes, tileOf(everyValue()));
    QList<int> stripes;
    // The stripes give row y the value y % 4, so tile 2 reads 0,1,2,3,0,1,2,3 from the top. The
    // round trip checks its export as index 8 + y % 4.
    for (int i = 0; i < 64; ++i)
        stripes << (i / 8) % 4;
    chr.replace(kTileBytes, kTileBytes, tileOf(stripes));
    return chr;
}

// "hero", 2x2 cells: tile 1 in set 0, tile 1 flipped across in set 1, tile 2
// in set 2, and an empty cell; "title", a nametable of tile $00 (tile 1).
QByteArray arrangementProject()
{
    pw::Project project;
    pw::Arrangement hero = pw::MakeFreeArrangement("hero", 2, 2);
    // Cells are addressed as (column, row): the round trip finds cell(1, 0) at the top right and
    // cell(0, 1) at the bottom left of the exported 16x16 picture.
    hero.cell(0, 0) = {1, false, false, 0};
    hero.cell(1, 0) = {1, true, false, 1};
    hero.cell(0, 1) = {2, false, false, 2};
    // Cell (1, 1) is left as made, and the round trip finds it exported fully transparent. The
    // nametable 'title' lists as 32x30.
    project.arrangements = {hero, pw::MakeNametable("title", 0)};
    // This same text is written as game.pixelwren and compared byte for byte after each
    // arrangement command, to show the project file was left untouched.
    return QByteArray::fromStdString(pw::FormatProject(project));
}

} // namespace

// The single QTemporaryDir is created with the test object and deleted with it. Every slot
// therefore sees the files left by the slots and rows that ran before it.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // An absolute name inside the shared folder. The binary runs with that folder as its working
    // directory, so the short names in argument lists and these paths refer to the same files.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs the binary in the temporary folder with neither a display nor a chosen platform.
    Run run(const QStringList& args, const QByteArray& input = {}, const std::function<void()>& inChild = {})
    {
        // Starting from the caller's environment keeps PATH and the rest. Dropping the three
        // display variables leaves the binary no window system to reach, so any path that would
        // open the editor ends with its 'no display' error instead of showing a window.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        // inChild runs in the forked child just before the binary is executed, so a limit it sets
        // applies only to the binary and not to the test.
        if (inChild)
            process.setChildProcessModifier(inChild);
        process.start(QStringLiteral(PW_BINARY), args);
        // qFatal ends the whole test run, since no later check means anything without the binary.
        if (!process.waitForStarted())
            qFatal("the binary did not start");
        // Writing the input and then closing the channel gives the binary end of file on standard
        // input. Without the close, a command reading '-' would wait until the 60-second limit.
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        Run result;
        // A crash or a killing signal gives -1. No row expects -1, so such an ending always fails
        // the status comparison.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private slots:
    // Export from one bank, import into another of the same size: the second
    // must then hold the first's tiles in the range, and its own elsewhere.
    void roundTrip_data()
    {
        // Each row's exportArgs and importArgs are appended after the command and its two names.
        // first and count are the tiles the check copies from 'from' into the expected 'into'.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("into");
        QTest::addColumn<QStringList>("exportArgs");
        QTest::addColumn<QStringList>("importArgs");
        QTest::addColumn<int>("first"); // the range that moves, in tiles
        QTest::addColumn<int>("count");
        // Both ROMs have two PRG and two CHR banks. Only their CHR parts are filled, each with
        // differently seeded bytes: 2 × 8192 bytes from offset 16 + 2 × 16384.
        QByteArray romA = ines(2, 2, 0), romB = ines(2, 2, 0);
        romA.replace(kHeader + 2 * kPrgBank, 2 * kChrBank, randomBytes(2 * kChrBank, 1));
        romB.replace(kHeader + 2 * kPrgBank, 2 * kChrBank, randomBytes(2 * kChrBank, 2));
        // Raw CHR of four banks is 32768 bytes, 2048 tiles, which the whole-CHR row moves in one
        // go.
        const QByteArray chrA = randomBytes(4 * kChrBank, 3), chrB = randomBytes(4 * kChrBank, 4);
        // Empty option lists move every tile, 1024 for a two-CHR-bank ROM, so the defaults must be
        // tile 1 and everything to the end.
        QTest::newRow("whole ROM, 8x8") << romA << romB << QStringList() << QStringList() << 1 << 1024;
        QTest::newRow("whole CHR, 8x16") << chrA << chrB << QStringList{"--8x16"} << QStringList{"--8x16"} << 1 << 2048;
        QTest::newRow("middle range, 8x8") << chrA << chrB << QStringList{"--first", "100", "--count", "37"}
                                           << QStringList{"--first", "100", "--count", "37"} << 100 << 37;
        // Hexadecimal counts tiles from $00 and decimal from 1, so $41 is 65 counted from zero,
        // which is tile 66, and $32 is a count of 50. The import gives the same range in decimal
        // with the = form, so both spellings must agree.
        QTest::newRow("middle range in hex, 8x16: $41 is tile 66 as the picker labels it")
            << romA << romB << QStringList{"--first", "0x41", "--count", "$32", "--8x16"}
            << QStringList{"--first=66", "--count=50", "--8x16"} << 66 << 50;
        // Starting at 2040 in a 2048-tile file leaves 9 tiles (2040 to 2048). The sheet's last row
        // has empty cells after them, and those must not be written past the end of the file.
        QTest::newRow("the last tiles, padding falls off the end")
            << chrA << chrB << QStringList{"--first", "2040"} << QStringList{"--first", "2040"} << 2040 << 9;
        // 1029 = 64 × 16 + 5, so with 16 tiles per sheet row the last row holds 5 tiles. In the
        // 8x16 row the import also gives its options in a different order.
        QTest::newRow("1029 tiles, not a multiple of 16")
            << prgOnlyRom(5) << prgOnlyRom(6) << QStringList{"--prg-as-tiles"} << QStringList{"--prg-as-tiles"} << 1
            << 1029;
        QTest::newRow("1029 tiles in 8x16 order")
            << prgOnlyRom(7) << prgOnlyRom(8) << QStringList{"--prg-as-tiles", "--8x16"}
            << QStringList{"--8x16", "--prg-as-tiles"} << 1 << 1029;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, into);
        QFETCH(QStringList, exportArgs);
        QFETCH(QStringList, importArgs);
        QFETCH(int, first);
        QFETCH(int, count);
        writeFile(path("from.bin"), from);
        writeFile(path("into.bin"), into);
        // export writes sheet.png into the folder, and import reads it back into into.bin with its
        // own options. Each step must succeed with an empty standard error.
        const Run exported = run(QStringList{"export", "from.bin", "sheet.png"} + exportArgs);
        QCOMPARE(exported.err, QByteArray());
        QCOMPARE(exported.status, 0);
        const Run imported = run(QStringList{"import", "into.bin", "sheet.png"} + importArgs);
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.status, 0);

        // Where tile 1 lies: after the PRG banks, after the header (PRG as tiles), or at 0 (raw CHR).
        const int location = !from.startsWith("NES") ? 0 : from.at(5) != 0 ? kHeader + 2 * kPrgBank : kHeader;
        // The expected file is 'into' with exactly count tiles from 'first' taken from 'from' at
        // the same place; both files of a row share their layout, so one location serves both. For
        // example, first 66 with count 50 on a ROM moves 800 bytes starting at 32784 + 65 × 16 =
        // 33824.
        QByteArray expected = into;
        expected.replace(location + (first - 1) * kTileBytes, count * kTileBytes,
                         from.mid(location + (first - 1) * kTileBytes, count * kTileBytes));
        QCOMPARE(readFile(path("into.bin")), expected);
        // If the import had written nothing, the file would still equal its starting bytes and
        // this check would fail. The next check requires export to have left its source as it was.
        QVERIFY(readFile(path("into.bin")) != into);
        QCOMPARE(readFile(path("from.bin")), from);
    }

    // A sheet of part of a bank goes back as exactly the tiles it holds: the
    // padding of its last row is no tile, and every other tile of the file
    // stays as it was. It lands where it came from unless told otherwise.
    void partialSheetRoundTrip_data()
    {
        QTest::addColumn<QStringList>("exportArgs");
        QTest::addColumn<QStringList>("importArgs");
        QTest::addColumn<int>("first"); // the tiles exported
        QTest::addColumn<int>("count"); // how many come back
        QTest::addColumn<int>("at"); // where they land
        QTest::newRow("8 tiles of a 16-tile row, to tile 300: 308-315 keep theirs")
            << QStringList{"--first", "17", "--count", "8"} << QStringList{"--first", "300"} << 17 << 8 << 300;
        QTest::newRow("back where they came from by default")
            << QStringList{"--first", "17", "--count", "8"} << QStringList() << 17 << 8 << 17;
        // $10 is 16 counted from zero, which is tile 17, and 0x12B is 299, which is tile 300. Both
        // prefixes mean hexadecimal.
        QTest::newRow("in hex both ways: $10 is tile 17, 0x12B tile 300")
            << QStringList{"--first=$10", "--count=8"} << QStringList{"--first", "0x12B"} << 17 << 8 << 300;
        // The import gives no --8x16, yet the row expects tiles 33–38 back in order. The sheet
        // alone must therefore bring back its 8x16 order.
        QTest::newRow("8x16 sheet imports in its own order")
            << QStringList{"--first", "33", "--count", "6", "--8x16"} << QStringList() << 33 << 6 << 33;
        // --count 3 on import takes only the first three of the eight tiles the sheet holds: tiles
        // 17–19.
        QTest::newRow("fewer than the sheet holds")
            << QStringList{"--first", "17", "--count", "8"} << QStringList{"--count", "3"} << 17 << 3 << 17;
        // From 2045, the 2048-tile file has 4 tiles left. With no --first on import they return to
        // 2045–2048.
        QTest::newRow("the last tiles of the file, back in place")
            << QStringList{"--first", "2045"} << QStringList() << 2045 << 4 << 2045;
    }
    void partialSheetRoundTrip()
    {
        QFETCH(QStringList, exportArgs);
        QFETCH(QStringList, importArgs);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, at);
        // Two seeds make two different 2048-tile files, so any tile written from the wrong place
        // shows up in the comparison.
        const QByteArray from = randomBytes(4 * kChrBank, 11), into = randomBytes(4 * kChrBank, 12);
        writeFile(path("from.chr"), from);
        writeFile(path("into.chr"), into);
        const Run exported = run(QStringList{"export", "from.chr", "part.png"} + exportArgs);
        QCOMPARE(exported.err, QByteArray());
        QCOMPARE(exported.status, 0);
        const Run imported = run(QStringList{"import", "into.chr", "part.png"} + importArgs);
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.status, 0);
        // For the first row this copies bytes 256–383 of 'from' (tile 17, 8 tiles) over bytes
        // 4784–4911 of 'into' (tile 300).
        QByteArray expected = into;
        expected.replace((at - 1) * kTileBytes, count * kTileBytes,
                         from.mid((first - 1) * kTileBytes, count * kTileBytes));
        QCOMPARE(readFile(path("into.chr")), expected);
    }

    // What an image gives a bank of 512 blank tiles: the first tile's bytes, or
    // a refusal naming the image with nothing changed.
    void importCases_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message"); // in standard error; empty for none at all
        // After the run, the file's first 16 bytes must equal this. For refusals it is a blank
        // tile, since the bank starts blank.
        QTest::addColumn<QByteArray>("firstTile");

        // Indices 0 to 3 are the values; higher ones are colours like any
        // other pixel's, and count as approximated where none of the four matches.
        QImage indexed(8, 8, QImage::Format_Indexed8);
        // A colour that matches none of the defaults. Its expected value is whichever default is
        // nearest, chosen by nearestDefault.
        const QRgb odd = 0xFF123456;
        // Indices 4, 5 and 6 hold the defaults for values 3, 2 and 1, so those pixels map by exact
        // colour to 7 minus their index. Index 7 holds odd.
        indexed.setColorTable(
            {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333, kDefault[3], kDefault[2], kDefault[1], odd});
        QList<int> byIndex;
        for (int i = 0; i < 64; ++i) {
            // Each pixel's index equals its column. Columns 0–3 give values 0–3 by index, and
            // column 7 gives eight pixels of odd, the eight the message counts.
            indexed.setPixel(i % 8, i / 8, uint(i % 8));
            byIndex << (i % 8 < 4 ? i % 8 : i % 8 < 7 ? 7 - i % 8 : nearestDefault(odd));
        }
        QTest::newRow("indexed with eight entries: past 3 by colour")
            << png(indexed) << QStringList() << 0 << QByteArray("8 pixels had none of the four colours")
            << tileOf(byIndex);

        // exact uses only the four defaults, so converting it to RGB32 keeps every value and
        // nothing is approximated.
        const QImage exact = argbTile(everyValue(), kDefault);
        QTest::newRow("RGB, exact colours") << png(exact.convertToFormat(QImage::Format_RGB32)) << QStringList() << 0
                                            << QByteArray() << tileOf(everyValue());
        // near starts from exact and changes three pixels of row 0. Only the two off colours are
        // counted; the third pixel is an exact default that happens to have a different value.
        QImage near = exact;
        near.setPixel(0, 0, 0xFFF0F0F0); // value 0, approximated
        near.setPixel(1, 0, 0xFF101010); // value 3, approximated
        near.setPixel(2, 0, kDefault[1]); // value 1, exact
        QList<int> nearValues = everyValue();
        nearValues[0] = 0, nearValues[1] = 3, nearValues[2] = 1;
        QTest::newRow("RGB, near colours are counted")
            << png(near) << QStringList() << 0 << QByteArray("2 pixels had none of the four colours")
            << tileOf(nearValues);
        // Every pixel is 3 except (3, 0), which has a non-zero RGB but alpha 0. Transparency wins
        // over its colour, so it reads as value 0 and is not counted as approximated.
        QImage clear = argbTile(QList<int>(64, 3), kDefault);
        clear.setPixel(3, 0, 0x00FF0000);
        QList<int> clearValues(64, 3);
        clearValues[3] = 0;
        QTest::newRow("fully transparent is 0")
            << png(clear) << QStringList() << 0 << QByteArray() << tileOf(clearValues);
        // These colours are far from the defaults, so the pixels decode to everyValue only through
        // --colors. The option must accept a leading # and mixed-case hex.
        const QList<QRgb> custom = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
        QTest::newRow("colours given") << png(argbTile(everyValue(), custom))
                                       << QStringList{"--colors", "102030,#405060,708090,a0B0c0"} << 0 << QByteArray()
                                       << tileOf(everyValue());

        // The refusal rows below expect status 1 and this untouched first tile.
        const QByteArray blank(kTileBytes, '\0');
        QImage wide(12, 8, QImage::Format_RGB32);
        wide.fill(Qt::black);
        // 12 pixels is one and a half tiles wide. The size is refused before any tile is read.
        QTest::newRow("width not a multiple of 8")
            << png(wide) << QStringList() << 1 << QByteArray("in.png: The image is 12x8 pixels") << blank;
        // exact is 8 pixels high, half a 16-pixel tile pair, so 8x16 order cannot divide it.
        QTest::newRow("8x16 with a lone row of tiles")
            << png(exact) << QStringList{"--8x16"} << 1 << QByteArray("multiple of 16") << blank;
        QImage two(16, 8, QImage::Format_RGB32);
        two.fill(Qt::black);
        // Two tiles from 512 in a 512-tile bank would need tile 513. $1FF is 511 counted from
        // zero, the same tile 512.
        QTest::newRow("past the end") << png(two) << QStringList{"--first", "512"} << 1
                                      << QByteArray("in.png: The image holds 2 tiles, which from tile 512 ($1FF) "
                                                    "would run past the end: the file has 512 tiles.")
                                      << blank;
        // --count 3 asks for more than the 2 tiles a 16x8 image holds.
        QTest::newRow("more than the image holds")
            << png(two) << QStringList{"--count", "3"} << 1 << QByteArray("The image holds 2 tiles, not 3.") << blank;
        QTest::newRow("not an image") << QByteArray("This is text, not a picture.\n") << QStringList() << 1
                                      << QByteArray("in.png: it is not an image") << blank;
        // These are the first 60 bytes of a valid PNG. The message only has to name the file;
        // whatever the decoder reports after that is not checked.
        QTest::newRow("cut-off PNG") << png(exact).left(60) << QStringList() << 1 << QByteArray("in.png: ") << blank;
        QTest::newRow("empty file") << QByteArray() << QStringList() << 1 << QByteArray("in.png: the file is empty.")
                                    << blank;
    }
    void importCases()
    {
        QFETCH(QByteArray, image);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, firstTile);
        // The bank is rewritten for each row as 512 blank tiles, so every row starts from the same
        // bytes.
        const QByteArray chr(kChrBank, '\0');
        writeFile(path("blank.chr"), chr);
        writeFile(path("in.png"), image);
        const Run result = run(QStringList{"import", "blank.chr", "in.png"} + args);
        QCOMPARE(result.status, status);
        // An empty message means standard error must be completely empty, not just missing some
        // text. Approximation counts are printed there, so rows with exact colours must stay
        // silent.
        if (message.isEmpty())
            QCOMPARE(result.err, QByteArray());
        else
            QVERIFY2(result.err.contains(message), result.err.constData());
        // Import prints nothing on standard output in any row.
        QCOMPARE(result.out, QByteArray());
        const QByteArray after = readFile(path("blank.chr"));
        // The file keeps its size and every byte after the first tile, so each row writes at most
        // one tile.
        QCOMPARE(after.size(), chr.size());
        QCOMPARE(after.left(kTileBytes), firstTile);
        QCOMPARE(after.mid(kTileBytes), chr.mid(kTileBytes)); // one tile in every case
    }

    // Argument lists with their exit status and what they print; the ROM is
    // never changed by any of them.
    void commandLine_data()
    {
        // In these rows, argument mistakes give status 2, and refusals of a named file or its
        // content give 1.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArrayList>("out"); // each must appear in standard output
        QTest::addColumn<QByteArray>("err"); // must appear in standard error; empty for none at all
        using L = QByteArrayList;
        QByteArray defaults; // the help names the editor's starting colours as the default
        // Each default is printed as six upper-case hex digits, joined by commas: 0xF0A, for
        // example, becomes 000F0A. The help must show this text in parentheses after 'default'.
        for (std::uint32_t rgb : pw::DefaultDisplayColours())
            defaults += (defaults.isEmpty() ? "" : ",") + QByteArray::number(rgb, 16).rightJustified(6, '0').toUpper();
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << L{"Usage:", "pixelwren export FILE OUT.png", "(default " + defaults + ")"}
                              << QByteArray();
        // The version line must be exactly the name, a space, kVersion and a newline.
        QTest::newRow("version") << QStringList{"--version"} << 0 << L{QByteArray("pixelwren ") + pw::kVersion + "\n"}
                                 << QByteArray();
        // With 16 header bytes, a 512-byte iNES trainer and two 16384-byte PRG banks, the tiles
        // start at 33296, which is $8210.
        QTest::newRow("info, iNES with a trainer")
            << QStringList{"info", "rom.nes"} << 0
            << L{"file: rom.nes\n", "header: iNES\n", "prg banks: 2\n",
                 "chr banks: 1\n",  "trainer: yes\n", "tiles start: 33296 ($8210)\n",
                 "tiles: 512\n"}
            << QByteArray();
        QTest::newRow("info, raw CHR") << QStringList{"info", "tiles.chr"} << 0
                                       << L{"header: raw CHR\n", "prg banks: 0\n", "chr banks: 2\n",
                                            "tiles start: 0 ($00)\n", "tiles: 1024\n"}
                                       << QByteArray();
        // Without --prg-as-tiles, a ROM with no CHR has no tiles, and the output must mention the
        // option that reads its PRG as tiles instead.
        QTest::newRow("info, no CHR banks") << QStringList{"info", "prg.nes"} << 0
                                            << L{"chr banks: 0\n", "tiles: 0\n", "--prg-as-tiles"} << QByteArray();
        QTest::newRow("info, no CHR banks, PRG as tiles")
            << QStringList{"info", "--prg-as-tiles", "prg.nes"} << 0 << L{"tiles start: 16 ($10)\n", "tiles: 1029\n"}
            << QByteArray();
        QTest::newRow("info, not a ROM") << QStringList{"info", "text.txt"} << 1 << L{}
                                         << QByteArray("pixelwren: text.txt: this is not a NES ROM or CHR file.");
        // An empty file is refused rather than read as raw CHR with no tiles.
        QTest::newRow("info, empty file (was raw CHR of 0 tiles)")
            << QStringList{"info", "empty.chr"} << 1 << L{} << QByteArray("pixelwren: empty.chr: the file is empty");
        QTest::newRow("export, empty file") << QStringList{"export", "empty.chr", "out.png"} << 1 << L{}
                                            << QByteArray("pixelwren: empty.chr: the file is empty");
        QTest::newRow("info, no such file")
            << QStringList{"info", "gone.nes"} << 1 << L{} << QByteArray("gone.nes: there is no such file.");
        // '-' as the image sends the PNG to standard output, which must contain the PNG signature.
        QTest::newRow("export to standard output")
            << QStringList{"export", "tiles.chr", "-", "--count", "16"} << 0 << L{"\x89PNG\r\n"} << QByteArray();
        QTest::newRow("export, no CHR banks") << QStringList{"export", "prg.nes", "out.png"} << 1 << L{}
                                              << QByteArray("prg.nes: this ROM has no CHR banks; add --prg-as-tiles");
        // 1025 counted from 1 is $400 counted from 0, one tile past the 1024 tiles of tiles.chr.
        QTest::newRow("export, first past the end")
            << QStringList{"export", "tiles.chr", "out.png", "--first", "1025"} << 1 << L{}
            << QByteArray("tiles.chr: There is no tile 1025 ($400): the file has "
                          "1024 tiles.");
        // Tiles 1000 through 1025 are 26 tiles, one more than remain.
        QTest::newRow("export, count past the end")
            << QStringList{"export", "tiles.chr", "out.png", "--first", "1000", "--count", "26"} << 1 << L{}
            << QByteArray("26 tiles from tile 1000 ($3E7) would run past the end");
        QTest::newRow("export into a missing folder")
            << QStringList{"export", "tiles.chr", "no/such/out.png"} << 1 << L{}
            << QByteArray("no/such/out.png: could not create the new file");
        QTest::newRow("import into a file that is no ROM") << QStringList{"import", "text.txt", "sheet.png"} << 1 << L{}
                                                           << QByteArray("text.txt: this is not a NES ROM");
        // export needs two names, so giving none is an argument error with status 2.
        QTest::newRow("no command arguments")
            << QStringList{"export"} << 2 << L{} << QByteArray("export: give the ROM or CHR file and the image.");
        QTest::newRow("one name too many")
            << QStringList{"info", "tiles.chr", "rom.nes"} << 2 << L{} << QByteArray("there are more names than that");
        QTest::newRow("unknown option") << QStringList{"export", "tiles.chr", "o.png", "--big"} << 2 << L{}
                                        << QByteArray("'--big' is not an option.");
        // Options given before the command word still apply to it.
        QTest::newRow("options before the command word")
            << QStringList{"--prg-as-tiles", "info", "prg.nes"} << 0 << L{"tiles: 1029\n"} << QByteArray();
        // --count comes from before the command and --first=$10 from between it and the names: one
        // tile, tile 17, written to standard output.
        QTest::newRow("options on both sides") << QStringList{"--count", "1", "export", "--first=$10", "tiles.chr", "-"}
                                               << 0 << L{"\x89PNG\r\n"} << QByteArray();
        // After --, '--prg-as-tiles' is a file name, and no such file exists here.
        QTest::newRow("options after -- are names") << QStringList{"info", "--", "--prg-as-tiles"} << 1 << L{}
                                                    << QByteArray("--prg-as-tiles: there is no such file.");
        // A word that is neither a command nor an existing file is refused instead of being opened
        // in the editor.
        QTest::newRow("unknown command word") << QStringList{"patsh", "create", "a", "b", "c"} << 2 << L{}
                                              << QByteArray("'patsh' is neither a command nor an existing file.");
        // A lone unknown word shows the usage; its opening is checked.
        QTest::newRow("unknown word alone shows the usage")
            << QStringList{"exprot"} << 2 << L{} << QByteArray("Usage:\n  pixelwren [FILE]");
        // Flags take no value at all, so even =no and =false are refused rather than read as off.
        QTest::newRow("a flag given no") << QStringList{"export", "--8x16=no", "tiles.chr", "o.png"} << 2 << L{}
                                         << QByteArray("--8x16 takes no value");
        QTest::newRow("a flag given false") << QStringList{"--prg-as-tiles=false", "info", "prg.nes"} << 2 << L{}
                                            << QByteArray("--prg-as-tiles takes no value");
        // An option with only a file name is an error, because options belong to commands.
        QTest::newRow("options with the editor's file")
            << QStringList{"--8x16", "tiles.chr"} << 2 << L{} << QByteArray("options need a command word.");
        QTest::newRow("two files for the editor")
            << QStringList{"tiles.chr", "rom.nes"} << 2 << L{} << QByteArray("the window opens one file");
        // No display here: the editor's path ends at once, which shows it was taken.
        QTest::newRow("a file named like a command opens as ./NAME")
            << QStringList{"./info"} << 1 << L{} << QByteArray("no display to show the editor on");
        QTest::newRow("the command word alone")
            << QStringList{"info"} << 2 << L{} << QByteArray("info: give one ROM or CHR file.");
        // export refuses --output, and the message quotes the option.
        QTest::newRow("output is no export option")
            << QStringList{"export", "tiles.chr", "o.png", "--output", "x"} << 2 << L{} << QByteArray("'--output'");
        // Decimal tile numbers start at 1, so 0 is refused with a message giving the rule for both
        // notations.
        QTest::newRow("tile 0") << QStringList{"export", "tiles.chr", "o.png", "--first", "0"} << 2 << L{}
                                << QByteArray("--first takes a tile number (decimal from 1, or hexadecimal from $00");
        QTest::newRow("help tells the numbering rule")
            << QStringList{"--help"} << 0 << L{"'$41'", "0x41 is the same tile 66"} << QByteArray();
        QTest::newRow("count in words") << QStringList{"export", "tiles.chr", "o.png", "--count", "ten"} << 2 << L{}
                                        << QByteArray("not 'ten'");
        QTest::newRow("count with no value") << QStringList{"export", "tiles.chr", "o.png", "--count"} << 2 << L{}
                                             << QByteArray("--count needs a number.");
        // --colors needs exactly four colours of six hex digits. Three colours and a five-digit
        // colour get the same message.
        QTest::newRow("three colours") << QStringList{"import", "tiles.chr", "sheet.png", "--colors",
                                                      "000000,111111,222222"}
                                       << 2 << L{} << QByteArray("--colors takes four colours");
        QTest::newRow("a colour of five digits")
            << QStringList{"export", "tiles.chr", "o.png", "--colors=00000,111111,222222,333333"} << 2 << L{}
            << QByteArray("--colors takes four colours");
        // import writes into FILE, so FILE cannot be '-'. Only the image may come from standard
        // input.
        QTest::newRow("the ROM as standard input")
            << QStringList{"import", "-", "sheet.png"} << 2 << L{} << QByteArray("must be a file");
        QTest::newRow("help with more") << QStringList{"--help", "x"} << 2 << L{} << QByteArray("--help takes");
        // Writing the picture over its own source would lose the ROM, by any name.
        QTest::newRow("export onto its own input")
            << QStringList{"export", "rom.nes", "rom.nes"} << 1 << L{} << QByteArray("rom.nes: this is rom.nes itself");
        // link.chr is a symbolic link to tiles.chr, and hard.chr is a second name for the same
        // data. Both must be recognised as the input even though their names differ.
        QTest::newRow("export onto a symbolic link to its input")
            << QStringList{"export", "tiles.chr", "link.chr"} << 1 << L{} << QByteArray("this is tiles.chr itself");
        QTest::newRow("export onto a hard link to its input")
            << QStringList{"export", "tiles.chr", "hard.chr"} << 1 << L{} << QByteArray("this is tiles.chr itself");
        // --output naming the image would overwrite the picture being read.
        QTest::newRow("import with the image as output")
            << QStringList{"import", "tiles.chr", "sheet.png", "--output", "sheet.png"} << 1 << L{}
            << QByteArray("sheet.png: this is sheet.png itself");
        // Named without a Qt warning, and before anything is read from it.
        QTest::newRow("export of an endless device") << QStringList{"export", "/dev/zero", "out.png"} << 1 << L{}
                                                     << QByteArray("/dev/zero: it cannot be opened: it is a device, "
                                                                   "not a regular file.\n");
        // huge.nes is 40 << 30 = 42,949,672,960 bytes. The size is refused from the file's length,
        // printed with thousands separators.
        QTest::newRow("info, far larger than any ROM")
            << QStringList{"info", "huge.nes"} << 1 << L{}
            << QByteArray("huge.nes: it holds 42,949,672,960 bytes, more than any NES ROM or CHR file");
        QTest::newRow("export, far larger than any ROM")
            << QStringList{"export", "huge.nes", "out.png"} << 1 << L{}
            << QByteArray("huge.nes: it holds 42,949,672,960 bytes, more than any NES ROM or CHR file");
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArrayList, out);
        QFETCH(QByteArray, err);
        // The info row reads two PRG banks, one CHR bank and a trainer from this ROM. The
        // comparison at the end shows that no row wrote to it.
        const QByteArray rom = ines(2, 1, -1, 0x04);
        const QByteArray chr = randomBytes(2 * kChrBank, 9);
        writeFile(path("rom.nes"), rom);
        writeFile(path("tiles.chr"), chr);
        writeFile(path("prg.nes"), prgOnlyRom(10));
        writeFile(path("text.txt"), "hello\n");
        writeFile(path("empty.chr"), QByteArray());
        // A file named 'info' lets './info' be tried as a file name that is also a command word.
        writeFile(path("info"), chr);
        QImage sheet(128, 8, QImage::Format_RGB32);
        sheet.fill(Qt::black);
        writeFile(path("sheet.png"), png(sheet));
        // Links left by an earlier row are removed first, since QFile::link and link() both fail
        // when the name already exists.
        QFile::remove(path("link.chr"));
        QFile::remove(path("hard.chr"));
        // The target 'tiles.chr' is relative and resolves from the link's own folder.
        QVERIFY(QFile::link("tiles.chr", path("link.chr")));
        // POSIX link() gives tiles.chr a second name for the same data; 0 means success.
        QCOMPARE(
            ::link(QFile::encodeName(path("tiles.chr")).constData(), QFile::encodeName(path("hard.chr")).constData()),
            0);
        // One CHR bank after 40 GB of PRG, holding no disk space.
        QFile huge(path("huge.nes"));
        QVERIFY(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray header = ines(0, 0);
        // Bytes 4 and 5 of an iNES header are the PRG and CHR bank counts, and both are set to 1
        // here.
        header[4] = char(0x01);
        header[5] = char(0x01);
        header[9] = char(0x00);
        QCOMPARE(huge.write(header), qint64(header.size()));
        // resize() extends the file to 40 × 2^30 bytes without writing them. The file is removed
        // at the end of the row.
        QVERIFY(huge.resize(qint64(40) << 30));
        huge.close();

        const Run result = run(args);
        QCOMPARE(result.status, status);
        // Each expected piece must appear somewhere in standard output. On failure, the first 400
        // bytes are shown.
        for (const QByteArray& part : out)
            QVERIFY2(result.out.contains(part), result.out.left(400).constData());
        if (err.isEmpty())
            QCOMPARE(result.err, QByteArray());
        else
            QVERIFY2(result.err.contains(err), result.err.constData());
        // No row may let a QIODevice warning reach standard error, whatever else it prints.
        QVERIFY2(!result.err.contains("QIODevice"), result.err.constData());
        // Every row, success or refusal, must leave the inputs byte for byte as written, and
        // link.chr must still be a symbolic link rather than a file written in its place.
        QCOMPARE(readFile(path("rom.nes")), rom);
        QCOMPARE(readFile(path("tiles.chr")), chr);
        QVERIFY(QFileInfo(path("link.chr")).isSymLink());
        QCOMPARE(readFile(path("sheet.png")), png(sheet));
        // The 40 GB file is removed so it does not stay in the folder for later slots.
        QFile::remove(path("huge.nes"));
    }

    // Pipes and devices at every path the command line reads or writes: each is
    // refused at once, naming what it is, and is left as it was.
    void specialFilesAtEveryPath_data()
    {
        QTest::addColumn<QStringList>("args"); // "special" is the pipe or the link to a device
        QTest::addColumn<QString>("kind");
        // Six places where a name is read or written, crossed below with two kinds, give twelve
        // rows with names such as 'export OUT, named pipe'.
        const QList<std::pair<const char*, QStringList>> uses = {
            {"info FILE", {"info", "special"}},
            {"export FILE", {"export", "special", "out.png"}},
            {"export OUT", {"export", "tiles.chr", "special"}},
            {"import FILE", {"import", "special", "sheet.png"}},
            {"import IMAGE", {"import", "tiles.chr", "special"}},
            {"import --output", {"import", "tiles.chr", "sheet.png", "--output", "special"}},
        };
        // kind is copied from each literal into a QString. It becomes part of the expected
        // message.
        for (const QString kind : {"named pipe", "device"})
            for (const auto& [name, args] : uses)
                QTest::addRow("%s, %s", name, qPrintable(kind)) << args << kind;
    }
    void specialFilesAtEveryPath()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, kind);
        const QByteArray chr = randomBytes(kChrBank, 11);
        writeFile(path("tiles.chr"), chr);
        writeFile(path("sheet.png"), png(argbTile(everyValue(), kDefault)));
        // Both 'special' and 'special.node' are cleared before makeSpecialFile and again after the
        // run, so nothing from an earlier row remains.
        const QString special = path("special");
        QFile::remove(special);
        QFile::remove(special + ".node");
        QVERIFY(makeSpecialFile(kind, special));

        // Opening a pipe that has no writer blocks a reader. The run must instead end at once with
        // status 1 and a message naming the kind, rather than waiting up to the 60-second limit.
        const Run result = run(args);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("it is a " + kind.toLatin1() + ", not a regular file"), result.err.constData());
        QCOMPARE(readFile(path("tiles.chr")), chr);
        // The special file must still be of its kind afterwards, not replaced by a regular file,
        // and export must not have created out.png.
        QVERIFY(isSpecialFileStill(kind, special));
        QVERIFY(!QFileInfo::exists(path("out.png")));
        QFile::remove(special);
        QFile::remove(special + ".node");
    }

    // Names in bytes that are not text are read, written in place and as a
    // copy by their exact bytes, and shown with U+FFFD; nothing else is written
    // (were refused as "not UTF-8 text").
    void nameNotTextKeepsItsBytes()
    {
        // encodeName gives the folder's bytes, to which raw name bytes are appended. writeFileAt
        // and readFileAt take such byte paths.
        const QByteArray folder = QFile::encodeName(path("bytes"));
        QVERIFY(QDir().mkpath(path("bytes")));
        const QByteArray chr = randomBytes(kChrBank, 5);
        // 0xE9 followed by '.' is not valid UTF-8, and neither is 0xFF, so these names cannot be
        // turned into text and back.
        writeFileAt(folder + "/caf\xe9.chr", chr);
        writeFile(path("bytes/sheet.png"), png(argbTile(everyValue(), kDefault)));
        // Through the shell, which hands the bytes over as they are.
        const auto run = [this](const char* script) {
            QProcess process;
            process.setWorkingDirectory(path("bytes"));
            process.start("/bin/sh", {"-c", script, PW_BINARY});
            process.waitForFinished(60000);
            return Run{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
        };
        // The first import writes a copy: out\377.chr gets tile 1 from sheet.png and the rest from
        // the source, which stays as it was.
        Run result
            = run(R"sh(exec "$0" import "$(printf 'caf\351.chr')" sheet.png --output "$(printf 'out\377.chr')")sh");
        QCOMPARE(result.status, 0);
        // sheet.png is one everyValue tile in the default colours, so the result is that tile
        // followed by the source from byte 16 onward.
        const QByteArray imported = tileOf(everyValue()) + chr.mid(kTileBytes);
        QCOMPARE(readFileAt(folder + "/out\xff.chr"), imported);
        QCOMPARE(readFileAt(folder + "/caf\xe9.chr"), chr);
        // Then the same import is done in place, under the same non-text name.
        result = run(R"sh(exec "$0" import "$(printf 'caf\351.chr')" sheet.png)sh");
        QCOMPARE(result.status, 0);
        QCOMPARE(readFileAt(folder + "/caf\xe9.chr"), imported);
        // Exactly three names may be left: the source, the copy and the sheet. No temporary file
        // or differently spelled name may remain.
        QCOMPARE(namesIn(folder), (QList<QByteArray>{"caf\xe9.chr", "out\xff.chr", "sheet.png"}));

        // info must show U+FFFD where the name has the byte 0xE9.
        result = run(R"sh(exec "$0" info "$(printf 'caf\351.chr')")sh");
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.startsWith("file: caf\uFFFD.chr\n"), result.out.constData());
        // A missing file with such a name fails with status 1, and its message uses the same
        // replacement character.
        result = run(R"sh(exec "$0" info "$(printf 'gone\351.chr')")sh");
        QCOMPARE(result.status, 1);
        QCOMPARE(result.err, QByteArray("pixelwren: gone\uFFFD.chr: there is no such file.\n"));
    }

    // Memory is bounded before an image is decoded or read whole: the size in
    // its header, and what standard input may bring.
    void imageMemoryIsBoundedBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("image"); // in a file
        QTest::addColumn<QByteArray>("input"); // on standard input, when no image file
        QTest::addColumn<QByteArray>("message");
        // 11000 × 11000 is 121,000,000 pixels, more than the 67,108,864 named in the message. At 8
        // bytes per 16-bit RGBA pixel, decoding would need 968,000,000 bytes.
        QTest::newRow("small PNG claiming 11000x11000 16-bit pixels")
            << pngClaiming(11000, 11000) << QByteArray()
            << QByteArray("in.png: the image is 11000x11000 pixels, more than the 67,108,864 pixels");
        // (128 << 20) + 1 is 134,217,729 bytes, one more than the 134,217,728 the message names.
        QTest::newRow("endless standard input") << QByteArray() << QByteArray((128 << 20) + 1, '\0')
                                                << QByteArray("standard input: it holds more than 134,217,728 bytes");
    }
    void imageMemoryIsBoundedBeforeDecoding()
    {
        QFETCH(QByteArray, image);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, message);
        const QByteArray chr(kChrBank, '\0');
        writeFile(path("blank.chr"), chr);
        writeFile(path("in.png"), image);
        // A row with input sends it on standard input with '-' as the image. Otherwise in.png is
        // read.
        const Run result = run({"import", "blank.chr", input.isEmpty() ? "in.png" : "-"}, input);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(message), result.err.constData());
        // Either refusal leaves blank.chr as it was.
        QCOMPARE(readFile(path("blank.chr")), chr);
    }

    // Under a file size limit the write fails with its reason, and leaves
    // neither a half file nor a temporary one.
    void fileSizeLimitIsReported_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("target");
        // Both targets exceed the 4096-byte limit set below; the copy alone would be 32768 bytes.
        QTest::newRow("export") << QStringList{"export", "tiles.chr", "out.png"} << "out.png";
        QTest::newRow("import into a copy")
            << QStringList{"import", "tiles.chr", "sheet.png", "--output", "copy.chr"} << "copy.chr";
    }
    void fileSizeLimitIsReported()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        // The folder is emptied and recreated, so the file count at the end sees only this row's
        // two inputs.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        writeFile(path("tiles.chr"), randomBytes(4 * kChrBank, 12));
        writeFile(path("sheet.png"), png(argbTile(everyValue(), kDefault)));
        // As a shell's ulimit -f sets it: the signal's default action, which ends the process.
        const Run result = run(args, {}, [] {
            ::signal(SIGXFSZ, SIG_DFL);
            // Soft and hard limits are both 4096 bytes. Expecting status 1 rather than -1 requires
            // the binary to outlive SIGXFSZ and report the failed write, whose error text is 'File
            // too large'.
            rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        QCOMPARE(result.status, 1);
        // The message must name the target followed by ': '.
        QVERIFY2(result.err.contains(target.toLatin1() + ": ") && result.err.contains("File too large"),
                 result.err.constData());
        QVERIFY(!QFileInfo::exists(path(target)));
        // Only tiles.chr and sheet.png may remain, hidden files included, so neither the target
        // nor a temporary file next to it survives the failure.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Patches made and applied: each row runs one command, and the file it
    // writes must hold what expected names (nothing at all when empty).
    void patchCommands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err"); // must appear in standard error; empty for none at all
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        using A = QStringList;
        QTest::newRow("create IPS") << A{"patch", "create", "game.nes", "hack.nes", "out.ips"} << 0 << QByteArray()
                                    << "out.ips"
                                    << "made.ips";
        QTest::newRow("create BPS") << A{"patch", "create", "game.nes", "hack.nes", "out.bps"} << 0 << QByteArray()
                                    << "out.bps"
                                    << "made.bps";
        // --format bps wins over the .ips extension, so out.ips must hold the BPS bytes.
        QTest::newRow("format named") << A{"patch", "create", "--format", "bps", "game.nes", "hack.nes", "out.ips"} << 0
                                      << QByteArray() << "out.ips"
                                      << "made.bps";
        // Without --format, the format comes from the extension. .patch names no format, so this
        // is an argument error.
        QTest::newRow("no format") << A{"patch", "create", "game.nes", "hack.nes", "out.patch"} << 2
                                   << QByteArray("add --format ips or --format bps") << "out.patch"
                                   << "";
        QTest::newRow("bad format") << A{"patch", "create", "--format=xdelta", "game.nes", "hack.nes", "o.ips"} << 2
                                    << QByteArray("--format") << "o.ips"
                                    << "";
        QTest::newRow("original missing") << A{"patch", "create", "gone.nes", "hack.nes", "out.ips"} << 1
                                          << QByteArray("gone.nes: there is no such file.") << "out.ips"
                                          << "";
        QTest::newRow("apply IPS") << A{"patch", "apply", "game.nes", "made.ips", "--output", "new.nes"} << 0
                                   << QByteArray() << "new.nes"
                                   << "hack.nes";
        QTest::newRow("apply BPS") << A{"patch", "apply", "game.nes", "made.bps", "--output=new.nes"} << 0
                                   << QByteArray() << "new.nes"
                                   << "hack.nes";
        // bare.ips was made from the full files with skipHeader. Applied to bare.nes, which has no
        // 16-byte header, it must give barehack.nes.
        QTest::newRow("header left out, applied to a copy without one")
            << A{"patch", "apply", "--skip-header", "bare.nes", "bare.ips", "--output", "new.nes"} << 0 << QByteArray()
            << "new.nes"
            << "barehack.nes";
        // Here written and expected are both game.nes, so nothing is removed and the row only
        // checks that the source is unchanged.
        QTest::newRow("apply without output")
            << A{"patch", "apply", "game.nes", "made.ips"} << 2 << QByteArray("--output OUT") << "game.nes"
            << "game.nes";
        // cut.ips is made.ips missing its last four bytes.
        QTest::newRow("apply a damaged patch")
            << A{"patch", "apply", "game.nes", "cut.ips", "--output", "new.nes"} << 1
            << QByteArray("cut.ips: the patch was not applied: it is cut short") << "new.nes"
            << "";
        // A BPS patch records the CRC32 of its source. hack.nes is not that source, so it is
        // refused; the next row applies the patch anyway with --ignore-crc.
        QTest::newRow("BPS for another file") << A{"patch", "apply", "hack.nes", "made.bps", "--output", "new.nes"} << 1
                                              << QByteArray("it was made for a file with the CRC32 ") << "new.nes"
                                              << "";
        QTest::newRow("BPS for another file, anyway")
            << A{"patch", "apply", "hack.nes", "made.bps", "--ignore-crc", "--output", "new.nes"} << 0 << QByteArray()
            << "new.nes"
            << "hack.nes";
        // The output's folder does not exist, so nothing is written and the message says so.
        QTest::newRow("output into a missing folder")
            << A{"patch", "apply", "game.nes", "made.ips", "--output", "no/such/new.nes"} << 1
            << QByteArray("Nothing was written") << "no/such/new.nes"
            << "";
        QTest::newRow("patch alone") << A{"patch"} << 2 << QByteArray("create") << "game.nes"
                                     << "game.nes";
    }
    void patchCommands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        // game has two PRG banks and one CHR bank. hack changes PRG byte 5, overwrites 32 bytes at
        // offset 64 of the second PRG bank, and appends 4 bytes, so the patches must carry
        // single-byte changes, a run and growth.
        const QByteArray game = ines(2, 1, -1);
        QByteArray hack = game;
        hack[kHeader + 5] = 'h';
        hack.replace(kHeader + kPrgBank + 64, 32, QByteArray(32, '\x55'));
        hack.append("more");
        writeFile(path("game.nes"), game);
        writeFile(path("hack.nes"), hack);
        // Copies without the 16-byte header, for the --skip-header row.
        writeFile(path("bare.nes"), game.mid(kHeader));
        writeFile(path("barehack.nes"), hack.mid(kHeader));
        using Vector = std::vector<std::uint8_t>;
        const Vector from(game.begin(), game.end());
        const Vector to(hack.begin(), hack.end());
        // The patches are made in this process by the library. Apply rows test the binary against
        // them, and create rows test its output against the library's bytes.
        const pw::Result<Vector> ips = pw::CreatePatch(pw::PatchFormat::Ips, from, to);
        const pw::Result<Vector> bps = pw::CreatePatch(pw::PatchFormat::Bps, from, to);
        const pw::Result<Vector> bare = pw::CreatePatch(pw::PatchFormat::Ips, from, to, {.skipHeader = true});
        QVERIFY(ips && bps && bare);
        auto bytes = [](const Vector& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), v.size()); };
        writeFile(path("made.ips"), bytes(ips.value));
        writeFile(path("made.bps"), bytes(bps.value));
        writeFile(path("bare.ips"), bytes(bare.value));
        // chopped(4) drops the last four bytes of the IPS patch.
        writeFile(path("cut.ips"), bytes(ips.value).chopped(4));
        // Only an output that differs from its expected file can be stale from an earlier row.
        // When both name the same file, that file is an input and must stay.
        if (written != expected) // left by an earlier row
            QFile::remove(path(written));
        const Run result = run(args);
        QCOMPARE(result.status, status);
        if (err.isEmpty())
            QCOMPARE(result.err, QByteArray());
        else
            QVERIFY2(result.err.contains(err), result.err.constData());
        // An empty expected means the command must leave no output file at all.
        if (expected.isEmpty())
            QVERIFY(!QFile::exists(path(written)));
        else
            QCOMPARE(readFile(path(written)), readFile(path(expected)));
        // In every row, both inputs stay exactly as written.
        QCOMPARE(readFile(path("game.nes")), game);
        QCOMPARE(readFile(path("hack.nes")), hack);
    }

    // pixelwren tiles --copy and --swap: the first eight tiles of a bank named by
    // digits, the bytes after the operation as those digits, and what was written.
    void tilesCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err"); // must appear in standard error; empty for none at all
        QTest::addColumn<QString>("after"); // the first eight tiles of bank.chr, or of copy.chr with --output
        using A = QStringList;
        // Tiles 1 and 2 are copied to 5 and 6: 1234, then 12, then 78.
        QTest::newRow("copy") << A{"tiles", "bank.chr", "--copy", "1:2", "--to", "5"} << 0 << QByteArray()
                              << "12341278";
        // Copying tiles 1–4 to 3–6 overlaps. Reading all four first gives 12123478; writing tile
        // by tile would reread tiles just written and give 12121278.
        QTest::newRow("copy forward over itself reads before it writes")
            << A{"tiles", "bank.chr", "--copy", "1:4", "--to", "3"} << 0 << QByteArray() << "12123478";
        // A backward overlap: tiles 3–6 go to 1–4, giving 34565678.
        QTest::newRow("copy backward over itself")
            << A{"tiles", "bank.chr", "--copy", "3:4", "--to", "1"} << 0 << QByteArray() << "34565678";
        // In hex, $00 is tile 1, $2 is a count of 2 and 0x06 is tile 7, so tiles 7 and 8 become 1
        // and 2.
        QTest::newRow("hexadecimal counts tiles from $00")
            << A{"tiles", "bank.chr", "--copy=$00:$2", "--to=0x06"} << 0 << QByteArray() << "12345612";
        // Tiles 1–2 and 5–6 trade places.
        QTest::newRow("swap") << A{"tiles", "bank.chr", "--swap", "1:5", "--count", "2"} << 0 << QByteArray()
                              << "56341278";
        // Tiles 2 and 8 trade places in copy.chr, while bank.chr must stay as it was.
        QTest::newRow("swap into a copy")
            << A{"tiles", "bank.chr", "--swap", "2:8", "--count", "1", "--output", "copy.chr"} << 0 << QByteArray()
            << "18345672";
        // Runs 1–2 and 2–3 share tile 2, which is refused as an argument error.
        QTest::newRow("swap of runs that overlap")
            << A{"tiles", "bank.chr", "--swap", "1:2", "--count", "2"} << 2
            << QByteArray("The 2 tiles from tile 1 ($00) and the 2 tiles from tile 2 ($01) overlap") << "12345678";
        // Tiles 511, 512 and 513 need one tile past the 512 in bank.chr. $1FE is 511 counted from
        // zero.
        QTest::newRow("copy past the last tile")
            << A{"tiles", "bank.chr", "--copy", "511:3", "--to", "1"} << 1
            << QByteArray("bank.chr: 3 tiles from tile 511 ($1FE) would run past the end: the file has 512 tiles. "
                          "Nothing was written.")
            << "12345678";
        // Writing two tiles at 512 would need tile 513.
        QTest::newRow("copy to past the last tile") << A{"tiles", "bank.chr", "--copy", "1:2", "--to", "512"} << 1
                                                    << QByteArray("would run past the end") << "12345678";
        QTest::newRow("no such tile") << A{"tiles", "bank.chr", "--swap", "513:1", "--count", "1"} << 1
                                      << QByteArray("There is no tile 513 ($200)") << "12345678";
        // An empty after means copy.chr must not exist.
        QTest::newRow("past the end into a copy writes no copy")
            << A{"tiles", "bank.chr", "--copy", "1:600", "--to", "2", "--output", "copy.chr"} << 1
            << QByteArray("Nothing was written") << "";
        // FROM:COUNT needs both parts, and the count must be at least 1, as the next row shows.
        QTest::newRow("run without its count") << A{"tiles", "bank.chr", "--copy", "3", "--to", "1"} << 2
                                               << QByteArray("--copy takes FROM:COUNT") << "12345678";
        QTest::newRow("count of none") << A{"tiles", "bank.chr", "--copy", "3:0", "--to", "1"} << 2
                                       << QByteArray("--copy takes FROM:COUNT") << "12345678";
        // Decimal numbering starts at 1, so 0 is refused.
        QTest::newRow("tile 0 in decimal") << A{"tiles", "bank.chr", "--swap", "0:2", "--count", "1"} << 2
                                           << QByteArray("--swap takes A:B") << "12345678";
        QTest::newRow("copy without --to")
            << A{"tiles", "bank.chr", "--copy", "1:2"} << 2 << QByteArray("give --to N.") << "12345678";
        QTest::newRow("swap without --count")
            << A{"tiles", "bank.chr", "--swap", "1:3"} << 2 << QByteArray("give --count N.") << "12345678";
        QTest::newRow("two operations") << A{"tiles", "bank.chr", "--copy", "1:2", "--to", "3", "--find-duplicates"}
                                        << 2 << QByteArray("--find-duplicates does not go with --copy") << "12345678";
        QTest::newRow("no operation") << A{"tiles", "bank.chr"} << 2
                                      << QByteArray("give one of --copy FROM:COUNT, --swap A:B or --find-duplicates.")
                                      << "12345678";
        QTest::newRow("--to without --copy") << A{"tiles", "bank.chr", "--swap", "1:3", "--count", "1", "--to", "4"}
                                             << 2 << QByteArray("--to goes with --copy.") << "12345678";
        QTest::newRow("missing file") << A{"tiles", "gone.chr", "--copy", "1:2", "--to", "3"} << 1
                                      << QByteArray("gone.chr: there is no such file.") << "12345678";
    }
    void tilesCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        QFETCH(QString, after);
        // Tile n of the first eight is 16 bytes of the digit n; the others are random.
        QByteArray bank = randomBytes(kChrBank, 26);
        for (int n = 1; n <= 8; ++n)
            bank.replace((n - 1) * kTileBytes, kTileBytes, QByteArray(kTileBytes, char('0' + n)));
        writeFile(path("bank.chr"), bank);
        // Any copy.chr from an earlier row is removed so that its absence can be checked.
        QFile::remove(path("copy.chr"));

        const Run result = run(args);
        QCOMPARE(result.status, status);
        if (err.isEmpty())
            QCOMPARE(result.err, QByteArray());
        else
            QVERIFY2(result.err.contains(err), result.err.constData());
        // Rows with --output check copy.chr; the others check bank.chr in place.
        const bool copy = args.contains("--output");
        const QByteArray written = readFile(path(copy ? "copy.chr" : "bank.chr"));
        if (after.isEmpty()) {
            QVERIFY(!QFile::exists(path("copy.chr")));
        } else {
            QByteArray digits;
            // The first byte of each of the first eight tiles gives its digit. Each tile must then
            // be 16 copies of that digit, so tiles moved whole rather than in pieces.
            for (int n = 0; n < 8; ++n)
                digits += written.at(n * kTileBytes);
            QCOMPARE(QString::fromLatin1(digits), after);
            for (int n = 0; n < 8; ++n)
                QCOMPARE(written.mid(n * kTileBytes, kTileBytes), QByteArray(kTileBytes, digits.at(n)));
            // Everything after tile 8 stays as it was.
            QCOMPARE(written.mid(8 * kTileBytes), bank.mid(8 * kTileBytes));
        }
        if (copy)
            QCOMPARE(readFile(path("bank.chr")), bank);
    }

    // --find-duplicates: the groups of a bank whose other tiles are all different.
    void tilesFindDuplicates_data()
    {
        QTest::addColumn<QStringList>("flips");
        QTest::addColumn<QByteArray>("out");
        // Exact groups are A at 1 and 3, B at 2, 6 and 9, and blank at 5 and 8, one group per
        // line, each in ascending order.
        QTest::newRow("exact copies") << QStringList() << QByteArray("1 3\n2 6 9\n5 8\n");
        // With --flips, right and bottom join A's group. Blank and B look the same under any flip,
        // so their groups do not change.
        QTest::newRow("flipped copies too") << QStringList{"--flips"} << QByteArray("1 3 4 7\n2 6 9\n5 8\n");
    }
    void tilesFindDuplicates()
    {
        QFETCH(QStringList, flips);
        QFETCH(QByteArray, out);
        // A: one pixel of value 1 in the upper left corner; B: all pixels 3.
        const QByteArray a = tileOf({1}), b(kTileBytes, '\xFF');
        // right has its single value-1 pixel at (7, 0) and bottom at (0, 7): they are A mirrored
        // left to right and top to bottom.
        QList<int> right(64, 0), bottom(64, 0);
        right[7] = 1;
        bottom[56] = 1;
        const QByteArray blank(kTileBytes, '\0');
        // Tiles 1–9 are A, B, A, right, blank, B, bottom, blank, B. The remaining 503 tiles are
        // random, and all differ.
        QByteArray bank = a + b + a + tileOf(right) + blank + b + tileOf(bottom) + blank + b;
        bank += randomBytes(kChrBank - bank.size(), 7);
        writeFile(path("dups.chr"), bank);
        const Run result = run(QStringList{"tiles", "dups.chr", "--find-duplicates"} + flips);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, out);
    }

    // pixelwren screen: what it writes, and the refusals that write nothing at all.
    void screenCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err"); // must appear in standard error; empty for none at all
        QTest::addColumn<QList<int>>("sizes"); // of out.chr, out.nam, out.pal; -1 for no file
        using A = QStringList;
        using S = QList<int>;
        // The six options naming all three outputs, appended to most rows.
        const A outs{"--chr", "out.chr", "--nam", "out.nam", "--pal", "out.pal"};
        // 7 tiles of 16 bytes; a nametable of 32 × 30 = 960 tile numbers plus 64 attribute bytes,
        // which is 1024; and 16 palette bytes, four sets of four.
        QTest::newRow("a screen") << A{"screen", "screen.png"} + outs << 0 << QByteArray() << S{7 * 16, 1024, 16};
        QTest::newRow("from tile $80") << A{"screen", "screen.png", "--base", "$80"} + outs << 0 << QByteArray()
                                       << S{7 * 16, 1024, 16};
        // -2 asks only that the file exists, since its RLE size depends on the data.
        QTest::newRow("RLE") << A{"screen", "screen.png", "--rle"} + outs << 0 << QByteArray() << S{7 * 16, -2, 16};
        // 2048 × 16 pixels is 256 × 2 cells, so the nametable is 512 bytes. Without --pal no
        // palette file is written.
        QTest::newRow("256 tiles fit") << A{"screen", "t256.png", "--chr", "out.chr", "--nam", "out.nam"} << 0
                                       << QByteArray() << S{4096, 512, -1};
        QTest::newRow("257 tiles, nothing written")
            << A{"screen", "t257.png"} + outs << 1
            << QByteArray("t257.png: the picture needs 257 tiles, but there is room for 256") << S{-1, -1, -1};
        QTest::newRow("side not a multiple of 8, nothing written")
            << A{"screen", "odd.png"} + outs << 1 << QByteArray("odd.png: the picture is 20x8 pixels") << S{-1, -1, -1};
        // Five areas with three colours each need more than the four sets a palette holds.
        QTest::newRow("five colour sets, nothing written")
            << A{"screen", "five.png"} + outs << 1 << QByteArray("its areas need 5 sets of colours (15 colours")
            << S{-1, -1, -1};
        // Only one set is given, so the 12 pixels of areas 1–4 are approximated. The 10 × 2 cells
        // make a 20-byte nametable.
        QTest::newRow("given sets approximate, and say how many pixels")
            << A{"screen", "five.png", "--palette", "$0F,$01,$02,$03"} + outs << 0
            << QByteArray("five.png: 12 pixels show another colour than drawn") << S{4 * 16, 20, 16};
        QTest::newRow("picture missing") << A{"screen", "gone.png"} + outs << 1
                                         << QByteArray("gone.png: there is no such file.") << S{-1, -1, -1};
        QTest::newRow("not a picture") << A{"screen", "text.txt"} + outs << 1
                                       << QByteArray("text.txt: it is not an image") << S{-1, -1, -1};
        QTest::newRow("no --nam") << A{"screen", "screen.png", "--chr", "out.chr"} << 2
                                  << QByteArray("screen: give --nam OUT.nam.") << S{-1, -1, -1};
        QTest::newRow("a patch format") << A{"screen", "screen.png", "--format", "bps"} + outs << 2
                                        << QByteArray("--format takes raw, asm or c here, not 'bps'") << S{-1, -1, -1};
        QTest::newRow("a colour that is no NES colour")
            << A{"screen", "screen.png", "--palette", "$0F,$40,$10,$30"} + outs << 2
            << QByteArray("--palette takes 4, 8, 12 or 16 NES colour numbers") << S{-1, -1, -1};
        QTest::newRow("kept tile 0") << A{"screen", "screen.png", "--keep", "1,0"} + outs << 2
                                     << QByteArray("--keep takes tile numbers") << S{-1, -1, -1};
        // ./out.chr and out.chr are the same file, so names must be compared as files, not as
        // strings.
        QTest::newRow("two outputs in one file")
            << A{"screen", "screen.png", "--chr", "out.chr", "--nam", "./out.chr"} << 2
            << QByteArray("--chr and --nam name the same file.") << S{-1, -1, -1};
        QTest::newRow("the picture as an output")
            << A{"screen", "screen.png", "--chr", "screen.png", "--nam", "out.nam"} << 2
            << QByteArray("this is screen.png itself") << S{-1, -1, -1};
        // -2 for out.chr means only that it exists; with --sprites no nametable is written here.
        QTest::newRow("sprites") << A{"screen", "screen.png", "--sprites", "--chr", "out.chr", "--pal", "out.pal"} << 0
                                 << QByteArray() << S{-2, -1, 16};
        // The square is drawn from x 128, y 64, far from the picture's top left corner.
        QTest::newRow("a sprite too far for a metasprite")
            << A{"screen", "screen.png", "--sprites", "--meta", "m.bin", "--chr", "out.chr"} << 1
            << QByteArray("the sprite at 128,64 is too far from the top left corner") << S{-1, -1, -1};
        QTest::newRow("a metasprite without sprites") << A{"screen", "screen.png", "--meta", "m.bin"} + outs << 2
                                                      << QByteArray("--meta goes with --sprites.") << S{-1, -1, -1};
    }
    void screenCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        QFETCH(QList<int>, sizes);
        // All pictures are rewritten for each row, and outputs from earlier rows are removed, so
        // -1 really means this row wrote nothing.
        writeFile(path("screen.png"), png(screenPicture()));
        writeFile(path("t256.png"), png(distinctTiles(256)));
        writeFile(path("t257.png"), png(distinctTiles(257)));
        writeFile(path("five.png"), png(fiveColourSets()));
        QImage odd(20, 8, QImage::Format_RGB32);
        odd.fill(Qt::black);
        writeFile(path("odd.png"), png(odd));
        writeFile(path("text.txt"), "hello\n");
        const QStringList outputs{"out.chr", "out.nam", "out.pal"};
        for (const QString& name : outputs)
            QFile::remove(path(name));
        const Run result = run(args);
        QCOMPARE(result.status, status);
        if (err.isEmpty())
            QCOMPARE(result.err, QByteArray());
        else
            QVERIFY2(result.err.contains(err), result.err.constData());
        // sizes follows the order of outputs: -1 means no file, a value of 0 or more is the exact
        // size, and -2 means the file only has to exist.
        for (int i = 0; i < outputs.size(); ++i) {
            if (sizes[i] == -1)
                QVERIFY2(!QFile::exists(path(outputs[i])), qPrintable(outputs[i]));
            else if (sizes[i] >= 0)
                QCOMPARE(QFileInfo(path(outputs[i])).size(), qint64(sizes[i]));
            else
                QVERIFY(QFile::exists(path(outputs[i])));
        }
        // The picture must survive every row, including the one that names it as an output.
        QCOMPARE(readFile(path("screen.png")), png(screenPicture()));
    }

    // The same picture gives the same bytes; asm and C carry them under a
    // label from the file's name; a bank reused gains only the new tiles.
    void screenOutputs()
    {
        writeFile(path("screen.png"), png(screenPicture()));
        const QStringList outs{"--chr", "a.chr", "--nam", "a.nam", "--pal", "a.pal"};
        // Converting the same picture again into other names must give identical bytes in all
        // three outputs.
        QCOMPARE(run(QStringList{"screen", "screen.png"} + outs).status, 0);
        const QByteArray chr = readFile(path("a.chr")), nam = readFile(path("a.nam")), pal = readFile(path("a.pal"));
        QCOMPARE(run(QStringList{"screen", "screen.png", "--chr", "b.chr", "--nam", "b.nam", "--pal", "b.pal"}).status,
                 0);
        QCOMPARE(readFile(path("b.chr")), chr);
        QCOMPARE(readFile(path("b.nam")), nam);
        QCOMPARE(readFile(path("b.pal")), pal);
        // The other twelve bytes, sets 1 to 3, are all $0F.
        QCOMPARE(pal, QByteArray("\x0F\x12\x16\x20\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F\x0F", 16));
        QCOMPARE(nam.left(1), QByteArray(1, '\0')); // the blank tile comes first

        // Labels come from the output's name with the dot turned into an underscore: title.nam
        // gives title_nam and c.h gives c_h.
        QCOMPARE(run({"screen", "screen.png", "--format", "asm", "--chr", "c.s", "--nam", "title.nam"}).status, 0);
        QVERIFY(readFile(path("title.nam")).startsWith("title_nam:\n\t.byte $00,$00,"));
        QCOMPARE(run({"screen", "screen.png", "--format", "c", "--chr", "c.h", "--nam", "title.h"}).status, 0);
        QVERIFY(readFile(path("c.h")).startsWith("const unsigned char c_h[] = {\n\t0x00,"));

        // A bank of two tiles, the second one the screen's white bar: its six other tiles follow.
        const QByteArray bank = QByteArray(16, '\x11') + chr.mid(16, 16);
        // --append-to and --chr name the same bank. Its two tiles stay first and only the six
        // missing tiles follow, 8 × 16 bytes in all.
        writeFile(path("bank.chr"), bank);
        QCOMPARE(run({"screen", "screen.png", "--append-to", "bank.chr", "--chr", "bank.chr", "--nam", "d.nam"}).status,
                 0);
        const QByteArray grown = readFile(path("bank.chr"));
        QCOMPARE(grown.size(), 8 * 16);
        QCOMPARE(grown.left(32), bank);
        // The six new tiles are a.chr's tile 1 (the blank) and tiles 3–7, in a.chr's order. The
        // bar, already tile 2 of the bank, is not added again.
        QCOMPARE(grown.mid(32), chr.left(16) + chr.mid(32));
    }

    // pixelwren arrangement: each row runs one command on game.chr and its
    // project file; a refusal leaves every file as it was and writes nothing.
    void arrangementCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("project"); // the text of game.pixelwren; empty for none
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err"); // must appear in standard error; empty for none at all
        QTest::addColumn<QString>("written"); // the file the command writes, or empty
        using A = QStringList;
        const QByteArray project = arrangementProject();
        // One line per arrangement: its name, its kind and its size in cells, separated by tabs.
        QTest::newRow("list") << A{"arrangement", "list", "game.chr"} << project << 0
                              << QByteArray("hero\tfree\t2x2\ntitle\tnametable\t32x30\n") << QByteArray() << QString();
        // Without game.pixelwren beside game.chr there are no arrangements, so list prints nothing
        // and succeeds.
        QTest::newRow("list with no project file")
            << A{"arrangement", "list", "game.chr"} << QByteArray() << 0 << QByteArray() << QByteArray() << QString();
        QTest::newRow("list of a missing file") << A{"arrangement", "list", "gone.chr"} << project << 1 << QByteArray()
                                                << QByteArray("gone.chr: there is no such file.") << QString();
        QTest::newRow("export") << A{"arrangement", "export", "game.chr", "title", "out.png"} << project << 0
                                << QByteArray() << QByteArray() << "out.png";
        QTest::newRow("export of an unknown name")
            << A{"arrangement", "export", "game.chr", "ghost", "out.png"} << project << 1 << QByteArray()
            << QByteArray("game.chr: it has no arrangement named 'ghost'") << QString();
        QTest::newRow("export with no project file")
            << A{"arrangement", "export", "game.chr", "hero", "out.png"} << QByteArray() << 1 << QByteArray()
            << QByteArray("it has no arrangement named 'hero'") << QString();
        QTest::newRow("export over the file itself")
            << A{"arrangement", "export", "game.chr", "hero", "game.chr"} << project << 1 << QByteArray()
            << QByteArray("this is game.chr itself") << QString();
        QTest::newRow("damaged project file") << A{"arrangement", "export", "game.chr", "hero", "out.png"}
                                              << QByteArray("{\n  \"format\": ") << 1 << QByteArray()
                                              << QByteArray("game.pixelwren: the project file was not read: it is "
                                                            "not JSON text (line 2). Nothing was written.")
                                              << QString();
        // Project version 9 is refused as written by a newer version.
        QTest::newRow("project of a newer version")
            << A{"arrangement", "list", "game.chr"}
            << QByteArray("{\"format\": \"pixelwren-project\", \"version\": 9, \"arrangements\": []}") << 1
            << QByteArray() << QByteArray("written by a newer Pixelwren (project version 9") << QString();
        QTest::newRow("import into a copy")
            << A{"arrangement", "import", "game.chr", "hero", "hero.png", "--output", "copy.chr"} << project << 0
            << QByteArray() << QByteArray() << "copy.chr";
        QTest::newRow("import of a picture of the wrong size")
            << A{"arrangement", "import", "game.chr", "hero", "small.png"} << project << 1 << QByteArray()
            << QByteArray("small.png: the picture is 8x8 pixels, but the arrangement 'hero' is 16x16; nothing was "
                          "written.")
            << QString();
        QTest::newRow("import of no picture")
            << A{"arrangement", "import", "game.chr", "hero", "text.txt"} << project << 1 << QByteArray()
            << QByteArray("text.txt: it is not an image") << QString();
        QTest::newRow("import of an unknown name, into a copy")
            << A{"arrangement", "import", "game.chr", "ghost", "hero.png", "--output", "copy.chr"} << project << 1
            << QByteArray() << QByteArray("no arrangement named 'ghost'") << QString();
        // game.pixelwren is the project file of game.chr, so writing a copy there would replace
        // it.
        QTest::newRow("a copy over the project file")
            << A{"arrangement", "import", "game.chr", "hero", "hero.png", "--output", "game.pixelwren"} << project << 1
            << QByteArray() << QByteArray("pixelwren: game.pixelwren: this is game.pixelwren itself") << QString();
        QTest::newRow("arrangement alone")
            << A{"arrangement"} << project << 2 << QByteArray() << QByteArray("list") << QString();
        QTest::newRow("export without its picture") << A{"arrangement", "export", "game.chr", "hero"} << project << 2
                                                    << QByteArray() << QByteArray("arrangement export: ") << QString();
        // --first belongs to other commands, and arrangement list refuses it.
        QTest::newRow("an option of another command") << A{"arrangement", "list", "game.chr", "--first", "2"} << project
                                                      << 2 << QByteArray() << QByteArray("--first") << QString();
    }
    void arrangementCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, project);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QString, written);
        const QByteArray chr = arrangementBank();
        writeFile(path("game.chr"), chr);
        // The project file is removed first and written back only when the row has text, so rows
        // without a project file really have none.
        QFile::remove(path("game.pixelwren"));
        if (!project.isEmpty())
            writeFile(path("game.pixelwren"), project);
        // hero.png matches the 16x16 hero arrangement. small.png is its top-left 8x8, the wrong
        // size.
        QImage hero(16, 16, QImage::Format_RGB32);
        hero.fill(Qt::black);
        writeFile(path("hero.png"), png(hero));
        writeFile(path("small.png"), png(hero.copy(0, 0, 8, 8)));
        writeFile(path("text.txt"), "hello\n");
        for (const QString& name : QStringList{"out.png", "copy.chr"})
            QFile::remove(path(name));
        const Run result = run(args);
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
        if (err.isEmpty())
            QCOMPARE(result.err, QByteArray());
        else
            QVERIFY2(result.err.contains(err), result.err.constData());
        // In every row, game.chr and the project file (when written) keep their bytes: imports
        // here either go to copy.chr or fail.
        QCOMPARE(readFile(path("game.chr")), chr);
        if (!project.isEmpty())
            QCOMPARE(readFile(path("game.pixelwren")), project);
        // Only the file the row names may exist afterwards.
        for (const QString& name : QStringList{"out.png", "copy.chr"})
            QCOMPARE(QFile::exists(path(name)), name == written);
    }

    // Export gives each cell in its set's indices through its flips; the
    // picture imported unchanged changes nothing; an edit lands in the tile
    // through the flipped cell once both cells showing the tile agree, and a
    // disagreement keeps the first cell and is told.
    void arrangementRoundTrip()
    {
        const QByteArray chr = arrangementBank();
        writeFile(path("game.chr"), chr);
        writeFile(path("game.pixelwren"), arrangementProject());
        QCOMPARE(run({"arrangement", "export", "game.chr", "hero", "hero.png"}).status, 0);
        QImage image;
        QVERIFY(image.loadFromData(readFile(path("hero.png")), "PNG"));
        // Indexed8 lets each pixel be checked by its index: set s uses indices 4s to 4s + 3.
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.size(), QSize(16, 16));
        const QList<int> values = everyValue();
        // Cell (0,0) shows tile 1 in set 0 as is. Cell (1,0) mirrors it, with pixel x at 15 − x,
        // in indices 4–7. Cell (0,1) shows tile 2's stripes in indices 8–11. The empty cell's
        // colour has alpha 0.
        for (int i = 0; i < 64; ++i) {
            const int x = i % 8, y = i / 8;
            QCOMPARE(image.pixelIndex(x, y), values.at(i));
            QCOMPARE(image.pixelIndex(15 - x, y), 4 + values.at(i));
            QCOMPARE(image.pixelIndex(x, 8 + y), 8 + y % 4);
            QCOMPARE(qAlpha(image.color(image.pixelIndex(8 + x, 8 + y))), 0);
        }

        // Importing the export unchanged must leave game.chr byte for byte the same.
        Run result = run({"arrangement", "import", "game.chr", "hero", "hero.png"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(readFile(path("game.chr")), chr);

        // Tile 1's pixel (7,0): the first cell shows it at (7,0), the flipped one at (8,0).
        const int other = (values.at(7) + 1) % 4;
        // values.at(7) is 3, so other is 0. At first only the flipped cell's pixel is changed,
        // which leaves the two cells showing tile 1 in disagreement.
        QImage edited = image;
        edited.setPixel(8, 0, 4 + other);
        writeFile(path("edit.png"), png(edited));
        result = run({"arrangement", "import", "game.chr", "hero", "edit.png"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QByteArray("pixelwren: edit.png: 1 pixel of tiles shown in several cells differed from "
                                        "the first cell, whose pixels were kept.\n"));
        // The first cell wins the disagreement, so the bank is unchanged and one differing pixel
        // is reported.
        QCOMPARE(readFile(path("game.chr")), chr);
        // Now both cells show 0 at tile 1's pixel (7, 0), and the import writes it.
        edited.setPixel(7, 0, other);
        writeFile(path("edit.png"), png(edited));
        QCOMPARE(run({"arrangement", "import", "game.chr", "hero", "edit.png"}).status, 0);
        // The expected bank is tile 1 with pixel 7 set to other, and every other byte as before.
        QList<int> changed = values;
        changed[7] = other;
        QByteArray expected = chr;
        expected.replace(0, kTileBytes, tileOf(changed));
        QCOMPARE(readFile(path("game.chr")), expected);

        // A picture from a paint program comes back by colour: an off colour takes the nearest.
        QImage painted = edited.convertToFormat(QImage::Format_RGB32);
        // (0, 8) lies in the stripes cell, which uses set 2. An off colour there must map back to
        // the value 0 it already had, since the expected bytes stay the same.
        painted.setPixel(0, 8, qRgb(250, 250, 250));
        writeFile(path("paint.png"), png(painted));
        result = run({"arrangement", "import", "game.chr", "hero", "paint.png", "--output", "copy.chr"});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.err.contains("paint.png: 1 pixel had none of its cell's set's colours"),
                 result.err.constData());
        // With --output, the bank stays as it was and copy.chr receives the result.
        QCOMPARE(readFile(path("game.chr")), expected);
        QCOMPARE(readFile(path("copy.chr")), expected);
    }

    // Standard input in, a new file out: FILE stays as it was, and the copy is
    // the whole file with the new tiles, header and PRG data included.
    void importFromStandardInputIntoACopy()
    {
        const QByteArray rom = ines(1, 1, -1);
        writeFile(path("game.nes"), rom);
        const QByteArray tile = tileOf(everyValue());
        // '-' reads the PNG from standard input, and --first 3 places its one tile at 16 + 16384 +
        // 2 × 16 = 16432 in the copy.
        const Run result = run({"import", "game.nes", "-", "--first", "3", "--output", "copy.nes"},
                               png(argbTile(everyValue(), kDefault)));
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.status, 0);
        // game.nes stays as it was, while copy.nes is the whole ROM, header and PRG included, not
        // just its tiles.
        QCOMPARE(readFile(path("game.nes")), rom);
        QByteArray expected = rom;
        expected.replace(kHeader + kPrgBank + 2 * kTileBytes, kTileBytes, tile);
        QCOMPARE(readFile(path("copy.nes")), expected);
    }

    // The export is an indexed PNG whose palette is the colours given, so an
    // editor that keeps indices keeps the values.
    void exportIsIndexedInTheColoursGiven()
    {
        QByteArray chr(kChrBank, '\0');
        chr.replace(0, kTileBytes, tileOf(everyValue()));
        writeFile(path("one.chr"), chr);
        // The four colours are given in lower-case hex. The palette must be exactly those four, in
        // order, each with full alpha.
        const Run result
            = run({"export", "one.chr", "one.png", "--count", "1", "--colors", "010203,040506,070809,0a0b0c"});
        QCOMPARE(result.status, 0);
        QImage image;
        QVERIFY(image.loadFromData(readFile(path("one.png")), "PNG"));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        // A sheet row is 16 tiles wide, 128 pixels, even when it holds a single tile.
        QCOMPARE(image.size(), QSize(128, 8));
        QCOMPARE(image.colorTable(), (QList<QRgb>{0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}));
        const QList<int> values = everyValue();
        // Pixel indices equal tile values, so an editor that keeps indices also keeps the values.
        for (int i = 0; i < 64; ++i)
            QCOMPARE(image.pixelIndex(i % 8, i / 8), values.at(i));
        QCOMPARE(image.pixelIndex(8, 0), 0); // the next cell: tile 2, blank
    }
};

// Builds main() around a QCoreApplication, so the tests themselves need no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
