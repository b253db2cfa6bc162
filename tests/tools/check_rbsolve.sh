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
refused "rbsolve: --threads needs a positive number" equitytable --threads 0
refused "rbsolve: --ante: '15%' is not one of none, 10%, 12.5%, bb" pushfold --ante 15%
refused "rbsolve: 'equitytable' takes no option --ante" equitytable --ante bb
refused "rbsolve: a stack cannot be negative: -5" table --stacks 10,-5,10
refused "rbsolve: the payouts add up to 80, not 100" table --stacks 10,10,10 --payouts 50,30
refused "rbsolve: 3 places paid but only 2 players" table --players 2 --stacks 10 --payouts 50,30,20
refused "rbsolve: --stacks gives 3 stacks for 4 players" table --players 4 --stacks 10,10,10
refused "rbsolve: table needs --stacks" table --players 6
refused "rbsolve: --seed needs a positive number" table --stacks 10,10,10 --seed 0
refused "rbsolve: 'pushfold' takes no option --seed" pushfold --seed 3
refused "rbsolve: unknown command 'solve'" solve
# A heads-up table: every strategy printed, the accuracy, the CSV file.
"$rbsolve" table --charts "$(dirname "$table")" --stacks 10,10 --csv "$work/table.csv" \
    >"$work/out.txt" 2>&1 || fail "table exited $?: $(cat "$work/out.txt")"
grep -q "^SB shove .*% of hands" "$work/out.txt" || fail "table: no SB shove line"
grep -q "^BB call SB .*% of hands" "$work/out.txt" || fail "table: no BB call line"
grep -q "^accuracy: the largest gain from deviating is" "$work/out.txt" || fail "table: no accuracy"
[ "$(wc -l <"$work/table.csv")" -eq 3 ] || fail "table.csv has not 3 lines"
echo "rbsolve: ante files and refused options as expected"
