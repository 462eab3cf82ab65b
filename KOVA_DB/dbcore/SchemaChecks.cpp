/*
 * Checks an open database for what later work relies on: the language of its type names, columns
 * it may lack, and rows that would clash with new ones. The language answer is kept in the global
 * gSpecialWords, while the other checks return theirs. Column changes go through DbSchemaProbe
 * first and DbIdentifier second. A separate helper turns JSON points into text.
 */
#include "SchemaChecks.h"

#include <QDebug>
#include <QJsonArray>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include "DbIdentifier.h"
#include "DbSchemaProbe.h"
#include "SpecialWords.h"

// Looks for a link type with the Chinese name for a motorway. Finding it marks the database as
// Chinese; a missing table, a failed statement or no such row all mark it as English.
void SchemaChecks::judgeIsInter(QSqlDatabase& db)
{
    // Asked on a server only when the table exists: a failed statement there would end the
    // transaction an open may already read in (a probe's held read).
    bool chinese = false;
    if (db.driverName() == QLatin1String("QSQLITE") || DbSchemaProbe::tableExists(db, QStringLiteral("LinkType"))) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select * from LinkType where typeName = :typeName"));
        query.bindValue(QStringLiteral(":typeName"), QStringLiteral("高速路"));
        chinese = query.exec() && query.next();
    }
    gSpecialWords.setDbIsEnglish(!chinese);
}

// The lists run in parallel: entry i of each describes one column, and extra defaults are ignored.
// Existing columns are skipped, so a repeated run is harmless. A column that cannot be added is
// logged and the loop goes on, so true means the lists matched, not that every column is now
// there.
bool SchemaChecks::alterTable(QSqlDatabase& db, const QString& tableName, const QStringList& names,
                              const QStringList& types, const QStringList& defaults)
{
    if (names.size() != types.size() || defaults.size() < names.size())
        return false;
    for (int i = 0; i < names.size(); ++i) {
        if (DbSchemaProbe::tableHasColumn(db, tableName, names.at(i)))
            continue;
        // Names, types and defaults come from the upgrade code; a name that is not a plain
        // identifier is refused rather than placed into the statement.
        QSqlQuery query(db);
        QString tableText;
        QString columnText;
        // A refused name stops the chain before exec. The default is needed because existing rows
        // must get a value for a NOT NULL column; it is placed as written, so a text default must
        // bring its own SQL quotes.
        if (!DbIdentifier::quote(db, tableName, tableText) || !DbIdentifier::quote(db, names.at(i), columnText) ||
            !query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 NOT NULL DEFAULT %4")
                            .arg(tableText, columnText, types.at(i), defaults.at(i)))) {
            qWarning().noquote() << QStringLiteral("%1 Failed to add field %2:").arg(tableName, names.at(i))
                                 << query.lastError().text();
        }
    }
    return true;
}

// True means the statement ran and found no row. A failed statement gives false, just as a found
// row does, so callers cannot tell the two apart.
bool SchemaChecks::checkConstraint(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        return false;
    return !query.next();
}

// True while the link does not yet have this vertex: with (5, 9) stored, asking for 5 and 9 gives
// false.
bool SchemaChecks::checkLinkVertex(QSqlDatabase& db, long linkId, long vertexId)
{
    return checkConstraint(
        db, QStringLiteral("select * from LinkVertex where LinkID = %1 and vertexID = %2").arg(linkId).arg(vertexId));
}

bool SchemaChecks::checkNodeVertex(QSqlDatabase& db, long nodeId, long vertexId)
{
    return checkConstraint(
        db, QStringLiteral("select * from Node where nodeID = %1 and vertexID = %2").arg(nodeId).arg(vertexId));
}

// Counts over the whole table, whatever netId is. A statement that fails gives true, the reverse
// of checkConstraint.
bool SchemaChecks::checkConnectorArea(QSqlDatabase& db, long netId)
{
    Q_UNUSED(netId)
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select count(*) from Connector where connAreaId = 0")) || !query.next())
        return true;
    return query.value(0).toLongLong() == 0;
}

// Joins the points of the data array as x,y pairs: (1.5, 2) and (3, 4) become "1.5,2;3,4". A
// missing array gives an empty text and a missing coordinate reads as 0. QString::number ignores
// the locale, so a decimal comma can never be mistaken for the separator, and the shortest form
// still reads back as the same double.
QString SchemaChecks::breakPoints(const QJsonObject& object)
{
    QStringList parts;
    const QJsonArray points = object.value(QLatin1String("data")).toArray();
    for (const QJsonValue& value : points) {
        const QJsonObject point = value.toObject();
        parts.append(QStringLiteral("%1,%2").arg(
            QString::number(point.value(QLatin1String("x")).toDouble(), 'g', QLocale::FloatingPointShortest),
            QString::number(point.value(QLatin1String("y")).toDouble(), 'g', QLocale::FloatingPointShortest)));
    }
    return parts.join(QLatin1Char(';'));
}
