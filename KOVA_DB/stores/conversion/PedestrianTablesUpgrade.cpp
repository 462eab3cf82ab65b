// The pedestrian steps of the in-place upgrade of SQLite network files: the tables of the
// pedestrian model (types and compositions with their default rows, walkable areas, side
// walks, crosswalks, queue regions, crosswalk lamps, path points and paths, generation
// settings, travel detectors, model parameters and layers), the columns later releases
// gave the area tables, and the one-time rebuild of the path table without its old
// start-point key. Runs on the thread that opens the file, before any loader thread.
#include "PedestrianTablesUpgrade.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <iterator>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbWords.h"
#include "PedestrianComposition.h"
#include "PedestrianRowWriter.h"
#include "PedestrianType.h"
#include "TableUpgrade.h"

namespace dbupgradeped {

// Writes the default rows of a table just created, all with the columns of the first row,
// through one prepared statement. A failed row is recorded and logged; the next one is
// still written.
void insertDefaultRows(QSqlDatabase& db, const char* table, const QList<PedestrianRowWriter::Columns>& rows)
{
    if (rows.isEmpty())
        return;
    QStringList names;
    QStringList markers;
    for (const auto& column : rows.first()) {
        names << QLatin1String(column.first);
        markers << QLatin1Char(':') + QLatin1String(column.first);
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into %1(%2) values(%3)")
                      .arg(QLatin1String(table), names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    for (const auto& row : rows) {
        for (const auto& column : row)
            query.bindValue(QLatin1Char(':') + QLatin1String(column.first), column.second);
        query.exec();
        if (!DbFailureList::validateQuery(query))
            qDebug().noquote() << QStringLiteral("Insert default data failed!");
    }
}

} // namespace dbupgradeped

// ----------------------------------------------------------------------------------------
// Types and compositions with their default rows
// ----------------------------------------------------------------------------------------

void PedestrianTablesUpgrade::upgradePedestrianTypes(QSqlDatabase& db)
{
    if (!TableUpgrade::createMissing(
            db, QStringLiteral("PedestrianType"),
            QStringLiteral("CREATE TABLE PedestrianType (\n"
                           "    pedestrianTypeCode Bigint not null,\n"
                           "    pedestrianTypeName Varchar(32),\n"
                           "    radius Float not null,\n"
                           "    radiusStandardDeviation Float not null,\n"
                           "    desiredSpeed Float not null,\n"
                           "    desiredSpeedStandardDeviation Float not null,\n"
                           "    weight Float not null,\n"
                           "    weightStandardDeviation Float not null,\n"
                           "    constraint PK_PEDESTRIANTYPE primary key (pedestrianTypeCode)\n"
                           ")")))
        return;

    const PedestrianType defaults[] = {
        PedestrianType(1, gDbWords.pedestrianMan, 0.35, 0.05, 1.2, 0.2, 65.0, 15.0),
        PedestrianType(2, gDbWords.pedestrianWoman, 0.35, 0.05, 1.2, 0.2, 50.0, 15.0),
        PedestrianType(3, gDbWords.pedestrianElder, 0.35, 0.05, 1.0, 0.2, 55.0, 15.0),
        PedestrianType(4, gDbWords.pedestrianChild, 0.25, 0.05, 1.0, 0.2, 40.0, 15.0),
    };
    QList<PedestrianRowWriter::Columns> rows;
    for (const PedestrianType& type : defaults)
        rows.append(PedestrianRowWriter::columns(type, PedestrianRowWriter::Ids::Wide));
    dbupgradeped::insertDefaultRows(db, "PedestrianType", rows);
}

void PedestrianTablesUpgrade::upgradePedestrianCompositions(QSqlDatabase& db)
{
    if (!TableUpgrade::createMissing(
            db, QStringLiteral("PedestrianComposition"),
            QStringLiteral("CREATE TABLE PedestrianComposition (\n"
                           "    compositionCode Bigint not null,\n"
                           "    compositionName Varchar(32),\n"
                           "    compositionDetail Blob,\n"
                           "    constraint PK_PEDESTRIANCOMPOSITION primary key (compositionCode)\n"
                           ")")))
        return;

    // Every default type with the same share.
    PedestrianComposition composition;
    composition.compositionCode = 1;
    composition.compositionName = gDbWords.defaultName;
    for (int code = 1; code <= 4; ++code)
        composition.details.append(PedestrianCompositionDetail{code, 1.0});

    dbupgradeped::insertDefaultRows(db, "PedestrianComposition",
                                    {PedestrianRowWriter::columns(composition, PedestrianRowWriter::Ids::Wide)});
}

// ----------------------------------------------------------------------------------------
// Areas, side walks, crosswalks and queue regions
// ----------------------------------------------------------------------------------------

void PedestrianTablesUpgrade::upgradePedestrianAreas(QSqlDatabase& db)
{
    struct Column
    {
        const char* name;
        const char* definition;
    };
    // Columns that later releases gave the tables, in probe order.
    static const Column areaColumns[] = {
        {"name", "Varchar(32)"},
        {"expectSpeedFactor", "Float not null DEFAULT 1"},
        {"color", "Varchar(32) not null DEFAULT '#AAA8B3'"},
        {"isObstacle", "INTEGER not null DEFAULT 0"},
        {"isBoardingArea", "INTEGER not null DEFAULT 0"},
        {"isAlightingArea", "INTEGER not null DEFAULT 0"},
        {"elevation", "Float not null DEFAULT 0"},
        {"layerId", "Bigint not null DEFAULT -1"},
    };
    static const Column sideWalkColumns[] = {
        {"name", "Varchar(32)"},
        {"expectSpeedFactor", "Float not null DEFAULT 1"},
        {"color", "Varchar(32) not null DEFAULT '#AAA8B3'"},
        {"elevation", "Float not null DEFAULT 0"},
        {"layerId", "Bigint not null DEFAULT -1"},
    };
    static const Column crossWalkColumns[] = {
        {"name", "Varchar(32)"},
        {"expectSpeedFactor", "Float not null DEFAULT 1"},
        {"redLightSpeedFactor", "Float not null DEFAULT 1"},
        {"crossWalkAngle", "Float not null DEFAULT 0"},
        {"color", "Varchar(32) not null DEFAULT '#AAA8B3'"},
        {"elevation", "Float not null DEFAULT 0"},
        {"layerId", "Bigint not null DEFAULT -1"},
    };

    struct Area
    {
        const char* table;
        const char* idColumn;
        const char* shapeColumns;
        const char* primaryKey;
    };
    static const Area areas[] = {
        {"PedestrianRectArea", "pedestrianRectAreaId", "    rect Blob not null,\n", "PK_PEDESTRIANRECTAREA"},
        {"PedestrianEllipseArea", "pedestrianEllipseAreaId", "    rect Blob not null,\n", "PK_PEDESTRIANELLIPSEAREA"},
        {"PedestrianTriangleArea", "pedestrianTriangleAreaId", "    rect Blob not null,\n",
         "PK_PEDESTRIANTRIANGLEAREA"},
        {"PedestrianFanShapeArea", "pedestrianFanShapeAreaId",
         "    r1 Float not null,\n"
         "    r2 Float not null,\n"
         "    startAngle Float not null,\n"
         "    sweepAngle Float not null,\n",
         "PK_PEDESTRIANFANSHAPEAREA"},
        {"PedestrianPolygonArea", "pedestrianPolygonAreaId", "    polygon Blob not null,\n",
         "PK_PEDESTRIANPOLYGONAREA"},
    };

    const auto addMissing = [&db](const QString& table, const Column* columns, size_t count) {
        QList<QPair<QString, QString>> list;
        for (size_t i = 0; i < count; ++i)
            list.append({QLatin1String(columns[i].name), QLatin1String(columns[i].definition)});
        TableUpgrade::addColumns(db, table, list);
    };

    // The five area tables share one frame around their shape columns.
    for (const Area& area : areas) {
        const QString table = QLatin1String(area.table);
        if (DBTools::hasTable(db, table)) {
            addMissing(table, areaColumns, std::size(areaColumns));
            continue;
        }
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE %1 (\n"
                                              "    %2 Bigint not null,\n"
                                              "    layerId Bigint not null DEFAULT -1,\n"
                                              "    name Varchar(32),\n"
                                              "    color Varchar(32) not null,\n"
                                              "    isObstacle INTEGER not null,\n"
                                              "    isBoardingArea INTEGER not null,\n"
                                              "    isAlightingArea INTEGER not null,\n"
                                              "    expectSpeedFactor Float not null,\n"
                                              "%3"
                                              "    pos Blob not null,\n"
                                              "    elevation Float not null,\n"
                                              "    rotation Float not null,\n"
                                              "    constraint %4 primary key (%2)\n"
                                              ")")
                                   .arg(table, QLatin1String(area.idColumn), QLatin1String(area.shapeColumns),
                                        QLatin1String(area.primaryKey)));
    }

    // Side walks.
    if (DBTools::hasTable(db, QStringLiteral("PedestrianSideWalk"))) {
        addMissing(QStringLiteral("PedestrianSideWalk"), sideWalkColumns, std::size(sideWalkColumns));
    } else {
        TableUpgrade::exec(db,
                           QStringLiteral("CREATE TABLE PedestrianSideWalk (\n"
                                          "    pedestrianSideWalkId Bigint not null,\n"
                                          "    layerId Bigint not null DEFAULT -1,\n"
                                          "    name Varchar(32),\n"
                                          "    color Varchar(32) not null,\n"
                                          "    expectSpeedFactor Float not null,\n"
                                          "    mainControlPoints Blob not null,\n"
                                          "    leftControlPoints Blob not null,\n"
                                          "    rightControlPoints Blob not null,\n"
                                          "    width Float not null,\n"
                                          "    pos Blob not null,\n"
                                          "    elevation Float not null,\n"
                                          "    rotation Float not null,\n"
                                          "    constraint PK_PEDESTRIANSIDEWALK primary key (pedestrianSideWalkId)\n"
                                          ")"));
    }

    // Crosswalks.
    if (DBTools::hasTable(db, QStringLiteral("PedestrianCrossWalk"))) {
        addMissing(QStringLiteral("PedestrianCrossWalk"), crossWalkColumns, std::size(crossWalkColumns));
    } else {
        TableUpgrade::exec(db,
                           QStringLiteral("CREATE TABLE PedestrianCrossWalk (\n"
                                          "    pedestrianCrossWalkId Bigint not null,\n"
                                          "    layerId Bigint not null DEFAULT -1,\n"
                                          "    name Varchar(32),\n"
                                          "    color Varchar(32) not null,\n"
                                          "    expectSpeedFactor Float not null,\n"
                                          "    startPoint Blob not null,\n"
                                          "    endPoint Blob not null,\n"
                                          "    width Float not null,\n"
                                          "    redLightSpeedFactor Float not null,\n"
                                          "    crossWalkAngle Float not null,\n"
                                          "    pos Blob not null,\n"
                                          "    elevation Float not null,\n"
                                          "    rotation Float not null,\n"
                                          "    constraint PK_PEDESTRIANCROSSWALK primary key (pedestrianCrossWalkId)\n"
                                          ")"));
    }

    // Queue and stair regions: an existing table is left as it is.
    TableUpgrade::createMissing(
        db, QStringLiteral("PedestrianQueueRegion"),
        QStringLiteral("CREATE TABLE PedestrianQueueRegion (\n"
                       "    pedestrianQueueRegionId Bigint not null,\n"
                       "    layerId Bigint not null DEFAULT -1,\n"
                       "    endLayerId Bigint not null,\n"
                       "    name Varchar(32),\n"
                       "    stairType Bigint not null,\n"
                       "    color Varchar(32) not null,\n"
                       "    startPoint Blob not null,\n"
                       "    endPoint Blob not null,\n"
                       "    width Float not null,\n"
                       "    startConnectionAreaLength Float not null,\n"
                       "    endConnectionAreaLength Float not null,\n"
                       "    transmissionSpeed Float not null,\n"
                       "    headroom Float not null,\n"
                       "    clearWidth Float not null,\n"
                       "    showOnTop INTEGER not null,\n"
                       "    pos Blob not null,\n"
                       "    elevation Float not null,\n"
                       "    rotation Float not null,\n"
                       "    constraint PK_PEDESTRIANQUEUEREGION primary key (pedestrianQueueRegionId)\n"
                       ")"));
}

// ----------------------------------------------------------------------------------------
// Crosswalk lamps and path points
// ----------------------------------------------------------------------------------------

void PedestrianTablesUpgrade::upgradePedestrianLampsAndPoints(QSqlDatabase& db)
{
    // Crosswalk lamps. The lamp id is probed together with its type, as the releases that added
    // it wrote it.
    if (DBTools::hasTable(db, QStringLiteral("CrossWalkTrafficLight"))) {
        if (!TableUpgrade::textProbe(db, QStringLiteral("CrossWalkTrafficLight"), QStringLiteral("trafficLightId INT")))
            TableUpgrade::exec(db, QStringLiteral("ALTER TABLE CrossWalkTrafficLight ADD COLUMN trafficLightId INT"));
        TableUpgrade::addColumn(db, QStringLiteral("CrossWalkTrafficLight"), QStringLiteral("signalPhaseIDs"),
                                QStringLiteral("Varchar(256) null"));
    } else {
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE CrossWalkTrafficLight (\n"
                                              "    crossWalkTrafficLightId Bigint not null,\n"
                                              "    name VARCHAR(32),\n"
                                              "    signalPhaseId Bigint not null,\n"
                                              "    crossWalkId Bigint not null,\n"
                                              "    pos Blob not null,\n"
                                              "    direction Blob not null,\n"
                                              "    trafficLightId INT,\n"
                                              "    signalPhaseIDs Varchar(256) null,\n"
                                              "    constraint PK_CROSSWALKTRAFFICLIGHT primary key "
                                              "(crossWalkTrafficLightId)\n"
                                              ")"));
    }

