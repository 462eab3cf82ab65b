// Readers of single-network databases for public transport (bus lines with their stops
// and passenger arrivals, bus stations), drawing layers, the background map, the
// lane-change and car-following parameter sets, the change log and the run settings.
// Each hands its call to DBTools_V6 on a database of schema 6 or later, except
// selectBackgroundMap, which filters by network there. Bus lines and stations are read in
// the loader's worker threads on their own connections; gNet's link table is searched
// under gNet.tableLock() only.
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include "ChangeLaneModelParam.h"
#include "DBTools.h"
#include "DBToolsRoadRows.h"
#include "DBTools_V6.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "IdListReader.h"
#include "LayerDbInfo.h"
#include "Link.h"
#include "Logger.h"
#include "ModelParamColumns.h"
#include "Net.h"
#include "RunSettings.h"

namespace dbreadparams {

using dbioroad::RowColumns;

// Fills modelParamID and the listed fields from the current row.
template <typename Record, size_t N>
void readParamRow(const QSqlQuery& query, Record& record, const ModelParamColumns::Column<Record> (&columns)[N])
{
    const RowColumns row(query);
    record.modelParamID = static_cast<int>(row.whole(query, QStringLiteral("modelParamID")));
    for (const auto& column : columns)
        record.*(column.field) = row.real(query, QLatin1String(column.name));
}

// Reads the row of modelParamID 1 of a model parameter table into record. Without a row
// the table is created from its fixed column list and given its default row; the record
// then stays as passed. Failures of those two statements go to the debug log only.
template <typename Record, size_t N>
void readModelParamOrCreate(QSqlDatabase& db, const char* table, const ModelParamColumns::Column<Record> (&columns)[N],
                            const char* defaultRow, Record& record)
{
    const QString tableName = QLatin1String(table);
    {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("select * from %1 where modelParamID = 1").arg(tableName)) && query.next()) {
            readParamRow(query, record, columns);
            return;
        }
    }
    QString create = QStringLiteral("CREATE TABLE %1(modelParamID BIGINT not null,").arg(tableName);
    for (const auto& column : columns)
        create += QLatin1String(column.name) + QStringLiteral(" Numeric(12, 2) not null,");
    create += QStringLiteral("constraint PK_%1 primary key(modelParamID));").arg(tableName);
    QSqlQuery query(db);
    if (!query.exec(create)) {
        qDebug().noquote() << query.lastError().text();
        return;
    }
    if (!query.exec(QLatin1String(defaultRow)))
        qDebug().noquote() << query.lastError().text();
}

// Appends the first column of every row of a statement over table to ids (see
// IdListReader::append).
inline bool appendTransitIds(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DBTools::addCallDbResult);
}

} // namespace dbreadparams

// ------------------------------------------------------------------------------------
// Bus lines and stations
// ------------------------------------------------------------------------------------

// ------------------------------------------------------------------------------------
// Layers and the background map
// ------------------------------------------------------------------------------------

LayerDbInfo* DBTools::selectLayerConfigInfo(QSqlDatabase& db, long netId, long layerId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectLayerConfigInfo(db, netId, layerId);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select * from LayerInfo where id = :id"));
    query.bindValue(QStringLiteral(":id"), qlonglong(layerId));
    if (!query.exec() || !query.next())
        return nullptr;
    const dbreadparams::RowColumns row(query);
    auto* info = new LayerDbInfo;
    info->id = static_cast<long>(row.whole(query, QStringLiteral("id")));
    info->name = row.text(query, QStringLiteral("name"));
    info->height = row.real(query, QStringLiteral("height"));
    info->visible = row.flag(query, QStringLiteral("visible"));
    info->locked = row.flag(query, QStringLiteral("locked"));
    return info;
}

bool DBTools::selectLayerConfigInfoIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectLayerConfigInfoIds(db, netId, ids);
    if (!hasTable(db, QStringLiteral("LayerInfo")))
        return true;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(QStringLiteral("select id from LayerInfo order by id"));
    const bool ok = validateQuery(query);
    while (ok && query.next())
        ids.append(static_cast<long>(dbioroad::wholeOf(query.value(0))));
    return ok;
}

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

// ------------------------------------------------------------------------------------
// Lane-change and car-following parameter sets
// ------------------------------------------------------------------------------------

bool DBTools::selectChangeLaneParam(QSqlDatabase& db, long netId, QList<ChangeLaneModelParam>& params)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectChangeLaneParam(db, netId, params);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from ChangeLaneModelParam order by modelParamID")))
        return true;
    while (query.next()) {
        ChangeLaneModelParam param(1);
        dbreadparams::readParamRow(query, param, ModelParamColumns::changeLane);
        params.append(param);
    }
    return true;
}

