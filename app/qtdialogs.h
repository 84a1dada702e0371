/*
 * Declares the Qt-backed implementation of the Dialogs interface, with one override for each kind
 * of question the program asks: file and image paths, alerts, yes/no questions, colour choices,
 * text and sheet or screen-import settings. Most calls block until the user answers and report
 * cancelling as an empty or absent value.
 */
#pragma once

#include "dialogs.h"

namespace pw {

/// The real dialogs of Qt.
class QtDialogs : public Dialogs {
public:
    QString openFile(QWidget* parent) override;
    QString saveFile(QWidget* parent, const QString& suggested) override;
    QString openFileOf(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFileOf(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) override;
    void alert(QWidget* parent, const QString& text) override;
    // question and offer both return Yes or No. They differ only in the default button, which is
    // No for question and Yes for offer.
    int question(QWidget* parent, const QString& text) override;
    int offer(QWidget* parent, const QString& text) override;
    SaveChoice askToSave(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) override;
    NesColorChoice chooseNesColor(QWidget* parent, const QString& title, const MasterPalette& palette,
                                  int current) override;
    std::optional<std::pair<int, int>> chooseValuePair(QWidget* parent, const QString& prompt,
                                                       const std::array<QColor, 4>& colors) override;
    // The index of the chosen entry in choices, or -1 when none was clicked.
    int choose(QWidget* parent, const QString& text, const QStringList& choices) override;
    std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& initial) override;
    void beep() override;
    QString openImage(QWidget* parent) override;
    // The path comes back with ".png" added when the user gave no suffix.
    QString saveImage(QWidget* parent, const QString& suggested) override;
    std::optional<SheetRange> chooseSheetRange(QWidget* parent, const QString& title, const SheetRange& initial,
                                               std::int32_t total, std::int32_t maxCount, NumberStyle style) override;
    std::optional<ScreenImportChoice> chooseScreenImport(QWidget* parent, const ScreenImportChoice& initial,
                                                         int patternTables, std::int32_t selectedTiles,
                                                         const ScreenPreviewer& preview) override;
};

} // namespace pw
