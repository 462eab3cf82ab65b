// Readers of single-network databases for public transport (bus lines with their stops
// and passenger arrivals, bus stations), drawing layers, the lane-change and car-following
// parameter sets, the change log and the run settings. Each hands its call to DBTools_V6 on
// a database of schema 6 or later. Bus lines and stations are read in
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
