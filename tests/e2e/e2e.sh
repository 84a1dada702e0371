#!/usr/bin/env bash
# End-to-end tests of the real binary in a real X window (run under xvfb-run by
# ./test). Usage: tests/e2e/e2e.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?build dir}" && pwd)
# The headless suites run offscreen; here the editor must reach the X server.
unset QT_QPA_PLATFORM
binary="$build/pixelwren"
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

passed=0
failed=0
pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1: $2"; failed=$((failed + 1)); }

# wait_window TITLE: the id of the first visible window with exactly that title.
# Up to 30 s: the sanitizer build starts slowly on a busy machine.
wait_window() {
    local id
    for _ in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# geometry ID: sets X Y W H of the window's client area.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    X=$X Y=$Y W=$WIDTH H=$HEIGHT
}

# The main window's content area lies below its menu bar; its height is fixed at
# 420, so the menu bar is whatever the window has above that.
main_origin() {
    geometry "$main"
    MX=$X
    MY=$((Y + H - 420))
}

click_at() { xdotool mousemove --sync "$1" "$2" click 1; sleep 0.2; }
key() { xdotool windowfocus --sync "$main" 2>/dev/null; xdotool key --clearmodifiers "$1"; sleep 0.3; }
# The same in the CHR Picker: the Edit menu's keys act on its selection only
# while it is the active window.
picker_key() { xdotool windowfocus --sync "$picker" 2>/dev/null; xdotool key --clearmodifiers "$1"; sleep 0.3; }
# picker_cell COLUMN ROW [shift]: a click on a cell of the picker (42 pixels
# square at the start); with shift, the rectangle from the last plain click to it.
picker_cell() {
    geometry "$picker"
    local x=$((X + 42 * $1 + 21)) y=$((Y + 42 * $2 + 21))
    if [ "${3:-}" = shift ]; then
        xdotool mousemove --sync "$x" "$y" keydown shift click 1 keyup shift
        sleep 0.2
    else
        click_at "$x" "$y"
    fi
}

# wait_clipboard TYPE [gone]: whether the clipboard offers TYPE (with gone,
# no longer offers it) within 10 s; the owner answers from its event loop,
# which may be busy.
wait_clipboard() {
    local want=0
    [ "${2:-}" = gone ] && want=1
    for _ in $(seq 1 100); do
        xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx "$1"
        [ $? -eq "$want" ] && return 0
        sleep 0.1
    done
    return 1
}

