#!/usr/bin/env bash
# Configures the checkout SOURCE in a temporary folder with no locale in the environment (LANG,
# LANGUAGE and every LC_ variable unset: the C locale of a minimal machine) and builds the targets
# of the steps that must run under a locale of the build's own (the build folder's
# locale-step-targets.txt). Only those steps and what they need are built (the handbook renderer
# is the one program among them); the folder is removed afterwards.
# Usage: build_without_locale.sh SOURCE
set -euo pipefail
source="$1"
scratch="$(mktemp -d /tmp/kovari-nolocale.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

unset LANG LANGUAGE $(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p')
test "$(locale 2>/dev/null | sed -n 's/^LC_CTYPE=//p' | tr -d '"')" = POSIX || { echo "a locale is still set" >&2; exit 1; }

build="$scratch/build"
if ! cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3 \
       -DKOVA_BUILD_TESTS=OFF -DKOVA_BUILD_BENCH=OFF -DKOVA_BUILD_PYTHON=OFF -DKOVA_STEP_PATH_PGO=OFF \
       > "$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  exit 1
fi
mapfile -t targets < <(grep -v '^$' "$build/locale-step-targets.txt")
[ "${#targets[@]}" -gt 0 ] || { echo "the build lists no locale steps" >&2; exit 1; }
cmake --build "$build" -j 2 --target "${targets[@]}"
# What the steps made keeps its names outside ASCII, as the programs look for them.
for f in KOVA_MODEL/toolbar_icons3d/qrc_ToolBarIcons3D.cpp "bin/Doc/用户使用说明书.pdf" "bin/Doc/C++ API使用说明书.pdf"; do
  [ -s "$build/$f" ] || { echo "not built: $f" >&2; exit 1; }
done
grep -q '画板' "$build/KOVA_MODEL/toolbar_icons3d/ToolBarIcons3D.qrc"
echo "built ${#targets[@]} targets without a locale: ${targets[*]}"
