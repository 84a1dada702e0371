#!/usr/bin/env bash
# Checks the Debian package made by ../package: lintian reports no errors; it
# holds exactly the files the install rules name; and extracted into an empty
# folder, its binary runs the command line from there and finds its pictures.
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

# The pictures: the folder the binary looks in, relative to its own (compiled
# in from the install layout as a UTF-16 literal), holds every picture of the
# package.
relative=$(strings -e l "$binary" | grep -x '\(\.\./\)*share/pixelwren/resources' || true)
[ -n "$relative" ] || fail "the binary names no pictures folder"
for picture in copy disk folder icon paste; do
    [ -f "$work/root/usr/bin/$relative/$picture.png" ] || fail "$relative/$picture.png is not found from usr/bin"
done
[ "$(dpkg-deb -f "$deb" Depends | grep -c libqt6widgets6)" = 1 ] || fail "Depends does not name the Qt libraries"
echo "PASS: Debian package $(basename "$deb")"
