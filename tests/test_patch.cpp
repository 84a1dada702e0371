// IPS and BPS patches: made and applied back, applied from bytes written by
// hand after the formats, and refused when damaged.
#include "patch.h"

#include <QTest>

#include <functional>
#include <random>

using namespace pw;

namespace {

using ByteVector = std::vector<std::uint8_t>;
using Edit = std::function<void(ByteVector&)>;

// The offset whose three big-endian bytes are the IPS end mark "EOF", so a record starting here
// would be read as the end of the patch; the rows below change data at or around it.
constexpr std::size_t kEofOffset = 0x454F46;

// The fixed seed makes each run produce the same bytes. Each byte keeps only the low 8 bits of a
// 32-bit generator output.
ByteVector randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    ByteVector bytes(size);
    for (auto& b : bytes)
        b = std::uint8_t(random());
    return bytes;
}

// Copies the characters without the terminating zero, so text("PATCH") is five bytes.
ByteVector text(const char* s)
{
    return ByteVector(s, s + std::strlen(s));
}

// Values are truncated to a byte, which lets the tables use character literals and plain numbers
// together.
void append(ByteVector& bytes, std::initializer_list<int> values)
{
    for (int v : values)
        bytes.push_back(std::uint8_t(v));
}

// Writes the CRC least significant byte first, the byte order of the BPS footer.
void appendCrc(ByteVector& bytes, std::uint32_t crc)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(std::uint8_t(crc >> (8 * i)));
}

/// A BPS patch from its parts, with the patch CRC made to match.
ByteVector bps(std::initializer_list<int> head, const ByteVector& actions, std::uint32_t sourceCrc,
               std::uint32_t targetCrc)
{
    ByteVector patch = text("BPS1");
    append(patch, head);
    patch.insert(patch.end(), actions.begin(), actions.end());
    appendCrc(patch, sourceCrc);
    appendCrc(patch, targetCrc);
    // The patch CRC covers every byte before it, including the source and target CRCs just
    // written, so it must be appended last.
    appendCrc(patch, Crc32(patch));
    return patch;
}

const ByteVector kSource = text("abcd");
const ByteVector kTarget = text("abXbca");

/// "abcd" into "abXbca": two bytes read from the source, one from the patch,
/// two copied from source offset 1, and one copied from the start of the target.
ByteVector handBps(const ByteVector& actions)
{
    // The head numbers mean source size 4 (0x84), target size 6 (0x86) and no metadata (0x80).
    return bps({0x84, 0x86, 0x80}, actions, Crc32(kSource), Crc32(kTarget));
}
// Action number is (length - 1) << 2 | kind. 0x84 = 4 reads 2 source bytes "ab". 0x81 = 1 takes 1
// literal 'X'. 0x86 = 6 copies 2 from the source at offset +1 (0x82 = 2 → +1) "bc". 0x83 = 3
// copies 1 from the target at offset +0 (0x80) "a".
const ByteVector kHandActions{0x84, 0x81, 'X', 0x86, 0x82, 0x83, 0x80};

} // namespace

// Registering these types lets QTest data columns hold them.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(ByteVector)
Q_DECLARE_METATYPE(Status::Code)

class TestPatch : public QObject {
    Q_OBJECT
private slots:
    // 0xCBF43926 is the standard CRC-32 check value for the ASCII digits 1 to 9.
    void crc() { QCOMPARE(Crc32(text("123456789")), 0xCBF43926u); }

