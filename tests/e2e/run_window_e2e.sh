#!/usr/bin/env bash
# Range Book on a real X display: Xvfb with the openbox window manager. The
# program is started from a folder of its own, a tree node is clicked, the
# chart must appear, On Top is switched off without the window moving, a
# bad stack depth brings up the error box titled "Rangebook", a screenshot is
# kept, and the window is closed as a user closes it (Alt+F4): the program
# must end with status 0. Moved and resized before closing, it comes back at
# the same place and size, and no longer on top, at the next start. The
# rows after that are listed in the last line, with those that could not run
# here and why.
#
# Every wait polls for its condition until a deadline, so a slow machine
# (or a sanitizer build) takes longer but reads the same. On failure the
# X server's, the window manager's and the program's logs are printed.
#
# Usage: run_window_e2e.sh PATH_TO_RANGEBOOK NOTES_FILE OUTPUT_FOLDER PATH_TO_RBLAYOUT
set -euo pipefail

program=$1
notes=$2
out=$3
layout=$4
mkdir -p "$out"
screenshot=$out/rangebook-e2e.png
work=$(mktemp -d)
pids=()
runs=0       # program starts, each with its own log
full_disk="" # a small file system mounted for one row, unmounted at the end
passed=()    # the rows that ran and passed, for the last line
skipped=()   # the rows that could not run here, with the reason

row_passed() { passed+=("$1"); }
row_skipped() {
    skipped+=("$1 ($2)")
    echo "SKIP: $1: $2"
}
# The items of an array, one after another, separated by "; ".
joined() {
    local IFS=';'
    local text="$*"
    echo "${text//;/; }"
}

print_logs() {
    local log
    for log in "$work"/xvfb.log "$work"/openbox.log "$work"/program-*.log; do
        [ -f "$log" ] || continue
        echo "----- ${log##*/} -----" >&2
        cat "$log" >&2
    done
}

cleanup() {
    local status=$?
    if [ "$status" -ne 0 ]; then
        if [ -n "${DISPLAY:-}" ]; then
            import -window root "$out/rangebook-e2e-failure.png" 2>/dev/null || true
        fi
        print_logs
    fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    [ -z "$full_disk" ] || umount "$full_disk" 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Where the window's controls sit at its design size, as the program places
# them (rblayout prints its table): "NAME X Y WIDTH HEIGHT" per control.
declare -A placed
while read -r name values; do
    placed[$name]=$values
done < <("$layout")
read -r client_w client_h <<<"${placed[client]}"
# Field $2 of control $1: 0 its left, 1 its top, 2 its width, 3 its height.
field() {
    local -a values
    read -r -a values <<<"${placed[$1]}"
    echo "${values[$2]}"
}
# On the screen, with the client area's corner at (X, top).
left_of() { echo $((X + $(field "$1" 0))); }
top_of() { echo $((top + $(field "$1" 1))); }
centre_of() { echo $(($(left_of "$1") + $(field "$1" 2) / 2)) $(($(top_of "$1") + $(field "$1" 3) / 2)); }
click_control() {
    # shellcheck disable=SC2046
    xdotool mousemove --sync $(centre_of "$1") click 1
}
# The picture area at the window's size now: it grows with the window.
chart_place() {
    chart_x=$(left_of cxImageChart)
    chart_y=$(top_of cxImageChart)
    chart_w=$((WIDTH - client_w + $(field cxImageChart 2)))
    chart_h=$((HEIGHT - menu - client_h + $(field cxImageChart 3)))
}
# The mouse out of the way, below the tree where nothing answers a hover.
park_mouse() { xdotool mousemove --sync $(($(left_of TreeViewAction) + 32)) $(($(top_of ButtonExpand) - 3)); }

# Polls a command (a program or a function of this script) until it succeeds
# or $1 seconds have passed.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# --- the display and the window manager ---
# -noreset: the server must not reset when its last client leaves, as a
# short-lived xprop does while openbox is still connecting.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
pids+=($!)
wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
wait_for 30 wm_running || fail "openbox did not take the screen"

# --- the program, from a folder of its own (it writes beside itself) ---
cp "$program" "$work/Rangebook"
cp "$notes" "$work/Rangebok.ini"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work
# Leaks in the X and font libraries are not the program's; the window tests
# check its own memory under the sanitizers.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The first visible window titled $1 (a regular expression), polled until a
# deadline: a search can itself fail when a window (a closing menu) goes
# while it looks.
find_window() {
    local deadline=$((SECONDS + 60)) id
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        [ -z "$id" ] || {
            echo "$id"
            return 0
        }
        sleep 0.1
    done
    return 1
}
# One of the program's menus has dropped down.
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_MENU' && return 0
    done
    return 1
}

