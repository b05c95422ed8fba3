#!/usr/bin/env bash
# Runs clang-tidy's focused checks over the sources, using the Release build's compile commands.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/release/compile_commands.json ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
find src -name '*.cpp' -not -path '*/backend_*' -print0 |
  xargs -0 -n 8 -P "$(nproc)" clang-tidy -p build/release --quiet 2>/dev/null
