#pragma once

#include "dialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pw {

/// The dialog of File > Import Screen…: the screen command's options, and
/// beside them the screen as it will show with the pixels not shown as drawn
/// marked, made again on every change.
class ScreenImportDialog : public QDialog {
    Q_OBJECT
public:
    ScreenImportDialog(QWidget* parent, const ScreenImportChoice& initial, int patternTables,
                       std::int32_t selectedTiles, Dialogs::ScreenPreviewer preview);

    ScreenImportChoice choice() const;

private:
    void refresh();
    void browseMaster();

    Dialogs::ScreenPreviewer m_preview;
    QCheckBox* m_dedupe = nullptr;
    QComboBox* m_table = nullptr;
    QComboBox* m_sets = nullptr;
    QLineEdit* m_master = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace pw
