#!/usr/bin/env bash
# `cmake --install` of the build BUILD into a temporary prefix: the programs start from there
# (--version, no display), the files the workbench looks for beside its programs are there, the
# desktop entry, the licence and the Python module with its metadata.
# Usage: install_tree.sh BUILD VERSION
set -uo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d /tmp/kovari-install.XXXXXX)"
trap 'rm -rf "$prefix"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || { cat "$prefix/install.log"; exit 1; }
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

for f in bin/kovari bin/kovari_offscreen lib/kovari/kovari lib/kovari/kovari_offscreen lib/kovari/kovari_plugin_probe \
         lib/kovari/kovari_model_import \
         lib/kovari/libKOVA_WIN.so lib/kovari/libKovaSupport.so "lib/kovari/Doc/用户使用说明书.pdf" \
         "lib/kovari/Doc/C++ API使用说明书.pdf" share/applications/kovari.desktop \
         share/icons/hicolor/scalable/apps/kovari.svg share/doc/kovari/LICENSE share/doc/kovari/THIRD-PARTY-NOTICES.md \
         share/kovari/examples/crossroads.kova; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
[ -n "$(ls -A "$prefix/lib/kovari/Models3d" 2>/dev/null)" ] || fail "no 3D models installed"
for program in kovari kovari_offscreen; do
  out="$("$prefix/bin/$program" --version 2>&1)" && [ "$out" = "$program $version" ] ||
    fail "$program --version from the installed tree said: $out"
done
# The 3D view's model import program starts from there and reads an installed model.
"$prefix/lib/kovari/kovari_model_import" "$prefix/lib/kovari/Models3d/_系统模型/桥墩.obj" "" "$prefix/pier.mesh" \
  >/dev/null 2>&1 && [ -s "$prefix/pier.mesh" ] || fail "kovari_model_import did not read an installed model"
grep -q '^Exec=kovari' "$prefix/share/applications/kovari.desktop" || fail "the desktop entry starts no kovari"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/kovari.desktop" || fail "the desktop entry is not valid"
fi

dist="$(ls -d "$prefix"/lib/python3*/dist-packages 2>/dev/null | head -1)"
if [ -n "$dist" ] && ls "$dist"/Kovari*.so >/dev/null 2>&1; then
  # Under a sanitizer build the interpreter (not instrumented) gets the sanitizer's runtime first, as
  # the Python tests do, and no leak check of its own blocks at exit.
  py_env=()
  if [ -n "${KOVA_PYTHON_PRELOAD:-}" ]; then
    py_env=(LD_PRELOAD="$KOVA_PYTHON_PRELOAD" PYTHONMALLOC=malloc
            ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0")
  fi
  env "${py_env[@]}" PYTHONPATH="$dist" /usr/bin/python3 - "$version" <<'PY' || fail "the installed Python module's version or metadata"
import importlib.metadata
import sys
import Kovari
want = sys.argv[1]
assert Kovari.__version__ == want, Kovari.__version__
assert importlib.metadata.version("Kovari") == want, importlib.metadata.version("Kovari")
assert Kovari.__doc__ and "Kovari" in Kovari.__doc__, Kovari.__doc__
PY
fi
[ "$failures" -eq 0 ] && echo "installed tree complete (version $version)"
exit $((failures > 0))
