// Export macro of the model library (KOVA_MODEL).
#pragma once
#include <QtGlobal>

#if defined(KOVA_MODEL_LIBRARY)
#define KOVA_MODEL_EXPORT Q_DECL_EXPORT
#else
#define KOVA_MODEL_EXPORT Q_DECL_IMPORT
#endif
