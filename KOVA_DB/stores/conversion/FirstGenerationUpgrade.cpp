// Upgrade of SQLite network files of the first generation to the tables and rows of the
// second: the id table rebuilt above the stored ids, flow ratios per routing, simulation
// settings, the version table, guide arrows, the operation log, the trajectory switches,
// vehicle detectors and the plug-in's tables. The two steps that write many rows run in a
// transaction of their own; a table is replaced only after its successor is filled and
// checked, so a failure leaves the file as it was and still usable.
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <mutex>

#include "FirstGenerationUpgrade.h"

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "IdTable.h"
#include "Net.h"
#include "NetworkStores.h"
#include "RunSettings.h"
#include "SchemaUpgrade.h"
#include "SettingsStore.h"
#include "TableUpgrade.h"

namespace {

// Largest value of the first column of a table (compared as 32-bit integers, from 0);
// 0 for a missing or empty table. The name is one of the fixed keys of DbIdTables::firstGenerationKeys.
qint32 dbUpgradeV1LargestFirstColumn(QSqlDatabase& db, const QString& table)
{
    qint32 largest = 0;
    QString tableText;
    if (!DbIdentifier::quote(db, table, tableText) || !DBTools::hasTable(db, table))
        return largest;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from %1").arg(tableText)))
        return largest;
    while (query.next())
        largest = std::max(largest, static_cast<qint32>(query.value(0).toLongLong()));
    return largest;
}

// Runs one statement inside a rebuild; logs and answers false on failure.
bool dbUpgradeV1Run(QSqlQuery& query)
{
    if (query.exec())
        return true;
    qDebug().noquote() << query.lastError().text();
    return false;
}

} // namespace

// ----------------------------------------------------------------------------------------
// Id table
// ----------------------------------------------------------------------------------------

void FirstGenerationUpgrade::upgradeV1IdTable(QSqlDatabase& db)
{
    {
        QSqlQuery count(db);
        if (!count.exec(QStringLiteral("select count(*) from IDGenerater")) || !count.next())
            return;
        // A table with two or more rows is taken to be in use.
        if (static_cast<qint32>(count.value(0).toLongLong()) > 1)
            return;
    }

    // The new table is made and filled under another name, checked, and only then put in
    // place of the old one, all in one transaction: a failure keeps the old id table.
    const QString newName = QStringLiteral("IDGenerater_rebuild");
    if (DBTools::hasTable(db, newName)) {
        qDebug().noquote() << QStringLiteral("Cannot rebuild table IDGenerater: table %1 exists").arg(newName);
        return;
    }
    if (!db.transaction()) {
        qDebug().noquote() << db.lastError().text();
        return;
    }
    QString newText;
    DbIdentifier::quote(db, newName, newText);
    bool ok =
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE %1 ([TableName] VARCHAR(32) NOT NULL, [ID] Bigint NOT "
                                              "NULL)")
                                   .arg(newText));
    int written = 0;
    if (ok) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into %1(TableName, ID) values(:tableName, :id)").arg(newText));
        const QStringList& keys = DbIdTables::firstGenerationKeys();
        for (const QString& table : keys) {
            insert.bindValue(QStringLiteral(":tableName"), table);
            insert.bindValue(QStringLiteral(":id"), qlonglong(dbUpgradeV1LargestFirstColumn(db, table)));
            if (!dbUpgradeV1Run(insert)) {
                ok = false;
                break;
            }
            ++written;
        }
    }
    if (ok) {
        QSqlQuery count(db);
        ok = count.exec(QStringLiteral("select count(*) from %1").arg(newText)) && count.next() &&
             count.value(0).toInt() == written && written == DbIdTables::firstGenerationKeys().size();
        if (!ok)
            qDebug().noquote() << QStringLiteral("Rebuild of table IDGenerater wrote an incomplete table");
    }
    ok = ok && TableUpgrade::exec(db, QStringLiteral("drop table IDGenerater"));
    ok = ok && TableUpgrade::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO IDGenerater").arg(newText));
    if (ok && !db.commit()) {
        qDebug().noquote() << db.lastError().text();
        ok = false;
    }
    if (!ok) {
        qDebug().noquote() << QStringLiteral("IDGenerater kept as it was");
        db.rollback();
    }
}

