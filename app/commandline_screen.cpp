// pixelwren screen: a drawn picture to the CHR, nametable, metasprite and
// palette a game's build includes. Every output is made before any is
// written, so a refusal leaves every file as it was.
#include "commandline.h"

#include "buildoutput.h"
#include "bytesfile.h"
#include "commandline_common.h"
#include "commandtable.h"
#include "fileaccess.h"
#include "layout.h"
#include "messages.h"
#include "numbers.h"
#include "screen.h"
#include "screenimagefile.h"
#include "sheetimagefile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pw {

namespace {

using cli::fail;
using cli::fromLocal;
using cli::kDone;
using cli::kUsage;
// A --master file larger than this many bytes is refused by ReadFileBytes.
constexpr std::int64_t kMaxMasterFileBytes = 4096;
// The limit for an --append-to bank is twice kPatternTableTiles tiles of kTileBytes each.
constexpr std::int64_t kMaxBankBytes = std::int64_t(kPatternTableTiles) * kTileBytes * 2;
// The most colour numbers --palette accepts: kColoursPerSet for each of the kBackgroundSetCount
// background sets.
constexpr std::size_t kMaxSetNumbers = kColoursPerSet * kBackgroundSetCount;
constexpr int kHexBase = 16;

/// The parts of a comma-separated value; an empty part is kept, to be refused.
std::vector<std::string_view> parts(std::string_view text)
{
    // Each comma ends a part. For example, "a,,b" gives "a", "" and "b", "a," gives "a" and "",
    // and "" gives one empty part, so an empty field reaches the parsers and is refused there.
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t comma = text.find(',');
        out.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return out;
        text.remove_prefix(comma + 1);
    }
}

/// A NES colour number: hexadecimal, with or without $ or 0x.
std::optional<std::uint8_t> nesNumber(std::string_view text)
{
    // Only one prefix is stripped, so "$0x1" keeps "0x1" and is then refused as too long.
    if (text.starts_with('$'))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    // One or two digits are required, so "$" and "0x" on their own are refused, and so is "100".
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        // Worked example: "$2A" leaves "2A", which gives 2*16 + 10 = 42, then checked against
        // kLastNesColour.
        value = value * kHexBase + digit;
    }
    if (value > kLastNesColour)
        return std::nullopt;
    return std::uint8_t(value);
}

// Holds the screen command's options once read: the picture, the output paths, the optional inputs
// and how the outputs are encoded.
struct Request {
    std::string image;
    std::string chr;
    std::optional<std::string> nam;
    std::optional<std::string> pal;
    std::optional<std::string> meta;
    std::optional<std::string> master;
    // This is the --append-to path, whose bytes become options.bank.
    std::optional<std::string> bank;
    OutputFormat format = OutputFormat::Raw;
    bool rle = false;
    ScreenOptions options;
};

