/*
 * Checks how DetectLayout classifies a ROM header against a claimed file length: raw CHR, iNES,
 * archaic iNES or NES 2.0, and whether the tiles load, are missing, are too large or are cut
 * short. Each row of the main table feeds header bytes and a length through detect, and layout
 * compares the kind, header name, tile location, tile count, PRG size and CHR size. Further tables
 * probe the exponent size form at the edge of 64 bits and the wording of the cut-short problem.
 */
#include "layout.h"
#include "problems.h"

#include <QTest>

using namespace pw;

namespace {

// A 16-byte iNES header: the signature, then the given (index, value) bytes, the rest 0.
QByteArray header(std::initializer_list<std::pair<int, int>> set)
{
    QByteArray b(16, 0);
    b.replace(0, 4, QByteArray("NES\x1a", 4));
    for (auto [i, v] : set)
        b[i] = char(v);
    return b;
}

// The byte count and the file length are passed separately, so a row can hand over fewer than 16
// header bytes, or claim a file far larger than the bytes it builds, without any file on disk.
Layout detect(const QByteArray& head, qint64 length)
{
    return DetectLayout(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size(), length);
}

// In the NES 2.0 standard, byte 7 with bits 2-3 set to binary 10 marks a NES 2.0 header; 0x0c
// (binary 11) is read as archaic iNES instead.
constexpr int kNes2 = 0x08;
constexpr qint64 kPrg = kPrgBankBytes;
constexpr qint64 kChr = kChrBankBytes;

} // namespace

