#pragma once

#include "tiledocument.h"

#include <QObject>

#include <array>
#include <cstdint>

class QAction;
class QGroupBox;
class QWidget;

namespace pw {

/// The words the main window shows about the open document: its title and
/// modified mark, each box's caption (the tile it shows, marked while it holds
/// pixels the bank does not have) and the Undo and Redo items with the steps
/// they would take. It follows the document's announcements, and changes a
/// text only when it reads differently, so that a stroke rebuilds no caption
/// and a menu does not lay itself out again for nothing.
class DocumentCaptions : public QObject {
    Q_OBJECT
public:
    DocumentCaptions(TileDocument& document, QWidget& window, const std::array<QGroupBox*, kBoxCount>& boxes,
                     QAction& undo, QAction& redo);

    /// Shows every text as the document stands now.
    void showAll();

private:
    void updateTitle();
    void updateUndoItems();
    void updateCaption(int box);
    void updateCaptions();

    TileDocument& m_doc;
    QWidget& m_window;
    QAction& m_undo;
    QAction& m_redo;

    /// A box's caption as last shown: the tile and the numbering (-1 before
    /// the first), and whether it carries the uncommitted mark.
    struct Caption {
        QGroupBox* group = nullptr;
        std::int32_t tile = -1;
        NumberStyle style = NumberStyle::Decimal;
        bool uncommitted = false;
    };
    std::array<Caption, kBoxCount> m_captions{};
};

} // namespace pw
