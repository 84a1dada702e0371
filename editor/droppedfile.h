#pragma once

#include <QString>

class QMimeData;

namespace pw {

/// The first local file among dropped data; empty when there is none.
QString DroppedFile(const QMimeData* data);

} // namespace pw