    // Path start points.
    if (DBTools::hasTable(db, QStringLiteral("PedestrianPathStartPoint"))) {
        TableUpgrade::addColumn(db, QStringLiteral("PedestrianPathStartPoint"), QStringLiteral("name"),
                                QStringLiteral("Varchar(32)"));
    } else {
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE PedestrianPathStartPoint (\n"
                                              "    pedestrianPathStartPointId Bigint not null,\n"
                                              "    areaId Bigint not null,\n"
                                              "    name VARCHAR(32),\n"
                                              "    pos Blob not null,\n"
                                              "    constraint PK_PEDESTRIANPATHSTARTPOINT primary key "
                                              "(pedestrianPathStartPointId)\n"
                                              ")"));
    }

    // Decision, end and middle points.
    TableUpgrade::createMissing(db, QStringLiteral("PedestrianDecisionPoint"),
                                QStringLiteral("CREATE TABLE PedestrianDecisionPoint (\n"
                                               "    pedestrianDecisionPointId Bigint not null,\n"
                                               "    areaId Bigint not null,\n"
                                               "    name VARCHAR(32),\n"
                                               "    pos Blob not null,\n"
                                               "    constraint PK_PEDESTRIANDECISIONPOINT primary key "
                                               "(pedestrianDecisionPointId)\n"
                                               ")"));
    TableUpgrade::createMissing(db, QStringLiteral("PedestrianPathEndPoint"),
                                QStringLiteral("CREATE TABLE PedestrianPathEndPoint (\n"
                                               "    pedestrianPathEndPointId Bigint not null,\n"
                                               "    areaId Bigint not null,\n"
                                               "    pos Blob not null,\n"
                                               "    constraint PK_PEDESTRIANPATHENDPOINT primary key "
                                               "(pedestrianPathEndPointId)\n"
                                               ")"));
    TableUpgrade::createMissing(db, QStringLiteral("PedestrianPathMiddlePoint"),
                                QStringLiteral("CREATE TABLE PedestrianPathMiddlePoint (\n"
                                               "    pedestrianPathMiddlePointId Bigint not null,\n"
                                               "    areaId Bigint not null,\n"
                                               "    pos Blob not null,\n"
                                               "    constraint PK_PEDESTRIANPATHMIDDLEPOINT primary key "
                                               "(pedestrianPathMiddlePointId)\n"
                                               ")"));
}

