#include "document.h"
#include "numbers.h"

#include <QTest>

using namespace pw;

namespace {

using Bytes = std::vector<std::uint8_t>;

/// An iNES header with the given PRG and CHR counts and NES 2.0 size high bits.
Bytes header(int prg, int chr, int flags7 = 0, int highBits = 0)
{
    Bytes h{'N',
            'E',
            'S',
            0x1a,
            std::uint8_t(prg),
            std::uint8_t(chr),
            0,
            std::uint8_t(flags7),
            0,
            std::uint8_t(highBits),
            0,
            0,
            0,
            0,
            0,
            0};
    return h;
}

/// Bytes that differ from their neighbours, so a tile read one byte off shows.
void appendPattern(Bytes& bytes, std::int64_t length)
{
    for (std::int64_t i = 0; i < length; ++i)
        bytes.push_back(std::uint8_t((i * 7 + i / 251) & 0xFF));
}

/// A ROM without CHR banks: one PRG bank and 7 bytes more, a partial tile at the end.
Bytes prgOnlyRom()
{
    Bytes bytes = header(1, 0);
    appendPattern(bytes, kPrgBankBytes + 7);
    return bytes;
}

TileBytes bytesAt(const Bytes& file, std::int64_t offset)
{
    TileBytes t{};
    std::copy_n(file.begin() + offset, kTileBytes, t.begin());
    return t;
}

TileBytes marked(int seed)
{
    TileBytes t{};
    for (int i = 0; i < kTileBytes; ++i)
        t[i] = std::uint8_t(0xA0 + seed + i);
    return t;
}

void openAsTiles(Document& doc, const Bytes& file)
{
    MemoryStream stream(file);
    QVERIFY(Opened(doc.open(stream, true)));
}

Bytes wholeOf(const Document& doc)
{
    MemoryStream out;
    const Status status = doc.writeWhole(out);
    if (!status)
        qWarning("failed with code %d", int(status.code));
    return out.bytes();
}

Bytes inPlaceOver(const Document& doc, const Bytes& file)
{
    MemoryStream stream(file);
    const Status status = doc.writeRegion(stream);
    if (!status)
        qWarning("failed with code %d", int(status.code));
    return stream.bytes();
}

} // namespace

class TestRegion : public QObject {
    Q_OBJECT
private slots:
    void regionStarts_data()
    {
        QTest::addColumn<qint64>("start");
        const qint64 length = qint64(prgOnlyRom().size());
        QTest::newRow("0: the header as tiles") << 0ll;
        QTest::newRow("1") << 1ll;
        QTest::newRow("15") << 15ll;
        QTest::newRow("16: where PRG data begins") << 16ll;
        QTest::newRow("last possible") << length - kTileBytes;
    }
    void regionStarts()
    {
        // Tiles are read from the bytes at the region's start, and a save
        // writes exactly the edited tiles there: never past the end, never the
        // partial tile left over.
        QFETCH(qint64, start);
        const Bytes file = prgOnlyRom();
        Document doc;
        openAsTiles(doc, file);
        QVERIFY(doc.setRegion(start, kMaxTiles).ok());
        const std::int32_t total = std::int32_t((qint64(file.size()) - start) / kTileBytes);
        QCOMPARE(doc.location(), start);
        QCOMPARE(doc.total(), total);
        QVERIFY(doc.regionMoved() == (start != kInesHeaderBytes));
        QVERIFY(!doc.isModified());
        for (std::int32_t t : {1, std::min(2, total), total})
            QCOMPARE(doc.bank().tileBytes(t), bytesAt(file, start + (t - 1) * kTileBytes));

        doc.setTileBytes(1, marked(1));
        doc.setTileBytes(total, marked(2));
        Bytes expected = file;
        std::copy_n(marked(1).begin(), kTileBytes, expected.begin() + start);
        std::copy_n(marked(2).begin(), kTileBytes, expected.begin() + start + (total - 1) * kTileBytes);
        QVERIFY(wholeOf(doc) == expected);
        QVERIFY(inPlaceOver(doc, file) == expected);
        QCOMPARE(QString::fromStdString(RegionText(doc.layout())),
                 QString("%1 possible CHRs at %2").arg(total).arg(QString::fromStdString(FormatOffset(start))));
    }

