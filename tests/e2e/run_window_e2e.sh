#!/usr/bin/env bash
# Range Book on a real X display: Xvfb with the openbox window manager. The
# program is started from a folder of its own, a tree node is clicked, the
# chart must appear, On Top is switched off without the window moving, a
# bad stack depth brings up the error box titled "Rangebook", a screenshot is
# kept, and the window is closed as a user closes it (Alt+F4): the program
# must end with status 0. Moved and resized before closing, it comes back at
# the same place and size, and no longer on top, at the next start.
#
# Usage: run_window_e2e.sh PATH_TO_RANGEBOOK NOTES_FILE OUTPUT_FOLDER
set -euo pipefail

program=$1
notes=$2
out=$3
mkdir -p "$out"
screenshot=$out/rangebook-e2e.png
work=$(mktemp -d)
pids=()

cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$out/rangebook-e2e-failure.png" 2>/dev/null || true
    exit 1
}

# Waits up to $1 tenths of a second for a command to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# --- the display and the window manager ---
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 100 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
wait_for 50 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not take the screen"

# --- the program, from a folder of its own (it writes beside itself) ---
cp "$program" "$work/Rangebook"
cp "$notes" "$work/Rangebok.ini"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work
# Leaks in the X and font libraries are not the program's; the window tests
# check its own memory under the sanitizers.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$work/Rangebook" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Range Book$' | head -n1) ||
    fail "the window did not appear"
# Where the window's own area lies on the screen, frame excluded.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
read -r X Y WIDTH HEIGHT < <(geometry "$wid")
menu=$((HEIGHT - 361))                              # the client area is 634 x 361 at start
[ "$WIDTH" -eq 634 ] || fail "window width $WIDTH, expected 634"
[ "$menu" -ge 10 ] && [ "$menu" -le 60 ] || fail "menu bar height $menu"
top=$((Y + menu)) # the client area's top-left corner is (X, top)

# Asked of the window manager: stay on top, no maximise function.
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not on top at start"
motif=$(xprop -id "$wid" _MOTIF_WM_HINTS | sed 's/.*= //')
functions=$(echo "$motif" | cut -d, -f2 | tr -d ' ')
(((functions & 0x10) == 0)) || fail "maximise function offered: $motif"

# Colour of one screen pixel, as "r,g,b".
pixel() {
    import -window root -crop "1x1+$1+$2" txt:- | sed -n 's/.*srgb(\([0-9]*,[0-9]*,[0-9]*\).*/\1/p' |
        tail -n1
}
# Number of different colours in a screen rectangle.
colours() {
    import -window root -crop "$1x$2+$3+$4" txt:- | sed -n '2,$p' | awk '{print $3}' | sort -u | wc -l
}

# --- nodes by mouse: the first row, then "RFI > EP" with every group open ---
chart_x=$((X + 302))
chart_y=$((top + 8))
[ "$(colours 324 276 "$chart_x" "$chart_y")" -le 2 ] || fail "the picture area is not empty at start"
# The tree's pixels down a line through the right part of its rows.
tree_column() {
    import -window root -crop "1x250+$((X + 150))+$((top + 42))" txt:- | sed -n '2,$p' |
        awk '{print $3}'
}
# Where the highlight of the selected row ends (its start may be cut by the
# tree's top edge): the tree highlights the row while it has the focus.
highlight_end() {
    local column base
    column=$(tree_column)
    base=$(echo "$column" | tail -n1)
    echo "$column" | grep -nvx "$base" | cut -d: -f1 |
        awk 'NR == 1 || $1 == last + 1 {last = $1; next} {exit} END {print last}'
}
# Waits until the highlight ends elsewhere than at $1; prints where.
highlight_moved_from() {
    local end
    for ((i = 0; i < 100; i++)); do
        end=$(highlight_end)
        [ -n "$end" ] && [ "$end" != "$1" ] && echo "$end" && return 0
        sleep 0.1
    done
    return 1
}
xdotool mousemove --sync $((X + 40)) $((top + 40 + 8)) click 1
first=$(highlight_moved_from none) || fail "no highlighted row after the click"
xdotool key --clearmodifiers Down
second=$(highlight_moved_from "$first") || fail "the highlight did not follow the Down key"
pitch=$((second - first))
echo "tree rows: the first ends at $first, pitch $pitch"
[ "$pitch" -ge 10 ] && [ "$pitch" -le 30 ] || fail "row pitch $pitch"
xdotool mousemove --sync $((X + 8 + 24)) $((top + 303 + 12)) click 1 # Expand
# Row 11 is "RFI > EP" once every group is open.
xdotool mousemove --sync $((X + 80)) $((top + 42 + first - 1 - pitch / 2 + 11 * pitch)) click 1
wait_for 100 test "$(colours 324 276 "$chart_x" "$chart_y")" -gt 20 || fail "no chart after the click"
import -window root "$screenshot"

# --- On Top off: the window manager drops "above", the window stays put ---
xdotool mousemove --sync $((X + 8 + 8)) $((top + 339 + 8)) click 1
wait_for 100 sh -c "! xprop -id $wid _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
    fail "still on top after unticking On Top"
sleep 0.3
after=$(geometry "$wid")
[ "$after" = "$X $Y $WIDTH $HEIGHT" ] || fail "the window moved: $X $Y $WIDTH $HEIGHT -> $after"
[ "$(xdotool search --onlyvisible --name '^Range Book$' | head -n1)" = "$wid" ] ||
    fail "the window was built anew"

# --- an empty stack depth: the error box, titled after the executable ---
xdotool mousemove --sync $((X + 224 + 24)) $((top + 316 + 12)) click 1
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool mousemove --sync $((X + 166 + 21)) $((top + 303 + 12)) click 1 # Push
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Rangebook$' | head -n1) ||
    fail "no error box titled Rangebook"
import -window root "$out/rangebook-e2e-error.png"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
wait_for 50 sh -c "! xdotool search --onlyvisible --name '^Rangebook$'" || fail "the error box stayed"

# --- moved and resized under the window manager, for the next start ---
xdotool windowmove --sync "$wid" 150 110
xdotool windowsize --sync "$wid" 800 600
sleep 0.3
placed=$(geometry "$wid")

# --- closed as a user closes it ---
close_and_wait() {
    xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
    status=0
    timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after Alt+F4"
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"
}
close_and_wait
[ -f "$work/storage.cfg" ] || fail "no storage.cfg beside the program"

# --- started again: the same place and size, and no longer on top ---
"$work/Rangebook" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Range Book$' | head -n1) ||
    fail "the window did not appear again"
sleep 0.3
again=$(geometry "$wid")
[ "$again" = "$placed" ] || fail "the window came back at $again, closed at $placed"
if xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then
    fail "on top again although On Top was unticked"
fi
close_and_wait
echo "PASS: window shown, chart clicked, On Top switched in place, error box, closed by Alt+F4," \
    "placement and On Top kept for the next start; screenshot $screenshot"
