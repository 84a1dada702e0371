// The command line for build pipelines: the same document, save and image code
// as the window, with messages on standard error instead of dialogs.
#include "commandline.h"

#include "commandline_common.h"
#include "commandtable.h"
#include "document.h"
#include "fileaccess.h"
#include "largepages.h"
#include "messages.h"
#include "numbers.h"
#include "prefsfile.h"
#include "savefile.h"
#include "sheetimagefile.h"
#include "sheetrange.h"
#include "translations.h"
#include "version.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

namespace {

using cli::fail;
using cli::kDone;
using cli::kFailed;
using cli::kUsage;
using cli::local;
constexpr int kColourCount = 4;
constexpr int kColourDigits = 6;
constexpr int kHexBase = 16;

void print(std::FILE* stream, const std::string& text)
{
    std::fputs(text.c_str(), stream);
}

/// How messages name an image given as "-".
QString imageName(const QString& path, bool output)
{
    if (path != QStringLiteral("-"))
        return path;
    return messages::cli::standardStream(output);
}

int usageError(const std::string& why)
{
    print(stderr, messages::cli::usageError(why));
    return kUsage;
}

struct Options {
    QString file;
    QString image;
    /// Unset: tile 1 for an export, the sheet's own first tile for an import.
    std::optional<std::int32_t> first;
    std::int32_t count = 0;
    /// Unset: 8x8, or the order an import's sheet records.
    std::optional<SheetOrder> order;
    DisplayColours colours = DefaultDisplayColours();
    QString output;
    bool prgAsTiles = false;
};

std::optional<DisplayColours> parseColours(std::string_view text)
{
    DisplayColours colours{};
    for (int i = 0; i < kColourCount; ++i) {
        const std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        if ((comma == std::string_view::npos) != (i == kColourCount - 1))
            return std::nullopt;
        if (!part.empty() && part.front() == '#')
            part.remove_prefix(1);
        if (part.size() != kColourDigits)
            return std::nullopt;
        std::uint32_t value = 0;
        for (char c : part) {
            const char* digits = "0123456789abcdef";
            const char* at = std::strchr(digits, c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
            if (!at || c == '\0')
                return std::nullopt;
            value = value * kHexBase + std::uint32_t(at - digits);
        }
        colours[i] = value;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    return colours;
}

/// A tile number by the usual rule, or a count (from 1, in decimal or hexadecimal).
std::optional<std::int32_t> parsePositive(std::string_view text, bool tile)
{
    const std::optional<std::int64_t> n = tile ? ParseTileNumber(text) : ParseNumber(text);
    if (!n || *n < 1 || *n > kMaxTiles)
        return std::nullopt;
    return static_cast<std::int32_t>(*n);
}

/// The options of a command whose table row the invocation matched; the
/// usage error of a tile number or colours that do not read, or empty.
std::string readOptions(const cli::Invocation& invocation, Options& options)
{
    options.file = decodeFileName(QByteArray::fromStdString(invocation.arguments.at(0)));
    if (invocation.arguments.size() > 1)
        options.image = decodeFileName(QByteArray::fromStdString(invocation.arguments.at(1)));
    options.prgAsTiles = invocation.has("--prg-as-tiles");
    if (invocation.has("--8x16"))
        options.order = SheetOrder::Sprites8x16;
    for (const char* name : {"--first", "--count"}) {
        if (const std::optional<std::string> value = invocation.value(name)) {
            const bool first = std::string_view(name) == "--first";
            const std::optional<std::int32_t> n = parsePositive(*value, first);
            if (!n)
                return first ? messages::cli::notTileNumber(name, *value) : messages::cli::notCount(name, *value);
            if (first)
                options.first = *n;
            else
                options.count = *n;
        }
    }
    if (const std::optional<std::string> value = invocation.value("--colors")) {
        const std::optional<DisplayColours> colours = parseColours(*value);
        if (!colours)
            return messages::cli::notColors(*value);
        options.colours = *colours;
    }
    if (const std::optional<std::string> value = invocation.value("--output"))
        options.output = decodeFileName(QByteArray::fromStdString(*value));
    return {};
}

std::string bankCount(std::uint64_t bytes, std::int64_t bankBytes)
{
    if (bytes == kSizeBeyondReach)
        return "more than 64 bits can count";
    if (bytes % std::uint64_t(bankBytes) == 0)
        return std::to_string(bytes / std::uint64_t(bankBytes));
    return std::to_string(bytes) + " bytes";
}

int runInfo(const Options& options)
{
    QFile file;
    if (const std::string why = cli::openForReading(options.file, file); !why.empty())
        return fail(options.file, why);
    const QByteArray head = file.read(kInesHeaderBytes);
    const auto length = static_cast<std::uint64_t>(file.size());
    // Refused as opening refuses it, not described as a file of no tiles.
    if (const Status refused = LengthProblem(length); !refused)
        return fail(options.file, messages::cli::problem(refused) + (length > 0 ? "." : ""));
    Layout layout
        = DetectLayout(reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size()), length);
    const bool noChr = layout.kind == Layout::Kind::InesNoChr;
    if (noChr && options.prgAsTiles) {
        const Layout prg = PrgAsTilesLayout(length);
        layout.kind = prg.kind;
        layout.location = prg.location;
        layout.total = prg.total;
    }
    switch (layout.kind) {
    case Layout::Kind::NotRecognised: return fail(options.file, messages::cli::notRecognised());
    case Layout::Kind::TooLarge:
    case Layout::Kind::CutShort: return fail(options.file, messages::cli::problem(LayoutProblem(layout, length)));
    default: break;
    }
    const bool raw = layout.header == Layout::Header::None;
    std::string text = "file: " + local(options.file) + "\n";
    text += "header: " + HeaderName(layout.header) + "\n";
    text += "prg banks: " + (raw ? std::string("0") : bankCount(layout.prgBytes, kPrgBankBytes)) + "\n";
    text += "chr banks: " + bankCount(layout.chrBytes, kChrBankBytes) + "\n";
    text += std::string("trainer: ") + (layout.trainer ? "yes" : "no") + "\n";
    if (noChr && !options.prgAsTiles) {
        text += "tiles start: none\ntiles: 0\n";
        text += "note: no CHR banks; --prg-as-tiles reads the PRG data as tiles\n";
    } else {
        text += "tiles start: " + std::to_string(layout.location) + " (" + FormatOffset(layout.location) + ")\n";
        text += "tiles: " + std::to_string(layout.total) + "\n";
        if (noChr)
            text += "note: the tiles are the PRG data\n";
    }
    text += "file size: " + std::to_string(length) + "\n";
    print(stdout, text);
    return kDone;
}

int runExport(const Options& options)
{
    QFile file;
    Document document;
    if (const std::string why = cli::openForReading(options.file, options.prgAsTiles, file, document); !why.empty())
        return fail(options.file, why);
    // Replacing FILE with the picture of its tiles would lose the file.
    if (options.image != QStringLiteral("-") && SameFile(options.image, options.file))
        return fail(options.image, messages::cli::outputIsInput(local(options.file)));
    const std::int32_t first = options.first.value_or(1);
    const Result<std::int32_t> range = FitExportRange(first, options.count, document.total());
    if (!range)
        return fail(options.file, messages::cli::problem(range.status));
    const std::int32_t count = range.value;
    const SheetOrder order = options.order.value_or(SheetOrder::Tiles8x8);
    const PixelPicture sheet = TilesToSheet(document.bank().bytes(first), std::size_t(count), order);
    const Result<QByteArray> png = EncodeSheetPng(sheet, options.colours, SheetRecord{first, count, order});
    if (!png)
        return fail(imageName(options.image, true), messages::cli::problem(png.status));
    if (const Status written = WriteWholeFile(options.image, png.value); !written)
        return fail(imageName(options.image, true), messages::cli::imageWriteProblem(written));
    return kDone;
}

int runImport(const Options& options)
{
    // The copy must replace neither input: FILE is saved in place below, and
    // the image would be lost.
    if (!options.output.isEmpty() && options.image != QStringLiteral("-") && SameFile(options.output, options.image))
        return fail(options.output, messages::cli::outputIsInput(local(options.image)));
    Result<QImage> decoded = ReadImageFile(options.image);
    if (!decoded)
        return fail(imageName(options.image, false), messages::cli::problem(decoded.status));
    QImage& image = decoded.value;
    // A sheet that records what it holds goes back where it came from, in its own order.
    const std::optional<SheetRecord> record = ReadSheetRecord(image);
    const SheetOrder order = options.order.value_or(record ? record->order : SheetOrder::Tiles8x8);
    Result<SheetTiles> read = SheetTilesFromImage(image, order, options.colours);
    if (!read)
        return fail(imageName(options.image, false), messages::cli::problem(read.status));
    image = QImage();
    SheetTiles& tiles = read.value;
    const std::int32_t first = options.first.value_or(record ? record->first : 1);

    // A copy onto FILE itself is FILE saved in place, as Save As onto the open file is.
    const bool inPlace = options.output.isEmpty() || SameFile(options.output, options.file);
    Document document;
    FileStream writable;
    QFile readable;
    const std::string why = inPlace ? cli::openForWriting(options.file, options.prgAsTiles, writable, document)
                                    : cli::openForReading(options.file, options.prgAsTiles, readable, document);
    if (!why.empty())
        return fail(options.file, why);
    if (const Status fits = FitImportRange(tiles.bytes, first, options.count, document.total()); !fits)
        return fail(imageName(options.image, false), messages::cli::problem(fits));
    const std::size_t count = tiles.bytes.size() / kTileBytes;
    for (std::size_t i = 0; i < count; ++i) {
        TileBytes tile;
        std::memcpy(tile.data(), tiles.bytes.data() + i * kTileBytes, kTileBytes);
        document.setTileBytes(first + std::int32_t(i), tile);
    }
    if (const int written = cli::writeImported(document, options.file, inPlace ? QString() : options.output, writable);
        written != kDone)
        return written;
    if (tiles.approximated > 0)
        print(stderr, messages::cli::colorsApproximated(local(imageName(options.image, false)), tiles.approximated));
    return kDone;
}

/// Reads the options, then runs the command, or fails with the usage error.
int runWith(const cli::Invocation& invocation, int (*command)(const Options&))
{
    Options options;
    if (const std::string why = readOptions(invocation, options); !why.empty())
        return cli::usageError(invocation, why);
    return command(options);
}

} // namespace

int RunInfo(const cli::Invocation& invocation)
{
    return runWith(invocation, &runInfo);
}

int RunExport(const cli::Invocation& invocation)
{
    return runWith(invocation, &runExport);
}

int RunImport(const cli::Invocation& invocation)
{
    return runWith(invocation, &runImport);
}

bool IsCommandLine(int argc, const char* const* argv)
{
    if (argc < 2)
        return false;
    if (argc > 2)
        return true;
    const std::string_view word = argv[1];
    if (word.size() > 1 && word.front() == '-')
        return true;
    for (const cli::CommandSpec& command : cli::commands())
        if (command.words.substr(0, command.words.find(' ')) == word)
            return true;
    // Any other single word is the editor's file if there is such a file;
    // a word that names nothing is a mistyped command.
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::path(argv[1]), error)
           && !std::filesystem::is_symlink(argv[1], error);
}

int RunCommandLine(int argc, char** argv)
{
    // Image formats other than PNG come as plugins, which Qt finds through the
    // application object; it needs no display.
    QCoreApplication application(argc, argv);
    installTranslations();
    UseLargePages();
    // Under a file size limit a write that reaches it would end the process
    // without a word, leaving a temporary file: the write fails instead, and
    // says so.
    std::signal(SIGXFSZ, SIG_IGN);
    const cli::Parsed parsed = cli::parseCommandLine(argc, argv);
    switch (parsed.kind) {
    case cli::Parsed::Kind::Help: print(stdout, cli::helpText()); return kDone;
    case cli::Parsed::Kind::Version: print(stdout, messages::cli::version(kVersion)); return kDone;
    case cli::Parsed::Kind::Error:
        if (parsed.showUsage)
            print(stderr, cli::usageText());
        return usageError(parsed.error);
    case cli::Parsed::Kind::Run: break;
    }
    return parsed.invocation.command->run(parsed.invocation);
}

} // namespace pw
