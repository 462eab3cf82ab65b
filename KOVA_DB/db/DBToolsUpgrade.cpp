// In-place upgrade of SQLite network files written by earlier releases: table and text
// probes, the detector, network and display tables, the columns later releases gave the
// core tables, the plug-in's tables, and the transactional table rebuild that the
// rebuilding steps use.
#include "DBTools.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "CustomerNet.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "Net.h"

// ----------------------------------------------------------------------------------------
// Probes and small statements
// ----------------------------------------------------------------------------------------

bool DBTools::upgradeTextProbe(QSqlDatabase& db, const QString& tableName, const QString& text)
{
    // SQLite keeps the CREATE text of a table, with every column added later appended, so
    // a column counts as present when that text contains its name (letter case ignored).
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from sqlite_master where type = 'table' and name = :name and "
                                 "sql like(:pattern)"));
    query.bindValue(QStringLiteral(":name"), tableName);
    query.bindValue(QStringLiteral(":pattern"), QLatin1Char('%') + text + QLatin1Char('%'));
    return query.exec() && query.next();
}

bool DBTools::upgradeExec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    qDebug().noquote() << query.lastError().text();
    return false;
}

void DBTools::upgradeAddColumn(QSqlDatabase& db, const QString& tableName, const QString& column,
                               const QString& definition)
{
    if (!isPlainIdentifier(tableName) || !isPlainIdentifier(column))
        return;
    if (upgradeTextProbe(db, tableName, column))
        return;
    // A table the file lacks changes nothing; the failure is logged only.
    upgradeExec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tableName, column, definition));
}

bool DBTools::upgradeSeedId(QSqlDatabase& db, const QString& tableName)
{
    // A multi-network id table needs a network id as well, so there this insert fails and
    // is only logged.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into IDGenerater([TableName], [ID]) values(:tableName, 0)"));
    query.bindValue(QStringLiteral(":tableName"), tableName);
    if (query.exec())
        return true;
    qDebug().noquote() << query.lastError().text();
    return false;
}

