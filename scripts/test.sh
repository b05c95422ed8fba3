#!/usr/bin/env bash
# Builds Emberwild and runs every test: the Release build, then the AddressSanitizer +
# UndefinedBehaviorSanitizer build. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

JOBS="${JOBS:-$(nproc)}"
status=0

run_suite() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" --timeout 600) || status=1
}

echo "== Release build and tests =="
run_suite build/release -DCMAKE_BUILD_TYPE=Release

if [ "${EW_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests =="
  # Benchmarks are not built under the sanitizers: their figures would mean nothing there.
  # leak checks are on by default; the GL tests turn them off for the driver's own allocations
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DEW_SANITIZE=ON -DEW_BUILD_BENCH=OFF
fi

exit $status
