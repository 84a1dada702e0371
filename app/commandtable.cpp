/*
 * Holds the command and option tables and reads argv against them. parseCommandLine splits the
 * arguments into plain words and options, resolving each option and its alias through findOption.
 * It answers --help and --version on their own, then matches the longest command in commands() to
 * the leading words. After that it checks that every option given belongs to that command and that
 * the remaining words match the command's arguments one for one. usageText and helpText print from
 * the same two tables, so a new row shows up in parsing and in help together.
 */
#include "commandtable.h"

#include "commandline.h"
#include "messages.h"

#include <algorithm>
#include <filesystem>

namespace pw::cli {

namespace {

// Shared by export and import. Import gets a copy with --output added through with().
const std::vector<std::string_view> kSheetOptions = {"--first", "--count", "--8x16", "--colors", "--prg-as-tiles"};

// names is taken by value, so appending to it never changes kSheetOptions.
std::vector<std::string_view> with(std::vector<std::string_view> names, std::string_view more)
{
    names.push_back(more);
    return names;
}

bool isOptionWord(std::string_view arg)
{
    // A lone "-" is not an option word, so it passes through as an argument that may mean a
    // standard stream.
    return arg.size() > 1 && arg.front() == '-';
}

/// The command whose words begin words, taking as many as it has; null when
/// none does.
const CommandSpec* matchCommand(const std::vector<std::string>& words, std::size_t& taken)
{
    // Each command's space-separated words are compared with the leading words of the line, and
    // the longest full match wins. For example, "patch create a b c" matches "patch create" and
    // sets taken to 2. Because the comparison uses a strict >, the first of two equally long
    // matches in table order is kept. taken is written only when a match is found.
    const CommandSpec* best = nullptr;
    for (const CommandSpec& command : commands()) {
        std::size_t count = 0;
        std::string_view rest = command.words;
        bool matches = true;
        while (matches && !rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view word = rest.substr(0, space);
            // A command with more words than the line has fails here, because count reaches
            // words.size().
            matches = count < words.size() && words[count] == word;
            ++count;
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        if (matches && (!best || count > taken)) {
            best = &command;
            taken = count;
        }
    }
    return best;
}

/// The second words of the commands that begin with first ("create, apply"), or empty.
std::vector<std::string_view> continuations(std::string_view first)
{
    std::vector<std::string_view> next;
    // Requires a space right after first, so a command whose first word merely starts with the
    // same letters is not counted. For example, "arrangement" gives "list", "export" and "import".
    for (const CommandSpec& command : commands())
        if (command.words.starts_with(first) && command.words.size() > first.size()
            && command.words[first.size()] == ' ')
            next.push_back(command.words.substr(first.size() + 1));
    return next;
}

/// Why the option needs the value it was not given.
std::string missingValue(const OptionSpec& option)
{
    const std::string name(option.name);
    // Picks the message by the kind of value. File, and None (which the parser never sends here),
    // fall through to the file-name message.
    switch (option.value) {
    case ValueKind::TileNumber:
    case ValueKind::TileNumbers:
    case ValueKind::TileRun: return messages::cli::needsNumber(name);
    case ValueKind::NesColours: return messages::cli::nesColoursMissing();
    case ValueKind::Colours: return messages::cli::colorsMissing();
    // A Choice lists its allowed values and passes an empty string as the value given.
    case ValueKind::Choice: return messages::cli::notAChoice(name, {}, {option.choices.begin(), option.choices.end()});
    case ValueKind::None:
    case ValueKind::File: break;
    }
    return messages::cli::needsFileName(name);
}

// Parsed's kind defaults to Error, so setting only the message is enough.
Parsed error(std::string why, bool showUsage = false)
{
    Parsed parsed;
    parsed.error = std::move(why);
    parsed.showUsage = showUsage;
    return parsed;
}

std::string synopsis(const CommandSpec& command)
{
    // For "tiles" this gives "pixelwren tiles FILE [--copy FROM:COUNT] [--to N] ... [--flips]
    // ...". Flags get no value name, and a name missing from options() gets only its brackets.
    std::string line = "pixelwren " + std::string(command.words);
    for (const ArgumentSpec& argument : command.arguments)
        line += " " + std::string(argument.name);
    for (std::string_view name : command.options) {
        const OptionSpec* option = findOption(name);
        line += " [" + std::string(name);
        if (option && option->value != ValueKind::None)
            line += " " + std::string(option->valueName);
        line += "]";
    }
    return line;
}

} // namespace

const std::vector<CommandSpec>& commands()
{
    // Built once on the first call. The order is both the --help order and the tie-break order for
    // matchCommand.
    static const std::vector<CommandSpec> table = {
        {"info",
         {{"FILE", FileKind::RomOrChr, false, "one ROM or CHR file"}},
         {"--prg-as-tiles"},
         "print the layout of FILE (header, banks, where the tiles lie) as \"key: value\" lines",
         &RunInfo},
        {"export",
         {{"FILE", FileKind::RomOrChr, false, "the ROM or CHR file"}, {"OUT.png", FileKind::Image, true, "the image"}},
         kSheetOptions,
         "write tiles of FILE to OUT.png as a sheet",
         &RunExport},
        {"import",
         {{"FILE", FileKind::RomOrChr, false, "the ROM or CHR file"}, {"IN.png", FileKind::Image, true, "the image"}},
         with(kSheetOptions, "--output"),
         "write the tiles of the sheet IN.png into FILE, as File > Save does",
         &RunImport},
        {"patch create",
         {{"ORIGINAL", FileKind::RomOrChr, false, "the original file"},
          {"MODIFIED", FileKind::RomOrChr, false, "the modified file"},
          {"OUT.ips|OUT.bps", FileKind::Patch, false, "the patch"}},
         {"--format", "--skip-header"},
         "write the IPS or BPS patch that turns ORIGINAL into MODIFIED",
         &RunPatchCreate},
        {"patch apply",
         {{"FILE", FileKind::RomOrChr, false, "the file to patch"}, {"PATCH", FileKind::Patch, false, "the patch"}},
         {"--output", "--skip-header", "--ignore-crc"},
         "apply the IPS or BPS patch PATCH to FILE and write the result to the file --output names (required)",
         &RunPatchApply},
        {"screen",
         {{"IN.png", FileKind::Image, false, "the picture"}},
         {"--chr", "--nam", "--pal", "--no-dedupe", "--keep", "--base", "--palette", "--master", "--append-to",
          "--sprites", "--8x16", "--meta", "--format", "--rle"},
         "cut the picture IN.png into tiles, each stored once, and write the CHR, the nametable (or with --sprites "
         "the metasprite) and the palette sets",
         &RunScreen},
        {"tiles",
         {{"FILE", FileKind::RomOrChr, false, "the ROM or CHR file"}},
         {"--copy", "--to", "--swap", "--count", "--find-duplicates", "--flips", "--output", "--prg-as-tiles"},
         "copy a run of tiles of FILE to another place or swap two runs, writing FILE as import does, or print the "
         "groups of tiles that show one picture",
         &RunTiles},
        {"arrangement list",
         {{"FILE", FileKind::RomOrChr, false, "the ROM or CHR file"}},
         {},
         "print each arrangement kept with FILE as \"name, kind, size\" lines separated by tabs",
         &RunArrangementList},
        {"arrangement export",
         {{"FILE", FileKind::RomOrChr, false, "the ROM or CHR file"},
          {"NAME", FileKind::Any, false, "the arrangement's name"},
          {"OUT.png", FileKind::Image, false, "the image"}},
         {"--prg-as-tiles"},
         "write the arrangement NAME of FILE to OUT.png, each cell in its palette set's colours",
         &RunArrangementExport},
        {"arrangement import",
         {{"FILE", FileKind::RomOrChr, false, "the ROM or CHR file"},
          {"NAME", FileKind::Any, false, "the arrangement's name"},
          {"IN.png", FileKind::Image, false, "the image"}},
         {"--output", "--prg-as-tiles"},
         "write the picture IN.png into the tiles the cells of the arrangement NAME show, as File > Save does",
         &RunArrangementImport},
    };
    return table;
}

const std::vector<OptionSpec>& options()
{
    // Built once on the first call. findOption returns the first row whose name or alias matches,
    // so names must not repeat.
    static const std::vector<OptionSpec> table = {
        {"--first",
         {},
         ValueKind::TileNumber,
         "N",
         {},
         FileKind::Any,
         "the first tile (default 1, or for import the sheet's own)"},
        {"--count",
         {},
         ValueKind::TileNumber,
         "N",
         {},
         FileKind::Any,
         "how many tiles (default all of FILE for export, all the image holds for import; for tiles --swap, the "
         "length of each run)"},
        {"--8x16",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "sprite order: the even tile of each pair sits on top of the odd one (for screen, 8x16 sprites)"},
        {"--colors",
         {},
         ValueKind::Colours,
         "C,C,C,C",
         {},
         FileKind::Any,
         "the four display colours as RRGGBB, value 0 first (default FFFFFF,AEAEAE,4F4F4F,000000)"},
        {"--output",
         {},
         ValueKind::File,
         "COPY",
         {},
         FileKind::RomOrChr,
         "write the result to a new file COPY and leave FILE as it was"},
        {"--format",
         {},
         ValueKind::Choice,
         "ips|bps|raw|asm|c",
         {"ips", "bps", "raw", "asm", "c"},
         FileKind::Any,
         "the kind of patch, ips or bps (default: from the patch's extension); for screen, how its files are "
         "written: raw bytes, asm .byte lines or a c array (default raw)"},
        {"--skip-header",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "leave the 16-byte iNES header out, so that the patch fits copies with and without it"},
        {"--ignore-crc",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "apply a BPS patch even to a file other than the one it was made for"},
        {"--prg-as-tiles",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "read the PRG data of a ROM without CHR banks as tiles"},
        {"--chr", {}, ValueKind::File, "OUT.chr", {}, FileKind::RomOrChr, "where screen writes the tiles (required)"},
        {"--nam",
         {},
         ValueKind::File,
         "OUT.nam",
         {},
         FileKind::Any,
         "where screen writes the nametable: the tile numbers, and for whole 256x240 screens the attribute table "
         "(required without --sprites)"},
        {"--pal",
         {},
         ValueKind::File,
         "OUT.pal",
         {},
         FileKind::Palette,
         "where screen writes the four palette sets as 16 NES colour numbers, the backdrop first"},
        {"--no-dedupe", {}, ValueKind::None, {}, {}, FileKind::Any, "keep every tile of the picture, repeated or not"},
        {"--keep",
         {},
         ValueKind::TileNumbers,
         "N,...",
         {},
         FileKind::Any,
         "keep these tiles of the picture (numbered in reading order) at their own numbers, repeated or not"},
        {"--base",
         {},
         ValueKind::TileNumber,
         "N",
         {},
         FileKind::Any,
         "the number of the first tile, which the nametable counts from (default 1, that is $00)"},
        {"--palette",
         {},
         ValueKind::NesColours,
         "$0F,...",
         {},
         FileKind::Any,
         "the palette sets as NES colour numbers in hexadecimal, four a set, up to four sets, the backdrop first "
         "(default: chosen from the picture)"},
        {"--master",
         {},
         ValueKind::File,
         "FILE.pal",
         {},
         FileKind::Palette,
         "the master palette (64 RGB colours) the picture's colours are matched in (default: the built-in one)"},
        {"--append-to",
         {},
         ValueKind::File,
         "BANK.chr",
         {},
         FileKind::RomOrChr,
         "reuse the tiles already in BANK.chr and add only new ones after its last tile; --chr gets the whole bank"},
        {"--sprites",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "cut the picture into sprites, a flipped copy of a tile matching it, each sprite with its own set"},
        {"--meta",
         {},
         ValueKind::File,
         "OUT",
         {},
         FileKind::Any,
         "where screen writes the metasprite: x, y, tile and attributes of each sprite, then 128"},
        {"--rle",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "compress the nametable with the RLE that NES libraries unpack"},
        {"--copy",
         {},
         ValueKind::TileRun,
         "FROM:COUNT",
         {},
         FileKind::Any,
         "copy COUNT tiles from tile FROM on to the tiles from --to on, the tiles read before any is written, so "
         "the runs may overlap"},
        {"--to", {}, ValueKind::TileNumber, "N", {}, FileKind::Any, "the first tile --copy writes"},
        {"--swap",
         {},
         ValueKind::TileRun,
         "A:B",
         {},
         FileKind::Any,
         "swap the --count tiles from tile A on with those from tile B on; the runs may not overlap"},
        {"--find-duplicates",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "print each group of tiles that show the same picture on a line of its own, as tile numbers from 1, "
         "lowest first"},
        {"--flips",
         {},
         ValueKind::None,
         {},
         {},
         FileKind::Any,
         "with --find-duplicates, a tile flipped left to right, top to bottom or both shows the same picture"},
        {"--help", "-h", ValueKind::None, {}, {}, FileKind::Any, "print this help and exit"},
        {"--version", {}, ValueKind::None, {}, {}, FileKind::Any, "print the version and exit"},
    };
    return table;
}

const OptionSpec* findOption(std::string_view name)
{
    // An empty alias is skipped, so looking up an empty name cannot match rows that have no alias.
    for (const OptionSpec& option : options())
        if (option.name == name || (!option.alias.empty() && option.alias == name))
            return &option;
    return nullptr;
}

// Returns nullopt for an option that was not given and an empty string for a flag that was, so
// has() and value() answer different questions.
std::optional<std::string> Invocation::value(std::string_view option) const
{
    const auto it = values.find(option);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

Parsed parseCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string> words;
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> order; // the options as given, for the first one a command does not take
    bool onlyWords = false;
    // Starts at 1 to skip the program name. Once "--" is seen, every later argument is a word,
    // even one starting with '-'.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (onlyWords || !isOptionWord(arg)) {
            words.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyWords = true;
            continue;
        }
        // Only long options can carry "=value": "--first=3" splits into "--first" and "3". "-h=x"
        // is looked up whole and fails as an unknown option.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const OptionSpec* option = findOption(name);
        if (!option)
            return error(messages::cli::unknownOption(std::string(name)));
        // Values are stored under the row's name, so "-h" is recorded as "--help".
        const std::string canonical(option->name);
        std::string value;
        // A flag refuses "=value". Any other option takes the text after "=", which may be empty,
        // or else it consumes the next argument even if that starts with '-'. For example, "--to
        // --count" sets --to to "--count".
        if (option->value == ValueKind::None) {
            if (equals != std::string_view::npos)
                return error(messages::cli::takesNoValue(canonical));
        } else if (equals != std::string_view::npos) {
            value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return error(missingValue(*option));
        }
        // A File value can never be empty, so "--output=" is refused. Empty values of other kinds
        // are left for the command to reject.
        if (option->value == ValueKind::File && value.empty())
            return error(missingValue(*option));
        if (option->value == ValueKind::Choice
            && std::find(option->choices.begin(), option->choices.end(), value) == option->choices.end()) {
            std::vector<std::string> choices(option->choices.begin(), option->choices.end());
            return error(messages::cli::notAChoice(canonical, value, choices));
        }
        // A repeated option keeps its last value in values but appears in order once for each time
        // it was given.
        values[canonical] = value;
        order.push_back(canonical);
    }

