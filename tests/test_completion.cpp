// The bash completion, driven as bash drives it (COMP_WORDS, COMP_CWORD, the
// function's COMPREPLY) in a folder of files of every kind: a table of partial
// command lines, and every command and option of the command line's table.
#include "commandtable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the QString from data and size rather than from a null terminator, since a string_view
// from the command table need not end in one.
QString name(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The files of the folder each kind of argument is offered (folders always are).
QStringList filesOf(pw::cli::FileKind kind)
{
    using pw::cli::FileKind;
    // Every list holds "sub", since folders are always offered. Any breaks out to the full list
    // below.
    switch (kind) {
    case FileKind::RomOrChr: return {"game.nes", "TILES.CHR", "raw.bin", "sub"};
    case FileKind::Image: return {"sheet.png", "sub"};
    case FileKind::Palette: return {"colors.pal", "sub"};
    case FileKind::Patch: return {"fix.ips", "fix.bps", "sub"};
    case FileKind::Any: break;
    }
    // The full folder: initTestCase creates exactly these names, so this list is also what the
    // temporary folder holds.
    return {"game.nes", "TILES.CHR", "raw.bin", "sheet.png", "colors.pal", "fix.ips", "fix.bps", "notes.txt", "sub"};
}

// Takes the list by value and sorts the copy, so the completion's order never matters. An empty
// list joins to an empty string, which is what the rows expecting no offer compare against.
QString sorted(QStringList list)
{
    list.sort();
    return list.join(QLatin1Char(' '));
}

} // namespace

class TestCompletion : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // What the completion offers for line, the cursor at its end (a trailing
    // space starts a new word), sorted and joined by spaces.
    QString complete(const QString& line)
    {
        // Splitting on single spaces turns a trailing space into an empty last word, the word bash
        // would be completing: "pixelwren " gives ["pixelwren", ""] and so COMP_CWORD 1.
        QStringList words = line.split(QLatin1Char(' '));
        // $1 is the completion script, sourced and then shifted off, leaving only the words. $*
        // joins them with spaces into COMP_LINE, and the cursor sits at its end. Each COMPREPLY
        // entry is printed on its own line.
        const QString script
            = QStringLiteral("source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMP_LINE=\"$*\"; "
                             "COMP_POINT=${#COMP_LINE}; _pixelwren; printf '%s\\n' \"${COMPREPLY[@]}\"");
        QProcess bash;
        bash.setWorkingDirectory(m_dir.path());
        // The "bash" after the script becomes $0, which makes the completion file $1.
        bash.start(QStringLiteral("bash"),
                   QStringList{"--norc", "--noprofile", "-c", script, "bash", QStringLiteral(PW_COMPLETION)} + words);
        // A run hung past 30 seconds, or a non-zero exit, ends the whole test run and shows bash's
        // errors.
        if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
            qFatal("bash failed: %s", bash.readAllStandardError().constData());
        const QString err = QString::fromUtf8(bash.readAllStandardError());
        // Messages on stderr do not fail the row, but they are shown.
        if (!err.isEmpty())
            qWarning("%s", qPrintable(err));
        // With an empty COMPREPLY, printf still prints one bare newline; SkipEmptyParts drops it,
        // so the result is "".
        return sorted(QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // "sub" becomes a folder. Each other name becomes an empty file, created by opening it for
        // writing and closed when the QFile goes out of scope.
        for (const QString& file : filesOf(pw::cli::FileKind::Any)) {
            if (file == QLatin1String("sub")) {
                QVERIFY(QDir(m_dir.path()).mkdir(file));
            } else {
                QFile touch(m_dir.filePath(file));
                QVERIFY(touch.open(QIODevice::WriteOnly));
            }
        }
    }

    // Each row is a line with the cursor at its end and the expected offers, sorted and
    // space-joined.
    void partialLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("offered");
        QTest::newRow("a command word") << "pixelwren ex"
                                        << "export";
        QTest::newRow("no word yet: commands and the editor's files")
            << "pixelwren "
            << "TILES.CHR arrangement export game.nes import info patch raw.bin screen sub tiles";
        QTest::newRow("the second word of a command of two") << "pixelwren arrangement "
                                                             << "export import list";
        QTest::newRow("every option first") << "pixelwren --p"
                                            << "--pal --palette --prg-as-tiles";
        QTest::newRow("help and version only as the first word") << "pixelwren info --"
                                                                 << "--prg-as-tiles";
        QTest::newRow("the image after the file") << "pixelwren export game.nes "
                                                  << "sheet.png sub";
        QTest::newRow("options before the command skip their values") << "pixelwren --first 3 --8x16 export "
                                                                      << "TILES.CHR game.nes raw.bin sub";
        QTest::newRow("the file of --output") << "pixelwren import game.nes sheet.png --output "
                                              << "TILES.CHR game.nes raw.bin sub";
        // Bash splits "--output=g" at the '=', so the words arrive as "--output", "=", "g".
        QTest::newRow("--output= as bash splits it") << "pixelwren import --output = g"
                                                     << "game.nes";
        QTest::newRow("no value offered for a number") << "pixelwren export --count "
                                                       << "";
        QTest::newRow("nothing after the last argument") << "pixelwren info game.nes "
                                                         << "";
        QTest::newRow("names after --") << "pixelwren info -- "
                                        << "TILES.CHR game.nes raw.bin sub";
        QTest::newRow("extensions in any case") << "pixelwren info T"
                                                << "TILES.CHR";
    }
    void partialLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, offered);
        QCOMPARE(complete(line), offered);
    }

    // Every command offers exactly its options of the table, each argument the
    // files of its kind, and each option with a fixed set of values those values.
    void everyCommandOfTheTable()
    {
        // A command's words may hold a space, as in "arrangement export"; complete splits them
        // into separate words as bash would.
        for (const pw::cli::CommandSpec& command : pw::cli::commands()) {
            const QString words = QStringLiteral("pixelwren ") + name(command.words);
            QStringList options;
            for (std::string_view option : command.options)
                options << name(option);
            // Completing "-" must offer exactly the command's options. Help and version are not
            // among them, as the "info --" row also checks.
            QCOMPARE(complete(words + QStringLiteral(" -")), sorted(options));
            QString line = words;
            for (const pw::cli::ArgumentSpec& argument : command.arguments) {
                QCOMPARE(complete(line + QLatin1Char(' ')), sorted(filesOf(argument.kind)));
                // " x" names no file in the folder. It fills this argument so the next loop pass
                // completes the following one.
                line += QStringLiteral(" x");
            }
            for (std::string_view optionName : command.options) {
                const pw::cli::OptionSpec* option = pw::cli::findOption(optionName);
                // Every option a command lists must be in the option table.
                QVERIFY(option);
                const QString asked = words + QLatin1Char(' ') + name(optionName) + QLatin1Char(' ');
                QStringList values;
                // Choice offers its choices and File offers the files of its kind. None takes no
                // value, so the command's first argument is completed instead, or any file when
                // the command has none. Any other kind leaves values empty, so nothing may be
                // offered.
                if (option->value == pw::cli::ValueKind::Choice)
                    for (std::string_view choice : option->choices)
                        values << name(choice);
                else if (option->value == pw::cli::ValueKind::File)
                    values = filesOf(option->file);
                else if (option->value == pw::cli::ValueKind::None)
                    values = filesOf(command.arguments.empty() ? pw::cli::FileKind::Any : command.arguments[0].kind);
                QCOMPARE(complete(asked), sorted(values));
            }
        }
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCompletion)
#include "test_completion.moc"
