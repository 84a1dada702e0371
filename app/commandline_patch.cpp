// pixelwren patch create and patch apply: IPS and BPS patches for build
// pipelines, written crash-safely as the window writes them.
#include "commandline.h"

#include "bytesfile.h"
#include "commandline_common.h"
#include "commandtable.h"
#include "fileaccess.h"
#include "filestream.h"
#include "messages.h"
#include "patch.h"

#include <cstdio>
#include <string>

namespace pw {

namespace {

using cli::fail;
using cli::fromLocal;
using cli::kDone;
using cli::usageError;

/// Reads a whole file; the reason it could not, or empty.
std::string readAll(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    // Existence is tested first, so a missing file gets its own message rather than a read error.
    const QString name = fromLocal(path);
    if (!StateOfPath(name).exists)
        return messages::cli::noSuchFile();
    // The read is capped at kMaxPatchTarget bytes, and the same cap applies to originals, modified
    // files, sources and patches.
    Result<std::vector<std::uint8_t>> read = ReadFileBytes(name, std::int64_t(kMaxPatchTarget));
    // The bytes are moved even when the read failed; callers use them only when the returned text
    // is empty.
    bytes = std::move(read.value);
    // Callers treat an empty text as success and any other text as the reason for failing.
    return messages::cli::problem(read.status);
}

std::string write(const std::string& path, Bytes bytes)
{
    const Status written = WriteFileBytes(fromLocal(path), bytes);
    // Returns empty on success, otherwise the problem wrapped as "nothing written".
    return written ? std::string() : messages::cli::nothingWritten(messages::cli::problem(written));
}

} // namespace

int RunPatchCreate(const cli::Invocation& invocation)
{
    const std::string& originalPath = invocation.arguments.at(0);
    const std::string& modifiedPath = invocation.arguments.at(1);
    const std::string& out = invocation.arguments.at(2);
    // The format is first guessed from OUT's name; if --format is given, it overrides the guess.
    std::optional<PatchFormat> format = PatchFormatOfName(out);
    if (const std::optional<std::string> named = invocation.value("--format"))
        format = *named == "bps" ? PatchFormat::Bps : PatchFormat::Ips;
    if (!format)
        return usageError(invocation, messages::cli::patchFormatUnknown(out));
    std::vector<std::uint8_t> original;
    std::vector<std::uint8_t> modified;
    // The original is read first, so when both inputs are missing the original is the one
    // reported.
    if (const std::string why = readAll(originalPath, original); !why.empty())
        return fail(originalPath, why);
    if (const std::string why = readAll(modifiedPath, modified); !why.empty())
        return fail(modifiedPath, why);
    const Result<std::vector<std::uint8_t>> made
        = CreatePatch(*format, original, modified, {.skipHeader = invocation.has("--skip-header")});
    if (!made)
        return fail(out, messages::cli::patchNotMade(messages::cli::patchProblem(made.status)));
    if (const std::string why = write(out, made.value); !why.empty())
        return fail(out, why);
    return kDone;
}

int RunPatchApply(const cli::Invocation& invocation)
{
    const std::string& filePath = invocation.arguments.at(0);
    const std::string& patchPath = invocation.arguments.at(1);
    const std::optional<std::string> out = invocation.value("--output");
    if (!out)
        return usageError(invocation, messages::cli::patchNeedsOutput());
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> patch;
    if (const std::string why = readAll(filePath, source); !why.empty())
        return fail(filePath, why);
    if (const std::string why = readAll(patchPath, patch); !why.empty())
        return fail(patchPath, why);
    PatchOptions options;
    options.skipHeader = invocation.has("--skip-header");
    // --ignore-crc lets ApplyPatch go ahead without the source-checksum check.
    options.ignoreSourceCrc = invocation.has("--ignore-crc");
    const Result<std::vector<std::uint8_t>> applied = ApplyPatch(patch, source, options);
    if (!applied)
        return fail(patchPath,
                    messages::cli::patchNotApplied(messages::cli::patchProblem(applied.status),
                                                   applied.status.code == Status::Code::PatchSourceCrcMismatch));
    // The result goes to --output; neither FILE nor the patch is replaced.
    if (const std::string why = write(*out, applied.value); !why.empty())
        return fail(*out, why);
    return kDone;
}

} // namespace pw
