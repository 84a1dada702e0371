// A built screen laid into a bank: where its tiles land, what the nametable
// then shows, and the refusals with their numbers.
#include "screenplacement.h"

#include <QTest>

using namespace pw;

// Registering these types lets the data-driven rows below carry a status code and a list of tile
// numbers as QTest columns.
Q_DECLARE_METATYPE(Status::Code)
Q_DECLARE_METATYPE(std::vector<std::int32_t>)

namespace {

// The bank holds two pattern tables. Tiles are numbered from 1, so base 0 starts at tile 1 and
// base 256 starts at tile 257, as the rows below show.
constexpr std::int32_t kBankTiles = 512;

// Every byte is the same, so 0x11 and 0x22 give two tiles that are neither blank nor equal to each
// other.
TileBytes filled(std::uint8_t byte)
{
    TileBytes bytes;
    bytes.fill(byte);
    return bytes;
}

// This tile is value-initialised, so all of its pixels are 0; it is the tile the screen's empty
// cells use.
const TileBytes kBlank{};
const TileBytes kA = filled(0x11);
const TileBytes kB = filled(0x22);

// A screen of three tiles: A in cell 0, B in cell 1, blank everywhere else;
// the upper left attribute byte gives the four areas under it sets 0-3.
ScreenData threeTileScreen()
{
    ScreenData screen;
    for (const TileBytes& tile : {kBlank, kA, kB})
        screen.chr.insert(screen.chr.end(), tile.begin(), tile.end());
    // All cells start at 0, which points at the screen's blank tile, and all attribute bytes start
    // at 0, which gives set 0.
    screen.nametable.assign(kNamWithAttributesBytes, 0);
    screen.nametable[0] = 1;
    screen.nametable[1] = 2;
    // The lowest two bits belong to the upper left area and the highest two to the lower right;
    // placement checks areaPalettes 0, 1, 2 and 3 against this.
    screen.nametable[kNametableCells] = 0b11'10'01'00;
    // notOneScreen sets this to 0 to get a refusal.
    screen.screens = 1;
    return screen;
}

enum class Bank {
    Blank,
    /// Tiles 1-4 hold other tiles, tile 5 holds B, the rest is blank.
    HoldsB,
    /// The first pattern table full but for its last tile.
    TableFull,
};

TileBank makeBank(Bank kind)
{
    TileBank bank;
    bank.resize(kBankTiles);
    if (kind == Bank::HoldsB) {
        // The fillers are 0x81 to 0x84, so they match neither A nor B and cannot be reused for
        // them.
        for (std::int32_t tile = 1; tile <= 4; ++tile)
            bank.setTileBytes(tile, filled(std::uint8_t(0x80 + tile)));
        bank.setTileBytes(5, kB);
    }
    if (kind == Bank::TableFull)
        for (std::int32_t tile = 1; tile < kPatternTableTiles; ++tile) {
            TileBytes other{};
            other[0] = std::uint8_t(tile);
            other[1] = 0xFF;
            bank.setTileBytes(tile, other);
        }
    return bank;
}

} // namespace

