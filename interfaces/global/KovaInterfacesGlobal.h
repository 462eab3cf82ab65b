// Export macro of the interface library (KovaInterfaces).
#pragma once
#include <QtGlobal>

#if defined(KOVAINTERFACES_LIBRARY)
#define KOVA_INTERFACES_EXPORT Q_DECL_EXPORT
#else
#define KOVA_INTERFACES_EXPORT Q_DECL_IMPORT
#endif
