// Files no editor should meet, given to start-up as the user would give them,
// and, where they load, saved back untouched.
#include "app.h"
#include "editing.h"
#include "fileaccess.h"
#include "filelimits.h"
#include "fixtures.h"
#include "guitest.h"
#include "layout.h"
#include "mainwindow.h"
#include "nespalette.h"
#include "recentfiles.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace pw;
using namespace pw::fixtures;

namespace {

QString refused(const QString& reason)
{
    return QStringLiteral("The file \"hostile\" cannot be opened: %1.\nPixelwren will now exit.").arg(reason);
}

QString notRom(int length)
{
    return refused(
        QStringLiteral("%1 is not a whole number of 8 KiB banks, and there is no NES header")
            .arg(length == 1 ? QStringLiteral("1 byte") : QLocale(QLocale::English).toString(length) + " bytes"));
}
const QString kOddName = QStringLiteral("Mega Man – Ünïcödé 東方 ☃.nes");

QString cannotOpen(const QString&, const QString& why)
{
    return refused("it cannot be opened for reading and writing: " + why);
}

// A 16-byte iNES header with the given bank counts and nothing behind it.
QByteArray header(int prgBanks, int chrBanks)
{
    QByteArray bytes = ines(0, 0);
    bytes[4] = char(prgBanks);
    bytes[5] = char(chrBanks);
    return bytes;
}

// An access list that lets one named user write besides the owner, as the
// system keeps it: a version, then (tag, permissions, id) entries in order.
QByteArray accessList()
{
    QByteArray list;
    const auto put = [&list](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            list.append(char(value >> (8 * i)));
    };
    put(2, 4);
    const quint32 none = 0xFFFFFFFF;
    const std::pair<quint32, std::pair<quint32, quint32>> entries[]
        = {{0x01, {6, none}}, {0x02, {6, 65534}}, {0x04, {4, none}}, {0x10, {6, none}}, {0x20, {4, none}}};
    for (const auto& [tag, rest] : entries) {
        put(tag, 2);
        put(rest.first, 2);
        put(rest.second, 4);
    }
    return list;
}

// Every extended attribute of a file, names and values, in one comparable text.
QByteArray attributesOf(const QByteArray& name)
{
    char names[4096];
    const ssize_t size = ::listxattr(name.constData(), names, sizeof names);
    QByteArray all;
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t length = ::getxattr(name.constData(), names + at, value, sizeof value);
        all += QByteArray(names + at) + '=' + QByteArray(value, int(std::max<ssize_t>(length, 0))).toHex() + '\n';
    }
    return all;
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs this process as an ordinary user for as long as it lives, so that file
// modes apply even to a test run by root. The saved user id stays root, which
// is what lets the destructor switch back.
class AsOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;
    AsOrdinaryUser() { m_switched = runAsRoot() && ::setresuid(kNobody, kNobody, 0) == 0; }
    ~AsOrdinaryUser()
    {
        if (m_switched && ::setresuid(0, 0, 0) != 0)
            qFatal("cannot return to root");
    }
    bool ok() const { return m_switched || !runAsRoot(); }

private:
    bool m_switched = false;
};

} // namespace

class TestHostile : public EditingTest {
    Q_OBJECT