bool DBTools::upgradeInsertCurrentNet(QSqlDatabase& db)
{
    // The current network becomes the first row of the new Net table, as the network
    // writer stores it, in a transaction of its own.
    if (!db.transaction()) {
        qDebug().noquote() << db.lastError().text();
        return false;
    }
    const QJsonObject otherAttrs = QJsonDocument::fromJson(gNet.mOtherAttrsJson.toUtf8()).object();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into Net(NetId, name, centerX, centerY, sourceType, backgroundUrl, "
                                 "otherAttrsJson) values(:NetId, :name, :centerX, :centerY, :sourceType, "
                                 ":backgroundUrl, :otherAttrsJson)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(gNet.mId));
    query.bindValue(QStringLiteral(":name"), gNet.mName.isEmpty() ? QStringLiteral("KOVARI") : gNet.mName);
    query.bindValue(QStringLiteral(":centerX"), gNet.mCenterX);
    query.bindValue(QStringLiteral(":centerY"), gNet.mCenterY);
    query.bindValue(QStringLiteral(":sourceType"), gNet.mSourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), gNet.mBackgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"),
                    QString::fromUtf8(QJsonDocument(otherAttrs).toJson(QJsonDocument::Compact)));
    if (!query.exec()) {
        qDebug().noquote() << query.lastError().text();
        db.rollback();
        return false;
    }
    query.finish();
    if (!db.commit()) {
        qDebug().noquote() << db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------
// Steps on the detector, network, display and core tables
// ----------------------------------------------------------------------------------------

void DBTools::upgradeDetectorTables(QSqlDatabase& db)
{
    if (!hasTable(db, QStringLiteral("VehicleDetector"))) {
        upgradeExec(db, QStringLiteral("CREATE TABLE VehicleDetector (\n"
                                       "    vehicleDetectorId Bigint not null,\n"
                                       "    signalGroupID Bigint not null,\n"
                                       "    name Varchar(32) not null,\n"
                                       "    phaseNumber Integer not null,\n"
                                       "    roadId Bigint not null,\n"
                                       "    roadType Varchar(32) not null,\n"
                                       "    laneNumber Integer not null,\n"
                                       "    toLaneNumber Integer null,\n"
                                       "    length Numeric(9,4) not null,\n"
                                       "    distToTerminal Numeric(9,4) not null,\n"
                                       "    [type] Varchar(32) not null,\n"
                                       "    maxGreen Integer not null,\n"
                                       "    constraint PK_VEHICLEDETECTOR primary key (vehicleDetectorId),\n"
                                       "    constraint FK_VEHICLED_R_33_SIGNALGR foreign key (signalGroupID)\n"
                                       "        references SignalGroup (signalGroupID) on update restrict on "
                                       "delete restrict\n"
                                       ")"));
        // Seeded also when the creation failed.
        upgradeSeedId(db, QStringLiteral("VehicleDetector"));
    }
    if (!hasTable(db, QStringLiteral("DetectorVehiType"))) {
        upgradeExec(db, QStringLiteral("CREATE TABLE DetectorVehiType (\n"
                                       "    vehicleDetectorId Bigint not null,\n"
                                       "    vehicleTypeCode Bigint not null,\n"
                                       "    constraint PK_DETECTORVEHITYPE primary key (vehicleDetectorId, "
                                       "vehicleTypeCode),\n"
                                       "    constraint FK_DETECTOR_DETECTORV_VEHICLED foreign key "
                                       "(vehicleDetectorId)\n"
                                       "        references VehicleDetector (vehicleDetectorId) on update restrict "
                                       "on delete restrict,\n"
                                       "    constraint FK_DETECTOR_DETECTORV_VEHICLET foreign key (vehicleTypeCode)\n"
                                       "        references VehicleType (vehicleTypeCode) on update restrict on "
                                       "delete restrict\n"
                                       ")"));
    }
}

void DBTools::upgradeNetTables(QSqlDatabase& db)
{
    // A file that has Net is taken to have the network and geometry columns as well.
    if (hasTable(db, QStringLiteral("Net")))
        return;
    if (!upgradeExec(db, QStringLiteral("CREATE TABLE Net (\n"
                                        "    NetId Bigint not null,\n"
                                        "    name Varchar(128) not null,\n"
                                        "    sourceUrl Varchar(256) null,\n"
                                        "    sourceType Varchar(64) not null,\n"
                                        "    backgroundUrl Varchar(256) null,\n"
                                        "    centerX NUMBER(12, 6) DEFAULT 0,\n"
                                        "    centerY NUMBER(12, 6) DEFAULT 0,\n"
                                        "    otherAttrsJson Varchar(102400) null,\n"
                                        "    constraint PK_NET primary key (NetId)\n"
                                        ")")))
        return;
    upgradeInsertCurrentNet(db);

    const QString json = QStringLiteral("BINARY(102400)");
    upgradeAddColumn(db, QStringLiteral("Link"), QStringLiteral("NetId"),
                     QStringLiteral("BIGINT NOT NULL ON CONFLICT IGNORE DEFAULT 0"));
    struct JsonColumn
    {
        const char* table;
        const char* column;
    };
    static const JsonColumn jsonColumns[] = {
        {"Link", "centerLinePointsJson"},     {"Link", "leftBreakPointsJson"},
        {"Link", "rightBreakPointsJson"},     {"Link", "otherAttrsJson"},
        {"Connector", "leftBreakPointsJson"}, {"Connector", "rightBreakPointsJson"},
        {"Connector", "otherAttrsJson"},      {"Lane", "centerLinePointsJson"},
        {"Lane", "leftBreakPointsJson"},      {"Lane", "rightBreakPointsJson"},
        {"Lane", "otherAttrsJson"},           {"LaneConnector", "centerLinePointsJson"},
        {"LaneConnector", "otherAttrsJson"},
    };
    for (const JsonColumn& c : jsonColumns)
        upgradeAddColumn(db, QLatin1String(c.table), QLatin1String(c.column), json);
}

void DBTools::upgradeCoreColumns(QSqlDatabase& db)
{
    struct Column
    {
        const char* table;
        const char* column;
        const char* definition;
    };
    static const Column columns[] = {
        {"SignalLamp", "TrafficLightId", "INT"},
        {"SignalLamp", "signalPhaseIDs", "Varchar(256) null"},
        {"Connector", "ext1", "Numeric(6, 2) DEFAULT 0"},
        {"Connector", "ext2", "Numeric(6, 2) DEFAULT 0"},
        {"Connector", "extSize", "BIGINT DEFAULT 0"},
        // The double-quoted default is stored as the text T.
        {"Link", "autoZ", "Char(1) DEFAULT \"T\""},
        {"VehicleType", "commercialVehicle", "INTEGER DEFAULT 0"},
        {"VehicleType", "maxPassengerCapacity", "INTEGER DEFAULT 1"},
    };
    for (const Column& c : columns)
        upgradeAddColumn(db, QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.definition));
}

void DBTools::upgradeDisplayAndRsu(QSqlDatabase& db)
{
    if (!hasTable(db, QStringLiteral("NetDisplayConfig"))) {
        upgradeExec(db, QStringLiteral("CREATE TABLE NetDisplayConfig (\n"
                                       "    backgroundmapposx Numeric(15, 5) not null,\n"
                                       "    backgroundmapposy Numeric(15, 5) not null,\n"
                                       "    centerx Numeric(15, 5) not null,\n"
                                       "    centery Numeric(15, 5) null,\n"
                                       "    scale Numeric(15, 5) not null,\n"
                                       "    otherAttrsJson Varchar(102400) not null\n"
                                       ")"));
        // The default row, written also when the creation failed.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into NetDisplayConfig(backgroundmapposx, backgroundmapposy, centerx, "
                                     "centery, scale, otherAttrsJson) values(:backgroundmapposx, :backgroundmapposy, "
                                     ":centerx, :centery, :scale, :otherAttrsJson)"));
        query.bindValue(QStringLiteral(":backgroundmapposx"), 0);
        query.bindValue(QStringLiteral(":backgroundmapposy"), 0);
        query.bindValue(QStringLiteral(":centerx"), 0);
        query.bindValue(QStringLiteral(":centery"), 0);
        query.bindValue(QStringLiteral(":scale"), 1);
        query.bindValue(QStringLiteral(":otherAttrsJson"),
                        QString::fromUtf8(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact)));
        if (!query.exec())
            qDebug().noquote() << query.lastError().text();
    }
    if (!hasTable(db, QStringLiteral("Rsu"))) {
        upgradeExec(db, QStringLiteral("CREATE TABLE Rsu (\n"
                                       "    rsuID Bigint not null,\n"
                                       "    name Varchar(32) not null,\n"
                                       "    roadID Bigint not null,\n"
                                       "    roadName Varchar(32) null,\n"
                                       "    roadType Varchar(32) not null,\n"
                                       "    detectDist Numeric(9, 2) not null,\n"
                                       "    x Numeric(15, 5) not null,\n"
                                       "    y Numeric(15, 5) not null,\n"
                                       "    z Numeric(9, 2) not null,\n"
                                       "    angle Numeric(9, 2) not null,\n"
                                       "    constraint PK_RSU primary key (rsuID)\n"
                                       ")"));
        upgradeSeedId(db, QStringLiteral("Rsu"));
    }
}

