#!/usr/bin/env bash
# Builds the core and its tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs them there. The same tree holds the fuzz targets, linked with
# libFuzzer; scripts/fuzz.sh runs them. setup.sh has installed clang.
#
# The windows and their tests join with KV_SANITIZE_GUI=1: they double the build and the run,
# so CI checks the core (every model, file and physics rule) under the sanitizers, and a change
# to the windows is checked with KV_SANITIZE_GUI=1 before it lands. With --build-only it builds
# and stops (scripts/test.sh builds beside the shuffled pass). The core compiles a dozen sources
# to a unit, as CI's build does, so a name two sources define alike shows here before CI.
# KV_SANITIZE_FILTER (a --gtest_filter value) checks only the tests it names, the ones a change
# touches: only the test binaries are built then, and the fuzz seeds are left to the whole pass.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
gui=OFF
[[ "${KV_SANITIZE_GUI:-0}" == 1 ]] && gui=ON
# -fsanitize=fuzzer-no-link gives the libFuzzer targets the coverage of the whole core; the tests
# carry the same instrumentation at little cost, so one build serves both.
flags="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link"
flags+=" -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DKV_BUILD_BENCH=OFF -DKV_BUILD_GUI="$gui" -DKV_FUZZ_ENGINE=ON -DKV_UNITY_BUILD=ON >/dev/null
jobs="${JOBS:-$(nproc)}"
only="${KV_SANITIZE_FILTER:-}"
bins=(core_tests)
[[ "$gui" == ON ]] && bins+=(gui_tests)
targets=()
[[ -n "$only" ]] && targets=(--target "${bins[@]}")
start=$SECONDS
cmake --build build-asan -j"$jobs" "${targets[@]}"
echo "== sanitizer build took $((SECONDS - start)) s"
[[ "${1:-}" == --build-only ]] && exit 0
export QT_QPA_PLATFORM=offscreen
export KV_SOURCE_DIR="$PWD"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each test binary runs in twice as many groups as there are cores, each group one process with
# its tests shuffled: a process per test would start the binary a thousand times over. The groups
# are of about the same time by the costs of the last ctest pass in build/, where there is one;
# a group a core runs at a time, the next starting as one ends. The sanitizers slow some tests
# (those that read and write a file line by line) six times over and others twice: a group a
# core, all started at once, ended minutes apart, the last ones alone. A group that ran no test
# fails.
group() {
  cd build-asan && ran_tests "./$1" --gtest_shuffle --gtest_brief=1 --gtest_filter="$2"
}
failed=0
groups=0
for bin in "${bins[@]}"; do
  i=0
  while IFS= read -r filter; do
    while (($(jobs -rp | wc -l) >= jobs)); do
      sleep 0.2
    done
    start_logged "build-asan/$bin-group-$i.log" group "$bin" "$filter"
    i=$((i + 1))
  done < <(test_groups "build-asan/$bin" $((2 * jobs)) build/Testing/Temporary/CTestCostData.txt \
             /dev/null "${only:-*}")
  # A binary that cannot list its tests fails here, whole, rather than pass with none run; one
  # the filter names no test of has nothing to check, but a filter that names none at all fails.
  ((i > 0)) || [[ -n "$only" ]] || start_logged "build-asan/$bin-group-0.log" group "$bin" "*"
  groups=$((groups + i))
done
((groups > 0)) || { echo "== no test matches the filter: $only"; exit 1; }
wait_logged || failed=1
[[ -n "$only" ]] && exit "$failed"
ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs" -R '^FuzzSeeds\.'
exit "$failed"
