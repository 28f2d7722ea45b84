#!/usr/bin/env bash
# Runs each fuzz target of build-asan/ (scripts/sanitize.sh builds them) over its committed seeds
# in fuzz/corpus/<name>/ and then on new inputs for FUZZ_SECONDS (30) seconds, all targets at
# once. A finding fails the run; its input is written into the target's seed folder, so that it
# is committed as a regression seed once the fault is mended (the seeds run as tests in every
# build). New inputs that only add coverage stay in build-asan/fuzz-work/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
pids=()
names=()
for corpus in fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  work="build-asan/fuzz-work/$name"
  mkdir -p "$work"
  # -rss_limit_mb stays below what four targets may take together on a small machine;
  # -max_len lets the project target grow inputs beyond its largest seed.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-asan/${name}_fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$corpus" "$work" "$corpus" \
    >"build-asan/fuzz-$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
# A pass that fuzzed nothing (no corpus found, a target that ran no input) fails like a finding.
if ((${#pids[@]} == 0)); then
  echo "== no fuzz target ran"
  exit 1
fi
failed=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-asan/fuzz-$name.log" | grep -o '[0-9]*$' || true)
    cov=$(grep -o 'cov: [0-9]*' "build-asan/fuzz-$name.log" | tail -1 || true)
    if [[ -z "$runs" || "$runs" == 0 ]]; then
      failed=1
      echo "fuzz $name: ran no input"
      tail -20 "build-asan/fuzz-$name.log"
      continue
    fi
    echo "fuzz $name: $runs executions, $cov, no finding"
  else
    failed=1
    echo "fuzz $name: FINDING (input kept in fuzz/corpus/$name/)"
    tail -60 "build-asan/fuzz-$name.log"
  fi
done
exit "$failed"
