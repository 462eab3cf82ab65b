// Holds no test: the executable exists to build the precompiled header the test executables
// reuse (tests/CMakeLists.txt). Its main is the shared entry point's.
