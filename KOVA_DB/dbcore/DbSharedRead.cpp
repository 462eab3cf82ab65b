#include "DbSharedRead.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "DbReadSnapshot.h"
#include "DbSchemaProbe.h"

QString DbSharedRead::exportSnapshot(QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !DbReadSnapshot::active(db))
        return QString();
    // Not inside a save point: the server exports no snapshot from a subtransaction.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select pg_export_snapshot()")) && query.next())
        return query.value(0).toString();
    return QString();
}

void DbSharedRead::abandon(QSqlDatabase& db)
{
    DbReadSnapshot::end(db);
    if (!DbReadSnapshot::active(db))
        DbSchemaProbe::forget(db);
    DbSchemaProbe::release();
    db.rollback();
}

bool DbSharedRead::join(QSqlDatabase& db, const QString& snapshot, bool readOnly)
{
    // The name goes into the statement's text (the command takes no bound value): only the
    // server's own form of it, hexadecimal groups joined by "-".
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]+(-[0-9A-Fa-f]+)*$"));
    if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen() || !form.match(snapshot).hasMatch())
        return false;
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    if (!query.exec(readOnly ? QStringLiteral("set transaction isolation level repeatable read read only")
                             : QStringLiteral("set transaction isolation level repeatable read")) ||
        !query.exec(QStringLiteral("set transaction snapshot '%1'").arg(snapshot))) {
        db.rollback();
        return false;
    }
    DbSchemaProbe::hold();
    DbReadSnapshot::begin(db);
    return true;
}
