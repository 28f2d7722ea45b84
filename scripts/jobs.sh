# Background jobs with a log each, for the test scripts: start_logged LOG COMMAND... starts one,
# wait_logged waits for all of them and prints the log of each that failed.
KV_PIDS=()
KV_LOGS=()
start_logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  KV_PIDS+=($!)
  KV_LOGS+=("$log")
}
wait_logged() {
  local k failed=0
  for k in "${!KV_PIDS[@]}"; do
    if ! wait "${KV_PIDS[$k]}"; then
      echo "== ${KV_LOGS[$k]} failed:"
      cat "${KV_LOGS[$k]}"
      failed=1
    fi
  done
  KV_PIDS=()
  KV_LOGS=()
  return "$failed"
}
# ran_tests COMMAND... runs a test binary and fails, besides its own failures, when it ran no
# test: a filter that meets none, or a binary that lists none, would otherwise pass.
ran_tests() {
  local out status=0
  out=$(mktemp)
  "$@" >"$out" 2>&1 || status=$?
  cat "$out"
  if ! grep -Eq '^\[==========\] [1-9][0-9]* tests? from .* ran\.' "$out"; then
    echo "== no test ran: $*"
    ((status != 0)) || status=1
  fi
  rm -f "$out"
  return "$status"
}
# test_groups BINARY GROUPS [COSTS] prints at most GROUPS --gtest_filter values, one a line, that
# split the binary's tests into groups of about the same time: the longest first, each into the
# group least loaded yet. The times are those of ctest's last pass (COSTS, its cost file); a test
# it has not timed counts as a short one. Split by index, a few long tests met in one group and
# held the whole pass up for it. The suites named in SKIP (a file, one a line, "#" for comments)
# are left out; FILTER (a --gtest_filter value) keeps only the tests it names.
test_groups() {
  local bin=$1 groups=$2 costs=${3:-} skip=${4:-/dev/null} filter=${5:-*}
  [[ -n "$costs" && -f "$costs" ]] || costs=/dev/null
  "$bin" --gtest_list_tests --gtest_filter="$filter" 2>/dev/null | awk -v groups="$groups" -v skipfile="$skip" '
    BEGIN { while ((getline line < skipfile) > 0) if (line ~ /^[^#]/) skips[++nskips] = line "." }
    # A cost line: the name (a parameterised test adds its parameter after "#"), its runs and
    # its mean time.
    FILENAME != "-" { if (NF >= 3 && $(NF - 1) > 0 && !($1 in cost && cost[$1] > $NF)) cost[$1] = $NF; next }
    /^[^ ]/ { suite = $1; next }
    /^  / { name = suite $1; for (i = 1; i <= nskips; ++i) if (index(name, skips[i]) == 1) next
            n++; names[n] = name; t[n] = (name in cost) ? cost[name] : 0.2 }
    END {
      # The longest first (a simple insertion sort: a binary holds a few thousand tests at most).
      for (i = 1; i <= n; ++i) order[i] = i
      for (i = 2; i <= n; ++i) {
        k = order[i]
        for (j = i - 1; j >= 1 && t[order[j]] < t[k]; --j) order[j + 1] = order[j]
        order[j + 1] = k
      }
      for (g = 1; g <= groups; ++g) load[g] = 0
      for (i = 1; i <= n; ++i) {
        best = 1
        for (g = 2; g <= groups; ++g) if (load[g] < load[best]) best = g
        load[best] += t[order[i]]
        filter[best] = filter[best] (filter[best] == "" ? "" : ":") names[order[i]]
      }
      for (g = 1; g <= groups; ++g) if (filter[g] != "") print filter[g]
    }' "$costs" -
}