    // Puts the hostile thing named by kind at file; false when this machine
    // cannot make it.
    bool make(const QString& kind, const QString& file, const QByteArray& content)
    {
        if (kind == "missing")
            return true;
        if (kind == "directory")
            return QDir().mkpath(file);
        if (kind == "fifo")
            return makeFifo(file);
        if (kind == "dangling link")
            return QFile::link(path("nowhere"), file);
        if (kind == "link loop")
            return QFile::link(file, file);
        writeFile(kind == "link" ? path("target.chr") : file, content);
        if (kind == "link")
            return QFile::link("target.chr", file); // relative, as users make them
        if (kind == "sparse 40 GB") {
            QFile f(file);
            return f.open(QIODevice::ReadWrite) && f.resize(qint64(40) << 30);
        }
        if (kind == "over the size limit") {
            QFile f(file);
            // Sparse: no real disk use.
            return f.open(QIODevice::ReadWrite) && f.resize(kMaxTiles * kTileBytes + kChrBankBytes);
        }
        if (kind == "unreadable" || kind == "write-only") {
            // Owned by the ordinary user the test turns into, when run by root.
            if (runAsRoot() && ::chown(QFile::encodeName(file).constData(), AsOrdinaryUser::kNobody, -1) != 0)
                return false;
            return QFile::setPermissions(file,
                                         kind == "unreadable" ? QFileDevice::Permissions() : QFileDevice::WriteOwner);
        }
        if (kind == "locked") {
            // Root writes through file modes: only the immutable mark stops it.
            return runAsRoot() ? runProgram("chattr", {"+i", file})
                               : QFile::setPermissions(file, QFileDevice::ReadOwner);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // An ordinary user must reach the files inside to be refused by their own modes.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                        | QFileDevice::ExeOther));
    }
    void init()
    {
        installDialogs();
        QFile::remove(App::prefsPath());
    }
    void cleanup()
    {
        endRun();
        const QString locked = path("hostile");
        if (runAsRoot() && QFileInfo(locked).isFile())
            runProgram("chattr", {"-i", locked});
        emptyFolder();
    }

    // Each file ends in one clear message or in a load that Save and Save As
    // give back byte for byte.
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("answer"); // to the no-CHR question, 0 when none may be asked
        QTest::addColumn<int>("total"); // tiles loaded, -1 when the run ends
        QTest::addColumn<QString>("alert");
        const int yes = Dialogs::Yes;
        const int no = Dialogs::No;
        const QString file = "file";
        const QString notRegular = cannotOpen("hostile", "it is a named pipe, not a regular file");

        QTest::newRow("empty, refused (was a document of 0 tiles)")
            << file << QByteArray() << 0 << -1 << refused("the file is empty");
        QTest::newRow("1 byte") << file << QByteArray(1, 'N') << 0 << -1 << notRom(1);
        QTest::newRow("3 bytes NES") << file << QByteArray("NES") << 0 << -1 << notRom(3);
        // The missing bank counts read as 0: a ROM without CHR banks.
        QTest::newRow("NES+26 and nothing after, Yes") << file << QByteArray("NES\x1a") << yes << 0 << "";
        QTest::newRow("NES+26 and nothing after, No") << file << QByteArray("NES\x1a") << no << -1 << "";
        QTest::newRow("8 bytes of a header with 1+1 banks") << file << header(1, 1).left(8) << 0 << 512 << "";
        QTest::newRow("15 bytes of a header with 2+2 banks") << file << header(2, 2).left(15) << 0 << 1024 << "";
        QTest::newRow("15 random bytes") << file << randomBytes(15, 1) << 0 << -1 << notRom(15);
        QTest::newRow("255 PRG and 255 CHR banks over 10 bytes")
            << file << header(255, 255) + pattern(10) << 0 << 255 * kTilesPerChrBank << "";
        QTest::newRow("0 CHR banks, 20 bytes, Yes") << file << header(1, 0) + pattern(4) << yes << 0 << "";
        QTest::newRow("0 CHR banks, 31 bytes, Yes") << file << header(1, 0) + pattern(15) << yes << 0 << "";
        QTest::newRow("0 CHR banks, 31 bytes, No") << file << header(1, 0) + pattern(15) << no << -1 << "";
        QTest::newRow("random, 1 bank") << file << randomBytes(8192, 2) << 0 << 512 << "";
        QTest::newRow("random, 3 banks") << file << randomBytes(3 * 8192, 3) << 0 << 1536 << "";
        QTest::newRow("random, a byte short of 1 bank") << file << randomBytes(8191, 4) << 0 << -1 << notRom(8191);
        QTest::newRow("directory") << "directory" << QByteArray() << 0 << -1
                                   << cannotOpen("hostile", "it is a folder, not a regular file");
        QTest::newRow("missing") << "missing" << QByteArray() << 0 << -1 << refused("there is no such file");
        QTest::newRow("dangling symbolic link")
            << "dangling link" << QByteArray() << 0 << -1 << refused("there is no such file");
        QTest::newRow("symbolic link to itself")
            << "link loop" << QByteArray() << 0 << -1 << refused("there is no such file");
        // A file that cannot be written is offered read-only; the script cancels that.
        QTest::newRow("unreadable") << "unreadable" << pattern(8192) << 0 << -1 << "";
        QTest::newRow("write-only") << "write-only" << pattern(8192) << 0 << -1
                                    << cannotOpen("hostile", "Permission denied");
        QTest::newRow("locked") << "locked" << pattern(8192) << 0 << -1 << "";
        QTest::newRow("over the size limit")
            << "over the size limit" << QByteArray() << 0 << -1
            << refused("it holds more than 1,048,576 tiles (16 MiB of tile data), more than any NES ROM or CHR file");
        QTest::newRow("named pipe") << "fifo" << QByteArray() << 0 << -1 << notRegular;
        // One CHR bank after 40 GB of nothing: refused unread, never a crash.
        QTest::newRow("sparse 40 GB ROM") << "sparse 40 GB" << header(1, 1) << 0 << -1
                                          << refused("it holds 42,949,672,960 bytes, more than any NES ROM or CHR file "
                                                     "(Pixelwren opens 67,108,864 bytes at most)");
        QTest::newRow("symbolic link to a ROM") << "link" << ines(1, 1) << 0 << 512 << "";
    }
    void hostileFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(int, answer);
        QFETCH(int, total);
        QFETCH(QString, alert);
        const QString file = path("hostile");
        QVERIFY(make(kind, file, content));
        const QFileInfo before(file);
        // A pipe would block, and a sparse file of gigabytes is not read either.
        const bool readable = before.isFile() && before.size() <= kMaxFileBytes;
        const QByteArray bytes = readable ? readFile(file) : QByteArray();
        const qint64 length = before.size();

