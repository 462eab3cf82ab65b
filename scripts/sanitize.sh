#!/usr/bin/env bash
# Builds the project with the compiler's sanitizers and runs every test under them (not part of CI:
# run it before resolving an issue; it takes a while):
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer in <checkout>/build-asan, every test
#         executable, stopping at the first finding of a process (leaks included);
#   tsan  ThreadSanitizer in <checkout>/build-tsan, every test executable, so each test that starts
#         threads runs instrumented (scripts/tsan.supp: only what Qt, uninstrumented, does inside itself).
# Both run the PostgreSQL tests against a throw-away server (scripts/with-postgres.sh) and the OpenGL
# tests on a display (scripts/with-xvfb.sh), as scripts/test.sh does; entries with limits of their own
# get them stretched by KOVA_TEST_TIMEOUT (tests/CMakeLists.txt, kova_scaled_timeout).
# Both build the Python module and run its tests (ctest label python). The system interpreter is not
# instrumented, so those entries get the sanitizer's runtime preloaded and Python's own allocator
# bypassed (PYTHONMALLOC=malloc), and their own suppressions on top of the project's
# (tests/scripting/CMakeLists.txt): for asan the leak suppressions of scripts/lsan-python.supp, for
# tsan scripts/tsan-python.supp. The interpreter, PySide2 and Qt stay uninstrumented; the hand-overs
# between the GUI thread and the simulation threads that run through them are seen by ThreadSanitizer
# where they go through the interpreter lock (a pthread mutex) or a lock of ours, and only what those
# libraries do inside themselves is suppressed, one frame or library at a time, so that the races of
# our hook code they meet stay reported.
# Usage: scripts/sanitize.sh [asan|tsan|all]   (default all; KOVA_SANITIZE_JOBS, default nproc)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

which="${1:-all}"
case "$which" in
  asan | tsan | all) ;;
  *) echo "usage: scripts/sanitize.sh [asan|tsan|all]" >&2; exit 2 ;;
esac
jobs="${KOVA_SANITIZE_JOBS:-$(nproc)}"
# Instrumented kernel runs are several times slower than plain ones, and the asan run unwinds every
# allocation in full (fast_unwind_on_malloc=0, so the leak suppressions see through Qt's frames):
# a shard gets 90 minutes here instead of the plain build's 10 (KOVA_SANITIZE_TIMEOUT, seconds). The
# worker-count cases, each several whole runs of a street grid, take about 70 minutes under asan even
# alone on a quiet machine.
timeout="${KOVA_SANITIZE_TIMEOUT:-5400}"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kovari-ccache}"
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
mkdir -p "$CCACHE_DIR"

# build_and_test <build folder> <sanitizer flags> [cmake options]: configures, builds and runs every
# test there.
build_and_test() {
  local build="$1" flags="$2"
  shift 2
  echo "== $build: $flags"
  mkdir -p "$build"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
        -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" -DCMAKE_C_FLAGS="$flags -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
        -DKOVA_BUILD_BENCH=OFF -DKOVA_STEP_PATH_PGO=OFF -DKOVA_TEST_TIMEOUT="$timeout" -DPython3_EXECUTABLE=/usr/bin/python3 "$@" > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; return 1; }
  # Called on the left of ||, where set -e does not act: a failed build ends here, before any test
  # runs against the executables an earlier build left.
  cmake --build "$build" -j "$jobs" || { echo "sanitize: the build in $build failed" >&2; return 1; }
  local failed=0
  "$here/scripts/with-postgres.sh" "$here/scripts/with-xvfb.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE opengl \
    || failed=1
  # The OpenGL entries get the fast unwinder: Mesa's software renderer compiles its shaders with
  # LLVM, which registers their unwind tables under the unwinder's own lock, and a full unwind at
  # each allocation made there (fast_unwind_on_malloc=0) waits on that lock for ever. Without full
  # stacks the blocks Mesa's compiled shaders keep at exit cannot be told from ours, so these entries
  # are checked for address faults, not leaks (the offscreen 3D tests check the 3D code's leaks).
  # The ThreadSanitizer run has no ASAN_OPTIONS (set -u: read through a default).
  local asan_options="${ASAN_OPTIONS:-}"
  ASAN_OPTIONS="${asan_options//fast_unwind_on_malloc=0/fast_unwind_on_malloc=1}${asan_options:+:detect_leaks=0}" \
    "$here/scripts/with-xvfb.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" -L opengl || failed=1
  return $failed
}

status=0
if [ "$which" = asan ] || [ "$which" = all ]; then
  # new_delete_type_mismatch=0: Qt's positioning module frees a coordinate held in a QVariant with
  # a sized delete of the wrong size (the window's map page, when the window goes); the check has no
  # per-library suppression, so it is off for the run.
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:fast_unwind_on_malloc=0:new_delete_type_mismatch=0"
  export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  # Without link-time optimisation of the step-path libraries: under it GCC turns the unique
  # globals of header-only code (fmt's tables) into plain ones in those two libraries, and the
  # sanitizer's check of one definition per global then sees two and stops every program.
  build_and_test "$here/build-asan" "-fsanitize=address,undefined -fno-sanitize-recover=all" \
    -DKOVA_STEP_PATH_LTO=OFF -DKOVA_BUILD_PYTHON=ON -DKOVA_PYTHON_TEST_PRELOAD="$(gcc -print-file-name=libasan.so)" || status=1
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
fi
if [ "$which" = tsan ] || [ "$which" = all ]; then
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/scripts/tsan.supp"
  build_and_test "$here/build-tsan" "-fsanitize=thread" \
    -DKOVA_BUILD_PYTHON=ON -DKOVA_PYTHON_TEST_PRELOAD="$(gcc -print-file-name=libtsan.so)" || status=1
  unset TSAN_OPTIONS
fi
if [ $status -eq 0 ]; then
  echo "sanitize: no findings"
else
  echo "sanitize: findings above (or a failed build)" >&2
fi
exit $status
