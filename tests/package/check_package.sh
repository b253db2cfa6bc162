#!/usr/bin/env bash
# The Debian package, as a player meets it: "cpack -G DEB" builds it, lintian
# finds no error in it, the menu entry and the AppStream metadata validate;
# "dpkg -i" installs it; an ordinary user starts the installed program from
# the menu entry's command under Xvfb with openbox, switches the notes to
# English through the menu (F10), answers "Restart Range Book.", resizes the
# window and closes it. The notes file and storage.cfg must then be in that
# user's config folder, with the new language and the window's size, and
# nothing beside the installed program. Removing and purging the package
# must leave the player's files where they are.
#
# Needs root (dpkg -i); elsewhere it is skipped (status 77).
# Usage: check_package.sh BUILD_FOLDER OUTPUT_FOLDER
set -euo pipefail

build=$(cd "$1" && pwd)
out=$2
package=rangebook
player=rbplayer
appdir=/usr/lib/rangebook

skip() {
    echo "SKIP: $*"
    exit 77
}
[ "$(uname)" = Linux ] || skip "Debian packages are a Linux matter"
command -v dpkg >/dev/null || skip "no dpkg on this machine"
[ "$(id -u)" -eq 0 ] || skip "installing a package with dpkg needs root"

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.txt
work=$(mktemp -d)
chmod 755 "$work"
pids=()
created_player=false

cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    dpkg -P "$package" >/dev/null 2>&1 || true
    $created_player && userdel -r "$player" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$out/package-failure.png" 2>/dev/null || true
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

# --- the package, and what the Debian and desktop tools say of it ---
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
    fail "cpack: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/cpack/${package}_*.deb)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no Qt dependency found by dpkg-shlibdeps"

lintian --pedantic --display-info "$deb" >"$out/lintian.txt" 2>&1 || true
grep -v 'running with root privileges' "$out/lintian.txt" || true
grep -q '^E:' "$out/lintian.txt" && fail "lintian reports errors"
dpkg-deb -x "$deb" "$work/contents"
desktop-file-validate "$work/contents/usr/share/applications/Rangebook.desktop" \
    >"$out/desktop-file-validate.txt" 2>&1 || fail "desktop entry: $(cat "$out/desktop-file-validate.txt")"
