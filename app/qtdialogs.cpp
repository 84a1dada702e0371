/*
 * Wraps Qt's stock dialogs and the program's own dialog classes behind the Dialogs interface. Each
 * call runs a modal dialog and turns the user's answer into a plain value; cancelling gives an
 * empty path, std::nullopt, NesColorChoice::cancelled() or a "No" or "Cancel" answer. The file
 * choosers all pass their path through chooseToOpen or chosenToSave, so that a file whose name is
 * not text still resolves to its real bytes. Form dialogs share acceptedWithOkCancel for their
 * buttons and their run.
 */
#include "qtdialogs.h"

#include "fileaccess.h"
#include "messages.h"
#include "nescolordialog.h"
#include "screenimportdialog.h"
#include "tilenumberbox.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace pw {

namespace {

// The choosers read folders as Qt does, so a name in bytes that are not text
// comes back with U+FFFD in their place: recoverFileName finds the bytes.

/// An existing file to open. Qt's own chooser would look for the file by its
/// name as text, and miss a name that is not text: that is left to the caller,
/// which looks by the name's bytes.
QString chooseToOpen(QWidget* parent, const QString& title, const QString& filter)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile rather than ExistingFile, so that a name which only looks missing, because its bytes
    // are not text, can still be chosen.
    dialog.setFileMode(QFileDialog::AnyFile);
    // exec() returns only once the user closes the chooser. An accepted chooser with no selection
    // is treated like Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return recoverFileName(dialog.selectedFiles().first());
}

/// A name to write to. The chooser asks before replacing a file it saw, but
/// missed one whose name is not text: that question is asked here.
QString chosenToSave(QWidget* parent, const QString& chosen)
{
    QString path = recoverFileName(chosen);
    // When recovery leaves the name unchanged, the chooser already saw that file and asked about
    // it. A recovered name that does not exist needs no question either.
    if (path == chosen || !pathExists(path))
        return path;
    // No is the default button, so pressing Enter keeps the existing file. Declining returns an
    // empty path, which reads like a cancelled chooser.
    const auto answer = QMessageBox::warning(parent, QString(), messages::replaceExisting(path),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? path : QString();
}

} // namespace

QString QtDialogs::openFile(QWidget* parent)
{
    // Qt lists the filters separated by ";;", and the first one is selected when the chooser
    // opens.
    return chooseToOpen(parent, QString(), QStringLiteral("NES ROMs and CHR files (*.nes *.chr *.bin);;All files (*)"));
}

QString QtDialogs::saveFile(QWidget* parent, const QString& suggested)
{
    // The dialog itself asks before replacing an existing file.
    return chosenToSave(parent,
                        QFileDialog::getSaveFileName(parent, QString(), suggested, QStringLiteral("All files (*)")));
}

QString QtDialogs::openFileOf(QWidget* parent, const QString& title, const QString& filter)
{
    // The caller's filter comes first, so it is the one selected. "All files" is always added
    // after it.
    return chooseToOpen(parent, title, filter + QStringLiteral(";;All files (*)"));
}

