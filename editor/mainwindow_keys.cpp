#include "mainwindow.h"

#include "colorkeys.h"

namespace pw {

void MainWindow::setUpKeyboard()
{
    // The content area holds the focus at start-up and takes it back on a
    // click anywhere in it: the window would otherwise hand it to the first
    // control Tab reaches, and Space would switch that box off.
    centralWidget()->setFocusPolicy(Qt::ClickFocus);
    centralWidget()->setFocus(Qt::OtherFocusReason);

    m_colorKeys = new ColorKeyFilter(
        [this](const QString& key) {
            if (colorOfKey(key) < 0)
                return false;
            takeColorKey(key);
            return true;
        },
        this);
    m_colorKeys->serve(this);
}

void MainWindow::takeColorKeysIn(QWidget* window)
{
    m_colorKeys->serve(window);
}

int MainWindow::colorOfKey(const QString& key) const
{
    if (!m_keys || key.isEmpty())
        return -1;
    for (int i = 0; i < int(m_keys->size()); ++i) {
        const QString& shortcut = (*m_keys)[i];
        if (!shortcut.isEmpty() && shortcut.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace pw
