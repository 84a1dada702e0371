/*
 * Checks number text in both directions: ParseNumber reads unsigned decimal or 0x, 0X or $
 * hexadecimal up to the largest 64-bit value and refuses anything else. Tile numbers show in
 * decimal counting from 1 or in hex counting from $00, and ParseTileNumber reads either back as
 * the same tile. Offsets and the tile status line are written in $ hex. Rows use -1 as the refusal
 * marker, since no accepted value here is negative.
 */
#include "numbers.h"

#include <QTest>

using namespace pw;

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    // value -1 marks a text that must be refused.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("decimal") << "1234" << 1234ll;
        QTest::newRow("zero") << "0" << 0ll;
        QTest::newRow("leading zeros") << "007" << 7ll;
        QTest::newRow("0x") << "0x1f" << 31ll;
        QTest::newRow("0X, upper-case digits") << "0XAbC" << 2748ll;
        QTest::newRow("dollar") << "$8010" << 32784ll;
        // The largest 64-bit value is accepted in both bases, and one more, in either base, is
        // refused rather than wrapped.
        QTest::newRow("largest decimal") << "9223372036854775807" << 9223372036854775807ll;
        QTest::newRow("largest hex") << "$7FFFFFFFFFFFFFFF" << 9223372036854775807ll;
        QTest::newRow("decimal overflow") << "9223372036854775808" << -1ll;
        QTest::newRow("hex overflow") << "0x8000000000000000" << -1ll;
        QTest::newRow("far overflow") << "99999999999999999999999" << -1ll;
        QTest::newRow("empty") << "" << -1ll;
        QTest::newRow("0x alone") << "0x" << -1ll;
        QTest::newRow("dollar alone") << "$" << -1ll;
        QTest::newRow("minus") << "-5" << -1ll;
        QTest::newRow("plus") << "+5" << -1ll;
        // Spaces are not trimmed, and neither sign is allowed.
        QTest::newRow("leading space") << " 5" << -1ll;
        QTest::newRow("trailing space") << "5 " << -1ll;
        QTest::newRow("hex digit in decimal") << "12a" << -1ll;
        QTest::newRow("g in hex") << "$1g" << -1ll;
        // Only one prefix is taken, and x alone is not a prefix.
        QTest::newRow("two prefixes") << "$0x10" << -1ll;
        QTest::newRow("x without 0") << "x10" << -1ll;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        // The texts are ASCII; the byte array is passed with its explicit size.
        const QByteArray bytes = text.toLatin1();
        const std::optional<std::int64_t> parsed = ParseNumber(std::string_view(bytes.constData(), bytes.size()));
        if (value < 0)
            QVERIFY2(!parsed, qPrintable(QString::number(*parsed)));
        else
            QCOMPARE(parsed.value_or(-1), value);
    }

    void tileNumber_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("hex");
        // Hex shows tile minus 1, padded to two digits: tile 1 is $00, 17 is $10 and 256 is $FF.
        QTest::newRow("first") << 1 << "1"
                               << "$00";
        QTest::newRow("tenth") << 10 << "10"
                               << "$09";
        QTest::newRow("17") << 17 << "17"
                            << "$10";
        QTest::newRow("256") << 256 << "256"
                             << "$FF";
        // Tile 257 is $100, so the hex width grows past two digits as needed.
        QTest::newRow("257 grows a digit") << 257 << "257"
                                           << "$100";
        // 1048576 is $FFFFF plus one, the last tile shown in five hex digits.
        QTest::newRow("largest bank") << 1048576 << "1048576"
                                      << "$FFFFF";
    }
    void tileNumber()
    {
        QFETCH(int, tile);
        QFETCH(QString, decimal);
        QFETCH(QString, hex);
        QCOMPARE(QString::fromStdString(FormatTileNumber(tile, NumberStyle::Decimal)), decimal);
        QCOMPARE(QString::fromStdString(FormatTileNumber(tile, NumberStyle::Hex)), hex);
    }

    // The one rule for every place that takes a tile number: decimal counts
    // from 1 as the picker's labels, hexadecimal from $00 as the PPU; so the
    // text each style shows reads back as the same tile. -1 marks a refusal.
    void parseTileNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("tile");
        QTest::newRow("decimal 66") << "66" << 66ll;
        // $41 is 65, which as a zero-based number is the 66th tile.
        QTest::newRow("$41 is the tile the picker labels $41, not 65") << "$41" << 66ll;
        QTest::newRow("0x41 is the same tile as $41") << "0x41" << 66ll;
        QTest::newRow("0X41, upper case") << "0X41" << 66ll;
        QTest::newRow("decimal 1 is the first") << "1" << 1ll;
        QTest::newRow("$00 is the first") << "$00" << 1ll;
        QTest::newRow("0x0 is the first") << "0x0" << 1ll;
        // Decimal counts from 1, so 0 names no tile.
        QTest::newRow("decimal 0 is no tile") << "0" << -1ll;
        // Reading this as a tile would need the largest 64-bit value plus one, so it is refused.
        QTest::newRow("largest hex cannot count one more") << "$7FFFFFFFFFFFFFFF" << -1ll;
        QTest::newRow("largest bank's last in hex") << "$FFFFF" << 1048576ll;
        QTest::newRow("dollar alone") << "$" << -1ll;
        QTest::newRow("word") << "tile" << -1ll;
    }
    void parseTileNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint64, tile);
        const QByteArray bytes = text.toLatin1();
        const std::optional<std::int64_t> parsed = ParseTileNumber(std::string_view(bytes.constData(), bytes.size()));
        QCOMPARE(parsed.value_or(-1), tile);
        if (!parsed)
            return;
        // What either style shows reads back as the tile.
        for (NumberStyle style : {NumberStyle::Decimal, NumberStyle::Hex}) {
            const std::string shown = FormatTileNumber(std::int32_t(*parsed), style);
            // Both shown forms must parse back to the same tile, whichever style the user copies.
            QCOMPARE(ParseTileNumber(shown).value_or(-1), tile);
        }
        // TileName puts the decimal form first and the hex form in parentheses, for example 66
        // ($41).
        QCOMPARE(QString::fromStdString(TileName(std::int32_t(*parsed))),
                 QString::fromStdString(FormatTileNumber(std::int32_t(*parsed), NumberStyle::Decimal) + " ("
                                        + FormatTileNumber(std::int32_t(*parsed), NumberStyle::Hex) + ")"));
    }

    void offset_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("text");
        // Offsets are padded to at least two hex digits and grow as needed, as past 4 GiB.
        QTest::newRow("zero") << 0ll << "$00";
        QTest::newRow("one digit padded") << 10ll << "$0A";
        QTest::newRow("tile 1 of a one-bank ROM") << 16400ll << "$4010";
        QTest::newRow("past 4 GiB") << 0x123456789All << "$123456789A";
        // A negative offset is written as a minus sign and its magnitude; the most negative value
        // checks that this magnitude, which no 64-bit signed value can hold, still comes out
        // right.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-$8000000000000000";
    }
    void offset()
    {
        QFETCH(qint64, offset);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FormatOffset(offset)), text);
    }

    void statusText_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("text");
        QTest::newRow("raw file, tile 1") << 1 << 0ll << "Tile 1 ($00) at $00";
        // By these rows the offset is start plus 16 bytes per tile before this one: 32784 + 17*16
        // = 33056, which is $8120.
        QTest::newRow("two PRG banks, tile 18") << 18 << 32784ll << "Tile 18 ($11) at $8120";
        // 16 + 1048575*16 = 16777216, which is $1000000.
        QTest::newRow("largest bank, last tile") << 1048576 << 16ll << "Tile 1048576 ($FFFFF) at $1000000";
    }
    void statusText()
    {
        QFETCH(int, tile);
        QFETCH(qint64, start);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(TileStatusText(tile, start)), text);
    }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "test_numbers.moc"
