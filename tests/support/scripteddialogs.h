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
    std::deque<QString> openImageAnswers;
    std::deque<QString> saveImageAnswers;
    /// An answer with count 0 takes the count the dialog was opened with.
    std::deque<std::optional<SheetRange>> rangeAnswers;

    QStringList alerts;
    QStringList questions;
    QStringList saveChoiceQuestions;
    QStringList colorPrompts;
    QList<QColor> colorPresets;
    QStringList saveSuggestions;
    int openCount = 0;
    int beeps = 0;
    /// What each sheet range dialog was opened with: its title, start, total and largest count.
    QStringList rangeTitles;
    QList<SheetRange> rangeInitials;
    QList<std::int32_t> rangeMaxCounts;

    QString openFile(QWidget*) override;
    QString saveFile(QWidget*, const QString& suggested) override;
    void alert(QWidget*, const QString& text) override;
    int question(QWidget*, const QString& text) override;
    SaveChoice askToSave(QWidget*, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget*, const QString& prompt, const QColor& initial) override;
    void beep() override;
    QString openImage(QWidget*) override;
    QString saveImage(QWidget*, const QString& suggested) override;
    std::optional<SheetRange> chooseSheetRange(QWidget*, const QString& title, const SheetRange& initial,
                                               std::int32_t total, std::int32_t maxCount) override;
};

} // namespace pw
