// Tiles on the clipboard: what Copy puts there for the picker's tiles, and
// what a paste takes from it, ours or another program's.
#include "imagefixtures.h"
#include "problems.h"
#include "stream.h"
#include "testmain.h"
#include "tileclipboard.h"
#include "tiledocument.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace pw;

namespace {

const QString kOurs = QString::fromLatin1(kTilesMimeType);
const QString kPng = QStringLiteral("image/png");

// A tile whose upper left pixel is value and whose other bytes say which tile it is.
TileBytes numberedTile(int n, int value)
{
    TileBytes tile{};
    tile.fill(std::uint8_t(n * 17 + 1));
    tile[0] = (value & 1) ? 0x80 : 0x00;
    tile[8] = (value & 2) ? 0x80 : 0x00;
    return tile;
}

CopiedTiles numberedTiles(int count, int width)
{
    CopiedTiles copied;
    copied.width = width;
    for (int i = 0; i < count; ++i)
        copied.tiles.push_back(numberedTile(i, i % 4));
    return copied;
}

// Puts data on the system clipboard and gives back what a paste there reads.
const QMimeData* throughClipboard(QMimeData* data)
{
    QGuiApplication::clipboard()->setMimeData(data);
    return QGuiApplication::clipboard()->mimeData();
}

QMimeData* mimeWith(const QString& type, const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(type, bytes);
    return data;
}

// An image as a paint program puts it: true colour, in the display colours.
QImage paintedImage(int width, int height, const DisplayColours& colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000 | colours[(x / 8 + y / 8) % 4]);
    return image;
}

// The tile whose pixels are all value.
TileBytes solidTile(int value)
{
    TileBytes tile{};
    std::fill_n(tile.begin(), 8, (value & 1) ? 0xFF : 0x00);
    std::fill_n(tile.begin() + 8, 8, (value & 2) ? 0xFF : 0x00);
    return tile;
}

// A raw CHR file of 512 tiles whose every byte is seed plus its position, opened alone.
std::unique_ptr<TileDocument> openBank(int seed)
{
    std::vector<std::uint8_t> bytes(512 * kTileBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(seed + i);
    auto doc = std::make_unique<TileDocument>();
    MemoryStream stream(std::move(bytes));
    if (!Opened(doc->core().open(stream)))
        qFatal("the bank did not open");
    doc->adoptFile(QString(), nullptr);
    return doc;
}

} // namespace

