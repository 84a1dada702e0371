#include "app.h"
#include "fixtures.h"
#include "guitest.h"
#include "mainwindow.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "tileclipboard.h"

#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

using namespace pw;
using namespace pw::fixtures;

namespace {

const QString kType = QString::fromLatin1(kTileMimeType);

// Pixels from tile text read the way the clipboard carries it: row by row.
TilePixels fromRows(const QByteArray& digits)
{
    TilePixels pixels{};
    for (int k = 0; k < kTilePixels; ++k)
        pixels[pixelIndex(k % kTileSide, k / kTileSide)] = digits.at(k) - '0';
    return pixels;
}

QByteArray rows(const TilePixels& pixels)
{
    QByteArray digits;
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x)
            digits += char('0' + pixels[pixelIndex(x, y)]);
    return digits;
}

void putOnClipboard(const QString& type, const QByteArray& data)
{
    auto* mime = new QMimeData;
    mime->setData(type, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void click(const char* name) { mainWindow()->control<QPushButton>(QString::fromLatin1(name))->click(); }

} // namespace

class TestClipboard : public GuiTest {
    Q_OBJECT


    // Every box starts with a tile of its own: tile t all of value (t - 1) % 4,
    // except tile 1, which has a 3 at (5, 2) so that no box is uniform.
    TilePixels m_initial[kBoxCount];

private slots:
    void init()
    {
        installDialogs();
        QByteArray chr(8192, '\0');
        for (int t = 2; t <= 4; ++t) {
            const int value = t - 1;
            chr.replace((t - 1) * 16, 8, QByteArray(8, (value & 1) ? char(0xFF) : '\0'));
            chr.replace((t - 1) * 16 + 8, 8, QByteArray(8, (value & 2) ? char(0xFF) : '\0'));
        }
        chr[2] = char(0x04);
        chr[10] = char(0x04);
        const QString file = m_dir.filePath("tiles.chr");
        writeFile(file, chr);
        app()->closeWindows();
        m_dialogs->openAnswers = {file};
        QVERIFY(app()->start());
        for (int box = 0; box < kBoxCount; ++box)
            m_initial[box] = mainWindow()->TempCHRData(box);
        QCOMPARE(m_initial[0][pixelIndex(5, 2)], 3);
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        endRun();
    }

    void copyPutsTheTileTextOnly_data()
    {
        QTest::addColumn<QByteArray>("digits");
        QTest::newRow("all zero") << QByteArray(64, '0');
        QTest::newRow("top row 3") << QByteArray(8, '3') + QByteArray(56, '0');
        QTest::newRow("left column 3") << QByteArray("30000000").repeated(8);
        QTest::newRow("every value") << QByteArray("0123").repeated(16);
    }
    void copyPutsTheTileTextOnly()
    {
        QFETCH(QByteArray, digits);
        mainWindow()->setBoxPixels(2, fromRows(digits));
        click("LLCopy");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{kType}); // no plain-text item beside it
        QCOMPARE(data->data(kType), digits);
        QVERIFY(!data->hasText());
    }

    void copyCarriesUnsavedEditsNotTheBank()
    {
        MainWindow* w = mainWindow();
        TilePixels edited = m_initial[1];
        edited[pixelIndex(7, 7)] = 2;
        w->setBoxPixels(1, edited);
        click("URCopy");
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(kType), rows(edited));
    }

    void copyFromOneBoxPasteIntoAnother()
    {
        MainWindow* w = mainWindow();
        const TileBank bankBefore = w->CHRData();
        click("ULCopy");
        click("LRPaste");
        QCOMPARE(w->TempCHRData(3), m_initial[0]);
        QCOMPARE(w->TempCHRID(3), 4); // still bound to its own tile
        QVERIFY(w->CHRData() == bankBefore);
        QCOMPARE(m_dialogs->beeps, 0);

        // What the user sees: the 3 at (5, 2) in the box's canvas and preview.
        const QImage edit = w->control("LREdit")->grab().toImage();
        QCOMPARE(edit.pixelColor(5 * kEditScale + 8, 2 * kEditScale + 8), w->Colors()[3]);
        QCOMPARE(edit.pixelColor(8, 8), w->Colors()[0]);
        const QImage preview = w->control("LRPreview")->grab().toImage();
        QCOMPARE(preview.pixelColor(5 * kPreviewScale, 2 * kPreviewScale), w->Colors()[3]);

        // The paste reaches the bank only through the box's own Save.
        click("LRSave");
        QCOMPARE(TilePixels(w->TempCHRData(3)), m_initial[0]);
        QVERIFY(std::equal(m_initial[0].begin(), m_initial[0].end(), w->CHRData().pixels(4).begin()));
    }

    void pasteReadsTheData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("expected"); // the box's pixels as rows
        const QByteArray zeros(64, '0');
        QTest::newRow("exact") << QByteArray("0123").repeated(16) << QByteArray("0123").repeated(16);
        QTest::newRow("short data, rest is 0") << QByteArray("0123") << "0123" + zeros.left(60);
        QTest::newRow("empty data") << QByteArray() << zeros;
        QTest::newRow("70 characters, the last six ignored")
            << QByteArray(64, '1') + "922222" << QByteArray(64, '1');
        QTest::newRow("space and letter give 0") << "3 3x" + QByteArray(60, '2') << "3030" + QByteArray(60, '2');
        QTest::newRow("bytes outside ascii give 0") << "\xff\x80" + QByteArray(62, '1') << "00" + QByteArray(62, '1');
    }
    void pasteReadsTheData()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, expected);
        putOnClipboard(kType, data);
        click("URPaste");
        QCOMPARE(rows(mainWindow()->TempCHRData(1)), expected);
        QCOMPARE(mainWindow()->TempCHRID(1), 2);
        QCOMPARE(m_dialogs->beeps, 0);
    }

    // Nothing that is not a tile of ours may change a box: it beeps instead.
    void pasteRefusesWhatIsNoTile_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty clipboard") << QString() << QByteArray();
        QTest::newRow("64 digits as plain text") << "text/plain" << QByteArray(64, '1');
        QTest::newRow("digit 4") << kType << "4" + QByteArray(63, '0');
        QTest::newRow("digit 9 as the 64th") << kType << QByteArray(63, '0') + "9";
        QTest::newRow("digits 4 to 9 among good ones") << kType << QByteArray("0123456789").repeated(7);
    }
    void pasteRefusesWhatIsNoTile()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        if (type == "text/plain")
            QGuiApplication::clipboard()->setText(QString::fromLatin1(data));
        else if (!type.isEmpty())
            putOnClipboard(type, data);
        const TileBank bankBefore = mainWindow()->CHRData();
        click("LLPaste");
        QCOMPARE(m_dialogs->beeps, 1);
        QCOMPARE(mainWindow()->TempCHRData(2), m_initial[2]);
        QVERIFY(mainWindow()->CHRData() == bankBefore);
        QVERIFY(m_dialogs->alerts.isEmpty());
    }
};

PW_TEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
