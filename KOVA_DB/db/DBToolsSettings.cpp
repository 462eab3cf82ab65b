// Settings records of a single-network database (network configuration, display
// configuration, simulation settings, lane-change and car-following parameters) and the
// removal of a stored network before it is saved again. A writer with its own
// transaction commits only when every statement succeeded and rolls back otherwise.
#include "DBTools.h"
#include "DbSchema.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "CustomerNet.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "ModelParamColumns.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "RunSettings.h"

namespace {

bool dbCoreExecBound(QSqlDatabase& db, const QString& statement, const QVariantMap& values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    query.exec();
    return DBTools::validateQuery(query);
}

// Updates the row of record.modelParamID of a parameter table, setting every listed column.
template <typename Record, size_t N>
bool dbSettingsUpdateParamRow(QSqlDatabase& db, const char* table, const Record& record,
                              const ModelParamColumns::Column<Record> (&columns)[N])
{
    QSqlQuery query(db);
    query.prepare(ModelParamColumns::updateStatement(table, columns, false));
    ModelParamColumns::bind(query, record, columns);
    query.exec();
    return DBTools::validateQuery(query);
}
} // namespace

bool DBTools::saveConfiguration(QSqlDatabase& db, long netId, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveConfiguration(db, netId, ownTransaction);
    }
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = execChecked(db, QStringLiteral("delete from Configuration"));
    const Configuration* config = gNet.config();
    ok = ok && dbCoreExecBound(db,
                         QStringLiteral("insert into Configuration(sceneWidth, sceneHeight, scale, showGrid, "
                                        "showBackgroundMap, backgroundMap, saveDate, scaleFactor) values(:sceneWidth, "
                                        ":sceneHeight, :scale, :showGrid, :showBackgroundMap, :backgroundMap, "
                                        ":saveDate, :scaleFactor)"),
                         {{QStringLiteral(":sceneWidth"), config->sceneWidth},
                          {QStringLiteral(":sceneHeight"), config->sceneHeight},
                          {QStringLiteral(":scale"), config->scale},
                          {QStringLiteral(":showGrid"), config->showGrid ? QStringLiteral("T") : QStringLiteral("F")},
                          {QStringLiteral(":showBackgroundMap"),
                           config->showBackgroundMap ? QStringLiteral("T") : QStringLiteral("F")},
                          {QStringLiteral(":backgroundMap"), config->backgroundMap},
                          {QStringLiteral(":saveDate"), config->saveDate},
                          {QStringLiteral(":scaleFactor"), config->scaleFactor}});
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::saveNetDisplayConfig(QSqlDatabase& db, long netId, const NetDisplayConfig& display,
                                   QPointF backgroundMapPos, QPointF center, double scale, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveNetDisplayConfig(db, netId, display, backgroundMapPos, center, scale, ownTransaction);
    }
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = execChecked(db, QStringLiteral("delete from NetDisplayConfig"));
    const QString otherAttrs = QString::fromUtf8(QJsonDocument(display.exportJsonObj()).toJson(QJsonDocument::Compact));
    ok = ok && dbCoreExecBound(db,
                         QStringLiteral("insert into NetDisplayConfig(backgroundmapposx, backgroundmapposy, centerx, "
                                        "centery, scale, otherAttrsJson) values(:backgroundmapposx, "
                                        ":backgroundmapposy, :centerx, :centery, :scale, :otherAttrsJson)"),
                         {{QStringLiteral(":backgroundmapposx"), backgroundMapPos.x()},
                          {QStringLiteral(":backgroundmapposy"), backgroundMapPos.y()},
                          {QStringLiteral(":centerx"), center.x()},
                          {QStringLiteral(":centery"), center.y()},
                          {QStringLiteral(":scale"), scale},
                          {QStringLiteral(":otherAttrsJson"), otherAttrs}});
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::saveSimuConfiguration(QSqlDatabase& db, long netId, const RunSettings& settings, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveSimuConfiguration(db, netId, settings, ownTransaction);
    }
    // Older files lack the pedestrian-trace column (probed through the driver, so the
    // probe works on every database, not only on SQLite's catalogue).
    if (!tableHasField(db, QStringLiteral("SimulateConfiguration"), QStringLiteral("recordPedestrianTrace")) &&
        !execChecked(db, QStringLiteral("ALTER TABLE SimulateConfiguration ADD recordPedestrianTrace Integer not null "
                                        "default 0")))
        return false;

    qlonglong rows = 0;
    {
        QSqlQuery count(db);
        count.exec(QStringLiteral("select count(*) from SimulateConfiguration"));
        if (!validateQuery(count) || !count.next())
            return false;
        rows = count.value(0).toLongLong();
    }

    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = true;
    // No row or several: the table is brought back to its single row, which then takes the
    // record like an existing one.
    if (rows != 1) {
        ok = execChecked(db, QStringLiteral("delete from SimulateConfiguration"));
        ok = ok && execChecked(db, QStringLiteral("insert into SimulateConfiguration(simuTimeInterval, recordTrace, "
                                                  "recordPedestrianTrace, vehiCollectDataInterval, "
                                                  "vehiQueueDataInterval, vehiTravelDataInterval, acceMultiples, "
                                                  "simuAccuracy, randSeed) values(3600, 'F', 0, 0, 0, 0, 1, 20, 0)"));
    }
    ok = ok &&
         dbCoreExecBound(
             db,
             QStringLiteral("update SimulateConfiguration set simuTimeInterval = :simuTimeInterval, recordTrace = "
                            ":recordTrace, recordPedestrianTrace = :recordPedestrianTrace, vehiCollectDataInterval = "
                            ":vehiCollectDataInterval, vehiQueueDataInterval = :vehiQueueDataInterval, "
                            "vehiTravelDataInterval = :vehiTravelDataInterval, acceMultiples = :acceMultiples, "
                            "simuAccuracy = :simuAccuracy, randSeed = :randSeed"),
             {{QStringLiteral(":simuTimeInterval"), settings.simuTimeInterval.load()},
              {QStringLiteral(":recordTrace"), settings.recordTrace ? QStringLiteral("T") : QStringLiteral("F")},
              {QStringLiteral(":recordPedestrianTrace"), settings.recordPedestrianTrace ? 1 : 0},
              {QStringLiteral(":vehiCollectDataInterval"), settings.vehiCollectDataInterval},
              {QStringLiteral(":vehiQueueDataInterval"), settings.vehiQueueDataInterval},
              {QStringLiteral(":vehiTravelDataInterval"), settings.vehiTravelDataInterval},
              {QStringLiteral(":acceMultiples"), settings.acceMultiples()},
              {QStringLiteral(":simuAccuracy"), settings.simuAccuracy},
              {QStringLiteral(":randSeed"), settings.randSeed}});
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::saveChangeLaneParam(QSqlDatabase& db, long netId, const QList<ChangeLaneModelParam>& params,
                                  bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveChangeLaneParam(db, netId, params, ownTransaction);
    }
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = execChecked(db, QStringLiteral("delete from ChangeLaneModelParam"));
    QSqlQuery insert(db);
    insert.prepare(ModelParamColumns::insertStatement("ChangeLaneModelParam", ModelParamColumns::changeLane, false));
    for (const ChangeLaneModelParam& param : params) {
        if (!ok)
            break;
        ModelParamColumns::bind(insert, param, ModelParamColumns::changeLane);
        insert.exec();
        ok = validateQuery(insert);
    }
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::saveDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& param,
                                          bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParam(db, netId, param, ownTransaction);
    }
    if (ownTransaction && !beginTransaction(db))
        return false;
    const bool ok = dbSettingsUpdateParamRow(db, "DriveFollowedModelParam", param, ModelParamColumns::follow);
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::saveDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param,
                                             bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParamOVM(db, netId, param, ownTransaction);
    }
    if (ownTransaction && !beginTransaction(db))
        return false;
    const bool ok = dbSettingsUpdateParamRow(db, "DriveFollowedModelParamOVM", param, ModelParamColumns::ovm);
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::saveDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                     DriveFollowedModelParamWiedemann74& param, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParamWiedemann74(db, netId, param, ownTransaction);
    }
    if (ownTransaction && !beginTransaction(db))
        return false;
    const bool ok =
        dbSettingsUpdateParamRow(db, "DriveFollowedModelParamWiedemann74", param, ModelParamColumns::wiedemann74);
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::saveDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                     DriveFollowedModelParamWiedemann99& param, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParamWiedemann99(db, netId, param, ownTransaction);
    }
    if (ownTransaction && !beginTransaction(db))
        return false;
    const bool ok =
        dbSettingsUpdateParamRow(db, "DriveFollowedModelParamWiedemann99", param, ModelParamColumns::wiedemann99);
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::removeNetData(QSqlDatabase& db, long netId, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::removeNetData(db, netId, ownTransaction);
    }
    // A caller's open transaction is joined, never rolled back or closed.
    if (ownTransaction && !beginTransaction(db)) {
        validateDatabase(db);
        return false;
    }

    // The plug-in's and the models' writes join the transaction; a failure they record fails the save.
    const int failuresBefore = DbFailureList::snapshot().size();
    if (gpKovaPlugin && gpKovaPlugin->customerNet())
        gpKovaPlugin->customerNet()->deleteCustomerData();
    if (gpPubModel && gpPubModel->modelNet())
        gpPubModel->modelNet()->deleteCustomerData();
    bool ok = DbFailureList::snapshot().size() == failuresBefore;

    QStringList tables = DbSchema::networkTables();
    tables += DbSchema::looselyKeyedNetworkTables();
    // Every delete is checked, and the first failure ends the removal: after some failures (a
    // full disk) SQLite has ended the caller's transaction, and a later delete would commit on its
    // own. A table an older file does not have holds no rows to delete.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    for (const QString& name : qAsConst(tables)) {
        if (!ok)
            break;
        if (sqlite && !hasTable(db, name))
            continue;
        ok = execChecked(db, QStringLiteral("delete from %1").arg(name));
    }
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}
