// The stored background image of a network, read on the connection given (a database of
// several networks filtered by the network).
#include <QSqlQuery>
#include <QVariant>

#include "DBTools.h"
#include "RoadRows.h"

QByteArray DBTools::selectBackgroundMap(QSqlDatabase& db, long netId)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString statement = isMultiNetDatabase(db) ? QStringLiteral("select backgroundMap from Configuration "
                                                                      "where NetId = %1")
                                                           .arg(qlonglong(netId))
                                                     : QStringLiteral("select backgroundMap from Configuration");
    if (!query.exec(statement) || !query.next())
        return QByteArray();
    const QVariant map = query.value(0);
    // A server keeps the image as Base64 text.
    if (db.driverName() != QLatin1String("QSQLITE"))
        return QByteArray::fromBase64(map.toString().toLatin1());
    return map.toByteArray();
}
