#pragma once

#include "document.h"
#include "filestream.h"

#include <QString>

#include <functional>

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

/// Writes a whole file at path through write, crash-safely: a new file beside
/// it (named with SaveTempPrefix), synced, given the old file's permissions (a
/// new file gets the usual ones), and renamed over it in one step; then the
/// folder is synced. On failure nothing at path changes and the temporary file
/// is gone. folderRefused tells whether the folder took no new file.
Status WriteNewFile(const QString& path, const std::function<Status(BinaryStream&)>& write,
                    bool* folderRefused = nullptr);

/// Writes the document's tiles to the file at path, which file has open. On
/// success the file holds the bank and file is open on it (a replaced file is
/// opened again); the caller then marks the document saved. On failure the
/// reason is returned; method says how far it went: Replaced, the file on disk
/// is as it was; InPlace, tiles may have been written over the old ones.
Status SaveDocument(const Document& document, const QString& path, FileStream& file, SaveMethod* method = nullptr);

} // namespace pw