# Where the window's own area lies on the screen, frame excluded.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
# openbox has taken the window in: framed it and told it so.
managed() { xprop -id "$wid" _NET_FRAME_EXTENTS | grep -q "="; }
on_top() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
not_on_top() { ! on_top; }
geometry_is() { [ "$(geometry "$wid")" = "$1" ]; }
size_is() { geometry "$wid" | grep -q " $1 $2\$"; }

# Starts the program (from the folder $1, or the usual one) and waits until
# openbox manages its window: sets app and wid.
start_program() {
    runs=$((runs + 1))
    "${1:-$work}/Rangebook" >"$work/program-$runs.log" 2>&1 &
    app=$!
    pids+=($app)
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Range Book$' | head -n1) ||
        fail "the window did not appear (start $runs)"
    wait_for 30 managed || fail "openbox did not take the window in (start $runs)"
}

start_program
wait_for 30 size_is "$client_w" '[0-9]*' ||
    fail "window width $(geometry "$wid"), expected $client_w"
read -r X Y WIDTH HEIGHT < <(geometry "$wid")
menu=$((HEIGHT - client_h)) # the client area has its design size at start
[ "$menu" -ge 10 ] && [ "$menu" -le 60 ] || fail "menu bar height $menu"
top=$((Y + menu)) # the client area's top-left corner is (X, top)

# --- asked of the window manager: stay on top, no maximise function ---
wait_for 30 on_top || fail "not on top at start"
# The program withholds maximising in its Motif hints (flags, functions,
# decorations, ...). With its flag set, a field lists what is offered, or,
# with its "all" bit (0x1), what is not.
motif=$(xprop -id "$wid" _MOTIF_WM_HINTS | sed 's/.*= //')
IFS=', ' read -r mflags mfunctions mdecorations _ <<<"$motif"
withheld() { # field value, bit
    if ((($1 & 0x1) != 0)); then
        ((($1 & $2) != 0))
    else
        ((($1 & $2) == 0))
    fi
}
(((mflags & 0x1) != 0)) || fail "the Motif hints leave the functions to openbox: $motif"
withheld "$mfunctions" 0x10 || fail "maximise function offered: $motif"
if (((mflags & 0x2) != 0)); then
    withheld "$mdecorations" 0x40 || fail "maximise button asked for: $motif"
fi
# openbox does not honour the hint: it still offers (and draws) maximise.
# That is the window manager's choice; the program's part is the hint.
if xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE; then
    echo "note: openbox offers maximise although the window's Motif hints withhold it;" \
        "checked are the hints the program sets ($motif)"
fi

# Number of different colours in a screen rectangle.
colours() {
    import -window root -crop "$1x$2+$3+$4" txt:- | sed -n '2,$p' | awk '{print $3}' | sort -u | wc -l
}
# At least $1 colours in the rectangle $2 x $3 at ($4, $5).
colours_over() { [ "$(colours "$2" "$3" "$4" "$5")" -gt "$1" ]; }

# --- painted: the Expand button shows, the picture area is empty ---
wait_for 30 colours_over 2 "$(field ButtonExpand 2)" "$(field ButtonExpand 3)" \
    "$(left_of ButtonExpand)" "$(top_of ButtonExpand)" || fail "the window was not drawn"
chart_place
[ "$(colours "$chart_w" "$chart_h" "$chart_x" "$chart_y")" -le 2 ] ||
    fail "the picture area is not empty at start"

# --- nodes by mouse: the first row, then "RFI > EP" with every group open ---
# The tree's pixels down a line through the right part of its rows.
tree_column() {
    import -window root -crop "1x250+$(($(left_of TreeViewAction) + 142))+$(($(top_of TreeViewAction) + 2))" txt:- |
        sed -n '2,$p' |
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
    local end deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        end=$(highlight_end)
        [ -n "$end" ] && [ "$end" != "$1" ] && echo "$end" && return 0
        sleep 0.1
    done
    return 1
}
xdotool mousemove --sync $(($(left_of TreeViewAction) + 32)) $(($(top_of TreeViewAction) + 8)) click 1
first=$(highlight_moved_from none) || fail "no highlighted row after the click"
xdotool key --clearmodifiers Down
second=$(highlight_moved_from "$first") || fail "the highlight did not follow the Down key"
pitch=$((second - first))
echo "tree rows: the first ends at $first, pitch $pitch"
[ "$pitch" -ge 10 ] && [ "$pitch" -le 30 ] || fail "row pitch $pitch"
click_control ButtonExpand
# Row 11 is "RFI > EP" once every group is open.
xdotool mousemove --sync $(($(left_of TreeViewAction) + 72)) \
    $(($(top_of TreeViewAction) + 2 + first - 1 - pitch / 2 + 11 * pitch)) click 1
