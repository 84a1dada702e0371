/*
 * Stands in for every dialog of the program: each call records what it was shown (texts, titles,
 * filters, presets) in public lists and answers with the front of a queue the test filled
 * beforehand. An empty queue gives a fixed fallback: an empty name, No, Cancel, no value or -1.
 * Queues are used up in call order, so a test lines answers up in the order the program asks.
 */
#include "scripteddialogs.h"

namespace pw {

namespace {
// Copies the front and drops it; an empty queue gives the fallback on every call, so extra calls
// never fail.
template <class T> T take(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

QString ScriptedDialogs::openFile(QWidget*)
{
    // Only this open dialog is counted; openFileOf draws from the same openAnswers queue without
    // counting.
    ++openCount;
    return take(openAnswers, QString());
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& suggested)
{
    saveSuggestions << suggested;
    return take(saveAnswers, QString());
}

QString ScriptedDialogs::openFileOf(QWidget*, const QString& title, const QString& filter)
{
    fileDialogTitles << title;
    fileDialogFilters << filter;
    // Shares openAnswers with openFile, so the two kinds of open dialog take turns in one script.
    return take(openAnswers, QString());
}

QString ScriptedDialogs::saveFileOf(QWidget*, const QString& title, const QString& suggested, const QString& filter)
{
    fileDialogTitles << title;
    fileDialogFilters << filter;
    saveSuggestions << suggested;
    return take(saveAnswers, QString());
}

void ScriptedDialogs::alert(QWidget*, const QString& text)
{
    alerts << text;
}

int ScriptedDialogs::question(QWidget*, const QString& text)
{
    questions << text;
    return take(questionAnswers, int(No));
}

int ScriptedDialogs::offer(QWidget*, const QString& text)
{
    // An offer also counts as a question: it draws from questionAnswers and is listed in questions
    // as well as offers.
    questions << text;
    offers << text;
    return take(questionAnswers, int(No));
}

Dialogs::SaveChoice ScriptedDialogs::askToSave(QWidget*, const QString& text)
{
    saveChoiceQuestions << text;
    return take(saveChoiceAnswers, SaveChoice::Cancel);
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget*, const QString& prompt, const QColor& initial)
{
    colorPrompts << prompt;
    colorPresets << initial;
    return take(colorAnswers, std::optional<QColor>());
}

NesColorChoice ScriptedDialogs::chooseNesColor(QWidget* parent, const QString& title, const MasterPalette& palette,
                                               int current)
{
    nesColorTitles << title;
    nesColorPresets << current;
    NesColorChoice answer = take(nesColorAnswers, NesColorChoice::cancelled());
    // An answer other than Other, or Other with a valid colour, is returned as is; Other with an
    // invalid colour goes on to chooseColor, so its colour comes from colorAnswers and its prompt
    // lands in colorPrompts.
    if (answer.kind != NesColorChoice::Kind::Other || answer.other.isValid())
        return answer;
    const Rgb rgb = palette[current & kLastNesColour];
    const auto color = chooseColor(
        parent,
        QStringLiteral("Select a color for $%1").arg(QString::number(current, 16).rightJustified(2, '0').toUpper()),
        QColor(rgb.r, rgb.g, rgb.b));
    return color ? NesColorChoice::ofOther(*color) : NesColorChoice::cancelled();
}

std::optional<std::pair<int, int>> ScriptedDialogs::chooseValuePair(QWidget*, const QString& prompt,
                                                                    const std::array<QColor, 4>&)
{
    valuePairPrompts << prompt;
    return take(valuePairAnswers, std::optional<std::pair<int, int>>());
}

int ScriptedDialogs::choose(QWidget*, const QString& text, const QStringList& choices)
{
    choiceTexts << text;
    choiceButtons << choices;
    return take(choiceAnswers, -1);
}

std::optional<QString> ScriptedDialogs::askText(QWidget*, const QString& prompt, const QString& initial)
{
    textPrompts << prompt;
    textPresets << initial;
    if (textAnswers.empty())
        return std::nullopt;
    // A queued nullopt stands for a cancelled prompt and is used up like any answer; an empty
    // queue also gives nullopt.
    const QString answer = textAnswers.front().value_or(QString());
    const bool given = textAnswers.front().has_value();
    textAnswers.pop_front();
    return given ? std::optional<QString>(answer) : std::nullopt;
}

void ScriptedDialogs::beep()
{
    ++beeps;
}

QString ScriptedDialogs::openImage(QWidget*)
{
    return take(openImageAnswers, QString());
}

QString ScriptedDialogs::saveImage(QWidget*, const QString& suggested)
{
    saveSuggestions << suggested;
    return take(saveImageAnswers, QString());
}

std::optional<Dialogs::SheetRange> ScriptedDialogs::chooseSheetRange(QWidget*, const QString& title,
                                                                     const SheetRange& initial, std::int32_t,
                                                                     std::int32_t maxCount, NumberStyle)
{
    rangeTitles << title;
    rangeInitials << initial;
    rangeMaxCounts << maxCount;
    std::optional<SheetRange> answer = take(rangeAnswers, std::optional<SheetRange>());
    // A scripted count of 0 takes the initial count, so a script may give just the other fields.
    if (answer && answer->count == 0)
        answer->count = initial.count;
    return answer;
}

std::optional<ScreenImportChoice> ScriptedDialogs::chooseScreenImport(QWidget*, const ScreenImportChoice& initial,
                                                                      int patternTables, std::int32_t selectedTiles,
                                                                      const ScreenPreviewer& preview)
{
    screenImportInitials << initial;
    screenImportTables << patternTables;
    screenImportSelected << selectedTiles;
    // A queued nullopt cancels and is popped; an empty queue cancels with nothing to pop.
    const bool cancelled = screenImportAnswers.empty() || !screenImportAnswers.front();
    if (cancelled) {
        if (!screenImportAnswers.empty())
            screenImportAnswers.pop_front();
        return std::nullopt;
    }
    const ScreenImportChoice answer = *screenImportAnswers.front();
    screenImportAnswers.pop_front();
    // The previewer runs only for an accepted choice, and its result is kept for the test to
    // inspect.
    screenPreviews << preview(answer);
    return answer;
}

} // namespace pw