class TestHeaders : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("headerName");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("total");
        QTest::addColumn<qulonglong>("prgBytes");
        QTest::addColumn<qulonglong>("chrBytes");
        using K = Layout::Kind;
        const qulonglong beyond = kSizeBeyondReach;

        // Sixteen bytes without the signature and a length of one 8 KiB bank read as raw CHR: 8192
        // / 16 = 512 tiles starting at offset 0.
        QTest::newRow("raw") << QByteArray(16, 'x') << kChr << int(K::Raw) << "raw CHR" << 0 << 512 << 0ull
                             << qulonglong(kChr);
        // One 16 KiB PRG bank and one 8 KiB CHR bank put the tiles at 16 + 16384 = 16400, and iNES
        // 1.0 still loads when the file is only 20 bytes long.
        QTest::newRow("ines 1.0, file shorter than the header says, loads")
            << header({{4, 1}, {5, 1}}) << 20ll << int(K::Ines) << "iNES" << 16400 << 512 << 16384ull << 8192ull;
        QTest::newRow("ines 1.0, garbage in 8-11 is not read")
            << header({{4, 1}, {5, 1}, {8, 0xff}, {9, 0xff}, {10, 0xff}, {11, 0xff}}) << 0ll << int(K::Ines) << "iNES"
            << 16400 << 512 << 16384ull << 8192ull;
        // With text in bytes 7-15 the header counts as archaic iNES, and only the bank counts in
        // bytes 4 and 5 are used.
        QTest::newRow("archaic: a ripper's name in 7-15")
            << header({{4, 1}, {5, 1}}).left(7) + "DiskDude!" << 0ll << int(K::Ines) << "archaic iNES" << 16400 << 512
            << 16384ull << 8192ull;
        QTest::newRow("archaic: format bits 11 are not NES 2.0")
            << header({{4, 1}, {5, 1}, {7, 0x0c}, {9, 0xff}}) << 0ll << int(K::Ines) << "archaic iNES" << 16400 << 512
            << 16384ull << 8192ull;
        // A nonzero byte 15 alone makes the header archaic; 2 PRG and 4 CHR banks give 16 + 32768
        // = 32784 and 4 × 512 = 2048 tiles.
        QTest::newRow("archaic: only byte 15 set") << header({{4, 2}, {5, 4}, {15, 1}}) << 0ll << int(K::Ines)
                                                   << "archaic iNES" << 32784 << 2048 << 32768ull << 32768ull;

        // The low nibble of byte 9 holds the high bits of the PRG bank count: 0x1 with byte 4 = 1
        // gives 0x101 = 257 banks.
        QTest::newRow("nes2 prg high bits")
            << header({{4, 1}, {5, 1}, {7, kNes2}, {9, 0x01}}) << 16 + 257 * kPrg + kChr << int(K::Ines) << "NES 2.0"
            << int(16 + 257 * kPrg) << 512 << qulonglong(257 * kPrg) << 8192ull;
        QTest::newRow("nes2 chr high bits")
            << header({{4, 1}, {5, 2}, {7, kNes2}, {9, 0x10}}) << 16 + kPrg + 258 * kChr << int(K::Ines) << "NES 2.0"
            << 16400 << 258 * 512 << 16384ull << qulonglong(258 * kChr);
        // A nibble of 0xF selects the exponent form, with the byte as exponent << 2 | m and a size
        // of 2^exponent × (2m + 1): here 2^10 × 3 = 3072.
        QTest::newRow("nes2 prg as 2^10 x 3")
            << header({{4, (10 << 2) | 1}, {5, 1}, {7, kNes2}, {9, 0x0f}}) << 16 + 3072 + kChr << int(K::Ines)
            << "NES 2.0" << 16 + 3072 << 512 << 3072ull << 8192ull;
        // 2^3 × 7 = 56 CHR bytes hold three whole 16-byte tiles, and the remaining 8 bytes are not
        // counted.
        QTest::newRow("nes2 chr as 2^3 x 7: whole tiles only")
            << header({{4, 1}, {5, (3 << 2) | 3}, {7, kNes2}, {9, 0xf0}}) << 16 + kPrg + 56 << int(K::Ines) << "NES 2.0"
            << 16400 << 3 << 16384ull << 56ull;
        // Bit 0x04 of byte 6 adds a 512-byte trainer before PRG: 16 + 512 + 16384 = 16912.
        QTest::newRow("nes2 trainer") << header({{4, 1}, {5, 1}, {6, 0x04}, {7, kNes2}}) << 16 + 512 + kPrg + kChr
                                      << int(K::Ines) << "NES 2.0" << 16912 << 512 << 16384ull << 8192ull;
        QTest::newRow("nes2 no chr") << header({{4, 1}, {7, kNes2}}) << 16 + kPrg << int(K::InesNoChr) << "NES 2.0" << 0
                                     << 0 << 16384ull << 0ull;
        // 0x801 = 2049 CHR banks, that is 2049 × 512 tiles, are TooLarge even though the length
        // covers them, so location and total stay 0.
        QTest::newRow("nes2 chr over kMaxTiles")
            << header({{4, 1}, {5, 0x01}, {7, kNes2}, {9, 0x80}}) << 16 + kPrg + 0x801 * kChr << int(K::TooLarge)
            << "NES 2.0" << 0 << 0 << 16384ull << qulonglong(0x801 * kChr);
        // A PRG of 2^31 bytes puts the tiles past 2 GiB, which is TooLarge although the length
        // reaches them.
        QTest::newRow("nes2 tiles past 2 GiB")
            << header({{4, 31 << 2}, {5, 1}, {7, kNes2}, {9, 0x0f}}) << 16 + (1ll << 31) + kChr << int(K::TooLarge)
            << "NES 2.0" << 0 << 0 << (1ull << 31) << 8192ull;

        // Unlike iNES 1.0, a NES 2.0 header needs its whole size: one byte missing makes the file
        // CutShort.
        QTest::newRow("nes2 one byte short") << header({{4, 1}, {5, 1}, {7, kNes2}}) << 16 + kPrg + kChr - 1
                                             << int(K::CutShort) << "NES 2.0" << 0 << 0 << 16384ull << 8192ull;
        QTest::newRow("nes2 trainer counts toward the size")
            << header({{4, 1}, {5, 1}, {6, 0x04}, {7, kNes2}}) << 16 + kPrg + kChr << int(K::CutShort) << "NES 2.0" << 0
            << 0 << 16384ull << 8192ull;
        QTest::newRow("nes2 no chr, prg cut short")
            << header({{4, 2}, {7, kNes2}}) << 16 + kPrg << int(K::CutShort) << "NES 2.0" << 0 << 0 << 32768ull << 0ull;
        // Exponent 63 with multiplier 7 overflows 64 bits, so chrBytes reports kSizeBeyondReach.
        QTest::newRow("nes2 2^63 x 7 is beyond 64 bits")
            << header({{4, 1}, {5, 0xff}, {7, kNes2}, {9, 0xf0}}) << 16 + kPrg << int(K::CutShort) << "NES 2.0" << 0
            << 0 << 16384ull << beyond;
        // Eight bytes still include byte 7, so the header is recognised as NES 2.0, and an 8-byte
        // file is CutShort.
        QTest::newRow("nes2 marker in a file of 8 bytes")
            << header({{4, 1}, {5, 1}, {7, kNes2}}).left(8) << 8ll << int(K::CutShort) << "NES 2.0" << 0 << 0
            << 16384ull << 8192ull;
    }
    void layout()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, length);
        QFETCH(int, kind);
        QFETCH(QString, headerName);
        QFETCH(int, location);
        QFETCH(int, total);
        QFETCH(qulonglong, prgBytes);
        QFETCH(qulonglong, chrBytes);
        const Layout l = detect(head, length);
        QCOMPARE(int(l.kind), kind);
        QCOMPARE(QString::fromStdString(HeaderName(l.header)), headerName);
        QCOMPARE(l.location, location);
        QCOMPARE(l.total, total);
        QCOMPARE(qulonglong(l.prgBytes), prgBytes);
        QCOMPARE(qulonglong(l.chrBytes), chrBytes);
        // Only loadable kinds are checked for a status, which names the tile count, such as "512
        // CHRs".
        if (l.kind == Layout::Kind::Ines || l.kind == Layout::Kind::Raw)
            QCOMPARE(QString::fromStdString(l.status), QString("%1 CHRs").arg(total));
    }

    // The exponent form at its edges: 2^63 x 1 still fits in 64 bits, 2^63 x 3 does not.
    void largestExponentSizes_data()
    {
        QTest::addColumn<int>("chrByte");
        QTest::addColumn<qulonglong>("chrBytes");
        QTest::newRow("2^63 x 1") << ((63 << 2) | 0) << (1ull << 63);
        QTest::newRow("2^62 x 3") << ((62 << 2) | 1) << (3ull << 62);
        QTest::newRow("2^63 x 3") << ((63 << 2) | 1) << qulonglong(kSizeBeyondReach);
        QTest::newRow("2^62 x 5") << ((62 << 2) | 2) << qulonglong(kSizeBeyondReach);
    }
    void largestExponentSizes()
    {
        QFETCH(int, chrByte);
        QFETCH(qulonglong, chrBytes);
        // PRG is 0 and the claimed length is 2^40, so every row, even 2^63 × 1, ends CutShort;
        // only chrBytes tells a fitting size from an overflowing one.
        const Layout l = detect(header({{5, chrByte}, {7, kNes2}, {9, 0xf0}}), 1ll << 40);
        QCOMPARE(qulonglong(l.chrBytes), chrBytes);
        QCOMPARE(l.kind, Layout::Kind::CutShort);
    }

    void cutShortMessage_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("message");
        // 25,104 = 16 header + 512 trainer + 16384 PRG + 8192 CHR.
        QTest::newRow("one bank each, trainer")
            << header({{4, 1}, {5, 1}, {6, 0x04}, {7, kNes2}}) << 16400ll
            << "it is cut short: its NES 2.0 header needs 25,104 bytes, but the file has 16,400 bytes";
        // An unreachable size is worded as more than 2^64 − 1 bytes.
        QTest::newRow("beyond 64 bits") << header({{5, 0xff}, {7, kNes2}, {9, 0xf0}}) << 16ll
                                        << "it is cut short: its NES 2.0 header needs more than "
                                           "18,446,744,073,709,551,615 bytes, but the file has 16 bytes";
    }
    void cutShortMessage()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, length);
        QFETCH(QString, message);
        const Layout l = detect(head, length);
        QCOMPARE(l.kind, Layout::Kind::CutShort);
        QCOMPARE(messages::problem(LayoutProblem(l, length)), message);
    }
};

// Runs the test slots without creating a QApplication instance.
QTEST_APPLESS_MAIN(TestHeaders)
#include "test_headers.moc"
