// Tiles in groups: the picker's grid at every width and order, selections,
// and the operations on groups as the bytes they change.
#include "tilegroups.h"

#include <QTest>

#include <algorithm>
#include <map>

using namespace pw;

Q_DECLARE_METATYPE(TileGrid::Order)
Q_DECLARE_METATYPE(DragMode)

namespace {

using Group = std::vector<std::int32_t>;

// A tile whose only set pixel is (x, y) in the given value; different places
// give different tiles, and flips move the pixel visibly.
TileBytes dot(int x, int y, int value = 3)
{
    TileBytes t{};
    if (value & 1)
        t[std::size_t(y)] |= std::uint8_t(0x80 >> x);
    if (value & 2)
        t[8 + std::size_t(y)] |= std::uint8_t(0x80 >> x);
    return t;
}

TileBank bankOf(const std::vector<TileBytes>& tiles)
{
    TileBank bank;
    bank.resize(std::int32_t(tiles.size()));
    for (std::size_t i = 0; i < tiles.size(); ++i)
        bank.setTileBytes(std::int32_t(i + 1), tiles[i]);
    return bank;
}

// Tile t shows a dot of its own, so every tile can be told from every other.
TileBank numberedBank(int total)
{
    std::vector<TileBytes> tiles;
    tiles.reserve(std::size_t(total));
    for (int t = 0; t < total; ++t)
        tiles.push_back(dot(t % 8, t / 8 % 8, t / 64 + 1));
    return bankOf(tiles);
}

TileBank applied(TileBank bank, const TileChanges& changes)
{
    for (const auto& [tile, bytes] : changes)
        bank.setTileBytes(tile, bytes);
    return bank;
}

// Pseudo-random bytes that are the same on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) { }
    std::uint32_t next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return m_state >> 16;
    }
    TileBytes tile()
    {
        TileBytes t{};
        for (std::uint8_t& b : t)
            b = std::uint8_t(next());
        return t;
    }

private:
    std::uint32_t m_state;
};

// Select Duplicates worked out the slow way: a tile repeats when an earlier
// one is it under a flip allowed, two kinds of flip allowing the third.
Group repeatedPairwise(const TileBank& bank, FlipMatch match)
{
    if (int(match.horizontal) + int(match.vertical) + int(match.both) >= 2)
        match = {true, true, true};
    Group repeated;
    for (std::int32_t t = 1; t <= bank.total(); ++t) {
        const TileBytes tile = bank.tileBytes(t);
        const std::vector<TileBytes> images{tile, match.horizontal ? FlipTileBytes(tile, true, false) : tile,
                                            match.vertical ? FlipTileBytes(tile, false, true) : tile,
                                            match.both ? FlipTileBytes(tile, true, true) : tile};
        for (std::int32_t u = 1; u < t; ++u) {
            if (std::find(images.begin(), images.end(), bank.tileBytes(u)) != images.end()) {
                repeated.push_back(t);
                break;
            }
        }
    }
    return repeated;
}

} // namespace

