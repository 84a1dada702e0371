#pragma once

namespace pw {

/// Whether the first argument names a command ("info", "export", "import",
/// "--help", "--version") rather than a file for the editor.
bool IsCommandLine(const char* firstArgument);

/// Runs the command of argv[1] with no display and no window; returns the exit
/// status: 0 done, 1 the work failed, 2 the command line was wrong.
int RunCommandLine(int argc, char** argv);

} // namespace pw