        bool started = false;
        {
            std::optional<AsOrdinaryUser> user;
            if (kind == "unreadable" || kind == "write-only") {
                if (!user.emplace().ok())
                    QSKIP("cannot switch to an ordinary user to make file modes apply");
            }
            started = startWith(file, {answer});
        }
        QCOMPARE(started, total >= 0);
        QCOMPARE(m_dialogs->alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(m_dialogs->questions.size(), answer ? 1 : 0);
        QCOMPARE(QFile::exists(App::prefsPath()), started);
        if (started) {
            QCOMPARE(mainWindow()->document().core().total(), total);
            save();
            QDir().mkpath(path("copies"));
            saveAs(path("copies/copy"));
            QCOMPARE(m_dialogs->alerts, QStringList());
            QCOMPARE(readFile(path("copies/copy")), bytes);
            QVERIFY(!mainWindow()->document().core().isModified());
        }
        app()->closeWindows();

        // Nothing the user did not ask for: the thing at the path is as it was.
        const QFileInfo after(file);
        QCOMPARE(after.exists(), before.exists());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), length);
        QCOMPARE(after.permissions(), before.permissions());
        if (readable)
            QCOMPARE(readFile(file), bytes);
    }

    // Offered read-only, a file that cannot be read either is refused with the reason.
    void unreadableOpenedReadOnly()
    {
        const QString file = path("hostile");
        QVERIFY(make("unreadable", file, pattern(8192)));
        m_dialogs->choiceAnswers = {0};
        bool started = true;
        {
            AsOrdinaryUser user;
            if (!user.ok())
                QSKIP("cannot switch to an ordinary user to make file modes apply");
            started = startWith(file);
        }
        QVERIFY(!started);
        QCOMPARE(m_dialogs->choiceButtons.size(), 1);
        QCOMPARE(m_dialogs->alerts, QStringList{refused("it cannot be read: Permission denied")});
    }

    // A symbolic link is saved through, not replaced; names with spaces and
    // letters beyond ASCII reach the file and the messages intact.
    void savesReachTheFileByItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("linkedTo"); // empty for the file itself
        QTest::newRow("symbolic link") << "link.nes"
                                       << "rom.nes";
        QTest::newRow("link to a link") << "outer.nes"
                                        << "link.nes";
        QTest::newRow("spaces and non-ASCII") << kOddName << "";
        QTest::newRow("link with spaces and non-ASCII") << kOddName << "rom.nes";
    }
    void savesReachTheFileByItsName()
    {
        QFETCH(QString, name);
        QFETCH(QString, linkedTo);
        const QString real = linkedTo.isEmpty() ? path(name) : path("rom.nes");
        writeFile(real, ines(1, 1));
        if (linkedTo == "link.nes")
            QVERIFY(QFile::link("rom.nes", path("link.nes")));
        if (!linkedTo.isEmpty())
            QVERIFY(QFile::link(linkedTo, path(name)));

        QVERIFY(startWith(path(name)));
        QCOMPARE(mainWindow()->document().core().total(), 512);
        commit(3, stripes());
        save();
        const QByteArray expected = withTile(ines(1, 1), 16400 + 2 * kTileBytes, stripes());
        QCOMPARE(readFile(real), expected);
        QCOMPARE(QFileInfo(path(name)).isSymLink(), !linkedTo.isEmpty());
        if (!linkedTo.isEmpty())
            QCOMPARE(QFileInfo(path(name)).symLinkTarget(), path(linkedTo));

        // A message about the file spells its name as the user sees it.
        QVERIFY(QFile::remove(real));
        save();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QVERIFY2(m_dialogs->questions.first().startsWith("The file \"" + name + "\" has been deleted"),
                 qPrintable(m_dialogs->questions.first()));

        QDir().mkpath(path("copies"));
        saveAs(path("copies/" + kOddName));
        QCOMPARE(readFile(path("copies/" + kOddName)), expected);
        QCOMPARE(m_dialogs->alerts, QStringList());
    }

    // A file name's bytes go through as text and back unchanged, whatever they
    // are; a file chooser's name, where such bytes show as U+FFFD, finds them.
    void fileNameBytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // under the test's folder
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("rom.nes") << "rom.nes";
        QTest::newRow("UTF-8 with accents") << QByteArray("caf\xc3\xa9 \xe6\x9d\xb1.nes") << "café 東.nes";
        QTest::newRow("UTF-8 beyond 16 bits") << QByteArray("\xf0\x9f\x98\x80.nes") << "\U0001F600.nes";
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.nes") << "caf\uFFFD.nes";
        QTest::newRow("a lone 0xFF") << QByteArray("\xff") << "\uFFFD";
        QTest::newRow("a character cut short") << QByteArray("ab\xe2\x82") << "ab\uFFFD\uFFFD";
        // Regressions: bytes that a lax decoder would turn into something else.
        QTest::newRow("UTF-8 form of an escape") << QByteArray("\xed\xb3\xa9") << "\uFFFD\uFFFD\uFFFD";
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "\uFFFD\uFFFD";
        QTest::newRow("bytes in a folder name") << QByteArray("d\xe9j\xe0/rom.nes") << "d\uFFFDj\uFFFD/rom.nes";
    }
    void fileNameBytesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = decodeFileName(bytes);
        QCOMPARE(encodeFileName(name), bytes);
        QCOMPARE(displayFileName(name), shown);
        // A name that is text is what Qt makes of it, so such names behave as ever.
        if (!shown.contains(QChar::ReplacementCharacter))
            QCOMPARE(name, QString::fromUtf8(bytes));

        const QByteArray folder = QFile::encodeName(m_dir.path());
        const QByteArray raw = folder + '/' + bytes;
        QVERIFY(::mkdir(raw.left(raw.lastIndexOf('/')).constData(), 0755) == 0 || errno == EEXIST);
        writeFileAt(raw, "x");
        const QString file = decodeFileName(raw);
        QVERIFY(pathExists(file));
        QCOMPARE(canonicalFileName(file), canonicalFileName(m_dir.path()) + '/' + name);
        QCOMPARE(recoverFileName(QFile::decodeName(raw)), file);
        std::filesystem::remove_all((folder + '/' + bytes.left(bytes.indexOf('/'))).toStdString());
    }

    // A file whose name is not text opens, saves in place and as another such
    // name, is shown, watched and remembered, all by the exact bytes of its
    // name: no other file is ever written (was refused as "not UTF-8 text").
    void nameNotTextKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // under a folder of its own
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.nes");
        QTest::newRow("a lone 0xFF") << QByteArray("\xff.nes");
        QTest::newRow("in a folder whose name is not text") << QByteArray("d\xe9j\xe0/rom.nes");
    }
    void nameNotTextKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        const QByteArray raw = QFile::encodeName(m_dir.path()) + "/files/" + bytes;
        const QByteArray folder = raw.left(raw.lastIndexOf('/'));
        const QByteArray name = raw.mid(folder.size() + 1);
        std::filesystem::create_directories(folder.toStdString());
        writeFileAt(raw, ines(1, 1));
        const QString file = decodeFileName(raw);

        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        QCOMPARE(w->windowTitle(), displayFileName(decodeFileName(name)) + QStringLiteral("[*] \u2014 Pixelwren"));
        commit(3, stripes());
        save();
        const QByteArray saved = withTile(ines(1, 1), 16400 + 2 * kTileBytes, stripes());
        QCOMPARE(readFileAt(raw), saved);
        QCOMPARE(namesIn(folder), QList<QByteArray>{name});

        // Rewritten by another program: seen, and read again.
        writeFileAt(raw, withTile(saved, 16400, filled(2)));
        QTRY_COMPARE_WITH_TIMEOUT(w->document().core().bank().pixels(1), filled(2), 5000);

        const QByteArray copy = folder + "/copy\xe9.nes";
        saveAs(decodeFileName(copy));
        QCOMPARE(readFileAt(copy), withTile(saved, 16400, filled(2)));
        QList<QByteArray> names{name, "copy\xe9.nes"};
        std::sort(names.begin(), names.end());
        QCOMPARE(namesIn(folder), names);
        QCOMPARE(m_dialogs->alerts, QStringList());
        RecentFiles recent;
        recent.load();
        QVERIFY(recent.files().contains(file));
        std::filesystem::remove_all(QFile::encodeName(path("files")).toStdString());
    }

    // Save As onto places that are not a file: the user is told, the tiles are
    // kept, and Save As to a good place then succeeds. A pipe must not hang the
    // save waiting for a reader.
    void saveAsOntoHostileDestinations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty when the copy replaces what is there
        QTest::newRow("a folder") << "directory"
                                  << "it is a folder, not a regular file";
        QTest::newRow("in a folder that does not exist") << "missing folder"
                                                         << "could not create the new file: No such file or directory";
        QTest::newRow("a named pipe") << "fifo"
                                      << "it is a named pipe, not a regular file";
    }
    void saveAsOntoHostileDestinations()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString file = path("rom.chr");
        writeFile(file, pattern(8192));
        QVERIFY(startWith(file));
        MainWindow* w = mainWindow();
        commit(1, stripes());
        const QByteArray expected = withTile(pattern(8192), 0, stripes());

        QString target = path("target");
        if (kind == "directory")
            QVERIFY(QDir().mkpath(target));
        if (kind == "missing folder")
            target = path("no such folder/target");
        if (kind == "fifo")
            QVERIFY(makeFifo(target));
        saveAs(target);
        if (reason.isEmpty()) {
            QCOMPARE(m_dialogs->alerts, QStringList());
            QVERIFY(QFileInfo(target).isFile());
            QCOMPARE(readFile(target), expected);
            return;
        }
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().startsWith("The tiles could not be saved to \"target\":\n" + reason + '\n'),
                 qPrintable(m_dialogs->alerts.first()));
        m_dialogs->alerts.clear();
        QCOMPARE(QFileInfo(target).isDir(), kind == "directory");
        QVERIFY(!QFileInfo::exists(path("no such folder")));
        QCOMPARE(readFile(file), pattern(8192));
        QVERIFY(w->document().core().isModified());

        saveAs(path("elsewhere"));
        QCOMPARE(m_dialogs->alerts, QStringList());
        QCOMPARE(readFile(path("elsewhere")), expected);
    }

    // File > Export onto the open file, by any name, would replace the ROM
    // with a picture of its tiles: refused, and the file is as it was.
    void exportOntoTheOpenFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("same path") << "rom.chr";
        QTest::newRow("symbolic link") << "link.chr";
        QTest::newRow("hard link") << "hard.chr";
    }
    void exportOntoTheOpenFile()
    {
        QFETCH(QString, name);
        const QString rom = path("rom.chr");
        writeFile(rom, pattern(8192));
        QVERIFY(QFile::link("rom.chr", path("link.chr")));
        QCOMPARE(::link(QFile::encodeName(rom).constData(), QFile::encodeName(path("hard.chr")).constData()), 0);
        QVERIFY(startWith(rom));
        m_dialogs->rangeAnswers = {Dialogs::SheetRange{1, 0, SheetOrder::Tiles8x8}};
        m_dialogs->saveImageAnswers = {path(name)};
        mainWindow()->action(ActionId::FileExportImage)->trigger();
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().contains("is the open file"), qPrintable(m_dialogs->alerts.first()));
        QCOMPARE(readFile(rom), pattern(8192));
        QVERIFY(QFileInfo(path("link.chr")).isSymLink());
    }

    // Offered read-only, a pipe is refused at once: nothing waits for a writer.
    void fifoOpenedReadOnly()
    {
        const QString file = path("hostile");
        QVERIFY(makeFifo(file));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        m_dialogs->choiceAnswers = {0};
        bool started = true;
        {
            AsOrdinaryUser user;
            if (!user.ok())
                QSKIP("cannot switch to an ordinary user to make file modes apply");
            started = startWith(file);
        }
        QVERIFY(!started);
        QCOMPARE(m_dialogs->choiceButtons.size(), 1);
        QCOMPARE(m_dialogs->alerts, QStringList{refused("it cannot be read: it is a named pipe, not a regular file")});
    }

    // Pipes and devices at every path the window reads or writes: each is
    // refused naming what it is (the recent list quietly), nothing waits on
    // it, and it is left as it was.
    void specialFilesAtEveryPath_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("kind");
        for (const QString kind : {"named pipe", "device"})
            for (const char* use : {"open", "palettes file", "recent list", "master palette", "palette sets",
                                    "save palette sets", "import image", "export image", "save as"})
                QTest::addRow("%s, %s", use, qPrintable(kind)) << QString(use) << kind;
    }
    void specialFilesAtEveryPath()
    {
        QFETCH(QString, use);
        QFETCH(QString, kind);
        const QString rom = path("rom.chr");
        writeFile(rom, pattern(8192));
        const QString special = use == "palettes file" ? App::palettesPath()
                                : use == "recent list" ? RecentFiles::listPath()
                                                       : path("special");
        QVERIFY(QDir().mkpath(QFileInfo(special).absolutePath()));
        QFile::remove(special);
        QFile::remove(special + ".node");
        QVERIFY(makeSpecialFile(kind, special));

        if (use == "open") {
            QVERIFY(!startWith(special));
        } else {
            QVERIFY(startWith(rom));
            MainWindow* w = mainWindow();
            if (use == "palettes file") {
                // A new master palette is a change of colours, which is remembered.
                writeFile(path("master.pal"), QByteArray(int(kMasterPaletteBytes), '\x20'));
                m_dialogs->openAnswers = {path("master.pal")};
                w->action(ActionId::ViewLoadMaster)->trigger();
            } else if (use == "master palette" || use == "palette sets") {
                m_dialogs->openAnswers = {special};
                w->action(use == "master palette" ? ActionId::ViewLoadMaster : ActionId::ViewLoadSets)->trigger();
            } else if (use == "save palette sets") {
                m_dialogs->saveAnswers = {special};
                w->action(ActionId::ViewSaveSets)->trigger();
            } else if (use == "import image") {
                m_dialogs->openImageAnswers = {special};
                w->action(ActionId::FileImportImage)->trigger();
            } else if (use == "export image") {
                m_dialogs->rangeAnswers = {Dialogs::SheetRange{1, 0, SheetOrder::Tiles8x8}};
                m_dialogs->saveImageAnswers = {special};
                w->action(ActionId::FileExportImage)->trigger();
            } else if (use == "save as") {
                commit(1, stripes());
                saveAs(special);
                QVERIFY(w->document().core().isModified());
            }
        }
        const QString reason = "it is a " + kind + ", not a regular file";
        // The palettes file is refused when read at start-up and when written.
        QCOMPARE(m_dialogs->alerts.size(), use == "recent list" ? 0 : use == "palettes file" ? 2 : 1);
        for (const QString& alert : m_dialogs->alerts)
            QVERIFY2(alert.contains(reason), qPrintable(alert));
        QVERIFY(isSpecialFileStill(kind, special));
        app()->closeWindows();
        QFile::remove(special);
        QFile::remove(special + ".node");
    }

    // A save keeps who may use the file: its extended attributes and access
    // list, its owner and group. Where a new file could not be given them
    // (another user's file, a sticky folder such as /tmp) the file is written
    // where it lies.
    void saveKeepsWhoMayUseTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("extended attribute") << "attribute" << false;
        QTest::newRow("access list naming a user") << "access list" << false;
        QTest::newRow("another user's file in a shared folder") << "shared folder" << true;
        QTest::newRow("another user's file in a sticky folder") << "sticky folder" << true;
    }
    void saveKeepsWhoMayUseTheFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inPlace);
        const bool anotherUser = kind.endsWith("folder");
        if (anotherUser && !runAsRoot())
            QSKIP("a file of another user's is made by root only");
        const QString folder = path("folder");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/rom.chr";
        writeFile(file, pattern(8192));
        const QByteArray name = QFile::encodeName(file);
        if (kind == "attribute" && ::setxattr(name.constData(), "user.pixelwren", "kept", 4, 0) != 0)
            QSKIP("this file system keeps no extended attributes");
        if (kind == "access list"
            && ::setxattr(name.constData(), "system.posix_acl_access", accessList().constData(),
                          std::size_t(accessList().size()), 0)
                   != 0)
            QSKIP("this file system keeps no access lists");
        if (anotherUser) {
            QCOMPARE(::chmod(name.constData(), 0666), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), kind == "sticky folder" ? 01777 : 0777), 0);
        }
        struct stat before { };
        QCOMPARE(::stat(name.constData(), &before), 0);
        const QByteArray attributes = attributesOf(name);

        QVERIFY(startWith(file));
        commit(1, stripes());
        {
            std::optional<AsOrdinaryUser> user;
            if (anotherUser && !user.emplace().ok())
                QSKIP("cannot switch to an ordinary user");
            save();
        }
        QVERIFY(!mainWindow()->document().core().isModified());
        QCOMPARE(readFile(file), withTile(pattern(8192), 0, stripes()));
        struct stat after { };
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(attributesOf(name), attributes);
        QCOMPARE(after.st_ino == before.st_ino, inPlace);
        app()->closeWindows();
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    // Another program may rewrite the open file where it lies (cp onto it, a
    // build writing its output): the path still names the same file, but it no
    // longer holds what was opened, and the tiles would land in the middle of
    // someone else's data.
    void openFileRewrittenInPlace_data()
    {
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("shorter") << pattern(8192, 5);
        QTest::newRow("same length") << ines(1, 1, 0x55);
    }
    void openFileRewrittenInPlace()
    {
        QFETCH(QByteArray, rewritten);
        const QString file = path("rom.nes");
        writeFile(file, ines(1, 1));
        QVERIFY(startWith(file));
        commit(1, stripes());
        save(); // our own writes, whole or failed, are no other program's
        QCOMPARE(m_dialogs->questions, QStringList());
        commit(2, stripes());

        struct stat before { };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
        writeFile(file, rewritten); // truncates and writes the same file
        struct stat after { };
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        if (after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec) {
            // The file system's clock ticked slower than this test wrote: date the
            // rewrite as any later one would be.
            QFile rewrittenFile(file);
            QVERIFY(rewrittenFile.open(QIODevice::ReadWrite));
            QVERIFY(rewrittenFile.setFileTime(rewrittenFile.fileTime(QFileDevice::FileModificationTime).addSecs(1),
                                              QFileDevice::FileModificationTime));
        }

        m_dialogs->questionAnswers = {Dialogs::No};
        save();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QVERIFY2(m_dialogs->questions.first().startsWith(
                     "The file \"rom.nes\" has been deleted or replaced by another program since it was opened, so "
                     "nothing was written to it."),
                 qPrintable(m_dialogs->questions.first()));
        QCOMPARE(readFile(file), rewritten);
        QVERIFY(mainWindow()->document().core().isModified());

        saveAs(path("elsewhere"));
        QCOMPARE(m_dialogs->alerts, QStringList());
        const QByteArray tiles = withTile(withTile(QByteArray(32, '\0'), 0, stripes()), 16, stripes());
        QCOMPARE(readFile(path("elsewhere")).mid(16400, 32), tiles);
    }
};

PW_TEST_MAIN(TestHostile)
#include "test_hostile.moc"