appstreamcli validate --no-net "$work"/contents/usr/share/metainfo/*.metainfo.xml \
    >"$out/appstreamcli.txt" 2>&1 || fail "AppStream metadata: $(cat "$out/appstreamcli.txt")"
grep -q "release version=\"$version\"" "$work"/contents/usr/share/metainfo/*.metainfo.xml ||
    fail "the AppStream release is not $version"

# --- installed ---
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
for file in "$appdir/Rangebook" "$appdir/Rangebok.ini" /usr/share/applications/Rangebook.desktop \
    /usr/share/icons/hicolor/48x48/apps/rangebook.png /usr/share/doc/$package/copyright \
    /usr/share/doc/$package/changelog.gz; do
    [ -e "$file" ] || fail "not installed: $file"
done
command=$(sed -n 's/^Exec=//p' /usr/share/applications/Rangebook.desktop | tr -d '"')
[ "$command" = "$appdir/Rangebook" ] || fail "the menu entry starts $command"

# --- an ordinary user, with a home of its own ---
if ! id "$player" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/sh "$player"
    created_player=true
fi
home=$(getent passwd "$player" | cut -d: -f6)
config=$home/.config/Rangebook
rm -rf "$config"
runtime=$work/runtime
install -d -m 700 -o "$player" -g "$player" "$runtime"

# --- the display and the window manager ---
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -ac 3>"$work/display" \
    2>"$work/xvfb.log" &
pids+=($!)
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start"

# --- the player starts the program, as the menu entry does ---
setpriv --reuid="$player" --regid="$player" --init-groups \
    env -i HOME="$home" USER="$player" LOGNAME="$player" PATH=/usr/bin:/bin \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
    "$command" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Range Book$' | head -n1) ||
    fail "the window did not appear: $(cat "$work/program.log")"
[ "$(ps -o user= -p "$app")" = "$player" ] || fail "the program does not run as $player"

# Menu "Rangebook" > "Сomments in English" (its C is Cyrillic), by keyboard.
xdotool windowactivate --sync "$wid"
xdotool key --clearmodifiers F10
# The open menu is a second visible window of the program.
wait_for 50 sh -c "[ \$(xdotool search --onlyvisible --pid $app | wc -l) -ge 2 ]" ||
    fail "F10 opened no menu"
xdotool key --clearmodifiers Down Down
import -window root "$out/package-menu.png"
xdotool key --clearmodifiers Return
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Attention$' | head -n1) || {
    xdotool search --onlyvisible --name '^Rangebook$' >/dev/null 2>&1 &&
        fail "an error box instead of the restart box (see package-failure.png)"
    fail "no box after choosing English: $(cat "$work/program.log")"
}
import -window root "$out/package-restart-box.png"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
wait_for 50 sh -c "! xdotool search --onlyvisible --name '^Attention$'" || fail "the box stayed"

# A size of the player's own, then closed as a user closes it.
size() { xwininfo -id "$wid" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}'; }
xdotool windowsize --sync "$wid" 800 600
wait_for 50 sh -c "xwininfo -id $wid | grep -q 'Width: 800'" || fail "the window kept its size"
read -r width height < <(size)
xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end after Alt+F4"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/program.log")"

# --- the player's files, in the player's config folder ---
notes=$config/Rangebok.ini
storage=$config/storage.cfg
[ -f "$notes" ] || fail "no notes file in $config"
[ -f "$storage" ] || fail "no storage.cfg in $config"
cp "$notes" "$out/player-Rangebok.txt"
cp "$storage" "$out/player-storage.txt"
[ "$(stat -c %U "$notes")" = "$player" ] && [ "$(stat -c %U "$storage")" = "$player" ] ||
    fail "the player's files do not belong to $player"
grep -qx 'CurLang=EnglishLng' "$notes" || fail "the language was not switched: $(grep CurLang "$notes")"
# The rest of the notes is the shipped file's.
diff <(grep -v '^CurLang=' "$appdir/Rangebok.ini") <(grep -v '^CurLang=' "$notes") >/dev/null ||
    fail "the notes differ from the shipped ones beyond the language"
stored() { sed -n "s/^$1=//p" "$storage" | tr -d '\r'; }
left=$(stored NormalLeft) top=$(stored NormalTop) right=$(stored NormalRight) bottom=$(stored NormalBottom)
[ -n "$left" ] && [ -n "$bottom" ] || fail "no window placement in storage.cfg"
[ $((right - left)) -eq "$width" ] && [ $((bottom - top)) -eq "$height" ] ||
    fail "storage.cfg keeps $((right - left)) x $((bottom - top)), the window was $width x $height"
grep -q '^CheckBoxOnTop_Checked=' "$storage" || fail "no On Top state in storage.cfg"
[ "$(ls -A "$appdir")" = "$(printf 'Rangebok.ini\nRangebook')" ] ||
    fail "files written beside the installed program: $(ls -A "$appdir")"
# The shipped notes name no language (a first start takes the desktop's):
# a line there would have been written into the installed program's file.
! grep -q '^CurLang=' "$appdir/Rangebok.ini" || fail "the shipped notes were changed"

# --- removed, then purged: the player's files stay ---
for how in -r -P; do
    dpkg "$how" "$package" >>"$work/dpkg.log" 2>&1 || fail "dpkg $how: $(cat "$work/dpkg.log")"
    [ ! -e "$appdir/Rangebook" ] && [ ! -e /usr/share/applications/Rangebook.desktop ] ||
        fail "dpkg $how left the program installed"
    cmp -s "$notes" "$out/player-Rangebok.txt" && cmp -s "$storage" "$out/player-storage.txt" ||
        fail "dpkg $how touched the player's files"
done
echo "PASS: $(basename "$deb") lintian-clean and valid, installed, run by $player" \
    "(English chosen, ${width}x$height kept in $config), removed with the player's files kept"
