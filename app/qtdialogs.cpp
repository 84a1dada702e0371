#include "qtdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QSpinBox>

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

void QtDialogs::beep()
{
    QApplication::beep();
}

QString QtDialogs::openImage(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("Images (*.png *.bmp *.gif *.pbm *.pgm *.ppm *.xpm);;"
                                                       "All files (*)"));
}

QString QtDialogs::saveImage(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QString(), suggested, QStringLiteral("PNG images (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(suggested);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

std::optional<Dialogs::SheetRange> QtDialogs::chooseSheetRange(QWidget* parent, const QString& title,
                                                               const SheetRange& initial, std::int32_t total,
                                                               std::int32_t maxCount)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* first = new QSpinBox(&dialog);
    first->setObjectName(QStringLiteral("SheetFirst"));
    first->setRange(1, total);
    first->setValue(initial.first);
    auto* count = new QSpinBox(&dialog);
    count->setObjectName(QStringLiteral("SheetCount"));
    count->setRange(1, maxCount);
    count->setValue(initial.count);
    auto* order = new QComboBox(&dialog);
    order->setObjectName(QStringLiteral("SheetOrder"));
    order->addItem(QStringLiteral("8x8 tiles in reading order"));
    order->addItem(QStringLiteral("8x16 sprites, even tile above odd"));
    order->setCurrentIndex(initial.order == SheetOrder::Sprites8x16 ? 1 : 0);
    form->addRow(QStringLiteral("First tile:"), first);
    form->addRow(QStringLiteral("Number of tiles:"), count);
    form->addRow(QStringLiteral("Order:"), order);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return SheetRange{first->value(), count->value(),
                      order->currentIndex() == 1 ? SheetOrder::Sprites8x16 : SheetOrder::Tiles8x8};
}

} // namespace pw
