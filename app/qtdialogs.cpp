#include "qtdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace pw {

QString QtDialogs::openFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("All files (*)"));
}

QString QtDialogs::saveFile(QWidget* parent, const QString& suggested)
{
    // The dialog itself asks before replacing an existing file.
    return QFileDialog::getSaveFileName(parent, QString(), suggested, QStringLiteral("All files (*)"));
}

void QtDialogs::alert(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

int QtDialogs::question(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

Dialogs::SaveChoice QtDialogs::askToSave(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QString& prompt, const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, parent, prompt);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QApplication::applicationDisplayName(), prompt,
                                               QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtDialogs::beep()
{
    QApplication::beep();
}

} // namespace pw