/// Reads the options; the usage error, or empty.
std::string readRequest(const cli::Invocation& invocation, Request& request)
{
    namespace msg = messages::cli;
    request.image = invocation.arguments.at(0);
    ScreenOptions& options = request.options;
    // --meta acts as a flag here and also gives request.meta its path below.
    options.sprites = invocation.has("--sprites");
    options.tall = invocation.has("--8x16");
    options.dedupe = !invocation.has("--no-dedupe");
    options.metasprite = invocation.has("--meta");
    request.rle = invocation.has("--rle");
    request.nam = invocation.value("--nam");
    request.pal = invocation.value("--pal");
    request.meta = invocation.value("--meta");
    request.master = invocation.value("--master");
    request.bank = invocation.value("--append-to");
    const std::optional<std::string> chr = invocation.value("--chr");
    // --chr is checked before everything else, so it is the first usage error reported.
    if (!chr)
        return msg::optionRequired("--chr", "OUT.chr");
    request.chr = *chr;
    // Background pictures need --nam, and sprite pictures must not have one.
    if (!options.sprites && !request.nam)
        return msg::optionRequired("--nam", "OUT.nam");
    if (options.sprites && request.nam)
        return msg::optionNotWithOption("--nam", "--sprites");
    for (const char* spriteOnly : {"--meta", "--8x16"})
        if (invocation.has(spriteOnly) && !options.sprites)
            return msg::optionNeedsOption(spriteOnly, "--sprites");
    // --rle packs only the nametable, so it needs --nam.
    if (request.rle && !request.nam)
        return msg::optionNeedsOption("--rle", "--nam");
    if (const std::optional<std::string> format = invocation.value("--format")) {
        if (*format == "asm")
            request.format = OutputFormat::Asm;
        else if (*format == "c")
            request.format = OutputFormat::C;
        else if (*format != "raw")
            return msg::formatNotForCommand(*format, {"raw", "asm", "c"});
    }
    if (const std::optional<std::string> base = invocation.value("--base")) {
        const std::optional<std::int64_t> n = ParseTileNumber(*base);
        if (!n || *n < 1 || *n > kPatternTableTiles)
            return msg::notTileNumber("--base", *base);
        // --base is 1-based on the command line and stored 0-based: "--base 1" gives 0, and 0 or
        // more than kPatternTableTiles is refused.
        options.base = std::int32_t(*n - 1);
    }
    if (const std::optional<std::string> keep = invocation.value("--keep")) {
        for (std::string_view part : parts(*keep)) {
            const std::optional<std::int64_t> n = ParseTileNumber(part);
            // Each --keep number may go up to kMaxTiles, not kPatternTableTiles. For example,
            // "3,5" stores 2 and 4, and a bad part refuses the whole list.
            if (!n || *n < 1 || *n > kMaxTiles)
                return msg::notTileNumbers("--keep", *keep);
            options.keep.push_back(std::int32_t(*n - 1));
        }
    }
    if (const std::optional<std::string> palette = invocation.value("--palette")) {
        const std::vector<std::string_view> numbers = parts(*palette);
        // The count must be whole sets of kColoursPerSet and at most kMaxSetNumbers; an empty part
        // fails in nesNumber below.
        if (numbers.size() % kColoursPerSet != 0 || numbers.size() > kMaxSetNumbers)
            return msg::notNesColours(*palette);
        for (std::string_view part : numbers) {
            const std::optional<std::uint8_t> number = nesNumber(part);
            if (!number)
                return msg::notNesColours(*palette);
            options.sets.push_back(*number);
        }
    }
    return {};
}

/// Reads a whole input file; the reason it could not, or empty.
std::string readInput(const std::string& path, std::vector<std::uint8_t>& bytes, std::int64_t maxBytes)
{
    // Unlike patch's readAll, the byte limit is given by the caller.
    const QString name = fromLocal(path);
    if (!pathExists(name))
        return messages::cli::noSuchFile();
    Result<std::vector<std::uint8_t>> read = ReadFileBytes(name, maxBytes);
    bytes = std::move(read.value);
    return messages::cli::problem(read.status);
}

bool sameTarget(const std::string& a, const std::string& b)
{
    const QString first = fromLocal(a);
    const QString second = fromLocal(b);
    // Paths are also compared by their absolute names, not only by SameFile.
    return SameFile(first, second) || absoluteFileName(first) == absoluteFileName(second);
}

// One output of the build: the option that named it, for messages, its path, and its bytes,
// already in the chosen format.
struct Output {
    std::string option;
    std::string path;
    std::vector<std::uint8_t> bytes;
};

/// The outputs named twice, or one naming the picture: a usage error, or empty.
std::string clashes(const std::vector<Output>& outputs, const std::string& image)
{
    // Each output is checked against the picture and then against every later output; the first
    // clash found is the one reported.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (sameTarget(outputs[i].path, image))
            return outputs[i].option + ": " + messages::cli::outputIsInput(image);
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (sameTarget(outputs[i].path, outputs[j].path))
                return messages::cli::outputsSame(outputs[i].option, outputs[j].option);
    }
    return {};
}

