#pragma once

#include <QGroupBox>

namespace pw {

/// A group box that looks exactly as the style draws one, painted in bands
/// of rows. Qt's raster painter hands any fill of more than about a hundred
/// rows to worker threads and waits for them; a tall group box's frame, a
/// picture stretched down its sides, is such a fill on every paint, and at
/// start-up the waits on a small machine cost more than the drawing.
class BandedGroupBox : public QGroupBox {
    Q_OBJECT
public:
    BandedGroupBox(const QString& title, QWidget* parent = nullptr);

    /// Rows painted at a time: fills this short stay on the painting thread,
    /// even where the boxes inside cut each row in two.
    static constexpr int kBandRows = 32;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pw
