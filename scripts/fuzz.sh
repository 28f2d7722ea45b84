#!/usr/bin/env bash
# Runs each fuzz target of build-asan/ (scripts/sanitize.sh builds them) over its committed seeds
# in fuzz/corpus/<name>/ and then on new inputs for FUZZ_SECONDS (30) seconds, all targets at
# once. A target without seeds starts from an empty corpus (its folder is made), from which the
# fuzzer grows inputs of its own. A finding fails the run; its input is written into the target's
# seed folder, so that it is committed as a regression seed once the fault is mended (the seeds run
# as tests in every build). New inputs that only add coverage stay in build-asan/fuzz-work/.
# A target that is not built, or a fuzzer that fails without an input that shows a fault, fails
# the run too, and says so: only an input kept is called a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
pids=()
names=()
failed=0
shopt -s nullglob
for source in fuzz/*_fuzzer.cpp; do
  target="$(basename "$source" .cpp)"
  name="${target%_fuzzer}"
  corpus="fuzz/corpus/$name/"
  work="build-asan/fuzz-work/$name"
  log="build-asan/fuzz-$name.log"
  if [[ ! -x "build-asan/$target" ]]; then
    failed=1
    echo "fuzz $name: not built (scripts/sanitize.sh builds build-asan/$target)"
    continue
  fi
  if [[ ! -d "$corpus" ]] || [[ -z "$(ls -A "$corpus")" ]]; then
    echo "fuzz $name: no seeds, starting from an empty corpus"
  fi
  mkdir -p "$corpus" "$work"
  # -rss_limit_mb stays below what four targets may take together on a small machine;
  # -max_len lets the project target grow inputs beyond its largest seed.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-asan/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$corpus" "$work" "$corpus" \
    >"$log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
# A pass that fuzzed nothing (no target found or none built) fails like a finding.
if ((${#pids[@]} == 0)); then
  echo "== no fuzz target ran"
  exit 1
fi
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  log="build-asan/fuzz-$name.log"
  if wait "${pids[$i]}"; then
    status=0
  else
    status=$?
  fi
  # The fuzzer names the file it kept the input of a crash, a leak, a time-out or a memory
  # overrun in.
  kept=$(grep -o 'Test unit written to .*' "$log" | sed 's/^Test unit written to //' || true)
  if [[ -n "$kept" ]]; then
    failed=1
    echo "fuzz $name: FINDING (input kept in $kept)"
    tail -60 "$log"
    continue
  fi
  if ((status != 0)); then
    failed=1
    echo "fuzz $name: the fuzzer failed (exit status $status) and kept no input: no finding"
    tail -20 "$log"
    continue
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  if [[ -z "$runs" || "$runs" == 0 ]]; then
    failed=1
    echo "fuzz $name: ran no input"
    tail -20 "$log"
    continue
  fi
  echo "fuzz $name: $runs executions, $cov, no finding"
done
exit "$failed"
