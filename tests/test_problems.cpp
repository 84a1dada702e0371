// What the user reads for each failure core and io report as a code and its
// values: the sentences the window and the command line both show.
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
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("words");
        const std::string eio = "Input/output error";
        QTest::newRow("seek") << Status::failure(Code::SeekFailed, {4112}, eio)
                              << "could not move to byte 4112: Input/output error";
        QTest::newRow("header not written")
            << Status::failure(Code::HeaderNotWritten, eio) << "could not write the file's header: Input/output error";
        QTest::newRow("one byte, no header")
            << Status::failure(Code::NotRecognised, {1})
            << "1 byte is not a whole number of 8 KiB banks, and there is no NES header";
        QTest::newRow("many bytes, no header")
            << Status::failure(Code::NotRecognised, {8193})
            << "8,193 bytes is not a whole number of 8 KiB banks, and there is no NES header";
        QTest::newRow("out of memory") << Status::failure(Code::OutOfMemory, {67108864})
                                       << "there is not enough memory to hold its 67,108,864 bytes";
        QTest::newRow("no such byte") << Status::failure(Code::NoSuchByte, {-1})
                                      << "There is no byte -$01 in this file.";
        QTest::newRow("no whole tile") << Status::failure(Code::NoWholeTileAt, {0x4010, 0x4018})
                                       << "No whole tile starts at $4010: the file ends at $4018.";
        QTest::newRow("empty sheet") << Status::failure(Code::SheetEmpty, {128, 0})
                                     << "The image is empty (128x0 pixels).";
        QTest::newRow("sheet of part tiles")
            << Status::failure(Code::SheetNotWholeTiles, {12, 8})
            << "The image is 12x8 pixels; its width and height must be multiples of 8 to hold whole tiles.";
        QTest::newRow("sheet of part pairs") << Status::failure(Code::SheetNotWholePairs, {24})
                                             << "The image is 24 pixels high; in 8x16 order its height must be a "
                                                "multiple of 16 to hold whole tile pairs.";
        // One tile and many: the plural is chosen by the count it goes with.
        QTest::newRow("no such tile, a bank of one")
            << Status::failure(Code::NoSuchTile, {2, 1}) << "There is no tile 2 ($01): the file has 1 tile.";
        QTest::newRow("export of one past the end")
            << Status::failure(Code::ExportPastEnd, {1, 6, 5})
            << "1 tile from tile 6 ($05) would run past the end: the file has 5 tiles.";
        QTest::newRow("export of many past the end")
            << Status::failure(Code::ExportPastEnd, {4, 3, 5})
            << "4 tiles from tile 3 ($02) would run past the end: the file has 5 tiles.";
        QTest::newRow("image holds one") << Status::failure(Code::ImageHoldsFewer, {1, 3})
                                         << "The image holds 1 tile, not 3.";
        QTest::newRow("import past the end")
            << Status::failure(Code::ImportPastEnd, {4, 8, 10})
            << "The image holds 4 tiles, which from tile 8 ($07) would run past the end: the file has 10 tiles.";
        QTest::newRow("import past the end without blanks")
            << Status::failure(Code::ImportPastEndWithoutBlanks, {4, 3, 9, 10})
            << "The image holds 4 tiles; even without the blank ones at its end, the 3 from tile 9 ($08) would run "
               "past "
               "the end: the file has 10 tiles.";
        QTest::newRow("palette settings")
            << Status::failure(Code::PaletteSettingsDamaged, {7}) << "The palette settings are damaged at line 7.";
        QTest::newRow("bytes file too large")
            << Status::failure(Code::FileTooLarge, {2000000}) << "it is too large (2000000 bytes).";
        QTest::newRow("file not opened") << Status::failure(Code::FileNotOpened, "Permission denied")
                                         << "could not open it: Permission denied.";
        QTest::newRow("raw writer words")
            << Status::failure(Code::FileNotWritten, "No space left on device") << "No space left on device";
        QTest::newRow("image too large")
            << Status::failure(Code::ImageTooLarge, {100000, 100000, 67108864})
            << "the image is 100000x100000 pixels, more than the 67,108,864 pixels of the most tiles a file can hold.";
        QTest::newRow("stream past any image")
            << Status::failure(Code::ImageStreamTooLarge, {134217728})
            << "it holds more than 134,217,728 bytes, more than the 134,217,728 bytes that any image of tiles needs.";
        QTest::newRow("save step") << Status::failure(Code::SaveNotCreated, "Read-only file system")
                                   << "could not create the new file: Read-only file system";
        QTest::newRow("save refused") << Status::failure(Code::SaveRefused, "it is a folder") << "it is a folder";
    }
    void sentences()
    {
        QFETCH(Status, status);
        QFETCH(QString, words);
        QCOMPARE(messages::problem(status), words);
    }

    // An image file's save speaks in clauses that end in a full stop there;
    // what already ends in one keeps a single stop.
    void imageWriteEndsOnce_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("words");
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

    // A code added without words would show the user an empty message.
    void everyCodeIsWorded()
    {
        for (int c = int(Code::Ok) + 1; c <= int(Code::SaveNotReopened); ++c) {
            const Status status = Status::failure(Code(c), {1, 1, 1, 1}, "why");
            QVERIFY2(!messages::problem(status).isEmpty(), qPrintable(QString("code %1").arg(c)));
        }
        QVERIFY(messages::problem(Status::success()).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestProblems)
#include "test_problems.moc"
