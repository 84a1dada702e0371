#pragma once

// Pictures written as rows of digits, for the core tests that need no
// application object (header only, so that they link nothing but core and QTest).
#include "picture.h"

#include <QStringList>
#include <QTest>

namespace pw::pictures {

/// The picture whose row y is rows[y], one digit a pixel.
inline PixelPicture fromRows(const QStringList& rows)
{
    PixelPicture picture(rows.isEmpty() ? 0 : int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.set(x, y, std::uint8_t(rows[y][x].digitValue()));
    return picture;
}

/// The rows of digits of a picture, the inverse of fromRows.
inline QStringList toRows(const PixelPicture& picture)
{
    QStringList rows;
    for (int y = 0; y < picture.height; ++y) {
        QString row;
        for (int x = 0; x < picture.width; ++x)
            row += QChar('0' + picture.at(x, y));
        rows << row;
    }
    return rows;
}

} // namespace pw::pictures
