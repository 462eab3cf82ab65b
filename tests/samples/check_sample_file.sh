#!/usr/bin/env bash
# check_sample_file.sh ROOT BUILD NAME
# The committed examples/NAME.kova against what the sample builders make now
# (build/bin/kovari_make_samples NAME): every table holds as many rows in both, and the same rows
# but for the times a save stamps (the log row's, the network row's, an object's creation time),
# so a change to a builder that is not followed by writing the sample again is seen.
set -euo pipefail
root="$1" build="$2" name="$3"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/kovari-sample-file-$name.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=offscreen "$build/bin/kovari_make_samples" "$name" "$scratch/made.kova" >/dev/null
counts() {
  local file="$1" table
  for table in $(sqlite3 "$file" "select name from sqlite_master where type = 'table' order by name"); do
    echo "$table $(sqlite3 "$file" "select count(*) from \"$table\"")"
  done
}
# Every table's rows in a fixed order, the stamped times (ISO date and time, a 14-digit stamp or
# milliseconds since 1970 ending a row) as TIME.
rows() {
  local file="$1" table
  for table in $(sqlite3 "$file" "select name from sqlite_master where type = 'table' order by name"); do
    echo "== $table"
    sqlite3 "$file" "select * from \"$table\"" |
      sed -E 's/20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9:.]+/TIME/g; s/\|(20[0-9]{12}|1[0-9]{12})$/|TIME/' | LC_ALL=C sort
  done
}
write_again="write it again with: QT_QPA_PLATFORM=offscreen build/bin/kovari_make_samples $name examples/$name.kova"
if ! diff <(counts "$root/examples/$name.kova") <(counts "$scratch/made.kova") >"$scratch/diff"; then
  echo "examples/$name.kova differs from what the builders make now (table, rows: < shipped, > made);"
  echo "$write_again"
  cat "$scratch/diff"
  exit 1
fi
if ! diff <(rows "$root/examples/$name.kova") <(rows "$scratch/made.kova") >"$scratch/diff"; then
  echo "examples/$name.kova holds other rows than the builders make now (< shipped, > made);"
  echo "$write_again"
  head -c 4000 "$scratch/diff"
  exit 1
fi
echo "examples/$name.kova: every table and row as the builders make it"
