#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh             GCC, optimised, in build/
#   scripts/test.sh --clang     clang, optimised, in build-clang/, the benchmarks built too
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   --werror                    with any of these: a compiler warning fails the build (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=Release)
for option in "$@"; do
    case $option in
    --clang)
        dir=build-clang
        flags+=(-DCMAKE_CXX_COMPILER=clang++ -DRB_BUILD_BENCH=ON)
        ;;
    --sanitize)
        dir=build-asan
        flags+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRB_SANITIZE=ON)
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        ;;
    --werror) flags+=(-DRB_WERROR=ON) ;;
    *)
        echo "usage: $0 [--clang] [--sanitize] [--werror]" >&2
        exit 2
        ;;
    esac
done

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j2
