#!/usr/bin/env bash
# Takes the user handbook's pictures (doc/images/*.png) from the built workbench under Xvfb
# (tools/handbook_screenshots.py). Needs a build with the Python module (build/bin or
# KOVA_BUILD_DIR) and the packages xvfb and xauth (scripts/setup.sh installs them). The pictures
# are committed; run this after a change to what they show, then rebuild to render the handbook.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KOVA_BUILD_DIR:-$here/build}"
runtime="$(mktemp -d /tmp/kovari-shots.XXXXXX)"
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" PYTHONPATH="$build/bin" \
  xvfb-run -a -s "-screen 0 1400x1000x24" \
  /usr/bin/python3 "$here/tools/handbook_screenshots.py" "${1:-$here/doc/images}"