// ----------------------------------------------------------------------------------------
// Flow-ratio id row and the second car-following set
// ----------------------------------------------------------------------------------------

void FirstGenerationUpgrade::upgradeV1DrivingRows(QSqlDatabase& db)
{
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from IDGenerater where [TableName] = 'RoutingFLowRatio'"));
        const bool hasRow = query.next();
        query.finish();
        if (!hasRow) {
            QSqlQuery insert(db);
            insert.exec(QStringLiteral("insert into IDGenerater(TableName, ID) values('RoutingFLowRatio', 0)"));
        }
    }

    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("select count(*) from DriveFollowedModelParam")) || !count.next())
        return;
    const qlonglong rows = count.value(0).toLongLong();
    count.finish();
    if (rows != 1)
        return;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into DriveFollowedModelParam(modelParamID, maxAcce, safeTimeInterval, "
                                  "desireDece, spaceBetween, alfa, beit) values(:modelParamID, :maxAcce, "
                                  ":safeTimeInterval, :desireDece, :spaceBetween, :alfa, :beit)"));
    insert.bindValue(QStringLiteral(":modelParamID"), 2);
    insert.bindValue(QStringLiteral(":maxAcce"), 1);
    insert.bindValue(QStringLiteral(":safeTimeInterval"), 1.5);
    insert.bindValue(QStringLiteral(":desireDece"), 2);
    insert.bindValue(QStringLiteral(":spaceBetween"), 0.5);
    insert.bindValue(QStringLiteral(":alfa"), 4);
    insert.bindValue(QStringLiteral(":beit"), 2);
    if (!insert.exec())
        qDebug().noquote() << insert.lastError().text();
}

// ----------------------------------------------------------------------------------------
// Flow ratios
// ----------------------------------------------------------------------------------------

void FirstGenerationUpgrade::upgradeV1FlowRatios(QSqlDatabase& db)
{
    if (DBTools::hasTable(db, QStringLiteral("RoutingFLowRatio")))
        return;

    // The table and its rows appear together: when the table or the commit fails, both are
    // rolled back, so that the next run finds the table missing and tries again instead of
    // keeping it empty.
    if (!db.transaction()) {
        qDebug().noquote() << db.lastError().text();
        return;
    }
    bool ok =
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE RoutingFLowRatio (\n"
                                              "    RoutingFLowRatioID Bigint not null,\n"
                                              "    routingID Bigint not null,\n"
                                              "    startDateTime Bigint not null,\n"
                                              "    endDateTime Bigint not null,\n"
                                              "    ratio Numeric(9, 2) not null,\n"
                                              "    constraint PK_ROUTINGFLOWRATIO primary key (RoutingFLowRatioID),\n"
                                              "    constraint FK_ROUTINGF_R32_ROUTING foreign key (routingID)\n"
                                              "        references Routing (routingID) on update restrict on delete "
                                              "restrict\n"
                                              ")"));
    if (ok) {
        QList<QPair<int, double>> routings;
        {
            QSqlQuery select(db);
            // A file without routings has none to give ratios to.
            if (select.exec(QStringLiteral("select routingID, proportion from Routing"))) {
                while (select.next())
                    routings.append({static_cast<int>(select.value(0).toLongLong()), select.value(1).toDouble()});
            }
        }
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into RoutingFLowRatio(RoutingFLowRatioID, routingID, startDateTime, "
                                      "endDateTime, ratio) values(:RoutingFLowRatioID, :routingID, :startDateTime, "
                                      ":endDateTime, :ratio)"));
        for (const auto& routing : qAsConst(routings)) {
            long id = 0;
            if (!IdTable(db).draw(QStringLiteral("RoutingFLowRatio"), id).recorded()) {
                // That routing stays without a ratio row.
                qDebug().noquote() << QStringLiteral("No id for the flow ratio of routing %1").arg(routing.first);
                continue;
            }
            insert.bindValue(QStringLiteral(":RoutingFLowRatioID"), qlonglong(id));
            insert.bindValue(QStringLiteral(":routingID"), routing.first);
            insert.bindValue(QStringLiteral(":startDateTime"), 1);
            insert.bindValue(QStringLiteral(":endDateTime"), 9999999);
            insert.bindValue(QStringLiteral(":ratio"), routing.second);
            // A row that cannot be written is logged; the other routings keep theirs.
            dbUpgradeV1Run(insert);
        }
    }
    if (ok && !db.commit()) {
        qDebug().noquote() << db.lastError().text();
        ok = false;
    }
    if (!ok) {
        qDebug().noquote() << QStringLiteral("RoutingFLowRatio not created");
        db.rollback();
    }
}