    void refusedStarts_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<bool>("noSuchByte"); // else no whole tile there
        const qint64 length = qint64(prgOnlyRom().size());
        QTest::newRow("before the file") << -1ll << true;
        QTest::newRow("a partial tile only") << length - kTileBytes + 1 << false;
        QTest::newRow("the end") << length << false;
        QTest::newRow("far past the end") << 0x100000000ll << true;
    }
    void refusedStarts()
    {
        // A refused move keeps the region and the edits made in it.
        QFETCH(qint64, start);
        QFETCH(bool, noSuchByte);
        Document doc;
        openAsTiles(doc, prgOnlyRom());
        doc.setTileBytes(3, marked(3));
        const Status status = doc.setRegion(start, kMaxTiles);
        QCOMPARE(status.code, noSuchByte ? Status::Code::NoSuchByte : Status::Code::NoWholeTileAt);
        QCOMPARE(status.numbers[0], start);
        QCOMPARE(doc.location(), kInesHeaderBytes);
        QCOMPARE(doc.bank().tileBytes(3), marked(3));
        QVERIFY(doc.isModified());
    }

    void moveBuildsOnTheLastSave()
    {
        // Saved tiles are part of the file from then on; edits not saved are
        // given up by a move, and the file is never read again for it.
        const Bytes file = prgOnlyRom();
        Document doc;
        openAsTiles(doc, file);
        doc.setTileBytes(2, marked(4));
        doc.markSaved();
        doc.setTileBytes(3, marked(5));
        QVERIFY(doc.setRegion(0, kMaxTiles).ok());
        QVERIFY(!doc.isModified());
        QCOMPARE(doc.bank().tileBytes(3), marked(4)); // byte 32 = old tile 2
        QCOMPARE(doc.bank().tileBytes(4), bytesAt(file, 48));
        Bytes expected = file;
        std::copy_n(marked(4).begin(), kTileBytes, expected.begin() + 32);
        QVERIFY(doc.fileBytes() == expected);

        doc.resetRegion();
        QVERIFY(!doc.regionMoved());
        QCOMPARE(doc.layout().status, doc.openedLayout().status);
        QCOMPARE(doc.bank().tileBytes(2), marked(4));
        QCOMPARE(doc.bank().tileBytes(3), bytesAt(file, 48));
    }

    void totalIsClippedToTheFile()
    {
        // A short region asked for stays short; a long one ends with the file.
        Document doc;
        openAsTiles(doc, prgOnlyRom());
        QVERIFY(doc.setRegion(100, 5).ok());
        QCOMPARE(doc.total(), 5);
        QVERIFY(doc.setRegion(100, kMaxTiles).ok());
        QCOMPARE(doc.total(), std::int32_t((prgOnlyRom().size() - 100) / kTileBytes));
        QVERIFY(!doc.setRegion(100, 0).ok());
    }

    void headerThatPromisesMoreComesBack()
    {
        // An iNES 1.0 header may promise CHR data the file lacks; moving away
        // and back gives the region of opening again, zeros past the end.
        Bytes file = header(1, 1);
        appendPattern(file, kPrgBankBytes + 100);
        Document doc;
        MemoryStream stream(file);
        QVERIFY(Opened(doc.open(stream)));
        QVERIFY(doc.setRegion(0, kMaxTiles).ok());
        QCOMPARE(doc.total(), std::int32_t(file.size() / kTileBytes));
        doc.resetRegion();
        QCOMPARE(doc.total(), 512);
        QCOMPARE(doc.location(), 16 + kPrgBankBytes);
        QCOMPARE(doc.bank().tileBytes(512), TileBytes{});
        QVERIFY(wholeOf(doc) == file);
    }

    void nes2LargePrgSavedByteExact()
    {
        // 257 PRG banks (byte 9's high bits) put the tiles past 4 MiB; reading
        // byte 4 alone would put them over program code.
        Bytes file = header(1, 2, 0x08, 0x01);
        appendPattern(file, 257 * kPrgBankBytes + 2 * kChrBankBytes);
        Document doc;
        MemoryStream stream(file);
        QVERIFY(Opened(doc.open(stream)));
        const std::int64_t start = 16 + 257 * kPrgBankBytes;
        QCOMPARE(doc.location(), start);
        QCOMPARE(doc.total(), 1024);
        QCOMPARE(doc.bank().tileBytes(1), bytesAt(file, start));
        doc.setTileBytes(1, marked(6));
        doc.setTileBytes(1024, marked(7));
        Bytes expected = file;
        std::copy_n(marked(6).begin(), kTileBytes, expected.begin() + start);
        std::copy_n(marked(7).begin(), kTileBytes, expected.end() - kTileBytes);
        QVERIFY(wholeOf(doc) == expected);
        QVERIFY(inPlaceOver(doc, file) == expected);
    }

    void prgTilesKeepTheHeaderName()
    {
        Bytes file = header(1, 0, 0x08);
        appendPattern(file, kPrgBankBytes);
        Document doc;
        openAsTiles(doc, file);
        QVERIFY(doc.layout().prgTiles);
        QCOMPARE(HeaderName(doc.layout().header), std::string("NES 2.0"));
        QCOMPARE(RegionText(doc.layout()), std::string("1024 possible CHRs at $10"));
    }
};

QTEST_APPLESS_MAIN(TestRegion)
#include "test_region.moc"
