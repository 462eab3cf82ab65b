# Sourced by the scripts that build: the compiler cache settings and the configure step.
# Needs $here (the checkout).

# ccache: the cache lives outside the checkout, paths are taken relative to the
# checkout, so a fresh clone in another folder reuses what an earlier build made.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kovari-ccache}"
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# A full build adds about 0.2 GB to the cache: 2 GB keeps several builds' worth without taking a
# small disk's room from the build and the tests.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-2G}"
mkdir -p "$CCACHE_DIR"

# Configures the build folder $1 (Release, Ninja); prints the log only when it fails.
kova_configure() {
  local log
  log="$(mktemp /tmp/kovari-configure.XXXXXX.log)"
  if ! cmake -S "$here" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
         -DPython3_EXECUTABLE=/usr/bin/python3 > "$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
