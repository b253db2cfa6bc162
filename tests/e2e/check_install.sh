#!/usr/bin/env bash
# "cmake --install" lays the program and its notes file side by side in one
# folder (installed into a folder the player owns, the program runs portable
# and keeps its files there), with a menu entry that starts it from there and
# the icon in every size.
#
# Usage: check_install.sh BUILD_FOLDER
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
program=$(find "$prefix" -name Rangebook -type f -perm -u+x)
[ -n "$program" ] || fail "no program installed"
folder=$(dirname "$program")
[ -f "$folder/Rangebok.ini" ] || fail "no notes file beside $program"
cmp -s "$folder/Rangebok.ini" "$(dirname "$0")/../../data/Rangebok.ini" || fail "the notes file differs"
if [ "$(uname)" = Linux ]; then
    entry=$prefix/share/applications/Rangebook.desktop
    [ -f "$entry" ] || fail "no menu entry"
    grep -qx "Exec=\"$program\"" "$entry" || fail "the menu entry does not start $program"
    grep -qx "Icon=rangebook" "$entry" || fail "the menu entry names no icon"
    for size in 16 32 48 64 256; do
        [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/rangebook.png" ] || fail "no ${size}px icon"
    done
    ls "$prefix"/share/metainfo/*.metainfo.xml >/dev/null 2>&1 || fail "no AppStream metadata"
fi
echo "PASS: $program beside its notes file"
