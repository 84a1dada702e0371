/*
 * Gives the commands a shared way to name files, report failures and open and save FILE. File
 * names pass through fromLocal on the way in and local on the way out. fail and usageError print
 * to stderr and return the exit status the command then returns. openForReading and openForWriting
 * open the file, run Document::open on it and turn its Result into a message through openFailure,
 * where an empty message means success. writeImported saves in place through the FileStream that
 * openForWriting opened, so that call must come first, or it writes a whole new copy at output.
 */
#include "commandline_common.h"

#include "document.h"
#include "fileaccess.h"
#include "filename.h"
#include "filestream.h"
#include "messages.h"
#include "problems.h"
#include "savefile.h"

#include <cstdio>

namespace pw::cli {

namespace {

/// Why a file the window would refuse is refused, in the same terms.
std::string openFailure(const Result<Opening>& result)
{
    // This is checked before success, so an opening that needs the PRG confirmation is refused
    // even when result itself reports success.
    if (result.value.needsPrgConfirmation)
        return messages::cli::noChrBanks();
    if (result)
        return {};
    if (result.status.code == Status::Code::NotRecognised)
        return messages::cli::notRecognised();
    const std::string why = messages::cli::problem(result.status);
    // Failures that ReadFailure picks out are wrapped as "cannot read"; others are shown as the
    // problem alone.
    return ReadFailure(result.status) ? messages::cli::cannotRead(why) : why;
}

/// Writes the whole document as a new file at path, replacing it only once complete.
std::string writeCopy(const Document& document, const QString& path)
{
    // Leftovers of an earlier save at path are cleared before the new file is written.
    RemoveSaveLeftovers(path);
    // WriteNewFile calls the lambda with its stream, and the document writes itself whole into it.
    const Status status = WriteNewFile(path, [&document](BinaryStream& out) { return document.writeWhole(out); });
    // The trailing full stop makes the text a sentence for writeImported to pass to
    // nothingWritten.
    return status ? std::string() : messages::cli::problem(status) + ".";
}

} // namespace

QString fromLocal(const std::string& s)
{
    // The raw bytes go to decodeFileName unchanged, so a name that is not valid text still reaches
    // the same file.
    return decodeFileName(QByteArray::fromStdString(s));
}

std::string local(const QString& s)
{
    return displayFileName(s).toLocal8Bit().toStdString();
}

int fail(const QString& file, const std::string& why)
{
    std::fputs(messages::cli::workFailed(local(file), why).c_str(), stderr);
    return kFailed;
}

int fail(const std::string& file, const std::string& why)
{
    return fail(fromLocal(file), why);
}

int usageError(const Invocation& invocation, const std::string& why)
{
    // The command's words lead the message, as in "patch apply: why".
    std::fputs(messages::cli::usageError(std::string(invocation.command->words) + ": " + why).c_str(), stderr);
    return kUsage;
}

std::string openForReading(const QString& path, QFile& file)
{
    if (!pathExists(path))
        return messages::cli::noSuchFile();
    if (const Status opened = OpenRegularFile(path, file, true); !opened)
        return messages::cli::cannotOpen(local(messages::fileReason(opened)));
    return {};
}

std::string openForReading(const QString& path, bool prgAsTiles, QFile& file, Document& document)
{
    if (std::string why = openForReading(path, file); !why.empty())
        return why;
    DeviceStream stream(&file);
    // The document reads FILE through a stream over the QFile just opened.
    return openFailure(document.open(stream, prgAsTiles));
}

std::string openForWriting(const QString& path, bool prgAsTiles, FileStream& file, Document& document)
{
    // The lock is tested before existence, so a locked file is reported as locked rather than as
    // missing or unopenable.
    if (isLocked(path))
        return messages::cli::fileLocked();
    if (!pathExists(path))
        return messages::cli::noSuchFile();
    if (const Status opened = file.open(path); !opened)
        return messages::cli::cannotOpenForWriting(local(messages::fileReason(opened)));
    // The document is opened through the same FileStream that writeImported later saves it
    // through.
    return openFailure(document.open(file, prgAsTiles));
}

int writeImported(Document& document, const QString& file, const QString& output, FileStream& writable)
{
    // An output that names FILE itself takes the in-place path below, just as an empty output
    // does.
    if (!output.isEmpty() && !SameFile(output, file)) {
        if (const std::string failed = writeCopy(document, output); !failed.empty())
            return fail(output, messages::cli::nothingWritten(failed));
        return kDone;
    }
    RemoveSaveLeftovers(file);
    // The save goes through writable, the stream openForWriting opened, and writable is closed
    // only after the save has returned.
    const Result<SaveOutcome> saved = SaveDocument(document, file, writable);
    if (!saved)
        return fail(file, messages::cli::importNotSaved(messages::cli::problem(saved.status)));
    writable.close();
    if (!saved.value.notReplaced)
        std::fputs(messages::cli::writtenInPlace(local(file), saved.value.notReplaced).c_str(), stderr);
    return kDone;
}

} // namespace pw::cli
