#pragma once

#include <QPixmap>

class QThreadPool;

namespace pw {

/// The five named pictures, loaded on first use from the "resources" folder
/// beside the executable, pure white drawn transparent, then kept. A missing
/// folder or file gives a null pixmap and is tried again on the next request.
QPixmap icon();
QPixmap disk();
QPixmap paste();
QPixmap copy();
QPixmap folder();

/// Starts reading the five pictures on pool's worker (the application's pool
/// when null), so that the first use of each finds it read (the first read of
/// a picture also looks through the image format plugins).
void LoadPicturesAhead(QThreadPool* pool = nullptr);

/// The resources folder beside the executable, or empty when there is none.
QString resourcesFolder();
/// Looks for the pictures in folder instead (empty: beside the executable again)
/// and forgets the pictures loaded so far. Tests use it.
void setResourcesFolder(const QString& folder);

} // namespace pw
