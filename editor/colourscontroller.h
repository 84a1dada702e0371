#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace pw {

class ActionRegistry;
class Dialogs;
class TileDocument;

/// The NES colours: the chooser of a swatch's colour, the sets in View >
/// Palette, the master palette and palette files. Owns those menu items'
/// handlers, check marks and icons.
class ColoursController : public QObject {
    Q_OBJECT
public:
    ColoursController(TileDocument& document, ActionRegistry& actions, Dialogs& dialogs, QWidget* parent);

    /// Asks for the NES colour of a swatch (its pixel value) and applies the answer.
    void chooseNesColour(int swatch);
    /// View > Palette: shows the tiles in set 0-7.
    void showSet(int set);
    /// View > Load Master Palette: 64 colours from a palette file.
    void loadMaster();
    /// Shows the built-in master palette again (one undo step).
    void resetMaster();
    /// View > Load Palette Sets.
    void loadSets();
    /// View > Save Palette Sets.
    void saveSets();

private:
    /// The check mark on the set shown, and each set's colours as its icon.
    void updatePaletteItems();

    TileDocument& m_doc;
    ActionRegistry& m_actions;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
};

} // namespace pw
