#pragma once

#include "dialogs.h"
#include "screen.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pw {

class TileDocument;

/// File > Import Screen…: a picture of one screen made into tiles of the open
/// file and a nametable arrangement that shows them, as one undo step. The
/// new tiles go into the tiles selected in the picker, or with none selected
/// into blank tiles of the pattern table chosen, tiles it already holds being
/// reused.
class ScreenImportController : public QObject {
    Q_OBJECT
public:
    /// The tiles selected in the picker, in order; empty for none.
    using SelectedTiles = std::function<std::vector<std::int32_t>()>;

    ScreenImportController(TileDocument& document, Dialogs& dialogs, QWidget* parent, SelectedTiles selected);

    /// Asks for a picture, then for the options; false when nothing changed.
    bool importScreen();
    /// Imports the picture at path after asking for the options.
    bool importScreenFrom(const QString& path);

    /// What the options would give for the picture, as the dialog shows it.
    ScreenImportPreview preview(const QImage& picture, const ScreenImportChoice& choice) const;

private:
    struct Built {
        Result<ScreenData> screen;
        MasterPalette master{};
        /// Why the master palette chosen could not be read; empty when it was.
        QString masterProblem;
    };
    Built build(const QImage& picture, const ScreenImportChoice& choice) const;
    bool apply(const QString& name, const Built& built, const ScreenImportChoice& choice);

    TileDocument& m_doc;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
    SelectedTiles m_selected;
    /// The options of the last import, offered again.
    ScreenImportChoice m_last;
};

} // namespace pw
