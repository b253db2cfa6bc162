#!/usr/bin/env bash
# Sets up, builds and starts Range Book.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target Rangebook
exec build/bin/Rangebook
