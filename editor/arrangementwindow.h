#pragma once

#include "arrangements.h"

#include <QWidget>

class QCheckBox;
class QListWidget;
class QSpinBox;

namespace pw {

class ArrangementCanvas;
class ArrangementsController;
class EditorState;
class TileDocument;

/// One arrangement's window: its canvas with the zoom and the grids, and the
/// arrangement's files (PNG, and for a nametable .nam and .atr).
class ArrangementWindow : public QWidget {
    Q_OBJECT
public:
    ArrangementWindow(TileDocument& document, EditorState& state, ArrangementsController& controller,
                      Arrangements::Id id, QWidget* parent = nullptr);

    Arrangements::Id id() const { return m_id; }
    ArrangementCanvas* canvas() const { return m_canvas; }

private:
    void updateTitle();

    TileDocument& m_doc;
    Arrangements::Id m_id;
    ArrangementCanvas* m_canvas = nullptr;
};

/// View > Arrangements: the file's arrangements, with New, Rename, Duplicate,
/// Delete and Open.
class ArrangementListWindow : public QWidget {
    Q_OBJECT
public:
    ArrangementListWindow(TileDocument& document, ArrangementsController& controller, QWidget* parent = nullptr);

    /// The row chosen, or -1.
    int chosen() const;

private:
    void refill();

    TileDocument& m_doc;
    QListWidget* m_list = nullptr;
};

} // namespace pw
