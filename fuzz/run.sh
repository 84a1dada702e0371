#!/usr/bin/env bash
# Builds the libFuzzer targets of core in build-fuzz/ and runs each one, seeded,
# on a copy of its corpus from fuzz/corpus/ (the repository is never written).
#
#   fuzz/run.sh [RUNS [LIBFUZZER OPTION...]]
#
# RUNS defaults to 30000 runs per target with -seed=1, so every run of this script
# does the same work. RUNS 0 lifts the bound: each target then runs with a random
# seed for 10 minutes, or as long as an option such as -max_total_time=SECONDS says.
# Options given after RUNS go to every target and win over the defaults.
# Exits non-zero when any target crashes, hangs or breaks an invariant; the input
# that did it is kept in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

runs=${1:-30000}
[ $# -gt 0 ] && shift
case $runs in
'' | *[!0-9]*) echo "usage: fuzz/run.sh [RUNS [LIBFUZZER OPTION...]]" >&2; exit 2 ;;
esac

ensure_packages cmake ninja-build clang-14 libclang-rt-14-dev
build build-fuzz -DPW_FUZZ=ON -DPW_GUI=OFF -DCMAKE_CXX_COMPILER=clang++-14

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$PWD/build-fuzz/run
mkdir -p build-fuzz/crashes

if [ "$runs" -eq 0 ]; then
    bound=(-max_total_time=600)
else
    bound=(-runs="$runs" -seed=1)
fi

# Room for two raw 8 KiB banks and a header with a few tiles after it; a sheet's
# pixels repeat to fill the image, so a few rows of data reach every case.
declare -A maxLen=([layout]=16400 [tiletext]=256 [prefs]=256 [sheet]=2048 [patch]=4096 [recovery]=2048 [project]=8192 [screen]=1024 [copiedtiles]=1024 [tiledrag]=256)

failed=()
for target in layout tiletext prefs sheet patch recovery project screen copiedtiles tiledrag; do
    corpus=$work/corpus/$target
    log=$work/$target.log
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp fuzz/corpus/$target/. "$corpus" -r
    if build-fuzz/fuzz/fuzz_$target "${bound[@]}" -max_len="${maxLen[$target]}" -timeout=30 \
        -artifact_prefix="$PWD/build-fuzz/crashes/$target-" "$@" "$corpus" >"$log" 2>&1; then
        echo "fuzz_$target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" || echo done)"
    else
        echo "fuzz_$target: FAILED (log: $log)" >&2
        tail -n 40 "$log" >&2
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]}; inputs kept in build-fuzz/crashes/" >&2
    exit 1
fi
