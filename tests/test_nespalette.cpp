/*
 * Checks the palette layer: the built-in master palette's hues, blacks and greys; parsing of
 * master palette files and palette set files, with their exact problem messages; round trips of
 * the set file and the text settings format; and the contrast and grid-line colour helpers. Inputs
 * are built by the small byte generators below and passed to a parse or format call. Results are
 * then compared directly or through the message text that messages::problem gives. Each
 * data-driven test pairs a _data slot that adds rows with a slot of the same name that fetches
 * them.
 */
#include "contrast.h"
#include "nespalette.h"
#include "palettesettings.h"
#include "problems.h"

#include <QTest>

using namespace pw;

// Registering Rgb as a meta-type lets it be a QTest::addColumn type and be read back with QFETCH
// in the contrast and grid-line tests.
Q_DECLARE_METATYPE(pw::Rgb)

namespace {

using Bytes = std::vector<std::uint8_t>;
using FourColours = std::array<Rgb, 4>;

// Bytes 0, 1, 2, ... wrapping at 256: every triple differs from its neighbours.
Bytes counting(std::size_t size)
{
    // Byte i is i modulo 256, so a 192-byte file read as triples gives colour n the channels 3n,
    // 3n+1 and 3n+2; colour 63, for example, is 189, 190, 191.
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = std::uint8_t(i);
    return b;
}

// Colour numbers below $40 that differ at every offset.
Bytes numbers(std::size_t size)
{
    Bytes b(size);
    // Since 5 is odd, i*5 runs through all 64 residues of 64 before repeating, so these files of
    // at most 33 bytes never repeat a value: i=0 gives 1, i=1 gives 6, i=7 gives 36, all below
    // $40.
    for (std::size_t i = 0; i < size; ++i)
        b[i] = std::uint8_t((i * 5 + 1) & 0x3F);
    return b;
}

// Squared distance avoids a square root; callers compare it with squared thresholds such as
// 150*150.
int distanceSquared(Rgb a, Rgb b)
{
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

Rgb grey(std::uint8_t level)
{
    return {level, level, level};
}

// The tests expect an ok status to render as an empty string, which is why an empty message column
// stands for success.
QString text(const Status& status)
{
    return messages::problem(status);
}

} // namespace

class TestNesPalette : public QObject {
    Q_OBJECT
private slots:
    // A wrong sign or phase in the signal model turns blues red: one colour of each hue family.
    void defaultPaletteHues_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("strongest"); // the channel well above the other two
        QTest::newRow("$01 blue") << 0x01 << "b";
        QTest::newRow("$06 red") << 0x06 << "r";
        QTest::newRow("$16 red") << 0x16 << "r";
        QTest::newRow("$0A green") << 0x0A << "g";
        QTest::newRow("$2A green") << 0x2A << "g";
        QTest::newRow("$12 blue") << 0x12 << "b";
    }
    void defaultPaletteHues()
    {
        QFETCH(int, number);
        QFETCH(QString, strongest);
        const Rgb c = DefaultMasterPalette()[number];
        // main is the channel the row names and others the larger of the remaining two; for a blue
        // row, main is c.b and others is max(c.r, c.g).
        const int main = strongest == "r" ? c.r : strongest == "g" ? c.g : c.b;
        const int others = strongest == "r"   ? std::max(c.g, c.b)
                           : strongest == "g" ? std::max(c.r, c.b)
                                              : std::max(c.r, c.g);
        // The strongest channel must beat both others by more than 64, so a palette that turned
        // blue into purple or red fails, and the message prints the actual channels.
        QVERIFY2(main > others + 64, qPrintable(QString("%1 %2 %3").arg(c.r).arg(c.g).arg(c.b)));
    }

