#pragma once

#include "dialogs.h"

namespace pw {

/// The real dialogs of Qt.
class QtDialogs : public Dialogs {
public:
    QString openFile(QWidget* parent) override;
    QString saveFile(QWidget* parent, const QString& suggested) override;
    void alert(QWidget* parent, const QString& text) override;
    int question(QWidget* parent, const QString& text) override;
    SaveChoice askToSave(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) override;
    std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& initial) override;
    void beep() override;
};

} // namespace pw