    void roundTrip_data()
    {
        QTest::addColumn<std::size_t>("size");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("ipsLimit"); // the most bytes the IPS patch may take; 0 for no check
        // An unchanged file yields only the IPS magic and end mark: 5 + 3 = 8 bytes.
        QTest::newRow("unchanged") << std::size_t(5000) << Edit([](ByteVector&) {}) << 8;
        // One changed byte costs one record: 5 + (3 offset + 2 size + 1 data) + 3 = 14 bytes.
        QTest::newRow("first byte") << std::size_t(5000) << Edit([](ByteVector& b) { b[0] ^= 1; }) << 14;
        QTest::newRow("last byte") << std::size_t(5000) << Edit([](ByteVector& b) { b.back() ^= 1; }) << 14;
        QTest::newRow("scattered bytes") << std::size_t(70000) << Edit([](ByteVector& b) {
            std::mt19937 random(7);
            for (int k = 0; k < 300; ++k)
                b[random() % b.size()] = std::uint8_t(random());
        }) << 0;
        QTest::newRow("byte at the EOF offset")
            << kEofOffset + 100 << Edit([](ByteVector& b) { b[kEofOffset] ^= 0xFF; }) << 0;
        QTest::newRow("run starting at the EOF offset")
            << kEofOffset + 100 << Edit([](ByteVector& b) { std::fill_n(b.begin() + kEofOffset, 40, 0x11); }) << 0;
        // Changes 0xFFFF + 10 bytes starting 0xFFFF before the EOF offset. One record holds at
        // most 0xFFFF bytes, so the next record would begin exactly at the EOF offset.
        QTest::newRow("record split at the EOF offset") << kEofOffset + 100 << Edit([](ByteVector& b) {
            for (std::size_t i = kEofOffset - 0xFFFF; i < kEofOffset + 10; ++i)
                b[i] ^= 0x80;
        }) << 0;
        // 200000 equal bytes need four RLE records of at most 65535 each, 8 bytes per record: 5 +
        // 32 + 3 = 40.
        QTest::newRow("long run of one byte")
            << std::size_t(300000) << Edit([](ByteVector& b) { std::fill_n(b.begin() + 1000, 200000, 0xFF); }) << 40;
        QTest::newRow("run at the start and end") << std::size_t(3000) << Edit([](ByteVector& b) {
            std::fill_n(b.begin(), 20, 0);
            std::fill_n(b.end() - 20, 20, 0);
        }) << 0;
        // No records, only the 3-byte truncation length after the end mark: 8 + 3 = 11.
        QTest::newRow("shorter") << std::size_t(5000) << Edit([](ByteVector& b) { b.resize(3210); }) << 11;
        QTest::newRow("shorter and changed") << std::size_t(5000) << Edit([](ByteVector& b) {
            b.resize(100);
            b[50] ^= 1;
        }) << 0;
        QTest::newRow("emptied") << std::size_t(5000) << Edit([](ByteVector& b) { b.clear(); }) << 11;
        QTest::newRow("longer") << std::size_t(5000) << Edit([](ByteVector& b) {
            const ByteVector more = randomBytes(3000, 9);
            b.insert(b.end(), more.begin(), more.end());
            b.resize(b.size() + 100000, 0);
        }) << 0;
        QTest::newRow("from nothing") << std::size_t(0) << Edit([](ByteVector& b) { b = randomBytes(999, 3); }) << 0;
        QTest::newRow("bytes inserted") << std::size_t(200000) << Edit([](ByteVector& b) {
            b.insert(b.begin() + 500, 100, 0x42);
            b.insert(b.begin() + 90000, {1, 2, 3});
        }) << 0;
    }
    void roundTrip()
    {
        QFETCH(std::size_t, size);
        QFETCH(Edit, edit);
        QFETCH(int, ipsLimit);
        const ByteVector original = randomBytes(size, 1);
        ByteVector modified = original;
        edit(modified);
        // Each format must detect itself from the patch bytes and rebuild the modified file
        // exactly.
        for (PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
            const Result<ByteVector> made = CreatePatch(format, original, modified);
            QVERIFY(made);
            const ByteVector& patch = made.value;
            QCOMPARE(DetectPatchFormat(patch), format);
            const Result<ByteVector> result = ApplyPatch(patch, original);
            QVERIFY(result);
            QVERIFY2(result.value == modified, format == PatchFormat::Ips ? "IPS" : "BPS");
            if (format == PatchFormat::Ips && ipsLimit > 0)
                QVERIFY2(patch.size() <= std::size_t(ipsLimit), qPrintable(QString::number(patch.size())));
        }
    }

