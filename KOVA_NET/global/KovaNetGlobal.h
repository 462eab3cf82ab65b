// Export macro of the network library (KOVA_NET).
#pragma once
#include <QtGlobal>

#if defined(KOVA_NET_LIBRARY)
#define KOVA_NET_EXPORT Q_DECL_EXPORT
#else
#define KOVA_NET_EXPORT Q_DECL_IMPORT
#endif
