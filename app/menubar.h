#pragma once

#include <QMenuBar>

namespace pw {

/// The program's one menu bar: File, Edit, Tile and View. Items are found by object
/// name ("FileSave", "ViewGrid", ...).
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    MenuBar1();

private:
    void Untitled1();
    void Untitled2();
    void Untitled3();
    /// View > Palette with the eight sets, and the palette file items.
    void PaletteItems(QMenu* view);
    void tileMenu();
    /// Exchanging tiles with images: File > Export and Import, Edit > Copy Block and Paste Block.
    void addImageItems();
    void addPatchItems();
    /// View items for where the tiles start, their numbers and their order.
    void regionItems(QMenu* view);
};

} // namespace pw
