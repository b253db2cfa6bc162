#!/usr/bin/env bash
# rbsolve pushfold with an ante, in a scratch charts folder: the files are
# named after the ante and the program's own ones are left alone; bad
# option values are refused with their message and the usage exit code.
#   check_rbsolve.sh RBSOLVE EQUITY_TABLE WORK_DIR
set -u
rbsolve=$1 table=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cp "$table" "$work/equity169.csv" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

"$rbsolve" pushfold --charts "$work" --threads 2 --ante 12.5% >"$work/out.txt" 2>&1 ||
    fail "pushfold --ante 12.5% exited $?: $(cat "$work/out.txt")"
for name in pushfold_ante_12.5.csv pushfold_depths_ante_12.5.csv; do
    [ "$(wc -l <"$work/$name")" -eq 170 ] || fail "$name has not 170 lines"
done
[ "$(head -1 "$work/pushfold_ante_12.5.csv")" = "hand,shove,call,shove_stacks,call_stacks" ] ||
    fail "pushfold_ante_12.5.csv header"
[ ! -e "$work/pushfold.csv" ] || fail "pushfold.csv written for an ante"
grep -q "ante 12.5%" "$work/out.txt" || fail "the summary does not name the ante"

refused() { # expected message, arguments...
    local message=$1
    shift
    "$rbsolve" "$@" >"$work/out.txt" 2>&1
    local rc=$?
    [ $rc -eq 2 ] || fail "rbsolve $* exited $rc, not 2"
    grep -qF -- "$message" "$work/out.txt" || fail "rbsolve $*: $(cat "$work/out.txt")"
}
refused "rbsolve: --threads: '2x' is not a valid integer value" pushfold --threads 2x
refused "rbsolve: --threads needs a positive number" table --threads 0
refused "rbsolve: --ante: '15%' is not one of none, 10%, 12.5%, bb" pushfold --ante 15%
refused "rbsolve: 'table' takes no option --ante" table --ante bb
refused "rbsolve: unknown command 'solve'" solve
echo "rbsolve: ante files and refused options as expected"
