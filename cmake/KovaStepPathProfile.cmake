# Profile-guided build of the step-path libraries (KOVA_STEP_PATH_PGO).
#
# An update of a vehicle runs about 10,000 instructions at about half an instruction a cycle: the
# step waits on instruction fetches and mispredicted branches more than it computes. With a
# profile of where a run really goes, GCC lays the hot code out together, away from the cold
# paths, orders branches by their real direction and inlines or unrolls where calls and loops are
# hot. Measured on the 10 x 10 grid with one worker (90 s, callgrind): 9,282 instructions an
# update instead of 10,394 (-10.7 %), instruction-cache misses of the whole run -37 % (cachegrind),
# and 8 to 15 % more updates per wall second (about 10 % typical) at 900 s in runs side by side
# with the plain build.
# The cost is build time: the training build compiles what simu_grid needs a second time (the
# compiler cache cannot share it with this build: the folder depth differs), the training runs
# take about a minute, and every change of the code the training runs recompiles both libraries.
# It is on by default, so that the workbench and the benchmarks run the profiled kernel; while
# editing the kernel, configure with -DKOVA_STEP_PATH_PGO=OFF for quicker rebuilds (the sanitizer
# builds do). The build does it all by itself:
#   1. a training build in <build>/step-path-training: the same sources, configured with
#      KOVA_STEP_PATH_PROFILE_GENERATE, which compiles the step-path libraries with
#      -fprofile-generate (counters updated atomically, a run with workers counts right) and
#      builds simu_grid against them;
#   2. the training runs (scripts/train-step-path-profile.sh): short simu_grid runs of the sparse
#      and dense grids, the toll plazas, the parking lots and one run with four workers, which
#      write the counters into <build>/step-path-profile and then a stamp header;
#   3. the step-path libraries of this build compiled with -fprofile-use on that profile.
# A failing training build or run fails the build; there is no silent fall-back to a build
# without the profile. The step-path objects include the stamp header (-include), so the compiler's
# dependency files make them recompile whenever the training ran again; the training runs again
# whenever the training build relinked simu_grid or one of its libraries, i.e. after any change of
# the code it runs.
# The profile steers optimisation, not semantics: -fprofile-use turns on layout, inlining,
# unrolling and value-profile choices, none of which reassociates or contracts floating-point
# arithmetic (-ffp-contract=off stays), so results are those of the build without the profile.
# ccache and the profile: ccache 4.7 takes -fprofile-partial-training and -fprofile-prefix-path
# for options it does not support and runs such compiles uncached (its log says so); a later
# ccache that learns them would have to find each object's profile file by name, which the prefix
# option moves. The profiled libraries are therefore built without the compiler cache, so that no
# object compiled against an older profile is ever served.
# The rest of both builds uses the cache as usual.
option(KOVA_STEP_PATH_PGO "Build the step-path libraries with profile-guided optimisation from a training run" ON)
set(KOVA_STEP_PATH_PGO_JOBS 4 CACHE STRING "Parallel jobs of the profile-guided build's training build")
# Set by the profile-guided build on its training build alone: where the counters go.
set(KOVA_STEP_PATH_PROFILE_GENERATE "" CACHE PATH "Profile folder of an instrumented training build (internal)")
mark_as_advanced(KOVA_STEP_PATH_PROFILE_GENERATE)

set(KOVA_STEP_PATH_TRAINING_DIR ${CMAKE_BINARY_DIR}/step-path-training)
set(KOVA_STEP_PATH_PROFILE_DIR ${CMAKE_BINARY_DIR}/step-path-profile)
set(KOVA_STEP_PATH_PROFILE_STAMP ${KOVA_STEP_PATH_PROFILE_DIR}-stamp.h)

if(KOVA_STEP_PATH_PGO AND KOVA_STEP_PATH_PROFILE_GENERATE)
  message(FATAL_ERROR "KOVA_STEP_PATH_PGO and KOVA_STEP_PATH_PROFILE_GENERATE exclude each other")
endif()

