// Small helpers shared by the road-network writers and readers of DBTools: JSON column
// values, reading the columns of a result row by name without regard to letter case, and
// the optional columns of the road tables probed once per call. Internal to KOVA_DB; no
// state, usable from any thread with that thread's own connection.
#pragma once
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>

#include "DBTools.h"

namespace dbioroad {

// A JSON column value: compact UTF-8 JSON, a byte string on SQLite and text elsewhere.
inline QVariant jsonColumnValue(const QSqlDatabase& db, const QJsonObject& object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (db.driverName() == QLatin1String("QSQLITE"))
        return QVariant(bytes);
    return QVariant(QString::fromUtf8(bytes));
}

// Parses a JSON column into target. Empty text, text that is not JSON and a document
// whose top level is not an object leave target as it was.
inline void readJsonColumn(const QVariant& value, QJsonObject& target)
{
    if (!value.isValid() || value.isNull())
        return;
    const QByteArray bytes = value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toUtf8();
    if (bytes.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    target = document.object();
}

// A whole number; a real value is cut toward zero (2.7 gives 2), NULL gives 0.
inline qint64 wholeOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.type() == QVariant::Double)
        return static_cast<qint64>(std::trunc(value.toDouble()));
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = value.toDouble(&ok);
    return ok && std::isfinite(real) ? static_cast<qint64>(std::trunc(real)) : 0;
}

// A flag: true for a non-zero number and for any text other than "", "0" and "false".
inline bool flagOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.type()) {
    case QVariant::String:
    case QVariant::ByteArray: {
        const QString text = value.toString().trimmed();
        return !text.isEmpty() && text != QLatin1String("0") &&
               text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    case QVariant::Bool:
        return value.toBool();
    default:
        return value.toDouble() != 0;
    }
}

// The columns of a query's result by lower-case name, looked up once per query.
class RowColumns
{
public:
    explicit RowColumns(const QSqlQuery& query)
    {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            mIndex.insert(record.fieldName(i).toLower(), i);
    }
    bool has(const QString& name) const { return mIndex.contains(name.toLower()); }
    // The column's value in the current row; invalid (reads as empty) when the row lacks it.
    QVariant value(const QSqlQuery& query, const QString& name) const
    {
        const int index = mIndex.value(name.toLower(), -1);
        return index < 0 ? QVariant() : query.value(index);
    }
    QString text(const QSqlQuery& query, const QString& name) const { return value(query, name).toString(); }
    double real(const QSqlQuery& query, const QString& name) const { return value(query, name).toDouble(); }
    qint64 whole(const QSqlQuery& query, const QString& name) const { return wholeOf(value(query, name)); }
    bool flag(const QSqlQuery& query, const QString& name) const { return flagOf(value(query, name)); }

private:
    QHash<QString, int> mIndex;
};

// The column names of one table, read with one statement on SQLite, answering as
// DBTools::tableHasField does (a column whose name contains the text, letter case counts).
// Other drivers ask tableHasField per column.
class TableColumns
{
public:
    TableColumns(QSqlDatabase& db, const QString& table) : mDb(db), mTable(table)
    {
        mSqlite = db.driverName() == QLatin1String("QSQLITE");
        if (!mSqlite || !DBTools::isPlainIdentifier(table))
            return;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA table_info('%1')").arg(table)))
            return;
        while (query.next())
            mNames.append(query.value(1).toString());
    }
    bool has(const QString& field) const
    {
        if (!mSqlite)
            return DBTools::tableHasField(mDb, mTable, field);
        for (const QString& name : mNames) {
            if (name.contains(field, Qt::CaseSensitive))
                return true;
        }
        return false;
    }

private:
    QSqlDatabase& mDb;
    QString mTable;
    bool mSqlite = false;
    QStringList mNames;
};

// Optional columns of the road tables, probed once per call of a writer or reader: those
// of Link and Lane, or those of Connector and LaneConnector.
struct RoadColumns
{
    enum Tables { LinkTables, ConnectorTables };

    RoadColumns(QSqlDatabase& db, Tables tables)
    {
        if (tables == LinkTables) {
            probeLinkTables(db);
        } else {
            probeConnectorTables(db);
        }
    }

    void probeLinkTables(QSqlDatabase& db)
    {
        const TableColumns link(db, QStringLiteral("Link"));
        linkJson = link.has(QStringLiteral("centerLinePointsJson"));
        linkAutoZ = link.has(QStringLiteral("autoZ"));
        const TableColumns lane(db, QStringLiteral("Lane"));
        laneJson = lane.has(QStringLiteral("centerLinePointsJson"));
        laneSerialMisspelt = lane.has(QStringLiteral("SerialNnumber"));
        laneEmergency = lane.has(QStringLiteral("emergencyLane"));
    }

    void probeConnectorTables(QSqlDatabase& db)
    {
        const TableColumns connector(db, QStringLiteral("Connector"));
        connectorJson = connector.has(QStringLiteral("leftBreakPointsJson"));
        connectorExt1 = connector.has(QStringLiteral("ext1"));
        connectorExt2 = connector.has(QStringLiteral("ext2"));
        connectorExtSize = connector.has(QStringLiteral("extSize"));
        connectorAreaId = connector.has(QStringLiteral("connAreaId"));
        const TableColumns laneConnector(db, QStringLiteral("LaneConnector"));
        laneConnectorCenter = laneConnector.has(QStringLiteral("centerLinePointsJson"));
        laneConnectorLeft = laneConnector.has(QStringLiteral("leftBreakPointsJson"));
        laneConnectorRight = laneConnector.has(QStringLiteral("rightBreakPointsJson"));
        laneConnectorOther = laneConnector.has(QStringLiteral("otherAttrsJson"));
    }

    bool linkJson = false;
    bool linkAutoZ = false;
    bool laneJson = false;
    bool laneSerialMisspelt = false;
    bool laneEmergency = false;
    bool connectorJson = false;
    bool connectorExt1 = false;
    bool connectorExt2 = false;
    bool connectorExtSize = false;
    bool connectorAreaId = false;
    bool laneConnectorCenter = false;
    bool laneConnectorLeft = false;
    bool laneConnectorRight = false;
    bool laneConnectorOther = false;
};

} // namespace dbioroad