int runScreen(Request& request)
{
    // --master and --append-to are read before the picture, so their errors come first and nothing
    // is built until both are in hand.
    if (request.master) {
        std::vector<std::uint8_t> bytes;
        if (const std::string why = readInput(*request.master, bytes, kMaxMasterFileBytes); !why.empty())
            return fail(*request.master, why);
        const Result<MasterPalette> parsed = ParseMasterPalette(bytes);
        if (!parsed)
            return fail(*request.master, messages::cli::problem(parsed.status));
        request.options.master = parsed.value;
    }
    if (request.bank) {
        std::vector<std::uint8_t> bytes;
        if (const std::string why = readInput(*request.bank, bytes, kMaxBankBytes); !why.empty())
            return fail(*request.bank, why);
        request.options.bank = std::move(bytes);
    }
    const QString imagePath = fromLocal(request.image);
    if (!pathExists(imagePath))
        return fail(request.image, messages::cli::noSuchFile());
    Result<QImage> decoded = ReadImageFile(imagePath);
    if (!decoded)
        return fail(request.image, messages::cli::problem(decoded.status));
    QImage& image = decoded.value;
    QImage converted;
    // converted is passed to ArgbSource together with the picture and emptied along with it after
    // the build.
    const Result<ScreenData> built = BuildScreen(ArgbSource(image, converted), request.options);
    // The decoded picture is emptied once the build is done, so it is not held while the outputs
    // are made and written.
    image = QImage();
    converted = QImage();
    if (!built)
        return fail(request.image, messages::cli::screenProblem(built.status));
    const ScreenData& data = built.value;

    std::vector<Output> outputs;
    const auto add = [&](const std::string& option, const std::string& path, std::span<const std::uint8_t> bytes) {
        // Each output is formatted as soon as it is added, with a label made from its own path.
        outputs.push_back({option, path, FormatOutput(bytes, request.format, OutputLabel(path))});
    };
    add("--chr", request.chr, data.chr);
    if (request.nam) {
        std::vector<std::uint8_t> nametable = data.nametable;
        if (request.rle) {
            const std::optional<std::vector<std::uint8_t>> packed = EncodeRle(nametable);
            // If EncodeRle gives nothing, the command fails before any output is written.
            if (!packed)
                return fail(request.image, messages::cli::rleNoTag());
            nametable = *packed;
        }
        add("--nam", *request.nam, nametable);
    }
    if (request.meta)
        add("--meta", *request.meta, data.metasprite);
    if (request.pal)
        add("--pal", *request.pal, data.palette);
    // Clashes are checked after every output is built but before any write; they exit with status
    // 2, not 1.
    if (const std::string clash = clashes(outputs, request.image); !clash.empty()) {
        std::fputs(messages::cli::usageError("screen: " + clash).c_str(), stderr);
        return kUsage;
    }
    std::vector<std::string> written;
    // Writes go in the order chr, nam, meta, pal. If one fails, the message lists the files
    // already written, and they stay written.
    for (const Output& output : outputs) {
        if (const Status status = WriteFileBytes(fromLocal(output.path), output.bytes); !status)
            return fail(output.path, messages::cli::problem(status) + messages::cli::alreadyWritten(written));
        written.push_back(output.path);
    }
    // The number of pixels the build changed goes to stderr as a notice; the command still exits
    // with kDone.
    if (data.changedPixels > 0)
        std::fputs(messages::cli::pixelsChanged(request.image, data.changedPixels).c_str(), stderr);
    return kDone;
}

} // namespace

int RunScreen(const cli::Invocation& invocation)
{
    Request request;
    // Every option is checked before any file is read, so a usage error never touches a file.
    if (const std::string why = readRequest(invocation, request); !why.empty()) {
        std::fputs(messages::cli::usageError("screen: " + why).c_str(), stderr);
        return kUsage;
    }
    return runScreen(request);
}

} // namespace pw