    // Moved data costs a few bytes in BPS, not a copy of everything after it.
    void bpsCopiesMovedData()
    {
        // 400000 bytes with 7 inserted at 1000 leave 399000 shifted bytes. Staying under 200 means
        // they are encoded as a source copy with a new offset.
        const ByteVector original = randomBytes(400000, 2);
        ByteVector modified = original;
        modified.insert(modified.begin() + 1000, 7, 0x42);
        const Result<ByteVector> patch = CreateBps(original, modified);
        QVERIFY(patch);
        QVERIFY2(patch.value.size() < 200, qPrintable(QString::number(patch.value.size())));
    }

    // A patch made without the header applies to headered and headerless copies alike.
    void headerLeftOut()
    {
        ByteVector body = randomBytes(40000, 4);
        // A 16-byte header: the four-byte tag, byte 4 set to 2, the rest zero.
        ByteVector headered = text("NES\x1a");
        headered.resize(16, 0);
        headered[4] = 2;
        headered.insert(headered.end(), body.begin(), body.end());
        ByteVector changed = headered;
        // Index 16 is the first body byte, so this change lies just past the header.
        changed[16] ^= 1;
        changed[30000] ^= 1;
        changed[6] = 0x10; // a header change is left out as well
        for (PatchFormat format : {PatchFormat::Ips, PatchFormat::Bps}) {
            // Created from the headerless body against the headered file, so only the second input
            // has a header to skip.
            const Result<ByteVector> patch = CreatePatch(format, body, changed, {.skipHeader = true});
            QVERIFY(patch);
            const Result<ByteVector> bare = ApplyPatch(patch.value, body, {.skipHeader = true});
            QVERIFY(bare);
            QVERIFY(bare.value == ByteVector(changed.begin() + 16, changed.end()));
            const Result<ByteVector> withHeader = ApplyPatch(patch.value, headered, {.skipHeader = true});
            QVERIFY(withHeader);
            ByteVector expected = changed;
            // Applying to a headered file keeps that file's own header, so the changed header byte
            // at 6 is not carried over.
            expected[6] = headered[6];
            QVERIFY(withHeader.value == expected);
        }
    }

    void handMade_data()
    {
        QTest::addColumn<ByteVector>("patch");
        QTest::addColumn<ByteVector>("source");
        QTest::addColumn<ByteVector>("expected");
        const ByteVector digits = text("0123456789");
        ByteVector ips = text("PATCH");
        // IPS record: 3-byte big-endian offset, 2-byte size, then data. Size 0 marks RLE: 2-byte
        // count and one value.
        append(ips, {0, 0, 1, 0, 2, 'A', 'B'}); // 2 bytes at 1
        append(ips, {0, 0, 5, 0, 0, 0, 3, 'Z'}); // 3 times 'Z' at 5
        append(ips, {'E', 'O', 'F'});
        QTest::newRow("IPS records and RLE") << ips << digits << text("0AB34ZZZ89");
        ByteVector cut = ips;
        // Three bytes after the end mark give a new file length, here 4.
        append(cut, {0, 0, 4});
        QTest::newRow("IPS cut after EOF") << cut << digits << text("0AB3");
        ByteVector grow = text("PATCH");
        // Offset 12 in a 10-byte file. Bytes 10 and 11, which no record writes, come out as zero.
        append(grow, {0, 0, 12, 0, 1, 'X', 'E', 'O', 'F'});
        QTest::newRow("IPS past the end grows with zeros")
            << grow << digits << ByteVector{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0, 'X'};
        QTest::newRow("BPS all four actions") << handBps(kHandActions) << kSource << kTarget;
        ByteVector withMetadata = text("BPS1");
        // Source 4, target 4, metadata size 2 ("md"), then 0x8C = 12 = 3 << 2 | 0: read 4 source
        // bytes, so the target equals the source.
        append(withMetadata, {0x84, 0x84, 0x82, 'm', 'd', 0x8C});
        appendCrc(withMetadata, Crc32(kSource));
        appendCrc(withMetadata, Crc32(kSource));
        appendCrc(withMetadata, Crc32(withMetadata));
        QTest::newRow("BPS metadata skipped") << withMetadata << kSource << kSource;
        // A number of two digits: 0x00 then 0x80 is 0 + (0 + 1) * 128 = 128.
        // The first byte from the source, then 127 copies of it from the target
        // (action 126 << 2 | 3 = 507 = 123 + (2 + 1) * 128).
        const ByteVector expected(128, 'a');
        // The second action copies from target offset 0 into a region it is still writing, so 128
        // 'a' results only if each copied byte can be read right after being written.
        const ByteVector longRead
            = bps({0x84, 0x00, 0x80, 0x80}, {0x80, 0x7B, 0x82, 0x80}, Crc32(kSource), Crc32(expected));
        QTest::newRow("BPS two-digit numbers") << longRead << kSource << expected;
    }
    void handMade()
    {
        QFETCH(ByteVector, patch);
        QFETCH(ByteVector, source);
        QFETCH(ByteVector, expected);
        const Result<ByteVector> applied = ApplyPatch(patch, source);
        // Compares the code before the value, so a failure names the status rather than a byte
        // mismatch.
        QCOMPARE(applied.status.code, Status::Code::Ok);
        QCOMPARE(applied.value, expected);
    }

