#!/usr/bin/env bash
# Installs what is needed, builds Emberwild (Release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target emberwild
exec build/release/emberwild "$@"
