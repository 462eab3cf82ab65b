// Export macro of the simulation kernel library (KOVA_SIMU).
#pragma once
#include <QtGlobal>

#if defined(KOVA_SIMU_LIBRARY)
#define KOVA_SIMU_EXPORT Q_DECL_EXPORT
#else
#define KOVA_SIMU_EXPORT Q_DECL_IMPORT
#endif
