# Installed layout: the libraries together in <prefix>/lib/kovari (each finds its neighbours
# through the RPATH $ORIGIN); the Python module installs itself under dist-packages and reaches
# them from there (scripting/CMakeLists.txt).
set(KOVA_INSTALL_LIBDIR lib/kovari)

# The build's own steps that read or write file names outside ASCII (the resource compiler over the
# 3D tool bar's pictures, the icon and model generators, the handbook renderer) run under a UTF-8
# locale of their own: under the C locale, which a minimal machine or container has, Qt's tools
# cannot encode such names and the resource compiler finds none of the files. C.UTF-8 is always
# there on Debian. Prefix a custom command's COMMAND with it.
set(KOVA_UTF8_ENV ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8)
# kova_locale_step(<target> [<files...>]): a target of such steps; with files, a new utility target
# that builds these outputs. The build folder's "locale-step-targets.txt" lists every one, for the
# test that builds them with no locale set (tests/build). A utility target of its own lets the
# test build just the step: a step inside a library would wait for the libraries the library links.
function(kova_locale_step target)
  if(ARGN)
    add_custom_target(${target} DEPENDS ${ARGN})
  endif()
  set_property(GLOBAL APPEND PROPERTY KOVA_LOCALE_STEP_TARGETS ${target})
endfunction()

