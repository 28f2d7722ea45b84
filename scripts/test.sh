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
# ctest gives each test a process of its own; a shuffled pass of each test binary in few processes
# finds a test that passes only after (or only without) another. The core's tests run in one
# process; the windows' tests, most of the pass, in four, each a quarter of them shuffled. The
# processes run side by side, each into its own log, shown when it fails. The sanitizer build
# takes the cores they leave idle, at a lower priority.
shuffled() {
  local k
  start_logged build/core_tests-shuffled.log build/core_tests --gtest_shuffle --gtest_brief=1
  if [[ -x build/gui_tests ]]; then
    for ((k = 0; k < 4; ++k)); do
      start_logged "build/gui_tests-shuffled-$k.log" env GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=$k \
        build/gui_tests --gtest_shuffle --gtest_brief=1
    done
  fi
  start_logged build/sanitizer-build.log nice -n 10 bash scripts/sanitize.sh --build-only
  wait_logged
  grep '^== sanitizer build took' build/sanitizer-build.log || true
}
step shuffled
step bash scripts/sanitize.sh
step bash scripts/fuzz.sh