class TestTileClipboard : public QObject {
    Q_OBJECT

private slots:
    void copyPutsPictureAndTilesOnly_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("2x2 rectangle") << 4 << 2 << QSize(16, 16);
        QTest::newRow("rectangle cut short by the bank's end") << 5 << 3 << QSize(24, 16);
        QTest::newRow("one tile") << 1 << 1 << QSize(8, 8);
        QTest::newRow("set of 3 lies in one row") << 3 << 0 << QSize(128, 8);
        QTest::newRow("set of 17 starts a second row") << 17 << 0 << QSize(128, 16);
    }
    void copyPutsPictureAndTilesOnly()
    {
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(QSize, pictureSize);
        const DisplayColours colours{0x101010, 0x00FF00, 0x0000FF, 0xFFFFFF};
        const CopiedTiles copied = numberedTiles(count, width);
        Result<std::unique_ptr<QMimeData>> made = TilesMimeData(copied, colours);
        QVERIFY(made);
        const QMimeData* data = throughClipboard(made.value.release());
        QCOMPARE(data->formats().size(), 2);
        QVERIFY(data->hasFormat(kOurs));

        // The picture lies as the tiles did, indexed in the display colours.
        QImage image = QImage::fromData(data->data(kPng), "png");
        QCOMPARE(image.size(), pictureSize);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(image.colorTable().value(i), 0xFF000000 | colours[i]);
        const int across = width > 0 ? width : 16;
        for (int i = 0; i < count; ++i)
            QCOMPARE(image.pixelIndex(8 * (i % across), 8 * (i / across)), i % 4);
        for (int cell = count; cell < (pictureSize.width() / 8) * (pictureSize.height() / 8); ++cell)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    QCOMPARE(image.pixelIndex(8 * (cell % across) + x, 8 * (cell / across) + y), 0);

        // Pasted, ours wins over the picture: the same tiles, laid out the same way.
        const Result<PastedTiles> pasted = TilesFromMimeData(data, colours);
        QVERIFY(pasted);
        QCOMPARE(pasted.value.copied, copied);
        QCOMPARE(pasted.value.approximated, 0);
    }

    // What another program keeps of a copy: the PNG alone gives the tiles back.
    void ourPictureAlonePastesTheSameTiles()
    {
        const DisplayColours colours = DefaultDisplayColours();
        const CopiedTiles copied = numberedTiles(6, 3);
        Result<std::unique_ptr<QMimeData>> made = TilesMimeData(copied, colours);
        QVERIFY(made);
        const QMimeData* data = throughClipboard(mimeWith(kPng, made.value->data(kPng)));
        const Result<PastedTiles> pasted = TilesFromMimeData(data, colours);
        QVERIFY(pasted);
        QCOMPARE(pasted.value.copied, copied);
    }

    // A paint program's picture: by colour, the nearest one for a colour that is
    // none of the four, counted; its width in tiles is the rectangle's.
    void otherProgramsPicture_data()
    {
        QTest::addColumn<bool>("asPng");
        QTest::newRow("PNG bytes, as xclip -t image/png puts them") << true;
        QTest::newRow("an image Qt decoded") << false;
    }
    void otherProgramsPicture()
    {
        QFETCH(bool, asPng);
        const DisplayColours colours = DefaultDisplayColours();
        QImage image = paintedImage(24, 16, colours);
        // Nearly colour 3 of the first tile.
        image.setPixel(0, 0, 0xFF000000 | (colours[3] ^ 0x010101));
        auto* data = new QMimeData;
        if (asPng)
            data->setData(kPng, fixtures::png(image));
        else
            data->setImageData(image);
        const Result<PastedTiles> pasted = TilesFromMimeData(throughClipboard(data), colours);
        QVERIFY2(pasted, qPrintable(messages::pasteProblem(pasted.status)));
        QCOMPARE(pasted.value.copied.width, 3);
        QCOMPARE(int(pasted.value.copied.tiles.size()), 6);
        QCOMPARE(pasted.value.approximated, 1);
        TileBytes expectedFirst = solidTile(0);
        expectedFirst[0] = 0x80;
        expectedFirst[8] = 0x80;
        QCOMPARE(pasted.value.copied.tiles[0], expectedFirst);
        for (int i = 1; i < 6; ++i)
            QCOMPARE(pasted.value.copied.tiles[i], solidTile((i % 3 + i / 3) % 4));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("sides not multiples of 8")
            << QByteArray("image/png") << fixtures::png(paintedImage(12, 8, DefaultDisplayColours()))
            << "The picture on the clipboard is 12x8 pixels; only a picture whose width and height are multiples "
               "of 8 can be pasted as tiles.";
        QTest::newRow("nothing to paste") << QByteArray("text/plain") << QByteArray("0123")
                                          << "The clipboard holds no tiles and no picture to paste as tiles.";
        QTest::newRow("damaged tiles of ours, no picture")
            << QByteArray(kTilesMimeType) << QByteArray("\x01\0\0\0\x02\0\0\0short", 13)
            << "The clipboard holds no tiles and no picture to paste as tiles.";
        QTest::newRow("tiles of ours with a byte left over")
            << QByteArray(kTilesMimeType) << QByteArray("\0\0\0\0\x01\0\0\0", 8) + QByteArray(17, 'x')
            << "The clipboard holds no tiles and no picture to paste as tiles.";
        QTest::newRow("no image in the PNG") << QByteArray("image/png") << QByteArray("not a picture")
                                             << "The picture on the clipboard could not be pasted: it is not an "
                                                "image in a format Pixelwren can read.";
    }
    void refusals()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const Result<PastedTiles> pasted
            = TilesFromMimeData(throughClipboard(mimeWith(QString::fromLatin1(type), bytes)), DefaultDisplayColours());
        QVERIFY(!pasted);
        QCOMPARE(messages::pasteProblem(pasted.status), message);
    }

    // The clipboard holds the tiles themselves: the file they came from may be
    // closed before they are pasted into another, as one undo step there.
    void tilesCopiedInOneFilePasteIntoAnother()
    {
        CopiedTiles copied;
        copied.width = 2;
        {
            const std::unique_ptr<TileDocument> from = openBank(0);
            for (const std::int32_t t : {3, 4, 11, 12})
                copied.tiles.push_back(from->core().bank().tileBytes(t));
            Result<std::unique_ptr<QMimeData>> made = TilesMimeData(copied, DefaultDisplayColours());
            QVERIFY(made);
            QGuiApplication::clipboard()->setMimeData(made.value.release());
        }
        const std::unique_ptr<TileDocument> to = openBank(99);
        const TileBank before = to->core().bank();
        const Result<PastedTiles> pasted
            = TilesFromMimeData(QGuiApplication::clipboard()->mimeData(), DefaultDisplayColours());
        QVERIFY(pasted);
        QCOMPARE(pasted.value.copied, copied);
        const TileGrid grid{8, TileGrid::Order::Rows};
        to->changeTiles(
            PlaceRectangle(to->core().bank(), grid, {6, 0}, pasted.value.copied.width, pasted.value.copied.tiles),
            QStringLiteral("Paste"));
        QCOMPARE(to->undoStack()->count(), 1);
        QCOMPARE(to->core().bank().tileBytes(7), copied.tiles[0]);
        QCOMPARE(to->core().bank().tileBytes(8), copied.tiles[1]);
        QCOMPARE(to->core().bank().tileBytes(15), copied.tiles[2]);
        QCOMPARE(to->core().bank().tileBytes(16), copied.tiles[3]);
        to->undo();
        QVERIFY(to->core().bank() == before);
    }

    // Damaged bytes of ours do not hide a good picture beside them.
    void damagedTilesFallBackToThePicture()
    {
        auto* data = mimeWith(kOurs, QByteArray("\0\0\0\0\0\0\0\0", 8));
        data->setData(kPng, fixtures::png(paintedImage(8, 8, DefaultDisplayColours())));
        const Result<PastedTiles> pasted = TilesFromMimeData(throughClipboard(data), DefaultDisplayColours());
        QVERIFY(pasted);
        QCOMPARE(pasted.value.copied.tiles, std::vector<TileBytes>{solidTile(0)});
    }
};

PW_TEST_MAIN(TestTileClipboard)
#include "test_tileclipboard.moc"
