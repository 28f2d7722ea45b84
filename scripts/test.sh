#!/usr/bin/env bash
# Builds everything and runs every test (core headless, windows offscreen), then the same under
# the address and undefined-behaviour sanitizers, then each fuzz target for half a minute. Each
# step's time is printed, so a CI log shows where its minutes go.
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local start=$SECONDS
  "$@"
  echo "== $* took $((SECONDS - start)) s"
}
step bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
step ctest --test-dir build --output-on-failure -j"$(nproc)"
step bash scripts/sanitize.sh
step bash scripts/fuzz.sh
