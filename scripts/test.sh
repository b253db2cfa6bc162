#!/usr/bin/env bash
# Sets up, builds and runs every test. The builds are the presets of
# CMakePresets.json:
#   scripts/test.sh             GCC, optimised, in build/            (preset release)
#   scripts/test.sh --clang     clang, optimised, in build-clang/,   (preset clang)
#                               the benchmarks built too
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer
#                               in build-asan/                       (preset sanitize)
#   --werror                    with any of these: a compiler warning fails the build (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

preset=release
extra=()
for option in "$@"; do
    case $option in
    --clang) preset=clang ;;
    --sanitize) preset=sanitize ;;
    --werror) extra+=(-DRB_WERROR=ON) ;;
    *)
        echo "usage: $0 [--clang] [--sanitize] [--werror]" >&2
        exit 2
        ;;
    esac
done

cmake --preset "$preset" "${extra[@]}"
cmake --build --preset "$preset"
ctest --preset "$preset"
