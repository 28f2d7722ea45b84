#!/usr/bin/env bash
# Builds everything with clang under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there (windows offscreen). The same tree holds the fuzz targets,
# linked with libFuzzer; scripts/fuzz.sh runs them. setup.sh has installed clang.
set -euo pipefail
cd "$(dirname "$0")/.."
# -fsanitize=fuzzer-no-link gives the libFuzzer targets the coverage of the whole core; the tests
# carry the same instrumentation at little cost, so one build serves both.
flags="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link"
flags+=" -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DKV_BUILD_BENCH=OFF -DKV_FUZZ_ENGINE=ON >/dev/null
start=$SECONDS
cmake --build build-asan -j"${JOBS:-$(nproc)}"
echo "== sanitizer build took $((SECONDS - start)) s"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j"${JOBS:-$(nproc)}"
