#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace pw {

/// Everything that asks the user something or makes a sound goes through here,
/// so that tests can answer from a script instead of blocking on a real dialog.
class Dialogs {
public:
    /// The answer codes of a Yes/No question.
    enum Answer { Yes = 6, No = 7 };
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Dialogs() = default;

    /// The open-file dialog over all files; an empty string when cancelled.
    virtual QString openFile(QWidget* parent) = 0;
    /// The save-file dialog with a suggested path; an empty string when cancelled.
    /// Choosing an existing file is confirmed inside the dialog.
    virtual QString saveFile(QWidget* parent, const QString& suggested) = 0;
    /// A message box with one OK button.
    virtual void alert(QWidget* parent, const QString& text) = 0;
    /// A Yes/No question with a question icon, No the default; Yes or No.
    virtual int question(QWidget* parent, const QString& text) = 0;
    /// Save, Discard or Cancel, for work that would be lost.
    virtual SaveChoice askToSave(QWidget* parent, const QString& text) = 0;
    /// The colour chooser; nullopt when cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) = 0;
    /// A line of text with a prompt, initial filled in; nullopt when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& initial) = 0;
    /// The system alert sound.
    virtual void beep() = 0;
};

/// The application's dialogs; set once at start-up (tests install their own).
Dialogs& dialogs();
void setDialogs(Dialogs* dialogs);

} // namespace pw
