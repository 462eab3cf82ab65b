#!/usr/bin/env bash
# The command line of the shipped programs and the benchmarks, run without a display (DISPLAY,
# WAYLAND_DISPLAY and QT_QPA_PLATFORM unset): --help and --version print on standard output and
# exit with 0, a bad argument prints what is wrong and the usage on standard error, nothing on
# standard output, and exits with 2. --version names the release's version (KOVA_RELEASE_VERSION,
# the project version). Usage: command_line.sh BIN_FOLDER PROGRAM...
set -uo pipefail
bin="$1"
shift
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
scratch="$(mktemp -d /tmp/kovari-cmdline.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# arguments | exit code | stream that must hold the text | text | programs the case is not for
cases=(
  "--help|0|out|Usage:"
  "-h|0|out|--version"
  "--help-all|0|out|Usage:"
  "--version|0|out|@PROGRAM@ @VERSION@"
  "--no-such-option|2|err|Unknown option 'no-such-option'"
  "--help --no-such-option|2|err|Usage:"
  # The workbench hands further arguments to its plug-ins.
  "a b c d e f|2|err|Unexpected argument|kovari"
)

for program in "$@"; do
  [ -x "$bin/$program" ] || { echo "FAILED: $bin/$program is missing"; failures=$((failures + 1)); continue; }
  for row in "${cases[@]}"; do
    IFS='|' read -r args code stream text skip <<<"$row"
    [[ " $skip " == *" $program "* ]] && continue
    text="${text//@PROGRAM@/$program}"
    text="${text//@VERSION@/${KOVA_RELEASE_VERSION:?the release version}}"
    # Run in the scratch folder: a program started by mistake writes nothing into the build.
    (cd "$scratch" && timeout 20 "$bin/$program" $args >"$scratch/out" 2>"$scratch/err")
    got=$?
    ok=1
    [ "$got" -eq "$code" ] || ok=0
    grep -qF -- "$text" "$scratch/$stream" || ok=0
    # An error leaves standard output empty; help and version say nothing on standard error.
    if [ "$code" -eq 2 ]; then [ -s "$scratch/out" ] && ok=0; else [ -s "$scratch/err" ] && ok=0; fi
    if [ "$ok" -eq 0 ]; then
      echo "FAILED: $program $args: exit $got (want $code), want '$text' on std$stream"
      sed 's/^/  out: /' "$scratch/out" | head -5
      sed 's/^/  err: /' "$scratch/err" | head -5
      failures=$((failures + 1))
    fi
  done
done
# The workbench's usage says that the arguments after the network file are the plug-ins'.
if [[ " $* " == *" kovari "* ]]; then
  (cd "$scratch" && timeout 20 "$bin/kovari" --help >"$scratch/out" 2>"$scratch/err")
  if ! grep -q "^  arguments  *Arguments after the network file, kept for the plug-ins\.$" "$scratch/out"; then
    echo "FAILED: kovari --help does not say that further arguments are kept for the plug-ins"
    sed 's/^/  out: /' "$scratch/out"
    failures=$((failures + 1))
  fi
fi
[ "$failures" -eq 0 ] && echo "every program answered as expected: $*"
exit $((failures > 0))
