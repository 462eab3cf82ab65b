#!/usr/bin/env bash
# run_sample.sh ROOT BUILD NAME PATTERN...
# Runs the sample NAME the way scripts/start.sh does without a display (a copy in a scratch folder,
# the sample's workspace files, build/bin/kovari_offscreen) for 300 simulated seconds, then checks
# that every PATTERN (a path glob below the workspace) matches at least one file and that each file
# it matches holds a header and at least one row, and runs the sample's own check if it has one.
# PATTERN@COLUMN also asks that some row of the matched files holds a value above 0 in the column of
# that heading (the model showed itself).
set -euo pipefail
root="$1" build="$2" name="$3"
shift 3
source "$root/scripts/samples.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/kovari-sample-$name.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
network="$(kova_prepare_sample "$root" "$build" "$name" "$scratch")"
workspace="$scratch/workspace"
QT_QPA_PLATFORM=offscreen "$build/bin/kovari_offscreen" "$network" --period 300 --workspace "$workspace" \
  >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; echo "the run of $name failed"; exit 1; }
status=0
shopt -s nullglob globstar
for wanted in "$@"; do
  pattern="${wanted%%@*}"
  column=""
  [ "$wanted" != "$pattern" ] && column="${wanted#*@}"
  files=("$workspace"/$pattern)
  if [ "${#files[@]}" -eq 0 ]; then
    echo "$name: no file matches $pattern"
    status=1
    continue
  fi
  for file in "${files[@]}"; do
    lines="$(wc -l <"$file")"
    if [ "$lines" -lt 2 ]; then
      echo "$name: ${file#"$workspace"/} has $lines line(s), no rows"
      status=1
    fi
  done
  if [ -n "$column" ]; then
    # The largest value of the column over the rows of every matched file (CSV, UTF-8 headings).
    largest="$(/usr/bin/python3 - "$column" "${files[@]}" <<'PY'
import csv, sys
column, top = sys.argv[1], None
for path in sys.argv[2:]:
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if not rows or column not in rows[0]:
        continue
    at = rows[0].index(column)
    for row in rows[1:]:
        try:
            value = float(row[at])
        except (IndexError, ValueError):
            continue
        top = value if top is None else max(top, value)
print("none" if top is None else top)
PY
)"
    if [ "$largest" = none ] || ! /usr/bin/python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > 0 else 1)' "$largest"; then
      echo "$name: $pattern: no row with $column above 0 (largest: $largest)"
      status=1
      continue
    fi
    echo "$name: $pattern: $column reaches $largest"
  fi
  echo "$name: $pattern: ${#files[@]} file(s) with rows"
done
# A sample with a check of its own (tests/samples/check_NAME.py) has its run's result folder and
# its network file read back by it.
check="$root/tests/samples/check_$name.py"
if [ -f "$check" ]; then
  folder="$(find "$workspace/SimuResult" -mindepth 2 -maxdepth 2 -type d | sort | tail -n 1)"
  /usr/bin/python3 "$check" "$folder" "$network" || status=1
fi
if [ "$status" -ne 0 ]; then
  echo "files of the run:"
  (cd "$workspace" && find SimuResult* -type f | sort)
fi
exit "$status"
