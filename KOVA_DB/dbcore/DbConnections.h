// The process's named connections to the network database (defined with the library's other
// globals in KovaDbGlobals.cpp).
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"

// The connection to the open network database; valid once NetworkFile::open filled it.
// Belongs to the thread that opened it (the GUI thread).
extern KOVA_DB_EXPORT QSqlDatabase gDB;
// Second connection, used by the multi-network layer for backup copies.
extern KOVA_DB_EXPORT QSqlDatabase gDBForBackup;
