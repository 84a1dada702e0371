// What the user reads for each failure core and io report as a code and its
// values: the sentences the window and the command line both show.
#include "fileaccess.h"
#include "filestream.h"
#include "messages.h"
#include "messagesmain.h"
#include "patchproblems.h"
#include "problems.h"

#include <QTest>

using namespace pw;
using Code = Status::Code;

Q_DECLARE_METATYPE(pw::Status)

class TestProblems : public QObject {
    Q_OBJECT
private slots:
    void sentences_data()
    {
        // Every row pairs a Status with the exact sentence messages::problem must return for it; a
        // row whose words differ by one character, stop or comma fails.
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("words");
        const std::string eio = "Input/output error";
        // Offsets here are plain decimal without grouping, and the system's reason follows a colon
        // with no closing stop.
        QTest::newRow("seek") << Status::failure(Code::SeekFailed, {4112}, eio)
                              << "could not move to byte 4112: Input/output error";
        QTest::newRow("header not written")
            << Status::failure(Code::HeaderNotWritten, eio) << "could not write the file's header: Input/output error";
        // The noun follows the count: a count of 1 gives "byte", while 8193 below gives "bytes"
        // and is grouped as "8,193".
        QTest::newRow("one byte, no header")
            << Status::failure(Code::NotRecognised, {1})
            << "1 byte is not a whole number of 8 KiB banks, and there is no NES header";
        QTest::newRow("many bytes, no header")
            << Status::failure(Code::NotRecognised, {8193})
            << "8,193 bytes is not a whole number of 8 KiB banks, and there is no NES header";
        // Unlike the file-size row further down, this size is grouped with commas: 67108864 reads
        // "67,108,864".
        QTest::newRow("out of memory") << Status::failure(Code::OutOfMemory, {67108864})
                                       << "there is not enough memory to hold its 67,108,864 bytes";
        // A negative offset keeps its sign before the dollar hex: -1 becomes "-$01".
        QTest::newRow("no such byte") << Status::failure(Code::NoSuchByte, {-1})
                                      << "There is no byte -$01 in this file.";
        // The two values are the tile's start and the file's end, both written as dollar hex:
        // 0x4010 becomes "$4010".
        QTest::newRow("no whole tile") << Status::failure(Code::NoWholeTileAt, {0x4010, 0x4018})
                                       << "No whole tile starts at $4010: the file ends at $4018.";
        // Sheet sizes are given as width then height, joined by "x" as in "128x0".
        QTest::newRow("empty sheet") << Status::failure(Code::SheetEmpty, {128, 0})
                                     << "The image is empty (128x0 pixels).";
        QTest::newRow("sheet of part tiles")
            << Status::failure(Code::SheetNotWholeTiles, {12, 8})
            << "The image is 12x8 pixels; its width and height must be multiples of 8 to hold whole tiles.";
        // Only the height is passed, since in 8x16 order the width is checked as in the row above.
        QTest::newRow("sheet of part pairs") << Status::failure(Code::SheetNotWholePairs, {24})
                                             << "The image is 24 pixels high; in 8x16 order its height must be a "
                                                "multiple of 16 to hold whole tile pairs.";
        // One tile and many: the plural is chosen by the count it goes with.
        QTest::newRow("no such tile, a bank of one")
            << Status::failure(Code::NoSuchTile, {2, 1}) << "There is no tile 2 ($01): the file has 1 tile.";
        // The values are the count, the one-based tile number and the file's tile count. The hex
        // in brackets is one less than the tile number: tile 6 shows "$05", and tile 2 above shows
        // "$01".
        QTest::newRow("export of one past the end")
            << Status::failure(Code::ExportPastEnd, {1, 6, 5})
            << "1 tile from tile 6 ($05) would run past the end: the file has 5 tiles.";
        QTest::newRow("export of many past the end")
            << Status::failure(Code::ExportPastEnd, {4, 3, 5})
            << "4 tiles from tile 3 ($02) would run past the end: the file has 5 tiles.";
        // Both the tile noun and its count follow the first value, here 1 giving "tile".
        QTest::newRow("image holds one") << Status::failure(Code::ImageHoldsFewer, {1, 3})
                                         << "The image holds 1 tile, not 3.";
        QTest::newRow("import past the end")
            << Status::failure(Code::ImportPastEnd, {4, 8, 10})
            << "The image holds 4 tiles, which from tile 8 ($07) would run past the end: the file has 10 tiles.";
        // The four values are the image's whole tile count, the count left without trailing
        // blanks, the one-based start tile and the file's tile count.
        QTest::newRow("import past the end without blanks")
            << Status::failure(Code::ImportPastEndWithoutBlanks, {4, 3, 9, 10})
            << "The image holds 4 tiles; even without the blank ones at its end, the 3 from tile 9 ($08) would run "
               "past "
               "the end: the file has 10 tiles.";
        QTest::newRow("palette settings")
            << Status::failure(Code::PaletteSettingsDamaged, {7}) << "The palette settings are damaged at line 7.";
        // This size stays ungrouped ("2000000"), so each code chooses its own number format.
        QTest::newRow("bytes file too large")
            << Status::failure(Code::FileTooLarge, {2000000}) << "it is too large (2000000 bytes).";
        // With a reason instead of numbers the sentence ends in a full stop, unlike the seek and
        // header rows.
        QTest::newRow("file not opened") << Status::failure(Code::FileNotOpened, "Permission denied")
                                         << "could not open it: Permission denied.";
        // For FileNotWritten the reason is shown alone, with nothing added before or after it.
        QTest::newRow("raw writer words")
            << Status::failure(Code::FileNotWritten, "No space left on device") << "No space left on device";
        // The values are width, height and the pixel limit. Only the limit is grouped.
        QTest::newRow("image too large")
            << Status::failure(Code::ImageTooLarge, {100000, 100000, 67108864})
            << "the image is 100000x100000 pixels, more than the 67,108,864 pixels of the most tiles a file can hold.";
        // One value fills both places in the sentence.
        QTest::newRow("stream past any image")
            << Status::failure(Code::ImageStreamTooLarge, {134217728})
            << "it holds more than 134,217,728 bytes, more than the 134,217,728 bytes that any image of tiles needs.";
        QTest::newRow("save step") << Status::failure(Code::SaveNotCreated, "Read-only file system")
                                   << "could not create the new file: Read-only file system";
        QTest::newRow("save refused") << Status::failure(Code::SaveRefused, "it is a folder") << "it is a folder";
        // What a path holds is said in place of the system's reason; the tests of
        // hostile paths read the folder, the pipe and the device.
        QTest::newRow("not opened, a socket") << Status::failure(Code::FileNotOpened, {std::int64_t(FileKind::Socket)})
                                              << "could not open it: it is a socket, not a regular file.";
        // The file kind travels as its enum value cast to int64. The matching sentence replaces
        // any system reason and has no closing stop here, unlike the socket row.
        QTest::newRow("save refused, a special file")
            << Status::failure(Code::SaveRefused, {std::int64_t(FileKind::Special)})
            << "it is a special file, not a regular file";
        // A save that may not go in place fails with the reason a new file could not take the old one's place.
        QTest::newRow("not replaceable") << Status::failure(Code::FolderTakesNoNewFile)
                                         << "the file cannot be replaced: the folder takes no new file";
        // The Status's numbers give the line, and quoted gives the key and the arrangement name.
        // An empty name means the key sits at the top level, so the "in the arrangement" clause is
        // left out.
        Status badValue = Status::failure(Code::ProjectBadValue, {4});
        badValue.quoted = {"arrangements", ""};
        QTest::newRow("project value at the top level")
            << badValue << "line 4: the value of \"arrangements\" is missing or wrong";
        // Reassigning quoted after the first row leaves that row unchanged, because each row holds
        // the Status as it was when streamed in.
        badValue.quoted = {"cells", "Title screen"};
        QTest::newRow("project value in an arrangement")
            << badValue << "line 4: the value of \"cells\" in the arrangement \"Title screen\" is missing or wrong";
    }
    // Runs once per row of sentences_data, fetching that row's status and expected words by column
    // name.
    void sentences()
    {
        QFETCH(Status, status);
        QFETCH(QString, words);
        QCOMPARE(messages::problem(status), words);
    }

