#!/usr/bin/env bash
# Builds everything and runs every test (core headless, windows offscreen), then, side by side,
# each test binary once more with its tests in a random order, the core under the address and
# undefined-behaviour sanitizers, and each fuzz target for half a minute. Each step's time is
# printed, so a CI log shows where its minutes go.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
# A step's time is printed whether it passes or fails; its status is its own.
step() {
  local start=$SECONDS status=0
  "$@" || status=$?
  echo "== $* took $((SECONDS - start)) s"
  return "$status"
}
echo "== $(nproc) cores, $(($(grep MemTotal /proc/meminfo | grep -o "[0-9]*") / 1048576)) GiB"
step bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# The sanitizer build needs none of the tests: it builds from here, at a lower priority, on the
# cores the tests leave idle (the tail of each pass, where a few long tests run on alone).
nice -n 10 bash scripts/sanitize.sh --build-only >build/sanitizer-build.log 2>&1 &
sanitizer_build=$!
trap 'kill "$sanitizer_build" 2>/dev/null || true' EXIT
step ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)"
# ctest gives each test a process of its own; a shuffled pass of each test binary in few processes
# finds a test that passes only after (or only without) another. The core's tests run in two
# processes; the windows' tests, most of the pass, in groups of about the same time by ctest's
# costs, each shuffled, two cores left to the core's processes. The
# processes run side by side, each into its own log, shown when it fails. The long walks over
# every window (tests/LongWalks.txt), each on a project and main window of its own and together
# most of the windows' time, run in the ctest pass only: twice, they held CI over ten minutes. A
# process that ran no test fails.
shuffled() {
  local k=0 filter groups=$(($(nproc) > 3 ? $(nproc) - 2 : 1))
  # The core's tests, alone over a minute, held the whole pass up for the windows' groups: on a
  # machine of more cores they run in two processes of about the same time.
  if (($(nproc) > 3)); then
    while IFS= read -r filter; do
      start_logged "build/core_tests-shuffled-$k.log" ran_tests build/core_tests --gtest_shuffle \
        --gtest_brief=1 --gtest_filter="$filter"
      k=$((k + 1))
    done < <(test_groups build/core_tests 2 build/Testing/Temporary/CTestCostData.txt)
  fi
  ((k > 0)) || start_logged build/core_tests-shuffled.log ran_tests build/core_tests \
    --gtest_shuffle --gtest_brief=1
  k=0
  if [[ -x build/gui_tests ]]; then
    while IFS= read -r filter; do
      start_logged "build/gui_tests-shuffled-$k.log" ran_tests build/gui_tests --gtest_shuffle \
        --gtest_brief=1 --gtest_filter="$filter"
      k=$((k + 1))
    done < <(test_groups build/gui_tests "$groups" build/Testing/Temporary/CTestCostData.txt \
      tests/LongWalks.txt)
    # A binary that cannot list its tests fails here, whole, rather than pass with none run.
    ((k > 0)) || start_logged build/gui_tests-shuffled-0.log ran_tests build/gui_tests \
      --gtest_shuffle
  fi
  wait_logged
}
sanitizer_built() {
  if ! wait "$sanitizer_build"; then
    cat build/sanitizer-build.log
    return 1
  fi
  grep '^== sanitizer build took' build/sanitizer-build.log || true
}
# After the ctest pass three parts share the cores: the shuffled pass; the sanitized core tests,
# started as soon as the sanitizer build is done; and the fuzz targets, a core each for their half
# minute, started when the shuffled pass has left its cores (a fuzzer given half a core tries half
# the inputs). One after the other, each part's tail left most cores idle. Each prints its own
# time; the step's time is theirs together.
shuffled_sanitized_and_fuzzed() {
  local failed=0 shuffled_pid built=1
  step shuffled >build/shuffled.log 2>&1 &
  shuffled_pid=$!
  step sanitizer_built || built=0
  ((built)) && start_logged build/sanitized.log step bash scripts/sanitize.sh
  wait "$shuffled_pid" || failed=1
  cat build/shuffled.log
  ((built)) && start_logged build/fuzzed.log step bash scripts/fuzz.sh
  wait_logged || failed=1
  ((failed || !built)) || cat build/sanitized.log build/fuzzed.log
  ((failed == 0 && built))
}
step shuffled_sanitized_and_fuzzed
