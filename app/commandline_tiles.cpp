// pixelwren tiles: runs of tiles copied or swapped inside a file, written as
// import writes, and the groups of tiles that repeat one picture.
#include "commandline.h"

#include "commandline_common.h"
#include "commandtable.h"
#include "document.h"
#include "fileaccess.h"
#include "filestream.h"
#include "messages.h"
#include "numbers.h"
#include "tileruns.h"

#include <QFile>

#include <cstdio>

namespace pw {

namespace {

using cli::fail;
using cli::kDone;
using cli::usageError;

// A run as two numbers, both already checked by inRange. first is the start tile. second is a
// count for --copy, or the start tile of the second run for --swap.
struct TileRun {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// Keeps only values from 1 to kMaxTiles, so tile numbers and counts both start at 1. A failed
// parse, 0 or a number past the limit all give nullopt, for example "0" or a count larger than
// kMaxTiles.
std::optional<std::int32_t> inRange(std::optional<std::int64_t> n)
{
    if (!n || *n < 1 || *n > kMaxTiles)
        return std::nullopt;
    return std::int32_t(*n);
}

/// "FROM:COUNT" (secondIsCount) or "A:B", by the rule tile numbers follow.
std::optional<TileRun> parseRun(std::string_view text, bool secondIsCount)
{
    // The text is split at its first colon, and text without a colon is not a run.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view second = text.substr(colon + 1);
    const std::optional<std::int32_t> a = inRange(ParseTileNumber(text.substr(0, colon)));
    // The left half is always a tile number. The right half is read by ParseNumber when it is a
    // count (copy) and by ParseTileNumber when it is a second start tile (swap).
    const std::optional<std::int32_t> b = inRange(secondIsCount ? ParseNumber(second) : ParseTileNumber(second));
    if (!a || !b)
        return std::nullopt;
    return TileRun{*a, *b};
}

/// Which operation the options ask for, and that those given go with it; the
/// usage error, or empty.
std::string checkOptions(const cli::Invocation& invocation, std::string& operation)
{
    // Only one of the three operations may be given. When a second one turns up, the error names
    // it together with the one found first. For example, "--copy --swap" gives
    // optionNotWithOption("--swap", "--copy").
    for (const char* name : {"--copy", "--swap", "--find-duplicates"}) {
        if (!invocation.has(name))
            continue;
        if (!operation.empty())
            return messages::cli::optionNotWithOption(name, operation);
        operation = name;
    }
    if (operation.empty())
        return messages::cli::tilesNeedsOperation();
    struct Needs {
        const char* option;
        const char* operation;
    };
    // Each companion option belongs to exactly one operation. --flips given with --copy is refused
    // here before any file is opened.
    for (const Needs needs :
         {Needs{"--to", "--copy"}, Needs{"--count", "--swap"}, Needs{"--flips", "--find-duplicates"}})
        if (invocation.has(needs.option) && operation != needs.operation)
            return messages::cli::optionNeedsOption(needs.option, needs.operation);
    if (invocation.has("--output") && operation == "--find-duplicates")
        return messages::cli::optionNotWithOption("--output", operation);
    // Once the operation is known, its companion must be present. Only --find-duplicates needs
    // none.
    if (operation == "--copy" && !invocation.has("--to"))
        return messages::cli::optionRequired("--to", "N");
    if (operation == "--swap" && !invocation.has("--count"))
        return messages::cli::optionRequired("--count", "N");
    return {};
}

// Opens FILE only for reading and never writes. It prints each duplicate group on its own line as
// decimal tile numbers separated by single spaces.
int findDuplicates(const cli::Invocation& invocation, const QString& file)
{
    QFile readable;
    Document document;
    if (const std::string why = cli::openForReading(file, invocation.has("--prg-as-tiles"), readable, document);
        !why.empty())
        return fail(file, why);
    const bool flips = invocation.has("--flips");
    // --flips turns on all three flip matches together. Without it, only tiles whose bytes are
    // identical fall into one group.
    const FlipMatch match{flips, flips, flips};
    std::string out;
    for (const std::vector<std::int32_t>& group : DuplicateGroups(document.bank(), match)) {
        for (std::size_t i = 0; i < group.size(); ++i)
            out += (i ? " " : "") + FormatTileNumber(group[i], NumberStyle::Decimal);
        out += '\n';
    }
    // The whole listing is built first and then written in one call. When no group is found
    // nothing is printed, and the result is still kDone.
    std::fputs(out.c_str(), stdout);
    return kDone;
}

/// The tiles copied or swapped, as the options ask; the usage error or the
/// failure (a run outside the file) goes in status.
Result<TileChanges> changesAsked(const cli::Invocation& invocation, const TileBank& bank, const TileRun& run)
{
    // The values are dereferenced without checks. RunTiles must already have confirmed that the
    // --to or --count value passes inRange before this is called.
    if (invocation.has("--copy"))
        return CopyRun(bank, run.first, run.second, *inRange(ParseTileNumber(*invocation.value("--to"))));
    return SwapRuns(bank, run.first, run.second, *inRange(ParseNumber(*invocation.value("--count"))));
}

} // namespace

int RunTiles(const cli::Invocation& invocation)
{
    std::string operation;
    if (const std::string why = checkOptions(invocation, operation); !why.empty())
        return usageError(invocation, why);
    const QString file = cli::fromLocal(invocation.arguments.at(0));
    if (operation == "--find-duplicates")
        return findDuplicates(invocation, file);

    const bool copy = operation == "--copy";
    // This value exists because both run options are TileRun options, and the parser never stores
    // one of those without a value.
    const std::string runText = *invocation.value(operation);
    const std::optional<TileRun> run = parseRun(runText, copy);
    if (!run)
        return usageError(invocation, messages::cli::notTileRun(operation, runText, copy));
    const char* numberOption = copy ? "--to" : "--count";
    const std::string number = *invocation.value(numberOption);
    // Every usage error is found before the file is opened, so a bad command line leaves FILE
    // untouched.
    if (!inRange(copy ? ParseTileNumber(number) : ParseNumber(number)))
        return usageError(invocation, copy ? messages::cli::notTileNumber(numberOption, number)
                                           : messages::cli::notCount(numberOption, number));

    const QString output = cli::fromLocal(invocation.value("--output").value_or(std::string()));
    // A copy onto FILE itself is FILE saved in place, as import does.
    const bool inPlace = output.isEmpty() || SameFile(output, file);
    const bool prgAsTiles = invocation.has("--prg-as-tiles");
    Document document;
    FileStream writable;
    QFile readable;
    // Saving in place opens FILE for writing and keeps the stream open until writeImported.
    // Writing to --output only reads FILE.
    const std::string why = inPlace ? cli::openForWriting(file, prgAsTiles, writable, document)
                                    : cli::openForReading(file, prgAsTiles, readable, document);
    if (!why.empty())
        return fail(file, why);
    const Result<TileChanges> changes = changesAsked(invocation, document.bank(), *run);
    // Overlapping swap runs count as a wrong command line. Any other failure, such as a run past
    // the end of the file, is reported against FILE, and no bytes are written.
    if (changes.status.code == Status::Code::RunsOverlap)
        return usageError(invocation, messages::cli::problem(changes.status));
    if (!changes)
        return fail(file, messages::cli::problem(changes.status) + " Nothing was written.");
    // The changed tiles go into the document first, and only then is the whole document written.
    for (const auto& [tile, bytes] : changes.value)
        document.setTileBytes(tile, bytes);
    return cli::writeImported(document, file, inPlace ? QString() : output, writable);
}

} // namespace pw
