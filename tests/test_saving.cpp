#include "app.h"
#include "document.h"
#include "editing.h"
#include "filecontroller.h"
#include "filelimits.h"
#include "fixtures.h"
#include "guitest.h"
#include "layout.h"
#include "mainwindow.h"
#include "problems.h"
#include "scripteddialogs.h"
#include "stream.h"
#include "testmain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace pw;
using namespace pw::fixtures;

namespace {

// Marks a file or folder immutable for as long as it lives: the one mark that
// stops root, and that stops writes through a file that is already open.
class Immutable {
public:
    explicit Immutable(QString path) : m_path(std::move(path)) { m_ok = runProgram("chattr", {"+i", m_path}); }
    ~Immutable() { release(); }
    bool ok() const { return m_ok; }
    void release()
    {
        if (m_ok)
            runProgram("chattr", {"-i", m_path});
        m_ok = false;
    }

private:
    QString m_path;
    bool m_ok = false;
};

// A 64 KiB file system, mounted for one test: a disk that fills up for real.
class SmallDisk {
public:
    explicit SmallDisk(QString dir) : m_dir(std::move(dir))
    {
        QDir().mkpath(m_dir);
        m_ok = runProgram("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", m_dir});
    }
    ~SmallDisk()
    {
        if (!m_ok)
            return;
        app()->closeWindows(); // the open file would keep the disk busy
        if (!runProgram("umount", {m_dir}))
            runProgram("umount", {"-l", m_dir});
    }
    bool ok() const { return m_ok; }
    QString path(const QString& name) const { return m_dir + '/' + name; }

    // Takes up every free byte with a filler file.
    void fill()
    {
        QFile filler(path("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) { }
    }
    void makeRoom() { QFile::remove(path("filler")); }

private:
    QString m_dir;
    bool m_ok = false;
};

// A stream over memory that fails at one chosen step, as a disk or a network
// file system may.
class FailingStream : public MemoryStream {
public:
    enum Step { Size, Seek, Write, Read };
    FailingStream(std::vector<std::uint8_t> bytes, Step step) : MemoryStream(std::move(bytes)), m_step(step) { }

    std::int64_t size() override { return m_step == Size ? -1 : MemoryStream::size(); }
    bool seek(std::int64_t position) override { return m_step != Seek && MemoryStream::seek(position); }
    bool write(const std::uint8_t* data, std::int64_t length) override
    {
        return m_step != Write && MemoryStream::write(data, length);
    }
    std::int64_t read(std::uint8_t* data, std::int64_t length) override
    {
        return m_step == Read ? -1 : MemoryStream::read(data, length);
    }
    std::string errorString() const override { return "Input/output error"; }

private:
    Step m_step;
};

} // namespace

class TestSaving : public EditingTest {
    Q_OBJECT

    // Runs the event loop while trigger asks to quit; true when the run ended.
    static bool quits(const std::function<void()>& trigger)
    {
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        // A save the user asked for at the question comes first.
        connect(&stillRunning, &QTimer::timeout, [&stillRunning] {
            const FileController& files = mainWindow()->files();
            if (files.isSaving())
                stillRunning.start(10);
            else if (!files.isQuitting())
                QCoreApplication::exit(1);
        });
        QTimer::singleShot(0, qApp, [&] {
            trigger();
            stillRunning.start(0);
        });
        return QCoreApplication::exec() == 0;
    }

    // The one alert of a failed save: it names the file, the reason, and what
    // holds: the file is as it was (a new file is written beside it and put in
    // its place only once complete), or for a copy, nothing was written there.
    void checkFailureAlert(const QString& file, const QString& reason, bool copy = false)
    {
        QCOMPARE(m_dialogs->alerts.size(), 1);
        const QString& alert = m_dialogs->alerts.first();
        QVERIFY2(alert.contains('"' + QFileInfo(file).fileName() + '"'), qPrintable(alert));
        QVERIFY2(alert.contains(reason), qPrintable(alert));
        QVERIFY2(alert.contains(copy ? "Nothing was written there" : "The file is as it was."), qPrintable(alert));
        m_dialogs->alerts.clear();
    }

private slots:
    void cleanup()
    {
        endRun();
        emptyFolder();
    }

    // --- writing the tile region ---------------------------------------------

