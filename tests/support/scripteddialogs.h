#pragma once

#include "dialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace pw {

/// Dialogs that answer from queues and record what they were asked. An empty
/// queue answers "cancel" (or No), so a test never blocks.
class ScriptedDialogs : public Dialogs {
public:
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<int> questionAnswers;
    std::deque<SaveChoice> saveChoiceAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<std::optional<QString>> textAnswers;

    QStringList alerts;
    QStringList questions;
    QStringList saveChoiceQuestions;
    QStringList colorPrompts;
    QList<QColor> colorPresets;
    QStringList saveSuggestions;
    QStringList textPrompts;
    QStringList textPresets;
    int openCount = 0;
    int beeps = 0;

    QString openFile(QWidget*) override;
    QString saveFile(QWidget*, const QString& suggested) override;
    void alert(QWidget*, const QString& text) override;
    int question(QWidget*, const QString& text) override;
    SaveChoice askToSave(QWidget*, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget*, const QString& prompt, const QColor& initial) override;
    std::optional<QString> askText(QWidget*, const QString& prompt, const QString& initial) override;
    void beep() override;
};

} // namespace pw
