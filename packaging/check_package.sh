#!/usr/bin/env bash
# Checks the Debian package made by ../package: lintian reports no errors; it
# holds exactly the files the install rules name; and extracted into an empty
# folder, its binary runs the command line from there and the editor opens its
# pictures there.
# Usage: check_package.sh BUILD_DIR DEB
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
deb=$(cd "$(dirname "${2:?package}")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Errors fail; warnings are shown for whoever reads the log.
lintian --fail-on error "$deb" || fail "lintian reports errors on $deb"

# The files of the package, against what the install rules put into /usr.
DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
diff <(cd "$work/installed" && find . ! -type d | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) ||
    fail "the package's files differ from the install rules' (< installed, > packaged)"

# Extracted anywhere, the binary runs: the version of the build, and a command
# on a file.
dpkg-deb -x "$deb" "$work/root"
binary="$work/root/usr/bin/pixelwren"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --version)" = "pixelwren $version" ] ||
    fail "--version of the packaged binary is not pixelwren $version"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
head -c 8192 /dev/zero >"$work/tiles.chr"
env -u DISPLAY -u WAYLAND_DISPLAY "$binary" info "$work/tiles.chr" | grep -qx 'tiles: 512' ||
    fail "the packaged binary's info does not read a CHR file"
env -u DISPLAY -u WAYLAND_DISPLAY "$binary" export "$work/tiles.chr" "$work/tiles.png" --count 16 &&
    [ "$(head -c 4 "$work/tiles.png" | od -An -c | tr -d ' ')" = '211PNG' ] ||
    fail "the packaged binary's export does not write a PNG"

# The pictures: the editor started from the extracted folder (offscreen, with a
# throw-away home) opens every picture there, as strace sees it. One trace file
# a thread: in a shared one, a call that another thread interrupts is split over
# two lines, and its name and result are never seen together.
mkdir -p "$work/home" && mkdir -m 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    strace -ff -e trace=open,openat -o "$work/trace" "$binary" "$work/tiles.chr" >"$work/editor.log" 2>&1 &
editor=$!
pictures=(copy disk folder icon paste)
opened() {
    local picture
    for picture in "${pictures[@]}"; do
        # grep reads the files itself: behind a pipe, grep -q ending at the
        # first match kills cat, and pipefail would count that as a failure.
        grep -qs "\"$work/root/usr/share/pixelwren/resources/$picture.png\".* = [0-9]" "$work"/trace.* ||
            return 1
    done
}
# Up to two minutes: a loaded machine starts the editor under strace slowly.
for _ in $(seq 1 1200); do
    opened && break
    sleep 0.1
done
# strace leaves the program it started running when it is told to end itself.
kill $(ps -o pid= --ppid "$editor") 2>/dev/null || true
wait "$editor" 2>/dev/null || true
opened || { cat "$work/editor.log" >&2; fail "the packaged editor did not open its pictures in usr/share/pixelwren/resources"; }
[ "$(dpkg-deb -f "$deb" Depends | grep -c libqt6widgets6)" = 1 ] || fail "Depends does not name the Qt libraries"
echo "PASS: Debian package $(basename "$deb")"
