#!/usr/bin/env bash
# Installs a build into a throw-away prefix and checks what a desktop gets from
# it: exactly the expected files, a valid menu entry whose icon exists in every
# size, and file types the desktop databases accept.
# Usage: check_install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=${1:?cmake}
build=${2:?build dir}
id=io.github.pixelwren.Pixelwren
sizes=(16 22 24 32 48 64 128 256)

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/pixelwren
    "share/applications/$id.desktop"
    "share/mime/packages/$id.xml"
    share/man/man1/pixelwren.1.gz
    share/bash-completion/completions/pixelwren
    share/doc/pixelwren/copyright
    share/doc/pixelwren/changelog.gz
)
for picture in copy disk folder icon paste; do
    expected+=("share/pixelwren/resources/$picture.png")
done
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
    fail "the installed files differ from the expected ones (< expected, > installed)"
[ -x "$prefix/bin/pixelwren" ] || fail "bin/pixelwren is not executable"

# The binary looks for its pictures relative to its own folder.
[ -f "$prefix/bin/../share/pixelwren/resources/icon.png" ] || fail "pictures not beside ../share from bin"

# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() {
    local words
    read -r -a words < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((words[2] << 8) | words[3]))x$(((words[6] << 8) | words[7]))"
}
for size in "${sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
done

command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate is missing: apt-get install desktop-file-utils (./test does)"
entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
grep -qx "Icon=$id" "$entry" || fail "the entry's Icon is not the installed icon $id"

# The databases build without complaint and know the raw CHR type and both
# associations.
update-mime-database "$prefix/share/mime" || fail "update-mime-database rejects the file type"
grep -qx '50:application/x-pixelwren-chr:\*\.chr' "$prefix/share/mime/globs2" ||
    fail "*.chr is not registered as application/x-pixelwren-chr"
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database rejects the entry"
for type in application/x-nes-rom application/x-pixelwren-chr; do
    grep -qx "$type=$id.desktop;" "$prefix/share/applications/mimeinfo.cache" ||
        fail "the entry does not open $type"
done
echo "PASS: install into a prefix"