    void damaged_data()
    {
        using Code = Status::Code;
        QTest::addColumn<ByteVector>("patch");
        QTest::addColumn<Status::Code>("kind");
        // Zero bytes and a wrong magic are both reported as not being a patch.
        QTest::newRow("empty") << ByteVector{} << Code::NotAPatch;
        QTest::newRow("other file") << text("PATCX") << Code::NotAPatch;
        QTest::newRow("IPS without records") << text("PATCH") << Code::PatchTruncated;
        // Three offset bytes and only one of the two size bytes.
        QTest::newRow("IPS record head cut") << text("PATCH\x01\x02\x03\x00") << Code::PatchTruncated;
        // Size 5 with only three data bytes.
        QTest::newRow("IPS record data cut") << text("PATCH\x01\x02\x03\x00\x05xyz") << Code::PatchTruncated;
        ByteVector rle = text("PATCH");
        // Offset, size 0 and count 4 are present but the value byte is missing.
        append(rle, {1, 2, 3, 0, 0, 0, 4});
        QTest::newRow("IPS RLE cut") << rle << Code::PatchTruncated;
        QTest::newRow("IPS without EOF") << text("PATCH\x01\x02\x03\x00\x01x") << Code::PatchTruncated;
        // Two bytes after the end mark cannot form the three-byte length.
        QTest::newRow("IPS bytes after EOF") << text("PATCHEOFxy") << Code::PatchTrailingData;
        // The length after the end mark can only shorten the file.
        QTest::newRow("IPS truncation past the end") << text("PATCHEOF\x7F\xFF\xFF") << Code::PatchRecordPastEnd;
        // Seven bytes cannot hold the 12-byte footer of three CRCs.
        QTest::newRow("BPS too short for its CRCs") << text("BPS1\x84\x86\x80") << Code::PatchTruncated;
        ByteVector flipped = handBps(kHandActions);
        // Byte 6 is the metadata size. The expected code shows the patch CRC is checked before
        // this corrupted field is decoded.
        flipped[6] ^= 0x10;
        QTest::newRow("BPS bad patch CRC") << flipped << Code::PatchCrcMismatch;
        QTest::newRow("BPS bad target CRC")
            << bps({0x84, 0x86, 0x80}, kHandActions, Crc32(kSource), Crc32(kSource)) << Code::PatchTargetCrcMismatch;
        QTest::newRow("BPS read past the target")
            << handBps({0x84, 0x91, 'X', 'Y', 'Z', 'W', 'V'}) << Code::PatchRecordPastEnd;
        QTest::newRow("BPS source read past the source")
            << bps({0x84, 0x86, 0x80}, {0x94}, Crc32(kSource), Crc32(kTarget)) << Code::PatchRecordPastEnd;
        QTest::newRow("BPS source copy before the start")
            << handBps({0x84, 0x81, 'X', 0x86, 0x83}) << Code::PatchRecordPastEnd;
        QTest::newRow("BPS source copy past the end")
            << handBps({0x84, 0x81, 'X', 0x86, 0x86}) << Code::PatchRecordPastEnd;
        // Copies target byte 0 before anything has been written.
        QTest::newRow("BPS target copy of unwritten bytes") << handBps({0x83, 0x80}) << Code::PatchRecordPastEnd;
        // Only 2 of the 6 target bytes are produced before the footer.
        QTest::newRow("BPS actions end early") << handBps({0x84}) << Code::PatchTruncated;
        // 0x85 = 5 asks for two literals, but only 'X' comes before the CRC footer.
        QTest::newRow("BPS literal cut") << handBps({0x84, 0x85, 'X'}) << Code::PatchTruncated;
        QTest::newRow("BPS metadata past the actions")
            << bps({0x84, 0x86, 0xFF}, {}, Crc32(kSource), Crc32(kTarget)) << Code::PatchTruncated;
        QTest::newRow("BPS number past 64 bits")
            << bps({0x84, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}, {}, Crc32(kSource), 0) << Code::PatchTruncated;
        // Two gigabytes claimed by a few bytes: refused before anything is allocated.
        QTest::newRow("BPS target beyond the limit")
            << bps({0x84, 0x7F, 0x7F, 0x7F, 0x7F, 0x87, 0x80}, {0x80}, Crc32(kSource), 0) << Code::PatchTargetTooLarge;
    }
    void damaged()
    {
        QFETCH(ByteVector, patch);
        QFETCH(Status::Code, kind);
        const Result<ByteVector> applied = ApplyPatch(patch, kSource);
        QCOMPARE(applied.status.code, kind);
        // A failed apply returns no partial output.
        QVERIFY(applied.value.empty());
    }

