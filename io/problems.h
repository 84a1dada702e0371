#pragma once

#include "status.h"

#include <QString>

namespace pw {
enum class FileLock;
}

namespace pw::messages {

/// What went wrong, in the words the user reads: a whole sentence where the
/// failure stands alone (a sheet, a range, a palette file), a clause where a
/// caller names the file first (a project file's damage among them). The window and the command line both say it,
/// so it is written once, below both.
QString problem(const Status& status);

/// Why a new file could not take the old one's place (NotReplaceable), as a
/// clause; "" for any other status.
QString notReplacedReason(const Status& status);

/// Why a file could not be opened or written (FileNotOpened, SaveRefused), as
/// a clause for a sentence of the caller's: the system's own words, or what the
/// path holds when it is no regular file.
QString fileReason(const Status& status);

/// Why a locked file cannot be changed, as a clause; "" when nothing locks it.
QString lockReason(FileLock lock);

/// Why a paste of tiles from the clipboard failed, as a whole sentence.
QString pasteProblem(const Status& status);

/// Why an image file could not be written: as problem(), but every failure of
/// the file's own save ends in a full stop, as the other image failures do.
QString imageWriteProblem(const Status& status);

} // namespace pw::messages
