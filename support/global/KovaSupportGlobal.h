// Export macro of the support library (KovaSupport).
#pragma once
#include <QtGlobal>

#if defined(KOVASUPPORT_LIBRARY)
#define KOVA_SUPPORT_EXPORT Q_DECL_EXPORT
#else
#define KOVA_SUPPORT_EXPORT Q_DECL_IMPORT
#endif