# png_size FILE: "WIDTHxHEIGHT" from the PNG's signature and IHDR chunk, or nothing.
png_size() {
    [ "$(od -An -tx1 -N16 "$1" | tr -d ' \n')" = 89504e470d0a1a0a0000000d49484452 ] || return 0
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

# A raw CHR file of 512 tiles, each byte its position's low 8 bits.
make_chr() { perl -e 'print map { chr(($_ * 7 + 3) & 255) } 0 .. 8191' >"$1"; }

start_editor() {
    "$binary" "$1" >"$work/editor.log" 2>&1 &
    pid=$!
    main=$(wait_window "$(basename "$1")\\*? — Pixelwren") && picker=$(wait_window "CHR Picker") && return 0
    echo "--- no windows; the editor's output so far:"
    cat "$work/editor.log"
    return 1
}

# quit_editor: Quit, then the editor must end by itself and cleanly (under the
# sanitizers a leak or an error makes its exit status non-zero).
quit_editor() {
    key ctrl+q
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            local status=$?
            [ "$status" -eq 0 ] && return 0
            echo "--- editor exited with status $status:"
            cat "$work/editor.log"
            return 1
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    echo "--- editor did not end; its output:"
    cat "$work/editor.log"
    return 1
}

# changed_ranges A B: the byte offsets at which two files differ.
changed_offsets() { cmp -l "$1" "$2" | awk '{print $1 - 1}'; }

test_pick_paint_save() {
    local rom="$work/paint.chr"
    make_chr "$rom"
    cp "$rom" "$work/before.chr"
    start_editor "$rom" || { fail pick_paint_save "windows did not appear"; return; }

    # Tile 10 is in column 1, row 1 of the browser; it goes into the upper-left box.
    geometry "$picker"
    click_at $((X + 42 + 21)) $((Y + 42 + 21))
    main_origin
    key v # the pen paints pixel value 3
    # Drag across the middle of the upper-left edit canvas (content 36,44, 129 square).
    xdotool mousemove --sync $((MX + 40)) $((MY + 100)) mousedown 1
    for dx in 20 40 60 80 100; do xdotool mousemove --sync $((MX + 40 + dx)) $((MY + 100)); done
    xdotool mouseup 1
    sleep 0.2
    click_at $((MX + 336 + 11)) $((MY + 44 + 10)) # the upper-left box's Save button
    key ctrl+s
    quit_editor || { fail pick_paint_save "the editor did not quit cleanly"; return; }

    local offsets
    offsets=$(changed_offsets "$work/before.chr" "$rom")
    if [ -z "$offsets" ]; then
        fail pick_paint_save "the file did not change"
    elif echo "$offsets" | awk '$1 < 144 || $1 > 159 { bad = 1 } END { exit !bad }'; then
        fail pick_paint_save "bytes outside tile 10 changed: $(echo $offsets | head -c 200)"
    else
        pass pick_paint_save
    fi
}

test_clipboard() {
    local rom="$work/clip.chr"
    make_chr "$rom"
    cp "$rom" "$work/before.chr"
    start_editor "$rom" || { fail clipboard "windows did not appear"; return; }
    main_origin

    # Copy the upper-left box (tile 1) and read it from another process.
    click_at $((MX + 404 + 11)) $((MY + 44 + 10))
    local text expected
    text=$(xclip -selection clipboard -t application/x-nes-tile -o 2>/dev/null)
    expected=$(perl -e '@b = map { ($_ * 7 + 3) & 255 } 0 .. 15;
        for $y (0 .. 7) { for $x (0 .. 7) { print((($b[$y] >> (7 - $x)) & 1) + 2 * (($b[8 + $y] >> (7 - $x)) & 1)) } }')
    if [ "$text" = "$expected" ]; then pass clipboard_copy; else fail clipboard_copy "read '$text'"; fi

    # Put a tile with the top row 3 on the clipboard and paste it into the lower-right box (tile 4).
    printf '33333333%056d' 0 | xclip -selection clipboard -t application/x-nes-tile -i
    sleep 0.3
    click_at $((MX + 438 + 11)) $((MY + 278 + 10)) # Paste
    click_at $((MX + 336 + 11)) $((MY + 278 + 10)) # Save
    key ctrl+s
    quit_editor || { fail clipboard_paste "the editor did not quit cleanly"; return; }
    local got
    got=$(od -An -tx1 -j48 -N16 "$rom" | tr -d ' \n')
    if [ "$got" = "ff00000000000000ff00000000000000" ]; then
        pass clipboard_paste
    else
        fail clipboard_paste "tile 4 holds $got"
    fi
}

# An image from another program pastes into a box: the PNG the command line
# exports of tile 5 (a 128x8 sheet, tile 5 in its top-left corner) goes on the
# clipboard as image/png and into the lower-right box (tile 4).
test_clipboard_image() {
    local rom="$work/image.chr"
    make_chr "$rom"
    "$binary" export "$rom" "$work/tile5.png" --first 5 --count 1 ||
        { fail clipboard_image "the command line did not export"; return; }
    start_editor "$rom" || { fail clipboard_image "windows did not appear"; return; }
    main_origin
    xclip -selection clipboard -t image/png -i "$work/tile5.png"
    sleep 0.3
    click_at $((MX + 438 + 11)) $((MY + 278 + 10)) # Paste
    # The sheet is 16 cells wide: the editor says that it pasted the first
    # cell only, and Return closes that message.
    sleep 0.5
    xdotool key --clearmodifiers Return
    sleep 0.3
    click_at $((MX + 336 + 11)) $((MY + 278 + 10)) # Save
    key ctrl+s
    quit_editor || { fail clipboard_image "the editor did not quit cleanly"; return; }
    local got want
    got=$(od -An -tx1 -j48 -N16 "$rom" | tr -d ' \n')
    want=$(od -An -tx1 -j64 -N16 "$rom" | tr -d ' \n')
    if [ "$got" = "$want" ]; then
        pass clipboard_image
    else
        fail clipboard_image "tile 4 holds $got, tile 5 $want"
    fi
}

# Tiles in groups through the clipboard with other programs. Copy in the
# picker offers the tiles as a PNG and in our own type; a 16x8 PNG made by the
# command line from another file's arrangement of tiles 5 and 6 pastes into
# the picker's selection as those two tiles, side by side from tile 1.
test_picker_clipboard() {
    local rom="$work/picker.chr" source="$work/source.chr"
    make_chr "$rom"
    perl -e 'print map { chr(($_ * 13 + 5) & 255) } 0 .. 8191' >"$source"
    printf '%s\n' '{"format": "pixelwren-project", "version": 1, "arrangements": [' \
        '{"name": "pair", "kind": "free", "width": 2, "height": 1, "cells": ["04 05"]}]}' >"$work/source.pixelwren"
    "$binary" arrangement export "$source" pair "$work/pair.png" ||
        { fail picker_clipboard "the command line did not export"; return; }
    [ "$(png_size "$work/pair.png")" = 16x8 ] ||
        { fail picker_clipboard "the export is $(png_size "$work/pair.png"), not 16x8"; return; }
    start_editor "$rom" || { fail picker_clipboard "windows did not appear"; return; }

    # Tiles 9 to 11 (row 1, columns 0 to 2) selected and copied.
    picker_cell 0 1
    picker_cell 2 1 shift
    picker_key ctrl+c
    if ! wait_clipboard application/x-pixelwren-tiles; then
        fail picker_copy "the clipboard offers: $(xclip -selection clipboard -t TARGETS -o 2>&1 | tr '\n' ' ')"
    elif ! wait_clipboard image/png; then
        fail picker_copy "no image/png among: $(xclip -selection clipboard -t TARGETS -o 2>&1 | tr '\n' ' ')"
    else
        xclip -selection clipboard -t image/png -o >"$work/copied.png" 2>/dev/null
        xclip -selection clipboard -t application/x-pixelwren-tiles -o >"$work/copied.bin" 2>/dev/null
        local size ours want
        size=$(png_size "$work/copied.png")
        # Our type: the width and the count (4 bytes each, least significant first), then the tiles' bytes.
        ours=$(od -An -tx1 "$work/copied.bin" | tr -d ' \n')
        want=0300000003000000$(od -An -tx1 -j128 -N48 "$rom" | tr -d ' \n')
        if [ "$size" != 24x8 ]; then
            fail picker_copy "the PNG is '$size' ($(file -b "$work/copied.png")), not 24x8"
        elif [ "$ours" != "$want" ]; then
            fail picker_copy "our type holds $ours, not $want"
        else
            pass picker_copy
        fi
    fi

    # The picture goes on the clipboard; tile 1 alone is selected, and Paste
    # lays the two tiles from there.
    xclip -selection clipboard -t image/png -i "$work/pair.png"
    wait_clipboard application/x-pixelwren-tiles gone ||
        { fail picker_paste "the editor still owns the clipboard"; quit_editor; return; }
    picker_cell 0 0
    picker_cell 0 0 shift
    picker_key ctrl+v
    key ctrl+s
    quit_editor || { fail picker_paste "the editor did not quit cleanly"; return; }
    local got want
    got=$(od -An -tx1 -N32 "$rom" | tr -d ' \n')
    want=$(od -An -tx1 -j64 -N32 "$source" | tr -d ' \n')
    if [ "$got" = "$want" ]; then
        pass picker_paste
    else
        fail picker_paste "tiles 1 and 2 hold $got, not $want"
    fi
}

test_pick_paint_save
test_clipboard
test_clipboard_image
test_picker_clipboard
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