    void saveRewritesOnlyTheTileRegion_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("tile"); // the tile edited, 0 for none
        QTest::newRow("raw, unchanged bank") << pattern(8192) << 0 << 0;
        QTest::newRow("raw, tile 7") << pattern(8192) << 0 << 7;
        QTest::newRow("raw, last tile") << pattern(16384) << 0 << 1024;
        QTest::newRow("ines, unchanged bank") << ines(1, 1) << 16400 << 0;
        QTest::newRow("ines, tile 1 after the prg bank") << ines(1, 1) << 16400 << 1;
        QTest::newRow("ines with trainer, tile 512") << ines(1, 1, -1, 4) << 16912 << 512;
        QTest::newRow("ines with data after the chr bank") << ines(1, 1) + pattern(100, 9) << 16400 << 512;
        // 16384 PRG bytes + 7 after them: 1024 whole tiles and a partial one.
        QTest::newRow("prg as tiles, trailing partial tile") << ines(1, 0) + pattern(7, 5) << 16 << 1024;
        QTest::newRow("prg as tiles, unchanged") << ines(1, 0) + pattern(7, 5) << 16 << 0;
    }
    void saveRewritesOnlyTheTileRegion()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, location);
        QFETCH(int, tile);
        const QString file = path("rom");
        writeFile(file, content);
        QVERIFY(startWith(file, {Dialogs::Yes}));
        QCOMPARE(mainWindow()->document().core().location(), location);

        QByteArray expected = content;
        if (tile) {
            commit(tile, stripes());
            QCOMPARE(readFile(file), content); // a commit alone writes nothing
            expected = withTile(content, location + qint64(tile - 1) * kTileBytes, stripes());
        }
        save();
        QCOMPARE(readFile(file), expected);
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(!mainWindow()->document().core().isModified());
    }

    void zeroTiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        // An empty file is refused when opened (see the hostile files).
        QTest::newRow("ines header alone") << ines(0, 0);
        QTest::newRow("ines without chr, prg shorter than a tile") << ines(0, 0) + pattern(10);
    }
    void zeroTiles()
    {
        QFETCH(QByteArray, content);
        const QString file = path("rom");
        writeFile(file, content);
        QVERIFY(startWith(file, {Dialogs::Yes}));
        QCOMPARE(mainWindow()->document().core().total(), 0);
        save();
        QCOMPARE(readFile(file), content);
        saveAs(path("copy"));
        QVERIFY(QFileInfo::exists(path("copy")));
        QCOMPARE(readFile(path("copy")), content);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // A header may promise more CHR data than the file holds; loading reads the
    // missing part as zeros.
    void headerPromisesMoreThanTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray headerOnly = ines(1, 1).left(20);
        const QByteArray halfChr = ines(1, 1).left(16400 + 4096);
        QTest::newRow("unchanged bank never grows the file") << headerOnly << 0 << 0 << headerOnly;
        QTest::newRow("cut inside the chr bank, unchanged") << halfChr << 0 << 0 << halfChr;
        // Tile 2 all 3: every one of its bytes is 0xFF, so the file ends with it,
        // and the gap up to the tile region reads back as the zeros loading saw.
        QTest::newRow("edit past the end lengthens to the last byte")
            << headerOnly << 2 << 3 << withTile(headerOnly + QByteArray(16400 - 20, '\0'), 16416, filled(3));
        // All zero past the end: nothing to write there.
        QTest::newRow("zeros past the end are not written") << halfChr << 400 << 0 << halfChr;
        QTest::newRow("edit in the part that exists") << halfChr << 1 << 3 << withTile(halfChr, 16400, filled(3));
    }
    void headerPromisesMoreThanTheFileHolds()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, tile);
        QFETCH(int, value);
        QFETCH(QByteArray, expected);
        const QString file = path("rom");
        writeFile(file, content);
        QVERIFY(startWith(file, {Dialogs::Yes}));
        if (tile)
            commit(tile, filled(value));
        save();
        QCOMPARE(readFile(file), expected);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // --- Save As ---------------------------------------------------------------

    void saveAsThenEditThenSave()
    {
        const QString file = path("rom");
        const QByteArray content = ines(1, 1);
        writeFile(file, content);
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(3, stripes());
        saveAs(path("copy.nes"));
        QCOMPARE(m_dialogs->saveSuggestions, QStringList{file});
        const QByteArray atSaveAs = withTile(content, 16400 + 2 * 16, stripes());
        QCOMPARE(readFile(path("copy.nes")), atSaveAs);
        QCOMPARE(readFile(file), content); // Save As leaves the open file alone
        // Regression: the next Save wrote into the original, the very file the
        // user had copied to keep it untouched. The copy is the open file now.
        QCOMPARE(mainWindow()->document().path(), path("copy.nes"));
        QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("copy.nes[*] \u2014 Pixelwren"));
        QVERIFY(!mainWindow()->isWindowModified());

        commit(4, filled(2));
        save();
        QCOMPARE(readFile(path("copy.nes")), withTile(atSaveAs, 16400 + 3 * 16, filled(2)));
        QCOMPARE(readFile(file), content);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    void saveAsCancelledChangesNothing()
    {
        const QString file = path("rom");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(1, stripes());
        saveAs(QString());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"rom"});
        QCOMPARE(readFile(file), pattern(8192));
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(mainWindow()->document().core().isModified());
    }

    void saveAsReplacesAnotherFile()
    {
        const QString file = path("rom");
        writeFile(file, pattern(8192));
        writeFile(path("old"), pattern(50000, 1)); // longer: no tail of it may survive
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(2, stripes());
        saveAs(path("old"));
        QCOMPARE(readFile(path("old")), withTile(pattern(8192), 16, stripes()));
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // Copying the open file onto itself would truncate it.
    void saveAsOntoTheOpenFileIsSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("same path") << "same path";
        QTest::newRow("another spelling") << "another spelling";
        QTest::newRow("symbolic link") << "symbolic link";
        QTest::newRow("hard link") << "hard link";
    }
    void saveAsOntoTheOpenFileIsSave()
    {
        QFETCH(QString, how);
        const QString file = path("rom");
        writeFile(file, ines(1, 1));
        QString target = file;
        if (how == "another spelling") {
            target = path("sub/../rom");
            QVERIFY(QDir().mkpath(path("sub")));
        } else if (how == "symbolic link") {
            target = path("link");
            QVERIFY(QFile::link(file, target));
        } else if (how == "hard link") {
            target = path("hard");
            QCOMPARE(::link(QFile::encodeName(file), QFile::encodeName(target)), 0);
        }
        QVERIFY(startWith(file, {Dialogs::Yes}));
        struct stat before { };
        QCOMPARE(::stat(QFile::encodeName(file), &before), 0);

        commit(5, stripes());
        saveAs(target);
        QCOMPARE(readFile(file), withTile(ines(1, 1), 16400 + 4 * 16, stripes()));
        struct stat after { };
        QCOMPARE(::stat(QFile::encodeName(file), &after), 0);
        // A new file takes the name in one step; where other hard links share
        // the data, it is written in place so that every link sees the save.
        QCOMPARE(after.st_ino == before.st_ino, how == "hard link");
        QCOMPARE(readFile(target), readFile(file));
        QVERIFY(!mainWindow()->document().core().isModified());
        QVERIFY(m_dialogs->alerts.isEmpty());

        // Later saves still reach the file.
        commit(6, filled(1));
        save();
        QCOMPARE(readFile(file).mid(16400 + 5 * 16, 16), encoded(filled(1)));
    }

    // --- the open file gone or replaced ---------------------------------------

    void openFileDeletedOrReplaced_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("answer");
        QTest::newRow("deleted, declined") << false << int(Dialogs::No);
        QTest::newRow("deleted, saved elsewhere") << false << int(Dialogs::Yes);
        QTest::newRow("replaced, declined") << true << int(Dialogs::No);
        QTest::newRow("replaced, saved elsewhere") << true << int(Dialogs::Yes);
    }
    void openFileDeletedOrReplaced()
    {
        QFETCH(bool, replaced);
        QFETCH(int, answer);
        const QString file = path("rom");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(1, stripes());

        QVERIFY(QFile::remove(file));
        if (replaced)
            writeFile(file, "another program's file");
        m_dialogs->questionAnswers = {answer};
        m_dialogs->saveAnswers = {path("rescued")};
        save();

        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(m_dialogs->questions.first(),
                 "The file \"rom\" has been deleted or replaced by another program since it was opened, so "
                 "nothing was written to it.\n\nWould you like to save the tiles to a file of your choice?");
        QCOMPARE(QFileInfo::exists(file), replaced);
        if (replaced)
            QCOMPARE(readFile(file), QByteArray("another program's file"));
        if (answer == Dialogs::Yes) {
            // The copy is made from the file that was opened, not from what the path names now.
            QCOMPARE(readFile(path("rescued")), withTile(pattern(8192), 0, stripes()));
        } else {
            QVERIFY(m_dialogs->saveSuggestions.isEmpty());
            QVERIFY(!QFileInfo::exists(path("rescued")));
        }
        QVERIFY(m_dialogs->alerts.isEmpty());
        // Saved elsewhere, the copy is the open file and holds every tile.
        QCOMPARE(mainWindow()->document().core().isModified(), answer != Dialogs::Yes);
    }

    // --- write failures ----------------------------------------------------------

    void writeStepFailuresAreReported_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("seek") << int(FailingStream::Seek) << "could not move to byte 16: Input/output error";
        QTest::newRow("write") << int(FailingStream::Write) << "could not write the tiles: Input/output error";
    }
    void writeStepFailuresAreReported()
    {
        QFETCH(int, step);
        QFETCH(QString, message);
        // A ROM without CHR banks read as PRG tiles: two tiles from byte 16.
        std::vector<std::uint8_t> bytes(48, 0x55);
        std::copy_n("NES\x1a\0\0", 6, bytes.begin());
        MemoryStream source(bytes);
        Document document;
        QVERIFY(Opened(document.open(source, true)));
        TilePixels pixels{};
        pixels[pixelIndex(0, 0)] = 3;
        document.setTile(2, pixels);
        FailingStream stream(bytes, FailingStream::Step(step));
        const Status status = document.writeRegion(stream);
        QVERIFY(!status);
        QCOMPARE(messages::problem(status), message);
        QCOMPARE(stream.bytes(), bytes);
        QVERIFY(document.isModified());
    }

    // A read that fails while opening refuses the file and leaves the document
    // as it was; while Save compares the tile region on disk, it stops the save.
    void readFailuresAreReported()
    {
        std::vector<std::uint8_t> bytes(8192, 0x55);
        FailingStream broken(bytes, FailingStream::Read);
        Document document;
        const Result<Opening> result = document.open(broken);
        QVERIFY(ReadFailure(result.status));
        QCOMPARE(messages::problem(result.status), "could not read: Input/output error");
        QCOMPARE(document.total(), 0);

        MemoryStream good(bytes);
        QVERIFY(Opened(document.open(good)));
        const Result<bool> unchanged = document.fileUnchanged(broken);
        QVERIFY(!unchanged);
        QVERIFY(!unchanged.value);
        QCOMPARE(messages::problem(unchanged.status), "could not read: Input/output error");
    }

    void lengthFailureRefusesTheFile()
    {
        FailingStream stream(std::vector<std::uint8_t>(8192, 0x55), FailingStream::Size);
        Document document;
        const Result<Opening> result = document.open(stream);
        QVERIFY(ReadFailure(result.status));
        QCOMPARE(messages::problem(result.status), "could not tell the file's length: Input/output error");
        QCOMPARE(document.total(), 0);
    }

    // A file larger than any ROM is refused before a byte of it is read: its
    // bytes would be held whole. File > Open, Keep Mine and the command line
    // all open through here.
    void fileLargerThanAnyRomIsRefusedUnread()
    {
        class HugeStream : public MemoryStream {
        public:
            using MemoryStream::MemoryStream;
            std::int64_t size() override { return std::int64_t(40) << 30; }
        };
        const QByteArray rom = ines(1, 1);
        HugeStream huge(std::vector<std::uint8_t>(rom.begin(), rom.end()));
        Document document;
        const Result<Opening> result = document.open(huge);
        QCOMPARE(result.status.code, Status::Code::FileTooLargeToOpen);
        QCOMPARE(messages::problem(result.status), "it holds 42,949,672,960 bytes, more than any NES ROM or CHR file "
                                                   "(Pixelwren opens 67,108,864 bytes at most)");
        QCOMPARE(document.total(), 0);
    }

    void saveOntoAFullDisk()
    {
        if (!runAsRoot())
            QSKIP("mounting a small file system needs root");
        SmallDisk disk(path("disk"));
        if (!disk.ok())
            QSKIP("mounting a tmpfs is not permitted here");
        // A sparse file: its tiles take no room until they are written.
        const QString file = disk.path("rom.chr");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(8192));
        }
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(200, stripes());
        disk.fill();
        save();

        checkFailureAlert(file, "No space left on device");
        QCOMPARE(mainWindow()->document().core().bank().at(200, 1, 0), 1); // the bank is kept
        QVERIFY(mainWindow()->document().core().isModified());

        // Save As onto the full disk fails the same way, and replaces nothing.
        saveAs(disk.path("copy.chr"));
        checkFailureAlert(disk.path("copy.chr"), "No space left on device", true);
        QVERIFY(!QFileInfo::exists(disk.path("copy.chr")));

        // Another place, and the same file once there is room again.
        saveAs(path("copy.chr"));
        QVERIFY(m_dialogs->alerts.isEmpty());
        const QByteArray expected = withTile(QByteArray(8192, '\0'), 199 * 16, stripes());
        QCOMPARE(readFile(path("copy.chr")), expected);
        QVERIFY(!mainWindow()->document().core().isModified());
        // The copy is the open file now; the file on the full disk is as it was.
        commit(201, stripes());
        save();
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(readFile(path("copy.chr")), withTile(expected, 200 * 16, stripes()));
        disk.makeRoom();
        QCOMPARE(readFile(file), QByteArray(8192, '\0'));
    }

    void saveThatStopsPartWay()
    {
        const QString file = path("rom");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(1, stripes());
        commit(512, stripes());
        const QByteArray complete = withTile(withTile(ines(1, 1), 16400, stripes()), 16400 + 511 * 16, stripes());
        {
            FileSizeLimit limit(16400 + 100);
            if (!limit.ok())
                QSKIP("cannot limit the file size here");
            save();
            checkFailureAlert(file, "File too large");
            QVERIFY(mainWindow()->document().core().isModified());
            QCOMPARE(mainWindow()->document().core().bank().at(512, 1, 0), 1); // the bank is kept

            // Quitting offers Save; a Save that fails keeps the run going.
            m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Save};
            QVERIFY(!quits([] { mainWindow()->files().quit(); }));
            checkFailureAlert(file, "File too large");

            saveAs(path("copy"));
            checkFailureAlert(path("copy"), "File too large", true);
            QVERIFY(!QFileInfo::exists(path("copy")));
        }
        QCOMPARE(readFile(file), ines(1, 1)); // all of the old file, nothing of the cut-short new one
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::Files).filter("pixelwren-save").isEmpty());

        save();
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(readFile(file), complete);
        saveAs(path("copy"));
        QCOMPARE(readFile(path("copy")), complete);
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Cancel};
        QVERIFY(quits([] { mainWindow()->files().quit(); }));
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1); // asked only while the save was due
    }

    // Written in place (the file has another hard link), a save that stops
    // part way may have reached some tiles: the message says what holds.
    void inPlaceSaveThatStopsPartWay()
    {
        const QString file = path("rom");
        writeFile(file, ines(1, 1));
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(path("rom.link")).constData()), 0);
        QVERIFY(startWith(file));
        commit(1, stripes());
        commit(512, stripes());
        {
            FileSizeLimit limit(16400 + 100);
            if (!limit.ok())
                QSKIP("cannot limit the file size here");
            save();
        }
        QCOMPARE(m_dialogs->alerts.size(), 1);
        const QString& alert = m_dialogs->alerts.first();
        QVERIFY2(alert.contains("File too large") && alert.contains("some of its tiles may be new and some old")
                     && !alert.contains("The file is as it was."),
                 qPrintable(alert));
        QVERIFY(mainWindow()->document().core().isModified());
        QCOMPARE(readFile(path("rom.link")), readFile(file));
    }

    void saveOntoAFileThatBecameUnwritable()
    {
        const QString file = path("rom");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(1, stripes());
        Immutable lock(file);
        if (!lock.ok())
            QSKIP("chattr +i is not permitted here (needs root and a file system that supports it)");
        save();
        checkFailureAlert(file, "Operation not permitted");
        QCOMPARE(readFile(file), ines(1, 1));
        QVERIFY(mainWindow()->document().core().isModified());

        lock.release();
        save();
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(readFile(file), withTile(ines(1, 1), 16400, stripes()));
    }

    void saveAsFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder that cannot be written")
            << "folder" << (runAsRoot() ? "Operation not permitted" : "Permission denied");
        QTest::newRow("existing file that cannot be replaced")
            << "file"
            << "could not put the new file in place: Operation not permitted";
    }
    void saveAsFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const QString file = path("rom");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file, {Dialogs::Yes}));
        commit(1, stripes());
        QDir().mkpath(path("locked"));
        const QString target = path("locked/copy");
        if (fault == "file")
            writeFile(target, "kept");

        // File modes do not stop root; the immutable mark does.
        const QString locked = fault == "folder" ? path("locked") : target;
        std::optional<Immutable> lock;
        if (!runAsRoot())
            QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        else if (!lock.emplace(locked).ok())
            QSKIP("chattr +i is not permitted here (needs a file system that supports it)");
        saveAs(target);
        checkFailureAlert(target, reason, true);
        QCOMPARE(readFile(target), fault == "file" ? QByteArray("kept") : QByteArray());
        QCOMPARE(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden).size(), fault == "file" ? 1 : 0);
        lock.reset();
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        saveAs(path("elsewhere"));
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(readFile(path("elsewhere")), withTile(pattern(8192), 0, stripes()));
    }

    // --- quitting -------------------------------------------------------------------

    void quitAsksOnlyWhenTilesWouldBeLost_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("byClosing"); // the window's close button rather than Quit
        QTest::addColumn<int>("choice"); // a Dialogs::SaveChoice, or -1 when nothing may be asked
        QTest::addColumn<bool>("quit");
        QTest::addColumn<bool>("written");
        const int none = -1;
        const int save = int(Dialogs::SaveChoice::Save);
        const int discard = int(Dialogs::SaveChoice::Discard);
        const int cancel = int(Dialogs::SaveChoice::Cancel);
        QTest::newRow("untouched") << "untouched" << false << none << true << false;
        QTest::newRow("untouched, closed") << "untouched" << true << none << true << false;
        QTest::newRow("box painted, not committed, Save") << "painted" << false << save << true << true;
        QTest::newRow("box painted, not committed, Discard") << "painted" << false << discard << true << false;
        QTest::newRow("box painted, not committed, Cancel") << "painted" << false << cancel << false << false;
        QTest::newRow("box painted, closed, Save") << "painted" << true << save << true << true;
        QTest::newRow("two boxes painted, Cancel: both named") << "painted two" << false << cancel << false << false;
        QTest::newRow("box painted, then undone") << "painted undone" << false << none << true << false;
        QTest::newRow("committed, then all undone") << "committed undone" << false << none << true << false;
        QTest::newRow("committed and saved") << "saved" << false << none << true << true;
        QTest::newRow("committed back to what the file holds") << "restored" << false << none << true << false;
        QTest::newRow("committed, Save") << "committed" << false << save << true << true;
        QTest::newRow("committed, Discard") << "committed" << false << discard << true << false;
        QTest::newRow("committed, Cancel") << "committed" << false << cancel << false << false;
        QTest::newRow("committed, closed, Save") << "committed" << true << save << true << true;
        QTest::newRow("committed, closed, Cancel") << "committed" << true << cancel << false << false;
    }
    void quitAsksOnlyWhenTilesWouldBeLost()
    {
        QFETCH(QString, state);
        QFETCH(bool, byClosing);
        QFETCH(int, choice);
        QFETCH(bool, quit);
        QFETCH(bool, written);
        const QString file = path("rom");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file, {Dialogs::Yes}));
        MainWindow* w = mainWindow();
        const TilePixels original = w->document().core().bank().pixels(1);
        if (state.startsWith("painted"))
            w->document().setBoxPixels(0, stripes(), QStringLiteral("Paste"));
        if (state == "painted two")
            w->document().setBoxPixels(3, stripes(), QStringLiteral("Paste"));
        if (state != "untouched" && !state.startsWith("painted"))
            commit(1, stripes());
        if (state.endsWith("undone"))
            while (w->document().undoStack()->canUndo())
                w->document().undo();
        if (state == "saved")
            save();
        if (state == "restored")
            commit(1, original);

        if (choice >= 0)
            m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice(choice)};
        const bool quitted = quits([w, byClosing] {
            if (byClosing)
                w->close();
            else
                w->files().quit();
        });
        QCOMPARE(quitted, quit);
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), choice >= 0 ? 1 : 0);
        // Painted pixels are named: Save commits them into the tiles first.
        const QString boxes
            = state == "painted two"        ? "\nSave also puts in the tiles the pixels painted in the Upper Left and "
                                              "Lower Right boxes."
              : state.startsWith("painted") ? "\nSave also puts in the tiles the pixels painted in the Upper Left box."
                                            : "";
        if (choice >= 0)
            QCOMPARE(m_dialogs->saveChoiceQuestions.first(),
                     "Do you want to save the tiles you changed in \"rom\" before quitting?\n"
                     "Your changes will be lost if you don't save them."
                         + boxes);
        QCOMPARE(readFile(file), written ? withTile(pattern(8192), 0, stripes()) : pattern(8192));
        QCOMPARE(w->document().core().isModified(), state == "committed" && !written);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }
};

PW_TEST_MAIN(TestSaving)
#include "test_saving.moc"
