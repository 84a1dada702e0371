#pragma once

#include <QMenuBar>

namespace pw {

/// The program's one menu bar: File, Edit and View. Items are found by object
/// name ("FileSave", "ViewGrid", ...).
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    MenuBar1();

private:
    void Untitled1();
    void Untitled2();
    void Untitled3();
    /// View items for where the tiles start, their numbers and their order.
    void regionItems(QMenu* view);
};

} // namespace pw