    // --help and --version must be the only argument (argc == 2). They are checked before any
    // command is matched, so "pixelwren tiles --help" is an error. If both are given, --help is
    // checked first and reported with the usage.
    for (std::string_view alone : {"--help", "--version"}) {
        if (values.find(alone) == values.end())
            continue;
        if (argc != 2) {
            Parsed parsed = error(messages::cli::takesNothingAfter(std::string(alone)));
            parsed.showUsage = alone == "--help";
            return parsed;
        }
        Parsed parsed;
        parsed.kind = alone == "--help" ? Parsed::Kind::Help : Parsed::Kind::Version;
        return parsed;
    }

    std::size_t taken = 0;
    const CommandSpec* command = matchCommand(words, taken);
    // With no command matched, the reasons are tried in turn. No words at all means options with
    // no command. A first word that begins longer commands means the command is incomplete. A
    // first word that is not an existing path is not a command. Otherwise the first word is an
    // existing path with further words or options after it.
    if (!command) {
        if (words.empty())
            return error(messages::cli::optionsNeedCommand(), true);
        if (const std::vector<std::string_view> next = continuations(words.front()); !next.empty())
            return error(
                messages::cli::commandIncomplete(words.front(), std::vector<std::string>(next.begin(), next.end())),
                true);
        std::error_code failed;
        // The error_code overload does not throw, and a failed check counts as the path not
        // existing.
        if (!std::filesystem::exists(std::filesystem::path(words.front()), failed))
            return error(messages::cli::notACommand(words.front()), true);
        // The editor's file, with more than the editor takes.
        return error(order.empty() ? messages::cli::editorTakesOneFile() : messages::cli::optionsNeedCommand(), true);
    }
    const std::string prefix = std::string(command->words) + ": ";
    // Options are checked in the order given, and the first one the command does not take is
    // reported, prefixed with the command's words.
    for (const std::string& name : order)
        if (std::find(command->options.begin(), command->options.end(), name) == command->options.end())
            return error(prefix + messages::cli::notOptionOfCommand(name));
    // The command's words are dropped, and what remains must match its arguments in number
    // exactly, since no argument is optional. wrongArgumentCount is told whether too few were
    // given.
    words.erase(words.begin(), words.begin() + std::ptrdiff_t(taken));
    if (words.size() != command->arguments.size()) {
        std::vector<std::string> whats;
        for (const ArgumentSpec& argument : command->arguments)
            whats.emplace_back(argument.what);
        return error(prefix + messages::cli::wrongArgumentCount(whats, words.size() < whats.size()));
    }
    // "-" is allowed only where the argument's mayBeStream is set, such as the image of export and
    // import.
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == "-" && !command->arguments[i].mayBeStream)
            return error(prefix + messages::cli::fileIsStream());

    // Only this path sets kind to Run. Every earlier return leaves it as Error, Help or Version.
    Parsed parsed;
    parsed.kind = Parsed::Kind::Run;
    parsed.invocation.command = command;
    parsed.invocation.arguments = std::move(words);
    parsed.invocation.values = std::move(values);
    return parsed;
}

std::string usageText()
{
    // The first line is for starting the window editor. Each command then adds a synopsis line
    // followed by its indented summary.
    std::string text = "Usage:\n  pixelwren [FILE]\n      edit FILE in the window\n";
    for (const CommandSpec& command : commands())
        text += "  " + synopsis(command) + "\n      " + std::string(command.summary) + "\n";
    text += "  pixelwren --help | --version\n";
    return text;
}

std::string helpText()
{
    std::string text = usageText() + "\n" + messages::cli::optionsHeading();
    // Each option is listed with its alias and, unless it is a flag, the name of its value,
    // followed by its description on an indented line.
    for (const OptionSpec& option : options()) {
        std::string names = std::string(option.name);
        if (!option.alias.empty())
            names += ", " + std::string(option.alias);
        if (option.value != ValueKind::None)
            names += " " + std::string(option.valueName);
        text += "  " + names + "\n      " + std::string(option.description) + "\n";
    }
    return text + "\n" + messages::cli::helpNotes();
}

} // namespace pw::cli
