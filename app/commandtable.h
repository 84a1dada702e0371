// The commands and options of the command line as one table: the parser reads
// it, --help is printed from it, and the manual page and the shell completion
// are checked against it. A new command is a row of commands() (with a run
// function) and, if it brings any, rows of options().
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw::cli {

/// What an option takes after it.
enum class ValueKind {
    None, ///< a flag: present or not, and never given a value
    TileNumber, ///< a tile number
    TileNumbers, ///< tile numbers separated by commas
    TileRun, ///< two numbers joined by a colon: a tile and a count, or two tiles
    NesColours, ///< NES colour numbers separated by commas
    Colours, ///< the four display colours
    File, ///< the name of a file, never empty
    Choice, ///< one of the option's choices
};

/// What a file argument names; the shell completion offers files by it.
enum class FileKind {
    RomOrChr, ///< .nes, .chr, .bin
    Image, ///< .png
    Palette, ///< .pal
    Patch, ///< .ips, .bps
    Any,
};

struct OptionSpec {
    std::string_view name; ///< "--first"
    std::string_view alias; ///< another spelling ("-h"), or empty
    ValueKind value = ValueKind::None;
    std::string_view valueName; ///< what the help calls the value ("N")
    std::vector<std::string_view> choices; ///< the values of a Choice
    FileKind file = FileKind::Any; ///< what a File value names
    std::string_view description; ///< one sentence, for --help and the manual
};

struct ArgumentSpec {
    std::string_view name; ///< "FILE", "OUT.png"
    FileKind kind = FileKind::Any;
    bool mayBeStream = false; ///< whether "-" means standard input or output
    std::string_view what; ///< how a usage error names it: "the image"
};

struct Invocation;

struct CommandSpec {
    std::string_view words; ///< "info", or "patch create" for a command of two words
    std::vector<ArgumentSpec> arguments;
    std::vector<std::string_view> options; ///< the names of the rows of options() it takes
    std::string_view summary; ///< what it does, for --help and the manual
    int (*run)(const Invocation&) = nullptr;
};

/// Every command, in the order --help lists them.
const std::vector<CommandSpec>& commands();

/// Every option; --help and --version belong to no command.
const std::vector<OptionSpec>& options();

/// The row of options() named name (or its alias), or null.
const OptionSpec* findOption(std::string_view name);

/// A command line read against the table: the command, its file arguments in
/// order and the options given with their values (a flag's value is empty; the
/// last of a repeated option counts). Flags, files and choices have been
/// checked; tile numbers and colours are read by the command.
struct Invocation {
    const CommandSpec* command = nullptr;
    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> values;

    bool has(std::string_view option) const { return values.find(option) != values.end(); }
    std::optional<std::string> value(std::string_view option) const;
};

/// The result of reading argv: an invocation, or the usage error to print, or a
/// request for the help or the version.
struct Parsed {
    enum class Kind { Run, Help, Version, Error } kind = Kind::Error;
    Invocation invocation;
    std::string error; ///< for Error: why, in one sentence
    bool showUsage = false; ///< for Error: the command word was not understood
};

/// Reads the arguments after the program name (argv[1] on).
Parsed parseCommandLine(int argc, const char* const* argv);

/// The synopsis lines of every command, as printed at the head of --help.
std::string usageText();

/// The whole of --help: the synopsis, every option, the notes and exit status.
std::string helpText();

} // namespace pw::cli