QString QtDialogs::saveFileOf(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
{
    return chosenToSave(
        parent, QFileDialog::getSaveFileName(parent, title, suggested, filter + QStringLiteral(";;All files (*)")));
}

void QtDialogs::alert(QWidget* parent, const QString& text)
{
    // The alert is titled with the application's display name, while question and offer leave the
    // title empty.
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

int QtDialogs::question(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default, so Enter or a careless click does not approve a question. offer differs
    // only in making Yes the default.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

int QtDialogs::offer(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

Dialogs::SaveChoice QtDialogs::askToSave(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // The default branch covers Cancel and also any other way of closing the box, so an unclear
    // answer never saves or discards.
    switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
    }
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QString& prompt, const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, parent, prompt);
    // QColorDialog::getColor returns an invalid colour when the user cancels, and that becomes
    // std::nullopt.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

NesColorChoice QtDialogs::chooseNesColor(QWidget* parent, const QString& title, const MasterPalette& palette,
                                         int current)
{
    NesColorDialog dialog(title, palette, current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return NesColorChoice::cancelled();
    return dialog.choice();
}

namespace {

constexpr int kSwatchSide = 16;

// Adds OK and Cancel below a form and shows the dialog; whether OK was chosen.
bool acceptedWithOkCancel(QDialog& dialog, QFormLayout* form)
{
    // The box is parented to the dialog, so it is destroyed along with the dialog on the stack.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    return dialog.exec() == QDialog::Accepted;
}

// A choice of the four pixel values, each shown with its display colour.
QComboBox* valueChooser(const std::array<QColor, 4>& colors, int initial, QWidget* parent)
{
    auto* chooser = new QComboBox(parent);
    // Items are added in value order with the value as their text, so an item's index equals its
    // pixel value. chooseValuePair relies on this when it returns currentIndex().
    for (int value = 0; value < int(colors.size()); ++value) {
        QPixmap swatch(kSwatchSide, kSwatchSide);
        swatch.fill(colors[value]);
        chooser->addItem(QIcon(swatch), QString::number(value));
    }
    chooser->setCurrentIndex(initial);
    return chooser;
}

} // namespace

std::optional<std::pair<int, int>> QtDialogs::chooseValuePair(QWidget* parent, const QString& prompt,
                                                              const std::array<QColor, 4>& colors)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(prompt, &dialog));
    // Values 1 and 2 start out chosen, so the two choosers begin on different values.
    QComboBox* first = valueChooser(colors, 1, &dialog);
    QComboBox* second = valueChooser(colors, 2, &dialog);
    form->addRow(QStringLiteral("Swap:"), first);
    form->addRow(QStringLiteral("With:"), second);
    if (!acceptedWithOkCancel(dialog, form))
        return std::nullopt;
    return std::pair(first->currentIndex(), second->currentIndex());
}

int QtDialogs::choose(QWidget* parent, const QString& text, const QStringList& choices)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons << box.addButton(choice, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.exec();
    // This is the index of the clicked choice. indexOf gives -1 when the clicked button is not in
    // the list, as happens when choices is empty.
    return int(buttons.indexOf(box.clickedButton()));
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QApplication::applicationDisplayName(), prompt,
                                               QLineEdit::Normal, initial, &ok);
    // ok stays false when the user cancels, so a cancelled prompt can be told apart from an
    // accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

void QtDialogs::beep()
{
    QApplication::beep();
}

QString QtDialogs::openImage(QWidget* parent)
{
    return chooseToOpen(parent, QString(),
                        QStringLiteral("Images (*.png *.bmp *.gif *.pbm *.pgm *.ppm *.xpm);;All files (*)"));
}

QString QtDialogs::saveImage(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QString(), suggested, QStringLiteral("PNG images (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".png" added. selectFile pre-fills the suggested name in
    // the name field.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Unlike saveFile, this chooser is built here, and its selection still goes through
    // chosenToSave.
    return chosenToSave(parent, dialog.selectedFiles().first());
}

std::optional<Dialogs::SheetRange> QtDialogs::chooseSheetRange(QWidget* parent, const QString& title,
                                                               const SheetRange& initial, std::int32_t total,
                                                               std::int32_t maxCount, NumberStyle style)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* first = new TileNumberBox(TileNumberBox::Kind::Tile, style, &dialog);
    first->setObjectName(QStringLiteral("SheetFirst"));
    // Tile numbers start at 1. For example, with total 512 the box offers 1 to 512, and count
    // offers 1 to maxCount.
    first->setRange(1, total);
    first->setValue(initial.first);
    auto* count = new TileNumberBox(TileNumberBox::Kind::Count, style, &dialog);
    count->setObjectName(QStringLiteral("SheetCount"));
    count->setRange(1, maxCount);
    count->setValue(initial.count);
    auto* order = new QComboBox(&dialog);
    order->setObjectName(QStringLiteral("SheetOrder"));
    order->addItem(QStringLiteral("8x8 tiles in reading order"));
    order->addItem(QStringLiteral("8x16 sprites, even tile above odd"));
    // Combo index 1 stands for Sprites8x16 and index 0 for Tiles8x8. The return statement below
    // maps the index back the same way.
    order->setCurrentIndex(initial.order == SheetOrder::Sprites8x16 ? 1 : 0);
    form->addRow(QStringLiteral("First tile:"), first);
    form->addRow(QStringLiteral("Number of tiles:"), count);
    form->addRow(QStringLiteral("Order:"), order);
    if (!acceptedWithOkCancel(dialog, form))
        return std::nullopt;
    return SheetRange{first->value(), count->value(),
                      order->currentIndex() == 1 ? SheetOrder::Sprites8x16 : SheetOrder::Tiles8x8};
}

std::optional<ScreenImportChoice> QtDialogs::chooseScreenImport(QWidget* parent, const ScreenImportChoice& initial,
                                                                int patternTables, std::int32_t selectedTiles,
                                                                const ScreenPreviewer& preview)
{
    ScreenImportDialog dialog(parent, initial, patternTables, selectedTiles, preview);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace pw
