#pragma once

namespace pw {

namespace cli {
struct Invocation;
}

/// Whether the arguments are for the command line rather than the editor: a
/// command word, an option, more than one word, or a single word that names no
/// existing file (a mistyped command). A file named like a command opens in the
/// editor as ./NAME.
bool IsCommandLine(int argc, const char* const* argv);

/// Runs the command line with no display and no window; returns the exit
/// status: 0 done, 1 the work failed, 2 the command line was wrong.
int RunCommandLine(int argc, char** argv);

// The commands, as the table of commands runs them.
int RunInfo(const cli::Invocation& invocation);
int RunExport(const cli::Invocation& invocation);
int RunImport(const cli::Invocation& invocation);
int RunPatchCreate(const cli::Invocation& invocation);
int RunPatchApply(const cli::Invocation& invocation);
int RunScreen(const cli::Invocation& invocation);
int RunTiles(const cli::Invocation& invocation);
int RunArrangementList(const cli::Invocation& invocation);
int RunArrangementExport(const cli::Invocation& invocation);
int RunArrangementImport(const cli::Invocation& invocation);

} // namespace pw