    void sourceCrcMismatch()
    {
        const ByteVector patch = handBps(kHandActions);
        const ByteVector other = text("abce");
        const Result<ByteVector> refused = ApplyPatch(patch, other);
        QCOMPARE(refused.status.code, Status::Code::PatchSourceCrcMismatch);
        // numbers[0] carries the CRC the patch expects, numbers[1] the CRC of the given file.
        QCOMPARE(std::uint32_t(refused.status.numbers[0]), Crc32(kSource));
        QCOMPARE(std::uint32_t(refused.status.numbers[1]), Crc32(other));
        QVERIFY(refused.value.empty());
        // Confirmed by the user: applied as far as the file allows.
        const Result<ByteVector> applied = ApplyPatch(patch, other, {.ignoreSourceCrc = true});
        QVERIFY(applied);
        QCOMPARE(applied.value, text("abXbca"));
    }

    void ipsSizeLimit()
    {
        const ByteVector largest(kIpsMaxFileBytes, 0);
        ByteVector bigger(kIpsMaxFileBytes + 1, 0);
        // A file of exactly the limit is accepted.
        QVERIFY(CreateIps(largest, largest));
        const Status result = CreateIps(largest, bigger).status;
        QCOMPARE(result.code, Status::Code::PatchTooLargeForIps);
        // numbers[0] reports the size that exceeded the limit.
        QCOMPARE(std::uint64_t(result.numbers[0]), kIpsMaxFileBytes + 1);
        // The limit applies to the source as well as the target.
        QCOMPARE(CreateIps(bigger, largest).status.code, Status::Code::PatchTooLargeForIps);
        // BPS has no such limit at this size.
        QVERIFY(CreateBps(largest, bigger));
    }

    void formatOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format"); // -1 none
        QTest::newRow("ips") << "hack.ips" << int(PatchFormat::Ips);
        // A directory path and upper-case extension still match.
        QTest::newRow("BPS upper case") << "/a/b/Hack.BPS" << int(PatchFormat::Bps);
        QTest::newRow("other") << "hack.nes" << -1;
        // A name equal to the extension, with no dot, does not count.
        QTest::newRow("bare extension") << "ips" << -1;
    }
    void formatOfName()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        const std::optional<PatchFormat> found = PatchFormatOfName(name.toStdString());
        QCOMPARE(found ? int(*found) : -1, format);
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestPatch)
#include "test_patch.moc"
