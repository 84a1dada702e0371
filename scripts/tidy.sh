#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) on every source file of the build
# in DIR; any finding fails. Generated files (moc) are not looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ -f "$dir/compile_commands.json" ] || { echo "tidy: no $dir/compile_commands.json" >&2; exit 1; }
files=$(git ls-files '*.cpp' | grep -E '^(core|io|editor|browser|app|tests)/')
printf '%s\n' $files | xargs -P 2 -n 4 clang-tidy-14 -p "$dir" --quiet 2>/dev/null
