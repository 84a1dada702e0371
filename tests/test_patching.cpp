// File > Create Patch and File > Apply Patch through their controller, with
// scripted dialogs and no main window.
#include "app.h"
#include "filecontroller.h"
#include "filewatcher.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "patch.h"
#include "patchcontroller.h"
#include "testmain.h"
#include "tiledocument.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace pw;
using namespace pw::fixtures;

namespace {

using ByteVector = std::vector<std::uint8_t>;

ByteVector bytesOf(const TileDocument& doc)
{
    MemoryStream out;
    if (!doc.core().writeWhole(out))
        qFatal("writeWhole failed");
    return out.bytes();
}

ByteVector toVector(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

QByteArray toBytes(const ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

class TestPatching : public GuiTest {
    Q_OBJECT
private:
    QByteArray m_rom;
    QString m_romPath;
    std::unique_ptr<TileDocument> m_doc;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<PatchController> m_patches;
    /// The names of the untitled documents opened, and the answer to opening them.
    QStringList m_opened;
    bool m_takeUntitled = true;

    void openRom()
    {
        m_rom = ines(1, 1);
        m_romPath = path("game.nes");
        writeFile(m_romPath, m_rom);
        m_doc = std::make_unique<TileDocument>();
        m_window = std::make_unique<QWidget>();
        m_opened.clear();
        m_takeUntitled = true;
        m_patches = std::make_unique<PatchController>(
            *m_doc, *m_dialogs, m_window.get(),
            [this](Document&& bytes, const QString& name, const QString& suggested, const std::function<void()>& then) {
                m_opened << name;
                if (!m_takeUntitled)
                    return;
                m_doc->core() = std::move(bytes);
                m_doc->adoptUntitled(name, suggested);
                then();
            });
        auto stream = std::make_unique<FileStream>();
        QVERIFY(stream->open(m_romPath));
        QVERIFY(Opened(m_doc->core().open(*stream)));
        m_doc->adoptFile(m_romPath, std::move(stream));
    }

    /// Tiles 1 and 300 redrawn and committed.
    void editTiles()
    {
        m_doc->replaceTiles(1, toVector(encoded(stripes())), QStringLiteral("Paste"));
        m_doc->replaceTiles(300, toVector(encoded(filled(3))), QStringLiteral("Paste"));
    }

    ByteVector current() const { return bytesOf(*m_doc); }

    /// The patch at patchPath applied to original, as another tool would.
    static ByteVector applied(const QString& patchPath, const QByteArray& original, bool skipHeader = false)
    {
        Result<ByteVector> r
            = ApplyPatch(toVector(readFile(patchPath)), toVector(original), {.skipHeader = skipHeader});
        if (!r)
            qWarning("patch refused: %d", int(r.status.code));
        return std::move(r.value);
    }

    /// The files in the test's folder: a patch's result is written nowhere until saved.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    /// Writes an IPS patch from the ROM to wanted as name.
    void writeIps(const QString& name, const QByteArray& from, const QByteArray& wanted)
    {
        const Result<ByteVector> patch = CreateIps(toVector(from), toVector(wanted));
        QVERIFY(patch);
        writeFile(path(name), toBytes(patch.value));
    }

private slots:
    void init()
    {
        // An untitled document's recovery, kept a few seconds in, must not be
        // offered to the next test's start.
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
        installDialogs();
        emptyFolder();
    }
    void cleanup()
    {
        m_patches.reset();
        m_window.reset();
        m_doc.reset();
        endRun();
    }

    void createAgainstOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leaveHeaderOut");
        QTest::newRow("IPS") << "hack.ips" << false;
        QTest::newRow("BPS") << "hack.bps" << false;
        QTest::newRow("IPS without the header") << "hack.ips" << true;
        QTest::newRow("BPS without the header") << "hack.bps" << true;
    }
    void createAgainstOpened()
    {
        QFETCH(QString, name);
        QFETCH(bool, leaveHeaderOut);
        openRom();
        editTiles();
        m_dialogs->choiceAnswers = {0};
        m_dialogs->questionAnswers = {leaveHeaderOut ? Dialogs::Yes : Dialogs::No};
        m_dialogs->saveAnswers = {path(name)};
        QVERIFY(m_patches->createPatch());
        QCOMPARE(m_dialogs->saveSuggestions, QStringList{path("game.ips")});
        QVERIFY(!m_dialogs->choiceTexts.first().contains("not committed"));
        QCOMPARE(m_dialogs->questions.size(), 1); // the header
        QVERIFY(m_dialogs->alerts.isEmpty());
        const ByteVector now = current();
        QVERIFY(applied(path(name), m_rom, leaveHeaderOut) == now);
        if (leaveHeaderOut) // the same patch serves a copy without the header
            QVERIFY(applied(path(name), m_rom.mid(16), true) == ByteVector(now.begin() + 16, now.end()));
    }

    // Save changes what the document keeps as the file; the patch is still made
    // against the file as it was opened.
    void createAfterSave()
    {
        openRom();
        editTiles();
        m_doc->markSaved();
        m_doc->replaceTiles(2, toVector(encoded(filled(1))), QStringLiteral("Paste"));
        m_doc->setBoxPixels(0, filled(2), QStringLiteral("Paint"));
        m_dialogs->choiceAnswers = {0};
        m_dialogs->saveAnswers = {path("hack.bps")};
        QVERIFY(m_patches->createPatch());
        QVERIFY(m_dialogs->choiceTexts.first().contains("not committed"));
        QVERIFY(applied(path("hack.bps"), m_rom) == current());
    }

    void createAgainstAnotherFile()
    {
        openRom();
        QByteArray other = m_rom;
        other[20000] = 'x';
        other.truncate(20100);
        writeFile(path("other.nes"), other);
        m_dialogs->choiceAnswers = {1};
        m_dialogs->openAnswers = {path("other.nes")};
        m_dialogs->saveAnswers = {path("hack")};
        m_dialogs->choiceAnswers.push_back(1); // no extension: asked, BPS
        QVERIFY(m_patches->createPatch());
        QCOMPARE(m_dialogs->choiceButtons.last(), (QStringList{"IPS", "BPS", "Cancel"}));
        QCOMPARE(DetectPatchFormat(toVector(readFile(path("hack")))), PatchFormat::Bps);
        QVERIFY(applied(path("hack"), other) == current());
    }

    void createTooLargeForIps()
    {
        openRom();
        QByteArray huge = m_rom;
        huge.append(QByteArray(int(kIpsMaxFileBytes), '\x11'));
        writeFile(path("huge.nes"), huge);
        m_dialogs->choiceAnswers = {1};
        m_dialogs->openAnswers = {path("huge.nes")};
        m_dialogs->saveAnswers = {path("hack.ips"), path("hack.bps")};
        m_dialogs->questionAnswers = {Dialogs::No, Dialogs::Yes};
        QVERIFY(m_patches->createPatch());
        QVERIFY(m_dialogs->questions.last().contains("16 MiB"));
        QCOMPARE(m_dialogs->saveSuggestions.last(), path("hack.bps"));
        QVERIFY(!QFile::exists(path("hack.ips")));
        QVERIFY(applied(path("hack.bps"), huge) == current());
    }

    // The result is a new document with no file behind it: the open file and
    // the folder stay as they were until the user saves.
    void applyIps()
    {
        openRom();
        QByteArray wanted = m_rom;
        wanted[100] = 'P';
        wanted.append("more");
        writeIps("fix.ips", m_rom, wanted);
        m_dialogs->openAnswers = {path("fix.ips")};
        m_dialogs->choiceAnswers = {0}; // the whole file
        QSignalSpy status(m_doc.get(), &TileDocument::statusTold);
        QVERIFY(m_patches->applyPatch());
        QVERIFY(m_dialogs->saveSuggestions.isEmpty());
        QCOMPARE(m_opened, QStringList{"Untitled (patched from game.nes)"});
        QVERIFY(current() == toVector(wanted));
        QVERIFY(m_doc->isUntitled());
        QVERIFY(m_doc->isModified());
        QVERIFY(!m_doc->hasEdits());
        QCOMPARE(m_doc->path(), QString());
        QVERIFY(!m_doc->file());
        QCOMPARE(m_doc->displayName(), QStringLiteral("Untitled (patched from game.nes)"));
        QCOMPARE(m_doc->suggestedPath(), path("game (patched).nes"));
        QCOMPARE(readFile(m_romPath), m_rom);
        QCOMPARE(files(), (QStringList{"fix.ips", "game.nes"}));
        QVERIFY(m_dialogs->alerts.isEmpty());
        QCOMPARE(status.size(), 1);
        QVERIFY(status.first().first().toString().contains("not saved yet"));

        // Create Patch against "the file as opened" takes the bytes it started from.
        m_doc->replaceTiles(3, toVector(encoded(filled(2))), QStringLiteral("Paste"));
        m_dialogs->choiceAnswers = {0};
        m_dialogs->questionAnswers = {Dialogs::No};
        m_dialogs->saveAnswers = {path("more.ips")};
        QVERIFY(m_patches->createPatch());
        QCOMPARE(m_dialogs->saveSuggestions.last(), path("game (patched).ips"));
        QVERIFY(applied(path("more.ips"), wanted) == current());

        // A second patch on the unsaved result keeps its name and place.
        QByteArray again = toBytes(current());
        again[200] = 'Q';
        writeIps("again.ips", toBytes(current()), again);
        m_dialogs->openAnswers = {path("again.ips")};
        m_dialogs->choiceAnswers = {0};
        QVERIFY(m_patches->applyPatch());
        QVERIFY(current() == toVector(again));
        QCOMPARE(m_doc->displayName(), QStringLiteral("Untitled (patched from game.nes)"));
        QCOMPARE(m_doc->suggestedPath(), path("game (patched).nes"));
    }

    // Declined at the question about unsaved work: nothing changes.
    void applyCancelledAtTheQuestion()
    {
        openRom();
        QByteArray wanted = m_rom;
        wanted[100] = 'P';
        writeIps("fix.ips", m_rom, wanted);
        m_dialogs->openAnswers = {path("fix.ips")};
        m_dialogs->choiceAnswers = {0};
        m_takeUntitled = false;
        QVERIFY(!m_patches->applyPatch());
        QCOMPARE(m_doc->path(), m_romPath);
        QVERIFY(!m_doc->isUntitled());
        QVERIFY(current() == toVector(m_rom));
    }

    // A BPS patch made for the bytes after the header applies to the headered file.
    void applyBpsWithoutHeader()
    {
        openRom();
        QByteArray wanted = m_rom;
        wanted[5000] = 'P';
        const Result<ByteVector> patch = CreateBps(toVector(m_rom.mid(16)), toVector(wanted.mid(16)));
        QVERIFY(patch);
        writeFile(path("fix.bps"), toBytes(patch.value));
        m_dialogs->openAnswers = {path("fix.bps")};
        QVERIFY(m_patches->applyPatch());
        QVERIFY(m_dialogs->questions.isEmpty());
        QVERIFY(current() == toVector(wanted));
    }

    void applyToAnotherFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("declined") << int(Dialogs::No);
        QTest::newRow("confirmed") << int(Dialogs::Yes);
    }
    void applyToAnotherFile()
    {
        QFETCH(int, answer);
        openRom();
        QByteArray madeFor = m_rom;
        madeFor[3000] = 'Q';
        QByteArray wanted = madeFor;
        wanted[100] = 'P';
        const Result<ByteVector> patch = CreateBps(toVector(madeFor), toVector(wanted));
        QVERIFY(patch);
        writeFile(path("fix.bps"), toBytes(patch.value));
        m_dialogs->openAnswers = {path("fix.bps")};
        m_dialogs->questionAnswers = {answer};
        QCOMPARE(m_patches->applyPatch(), answer == Dialogs::Yes);
        QCOMPARE(m_dialogs->questions.size(), 1);
        const QString question = m_dialogs->questions.first();
        const QString expected = QStringLiteral("%1").arg(Crc32(toVector(madeFor)), 8, 16, QLatin1Char('0')).toUpper();
        const QString actual = QStringLiteral("%1").arg(Crc32(toVector(m_rom)), 8, 16, QLatin1Char('0')).toUpper();
        QVERIFY2(question.contains(expected) && question.contains(actual), qPrintable(question));
        QVERIFY(m_dialogs->alerts.isEmpty());
        if (answer == Dialogs::Yes) {
            QByteArray result = m_rom;
            result[100] = 'P';
            QVERIFY(current() == toVector(result));
        } else {
            QVERIFY(m_opened.isEmpty());
            QVERIFY(!m_doc->isUntitled());
        }
    }

    void applyDamaged_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a patch") << QByteArray("hello") << "neither an IPS patch";
        QTest::newRow("cut short") << QByteArray("PATCH\x00\x00\x10\x00\x05xy", 12) << "cut short";
        ByteVector bps = CreateBps(toVector(ines(1, 1)), toVector(ines(1, 1, 7))).value;
        bps[10] ^= 1;
        QTest::newRow("bad CRC") << toBytes(bps) << "damaged";
        // Whole and applied, but what it makes is no file Pixelwren can open.
        const ByteVector empty = CreateBps(toVector(ines(1, 1)), {}).value;
        QTest::newRow("result empty") << toBytes(empty) << "cannot be opened";
    }
    void applyDamaged()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, reason);
        openRom();
        writeFile(path("bad.ips"), patch);
        m_dialogs->openAnswers = {path("bad.ips")};
        m_dialogs->choiceAnswers = {0};
        QVERIFY(!m_patches->applyPatch());
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().contains(reason), qPrintable(m_dialogs->alerts.first()));
        QVERIFY(m_dialogs->alerts.first().contains("Nothing was changed"));
        QCOMPARE(files(), (QStringList{"bad.ips", "game.nes"}));
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_doc->path(), m_romPath);
        QCOMPARE(readFile(m_romPath), m_rom);
    }