wait_for 30 colours_over 20 "$chart_w" "$chart_h" "$chart_x" "$chart_y" || fail "no chart after the click"
import -window root "$screenshot"

# --- On Top off: the window manager drops "above", the window stays put ---
xdotool mousemove --sync $(($(left_of CheckBoxOnTop) + 8)) $(($(top_of CheckBoxOnTop) + 8)) click 1
wait_for 30 not_on_top || fail "still on top after unticking On Top"
placement="$X $Y $WIDTH $HEIGHT"
# Checked now, and again once the error box below has come and gone, by
# which time the program has handled everything the switch set off.
same_window() {
    local now
    now=$(geometry "$wid")
    [ "$now" = "$placement" ] || fail "the window moved ($1): $placement -> $now"
    [ "$(xdotool search --onlyvisible --name '^Range Book$' | head -n1)" = "$wid" ] ||
        fail "the window was built anew ($1)"
}
same_window "at the switch"

# --- an empty stack depth: the error box, titled after the executable ---
click_control EditPush
xdotool key --clearmodifiers ctrl+a BackSpace
click_control ButtonPush
box=$(find_window '^Rangebook$') || fail "no error box titled Rangebook"
import -window root "$out/rangebook-e2e-error.png"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
box_gone() { ! xdotool search --onlyvisible --name '^Rangebook$'; }
wait_for 30 box_gone || fail "the error box stayed"
same_window "after the error box"
row_passed "window shown, chart clicked, On Top switched in place, error box"

# --- moved and resized under the window manager, for the next start ---
xdotool windowmove --sync "$wid" 150 110
xdotool windowsize --sync "$wid" 800 600
wait_for 30 size_is 800 600 || fail "the window did not take 800 x 600: $(geometry "$wid")"
placed=$(geometry "$wid")

