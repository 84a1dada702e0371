#pragma once

#include "dialogs.h"
#include "nespalette.h"
#include "palettesetname.h"

#include <QDialog>

class QPushButton;

namespace pw {

/// The 64 NES colours as 16 columns by 4 rows, each cell labelled with its
/// number. A click or Enter on a cell chooses it; the arrow keys move the
/// keyboard cursor.
class NesColorGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = kNesColourCount / kColumns;
    static constexpr int kCellWidth = 34;
    static constexpr int kCellHeight = 26;

    NesColorGrid(const MasterPalette& palette, int current, QWidget* parent);

    /// Where cell `number` is drawn.
    static QRect cellRect(int number);
    /// The cell under a point; -1 when none.
    static int cellAt(const QPoint& point);
    QSize sizeHint() const override;

signals:
    void chosen(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintCell(QPainter& painter, int number) const;

    MasterPalette m_palette;
    int m_current;
    int m_cursor;
};

/// The NES colour chooser: pick one of the master palette's colours by
/// number, or "Other Color…" for a colour of the user's own, which then shows
/// for the current number.
class NesColorDialog : public QDialog {
    Q_OBJECT
public:
    NesColorDialog(const QString& title, const MasterPalette& palette, int current, QWidget* parent);

    /// What the user chose; Cancelled until then.
    NesColorChoice choice() const { return m_choice; }
    NesColorGrid* grid() const { return m_grid; }
    QPushButton* otherButton() const { return m_other; }

private:
    void chooseNumber(int number);
    void chooseOther();

    NesColorGrid* m_grid;
    QPushButton* m_other;
    Rgb m_currentRgb;
    int m_current;
    NesColorChoice m_choice;
};

} // namespace pw