// ----------------------------------------------------------------------------------------
// Simulation settings, version table, guide arrows and the operation log
// ----------------------------------------------------------------------------------------

void FirstGenerationUpgrade::upgradeV1SimulationSettings(QSqlDatabase& db)
{
    if (DBTools::hasTable(db, QStringLiteral("SimulateConfiguration"))) {
        if (!TableUpgrade::textProbe(db, QStringLiteral("SimulateConfiguration"),
                                     QStringLiteral("recordPedestrianTrace"))) {
            TableUpgrade::exec(db,
                               QStringLiteral("ALTER TABLE SimulateConfiguration ADD recordPedestrianTrace Integer not "
                                              "null default 0"));
        }
        return;
    }
    if (!TableUpgrade::exec(db, QStringLiteral("CREATE TABLE SimulateConfiguration (\n"
                                               "    simuTimeInterval Integer not null,\n"
                                               "    recordTrace Char(1) not null default 'F',\n"
                                               "    recordPedestrianTrace Integer not null default 0,\n"
                                               "    vehiCollectDataInterval Integer not null default 0,\n"
                                               "    vehiQueueDataInterval Integer not null default 0,\n"
                                               "    vehiTravelDataInterval Integer not null default 0,\n"
                                               "    acceMultiples Integer not null default 1,\n"
                                               "    simuAccuracy Integer not null default 20,\n"
                                               "    randSeed Integer not null default 0\n"
                                               ")")))
        return;
    RunSettings settings;
    settings.inital();
    settings.simuTimeInterval = 3600;
    if (!NetworkStores(db, gNet.id()).settingsStore().saveSimuConfiguration(settings, true).recorded())
        qDebug().noquote() << QStringLiteral("Default simulation settings not written");
}

