// Sentences that count something: one source text for every count, and the
// English translation installed at start-up that gives each count its form.
#include "app/messages.h"
#include "editor/messages.h"
#include "problems.h"
#include "testmain.h"
#include "translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace pw;
using Code = Status::Code;

namespace {

// The path is taken from the source tree through PW_SOURCE_DIR; a file that cannot be opened comes
// back as an empty string, and the callers reject that with QVERIFY.
QString sourceFile(const QString& path)
{
    QFile file(QStringLiteral(PW_SOURCE_DIR "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The C string literals in code, joined as the compiler joins neighbours.
QString unescaped(const QString& literals)
{
    // The pattern matches one double-quoted literal, whose body may hold escaped characters such
    // as \", and captures that body without the quotes; `"a" "b"` becomes "ab".
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QString text;
    for (const auto& match : literal.globalMatch(literals))
        text += match.captured(1);
    return text.replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

// The source texts a messages file gives plural() with a count.
QStringList pluralSources(const QString& code)
{
    // Captures the run of literals that opens a plural( call, up to the first comma, so only a
    // source text written as literals is found; \b keeps a longer name that merely ends in plural
    // from matching.
    static const QRegularExpression call(QStringLiteral("\\bplural\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+),"));
    QStringList sources;
    for (const auto& match : call.globalMatch(code))
        sources << unescaped(match.captured(1));
    return sources;
}

// Context and source of every message of the translation that has plural forms.
QSet<QPair<QString, QString>> numerusEntries(const QString& ts)
{
    // Walks the .ts XML keeping the last context <name> seen and whether the current <message> has
    // numerus="yes"; each <source> read while that flag is set is stored under that context.
    QSet<QPair<QString, QString>> entries;
    QXmlStreamReader xml(ts);
    QString context;
    bool numerus = false;
    // readNextStartElement also stops at end elements, so the loop goes on until atEnd, which
    // QXmlStreamReader also reports after a parse error; tokens that are not start elements are
    // skipped.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        else if (xml.name() == QLatin1String("source") && numerus)
            entries.insert({context, xml.readElementText()});
    }
    return entries;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void englishForEveryCount_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("expected");
        // Builds a failure Status from a code and its numbers and asks messages::problem for the
        // sentence the user would see.
        const auto problem = [](Code code, std::initializer_list<std::int64_t> numbers) {
            return messages::problem(Status::failure(code, numbers));
        };
        QTest::newRow("file of no tiles")
            << problem(Code::NoSuchTile, {2, 0}) << "There is no tile 2 ($01): the file has 0 tiles.";
        QTest::newRow("file of one tile")
            << problem(Code::NoSuchTile, {2, 1}) << "There is no tile 2 ($01): the file has 1 tile.";
        QTest::newRow("file of two tiles")
            << problem(Code::NoSuchTile, {3, 2}) << "There is no tile 3 ($02): the file has 2 tiles.";
        // Tile counts have never had separators.
        QTest::newRow("file of a million tiles") << problem(Code::NoSuchTile, {1048577, 1048576})
                                                 << "There is no tile 1048577 ($100000): the file has 1048576 tiles.";
        // The numbers are the first tile, the second tile and the shared count, which takes the
        // same form both times it is said.
        QTest::newRow("count said twice, one")
            << problem(Code::RunsOverlap, {1, 2, 1})
            << "The 1 tile from tile 1 ($00) and the 1 tile from tile 2 ($01) overlap, so they cannot be swapped.";
        QTest::newRow("count said twice, two")
            << problem(Code::RunsOverlap, {1, 2, 2})
            << "The 2 tiles from tile 1 ($00) and the 2 tiles from tile 2 ($01) overlap, so they cannot be swapped.";
        // Here 2 tiles and a file of 1 tile need "tiles" and "tile" in one sentence, so each count
        // must choose its own form.
        QTest::newRow("two counts, each its own form")
            << problem(Code::ExportPastEnd, {2, 1, 1})
            << "2 tiles from tile 1 ($00) would run past the end: the file has 1 tile.";
        // Unlike the tile counts, byte counts are grouped: 1234567 must print as 1,234,567.
        QTest::newRow("bytes with separators")
            << problem(Code::NotRecognised, {1234567})
            << "1,234,567 bytes is not a whole number of 8 KiB banks, and there is no NES header";

        QTest::newRow("screen, nothing changed")
            << messages::screenPreview(0, 0) << "Every pixel shows as drawn. The screen has 0 tiles.";
        QTest::newRow("screen, one of each") << messages::screenPreview(1, 1)
                                             << "1 pixel (marked) shows another colour than drawn. The screen has 1 "
                                                "tile.";
        QTest::newRow("screen, two of each") << messages::screenPreview(2, 2)
                                             << "2 pixels (marked) show another colour than drawn. The screen has 2 "
                                                "tiles.";
        QTest::newRow("one tile found") << messages::tilesFound(1) << "1 tile holds this picture.";
        QTest::newRow("two tiles found") << messages::tilesFound(2) << "2 tiles hold this picture.";
        // The picker's counts are in the system's digits.
        QTest::newRow("many tiles found")
            << messages::tilesFound(123456) << QLocale::system().toString(123456) + " tiles hold this picture.";
        // One box name takes "box"; several are joined with commas and a final "and" and take
        // "boxes".
        QTest::newRow("one box") << messages::saveCommitsBoxes({"Left"})
                                 << "Save also puts in the tiles the pixels painted in the Left box.";
        QTest::newRow("boxes") << messages::saveCommitsBoxes({"Left", "Top", "Right"})
                               << "Save also puts in the tiles the pixels painted in the Left, Top and Right boxes.";
        QTest::newRow("no pixel approximated")
            << messages::colorsApproximated("a.png", 0)
            << "0 pixels of \"a.png\" had none of the four display colours; each took the nearest one.";
        QTest::newRow("one pixel approximated")
            << messages::pastedColorsApproximated(1)
            << "1 pixel of the pasted picture had none of the four display colours; each took the nearest one.";

        // The command-line messages return std::string, converted here so every row compares
        // QStrings.
        const auto cli = [](const std::string& said) { return QString::fromStdString(said); };
        QTest::newRow("command line, no pixel")
            << cli(messages::cli::pixelsChanged("a.png", 0))
            << "pixelwren: a.png: 0 pixels show another colour than drawn: the nearest of its area's set.\n";
        QTest::newRow("command line, one pixel")
            << cli(messages::cli::pixelsChanged("a.png", 1))
            << "pixelwren: a.png: 1 pixel shows another colour than drawn: the nearest of its area's set.\n";
        // The two command-line sentences differ on purpose: this one groups digits, the next
        // prints 1234567 plainly.
        QTest::newRow("command line, pixels with separators")
            << cli(messages::cli::setColoursApproximated("a.png", 1234567))
            << "pixelwren: a.png: 1,234,567 pixels had none of its cell's set's colours and took the nearest one.\n";
        QTest::newRow("command line, plain digits")
            << cli(messages::cli::colorsApproximated("a.png", 1234567))
            << "pixelwren: a.png: 1234567 pixels had none of the four colours and took the nearest one.\n";
    }

    void englishForEveryCount()
    {
        QFETCH(QString, said);
        QFETCH(QString, expected);
        QCOMPARE(said, expected);
    }

    // What the user typed goes into the command line's words once, as bytes:
    // a file name that is not UTF-8 stays itself, and a '%2' in it is no place
    // for the next value.
    void commandLineValuesAsTyped()
    {
        // The bytes \xff\xfe are not valid UTF-8, and they must come out as the same bytes.
        QCOMPARE(messages::cli::colorsApproximated("\xff\xfe.png", 2),
                 std::string("pixelwren: \xff\xfe.png: 2 pixels had none of the four colours and took the nearest "
                             "one.\n"));
        // The expected text keeps %2 and %1 as typed, so neither name was taken as a place for a
        // value.
        QCOMPARE(messages::cli::optionNeedsOption("--a%2", "--b%1"), std::string("--a%2 goes with --b%1."));
    }

    // The application installs the forms at start-up; without them Qt would
    // print the source text, "1 tile(s)".
    void translatorInstalled()
    {
        // These two checks pass only if the English forms are already in place before this slot
        // calls installTranslations; the third shows that a further call still leaves "1 tile".
        QCOMPARE(QCoreApplication::translate("Problems", "%n tile(s)", nullptr, 1), QStringLiteral("1 tile"));
        QCOMPARE(QCoreApplication::translate("Problems", "%n tile(s)", nullptr, 3), QStringLiteral("3 tiles"));
        installTranslations();
        QCOMPARE(QCoreApplication::translate("Problems", "%n tile(s)", nullptr, 1), QStringLiteral("1 tile"));
    }

    // A sentence given a count but missing from the translation would print
    // "(s)" to the user; one left in the translation is a sentence that changed.
    void everyCountedSentenceTranslated_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("context");
        // Each row pairs a messages file with the translation context its plural() calls are
        // looked up in.
        QTest::newRow("io") << "io/problems.cpp"
                            << "Problems";
        QTest::newRow("editor") << "editor/messages.cpp"
                                << "Messages";
        QTest::newRow("app") << "app/messages.cpp"
                             << "AppMessages";
    }

    void everyCountedSentenceTranslated()
    {
        QFETCH(QString, path);
        QFETCH(QString, context);
        const QString code = sourceFile(path);
        const QString ts = sourceFile(QStringLiteral("translations/pixelwren_en.ts"));
        QVERIFY(!code.isEmpty());
        QVERIFY(!ts.isEmpty());
        const QStringList sources = pluralSources(code);
        // A file in which no plural() call is found fails here, so an unmatched pattern cannot let
        // the loops below pass with nothing to check.
        QVERIFY2(!sources.isEmpty(), qPrintable(path));
        const auto entries = numerusEntries(ts);
        // The check runs both ways: every counted source must be in the translation, and every
        // numerus entry of this context must still be said in code.
        for (const QString& source : sources)
            QVERIFY2(entries.contains({context, source}), qPrintable("not in the translation: " + source));
        for (const auto& [entryContext, source] : entries)
            if (entryContext == context)
                QVERIFY2(sources.contains(source), qPrintable("translated but not said: " + source));
        // A %n outside plural() would never be given its count.
        static const QRegularExpression counted(
            QStringLiteral("\"(?:[^\"\\\\\\n]|\\\\.)*%L?n(?:[^\"\\\\\\n]|\\\\.)*\""));
        for (const auto& match : counted.globalMatch(code)) {
            const QString piece = unescaped(match.captured(0));
            const bool inPlural
                = std::any_of(sources.begin(), sources.end(), [&](const QString& s) { return s.contains(piece); });
            QVERIFY2(inPlural, qPrintable("a count without plural(): " + piece));
        }
    }
};

PW_TEST_MAIN(TestTranslations)
#include "test_translations.moc"
