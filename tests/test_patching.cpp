// File > Create Patch and File > Apply Patch through their controller, with
// scripted dialogs and no main window.
#include "app.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "patch.h"
#include "patchcontroller.h"
#include "testmain.h"
#include "tiledocument.h"

#include <QAction>
#include <QTest>
#include <QWidget>

using namespace pw;
using namespace pw::fixtures;

namespace {

using ByteVector = std::vector<std::uint8_t>;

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
    QStringList m_opened;

    void openRom()
    {
        m_rom = ines(1, 1);
        m_romPath = path("game.nes");
        writeFile(m_romPath, m_rom);
        m_doc = std::make_unique<TileDocument>();
        m_window = std::make_unique<QWidget>();
        m_opened.clear();
        m_patches = std::make_unique<PatchController>(*m_doc, *m_dialogs, m_window.get(), [this](const QString& p) {
            m_opened << p;
            return true;
        });
        auto stream = std::make_unique<FileStream>();
        QVERIFY(stream->open(m_romPath));
        QVERIFY(m_doc->core().open(*stream).opened());
        m_doc->adoptFile(m_romPath, std::move(stream));
    }

    /// Tiles 1 and 300 redrawn and committed.
    void editTiles()
    {
        m_doc->replaceTiles(1, toVector(encoded(stripes())), QStringLiteral("Paste"));
        m_doc->replaceTiles(300, toVector(encoded(filled(3))), QStringLiteral("Paste"));
    }

    ByteVector current() const
    {
        MemoryStream out;
        if (!m_doc->core().writeWhole(out))
            qFatal("writeWhole failed");
        return out.bytes();
    }

    /// The patch at patchPath applied to original, as another tool would.
    static ByteVector applied(const QString& patchPath, const QByteArray& original, bool skipHeader = false)
    {
        ByteVector result;
        const PatchResult r
            = ApplyPatch(toVector(readFile(patchPath)), toVector(original), result, {.skipHeader = skipHeader});
        if (!r.ok())
            qWarning("patch refused: %d", int(r.kind));
        return result;
    }

private slots:
    void init()
    {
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

    void applyIps()
    {
        openRom();
        QByteArray wanted = m_rom;
        wanted[100] = 'P';
        wanted.append("more");
        ByteVector patch;
        QVERIFY(CreateIps(toVector(m_rom), toVector(wanted), patch).ok());
        writeFile(path("fix.ips"), toBytes(patch));
        m_dialogs->openAnswers = {path("fix.ips")};
        m_dialogs->choiceAnswers = {0}; // the whole file
        m_dialogs->saveAnswers = {path("fixed.nes")};
        QVERIFY(m_patches->applyPatch());
        QCOMPARE(m_dialogs->saveSuggestions, QStringList{path("fix.nes")});
        QCOMPARE(readFile(path("fixed.nes")), wanted);
        QCOMPARE(m_opened, QStringList{path("fixed.nes")});
        QCOMPARE(readFile(m_romPath), m_rom);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    // A BPS patch made for the bytes after the header applies to the headered file.
    void applyBpsWithoutHeader()
    {
        openRom();
        QByteArray wanted = m_rom;
        wanted[5000] = 'P';
        ByteVector patch;
        QVERIFY(CreateBps(toVector(m_rom.mid(16)), toVector(wanted.mid(16)), patch).ok());
        writeFile(path("fix.bps"), toBytes(patch));
        m_dialogs->openAnswers = {path("fix.bps")};
        m_dialogs->saveAnswers = {path("fixed.nes")};
        QVERIFY(m_patches->applyPatch());
        QVERIFY(m_dialogs->questions.isEmpty());
        QCOMPARE(readFile(path("fixed.nes")), wanted);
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
        ByteVector patch;
        QVERIFY(CreateBps(toVector(madeFor), toVector(wanted), patch).ok());
        writeFile(path("fix.bps"), toBytes(patch));
        m_dialogs->openAnswers = {path("fix.bps")};
        m_dialogs->questionAnswers = {answer};
        m_dialogs->saveAnswers = {path("fixed.nes")};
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
            QCOMPARE(readFile(path("fixed.nes")), result);
        } else {
            QVERIFY(!QFile::exists(path("fixed.nes")));
            QVERIFY(m_dialogs->saveSuggestions.isEmpty());
        }
    }

    void applyDamaged_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a patch") << QByteArray("hello") << "neither an IPS patch";
        QTest::newRow("cut short") << QByteArray("PATCH\x00\x00\x10\x00\x05xy", 12) << "cut short";
        ByteVector bps;
        CreateBps(toVector(ines(1, 1)), toVector(ines(1, 1, 7)), bps);
        bps[10] ^= 1;
        QTest::newRow("bad CRC") << toBytes(bps) << "damaged";
    }
    void applyDamaged()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, reason);
        openRom();
        writeFile(path("bad.ips"), patch);
        m_dialogs->openAnswers = {path("bad.ips")};
        m_dialogs->choiceAnswers = {0};
        m_dialogs->saveAnswers = {path("fixed.nes")};
        QVERIFY(!m_patches->applyPatch());
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY2(m_dialogs->alerts.first().contains(reason), qPrintable(m_dialogs->alerts.first()));
        QVERIFY(m_dialogs->alerts.first().contains("Nothing was changed"));
        QVERIFY(!QFile::exists(path("fixed.nes")));
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(readFile(m_romPath), m_rom);
    }

    // From the window: the patched file becomes the open file, after the usual
    // question about unsaved work.
    void applyFromTheMenu()
    {
        const QByteArray rom = ines(1, 1);
        writeFile(path("game.nes"), rom);
        app()->closeWindows();
        m_dialogs->openAnswers = {path("game.nes")};
        QVERIFY(app()->start());
        MainWindow* w = mainWindow();
        w->document().replaceTiles(5, toVector(encoded(stripes())), QStringLiteral("Paste"));
        QByteArray wanted = rom;
        wanted[16 + 16384 + 100] = 0x55;
        ByteVector patch;
        QVERIFY(CreateIps(toVector(rom), toVector(wanted), patch).ok());
        writeFile(path("fix.ips"), toBytes(patch));
        m_dialogs->openAnswers = {path("fix.ips")};
        m_dialogs->choiceAnswers = {0};
        m_dialogs->saveAnswers = {path("fixed.nes")};
        m_dialogs->saveChoiceAnswers = {Dialogs::SaveChoice::Discard};
        w->action(ActionId::FileApplyPatch)->trigger();
        QCOMPARE(w->TheROM(), path("fixed.nes"));
        QCOMPARE(m_dialogs->saveChoiceQuestions.size(), 1);
        // The unsaved tile went with the patch into the new file.
        wanted.replace(16 + 16384 + 4 * 16, 16, encoded(stripes()));
        QCOMPARE(readFile(path("fixed.nes")), wanted);
        QCOMPARE(readFile(path("game.nes")), rom);
        QVERIFY(!w->document().isModified());
    }

    void applyOntoOpenFileRefused()
    {
        openRom();
        ByteVector patch;
        QVERIFY(CreateIps(toVector(m_rom), toVector(m_rom.left(100)), patch).ok());
        writeFile(path("cut.ips"), toBytes(patch));
        m_dialogs->openAnswers = {path("cut.ips")};
        m_dialogs->choiceAnswers = {0};
        m_dialogs->saveAnswers = {m_romPath};
        QVERIFY(!m_patches->applyPatch());
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QCOMPARE(readFile(m_romPath), m_rom);
        QVERIFY(m_opened.isEmpty());
    }
};

PW_TEST_MAIN(TestPatching)
#include "test_patching.moc"
