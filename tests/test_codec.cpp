/*
 * Tests the CHR tile codec, the tile bank and its buffers, and the detection of where the tiles
 * sit in a file. Decoding turns two 8-byte bit planes into 64 pixel values of 0-3, and encoding
 * must give the same 16 bytes back. TileBank numbers its tiles from 1 and keeps slot 0 at zero,
 * and Document fills the bank from a stream using the layout that DetectLayout finds. Large
 * ByteBuffer allocations are checked through an advice hook that the test installs and then
 * clears.
 */
#include "chr.h"
#include "document.h"
#include "fixtures.h"
#include "layout.h"
#include "stream.h"

#include <QTest>

using namespace pw;

namespace {

// Builds a 16-byte tile whose bytes are all 0 except the listed (index, value) pairs; each index
// must be 0-15, since b[i] is not bounds-checked.
std::vector<std::uint8_t> bytes16(std::initializer_list<std::pair<int, int>> set)
{
    std::vector<std::uint8_t> b(16, 0);
    for (auto [i, v] : set)
        b[i] = std::uint8_t(v);
    return b;
}

} // namespace

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    // Each row: the tile bytes, and the pixels that are not 0 as (x, y, value).
    void decode_data()
    {
        QTest::addColumn<std::vector<std::uint8_t>>("bytes");
        QTest::addColumn<QList<QList<int>>>("lit");
        QTest::newRow("all zero") << bytes16({}) << QList<QList<int>>{};
        // Bytes 0-7 are plane 0 and bytes 8-15 plane 1, one byte per row with the high bit at x =
        // 0. So 128 in byte 0 lights (0, 0) with 1, and 1 in byte 8 lights (7, 0) with 2: plane 1
        // gives the high bit of the value.
        QTest::newRow("plane 0 msb, plane 1 lsb of row 0")
            << bytes16({{0, 128}, {8, 1}}) << QList<QList<int>>{{0, 0, 1}, {7, 0, 2}};
        // Bit 0 of byte 3 and bit 0 of byte 11 both fall on x = 7 of row 3, so the two planes add
        // up to 3.
        QTest::newRow("both planes at row 3 column 7") << bytes16({{3, 1}, {11, 1}}) << QList<QList<int>>{{7, 3, 3}};
        // Byte 15 is row 7 of plane 1, and 0x80 is its leftmost pixel, which gives 2 at (0, 7).
        QTest::newRow("bottom row of plane 1") << bytes16({{15, 0x80}}) << QList<QList<int>>{{0, 7, 2}};
    }
    void decode()
    {
        QFETCH(std::vector<std::uint8_t>, bytes);
        QFETCH(QList<QList<int>>, lit);
        // Pixels that are not listed stay 0, so the expected tile is built from the lit list
        // alone.
        TilePixels expected{};
        for (const auto& p : lit)
            expected[pixelIndex(p[0], p[1])] = p[2];
        TilePixels pixels{};
        DecodeCHR(bytes.data(), pixels.data());
        QCOMPARE(pixels, expected);

        // Encoding the decoded pixels must give back the original bytes, so every row also tests
        // EncodeCHR.
        std::uint8_t again[16];
        EncodeCHR(pixels.data(), again);
        QCOMPARE(std::vector<std::uint8_t>(again, again + 16), bytes);
    }

    void allOnesDecodeToThree()
    {
        std::uint8_t bytes[16];
        // With every bit of both planes set, each pixel takes 1 from plane 0 and 2 from plane 1.
        std::fill(std::begin(bytes), std::end(bytes), 255);
        TilePixels pixels{};
        DecodeCHR(bytes, pixels.data());
        QVERIFY(std::all_of(pixels.begin(), pixels.end(), [](int v) { return v == 3; }));
    }

    void everyByteRoundTrips()
    {
        // Every value in every position of both planes survives decode + encode.
        for (int position = 0; position < 16; ++position)
            for (int value = 0; value < 256; ++value) {
                // Each tile has one non-zero byte, so a wrong bit or a wrong plane in either
                // direction shows as a mismatch at that position.
                std::uint8_t bytes[16] = {};
                bytes[position] = std::uint8_t(value);
                TilePixels pixels{};
                DecodeCHR(bytes, pixels.data());
                std::uint8_t again[16];
                EncodeCHR(pixels.data(), again);
                QVERIFY2(std::equal(bytes, bytes + 16, again),
                         qPrintable(QString("byte %1 = %2").arg(position).arg(value)));
            }
    }

    void bankSlotZeroStaysEmpty()
    {
        TileBank bank;
        // A fresh bank holds no tiles, yet the bytes of slot 0 can still be read.
        QCOMPARE(bank.total(), 0);
        QVERIFY(std::all_of(bank.bytes(0), bank.bytes(0) + kTileBytes, [](int v) { return v == 0; }));
        bank.resize(3);
        // Filling the whole region with 0xFF must not reach slot 0, which lies outside region().
        std::fill_n(bank.region(), bank.regionSize(), std::uint8_t(0xFF));
        QVERIFY(std::all_of(bank.bytes(0), bank.bytes(0) + kTileBytes, [](int v) { return v == 0; }));
        // Tile 3 is the last tile after resize(3) and is all 0xFF, so its bottom-right pixel reads
        // 3.
        QCOMPARE(bank.at(3, 7, 7), 3);
        // contains accepts only 1 to total(), so both 0 and 4 are outside a bank of 3.
        QVERIFY(!bank.contains(0));
        QVERIFY(!bank.contains(4));
    }

    void shortRegionReadsAsZero()
    {
        // A header that promises a CHR bank, followed by 1.5 tiles of 0xFF: the
        // rest of tile 2 and all of tile 3 are 0.
        const QByteArray rom = fixtures::ines(1, 1).left(16 + 16384) + QByteArray(24, char(0xFF));
        // The file is the 16-byte header, one 16384-byte PRG bank and 24 bytes of 0xFF. Tile 1
        // therefore gets 16 bytes, tile 2 gets 8 and tile 3 gets none.
        MemoryStream stream(std::vector<std::uint8_t>(rom.begin(), rom.end()));
        Document doc;
        QVERIFY(Opened(doc.open(stream)));
        // The tile count comes from the header's single CHR bank, 8192 / 16 = 512, and not from
        // the bytes actually present.
        QCOMPARE(doc.total(), 512);
        QCOMPARE(doc.bank().at(1, 0, 7), 3);
        // Tile 2 has its plane 0 but not its plane 1: every pixel is 1.
        QCOMPARE(doc.bank().at(2, 0, 0), 1);
        QCOMPARE(doc.bank().at(2, 7, 7), 1);
        // Tile 3 lies wholly past the end of the file, so it reads 0.
        QCOMPARE(doc.bank().at(3, 4, 4), 0);

        // Regression: tiles that start past the end of the file, with nothing
        // of the region read at all.
        const QByteArray header = fixtures::ines(1, 1).left(16);
        // Only the header is present, so the region starts exactly at the end of the stream.
        MemoryStream headerOnly(std::vector<std::uint8_t>(header.begin(), header.end()));
        Document past;
        QVERIFY(Opened(past.open(headerOnly)));
        QCOMPARE(past.total(), 512);
        QCOMPARE(past.bank().at(1, 0, 0), 0);
        // The first and the last of the 512 promised tiles both read 0.
        QCOMPARE(past.bank().at(512, 7, 7), 0);
    }

    void largeBankKeepsEveryTile()
    {
        // Resizing and copying the largest file's bank keeps every tile.
        constexpr std::int32_t kLargest = 130560;
        // 130560 tiles is 255 CHR banks of 512 tiles, the total of the largest ines row in
        // layout_data, so this region is about 2 MB.
        std::vector<std::uint8_t> region(std::size_t(kLargest) * 16);
        for (std::size_t i = 0; i < region.size(); ++i)
            region[i] = std::uint8_t(i * 7 + i / 16);
        TileBank bank;
        bank.resize(kLargest);
        std::copy(region.begin(), region.end(), bank.region());
        QVERIFY(fixtures::regionBytes(bank) == region);

        // The copy must hold its own bytes: the resizes below change the original, yet the last
        // check still finds the full region in the copy.
        const TileBank copy = bank;
        QVERIFY(copy == bank);
        bank.resize(2);
        QCOMPARE(bank.at(2, 7, 7), 0);
        // Shrinking and then growing must not bring the old bytes back: after the bank grows back
        // to kLargest, its last tile reads 0.
        bank.resize(kLargest);
        QCOMPARE(bank.at(kLargest, 7, 7), 0);
        QVERIFY(fixtures::regionBytes(copy) == region);
    }

    void largeBlocksAreAlignedAndAdvised_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("large");
        QTest::newRow("small") << qint64(4096) << false;
        QTest::newRow("just under") << qint64(kLargeBlockBytes - 1) << false;
        // Large treatment starts at kLargeBlockBytes itself; one byte less stays a normal
        // allocation.
        QTest::newRow("exactly") << qint64(kLargeBlockBytes) << true;
        // The largest ROM's bank: its last large page holds 16 bytes.
        QTest::newRow("largest bank") << qint64(2 * kLargeBlockBytes + 16) << true;
    }

    void largeBlocksAreAlignedAndAdvised()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, large);
        // The hook is a captureless lambda, so what it records has to live in a static, which is
        // cleared for each data row.
        static std::vector<std::pair<void*, std::size_t>> advised;
        advised.clear();
        SetLargeBlockAdvice([](void* block, std::size_t size) { advised.emplace_back(block, size); });
        {
            // The buffer is filled with 0xA5, so its last byte shows that the whole requested
            // length was initialised.
            ByteBuffer buffer(static_cast<std::size_t>(bytes), std::uint8_t(0xA5));
            QCOMPARE(buffer.back(), std::uint8_t(0xA5));
            if (large) {
                // A large buffer starts on a kLargeBlockBytes boundary and is advised exactly
                // once, starting from its first byte.
                QCOMPARE(reinterpret_cast<std::uintptr_t>(buffer.data()) % kLargeBlockBytes, std::uintptr_t(0));
                QCOMPARE(advised.size(), std::size_t(1));
                QCOMPARE(advised[0].first, static_cast<void*>(buffer.data()));
                // The advice covers whole large pages, the buffer's last one too.
                QCOMPARE(advised[0].second % kLargeBlockBytes, std::size_t(0));
                // For the largest bank, 2 * kLargeBlockBytes + 16 bytes must be advised as three
                // whole pages.
                QVERIFY(advised[0].second >= std::size_t(bytes));
            } else {
                QVERIFY(advised.empty());
            }
        }
        // Removing the hook stops later tests from writing to this test's static list.
        SetLargeBlockAdvice(nullptr);
    }

    void layout_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("status");
        using K = Layout::Kind;
        const QByteArray nes("NES\x1a", 4);
        // An empty file still counts as raw, with 0 tiles and the status "0 CHRs".
        QTest::newRow("empty file is raw, no tiles") << QByteArray() << 0ll << int(K::Raw) << 0 << 0 << "0 CHRs";
        QTest::newRow("raw 8192") << QByteArray(16, 'x') << 8192ll << int(K::Raw) << 0 << 512 << "512 CHRs";
        // 8193 bytes is not recognised, although 8192 bytes and 16 MiB are both accepted as raw.
        QTest::newRow("raw 8193 refused") << QByteArray(16, 'x') << 8193ll << int(K::NotRecognised) << 0 << 0 << "";
        // iNES tiles start after the 16-byte header and the PRG banks, 16 + 1 * 16384 = 16400, and
        // each CHR bank holds 512 tiles.
        QTest::newRow("ines 1 prg 1 chr") << nes + "\x01\x01" << 32784ll << int(K::Ines) << 16400 << 512 << "512 CHRs";
        // The length is 0 here: for an iNES header, the location and the total come from the
        // header bytes alone.
        QTest::newRow("ines 2 prg 4 chr") << nes + "\x02\x04" << 0ll << int(K::Ines) << 32784 << 2048 << "2048 CHRs";
        // The letters of the signature match in any case, while the fourth byte must still be 0x1a
        // (see the byte 26 row).
        QTest::newRow("lower-case signature")
            << QByteArray("nes\x1a\x01\x01", 6) << 5ll << int(K::Ines) << 16400 << 512 << "512 CHRs";
        QTest::newRow("mixed-case signature")
            << QByteArray("nEs\x1a\x00\x02", 6) << 5ll << int(K::Ines) << 16 << 1024 << "1024 CHRs";
        // Flag 0x04 adds a 512-byte trainer, 16400 + 512 = 16912, while the complementary 0xfb in
        // the next row leaves the offset alone.
        QTest::newRow("trainer moves the tiles 512 bytes")
            << QByteArray("NES\x1a\x01\x01\x04", 7) << 0ll << int(K::Ines) << 16912 << 512 << "512 CHRs";
        QTest::newRow("other flags keep the offset")
            << QByteArray("NES\x1a\x01\x01\xfb", 7) << 0ll << int(K::Ines) << 16400 << 512 << "512 CHRs";
        // With only the four signature bytes, no CHR banks are counted: the kind is InesNoChr,
        // nothing is located and the status is empty.
        QTest::newRow("signature only: no chr banks") << nes << 4ll << int(K::InesNoChr) << 0 << 0 << "";
        // 255 PRG banks and 255 CHR banks put the tiles at 16 + 255 * 16384, and there are 255 *
        // 512 = 130560 of them.
        QTest::newRow("largest ines") << nes + "\xff\xff" << 0ll << int(K::Ines) << 16 + 255 * 16384 << 130560
                                      << "130560 CHRs";
        QTest::newRow("signature without byte 26 is not ines")
            << QByteArray("NES\x1b", 4) << 8192ll << int(K::Raw) << 0 << 512 << "512 CHRs";
        // 16 MiB is 1048576 tiles of 16 bytes; one bank more is TooLarge rather than
        // NotRecognised.
        QTest::newRow("raw of 16 MiB is the limit")
            << QByteArray(16, 0) << 16777216ll << int(K::Raw) << 0 << 1048576 << "1048576 CHRs";
        QTest::newRow("raw over 16 MiB refused")
            << QByteArray(16, 0) << 16777216ll + 8192 << int(K::TooLarge) << 0 << 0 << "";
    }
    void layout()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, length);
        QFETCH(int, kind);
        QFETCH(int, location);
        QFETCH(int, total);
        QFETCH(QString, status);
        // Only the head bytes are passed, with the file length given separately, so a row can
        // describe a long file without building it.
        const Layout l = DetectLayout(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size(), length);
        QCOMPARE(int(l.kind), kind);
        QCOMPARE(l.location, location);
        QCOMPARE(l.total, total);
        QCOMPARE(QString::fromStdString(l.status), status);
    }

    void prgAsTiles_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("total");
        // Everything after the 16-byte header is read as tiles, 32768 / 16 = 2048.
        QTest::newRow("16 + 32768") << 16ll + 32768 << 2048;
        QTest::newRow("shorter than 32 bytes") << 31ll << 0;
        QTest::newRow("header only") << 16ll << 0;
        // The 40 bytes after the header hold two whole tiles, and the remaining 8 bytes are
        // dropped.
        QTest::newRow("trailing partial tile dropped") << 16ll + 40 << 2;
        // A file shorter than its own header gives 0 tiles, never a negative count.
        QTest::newRow("shorter than a header") << 5ll << 0;
    }
    void prgAsTiles()
    {
        QFETCH(qint64, length);
        QFETCH(int, total);
        const Layout l = PrgAsTilesLayout(length);
        // The location is 16 in every row, whatever the length.
        QCOMPARE(l.location, 16);
        QCOMPARE(l.total, total);
        QCOMPARE(QString::fromStdString(l.status), QString("%1 possible CHRs").arg(total));
    }

    // One tile beyond kMaxTiles after the header is refused as TooLarge.
    void prgAsTilesOverLimit() { QCOMPARE(PrgAsTilesLayout(16 + 16ll * (kMaxTiles + 1)).kind, Layout::Kind::TooLarge); }
};

QTEST_APPLESS_MAIN(TestCodec)
#include "test_codec.moc"