bool DBTools::selectDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& set1,
                                            DriveFollowedModelParam& set2)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDriveFollowedModelParam(db, netId, set1, set2);
    DriveFollowedModelParam* sets[] = {&set1, &set2};
    for (int key = 1; key <= 2; ++key) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select * from DriveFollowedModelParam where modelParamID = %1").arg(key)) &&
            query.next())
            dbreadparams::readParamRow(query, *sets[key - 1], ModelParamColumns::follow);
    }
    return true;
}

bool DBTools::selectDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDriveFollowedModelParamOVM(db, netId, param);
    dbreadparams::readModelParamOrCreate(db, "DriveFollowedModelParamOVM", ModelParamColumns::ovm,
                                         "insert into DriveFollowedModelParamOVM  values(1, 13.0, 0.4)", param);
    return true;
}

bool DBTools::selectDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                       DriveFollowedModelParamWiedemann74& param)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDriveFollowedModelParamWiedemann74(db, netId, param);
    dbreadparams::readModelParamOrCreate(db, "DriveFollowedModelParamWiedemann74", ModelParamColumns::wiedemann74,
                                         "insert into DriveFollowedModelParamWiedemann74  values(1, 1.25, 2.5, 2.0, "
                                         "1.0, 1.5, 0.55, 1.5, 1.5, 40.0, 0.1, 3.5, -20.0)",
                                         param);
    return true;
}

bool DBTools::selectDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                       DriveFollowedModelParamWiedemann99& param)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDriveFollowedModelParamWiedemann99(db, netId, param);
    dbreadparams::readModelParamOrCreate(db, "DriveFollowedModelParamWiedemann99", ModelParamColumns::wiedemann99,
                                         "insert into DriveFollowedModelParamWiedemann99  values(1, 2.5, 2.0, 4.0, "
                                         "-8.0, -0.35, 0.35, 11.44, 0.1, 3.5, -20.0)",
                                         param);
    return true;
}

// ------------------------------------------------------------------------------------
// Change log and run settings
// ------------------------------------------------------------------------------------

bool DBTools::selectLogger(QSqlDatabase& db, long netId, QList<Logger>& entries)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectLogger(db, netId, entries);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from Logger order by logID")))
        return true;
    const dbreadparams::RowColumns row(query);
    while (query.next()) {
        Logger entry;
        entry.logID = static_cast<long>(row.whole(query, QStringLiteral("logID")));
        entry.appVersionName = row.text(query, QStringLiteral("appVersionName"));
        entry.appVersionDate = row.text(query, QStringLiteral("appVersionDate"));
        entry.operation = row.text(query, QStringLiteral("operation"));
        entry.operDate = row.text(query, QStringLiteral("operDate"));
        entry.pluginUuid = row.text(query, QStringLiteral("pluginUuid"));
        entry.pluginName = row.text(query, QStringLiteral("pluginName"));
        entry.pluginFileName = row.text(query, QStringLiteral("pluginFileName"));
        entry.pluginVersion = row.text(query, QStringLiteral("pluginVersion"));
        entries.append(entry);
    }
    return true;
}

bool DBTools::selectSimuConfiguration(QSqlDatabase& db, long netId, RunSettings& settings)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectSimuConfiguration(db, netId, settings);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from SimulateConfiguration")) || !query.next())
        return true;
    const dbreadparams::RowColumns row(query);
    settings.simuTimeInterval = static_cast<int>(row.whole(query, QStringLiteral("simuTimeInterval")));
    settings.recordTrace = row.text(query, QStringLiteral("recordTrace")) == QLatin1String("T");
    settings.recordPedestrianTrace = row.whole(query, QStringLiteral("recordPedestrianTrace")) != 0;
    settings.vehiCollectDataInterval = static_cast<int>(row.whole(query, QStringLiteral("vehiCollectDataInterval")));
    settings.vehiQueueDataInterval = static_cast<int>(row.whole(query, QStringLiteral("vehiQueueDataInterval")));
    settings.vehiTravelDataInterval = static_cast<int>(row.whole(query, QStringLiteral("vehiTravelDataInterval")));
    settings.mAcceMultiples.store(static_cast<double>(row.whole(query, QStringLiteral("acceMultiples"))));
    settings.simuAccuracy = static_cast<int>(row.whole(query, QStringLiteral("simuAccuracy")));
    settings.randSeed = static_cast<quint32>(row.whole(query, QStringLiteral("randSeed")));
    return true;
}