void FirstGenerationUpgrade::upgradeV1VersionArrowsAndLog(QSqlDatabase& db)
{
    // The version table stays without rows: such a file reads version 0.
    TableUpgrade::createMissing(db, QStringLiteral("DbVersion"),
                                QStringLiteral("CREATE TABLE DbVersion (\n"
                                               "    versionId Bigint not null,\n"
                                               "    appVersion Varchar(32) not null,\n"
                                               "    updateContent Text not null,\n"
                                               "    updateDate Varchar(8) not null,\n"
                                               "    constraint PK_DBVERSION primary key (versionId)\n"
                                               ")"));

    if (!DBTools::hasTable(db, QStringLiteral("GuideArrow"))) {
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE GuideArrow (\n"
                                              "    guideArrowID Bigint not null,\n"
                                              "    laneID Bigint not null,\n"
                                              "    length Numeric(6,2) not null,\n"
                                              "    distToTerminal Numeric(6,2) not null,\n"
                                              "    arrowType int not null,\n"
                                              "    constraint PK_LANE primary key (guideArrowID),\n"
                                              "    constraint FK_GuideArrow_R2_Lane foreign key (laneID)\n"
                                              "        references Lane (laneID) on update restrict on delete restrict\n"
                                              ")"));
        // The id table has no key: a second row for the same name is not written.
        QSqlQuery existing(db);
        existing.exec(QStringLiteral("select * from IDGenerater where TableName = 'GuideArrow'"));
        const bool hasRow = existing.next();
        existing.finish();
        if (!hasRow)
            TableUpgrade::seedId(db, QStringLiteral("GuideArrow"));
    }

    TableUpgrade::createMissing(db, QStringLiteral("Logger"),
                                QStringLiteral("CREATE TABLE [Logger] (\n"
                                               "    [logID] Bigint NOT NULL,\n"
                                               "    [appVersionName] Varchar(32) NOT NULL,\n"
                                               "    [appVersionDate] Varchar(32) NOT NULL,\n"
                                               "    [operation] Varchar(1000) NOT NULL,\n"
                                               "    [operDate] Char(14) NOT NULL,\n"
                                               "    CONSTRAINT [sqlite_autoindex_Logger_1] PRIMARY KEY ([logID])\n"
                                               ")"));
    if (DBTools::hasTable(db, QStringLiteral("Logger"))) {
        TableUpgrade::addColumns(db, QStringLiteral("Logger"),
                                 {{QStringLiteral("pluginName"), QStringLiteral("Varchar(32) null")},
                                  {QStringLiteral("pluginVersion"), QStringLiteral("Varchar(32) null")},
                                  {QStringLiteral("pluginUuid"), QStringLiteral("Varchar(256) null")},
                                  {QStringLiteral("pluginFileName"), QStringLiteral("Varchar(64) null")}});
    }
}

void FirstGenerationUpgrade::upgradeV1TraceOptions(QSqlDatabase& db)
{
    static const char* const columns[] = {
        "recordTrace",    "startTime",       "endTime",     "acce",          "timeIntervalToFront",
        "distToFront",    "timeInterval",    "distance",    "delay",         "roadId",
        "laneIdOrNumber", "linkOrConnector", "vehiIdFront", "vehiSpeedFront"};
    if (DBTools::hasTable(db, QStringLiteral("VehicleTraceOption")))
        return;
    QStringList definitions;
    QStringList values;
    for (const char* column : columns) {
        definitions.append(QStringLiteral("    %1 Char(1) not null").arg(QLatin1String(column)));
        values.append(QStringLiteral("'F'"));
    }
    if (!TableUpgrade::exec(
            db,
            QStringLiteral("CREATE TABLE VehicleTraceOption (\n%1\n)").arg(definitions.join(QStringLiteral(",\n")))))
        return;
    // Every switch off.
    TableUpgrade::exec(
        db, QStringLiteral("insert into VehicleTraceOption values(%1)").arg(values.join(QStringLiteral(", "))));
}

// ----------------------------------------------------------------------------------------
// The entry
// ----------------------------------------------------------------------------------------

void FirstGenerationUpgrade::updateDatabase1x(QSqlDatabase& db, const QMap<QString, QString>& pluginTables)
{
    // Every step runs whatever an earlier one did; each probes before it changes anything.
    const QHash<long, QHash<QString, long>> countedBefore = DbIdTables::counted();
    upgradeV1IdTable(db);
    upgradeV1DrivingRows(db);
    upgradeV1FlowRatios(db);
    upgradeV1SimulationSettings(db);
    upgradeV1VersionArrowsAndLog(db);
    upgradeV1TraceOptions(db);
    SchemaUpgrade::upgradeDetectorTables(db);
    SchemaUpgrade::upgradePluginTables(db, pluginTables);
    // The rows the steps gave new ids are in the file: so are the counters of those ids.
    DbIdTables::raiseCountersDrawnSince(db, countedBefore, false);

    // The table cache is read again from the upgraded file.
    {
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        DbIdTables::mlTableName.clear();
    }
    DbIdTables::learnTableKeys(db);
}
