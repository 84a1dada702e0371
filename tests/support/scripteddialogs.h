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
    /// An Other answer without a colour presses "Other Color…", which then
    /// takes its colour from colorAnswers (cancelled there: cancelled here).
    std::deque<NesColorChoice> nesColorAnswers;
    std::deque<std::optional<std::pair<int, int>>> valuePairAnswers;

    /// Indexes of the choices pressed in choose(); empty answers -1 (closed).
    std::deque<int> choiceAnswers;
    QStringList choiceTexts;
    QList<QStringList> choiceButtons;
    std::deque<QString> openImageAnswers;
    std::deque<QString> saveImageAnswers;
    /// An answer with count 0 takes the count the dialog was opened with.
    std::deque<std::optional<SheetRange>> rangeAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::deque<std::optional<ScreenImportChoice>> screenImportAnswers;

    QStringList alerts;
    QStringList questions;
    /// The questions asked with Yes the default.
    QStringList offers;
    QStringList saveChoiceQuestions;
    QStringList colorPrompts;
    QList<QColor> colorPresets;
    QStringList valuePairPrompts;
    QStringList saveSuggestions;
    QStringList nesColorTitles;
    QList<int> nesColorPresets;
    QStringList textPrompts;
    QStringList textPresets;
    int openCount = 0;
    /// The title and the filter of each openFileOf and saveFileOf.
    QStringList fileDialogTitles;
    QStringList fileDialogFilters;
    int beeps = 0;
    /// What each sheet range dialog was opened with: its title, start, total and largest count.
    QStringList rangeTitles;
    QList<SheetRange> rangeInitials;
    QList<std::int32_t> rangeMaxCounts;
    /// What each screen import dialog was opened with, and the previews it showed.
    QList<ScreenImportChoice> screenImportInitials;
    QList<int> screenImportTables;
    QList<std::int32_t> screenImportSelected;
    QList<ScreenImportPreview> screenPreviews;

    QString openFile(QWidget*) override;
    QString saveFile(QWidget*, const QString& suggested) override;
    /// Answered from openAnswers and saveAnswers, as openFile and saveFile.
    QString openFileOf(QWidget*, const QString& title, const QString& filter) override;
    QString saveFileOf(QWidget*, const QString& title, const QString& suggested, const QString& filter) override;
    void alert(QWidget*, const QString& text) override;
    int question(QWidget*, const QString& text) override;
    /// Answered from questionAnswers like question(), and recorded in questions and offers.
    int offer(QWidget*, const QString& text) override;
    SaveChoice askToSave(QWidget*, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget*, const QString& prompt, const QColor& initial) override;
    NesColorChoice chooseNesColor(QWidget*, const QString& title, const MasterPalette& palette, int current) override;
    std::optional<std::pair<int, int>> chooseValuePair(QWidget*, const QString& prompt,
                                                       const std::array<QColor, 4>& colors) override;
    int choose(QWidget*, const QString& text, const QStringList& choices) override;
    std::optional<QString> askText(QWidget*, const QString& prompt, const QString& initial) override;
    void beep() override;
    QString openImage(QWidget*) override;
    QString saveImage(QWidget*, const QString& suggested) override;
    std::optional<SheetRange> chooseSheetRange(QWidget*, const QString& title, const SheetRange& initial,
                                               std::int32_t total, std::int32_t maxCount, NumberStyle style) override;
    /// Answered from screenImportAnswers; each answer is previewed first, as
    /// the dialog shows it, and the preview's text kept in screenPreviews.
    std::optional<ScreenImportChoice> chooseScreenImport(QWidget*, const ScreenImportChoice& initial, int patternTables,
                                                         std::int32_t selectedTiles,
                                                         const ScreenPreviewer& preview) override;
};

} // namespace pw
