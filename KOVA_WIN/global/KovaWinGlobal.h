// Export macro of the window library (KOVA_WIN).
#pragma once
#include <QtGlobal>

#if defined(KOVA_WIN_LIBRARY)
#define KOVA_WIN_EXPORT Q_DECL_EXPORT
#else
#define KOVA_WIN_EXPORT Q_DECL_IMPORT
#endif
