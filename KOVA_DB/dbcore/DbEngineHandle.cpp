/*
 * Takes the engine pointer out of the driver's QVariant once the connection is open, the driver is
 * SQLite and the variant's type name matches.
 */
#include "DbEngineHandle.h"

#include <QSqlDriver>
#include <QVariant>

namespace DbEngineHandle {

void* of(QSqlDatabase& db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

} // namespace DbEngineHandle