# kova_add_resources(<target> <qrc files...>): compiles each resource file into <target> with rcc,
# as AUTORCC would (resource name = the file's base name), but under KOVA_UTF8_ENV: AUTORCC runs
# rcc in whatever locale the build was started from. The files a resource file lists are taken
# from rcc itself when configuring, and a changed resource file configures again.
function(kova_add_resources target)
  get_target_property(rcc Qt5::rcc IMPORTED_LOCATION)
  foreach(qrc IN LISTS ARGN)
    get_filename_component(qrc ${qrc} ABSOLUTE)
    get_filename_component(name ${qrc} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${qrc})
    get_filename_component(rel_dir ${rel} DIRECTORY)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/rcc/${rel_dir}/qrc_${name}.cpp)
    execute_process(COMMAND ${KOVA_UTF8_ENV} ${rcc} --list ${qrc}
                    OUTPUT_VARIABLE listed RESULT_VARIABLE listed_status ERROR_VARIABLE listed_error)
    if(NOT listed_status EQUAL 0)
      message(FATAL_ERROR "rcc cannot read ${qrc}: ${listed_error}")
    endif()
    string(REPLACE "\n" ";" listed "${listed}")
    list(FILTER listed EXCLUDE REGEX "^$")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${KOVA_UTF8_ENV} ${rcc} --name ${name} -o ${out} ${qrc}
      DEPENDS ${qrc} ${listed}
      COMMENT "Compiling the resources ${rel}"
      VERBATIM)
    set_source_files_properties(${out} PROPERTIES GENERATED TRUE SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
    target_sources(${target} PRIVATE ${out})
    kova_locale_step(kova_rcc_${target}_${name} ${out})
  endforeach()
endfunction()

# kova_add_library(<target> EXPORT_DEFINE <macro> [LIBS <libs...>] [PCH <headers...>]
#                  [EXCLUDE <regexes...>] [ONLY <regexes...>])
# Builds one shared library from every source below the current folder, less those matching an
# EXCLUDE regex; with ONLY, from those matching one of its regexes alone. Each folder
# that holds a header becomes a public include folder, so headers are included by
# their (project-unique) file name.
function(kova_add_library target)
  cmake_parse_arguments(ARG "" "EXPORT_DEFINE" "LIBS;PCH;EXCLUDE;ONLY" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(ARG_ONLY)
    list(JOIN ARG_ONLY "|" any)
    list(FILTER srcs INCLUDE REGEX "${any}")
  endif()
  set(qrcs ${srcs})
  list(FILTER qrcs INCLUDE REGEX "\\.qrc$")
  list(FILTER srcs EXCLUDE REGEX "\\.qrc$")
  add_library(${target} SHARED ${srcs})
  kova_add_resources(${target} ${qrcs})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f IN LISTS srcs)
    if(f MATCHES "\\.h$")
      get_filename_component(d ${f} DIRECTORY)
      list(APPEND dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  target_include_directories(${target} PUBLIC ${dirs})
  if(ARG_EXPORT_DEFINE)
    target_compile_definitions(${target} PRIVATE ${ARG_EXPORT_DEFINE})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  # Deleting through a pointer to an incomplete type runs no destructor: never let it build.
  target_compile_options(${target} PRIVATE -Werror=delete-incomplete)
  if(KOVA_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  if(ARG_PCH)
    target_precompile_headers(${target} PRIVATE ${ARG_PCH})
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION ${KOVA_INSTALL_LIBDIR})
endfunction()

set(KOVA_QT_PCH <QString> <QStringList> <QList> <QVector> <QHash> <QMap> <QSet> <QVariant>
    <QObject> <QPointF> <QJsonObject> <QJsonArray> <QJsonDocument> <QDebug> <QMutex> <QReadWriteLock>
    <memory> <vector> <map> <functional> <atomic>)

# Options for the libraries a run steps through for every vehicle update (the kernel and the
# network's lane queries), whose profile is flat over thousands of small functions:
# -fno-semantic-interposition lets the compiler bind and inline calls inside the library instead
# of assuming another library replaces its functions at load time, -fno-plt calls other
# libraries through the GOT without the PLT's jump, -O3 above the project's -O2. The unity batches
# of the kernel reached the compiler's bound on how much inlining may grow one translation unit
# (40 % at -O3): small inline helpers such as the run's scale were then called out of line from
# the lane-change and following decisions; 100 % leaves them inline (a higher bound changes
# nothing more). None changes a floating-point result: no fast-math, and no contraction into
# fused multiply-adds (off, as ISO C++ mode has it by default).
# (Each option is one word, --param=name=value: CMake drops a repeated word from a target's
# options, which would part a second --param from its value.)
set(KOVA_STEP_PATH_OPTIONS -fno-semantic-interposition -fno-plt -O3 -ffp-contract=off --param=inline-unit-growth=100)

# Link-time optimisation of the step-path libraries: their objects hold the compiler's
# intermediate code, and the code is generated when the library is linked, with the whole library
# in view. A vehicle's update crosses the kernel's unity batches many times (the driving parts,
# the supervisor's lane queries, the car-following laws, each in its own batch); within one
# library these calls are now inlined and specialised as calls inside one batch are, which takes
# about 4 % of the instructions of an update away (the dense grid alike). The library is generated
# with the options the objects were compiled with, and the link is given the same ones again, so
# -O3, the bound on inlining and the floating-point contract (-ffp-contract=off) hold there too:
# results are unchanged. Objects carry the intermediate code alone (GCC's default), so a library
# is compiled once; ccache keeps these objects, but the link is not cached and does the code
# generation, in KOVA_LTO_JOBS parallel jobs (auto: one per hardware thread; ninja offers GCC no
# job server, so a machine shared with other builds sets a number). Unity batches are kept: they
# still compile the library faster and their code is a little better (about 0.2 % of an update).
option(KOVA_STEP_PATH_LTO "Link the step-path libraries with link-time optimisation" ON)
set(KOVA_LTO_JOBS auto CACHE STRING "Parallel code-generation jobs of a link-time-optimised link")

include(${CMAKE_CURRENT_LIST_DIR}/KovaStepPathProfile.cmake)

# kova_step_path(<target> [options...]): compiles <target>, a step-path library, with the options
# above and the given ones, and links it with link-time optimisation under the same options; with
# the profile-guided build, also with the options that record or use the training run's profile.
function(kova_step_path target)
  kova_step_path_profile_options(profile_opts ${target})
  set(opts ${KOVA_STEP_PATH_OPTIONS} ${profile_opts} ${ARGN})
  target_compile_options(${target} PRIVATE ${opts})
  if(KOVA_STEP_PATH_LTO)
    target_compile_options(${target} PRIVATE -flto)
    target_link_options(${target} PRIVATE -flto=${KOVA_LTO_JOBS} ${opts})
  endif()
endfunction()
