// The manual page and --help against the command line's table: the same
// commands, each with the same options, and the same option list.
#include "commandtable.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

using Names = QSet<QString>;

QString name(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Names tableOptions()
{
    Names names;
    for (const pw::cli::OptionSpec& option : pw::cli::options())
        names << name(option.name);
    return names;
}

// The option names among words, as the manual or --help writes them.
Names optionsIn(const QString& text)
{
    Names names;
    static const QRegularExpression option(QStringLiteral("(?:^|[\\s\\[])(--?[A-Za-z0-9][-A-Za-z0-9]*)"));
    for (auto it = option.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The manual page's source, with roff's "\-" as "-" and font changes removed.
QStringList manualLines()
{
    QFile file(QStringLiteral(PW_MANUAL));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the manual page cannot be read");
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    return text.split(QLatin1Char('\n'));
}

// The lines of the section named heading (".SH heading"), up to the next section.
QStringList section(const QStringList& lines, const QString& heading)
{
    QStringList inside;
    bool in = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String(".SH "))) {
            in = line.mid(4).remove(QLatin1Char('"')) == heading;
            continue;
        }
        if (in)
            inside << line;
    }
    return inside;
}

// The first word or quoted words after a macro: ".BI \"info \" FILE" gives "info".
QString macroArgument(const QString& line)
{
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (rest.startsWith(QLatin1Char('"')))
        return rest.section(QLatin1Char('"'), 1, 1).trimmed();
    return rest.section(QLatin1Char(' '), 0, 0);
}

// The tags of the ".TP" paragraphs of a section: the line after each ".TP".
QStringList tags(const QStringList& lines)
{
    QStringList found;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i) == QLatin1String(".TP"))
            found << lines.at(i + 1);
    return found;
}

QString sorted(const Names& names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QLatin1Char(' '));
}

} // namespace

class TestManual : public QObject {
    Q_OBJECT

private slots:
    // The commands of the COMMANDS section and their order are the table's.
    void manualHasEveryCommand()
    {
        QStringList inManual;
        for (const QString& tag : tags(section(manualLines(), QStringLiteral("COMMANDS"))))
            inManual << macroArgument(tag);
        QStringList inTable;
        for (const pw::cli::CommandSpec& command : pw::cli::commands())
            inTable << name(command.words);
        QCOMPARE(inManual, inTable);
    }

    // OPTIONS describes every option of the table, and no other, with its alias.
    void manualHasEveryOption()
    {
        Names inManual;
        for (const QString& tag : tags(section(manualLines(), QStringLiteral("OPTIONS"))))
            inManual += optionsIn(tag);
        Names inTable = tableOptions();
        for (const pw::cli::OptionSpec& option : pw::cli::options())
            if (!option.alias.empty())
                inTable << name(option.alias);
        QCOMPARE(sorted(inManual), sorted(inTable));
    }

    // Each command's line of the SYNOPSIS names exactly the options it takes.
    void synopsisGivesEachCommandItsOptions()
    {
        QHash<QString, Names> inManual;
        QString current;
        for (const QString& line : section(manualLines(), QStringLiteral("SYNOPSIS"))) {
            if (line.startsWith(QLatin1String(".B pixelwren")))
                current = line.mid(int(qstrlen(".B pixelwren"))).trimmed();
            else if (line == QLatin1String(".br"))
                current.clear();
            else if (!current.isEmpty())
                inManual[current] += optionsIn(line);
        }
        for (const pw::cli::CommandSpec& command : pw::cli::commands()) {
            Names inTable;
            for (std::string_view option : command.options)
                inTable << name(option);
            QVERIFY2(inManual.contains(name(command.words)), qPrintable(name(command.words)));
            QCOMPARE(sorted(inManual.value(name(command.words))), sorted(inTable));
        }
        QCOMPARE(inManual.size(), qsizetype(pw::cli::commands().size()));
    }

    // --help, as the binary prints it, lists the table's options and each
    // command's synopsis with its options.
    void helpMatchesTheTable()
    {
        QProcess process;
        process.start(QStringLiteral(PW_BINARY), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        const QString options = help.section(QStringLiteral("Options"), 1).section(QStringLiteral("\n\n"), 0, 0);
        Names listed;
        for (const QString& line : options.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("  -")))
                listed += optionsIn(line.section(QLatin1Char(' '), 0, 3));
        Names inTable = tableOptions();
        for (const pw::cli::OptionSpec& option : pw::cli::options())
            if (!option.alias.empty())
                inTable << name(option.alias);
        QCOMPARE(sorted(listed), sorted(inTable));
        for (const pw::cli::CommandSpec& command : pw::cli::commands()) {
            const QString prefix = QStringLiteral("  pixelwren ") + name(command.words) + QLatin1Char(' ');
            const qsizetype at = help.indexOf(prefix);
            QVERIFY2(at >= 0, qPrintable(prefix));
            Names inTable;
            for (std::string_view option : command.options)
                inTable << name(option);
            QCOMPARE(sorted(optionsIn(help.mid(at, help.indexOf(QLatin1Char('\n'), at) - at))), sorted(inTable));
        }
    }
};

QTEST_GUILESS_MAIN(TestManual)
#include "test_manual.moc"
