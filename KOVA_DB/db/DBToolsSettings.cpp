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
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "SimulateConfiguration.h"

namespace {
// Ends a writer: with its own transaction commit on success, roll back otherwise.
bool dbCoreFinishWriter(QSqlDatabase& db, bool ownTransaction, bool ok)
{
    if (!ownTransaction)
        return ok;
    if (!ok) {
        db.rollback();
        return false;
    }
    if (db.commit())
        return true;
    DBTools::addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
    db.rollback();
    return false;
}

bool dbCoreStartWriter(QSqlDatabase& db, bool ownTransaction)
{
    if (!ownTransaction || db.transaction())
        return true;
    DBTools::addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
    return false;
}

bool dbCoreExecBound(QSqlDatabase& db, const QString& statement, const QVariantMap& values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    query.exec();
    return DBTools::validateQuery(query);
}
} // namespace

bool DBTools::saveConfiguration(QSqlDatabase& db, long netId, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveConfiguration(db, netId, ownTransaction);
    }
    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    bool ok = execChecked(db, QStringLiteral("delete from Configuration"));
    const Configuration* config = gNet.config();
    ok = dbCoreExecBound(db,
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
                          {QStringLiteral(":scaleFactor"), config->scaleFactor}}) &&
         ok;
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::saveNetDisplayConfig(QSqlDatabase& db, long netId, QPointF backgroundMapPos, QPointF center, double scale,
                                   bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveNetDisplayConfig(db, netId, backgroundMapPos, center, scale, ownTransaction);
    }
    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    bool ok = execChecked(db, QStringLiteral("delete from NetDisplayConfig"));
    const QString otherAttrs =
        QString::fromUtf8(QJsonDocument(gNetDisplayConfig.exportJsonObj()).toJson(QJsonDocument::Compact));
    ok = dbCoreExecBound(db,
                         QStringLiteral("insert into NetDisplayConfig(backgroundmapposx, backgroundmapposy, centerx, "
                                        "centery, scale, otherAttrsJson) values(:backgroundmapposx, "
                                        ":backgroundmapposy, :centerx, :centery, :scale, :otherAttrsJson)"),
                         {{QStringLiteral(":backgroundmapposx"), backgroundMapPos.x()},
                          {QStringLiteral(":backgroundmapposy"), backgroundMapPos.y()},
                          {QStringLiteral(":centerx"), center.x()},
                          {QStringLiteral(":centery"), center.y()},
                          {QStringLiteral(":scale"), scale},
                          {QStringLiteral(":otherAttrsJson"), otherAttrs}}) &&
         ok;
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::saveSimuConfiguration(QSqlDatabase& db, long netId, SimulateConfiguration& settings, bool ownTransaction)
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
        if (!validateQuery(count))
            return false;
        if (!count.next())
            return true;
        rows = count.value(0).toLongLong();
    }

    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    bool ok = true;
    if (rows == 1) {
        ok = dbCoreExecBound(
            db,
            QStringLiteral("update SimulateConfiguration set simuTimeInterval = :simuTimeInterval, recordTrace = "
                           ":recordTrace, recordPedestrianTrace = :recordPedestrianTrace, vehiCollectDataInterval = "
                           ":vehiCollectDataInterval, vehiQueueDataInterval = :vehiQueueDataInterval, "
                           "vehiTravelDataInterval = :vehiTravelDataInterval, acceMultiples = :acceMultiples, "
                           "simuAccuracy = :simuAccuracy, randSeed = :randSeed"),
            {{QStringLiteral(":simuTimeInterval"), settings.simuTimeInterval},
             {QStringLiteral(":recordTrace"), settings.recordTrace ? QStringLiteral("T") : QStringLiteral("F")},
             {QStringLiteral(":recordPedestrianTrace"), settings.recordPedestrianTrace ? 1 : 0},
             {QStringLiteral(":vehiCollectDataInterval"), settings.vehiCollectDataInterval},
             {QStringLiteral(":vehiQueueDataInterval"), settings.vehiQueueDataInterval},
             {QStringLiteral(":vehiTravelDataInterval"), settings.vehiTravelDataInterval},
             {QStringLiteral(":acceMultiples"), settings.acceMultiples()},
             {QStringLiteral(":simuAccuracy"), settings.simuAccuracy},
             {QStringLiteral(":randSeed"), settings.randSeed}});
    } else {
        // No row or several: back to the single default row; the record is not written.
        ok = execChecked(db, QStringLiteral("delete from SimulateConfiguration"));
        ok = execChecked(db, QStringLiteral("insert into SimulateConfiguration(simuTimeInterval, recordTrace, "
                                            "recordPedestrianTrace, vehiCollectDataInterval, vehiQueueDataInterval, "
                                            "vehiTravelDataInterval, acceMultiples, simuAccuracy, randSeed) "
                                            "values(3600, 'F', 0, 0, 0, 0, 1, 20, 0)")) &&
             ok;
    }
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::saveChangeLaneParam(QSqlDatabase& db, long netId, const QList<ChangeLaneModelParam>& params,
                                  bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveChangeLaneParam(db, netId, params, ownTransaction);
    }
    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    bool ok = execChecked(db, QStringLiteral("delete from ChangeLaneModelParam"));
    for (const ChangeLaneModelParam& param : params) {
        ok = dbCoreExecBound(
                 db,
                 QStringLiteral(
                     "insert into ChangeLaneModelParam(modelParamID, headBeit0, headBeit1Coef, headBeit2Coef, "
                     "headBeit3Coef, headBeit4Coef, headRandParam, headDistParam, lagBeit0, lagBeit1Coef, "
                     "lagBeit2Coef, lagBeit3Coef, lagBeit4Coef, lagRandParam, lagDistParam) values(:modelParamID, "
                     ":headBeit0, :headBeit1Coef, :headBeit2Coef, :headBeit3Coef, :headBeit4Coef, :headRandParam, "
                     ":headDistParam, :lagBeit0, :lagBeit1Coef, :lagBeit2Coef, :lagBeit3Coef, :lagBeit4Coef, "
                     ":lagRandParam, :lagDistParam)"),
                 {{QStringLiteral(":modelParamID"), param.modelParamID},
                  {QStringLiteral(":headBeit0"), param.headBeit0},
                  {QStringLiteral(":headBeit1Coef"), param.headBeit1Coef},
                  {QStringLiteral(":headBeit2Coef"), param.headBeit2Coef},
                  {QStringLiteral(":headBeit3Coef"), param.headBeit3Coef},
                  {QStringLiteral(":headBeit4Coef"), param.headBeit4Coef},
                  {QStringLiteral(":headRandParam"), param.headRandParam},
                  {QStringLiteral(":headDistParam"), param.headDistParam},
                  {QStringLiteral(":lagBeit0"), param.lagBeit0},
                  {QStringLiteral(":lagBeit1Coef"), param.lagBeit1Coef},
                  {QStringLiteral(":lagBeit2Coef"), param.lagBeit2Coef},
                  {QStringLiteral(":lagBeit3Coef"), param.lagBeit3Coef},
                  {QStringLiteral(":lagBeit4Coef"), param.lagBeit4Coef},
                  {QStringLiteral(":lagRandParam"), param.lagRandParam},
                  {QStringLiteral(":lagDistParam"), param.lagDistParam}}) &&
             ok;
    }
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::saveDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& param,
                                          bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParam(db, netId, param, ownTransaction);
    }
    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    const bool ok = dbCoreExecBound(
        db,
        QStringLiteral("update DriveFollowedModelParam set maxAcce = :maxAcce, safeTimeInterval = :safeTimeInterval, "
                       "desireDece = :desireDece, spaceBetween = :spaceBetween, alfa = :alfa, beit = :beit where "
                       "modelParamID = :modelParamID"),
        {{QStringLiteral(":maxAcce"), param.maxAcce},
         {QStringLiteral(":safeTimeInterval"), param.safeTimeInterval},
         {QStringLiteral(":desireDece"), param.desireDece},
         {QStringLiteral(":spaceBetween"), param.spaceBetween},
         {QStringLiteral(":alfa"), param.alfa},
         {QStringLiteral(":beit"), param.beit},
         {QStringLiteral(":modelParamID"), param.modelParamID}});
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::saveDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param,
                                             bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParamOVM(db, netId, param, ownTransaction);
    }
    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    const bool ok = dbCoreExecBound(
        db,
        QStringLiteral("update DriveFollowedModelParamOVM set hc = :hc, alpha = :alpha where modelParamID = "
                       ":modelParamID"),
        {{QStringLiteral(":hc"), param.hc},
         {QStringLiteral(":alpha"), param.alpha},
         {QStringLiteral(":modelParamID"), param.modelParamID}});
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::saveDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                     DriveFollowedModelParamWiedemann74& param, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParamWiedemann74(db, netId, param, ownTransaction);
    }
    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    const bool ok = dbCoreExecBound(
        db,
        QStringLiteral("update DriveFollowedModelParamWiedemann74 set AXAdd = :AXAdd, AXMult = :AXMult, BXAdd = "
                       ":BXAdd, BXMult = :BXMult, EXAdd = :EXAdd, EXMult = :EXMult, OPDVAdd = :OPDVAdd, OPDVMult = "
                       ":OPDVMult, CX = :CX, BNULLMult = :BNULLMult, BMAXadd = :BMAXadd, BMINadd = :BMINadd where "
                       "modelParamID = :modelParamID"),
        {{QStringLiteral(":AXAdd"), param.AXAdd},
         {QStringLiteral(":AXMult"), param.AXMult},
         {QStringLiteral(":BXAdd"), param.BXAdd},
         {QStringLiteral(":BXMult"), param.BXMult},
         {QStringLiteral(":EXAdd"), param.EXAdd},
         {QStringLiteral(":EXMult"), param.EXMult},
         {QStringLiteral(":OPDVAdd"), param.OPDVAdd},
         {QStringLiteral(":OPDVMult"), param.OPDVMult},
         {QStringLiteral(":CX"), param.CX},
         {QStringLiteral(":BNULLMult"), param.BNULLMult},
         {QStringLiteral(":BMAXadd"), param.BMAXadd},
         {QStringLiteral(":BMINadd"), param.BMINadd},
         {QStringLiteral(":modelParamID"), param.modelParamID}});
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::saveDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                     DriveFollowedModelParamWiedemann99& param, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::saveDriveFollowedModelParamWiedemann99(db, netId, param, ownTransaction);
    }
    if (!dbCoreStartWriter(db, ownTransaction))
        return false;
    const bool ok = dbCoreExecBound(
        db,
        QStringLiteral("update DriveFollowedModelParamWiedemann99 set CC0 = :CC0, CC1 = :CC1, CC2 = :CC2, CC3 = :CC3, "
                       "CC4 = :CC4, CC5 = :CC5, CC6 = :CC6, BNULLmult = :BNULLmult, BMAXadd = :BMAXadd, BMINadd = "
                       ":BMINadd where modelParamID = :modelParamID"),
        {{QStringLiteral(":CC0"), param.CC0},
         {QStringLiteral(":CC1"), param.CC1},
         {QStringLiteral(":CC2"), param.CC2},
         {QStringLiteral(":CC3"), param.CC3},
         {QStringLiteral(":CC4"), param.CC4},
         {QStringLiteral(":CC5"), param.CC5},
         {QStringLiteral(":CC6"), param.CC6},
         {QStringLiteral(":BNULLmult"), param.BNULLmult},
         {QStringLiteral(":BMAXadd"), param.BMAXadd},
         {QStringLiteral(":BMINadd"), param.BMINadd},
         {QStringLiteral(":modelParamID"), param.modelParamID}});
    return dbCoreFinishWriter(db, ownTransaction, ok);
}

bool DBTools::removeNetData(QSqlDatabase& db, long netId, bool ownTransaction)
{
    if (isMultiNetDatabase(db)) {
        return DBTools_V6::removeNetData(db, netId, ownTransaction);
    }
    if (ownTransaction && !db.transaction()) {
        validateDatabase(db);
        db.rollback();
        db.close();
        return false;
    }

    if (gpKovaPlugin && gpKovaPlugin->customerNet())
        gpKovaPlugin->customerNet()->deleteCustomerData();
    if (gpPubModel && gpPubModel->modelNet())
        gpPubModel->modelNet()->deleteCustomerData();

    QStringList tables = DbSchema::networkTables();
    tables += DbSchema::looselyKeyedNetworkTables();
    // Every delete is checked; a table an older file does not have holds no rows to delete.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    bool ok = true;
    for (const QString& name : qAsConst(tables)) {
        if (sqlite && !hasTable(db, name))
            continue;
        ok = execChecked(db, QStringLiteral("delete from %1").arg(name)) && ok;
    }
    return dbCoreFinishWriter(db, ownTransaction, ok);
}
