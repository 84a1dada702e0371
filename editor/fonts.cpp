#include "fonts.h"

#include <QApplication>

namespace pw {

QFont designFont(int points, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(points);
    font.setBold(bold);
    return font;
}

} // namespace pw