// ----------------------------------------------------------------------------------------
// Paths
// ----------------------------------------------------------------------------------------

QString PedestrianTablesUpgrade::upgradePedestrianPathDdl(const QString& tableName, bool withNetId)
{
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "    pedestrianPathId Bigint not null,\n"
                          "    pedestrianPathStartPointId Bigint not null,\n"
                          "    pedestrianPathEndPointId Bigint not null,\n"
                          "    pedestrianPathMiddlePointIds Blob,\n"
                          "%2"
                          "    constraint PK_PEDESTRIANPATH primary key (pedestrianPathId),\n"
                          "    constraint FK_PDPATH_END foreign key (pedestrianPathEndPointId)\n"
                          "        references PedestrianPathEndPoint (pedestrianPathEndPointId) on update restrict "
                          "on delete restrict\n"
                          ")")
        .arg(tableName, withNetId ? QStringLiteral("    netId Bigint not null default 0,\n") : QString());
}

bool PedestrianTablesUpgrade::upgradeCopyPedestrianPaths(QSqlDatabase& db, const QString& fromTable,
                                                         const QString& toTable)
{
    QStringList columns = {QStringLiteral("pedestrianPathId"), QStringLiteral("pedestrianPathStartPointId"),
                           QStringLiteral("pedestrianPathEndPointId"), QStringLiteral("pedestrianPathMiddlePointIds")};
    if (TableUpgrade::hasColumnNamed(db, fromTable, QStringLiteral("netId")) &&
        TableUpgrade::hasColumnNamed(db, toTable, QStringLiteral("netId")))
        columns.append(QStringLiteral("netId"));
    return TableUpgrade::copyTableColumns(db, fromTable, toTable, columns);
}

