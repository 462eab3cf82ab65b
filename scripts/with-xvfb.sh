#!/usr/bin/env bash
# Runs a command with an X display for OpenGL tests: a working DISPLAY is reused; otherwise a
# private Xvfb (Mesa llvmpipe) is started on the first free display number, which Xvfb itself
# picks and reports (-displayfd, so that parallel starts never race for a number), and stopped
# afterwards. Usage: scripts/with-xvfb.sh <command> [args...]
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo > /dev/null 2>&1 && xdpyinfo > /dev/null 2>&1; then
  exec "$@"
fi
if [ -n "${DISPLAY:-}" ] && ! command -v xdpyinfo > /dev/null 2>&1; then
  # Without xdpyinfo a given display is trusted as it is.
  exec "$@"
fi

if ! command -v Xvfb > /dev/null 2>&1; then
  echo "with-xvfb: Xvfb is not installed (package xvfb)" >&2
  exit 1
fi

tmp="$(mktemp -d /tmp/kova-xvfb.XXXXXX)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# A start that fails (a display number taken between Xvfb's check and its lock, a slow machine)
# is tried again, three times in all.
number=""
for attempt in 1 2 3; do
  rm -f "$tmp/displayfd"
  mkfifo "$tmp/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension GLX \
    3> "$tmp/displayfd" > "$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if read -r -t 60 number < "$tmp/displayfd" && [ -n "$number" ]; then
    break
  fi
  kill "$xvfb_pid" 2> /dev/null || true
  wait "$xvfb_pid" 2> /dev/null || true
  xvfb_pid=""
  number=""
done
if [ -z "$number" ]; then
  echo "with-xvfb: Xvfb did not start" >&2
  cat "$tmp/xvfb.log" >&2 || true
  exit 1
fi

export DISPLAY=":$number"
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit $status
