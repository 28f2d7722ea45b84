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