void DBTools::upgradeLateColumns(QSqlDatabase& db)
{
    if (hasTable(db, QStringLiteral("Lane")))
        upgradeAddColumn(db, QStringLiteral("Lane"), QStringLiteral("emergencyLane"), QStringLiteral("int default 0"));
}

void DBTools::upgradePluginTables(QSqlDatabase& db)
{
    if (!gpKovaPlugin)
        return;
    CustomerNet* const customer = gpKovaPlugin->customerNet();
    if (!customer)
        return;
    const QMap<QString, QString> tables = customer->customerTableDDL();
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString& tableName = it.key();
        if (hasTable(db, tableName))
            continue;
        // The plug-in's own CREATE statement, executed as it stands.
        if (!upgradeExec(db, it.value()))
            continue;
        QSqlQuery existing(db);
        existing.prepare(QStringLiteral("select * from IDGenerater where TableName = :tableName"));
        existing.bindValue(QStringLiteral(":tableName"), tableName);
        if (!existing.exec()) {
            qDebug().noquote() << existing.lastError().text();
            continue;
        }
        if (existing.next())
            continue;
        existing.finish();
        upgradeSeedId(db, tableName);
    }
}

// ----------------------------------------------------------------------------------------
// The entry point
// ----------------------------------------------------------------------------------------

