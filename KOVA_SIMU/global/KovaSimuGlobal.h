// Export macro of the simulation kernel library (KOVA_SIMU), and the storage of its per-thread markers.
#pragma once
#include <QtGlobal>

#if defined(KOVA_SIMU_LIBRARY)
#define KOVA_SIMU_EXPORT Q_DECL_EXPORT
#else
#define KOVA_SIMU_EXPORT Q_DECL_IMPORT
#endif

// A thread_local the driving threads read on every look at another vehicle: placed in the
// process's static thread storage, so that a read is one load instead of a call into the dynamic
// linker's look-up of a shared library's thread storage. The library's thread storage is a few
// dozen bytes, which also fit the room the C library keeps for a library opened later (Python).
// KOVA_SIMU_STEP_THREAD declares such a marker: with GCC's __thread the variable is constantly
// initialised by rule, so a read from another source needs no check for an initialisation
// function first (an extern thread_local costs a test and a branch at every read).
#if defined(__GNUC__)
#define KOVA_SIMU_STEP_TLS __attribute__((tls_model("initial-exec")))
#define KOVA_SIMU_STEP_THREAD __thread
#else
#define KOVA_SIMU_STEP_TLS
#define KOVA_SIMU_STEP_THREAD thread_local
#endif
