#!/usr/bin/env bash
# Training runs of the profile-guided build (cmake/KovaStepPathProfile.cmake).
# Usage: train-step-path-profile.sh <instrumented simu_grid> <profile folder> <stamp header>
# Empties the profile folder, runs the instrumented simu_grid on a short mix of the grids and the
# models a run meets (each run adds its counts to the folder when it exits), checks that both
# step-path libraries wrote counters and then writes the stamp header the profiled objects
# include. Any failure ends the script with a non-zero status and the failing run's output, so
# the build stops instead of compiling without a profile.
set -euo pipefail
grid="$1"
profile="$2"
stamp="$3"
log="$profile.log"

rm -rf "$profile"
mkdir -p "$profile"
: > "$log"
train() {
  echo "simu_grid $*" >> "$log"
  if ! "$grid" "$@" >> "$log" 2>&1; then
    echo "The training run 'simu_grid $*' failed; its output (from $log):" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}
train --seconds 120 --workers 1
train --flow 700 --seconds 60 --workers 1
train --toll-plazas --seconds 60 --workers 1
train --parking --seconds 60 --workers 1
train --seconds 120 --workers 4

for lib in KOVA_SIMU KOVA_NET; do
  if ! compgen -G "$profile/*$lib.dir*.gcda" > /dev/null; then
    echo "The training runs wrote no profile of $lib into $profile" >&2
    exit 1
  fi
done
{
  echo "// Written by the training of the step-path profile: the profiled objects include this"
  echo "// header so that they are compiled again after every training."
  echo "// $(cd "$profile" && cat -- *.gcda | cksum)"
} > "$stamp"