    // Each lock, as it follows "cannot be changed: " when a file is opened.
    void lockReasons_data()
    {
        QTest::addColumn<int>("lock");
        QTest::addColumn<QString>("words");
        // A file with no lock gives an empty string, so callers must not put the lock prefix
        // before it.
        QTest::newRow("not locked") << int(FileLock::None) << "";
        QTest::newRow("read-only medium") << int(FileLock::ReadOnlyMedium) << "it is on a read-only medium";
        QTest::newRow("immutable") << int(FileLock::Immutable) << "it is marked as not to be changed (immutable)";
        QTest::newRow("in use") << int(FileLock::InUse) << "a running program is using it";
        QTest::newRow("no permission") << int(FileLock::NoPermission) << "you do not have permission to change it";
    }
    void lockReasons()
    {
        QFETCH(int, lock);
        QFETCH(QString, words);
        // The lock is kept as an int in the table and cast back to FileLock before asking for its
        // words.
        QCOMPARE(messages::lockReason(FileLock(lock)), words);
    }

    // An image file's save speaks in clauses that end in a full stop there;
    // what already ends in one keeps a single stop.
    void imageWriteEndsOnce_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("words");
        // imageWriteProblem adds the closing stop that messages::problem leaves off for these
        // reason-bearing codes.
        QTest::newRow("the save's own step") << Status::failure(Code::SaveNotPutInPlace, "Permission denied")
                                             << "could not put the new file in place: Permission denied.";
        QTest::newRow("writing the copy") << Status::failure(Code::FileWriteFailed, "No space left on device")
                                          << "could not write it: No space left on device.";
        QTest::newRow("standard output") << Status::failure(Code::StandardOutputNotWritten, "Broken pipe")
                                         << "could not write to standard output: Broken pipe.";
    }
    void imageWriteEndsOnce()
    {
        QFETCH(Status, status);
        QFETCH(QString, words);
        QCOMPARE(messages::imageWriteProblem(status), words);
    }

    // Patches' failures are clauses after "because" or a colon; CRCs are
    // shown as patch tools show them, sizes and offsets as they are kept.
    void patchSentences_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("words");
        // 16777217 is one byte over 16 MiB (16 × 1048576 = 16777216). Patch sizes are not grouped
        // with commas.
        QTest::newRow("too large for IPS")
            << Status::failure(Code::PatchTooLargeForIps, {16777217})
            << "a file of 16777217 bytes is larger than the 16 MiB an IPS patch can describe";
        // A patch's position is the byte offset in decimal, as stored.
        QTest::newRow("cut short") << Status::failure(Code::PatchTruncated, {5})
                                   << "it is cut short: it ends inside the record at byte 5";
        QTest::newRow("stray bytes") << Status::failure(Code::PatchTrailingData, {8})
                                     << "it has stray bytes after its end mark, at byte 8";
        QTest::newRow("record past the end")
            << Status::failure(Code::PatchRecordPastEnd, {12})
            << "the record at byte 12 reaches past the end of the file it reads or writes";
        // The first value is the CRC the patch was written with, and the second is the one its
        // bytes give. Both are shown as eight uppercase hex digits with no prefix.
        QTest::newRow("damaged") << Status::failure(Code::PatchCrcMismatch, {0x1234ABCD, 0xFFFFFFFF})
                                 << "it is damaged: its bytes give the CRC32 FFFFFFFF, not the 1234ABCD it was "
                                    "written with";
        // The first value is the source CRC the patch expects, and the second is the open file's.
        // Zero padding keeps the eight digits: 0x0000BEEF reads "0000BEEF".
        QTest::newRow("other file") << Status::failure(Code::PatchSourceCrcMismatch, {0x1234ABCD, 0x0000BEEF})
                                    << "it was made for a file with the CRC32 1234ABCD, and this file's CRC32 is "
                                       "0000BEEF";
        QTest::newRow("result not as promised")
            << Status::failure(Code::PatchTargetCrcMismatch, {0x1234ABCD, 0x0000BEEF})
            << "the patched file would have the CRC32 0000BEEF, not the 1234ABCD the patch promises";
        // A BPS length beyond 63 bits is kept as its bits, and shown whole.
        QTest::newRow("target beyond any size")
            << Status::failure(Code::PatchTargetTooLarge, {-1})
            << "it would make a file of 18446744073709551615 bytes, more than Pixelwren can hold";
    }
    void patchSentences()
    {
        QFETCH(Status, status);
        QFETCH(QString, words);
        QCOMPARE(messages::patchProblem(status), words);
    }

    // A save that went in place for want of a new file says why on the command
    // line, in the words a refused save gives after its colon.
    void inPlaceReasonOnTheCommandLine()
    {
        // The same Status must give two matching texts. The command-line line is prefixed with the
        // program name and the file name and ends in a newline. The window's clause puts the same
        // reason after "the file cannot be replaced: ".
        const Status sticky = Status::failure(Code::OnlyOwnerReplaces);
        QCOMPARE(messages::cli::writtenInPlace("game.nes", sticky),
                 std::string("pixelwren: game.nes: written where it lies, not replaced by a new file: the folder lets "
                             "only the file's owner replace it.\n"));
        QCOMPARE(messages::problem(sticky),
                 QStringLiteral("the file cannot be replaced: the folder lets only the file's owner replace it"));
    }

    // A code added without words would show the user an empty message.
    void everyCodeIsWorded()
    {
        // The loop checks every enumerator whose value lies between Ok and SaveNotReopened.
        // Passing four numbers and a reason gives any code the values it reads, so an empty result
        // can only mean missing wording.
        for (int c = int(Code::Ok) + 1; c <= int(Code::SaveNotReopened); ++c) {
            const Status status = Status::failure(Code(c), {1, 1, 1, 1}, "why");
            QVERIFY2(!messages::problem(status).isEmpty(), qPrintable(QString("code %1").arg(c)));
        }
        // Patch codes are checked through patchProblem over their own enum range, with two numbers
        // each.
        for (int c = int(Code::PatchTooLargeForIps); c <= int(Code::PatchTargetTooLarge); ++c)
            QVERIFY2(!messages::patchProblem(Status::failure(Code(c), {1, 1})).isEmpty(),
                     qPrintable(QString("code %1").arg(c)));
        // Success is the one status whose words must be empty.
        QVERIFY(messages::problem(Status::success()).isEmpty());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file.
PW_MESSAGES_TEST_MAIN(TestProblems)
#include "test_problems.moc"
