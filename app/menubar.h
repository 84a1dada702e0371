#pragma once

#include <QMenuBar>

namespace pw {

class ActionRegistry;

/// The program's one menu bar: File, Edit, Tile and View, laid out from the
/// commands of the registry. Its menus and submenus keep the object names users
/// know them by ("FileMenu", "FileOpenRecent", ...).
class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar(const ActionRegistry& actions);

    /// File > Open Recent, which the recent files fill.
    QMenu* recentFilesMenu() const { return m_recentFiles; }

private:
    QMenu* m_recentFiles = nullptr;
};

} // namespace pw