class TestTileGroups : public QObject {
    Q_OBJECT

private slots:
    void gridCells_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<TileGrid::Order>("order");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tile");
        using O = TileGrid::Order;
        QTest::newRow("8 rows, first") << 8 << O::Rows << 0 << 0 << 1;
        QTest::newRow("8 rows, second row") << 8 << O::Rows << 0 << 1 << 9;
        QTest::newRow("16 rows, second row") << 16 << O::Rows << 3 << 1 << 20;
        QTest::newRow("32 rows, last column") << 32 << O::Rows << 31 << 2 << 96;
        QTest::newRow("8 pairs, lower of first") << 8 << O::Pairs << 0 << 1 << 2;
        QTest::newRow("8 pairs, second column") << 8 << O::Pairs << 1 << 0 << 3;
        QTest::newRow("8 pairs, second pair row") << 8 << O::Pairs << 0 << 2 << 17;
        QTest::newRow("16 pairs, second pair row") << 16 << O::Pairs << 2 << 3 << 38;
        QTest::newRow("32 pairs, last column lower") << 32 << O::Pairs << 31 << 1 << 64;
    }
    void gridCells()
    {
        QFETCH(int, columns);
        QFETCH(TileGrid::Order, order);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, tile);
        const TileGrid grid{columns, order};
        QCOMPARE(grid.tileAt({column, row}), std::int64_t(tile));
        QCOMPARE(grid.cellOf(tile), (TileGrid::Cell{column, row}));
        // Every tile has one cell and back, at any width.
        for (std::int64_t t = 1; t <= 4 * columns + 3; ++t)
            QCOMPARE(grid.tileAt(grid.cellOf(t)), t);
    }

    void rectangles()
    {
        const TileGrid rows{8, TileGrid::Order::Rows};
        QCOMPARE(SpanCells(rows, {5, 3}, {2, 1}), (TileRect{2, 1, 4, 3}));
        QCOMPARE(RectangleTiles(rows, {6, 1, 2, 2}, 100), (Group{15, 16, 23, 24}));
        // Cells past the bank hold nothing.
        QCOMPARE(RectangleTiles(rows, {6, 1, 2, 2}, 23), (Group{15, 16, 23}));
        // In pairs a rectangle holds whole sprites: a row range grows to whole row pairs.
        const TileGrid pairs{8, TileGrid::Order::Pairs};
        QCOMPARE(SpanCells(pairs, {0, 1}, {1, 2}), (TileRect{0, 0, 2, 4}));
        QCOMPARE(RectangleTiles(pairs, {0, 0, 2, 2}, 100), (Group{1, 3, 2, 4}));
    }

    void selection()
    {
        const TileGrid grid{8, TileGrid::Order::Rows};
        TileSelection s(20);
        QVERIFY(s.empty());
        QCOMPARE(s.first(), 0);
        s.selectRectangle(grid, {6, 1, 3, 2}); // the third column is past the grid's edge
        QCOMPARE(s.tiles(), (Group{15, 16})); // the row below lies past the bank
        QCOMPARE(s.rectangle(), std::optional<TileRect>(TileRect{6, 1, 3, 2}));
        s.toggle(3);
        s.toggle(16);
        QCOMPARE(s.tiles(), (Group{3, 15}));
        QCOMPARE(s.first(), 3);
        QVERIFY(!s.rectangle());
        s.toggle(21); // past the bank
        QCOMPARE(s.count(), 2);
        s.selectAll();
        QCOMPARE(s.count(), 20);
        s.clear();
        QVERIFY(s.empty());
    }

    void flipsInTheFilesForm()
    {
        QCOMPARE(FlipTileBytes(dot(0, 0), true, false), dot(7, 0));
        QCOMPARE(FlipTileBytes(dot(2, 1, 1), false, true), dot(2, 6, 1));
        QCOMPARE(FlipTileBytes(dot(2, 1, 2), true, true), dot(5, 6, 2));
        const TileBytes t = numberedBank(40).tileBytes(37);
        QCOMPARE(FlipTileBytes(FlipTileBytes(t, true, true), true, true), t);
    }

    // A 2x1 picture flipped left to right: the tiles trade places and each is mirrored.
    void flipRectangleAsOnePicture()
    {
        const TileBank bank = bankOf({dot(0, 0), dot(1, 2), dot(3, 3)});
        const TileGrid grid{8, TileGrid::Order::Rows};
        const TileBank after = applied(bank, FlipRectangle(bank, grid, {0, 0, 2, 1}, true, false));
        QCOMPARE(after.tileBytes(1), dot(6, 2));
        QCOMPARE(after.tileBytes(2), dot(7, 0));
        QCOMPARE(after.tileBytes(3), dot(3, 3));
        QCOMPARE(TransformEachTile(bank, {3}, TileTransform::FlipVertical), (TileChanges{{3, dot(3, 4)}}));
    }

    void onlyChangedTilesAreListed()
    {
        const TileBank bank = bankOf({TileBytes{}, dot(1, 1), TileBytes{}});
        QCOMPARE(SetTiles(bank, {1, 2, 3, 9}, TileBytes{}), (TileChanges{{2, TileBytes{}}}));
        QCOMPARE(PlaceRun(bank, 2, {dot(1, 1), dot(2, 2), dot(3, 3)}), (TileChanges{{3, dot(2, 2)}}));
        const TileGrid grid{2, TileGrid::Order::Rows};
        // A 2-wide rectangle from the second column: its right half falls past the grid.
        QCOMPARE(PlaceRectangle(bank, grid, {1, 0}, 2, {dot(4, 4), dot(5, 5), dot(6, 6)}),
                 (TileChanges{{2, dot(4, 4)}}));
    }

    void drags_data()
    {
        QTest::addColumn<DragMode>("mode");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<QList<int>>("cells");
        // Which tile's first picture each cell shows afterwards (0: blank); empty: refused.
        QTest::addColumn<QList<int>>("shows");
        // Tiles 1..31 in 8 columns: the dragged 2x2 rectangle holds 1, 2, 9 and 10.
        const QList<int> apart{1, 2, 9, 10, 21, 22, 29, 30};
        QTest::newRow("move") << DragMode::Move << 4 << 2 << apart << QList<int>{0, 0, 0, 0, 1, 2, 9, 10};
        QTest::newRow("move onto itself in part")
            << DragMode::Move << 1 << 1 << QList<int>{1, 2, 9, 10, 11, 18, 19} << QList<int>{0, 0, 0, 1, 2, 9, 10};
        QTest::newRow("copy") << DragMode::Copy << 4 << 2 << apart << QList<int>{1, 2, 9, 10, 1, 2, 9, 10};
        QTest::newRow("swap") << DragMode::Swap << 4 << 2 << apart << QList<int>{21, 22, 29, 30, 1, 2, 9, 10};
        QTest::newRow("swap overlapping") << DragMode::Swap << 1 << 1 << QList<int>{} << QList<int>{};
        QTest::newRow("past the right edge") << DragMode::Move << 7 << 0 << QList<int>{} << QList<int>{};
        QTest::newRow("past the bank") << DragMode::Copy << 0 << 3 << QList<int>{} << QList<int>{};
    }
    void drags()
    {
        QFETCH(DragMode, mode);
        QFETCH(int, toColumn);
        QFETCH(int, toRow);
        QFETCH(QList<int>, cells);
        QFETCH(QList<int>, shows);
        const TileBank bank = numberedBank(31);
        const TileGrid grid{8, TileGrid::Order::Rows};
        const std::optional<TileChanges> changes = DragRectangle(bank, grid, {0, 0, 2, 2}, {toColumn, toRow}, mode);
        QCOMPARE(changes.has_value(), !shows.isEmpty());
        if (!changes)
            return;
        const TileBank after = applied(bank, *changes);
        QList<int> seen;
        for (const int cell : cells) {
            int shown = 0;
            for (int t = 1; t <= 31; ++t)
                if (bank.tileBytes(t) == after.tileBytes(cell))
                    shown = t;
            seen.append(shown);
        }
        QCOMPARE(seen, shows);
    }

    // Banks of a few shapes, copied and flipped at random, against a search of
    // every pair: small banks fill the lookup's buckets and run past its end,
    // and tiles that flips leave alone (blank, symmetric) are among them.
    void duplicatesMatchAPairwiseSearch_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("both");
        QTest::newRow("exact") << false << false << false;
        QTest::newRow("mirrored") << true << false << false;
        QTest::newRow("upside down") << false << true << false;
        QTest::newRow("both ways") << false << false << true;
        QTest::newRow("mirrored or upside down") << true << true << false;
        QTest::newRow("mirrored or both ways") << true << false << true;
        QTest::newRow("every flip") << true << true << true;
    }
    void duplicatesMatchAPairwiseSearch()
    {
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        QFETCH(bool, both);
        const FlipMatch match{horizontal, vertical, both};
        Noise noise(7);
        for (int round = 0; round < 300; ++round) {
            std::vector<TileBytes> shapes{TileBytes{}, dot(3, 4), noise.tile(), noise.tile()};
            TileBytes symmetric{};
            symmetric.fill(0x81);
            shapes.push_back(symmetric);
            std::vector<TileBytes> tiles(std::size_t(1 + noise.next() % 40));
            for (TileBytes& tile : tiles) {
                const std::uint32_t pick = noise.next();
                tile = FlipTileBytes(shapes[pick % shapes.size()], (pick >> 8) & 1, (pick >> 9) & 1);
            }
            const TileBank bank = bankOf(tiles);
            const Group expected = repeatedPairwise(bank, match);
            QCOMPARE(RepeatedTiles(bank, match), expected);
            Group grouped;
            for (const Group& group : DuplicateGroups(bank, match))
                grouped.insert(grouped.end(), group.begin() + 1, group.end());
            std::sort(grouped.begin(), grouped.end());
            QCOMPARE(grouped, expected);
        }
    }

    // The largest file's worth of different tiles with a few copies among
    // them: tiles whose hashes happen to agree are still told apart.
    void duplicatesAmongManyTiles()
    {
        Noise noise(11);
        std::vector<TileBytes> tiles(std::size_t(1) << 17);
        for (TileBytes& tile : tiles)
            tile = noise.tile();
        const std::map<std::size_t, std::size_t> copies{{5000, 3}, {77777, 5000}, {131071, 0}};
        for (const auto& [to, from] : copies)
            tiles[to] = FlipTileBytes(tiles[from], to % 2 == 1, to > 100000);
        const TileBank bank = bankOf(tiles);
        QCOMPARE(RepeatedTiles(bank, {true, true, true}), (Group{5001, 77778, 131072}));
        QCOMPARE(DuplicateGroups(bank, {true, true, true}), (std::vector<Group>{{1, 131072}, {4, 5001, 77778}}));
        QCOMPARE(RepeatedTiles(bank, {}), (Group{5001}));
    }

    void duplicates()
    {
        const TileBytes x = dot(1, 2);
        const TileBytes y = dot(5, 0, 1);
        // 1 x, 2 y, 3 x, 4 x mirrored, 5 y upside down, 6 x both ways, 7 blank.
        const TileBank bank = bankOf({x, y, x, FlipTileBytes(x, true, false), FlipTileBytes(y, false, true),
                                      FlipTileBytes(x, true, true), TileBytes{}});
        QCOMPARE(DuplicateGroups(bank, {}), (std::vector<Group>{{1, 3}}));
        QCOMPARE(DuplicateGroups(bank, {true, false, false}), (std::vector<Group>{{1, 3, 4}}));
        QCOMPARE(DuplicateGroups(bank, {false, false, true}), (std::vector<Group>{{1, 3, 6}}));
        // 4 and 6 are each other upside down, though neither is 1 upside down.
        QCOMPARE(DuplicateGroups(bank, {false, true, false}), (std::vector<Group>{{1, 3}, {2, 5}, {4, 6}}));
        QCOMPARE(DuplicateGroups(bank, {true, true, false}), (std::vector<Group>{{1, 3, 4, 6}, {2, 5}}));
        QCOMPARE(RepeatedTiles(bank, {true, true, true}), (Group{3, 4, 5, 6}));
        QCOMPARE(FindTile(bank, x, {}), (Group{1, 3}));
        QCOMPARE(FindTile(bank, x, {true, false, true}), (Group{1, 3, 4, 6}));
        QCOMPARE(FindTile(bank, TileBytes{}, {}), (Group{7}));
    }
};

QTEST_APPLESS_MAIN(TestTileGroups)
#include "test_tilegroups.moc"
