#pragma once

#include "document.h"
#include "filestream.h"

#include <QString>

#include <functional>
#include <string>

namespace pw {

/// How a save reached the disk.
enum class SaveMethod {
    /// A complete new file was written beside the old one and put in its place
    /// in one step: a crash leaves the old file or the new one, never a mix.
    Replaced,
    /// The tiles were written over the old ones in the file itself: where the
    /// folder cannot take a new file, or the file has other hard links that
    /// must keep seeing the same data.
    InPlace,
};

/// The prefix of the temporary files a save makes beside "NAME": a dot, the
/// name, and a mark no other program uses, so that leftovers of a save that
/// was killed are never mistaken for anything else.
QString SaveTempPrefix(const QString& fileName);

/// Removes leftovers of earlier, killed saves of the file at path; returns how
/// many were removed.
int RemoveSaveLeftovers(const QString& path);

/// Whether a failure says that a new file could not take the old one's place
/// without changing who may use it (FolderTakesNoNewFile to OnlyOwnerReplaces).
bool NotReplaceable(const Status& status);

/// Writes a whole file at path through write, crash-safely: a new file beside
/// it (named with SaveTempPrefix), synced, given the old file's owner,
/// permissions, access list and extended attributes (a new file gets the usual
/// permissions), and renamed over it in one step; then the folder is synced.
/// A symbolic link is written through, also to a target that does not exist
/// yet; a target that exists and is not a regular file (a device, a pipe, a
/// folder) is refused. Where the new file cannot take the old one's place
/// without changing who may use it (the folder takes no new file, a sticky
/// folder, an owner or an attribute that cannot be given), the old file is
/// written where it lies instead. On failure the temporary file is gone.
Status WriteNewFile(const QString& path, const std::function<Status(BinaryStream&)>& write);

/// How a save of the document reached the disk.
struct SaveOutcome {
    /// On failure, how far it went: Replaced, the file on disk is as it was;
    /// InPlace, tiles may have been written over the old ones.
    SaveMethod method = SaveMethod::Replaced;
    /// Why a new file could not take the old one's place (NotReplaceable),
    /// where the save went in place for that: news to the user. A file with
    /// other hard links always goes in place, and that is no news.
    Status notReplaced;
};

/// Writes the document's tiles to the file at path, which file has open. On
/// success the file holds the bank and file is open on it (a replaced file is
/// opened again); the caller then marks the document saved.
Result<SaveOutcome> SaveDocument(const Document& document, const QString& path, FileStream& file);

} // namespace pw
