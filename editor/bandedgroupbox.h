#pragma once

#include <QGroupBox>

#include <vector>

class QRegion;

namespace pw {

/// A group box that looks exactly as the style draws one, painted in bands
/// of rows. Qt's raster painter hands any fill of 96 spans or more (a span is
/// a run of one row) to worker threads and waits for them; a tall group box's
/// frame, a picture stretched down its sides, is such a fill on every paint,
/// and at start-up the waits on a small machine cost more than the drawing.
class BandedGroupBox : public QGroupBox {
    Q_OBJECT
public:
    BandedGroupBox(const QString& title, QWidget* parent = nullptr);

    /// Spans a band may hold: fewer than the painter's threshold for threads.
    static constexpr int kBandSpans = 95;

    /// The bands that cover region, top to bottom, each as few as possible
    /// while no fill clipped to a band's rows and to region passes kBandSpans:
    /// a row that children cut in two counts twice.
    static std::vector<QRect> bands(const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pw
