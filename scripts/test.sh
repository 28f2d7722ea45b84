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
bash scripts/setup.sh --packages
# Every part below is busy on all cores until it ends: what ends the whole is the sum of their
# work, so no core may stand idle while any part has work left. The sanitizer build and its core
# tests need nothing of build/: they start first, at a lower priority, and take what the main
# build and the tests leave (the tail of each, where a few long jobs run on alone) and a quarter
# of the cores besides: left only the tails, they were still building when the shuffled pass
# ended, and their tests then ran alone at the end. The fuzz targets wait for the build alone
# (build-asan/built is made when it is done).
mkdir -p build build-asan
rm -f build-asan/built
sanitized() {
  local start=$SECONDS status=0
  bash scripts/sanitize.sh --build-only >build-asan/build.log 2>&1 || return 2
  touch build-asan/built
  bash scripts/sanitize.sh >build-asan/tests.log 2>&1 || status=$?
  echo "== the sanitizer build and its tests took $((SECONDS - start)) s"
  return "$status"
}
# Each job in a process group of its own: a step that fails stops the script, and with it the
# whole of each job (its compilers, its test processes). Not in a session of its own: the kernel
# shares the cores between sessions first, whatever their priority, and the sanitizer build then
# held the main build up by half.
background() {
  set -m
  "$@" </dev/null &
  set +m
}
background nice -n 5 bash -c "$(declare -f sanitized); sanitized" >build-asan/steps.log 2>&1
sanitizer=$!
stop_jobs() {
  local pid
  for pid in "$sanitizer" "${benchmarks:-}"; do
    [[ -z "$pid" ]] || kill -- "-$pid" 2>/dev/null || true
  done
}
trap stop_jobs EXIT
step env KV_BENCH_LATER=1 bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# No test runs a benchmark: they are built beside the tests, at the lowest priority.
background nice -n 10 cmake --build build -j"$(nproc)" --target benchmarks >build/benchmarks.log 2>&1
benchmarks=$!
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
# The sanitizer build done (it holds the fuzz targets) or failed; its log when it failed.
sanitizer_built() {
  while [[ ! -e build-asan/built ]] && kill -0 "$sanitizer" 2>/dev/null; do
    sleep 1
  done
  if [[ ! -e build-asan/built ]]; then
    cat build-asan/build.log
    return 1
  fi
  grep '^== sanitizer build took' build-asan/build.log || true
}
# The sanitized core tests, begun once their build was done, ended; their log.
sanitizer_ended() {
  local status=0
  wait "$sanitizer" || status=$?
  cat build-asan/steps.log
  [[ ! -e build-asan/tests.log ]] || cat build-asan/tests.log
  ((status == 2)) && cat build-asan/build.log
  return "$status"
}
benchmarks_built() {
  if ! wait "$benchmarks"; then
    cat build/benchmarks.log
    return 1
  fi
}
# After the ctest pass the shuffled pass takes the cores; the fuzz targets, a core each for their
# half minute, follow it (a fuzzer given half a core tries half the inputs), beside what is left
# of the sanitized tests. Each prints its own time; the step's time is theirs together.
shuffled_sanitized_and_fuzzed() {
  local failed=0
  step shuffled || failed=1
  if step sanitizer_built; then
    step bash scripts/fuzz.sh || failed=1
  else
    failed=1
  fi
  step sanitizer_ended || failed=1
  step benchmarks_built || failed=1
  ((failed == 0))
}
step shuffled_sanitized_and_fuzzed
