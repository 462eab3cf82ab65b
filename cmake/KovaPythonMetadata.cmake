# Package metadata of the Python module Kovari ("Kovari-<version>.dist-info" beside it in
# dist-packages), so that pip lists it and importlib.metadata.version("Kovari") answers; included
# by scripting/CMakeLists.txt once the module's install folder (kova_python_dist) is known. The
# module is built for Debian's interpreter and its PySide2, which are no pip packages: nothing is
# declared as required.
set(kova_dist_info Kovari-${PROJECT_VERSION}.dist-info)
set(kova_dist_info_dir ${CMAKE_CURRENT_BINARY_DIR}/${kova_dist_info})
file(WRITE ${kova_dist_info_dir}/METADATA
"Metadata-Version: 2.1
Name: Kovari
Version: ${PROJECT_VERSION}
Summary: Python module of the Kovari traffic micro-simulation workbench
License: MIT
Requires-Python: ==${kova_python_version}.*
Platform: linux-x86_64

Scripts build the Kovari workbench (KovariFactory), draw and query its network, run its
simulation and take part in every step. Needs Debian's python3 and python3-pyside2; in a virtual
environment made with python3 -m venv --system-site-packages.
")
file(WRITE ${kova_dist_info_dir}/INSTALLER "cmake\n")
file(WRITE ${kova_dist_info_dir}/top_level.txt "Kovari\n")
# Files without digests, which the format allows: the module is built after this is written.
file(WRITE ${kova_dist_info_dir}/RECORD
"Kovari${SHIBOKEN_PYTHON_EXTENSION_SUFFIX}.so,,
Kovari.pyi,,
${kova_dist_info}/METADATA,,
${kova_dist_info}/INSTALLER,,
${kova_dist_info}/top_level.txt,,
${kova_dist_info}/RECORD,,
")
install(DIRECTORY ${kova_dist_info_dir} DESTINATION ${kova_python_dist})
