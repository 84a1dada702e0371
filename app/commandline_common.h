// What the commands share: their exit statuses, how they name files and how
// they report a failure, and opening and saving FILE as the window does.
#pragma once

#include "commandtable.h"

#include <QString>

#include <string>

class QFile;

namespace pw {

class Document;
class FileStream;

namespace cli {

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

/// A file name from the command line, whose bytes are kept whatever they are.
QString fromLocal(const std::string& s);
/// A file name as messages show it.
std::string local(const QString& s);

/// The work failed: prints the message naming the file and why, and gives kFailed.
int fail(const QString& file, const std::string& why);
int fail(const std::string& file, const std::string& why);

/// The command line was wrong: prints why, after the command's words, and gives kUsage.
int usageError(const Invocation& invocation, const std::string& why);

/// Opens FILE for reading only; why not, or empty.
std::string openForReading(const QString& path, QFile& file);
/// Opens FILE for reading only and reads it as the window would; why not, or empty.
std::string openForReading(const QString& path, bool prgAsTiles, QFile& file, Document& document);
/// Opens FILE for reading and writing, as the window does; why not, or empty.
std::string openForWriting(const QString& path, bool prgAsTiles, FileStream& file, Document& document);

/// Writes the changed document as import does: into FILE itself (opened
/// through writable) when output is empty or FILE, otherwise into the new
/// file output, leaving FILE as it was. Prints what failed; kDone or kFailed.
int writeImported(Document& document, const QString& file, const QString& output, FileStream& writable);

} // namespace cli
} // namespace pw