# kova_step_path_profile_options(<out-var> <target>): the options that record or use the profile,
# for the step-path library <target> (empty in a plain build); also sets what the target needs
# beyond its compile and link-time-optimised link options.
# The counters are named after each object's path below the build folder (-fprofile-prefix-path),
# which is the same in the training build and in this one. Generated sources (moc, rcc) lie in the
# build folder, so their recorded source locations differ between the two builds: GCC drops their
# profile with a coverage-mismatch warning, silenced. Objects the training never ran have no
# counters (-Wno-missing-profile) and functions it never ran keep their usual optimisation
# (-fprofile-partial-training) instead of being compiled for size.
function(kova_step_path_profile_options out target)
  set(opts "")
  if(KOVA_STEP_PATH_PROFILE_GENERATE)
    set(opts -fprofile-generate=${KOVA_STEP_PATH_PROFILE_GENERATE} -fprofile-update=atomic
             -fprofile-prefix-path=${CMAKE_BINARY_DIR})
    target_link_options(${target} PRIVATE -fprofile-generate=${KOVA_STEP_PATH_PROFILE_GENERATE})
  elseif(KOVA_STEP_PATH_PGO)
    set(opts -fprofile-use=${KOVA_STEP_PATH_PROFILE_DIR} -fprofile-partial-training -Wno-missing-profile
             -Wno-coverage-mismatch -fprofile-prefix-path=${CMAKE_BINARY_DIR})
    target_compile_options(${target} PRIVATE "SHELL:-include ${KOVA_STEP_PATH_PROFILE_STAMP}")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "")
    add_dependencies(${target} kova_step_path_profile)
  endif()
  set(${out} ${opts} PARENT_SCOPE)
endfunction()

# kova_step_path_training(): the training build and run the profiled libraries depend on; called
# once, from the top folder, when KOVA_STEP_PATH_PGO is on.
function(kova_step_path_training)
  set(train ${KOVA_STEP_PATH_TRAINING_DIR})
  add_custom_command(OUTPUT ${train}/CMakeCache.txt
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${train} -G ${CMAKE_GENERATOR}
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
            -DKOVA_UNITY_BUILD=${KOVA_UNITY_BUILD} -DKOVA_BUILD_TESTS=ON -DKOVA_BUILD_BENCH=ON
            -DKOVA_BUILD_PYTHON=OFF -DKOVA_STEP_PATH_PGO=OFF -DKOVA_STEP_PATH_LTO=OFF
            -DKOVA_STEP_PATH_PROFILE_GENERATE=${KOVA_STEP_PATH_PROFILE_DIR}
    COMMENT "Configuring the instrumented training build of the step-path libraries"
    VERBATIM)
  # Always run: the training build's own ninja decides what is out of date; the programs it
  # rewrites are byproducts, so the training below runs again only when one of them changed.
  set(programs ${train}/bin/simu_grid ${train}/bin/libKOVA_SIMU.so ${train}/bin/libKOVA_NET.so)
  add_custom_target(kova_step_path_training_build
    COMMAND ${CMAKE_COMMAND} --build ${train} --target simu_grid -j ${KOVA_STEP_PATH_PGO_JOBS}
    DEPENDS ${train}/CMakeCache.txt
    BYPRODUCTS ${programs}
    COMMENT "Building the instrumented training build of the step-path libraries"
    USES_TERMINAL VERBATIM)
  add_custom_command(OUTPUT ${KOVA_STEP_PATH_PROFILE_STAMP}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/train-step-path-profile.sh ${train}/bin/simu_grid
            ${KOVA_STEP_PATH_PROFILE_DIR} ${KOVA_STEP_PATH_PROFILE_STAMP}
    DEPENDS ${programs} ${PROJECT_SOURCE_DIR}/scripts/train-step-path-profile.sh
    COMMENT "Training the step-path profile on simu_grid runs"
    USES_TERMINAL VERBATIM)
  add_custom_target(kova_step_path_profile DEPENDS ${KOVA_STEP_PATH_PROFILE_STAMP})
  add_dependencies(kova_step_path_profile kova_step_path_training_build)
endfunction()
