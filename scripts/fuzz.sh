#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for a bounded time: the
# window-state restore path (fuzz_storage), the notes file, read against
# its own writes (fuzz_notes), and a range file, read, one entry written or
# removed, and read again (fuzz_ranges), and the drill's score file, read
# against its writing (fuzz_scores).
#   scripts/fuzz.sh [seconds]   default 60
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds="${1:-60}"
cmake --preset fuzz -DRB_FUZZ_SECONDS="$seconds"
cmake --build --preset fuzz --target fuzz_storage fuzz_notes fuzz_ranges fuzz_scores
ctest --test-dir build-fuzz -R '^fuzz_' --output-on-failure
# How many inputs each target tried.
awk '/Testing: fuzz_/ {name = $3} /^Done [0-9]+ runs/ {print name ": " $0}' \
    build-fuzz/Testing/Temporary/LastTest.log
