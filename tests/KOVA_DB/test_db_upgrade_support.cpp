/*
 * Turns the content of an SQLite file into lines of text, so that a test can take one list before
 * a step and one after it and compare the two. The row snapshot begins with the schema lines and
 * uses the table names collected on the way to read each table. Both only read from the connection
 * they are given. The fixed list of pedestrian tables is separate from this.
 */
#include "test_db_upgrade_support.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace dbupgradesupport {

const QStringList& pedestrianTables()
{
    static const QStringList tables = {
        "PedestrianType",
        "PedestrianComposition",
        "PedestrianRectArea",
        "PedestrianEllipseArea",
        "PedestrianTriangleArea",
        "PedestrianFanShapeArea",
        "PedestrianPolygonArea",
        "PedestrianSideWalk",
        "PedestrianCrossWalk",
        "PedestrianQueueRegion",
        "CrossWalkTrafficLight",
        "PedestrianPathStartPoint",
        "PedestrianDecisionPoint",
        "PedestrianPathEndPoint",
        "PedestrianPathMiddlePoint",
        "PedestrianPath",
        "PedestrianPathStartPointConfigInfo",
        "PedestrianDecisionPointConfigInfo",
        "PedestrianTravelDetector",
        "PedestrianModelParam",
        "LayerInfo",
    };
    return tables;
}

QStringList schemaLines(QSqlDatabase& db, QStringList* tables)
{
    QStringList lines;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select type, name, sql from sqlite_master order by type, name"));
    while (query.next()) {
        lines.append(QStringLiteral("%1|%2|%3")
                         .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString()));
        // Views get a line but are not collected, so a view on a missing table is never queried
        // for rows.
        if (tables && query.value(0).toString() == QLatin1String("table"))
            tables->append(query.value(1).toString());
    }
    return lines;
}

QStringList snapshotWithRows(QSqlDatabase& db)
{
    QStringList tables;
    QStringList lines = schemaLines(db, &tables);
    for (const QString& table : qAsConst(tables)) {
        QSqlQuery rows(db);
        rows.exec(QStringLiteral("select * from \"%1\"").arg(table));
        QStringList values;
        while (rows.next()) {
            QStringList row;
            for (int i = 0; i < rows.record().count(); ++i)
                row.append(rows.value(i).toString());
            values.append(row.join(QLatin1Char(',')));
        }
        // A select without order by promises no row order, so a rebuilt table could otherwise
        // differ with equal rows.
        values.sort();
        lines.append(table + QLatin1String(": ") + values.join(QLatin1Char(';')));
    }
    return lines;
}

} // namespace dbupgradesupport
