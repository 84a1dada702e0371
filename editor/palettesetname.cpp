#include "palettesetname.h"

#include "nespalette.h"

#include <QObject>

namespace pw {

// Sets below kBackgroundSetCount are backgrounds, the rest sprites, each numbered from 1.
QString PaletteSetName(int set)
{
    return set < kBackgroundSetCount ? QObject::tr("Background %1").arg(set + 1)
                                     : QObject::tr("Sprite %1").arg(set - kBackgroundSetCount + 1);
}

} // namespace pw
