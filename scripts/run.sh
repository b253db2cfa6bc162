#!/usr/bin/env bash
# Sets up, builds and starts Range Book.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target Rangebook
exec build/bin/Rangebook
