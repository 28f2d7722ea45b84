#!/usr/bin/env bash
# Builds everything and runs every test (core headless, windows offscreen), then each test binary
# once more with its tests in a random order, then the core under the address and
# undefined-behaviour sanitizers, then each fuzz target for half a minute. Each step's time is
# printed, so a CI log shows where its minutes go.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
step() {
  local start=$SECONDS
  "$@"
  echo "== $* took $((SECONDS - start)) s"
}
step bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
step ctest --test-dir build --output-on-failure -j"$(nproc)"
# ctest gives each test a process of its own; one shuffled pass of each test binary in a single
# process finds a test that passes only after (or only without) another. The binaries run side by
# side, each into its own log, shown when it fails. The sanitizer build takes the cores they leave
# idle, at a lower priority.
shuffled() {
  local bin
  for bin in build/core_tests build/gui_tests; do
    [[ -x "$bin" ]] && start_logged "$bin-shuffled.log" "$bin" --gtest_shuffle --gtest_brief=1
  done
  start_logged build/sanitizer-build.log nice -n 10 bash scripts/sanitize.sh --build-only
  wait_logged
  grep '^== sanitizer build took' build/sanitizer-build.log || true
}
step shuffled
step bash scripts/sanitize.sh
step bash scripts/fuzz.sh
