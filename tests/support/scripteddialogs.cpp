#include "scripteddialogs.h"

namespace pw {

namespace {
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
    ++openCount;
    return take(openAnswers, QString());
}

QString ScriptedDialogs::saveFile(QWidget*, const QString& suggested)
{
    saveSuggestions << suggested;
    return take(saveAnswers, QString());
}

void ScriptedDialogs::alert(QWidget*, const QString& text) { alerts << text; }

int ScriptedDialogs::question(QWidget*, const QString& text)
{
    questions << text;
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

std::optional<QString> ScriptedDialogs::askText(QWidget*, const QString& prompt, const QString& initial)
{
    textPrompts << prompt;
    textPresets << initial;
    if (textAnswers.empty())
        return std::nullopt;
    const QString answer = textAnswers.front().value_or(QString());
    const bool given = textAnswers.front().has_value();
    textAnswers.pop_front();
    return given ? std::optional<QString>(answer) : std::nullopt;
}

void ScriptedDialogs::beep() { ++beeps; }

} // namespace pw