class TestScreenPlacement : public QObject {
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<std::vector<std::int32_t>>("targets");
        QTest::addColumn<int>("patternBase");
        QTest::addColumn<bool>("reuse");
        QTest::addColumn<Status::Code>("problem");
        // When the status is not Ok, this column holds the status's first two numbers. For
        // example, {3, 2} for too few targets means 3 are needed and 2 were given.
        QTest::addColumn<std::vector<std::int32_t>>("expected"); // the bank tiles of cells 0, 1, 2, or the values
        QTest::addColumn<std::vector<std::int32_t>>("changed"); // the tiles written, in order
        QTest::addColumn<int>("reused");
        using T = std::vector<std::int32_t>;
        const auto ok = Status::Code::Ok;
        QTest::newRow("blank bank: the screen's blank reuses the first blank tile")
            << Bank::Blank << T{} << 0 << true << ok << T{2, 3, 1} << T{2, 3} << 1;
        QTest::newRow("a tile the table holds is reused, new ones take blanks after it")
            << Bank::HoldsB << T{} << 0 << true << ok << T{7, 5, 6} << T{7} << 2;
        QTest::newRow("without reuse every tile takes a blank one")
            << Bank::HoldsB << T{} << 0 << false << ok << T{7, 8, 6} << T{7, 8} << 0;
        QTest::newRow("the second pattern table")
            << Bank::HoldsB << T{} << 256 << true << ok << T{258, 259, 257} << T{258, 259} << 1;
        QTest::newRow("into the chosen tiles, in order, in their pattern table")
            << Bank::HoldsB << T{300, 290, 400} << 0 << true << ok << T{290, 400, 300} << T{290, 400} << 0;
        QTest::newRow("a tile chosen twice counts once")
            << Bank::Blank << T{9, 9, 8, 7} << 0 << true << ok << T{8, 7, 9} << T{8, 7} << 0;
        QTest::newRow("too few chosen tiles")
            << Bank::Blank << T{3, 4} << 0 << true << Status::Code::TooFewTargetTiles << T{3, 2} << T{} << 0;
        QTest::newRow("chosen tiles in two pattern tables")
            << Bank::Blank << T{3, 4, 300} << 0 << true << Status::Code::TargetTilesApart << T{300, 3} << T{} << 0;
        QTest::newRow("regression: tile 256 belongs to the first pattern table, 257 to the second")
            << Bank::Blank << T{256, 257, 258} << 0 << true << Status::Code::TargetTilesApart << T{257, 256} << T{}
            << 0;
        QTest::newRow("a chosen tile past the bank") << Bank::Blank << T{1, 2, 600} << 0 << true
                                                     << Status::Code::TargetTileOutsideBank << T{600, 512} << T{} << 0;
        // The numbers mean that 2 new tiles are needed and 0 blank tiles are free once the
        // screen's blank takes tile 256.
        QTest::newRow("no room: the table's one blank tile is the screen's blank")
            << Bank::TableFull << T{} << 0 << true << Status::Code::NoRoomForScreen << T{2, 0} << T{} << 0;
        QTest::newRow("a pattern table past the bank")
            << Bank::Blank << T{} << 512 << true << Status::Code::PatternTableOutsideBank << T{512, 512} << T{} << 0;
    }
    void placement()
    {
        QFETCH(Bank, bank);
        QFETCH(std::vector<std::int32_t>, targets);
        QFETCH(int, patternBase);
        QFETCH(bool, reuse);
        QFETCH(Status::Code, problem);
        QFETCH(std::vector<std::int32_t>, expected);
        QFETCH(std::vector<std::int32_t>, changed);
        QFETCH(int, reused);
        const TileBank before = makeBank(bank);
        const Result<ScreenPlacement> result
            = PlaceScreen(threeTileScreen(), before, targets, patternBase, reuse, "title");
        QCOMPARE(result.status.code, problem);
        // A refusal must carry its numbers and bring no tile writes.
        if (!result) {
            QCOMPARE(result.status.numbers[0], std::int64_t(expected[0]));
            QCOMPARE(result.status.numbers[1], std::int64_t(expected[1]));
            QVERIFY(result.value.changes.empty());
            return;
        }
        const ScreenPlacement& placed = result.value;
        const Arrangement& nametable = placed.nametable;
        QCOMPARE(nametable.kind, ArrangementKind::Nametable);
        QCOMPARE(nametable.name, std::string("title"));
        QCOMPARE(nametable.patternBase % kPatternTableTiles, 0);
        const std::vector<std::int32_t> shown{nametable.bankTile(0, 0), nametable.bankTile(1, 0),
                                              nametable.bankTile(2, 0)};
        QCOMPARE(shown, expected);
        // Cell (31, 29) is the last cell of the 32 by 30 grid. It is blank in the screen, so it
        // must show the same tile as cell 2.
        QCOMPARE(nametable.bankTile(31, 29), expected[2]);
        QCOMPARE(nametable.areaPalettes[0], std::uint8_t(0));
        QCOMPARE(nametable.areaPalettes[1], std::uint8_t(1));
        QCOMPARE(nametable.areaPalettes[kAttributeAreaWidth], std::uint8_t(2));
        QCOMPARE(nametable.areaPalettes[kAttributeAreaWidth + 1], std::uint8_t(3));
        std::vector<std::int32_t> written;
        // Applying the changes to a copy checks that the written tiles plus the tiles left
        // untouched make up the screen.
        TileBank after = before;
        for (const auto& [tile, bytes] : placed.changes) {
            written.push_back(tile);
            after.setTileBytes(tile, bytes);
        }
        QCOMPARE(written, changed);
        // What the nametable shows is the screen, whatever the bank held before.
        QCOMPARE(after.tileBytes(expected[0]), kA);
        QCOMPARE(after.tileBytes(expected[1]), kB);
        QCOMPARE(after.tileBytes(expected[2]), kBlank);
        QCOMPARE(placed.reusedTiles, reused);
        // Each of the three screen tiles counts as either reused or new.
        QCOMPARE(placed.newTiles, 3 - reused);
    }

    // The screen as it shows: each cell's values in its area's set, through the master palette.
    void screenPixels()
    {
        ScreenData screen = threeTileScreen();
        // Set 0 is the first four entries and set 1 the next four. The blank cell at x 16 shows
        // 0x2D, set 1's first entry, because its area takes set 1.
        screen.palette = {0x0F, 0x01, 0x02, 0x30, 0x2D, 0x05, 0x06, 0x16};
        const MasterPalette& master = DefaultMasterPalette();
        const auto rgb = [&master](std::uint8_t number) {
            const Rgb c = master[number];
            // The colour is packed as 0xRRGGBB to match the values ScreenPixels returns.
            return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
        };
        const std::vector<std::uint32_t> pixels = ScreenPixels(screen, master);
        QCOMPARE(pixels.size(), std::size_t(kScreenWidth * kScreenHeight));
        const auto at = [&pixels](int x, int y) { return pixels[std::size_t(y) * kScreenWidth + std::size_t(x)]; };
        QCOMPARE(at(0, 0), rgb(0x0F)); // A: value 3 at x 3 and 7 only
        QCOMPARE(at(3, 0), rgb(0x30));
        QCOMPARE(at(7, 7), rgb(0x30));
        QCOMPARE(at(8 + 2, 0), rgb(0x30)); // B: value 3 at x 2 and 6
        QCOMPARE(at(8 + 3, 0), rgb(0x0F));
        QCOMPARE(at(16, 0), rgb(0x2D)); // the next area takes set 1
        QCOMPARE(at(255, 239), rgb(0x0F));
    }

    void notOneScreen()
    {
        ScreenData rows = threeTileScreen();
        rows.screens = 0;
        // With no whole screen, the placement is refused before the bank is looked at.
        rows.nametable.resize(64);
        const Result<ScreenPlacement> placed = PlaceScreen(rows, makeBank(Bank::Blank), {}, 0, true, "rows");
        QCOMPARE(placed.status.code, Status::Code::ScreenNotOne);
    }
};

// Every test here calls plain functions, so no application object is needed.
QTEST_APPLESS_MAIN(TestScreenPlacement)
#include "test_screenplacement.moc"
