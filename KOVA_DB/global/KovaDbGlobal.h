// Export macro of the record and database library (KOVA_DB).
#pragma once
#include <QtGlobal>

#if defined(KOVA_DB_LIBRARY)
#define KOVA_DB_EXPORT Q_DECL_EXPORT
#else
#define KOVA_DB_EXPORT Q_DECL_IMPORT
#endif
