# Installed layout: the libraries together in <prefix>/lib/kovari (each finds its neighbours
# through the RPATH $ORIGIN); the Python module installs itself under dist-packages and reaches
# them from there (scripting/CMakeLists.txt).
set(KOVA_INSTALL_LIBDIR lib/kovari)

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
  add_library(${target} SHARED ${srcs})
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
set(KOVA_STEP_PATH_OPTIONS -fno-semantic-interposition -fno-plt -O3 -ffp-contract=off --param inline-unit-growth=100)
