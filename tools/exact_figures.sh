#!/usr/bin/env bash
# Prints `kv_run --exact` of the templates, validation cases 600 and 900 and every project under
# tests/data, one project after the other under a header with its path, so the texts of two
# builds or two branches can be compared with diff.
#
#   tools/exact_figures.sh [BUILD_FOLDER] > figures.txt     (default: ./build)
set -uo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$src/build}" && pwd)"
run="$build/kv_run"
[[ -x "$run" ]] || { echo "exact_figures.sh: no kv_run in $build" >&2; exit 2; }
# Each project runs from its start folder: the validation cases name the sky file the build
# converted into its validation folder by a path relative to it.
projects=()
for f in "$src"/Templates/template*.kvd; do projects+=("$f|$src"); done
for n in 600 900; do
  projects+=("$src/validation/standard-140/case$n.kvd|$build/validation")
done
while IFS= read -r f; do projects+=("$f|$src"); done < <(find "$src/tests/data" -name '*.kvd' | LC_ALL=C sort)
for p in "${projects[@]}"; do
  file="${p%%|*}"
  start="${p#*|}"
  echo "=== ${file#"$src"/}"
  (cd "$start" && "$run" --exact "$file" .) 2>&1
  echo "=== exit status $?"
done
