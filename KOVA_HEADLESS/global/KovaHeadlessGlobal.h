// Export macro of the headless host library (KOVA_HEADLESS).
#pragma once
#include <QtGlobal>

#if defined(KOVA_HEADLESS_LIBRARY)
#define KOVA_HEADLESS_EXPORT Q_DECL_EXPORT
#else
#define KOVA_HEADLESS_EXPORT Q_DECL_IMPORT
#endif