private:
    /// From the window: a game.nes with tile 5 changed and not saved, then
    /// fix.ips applied over File > Apply Patch, discarding that change as a
    /// file. Gives the patched bytes.
    QByteArray applyFromTheMenu()
    {
        const QByteArray rom = ines(1, 1);
        writeFile(path("game.nes"), rom);
        app()->closeWindows();
        m_dialogs->openAnswers = {path("game.nes")};
        if (!app()->start())
            return {};
        MainWindow* w = mainWindow();
        w->document().replaceTiles(5, toVector(encoded(stripes())), QStringLiteral("Paste"));
        QByteArray wanted = rom;
        wanted[16 + 16384 + 100] = 0x55;
        writeIps("fix.ips", rom, wanted);
        m_dialogs->openAnswers = {path("fix.ips")};
        m_dialogs->choiceAnswers = {0};
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Discard};
        w->action(ActionId::FileApplyPatch)->trigger();
        // The unsaved tile went with the patch into the result.
        wanted.replace(16 + 16384 + 4 * 16, 16, encoded(stripes()));
        return wanted;
    }

private slots:
    // The result is open with no file behind it: an unsaved document of its
    // own name, the original and the folder untouched, nothing to watch.
    void applyFromTheMenuOpensUntitled()
    {
        const QByteArray wanted = applyFromTheMenu();
        MainWindow* w = mainWindow();
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);
        QVERIFY(m_dialogs->saveChoiceQuestions.first().contains("\"game.nes\""));
        QCOMPARE(w->document().path(), QString());
        QCOMPARE(w->windowTitle(), QStringLiteral("Untitled (patched from game.nes)[*] \u2014 Pixelwren"));
        QVERIFY(w->isWindowModified());
        QCOMPARE(toBytes(bytesOf(w->document())), wanted);
        QCOMPARE(readFile(path("game.nes")), ines(1, 1));
        QCOMPARE(files(), (QStringList{"fix.ips", "game.nes"}));
        QVERIFY(w->findChild<FileWatcher*>()->watched().isEmpty());

        // Undo works as on any document, and undoing every edit still leaves it unsaved.
        const TilePixels before = w->document().core().bank().pixels(2);
        w->document().replaceTiles(2, toVector(encoded(filled(3))), QStringLiteral("Paste"));
        QVERIFY(w->document().hasEdits());
        w->document().undo();
        QCOMPARE(w->document().core().bank().pixels(2), before);
        QVERIFY(!w->document().hasEdits());
        QVERIFY(w->isWindowModified());
    }

    // Save asks where, suggesting a name beside the original, and writes the
    // exact bytes; the document is then an ordinary file.
    void saveAsksWhere_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("saved") << false;
        QTest::newRow("cancelled") << true;
    }
    void saveAsksWhere()
    {
        QFETCH(bool, cancel);
        QByteArray wanted = applyFromTheMenu();
        MainWindow* w = mainWindow();
        w->document().replaceTiles(2, toVector(encoded(filled(3))), QStringLiteral("Paste"));
        wanted.replace(16 + 16384 + 16, 16, encoded(filled(3)));
        QSignalSpy opened(&w->files(), &FileController::fileOpened);
        if (!cancel)
            m_dialogs->saveAnswers = {path("mine.nes")};
        w->action(ActionId::FileSave)->trigger();
        QCOMPARE(m_dialogs->saveSuggestions, QStringList{path("game (patched).nes")});
        if (cancel) {
            QCOMPARE(files(), (QStringList{"fix.ips", "game.nes"}));
            QVERIFY(w->document().isUntitled());
            QVERIFY(w->isWindowModified());
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(readFile(path("mine.nes")), wanted);
        QCOMPARE(w->document().path(), path("mine.nes"));
        QVERIFY(!w->document().isUntitled());
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->windowTitle(), QStringLiteral("mine.nes[*] \u2014 Pixelwren"));
        QCOMPARE(opened.size(), 1); // to the recent files
        QCOMPARE(w->findChild<FileWatcher*>()->watched(), path("mine.nes"));
        // From now on Save writes there without asking.
        w->document().replaceTiles(3, toVector(encoded(filled(1))), QStringLiteral("Paste"));
        w->action(ActionId::FileSave)->trigger();
        waitForSave();
        QCOMPARE(m_dialogs->saveSuggestions.size(), 1);
        wanted.replace(16 + 16384 + 32, 16, encoded(filled(1)));
        QCOMPARE(readFile(path("mine.nes")), wanted);
        QCOMPARE(readFile(path("game.nes")), ines(1, 1));
    }

    // Quitting or opening another file asks about the result, even unedited:
    // all of it is unsaved. Save there asks where.
    void leavingAsks_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("quit") << true;
        QTest::newRow("open another file") << false;
    }
    void leavingAsks()
    {
        QFETCH(bool, quit);
        const QByteArray wanted = applyFromTheMenu();
        MainWindow* w = mainWindow();
        writeFile(path("other.nes"), ines(1, 1, 9));
        const auto leave = [&] { quit ? w->files().quit() : void(w->files().openFromUser(path("other.nes"))); };
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Cancel};
        leave();
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 2);
        const QString question = m_dialogs->saveChoiceQuestions.last();
        QVERIFY2(question.contains("\"Untitled (patched from game.nes)\" has not been saved yet"),
                 qPrintable(question));
        QVERIFY(w->document().isUntitled());

        // Save with the save dialog cancelled: still there, still unsaved.
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Save};
        leave();
        QVERIFY(w->document().isUntitled());
        QCOMPARE(files(), (QStringList{"fix.ips", "game.nes", "other.nes"}));

        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Save};
        m_dialogs->saveAnswers = {path("mine.nes")};
        leave();
        QCOMPARE(readFile(path("mine.nes")), wanted);
        if (!quit)
            QCOMPARE(w->document().path(), path("other.nes"));
    }
};

PW_TEST_MAIN(TestPatching)
#include "test_patching.moc"
