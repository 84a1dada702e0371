/*
 * Makes fonts whose layout points are set as pixels, and starts filling Qt's font database on a
 * worker thread.
 */
#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>

namespace pw {

QFont designFont(int points, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(points);
    font.setBold(bold);
    return font;
}

void LoadFontsAhead(QThreadPool& pool)
{
    pool.start([] { (void)QFontDatabase::families(); });
}

} // namespace pw