    void defaultPaletteBlacksAndGreys()
    {
        const MasterPalette& p = DefaultMasterPalette();
        // $0D and the $xE and $xF columns of all four rows must be pure black; row 2, for example,
        // checks $2E and $2F.
        QCOMPARE(p[0x0D], Rgb{});
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(p[row * 16 + 0x0E], Rgb{});
            QCOMPARE(p[row * 16 + 0x0F], Rgb{});
        }
        QCOMPARE(p[0x20], grey(255));
        QCOMPARE(p[0x30], grey(255));
        // The grey column darkens row by row.
        for (int number : {0x00, 0x10, 0x2D, 0x3D})
            QVERIFY(p[number].r == p[number].g && p[number].g == p[number].b);
        // Only red is compared because the loop above already proved each of these four colours
        // grey; the order from darkest is $2D, $00, $10, $3D.
        QVERIFY(p[0x2D].r < p[0x00].r && p[0x00].r < p[0x10].r && p[0x10].r < p[0x3D].r);
    }

    // Set 0 stands for the editor's white, light grey, dark grey and black: no NES
    // colour may be nearer to them than the ones chosen.
    void defaultSetZeroIsNearestToTheDisplayGreys()
    {
        const MasterPalette& p = DefaultMasterPalette();
        const auto set = PaletteSets::defaults().set(0);
        // display[i] pairs with set[i]: colour 0 of set 0 stands for white and colour 3 for black.
        const std::array<Rgb, 4> display = {grey(255), grey(170), grey(85), grey(0)};
        for (int i = 0; i < 4; ++i)
            for (int n = 0; n < kNesColourCount; ++n)
                QVERIFY2(distanceSquared(p[n], display[i]) >= distanceSquared(p[set[i]], display[i]),
                         qPrintable(QString("colour %1: $%2 is nearer").arg(i).arg(n, 2, 16, QChar('0'))));
    }

    void masterPaletteFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        // Files shorter than 192 bytes are refused with their size in the message.
        QTest::newRow("empty") << 0 << "A palette file holds 64 colours in 192 bytes, but this one has only 0 bytes.";
        QTest::newRow("191") << 191 << "A palette file holds 64 colours in 192 bytes, but this one has only 191 bytes.";
        QTest::newRow("192") << 192 << "";
        // Longer files, here 193 bytes and the 1536 bytes of emphasis variants, are accepted; only
        // the first 192 bytes are checked below.
        QTest::newRow("193") << 193 << "";
        QTest::newRow("emphasis variants, 1536") << 1536 << "";
    }
    void masterPaletteFile()
    {
        QFETCH(int, size);
        QFETCH(QString, message);
        const Bytes bytes = counting(std::size_t(size));
        const Result<MasterPalette> read = ParseMasterPalette(bytes);
        QCOMPARE(read.status.ok(), message.isEmpty());
        QCOMPARE(text(read.status), message);
        // A refused file has no palette to inspect.
        if (!read)
            return;
        const MasterPalette& palette = read.value;
        // With counting bytes, colour n must be bytes 3n to 3n+2, which proves the triples are
        // read in order from offset 0.
        QCOMPARE(palette[0], (Rgb{0, 1, 2}));
        QCOMPARE(palette[1], (Rgb{3, 4, 5}));
        QCOMPARE(palette[63], (Rgb{189, 190, 191}));
    }

    void setsFile_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("message");
        const QString sizes = "A palette set file has 32 bytes (or 16 for the background alone), but this one has ";
        Bytes high = numbers(32);
        // Offset 7 holds the first value past $3F, and the expected message names both that offset
        // and the value.
        high[7] = 0x40;
        Bytes highInBackground = numbers(16);
        // The last byte of a background-only file is out of range, to show the 16-byte form is
        // range-checked too.
        highInBackground[15] = 0xFF;
        QTest::newRow("32") << numbers(32) << "";
        QTest::newRow("16") << numbers(16) << "";
        // Only sizes 16 and 32 are accepted; 0, 31 and 33 all get the size message quoting the
        // actual byte count.
        QTest::newRow("empty") << Bytes() << sizes + "0 bytes.";
        QTest::newRow("31") << numbers(31) << sizes + "31 bytes.";
        QTest::newRow("33") << numbers(33) << sizes + "33 bytes.";
        QTest::newRow("$40") << high << "The byte at offset $07 is $40, which is not an NES colour ($00-$3F).";
        QTest::newRow("$FF in 16") << highInBackground
                                   << "The byte at offset $0F is $FF, which is not an NES colour ($00-$3F).";
    }
    void setsFile()
    {
        QFETCH(Bytes, bytes);
        QFETCH(QString, message);
        const PaletteSets before = PaletteSets::defaults();
        // sets starts as a copy of the defaults, so after a refusal it must still equal before: a
        // failed parse may not leave part of a file applied.
        PaletteSets sets = before;
        const Status status = ParseSets(bytes, sets);
        QCOMPARE(text(status), message);
        QCOMPARE(status.ok(), message.isEmpty());
        if (!status) {
            QVERIFY(sets == before);
            return;
        }
        // Byte 0 is every set's backdrop; the other backdrop bytes of the file are not read.
        for (int s = 0; s < kSetCount; ++s) {
            // Set s is read when its first offset s*4 lies inside the file; with a 16-byte file,
            // sets 0 to 3 are read and later sets keep their default colours 1 to 3.
            const bool read = std::size_t(s) * 4 < bytes.size();
            const auto expected
                = read ? std::array<std::uint8_t, 4>{bytes[0], bytes[s * 4 + 1], bytes[s * 4 + 2], bytes[s * 4 + 3]}
                       : before.set(s);
            // Even unread sets must take byte 0 as their backdrop, which is why expected[0] is
            // never compared.
            QVERIFY2(sets.set(s)[0] == bytes[0], qPrintable(QString("set %1").arg(s)));
            for (int i = 1; i < 4; ++i)
                QVERIFY2(sets.set(s)[i] == expected[i], qPrintable(QString("set %1 colour %2").arg(s).arg(i)));
        }
    }

    void setsFileRoundTrip()
    {
        PaletteSets sets;
        QVERIFY(ParseSets(numbers(32), sets));
        const Bytes file = FormatSets(sets);
        // Formatting always writes the full set file size, and every fourth byte repeats the
        // single backdrop.
        QCOMPARE(file.size(), kSetsFileBytes);
        for (std::size_t i = 0; i < file.size(); i += 4)
            QCOMPARE(file[i], sets.backdrop);
        PaletteSets again;
        QVERIFY(ParseSets(file, again));
        // Parsing the formatted bytes must give back equal sets, so formatting loses nothing the
        // parser reads.
        QVERIFY(again == sets);
    }

    void settingsRoundTrip()
    {
        PaletteSettings settings;
        const Result<MasterPalette> master = ParseMasterPalette(counting(192));
        QVERIFY(master);
        settings.master = master.value;
        QVERIFY(ParseSets(numbers(32), settings.sets));
        // A shown set other than the default's checks that this field is written and read too.
        settings.shownSet = 7;
        const std::string text = FormatPaletteSettings(settings);
        const Result<PaletteSettings> read = ParsePaletteSettings(text);
        QVERIFY(read);
        // Master, sets and shown set all survive formatting to text and parsing back.
        QVERIFY(read.value == settings);

        // The defaults survive too, and a file saved with CR LF or edited in lower case still reads.
        QString edited = QString::fromStdString(FormatPaletteSettings({})).toLower().replace("\n", "\r\n");
        // The default settings, lower-cased and with CR LF line ends, must still parse to the
        // defaults.
        const Result<PaletteSettings> defaults = ParsePaletteSettings(edited.toStdString());
        QVERIFY(defaults);
        QVERIFY(defaults.value == PaletteSettings{});
    }

    // Each row replaces one line of a good file (0 is the first): a null
    // replacement removes the line, line -1 empties the file, line 15 adds one.
    void damagedSettings_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("reported");
        QTest::newRow("empty file") << -1 << "" << 1;
        QTest::newRow("other format") << 0 << "pixelwren-palettes 2" << 1;
        QTest::newRow("prefs file") << 0 << "1" << 1;
        // By these rows the file is laid out as index 0 for the header, 1 to 4 for master rows of
        // 16 colours, 5 for the backdrop, 6 to 13 for the sets and 14 for the shown set.
        QTest::newRow("master row short by a colour")
            << 1
            << "master 656565 001FB7 2403CD 5300B7 760078 830024 760A00 532800 244500 005800 005E00 005424 "
               "003D78 000000 000000"
            << 2;
        QTest::newRow("master colour not hex")
            << 2
            << "master GG0000 001FB7 2403CD 5300B7 760078 830024 760A00 532800 244500 005800 005E00 005424 "
               "003D78 000000 000000 000000"
            << 3;
        QTest::newRow("master colour of 7 digits")
            << 4
            << "master 6565650 001FB7 2403CD 5300B7 760078 830024 760A00 532800 244500 005800 005E00 005424 "
               "003D78 000000 000000 000000"
            << 5;
        QTest::newRow("backdrop above $3F") << 5 << "backdrop 40" << 6;
        QTest::newRow("set colour above $3F") << 6 << "set 0 10 2D 4F" << 7;
        QTest::newRow("sets out of order") << 7 << "set 2 27 16 0F" << 8;
        QTest::newRow("set with two spaces") << 8 << "set 2  2A 1A 0F" << 9;
        QTest::newRow("set line missing") << 13 << QString() << 14;
        // 8 is refused as a shown set, while 7 is accepted by settingsRoundTrip.
        QTest::newRow("shown 8") << 14 << "shown 8" << 15;
        QTest::newRow("shown not a number") << 14 << "shown x" << 15;
        QTest::newRow("line added") << 15 << "more" << 16;
    }
    void damagedSettings()
    {
        QFETCH(int, line);
        QFETCH(QString, replacement);
        QFETCH(int, reported);
        QStringList lines = QString::fromStdString(FormatPaletteSettings({})).split('\n');
        // The formatted text ends with a newline, so splitting it leaves an empty last piece,
        // which is dropped next.
        QCOMPARE(lines.size(), 16); // 15 lines and the empty end
        lines.removeLast();
        if (line < 0)
            lines.clear();
        else if (line == lines.size())
            lines.append(replacement);
        else if (replacement.isNull())
            lines.removeAt(line);
        else
            lines[line] = replacement;
        const Result<PaletteSettings> read
            = ParsePaletteSettings((lines.join('\n') + (lines.isEmpty() ? "" : "\n")).toStdString());
        QVERIFY(!read);
        QCOMPARE(text(read.status), QString("The palette settings are damaged at line %1.").arg(reported));
    }

    void contrastingColour_data()
    {
        QTest::addColumn<Rgb>("colour");
        QTest::addColumn<Rgb>("expected");
        QTest::newRow("white") << grey(255) << grey(0);
        QTest::newRow("black") << grey(0) << grey(255);
        // Light grey 170 pairs with black and dark grey 85 with white, so the choice follows
        // brightness, not the nearest pure colour.
        QTest::newRow("light grey") << grey(170) << grey(0);
        QTest::newRow("dark grey") << grey(85) << grey(255);
        QTest::newRow("NES blue $01") << DefaultMasterPalette()[0x01] << grey(255);
        QTest::newRow("yellow") << Rgb{255, 255, 0} << grey(0);
        QTest::newRow("pure blue") << Rgb{0, 0, 255} << grey(255);
    }
    void contrastingColour()
    {
        QFETCH(Rgb, colour);
        QFETCH(Rgb, expected);
        QCOMPARE(ContrastingColour(colour), expected);
    }

    void contrastRatio_data()
    {
        QTest::addColumn<Rgb>("a");
        QTest::addColumn<Rgb>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << grey(0) << grey(255) << 21.0;
        QTest::newRow("white on black, either order") << grey(255) << grey(0) << 21.0;
        QTest::newRow("same colour") << Rgb{12, 200, 99} << Rgb{12, 200, 99} << 1.0;
        // Contrast ratios run from 1 for identical colours to 21 for black on white, in either
        // order; the check below allows an error of 0.01.
        QTest::newRow("mid grey on white") << grey(119) << grey(255) << 4.48; // the WCAG example
    }
    void contrastRatio()
    {
        QFETCH(Rgb, a);
        QFETCH(Rgb, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(contrast::ratio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrast::ratio(a, b))));
    }

    // A row's expected colour of (1, 1, 1) means any colour that shows on all four.
    void gridLineColour_data()
    {
        QTest::addColumn<FourColours>("set");
        QTest::addColumn<Rgb>("expected");
        // (1, 1, 1) is only a marker, telling the test to skip the exact comparison and check
        // visibility alone.
        const Rgb any{1, 1, 1};
        QTest::newRow("default set 0") << SetColours(PaletteSets::defaults(), 0, DefaultMasterPalette()) << any;
        QTest::newRow("editor greys") << FourColours{grey(255), grey(170), grey(85), grey(0)} << any;
        QTest::newRow("all black") << FourColours{} << grey(255);
        QTest::newRow("all white") << FourColours{grey(255), grey(255), grey(255), grey(255)} << grey(0);
        QTest::newRow("default sprite set 7") << SetColours(PaletteSets::defaults(), 7, DefaultMasterPalette()) << any;
    }
    void gridLineColour()
    {
        QFETCH(FourColours, set);
        QFETCH(Rgb, expected);
        const Rgb grid = GridLineColour(set);
        if (expected != Rgb{1, 1, 1})
            QCOMPARE(grid, expected);
        // The grid colour must lie at least 150 from each of the four colours in RGB distance;
        // white on an all-black set, for example, has a squared distance of 3*255*255 = 195075.
        constexpr int kVisible = 150 * 150;
        for (const Rgb& c : set)
            QVERIFY2(distanceSquared(grid, c) >= kVisible, qPrintable(QString("grid %1,%2,%3 on %4,%5,%6")
                                                                          .arg(grid.r)
                                                                          .arg(grid.g)
                                                                          .arg(grid.b)
                                                                          .arg(c.r)
                                                                          .arg(c.g)
                                                                          .arg(c.b)));
    }
};

QTEST_APPLESS_MAIN(TestNesPalette)
#include "test_nespalette.moc"