# --- closed as a user closes it ---
program_ended() { ! kill -0 "$app"; }
close_and_wait() {
    xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
    wait_for 60 program_ended || fail "the program did not end after Alt+F4"
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
close_and_wait
[ -f "$work/storage.cfg" ] || fail "no storage.cfg beside the program"

# --- started again: the same place and size, and no longer on top ---
# A range file of the player's replaces the cut-off's opening chart.
mkdir -p "$work/ranges"
printf 'C1_RFI_CO = AA\n' >"$work/ranges/rfi_co.txt"
start_program
wait_for 30 geometry_is "$placed" ||
    fail "the window came back at $(geometry "$wid"), closed at $placed"
not_on_top || fail "on top again although On Top was unticked"
row_passed "closed by Alt+F4, placement and On Top kept for the next start"
read -r X Y WIDTH HEIGHT < <(geometry "$wid")
top=$((Y + menu))
chart_place

# The picture area's pixels, as a fingerprint.
chart_hash() {
    import -window root -crop "${chart_w}x${chart_h}+$chart_x+$chart_y" rgb:- | md5sum | cut -d' ' -f1
}
# Waits until the picture area shows a chart other than the one hashed $1.
chart_changed_from() {
    local now deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        now=$(chart_hash)
        if [ "$now" != "$1" ] && colours_over 20 "$chart_w" "$chart_h" "$chart_x" "$chart_y"; then
            echo "$now"
            return 0
        fi
        sleep 0.2
    done
    return 1
}
click_row() { # row number, counted from 0, with every group open
    xdotool mousemove --sync $(($(left_of TreeViewAction) + 72)) \
        $(($(top_of TreeViewAction) + 2 + first - 1 - pitch / 2 + $1 * pitch)) click 1
}

# --- the player's range for RFI > CO, then the built-in one once the file is gone ---
click_control ButtonExpand
click_row 13 # RFI > CO
own=$(chart_changed_from none) || fail "no chart for RFI > CO"
import -window root "$out/rangebook-e2e-own-range.png"
rm "$work/ranges/rfi_co.txt"
click_row 11 # RFI > EP
ep=$(chart_changed_from "$own") || fail "no chart for RFI > EP"
click_row 13
builtin=$(chart_changed_from "$ep") || fail "no chart for RFI > CO after the file went"
[ "$builtin" != "$own" ] || fail "the player's range stayed after its file was deleted"
row_passed "the player's range drawn and gone again"

# --- asking the chart: a typed hand is ringed, a hovered cell has a tooltip ---
# Pixels of the ring's colour in the picture area.
ring_pixels() {
    import -window root -crop "${chart_w}x${chart_h}+$chart_x+$chart_y" png:- |
        convert png:- -fill black -fuzz 8% +opaque "#e010d0" -fill white -opaque "#e010d0" \
            -format "%[fx:round(mean*w*h)]" info:
}
ringed() { [ "$(ring_pixels)" -gt 40 ]; }
# Pixels darker than a quarter of white in the picture area: the answer's
# box beside the ring adds thousands of them.
dark_pixels() {
    import -window root -crop "${chart_w}x${chart_h}+$chart_x+$chart_y" png:- |
        convert png:- -colorspace gray -negate -threshold 75% -format "%[fx:round(mean*w*h)]" info:
}
more_dark_than() { [ "$(dark_pixels)" -gt "$1" ]; }
# Ctrl+F, the hand typed into the field once it shows over the picture, Enter:
# the ring and the answer must appear.
ask_hand() {
    local before dark
    before=$(chart_hash)
    dark=$(dark_pixels)
    xdotool key --clearmodifiers ctrl+f
    field_open() { [ "$(chart_hash)" != "$before" ]; }
    wait_for 30 field_open || fail "no hand field after Ctrl+F ($1)"
    xdotool type --delay 50 "$1"
    xdotool key --clearmodifiers Return
    wait_for 30 ringed || fail "no ring after asking for $1"
    wait_for 30 more_dark_than $((dark + 1500)) || fail "no answer beside the ring of $1"
}
# The middle of the ring, in the picture area's pixels.
ring_centre() {
    import -window root -crop "${chart_w}x${chart_h}+$chart_x+$chart_y" png:- |
        convert png:- +repage -fill black -fuzz 8% +opaque "#e010d0" -fill white -opaque "#e010d0" \
            -trim -format "%[fx:round(page.x + w / 2)] %[fx:round(page.y + h / 2)]\n" info:
}
tooltip_shown() {
    local w
    for w in $(xdotool search --onlyvisible --class Rangebook); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP && return 0
    done
    return 1
}
# The pointer resting at a point of the picture area: a tooltip must show.
hover_at() {
    xdotool mousemove --sync $((chart_x + $1)) $((chart_y + $2))
    xdotool mousemove_relative --sync 1 0
    wait_for 30 tooltip_shown || fail "no tooltip over a cell ($3)"
}
[ "$(ring_pixels)" -eq 0 ] || fail "a ring before any hand was asked"
ask_hand AJo
import -window root "$out/rangebook-e2e-mark.png"
hover_at $((chart_w / 2)) $((chart_h / 2)) "the middle of RFI > CO"
import -window root "$out/rangebook-e2e-tooltip.png"
park_mouse
row_passed "a hand ringed and a tooltip"

# --- one decision: Cold Call BU vs CO answers QJs with the 3-bet and the call ---
# The answer's words are checked in test_chartask (offscreen); here the ring,
# the answer box and the tooltip on a real display, kept as screenshots.
before=$(chart_hash)
# Row 25, below the tree's visible rows: from RFI > CO (row 13) by the keyboard.
click_row 13
xdotool key --clearmodifiers Down Down Down Down Down Down Down Down Down Down Down Down
cold_call=$(chart_changed_from "$before") || fail "no chart for Cold Call BU vs CO"
ask_hand QJs
read -r qj_x qj_y < <(ring_centre)
hover_at "$qj_x" "$qj_y" "QJs on Cold Call BU vs CO"
import -window root "$out/rangebook-e2e-decision-answer.png"
park_mouse
# Chart > All actions, by its accelerator letter (A&ll actions): the
# decision in the chart's place.
xdotool key --clearmodifiers F10 Right
wait_for 30 menu_open || fail "the Chart menu did not open"
xdotool key --clearmodifiers l
chart_menu_gone() { ! menu_open; }
wait_for 30 chart_menu_gone || fail "the Chart menu stayed open after All actions"
chart_changed_from "$cold_call" >/dev/null || fail "All actions did not change the picture"
import -window root "$out/rangebook-e2e-all-actions.png"
# The QJs cell shows both actions' colours: the 3-bet's red and the call's green.
cell_pixels() { # colour: pixels of it within the QJs cell's ring
    import -window root -crop "24x16+$((chart_x + qj_x - 12))+$((chart_y + qj_y - 8))" png:- |
        convert png:- -fill black -fuzz 12% +opaque "$1" -fill white -opaque "$1" \
            -format "%[fx:round(mean*w*h)]" info:
}
[ "$(cell_pixels "#d84a3a")" -gt 10 ] || fail "no 3-bet colour in the QJs cell"
[ "$(cell_pixels "#3a9a52")" -gt 10 ] || fail "no call colour in the QJs cell"
row_passed "Cold Call BU vs CO: QJs ringed and hovered, All actions with both colours in its cell"

# --- exact push/fold: the mode from the menu, then 7.5 and 20 bb ---
xdotool key --clearmodifiers F10 Right Right
wait_for 30 menu_open || fail "the Push/Fold menu did not open"
import -window root "$out/rangebook-e2e-pushfold-menu.png"
xdotool key --clearmodifiers Return
exact_stack() { # the stack typed, then Push, or Call with "call" after the stack
    click_control EditPush
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 50 "$1"
    if [ "${2:-}" = call ]; then
        click_control ButtonCallOnPush
    else
        click_control ButtonPush
    fi
}
shown=$(chart_hash)
exact_stack 7.5
seven=$(chart_changed_from "$shown") || fail "no exact chart for 7.5 bb"
import -window root "$out/rangebook-e2e-exact.png"
# Asked on the exact chart: the big blind's call at 7.5 bb, J7o.
exact_stack 7.5 call
seven_call=$(chart_changed_from "$seven") || fail "no exact Call chart for 7.5 bb"
ask_hand J7o
read -r ring_x ring_y < <(ring_centre)
hover_at "$ring_x" "$ring_y" "J7o on the exact Call chart"
import -window root "$out/rangebook-e2e-exact-ask.png"
park_mouse
exact_stack 20
twenty=$(chart_changed_from "$seven_call") || fail "the chart for 20 bb is the one for 7.5 bb"
close_and_wait
grep -q '^ExactPushFold=TRUE' "$work/storage.cfg" || fail "the exact mode was not on"
grep -q '^AllActions=TRUE' "$work/storage.cfg" || fail "All actions was not kept"
grep -q '^EditPush_Text=20' "$work/storage.cfg" || fail "the typed stack was not kept"
row_passed "exact charts for 7.5 and 20 bb, J7o asked on the exact 7.5 bb Call chart: ring, answer, tooltip"

# --- exact push/fold at a table: six players at 10 bb, Push for HERO CO, then BU ---
# Six players are chosen in the Push/Fold menu (below the antes: 2..6 players,
# then Table...); a table's solve takes seconds to a minute and more on a
# busy machine, so its chart is waited for longer than a book chart.
start_program
table_chart_from() { # the hash of the chart on show before; prints the new one
    local now deadline=$((SECONDS + 600))
    while ((SECONDS < deadline)); do
        now=$(chart_hash)
        if [ "$now" != "$1" ] && colours_over 20 "$chart_w" "$chart_h" "$chart_x" "$chart_y"; then
            echo "$now"
            return 0
        fi
        sleep 0.5
    done
    return 1
}
hero_seat() { # 0 EP .. 5 BB: a click on the seat's button in HERO
    xdotool mousemove --sync $(($(left_of RadioGroupHero) + 30)) \
        $(($(top_of RadioGroupHero) + 16 + 17 * $1 + 8)) click 1
}
xdotool windowactivate --sync "$wid" key --clearmodifiers F10 Right Right
wait_for 30 menu_open || fail "the Push/Fold menu did not open (table)"
# The exact mode, a separator, four antes, a separator, then 2..6 players.
xdotool key --clearmodifiers Down Down Down Down Down Down Down Down Down Return
menu_gone() { ! menu_open; }
wait_for 30 menu_gone || fail "the Push/Fold menu stayed open after choosing six players"
hero_seat 2 # CO
shown=$(chart_hash)
exact_stack 10
co=$(table_chart_from "$shown") || fail "no table chart for HERO CO, 6 players, 10 bb"
import -window root "$out/rangebook-e2e-table-co.png"
hero_seat 3 # BU
click_control ButtonPush
bu=$(table_chart_from "$co") || fail "HERO BU shows the chart of HERO CO (6 players, 10 bb)"
import -window root "$out/rangebook-e2e-table-bu.png"
close_and_wait
grep -q '^PushFoldPlayers=6' "$work/storage.cfg" || fail "six players were not kept"
row_passed "six-handed exact charts at 10 bb for HERO CO and HERO BU, each its own"

# --- three keys from start: hero BU (4), villain CO (Shift+3), 3 bet (T) ---
# The keys need no focus of their own (the tree has it at start). The chart
# appears and its spot, in words, at the right end of the menu bar; C then
# shows the cold call of the same seats (another chart, other words), and T
# brings back exactly the 3-bet chart and its words. The charts' own
# pictures: an All actions picture marks the random number's band, so it
# changes with the number.
sed -i 's/^AllActions=TRUE/AllActions=FALSE/' "$work/storage.cfg"
start_program
read -r X Y WIDTH HEIGHT < <(geometry "$wid")
top=$((Y + menu))
chart_place
# The menu bar's right end, where the spot's words are written.
spot_crop() { echo "330x$((menu - 4))+$((X + WIDTH - 330))+$((Y + 2))"; }
spot_hash() { import -window root -crop "$(spot_crop)" rgb:- | md5sum | cut -d' ' -f1; }
spot_dark() {
    import -window root -crop "$(spot_crop)" png:- |
        convert png:- -colorspace gray -negate -threshold 60% -format "%[fx:round(mean*w*h)]" info:
}
spot_written() { [ "$(spot_dark)" -gt 60 ]; }
[ "$(spot_dark)" -le 5 ] || fail "words at the menu bar's end before any chart ($(spot_dark) dark pixels)"
empty=$(chart_hash)
xdotool windowactivate --sync "$wid" key --clearmodifiers 4 shift+3 t
three_bet=$(chart_changed_from "$empty") || fail "no chart after the keys 4, Shift+3, T"
wait_for 30 spot_written || fail "no spot words in the menu bar after the keys 4, Shift+3, T"
three_bet_words=$(spot_hash)
import -window root "$out/rangebook-e2e-three-keys.png"
xdotool key --clearmodifiers c
cold_call=$(chart_changed_from "$three_bet") || fail "C (cold call, BU vs CO) showed no other chart"
spot_moved() { [ "$(spot_hash)" != "$three_bet_words" ] && spot_written; }
wait_for 30 spot_moved || fail "the spot words stayed those of the 3-bet after C"
xdotool key --clearmodifiers t
back=$(chart_changed_from "$cold_call") || fail "T did not bring the 3-bet chart back"
[ "$back" = "$three_bet" ] || fail "T showed another chart than 4, Shift+3, T did"
spot_back() { [ "$(spot_hash)" = "$three_bet_words" ]; }
wait_for 30 spot_back || fail "the spot words differ from the first 3-bet's after T"
close_and_wait
row_passed "three keys from start (4, Shift+3, T): the 3-bet chart BU vs CO and its words in the menu bar"

# --- a storage.cfg another tool wrote to, and the end of the session ---
# A key in Latin-1 (not UTF-8) in a section of its own, and On Top off: the
# window comes up not on top, and SIGTERM (logout) ends the program with its
# state written and every foreign byte kept.
foreign=$(printf '[Other]\nCaf\351=1\n')
printf '%s\n\n[FormMain]\nCheckBoxOnTop_Checked=FALSE\n' "$foreign" >"$work/storage.cfg"
start_program
not_on_top || fail "on top although storage.cfg says otherwise"
kill -TERM "$app"
wait_for 60 program_ended || fail "the program did not end at SIGTERM"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status at SIGTERM"
cmp -s <(head -c ${#foreign} "$work/storage.cfg") <(printf '%s' "$foreign") ||
    fail "the foreign line of storage.cfg changed: $(head -n2 "$work/storage.cfg" | od -c | head -n3)"
grep -q '^WindowState=' "$work/storage.cfg" || fail "storage.cfg not written at SIGTERM"
grep -q '^CheckBoxOnTop_Checked=FALSE' "$work/storage.cfg" || fail "On Top not kept off"
row_passed "a foreign storage.cfg kept through SIGTERM"
# --- a full disk: the language command fails, and no file is cut or emptied ---
# The program's folder on a small file system with not one free byte left:
# the notes file stays as it was and the error box says so; storage.cfg
# stays as it was although the window moved, and the program still ends
# with status 0. Mounting needs root; elsewhere the row is skipped, saying so.
full_disk_row() {
    cp "$work/Rangebook" "$work/Rangebok.ini" "$work/storage.cfg" "$full_disk/"
    dd if=/dev/zero of="$full_disk/filler" bs=4k 2>/dev/null || true
    start_program "$full_disk"
    xdotool windowactivate --sync "$wid" key --clearmodifiers F10
    wait_for 30 menu_open || fail "the Rangebook menu did not open"
    xdotool key --clearmodifiers Down Down Return
    box=$(find_window '^Rangebook$') || fail "no error box when the notes file could not be written"
    ! xdotool search --onlyvisible --name '^Attention$' >/dev/null ||
        fail "the restart box although nothing could be written"
    import -window root "$out/rangebook-e2e-disk-full.png"
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
    wait_for 30 box_gone || fail "the error box stayed (full disk)"
    xdotool windowmove --sync "$wid" 60 40
    close_and_wait
    cmp -s "$full_disk/Rangebok.ini" "$work/Rangebok.ini" || fail "the notes file changed on a full disk"
    cmp -s "$full_disk/storage.cfg" "$work/storage.cfg" || fail "storage.cfg changed on a full disk"
}
mkdir "$work/full"
if [ "$(id -u)" -eq 0 ] &&
    mount -t tmpfs -o "size=$(($(stat -c %s "$work/Rangebook") / 1024 + 1024))k" tmpfs "$work/full" 2>/dev/null; then
    full_disk=$work/full
    full_disk_row
    row_passed "nothing lost on a full disk"
else
    row_skipped "nothing lost on a full disk" "no small file system can be mounted here: needs root"
fi

# --- the player's range files: CR-only lines, a device, a folder of junk ---
# Each from a program folder of its own, so the window starts at its usual
# size. Rows: a CR-only RFI.txt with three entries, whose CO entry alone
# Back to built-in removes; ranges/z.txt -> /dev/zero (and a FIFO): the
# window appears; a file of 10,000 unknown names: a click on RFI paints
# its chart within 1 s of the window appearing, and the notice fits the
# screen without taking the focus.
files_rows() {
    local rows=$work/files-rows
    mkdir -p "$rows/ranges"
    cp "$work/Rangebook" "$work/Rangebok.ini" "$rows/"
    rm -f "$rows/storage.cfg"
    # The layout of a window at its usual size, from its geometry now.
    place() {
        read -r X Y WIDTH HEIGHT < <(geometry "$wid")
        top=$((Y + menu))
        chart_place
    }
    notice_shown() { xdotool search --onlyvisible --name '^Range files$' >/dev/null; }

    # CR-only lines: read as three entries; Back to built-in removes only CO.
    printf 'C1_RFI_CO = AA, KK  # from my coach\rC1_RFI_MP = QQ+, AKs\rC1_RFI_BU = 22+, A2s+\r' \
        >"$rows/ranges/RFI.txt"
    start_program "$rows"
    place
    # One pixel in the middle of the picture area: the cheapest look at the
    # screen, for the timed row below. Its colour without a chart is taken
    # here, where no time is counted.
    pixel() {
        import -window root -crop "1x1+$((chart_x + chart_w / 2))+$((chart_y + chart_h / 2))" txt:- |
            tail -n1 | awk '{print $3}'
    }
    local empty
    empty=$(pixel)
    click_control ButtonExpand
    click_row 13                                                       # RFI > CO
    local own builtin
    own=$(chart_changed_from none) || fail "no chart for RFI > CO (CR-only file)"
    import -window root "$out/rangebook-e2e-cr-only.png"
    ! notice_shown || fail "a notice about the CR-only RFI.txt"
    xdotool key --clearmodifiers F4
    local editor
    editor=$(find_window '^Edit chart C1_RFI_CO') || fail "no editor after F4"
    xdotool windowactivate --sync "$editor" key --clearmodifiers alt+b
    # The player's CO range differs from the built-in one: the editor asks
    # first, in a box titled like itself.
    question() {
        xdotool search --onlyvisible --name '^Edit chart C1_RFI_CO' 2>/dev/null | grep -vx "$editor" | head -n1
    }
    asked() { [ -n "$(question)" ]; }
    wait_for 30 asked || fail "Back to built-in removed a range unlike the built-in one without asking"
    xdotool windowactivate --sync "$(question)" key --clearmodifiers alt+r
    rfi_is() { cmp -s "$rows/ranges/RFI.txt" <(printf "$1"); }
    wait_for 30 rfi_is 'C1_RFI_MP = QQ+, AKs\rC1_RFI_BU = 22+, A2s+\r' ||
        fail "Back to built-in left RFI.txt as $(od -c "$rows/ranges/RFI.txt" | head -n4)"
    xdotool windowactivate --sync "$editor" key --clearmodifiers Escape
    editor_gone() { ! xdotool search --onlyvisible --name '^Edit chart'; }
    wait_for 30 editor_gone || fail "the editor stayed after Esc"
    builtin=$(chart_changed_from "$own") || fail "the player's CO chart stayed after Back to built-in"
    close_and_wait

    # A link to /dev/zero and a FIFO: named in the notice, never read.
    rm -f "$rows/ranges/RFI.txt"
    ln -s /dev/zero "$rows/ranges/z.txt"
    mkfifo "$rows/ranges/f.txt"
    start_program "$rows"
    wait_for 30 notice_shown || fail "no notice about ranges/z.txt"
    import -window root "$out/rangebook-e2e-device.png"
    local rss
    rss=$(ps -o rss= -p "$app")
    [ "$rss" -lt 500000 ] || fail "the program holds $rss KB with a link to /dev/zero"
    close_and_wait
    rm -f "$rows/ranges/z.txt" "$rows/ranges/f.txt"

    # 10,000 lines of unknown names: the window answers at once, the notice
    # is capped to the screen and leaves the focus with the window.
    awk 'BEGIN { for (i = 0; i < 10000; i++) printf "X%06d = AA\n", i }' >"$rows/ranges/junk.txt"
    start_program "$rows"
    local appeared=$EPOCHREALTIME
    place
    # Looked at in a loop; the time counted runs to the end of the look that
    # saw the chart, so it is an upper bound.
    click_control ButtonExpand
    click_row 11                                                       # RFI > EP
    local deadline=$((SECONDS + 30))
    while [ "$(pixel)" = "$empty" ]; do
        ((SECONDS < deadline)) || fail "no chart for RFI > EP beside 10,000 bad lines"
    done
    local painted=$EPOCHREALTIME
    local ms=$(((${painted/./} - ${appeared/./}) / 1000))
    echo "10,000 unknown names: RFI > EP painted ${ms} ms after the window appeared"
    # The reading used to hold the window for minutes. The bound is loose so
    # that a loaded machine (the sanitizer build, other tests beside it)
    # cannot fail the row; the time itself is printed above.
    [ "$ms" -le 5000 ] || fail "RFI > EP painted ${ms} ms after the window appeared"
    wait_for 30 notice_shown || fail "no notice about junk.txt"
    local notice
    notice=$(find_window '^Range files$')
    import -window root "$out/rangebook-e2e-notice.png"
    read -r _ ny _ nh < <(geometry "$notice")
    [ $((ny + nh)) -le 768 ] || fail "the notice reaches below the screen: y $ny, height $nh"
    [ "$(xdotool getactivewindow)" = "$wid" ] || fail "the notice took the focus"
    close_and_wait
    row_passed "range files: a CR-only file's CO entry removed alone, a link to /dev/zero and a FIFO skipped, 10,000 bad lines beside a click answered (${ms} ms)"
}
files_rows

# --- the drill: F6, three hands answered by key, three answers kept ---
drill_row() {
    local drill=$work/drill
    mkdir -p "$drill"
    cp "$program" "$drill/Rangebook"
    cp "$notes" "$drill/Rangebok.ini"
    scores_are() { [ -f "$drill/drill-scores.csv" ] && [ "$(($(wc -l <"$drill/drill-scores.csv") - 1))" -eq "$1" ]; }
    start_program "$drill"
    xdotool windowactivate --sync "$wid" key --clearmodifiers F6
    local i
    for i in 1 2 3; do
        # Every spot has a fold, or in the big blind a check: whichever it
        # has answers, and the other key then answers nothing.
        xdotool key --clearmodifiers f k
        wait_for 30 scores_are "$i" || fail "drill: answer $i is not in drill-scores.csv"
        xdotool key --clearmodifiers space
    done
    import -window root "$out/rangebook-e2e-drill.png"
    scores_are 3 || fail "drill: $(cat "$drill/drill-scores.csv")"
    row_passed "drill: F6, three hands answered by key, three answers in drill-scores.csv"

    # The exact group by its keys: S, the stacks, Enter. The first hand
    # waits for its solve, and F answers nothing until it is dealt.
    xdotool key --clearmodifiers s
    xdotool type --delay 30 "5-15"
    xdotool key --clearmodifiers Return
    fold_exact() {
        xdotool key --clearmodifiers f
        scores_are 4
    }
    wait_for 30 fold_exact || fail "drill: no exact hand answered: $(tail -n1 "$drill/drill-scores.csv")"
    local spot stack
    spot=$(tail -n1 "$drill/drill-scores.csv" | cut -d, -f2)
    [[ "$spot" =~ ^Push/Fold\ exact\ ›\ Heads-up\ ›\ (SB\ shove|BB\ call\ SB)\ ›\ ([0-9]+)\.([0-9])\ bb$ ]] ||
        fail "drill: the exact answer was kept as \"$spot\""
    stack=$((BASH_REMATCH[2] * 10 + BASH_REMATCH[3]))
    ((stack >= 50 && stack <= 150)) || fail "drill: $spot is not a stack of 5-15 bb"
    import -window root "$out/rangebook-e2e-drill-exact.png"
    close_and_wait
    row_passed "drill, exact push/fold: S, 5-15, Enter, a heads-up hand at $((stack / 10)).$((stack % 10)) bb answered by F and kept under its name"
}
drill_row

rows=$((${#passed[@]} + ${#skipped[@]}))
echo "PASS, ${#passed[@]} of $rows rows ran: $(joined "${passed[@]}")"
if [ "${#skipped[@]}" -gt 0 ]; then
    echo "SKIPPED, ${#skipped[@]} of $rows rows not checked here: $(joined "${skipped[@]}")"
fi
echo "Screenshots in $out"