void DBTools::updateDatabase(QSqlDatabase& db)
{
    // Every step runs whatever an earlier one did; each probes before it changes anything.
    upgradeDetectorTables(db);
    upgradeNetTables(db);
    upgradeCoreColumns(db);
    upgradeDisplayAndRsu(db);

    // NOT BUILT YET: the upgrade steps of the traffic-facility tables (road work, accident,
    // limited and reconstruction zones, lane restrictions, connector areas with
    // Connector.connAreaId), of the pedestrian tables and layers, and the network-id
    // columns of multi-network files belong here. Until they exist, a file without those
    // tables keeps lacking them. Table rebuilds among them must use rebuildTable.

    upgradeLateColumns(db);

    // NOT BUILT YET: the rebuild of ReduceSpeedVehiType with its own ids and intervals
    // belongs here (through rebuildTable, so that a failed copy keeps the old rows).

    if (!tableHasField(db, QStringLiteral("Configuration"), QStringLiteral("scaleFactor"))) {
        alterTable(db, QStringLiteral("Configuration"), {QStringLiteral("scaleFactor")},
                   {QStringLiteral("Numeric(6, 2)")}, {QStringLiteral("1.0")});
    }

    // NOT BUILT YET: the signal tables of the newer signal model (TrafficLight, SignalPlan
    // with phasedifference, NweSignalPhase, SignalMainLine) and their network-id columns on
    // multi-network files belong here.

    upgradePluginTables(db);

    // VACUUM cannot run inside a transaction or while another reader holds the file; then
    // the upgrade ends without it.
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("VACUUM"));
    }
    metadata(db);
}

// ----------------------------------------------------------------------------------------
// Table rebuild
// ----------------------------------------------------------------------------------------

bool DBTools::copyTableColumns(QSqlDatabase& db, const QString& fromTable, const QString& toTable,
                               const QStringList& columns)
{
    if (columns.isEmpty() || !isPlainIdentifier(fromTable) || !isPlainIdentifier(toTable))
        return false;
    for (const QString& column : columns) {
        if (!isPlainIdentifier(column))
            return false;
    }
    const QString list = columns.join(QStringLiteral(", "));
    return upgradeExec(db, QStringLiteral("insert into %1(%2) select %2 from %3").arg(toTable, list, fromTable));
}

namespace {
// Number of rows of a table (a plain identifier); -1 when it cannot be counted.
qlonglong dbUpgradeRowCount(QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select count(*) from %1").arg(table)) || !query.next()) {
        qDebug().noquote() << query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}
} // namespace

bool DBTools::rebuildTable(QSqlDatabase& db, const QString& tableName, const QString& newName,
                           const QString& createStatement, RebuildCopy copyRows)
{
    if (!copyRows || !isPlainIdentifier(tableName) || !isPlainIdentifier(newName) ||
        tableName.compare(newName, Qt::CaseInsensitive) == 0) {
        qDebug().noquote() << QStringLiteral("Refused to rebuild table %1 as %2").arg(tableName, newName);
        return false;
    }
    if (!hasTable(db, tableName)) {
        qDebug().noquote() << QStringLiteral("Cannot rebuild missing table %1").arg(tableName);
        return false;
    }
    if (hasTable(db, newName)) {
        // Never drop or fill a table this operation did not make.
        qDebug().noquote() << QStringLiteral("Cannot rebuild table %1: table %2 exists").arg(tableName, newName);
        return false;
    }
    if (!db.transaction()) {
        qDebug().noquote() << QStringLiteral("Cannot rebuild table %1:").arg(tableName) << db.lastError().text();
        return false;
    }

    // Copy, check, and only then drop the original: a failure before the commit leaves
    // the file as it was.
    bool ok = upgradeExec(db, createStatement);
    if (ok && !hasTable(db, newName)) {
        qDebug().noquote() << QStringLiteral("Rebuild of table %1 did not create table %2").arg(tableName, newName);
        ok = false;
    }
    if (ok && !copyRows(db, tableName, newName)) {
        qDebug().noquote() << QStringLiteral("Error copying table %1 into %2").arg(tableName, newName);
        ok = false;
    }
    if (ok) {
        const qlonglong before = dbUpgradeRowCount(db, tableName);
        const qlonglong after = dbUpgradeRowCount(db, newName);
        if (before < 0 || before != after) {
            qDebug().noquote()
                << QStringLiteral("Rebuild of table %1 copied %2 of %3 rows").arg(tableName).arg(after).arg(before);
            ok = false;
        }
    }
    ok = ok && upgradeExec(db, QStringLiteral("DROP TABLE %1").arg(tableName));
    ok = ok && upgradeExec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(newName, tableName));
    if (ok && !db.commit()) {
        qDebug().noquote() << db.lastError().text();
        ok = false;
    }
    if (!ok)
        db.rollback();
    return ok;
}