void PedestrianTablesUpgrade::upgradePedestrianPaths(QSqlDatabase& db)
{
    const QString table = QStringLiteral("PedestrianPath");
    if (!DBTools::hasTable(db, table)) {
        TableUpgrade::exec(db, upgradePedestrianPathDdl(table, false));
        return;
    }
    if (!TableUpgrade::textProbe(db, table, QStringLiteral("FK_PDPATH_START")))
        return;
    // The older form keys the start point as well. Rebuilt without that key: copied,
    // checked, and only then the original dropped, in one transaction, so that a failure
    // keeps the old table with all its rows (and the next open tries again). A table of
    // a multi-network file keeps its network ids.
    const bool withNetId = TableUpgrade::hasColumnNamed(db, table, QStringLiteral("netId"));
    const QString newName = QStringLiteral("PedestrianPath1");
    if (!TableUpgrade::rebuildTable(db, table, newName, upgradePedestrianPathDdl(newName, withNetId),
                                    &upgradeCopyPedestrianPaths))
        qDebug().noquote() << QStringLiteral("PedestrianPath kept in its older form");
}

// ----------------------------------------------------------------------------------------
// Generation settings, travel detectors, model parameters and layers
// ----------------------------------------------------------------------------------------

void PedestrianTablesUpgrade::upgradePedestrianSettingTables(QSqlDatabase& db)
{
    // None of these tables has an id row.
    TableUpgrade::createMissing(
        db, QStringLiteral("PedestrianPathStartPointConfigInfo"),
        QStringLiteral("CREATE TABLE PedestrianPathStartPointConfigInfo (\n"
                       "    pedestrianPathStartPointId Bigint not null,\n"
                       "    configInfo Blob,\n"
                       "    constraint PK_PEDESTRIANPATHSTARTPOINTCONFIGINFO primary key "
                       "(pedestrianPathStartPointId),\n"
                       "    constraint FK_PEDESTRIANPATHSTARTPOINTCONFIGINFO_START foreign key "
                       "(pedestrianPathStartPointId)\n"
                       "        references PedestrianPathStartPoint (pedestrianPathStartPointId)\n"
                       ")"));
    TableUpgrade::createMissing(
        db, QStringLiteral("PedestrianDecisionPointConfigInfo"),
        QStringLiteral("CREATE TABLE PedestrianDecisionPointConfigInfo (\n"
                       "    pedestrianDecisionPointId Bigint not null,\n"
                       "    configInfo Blob,\n"
                       "    constraint PK_PEDESTRIANDECISIONPOINTCONFIGINFO primary key "
                       "(pedestrianDecisionPointId),\n"
                       "    constraint FK_PEDESTRIANDECISIONPOINTCONFIGINFO_START foreign key "
                       "(pedestrianDecisionPointId)\n"
                       "        references PedestrianDecisionPoint (pedestrianDecisionPointId)\n"
                       ")"));
    TableUpgrade::createMissing(db, QStringLiteral("PedestrianTravelDetector"),
                                QStringLiteral("CREATE TABLE PedestrianTravelDetector (\n"
                                               "    pedestrianTravelDetectorId Bigint not null,\n"
                                               "    name VARCHAR(32),\n"
                                               "    startRegionId Bigint not null,\n"
                                               "    endRegionId Bigint not null,\n"
                                               "    startRecordTime Bigint not null,\n"
                                               "    endRecordTime Bigint not null,\n"
                                               "    dataInterval Bigint not null,\n"
                                               "    startPosX Real not null,\n"
                                               "    startPosY Real not null,\n"
                                               "    endPosX Real not null,\n"
                                               "    endPosY Real not null,\n"
                                               "    constraint PK_PEDESTRIANTRAVELDETECTOR primary key "
                                               "(pedestrianTravelDetectorId)\n"
                                               ")"));
    // Created empty: the model parameters are written when a network is saved.
    TableUpgrade::createMissing(db, QStringLiteral("PedestrianModelParam"),
                                QStringLiteral("CREATE TABLE PedestrianModelParam (\n"
                                               "    maxSpeed Float not null,\n"
                                               "    maxAcce Float not null,\n"
                                               "    reachFinalTargetRadius Float not null,\n"
                                               "    reachMiddleTargetRadius Float not null,\n"
                                               "    reachTempTargetRadius Float not null,\n"
                                               "    detectNewTargetIntervalWhenReachTemp Float not null,\n"
                                               "    detectNewTargetIntervalWhenDetouring Float not null,\n"
                                               "    meshSideLength Float not null,\n"
                                               "    repulsiveForceStartStandard Float not null,\n"
                                               "    densityTooHighStandard INTEGER not null\n"
                                               ")"));
    TableUpgrade::createMissing(db, QStringLiteral("LayerInfo"),
                                QStringLiteral("CREATE TABLE LayerInfo (\n"
                                               "    id Bigint not null,\n"
                                               "    name Varchar(32),\n"
                                               "    height Float not null,\n"
                                               "    visible INTEGER not null,\n"
                                               "    locked INTEGER not null,\n"
                                               "    constraint PK_LAYER primary key (id)\n"
                                               ")"));
}

// ----------------------------------------------------------------------------------------
// The entry of the pedestrian steps
// ----------------------------------------------------------------------------------------

void PedestrianTablesUpgrade::upgradePedestrianTables(QSqlDatabase& db)
{
    // Each step runs whatever an earlier one did.
    upgradePedestrianTypes(db);
    upgradePedestrianCompositions(db);
    upgradePedestrianAreas(db);
    upgradePedestrianLampsAndPoints(db);
    upgradePedestrianPaths(db);
    upgradePedestrianSettingTables(db);
}
