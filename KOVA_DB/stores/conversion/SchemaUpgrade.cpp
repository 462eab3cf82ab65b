// In-place upgrade of SQLite network files written by earlier releases: table and text
// probes, the detector, network and display tables, the columns later releases gave the
// core tables, the traffic-facility and signal tables, the rebuilt speed-reduction vehicle
// types, the network-id columns of multi-network files, the plug-in's tables, and the
// transactional table rebuild that the rebuilding steps use.
#include "SchemaUpgrade.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "IdTable.h"
#include "KovaGlobals.h"
#include "Net.h"
#include "PedestrianTablesUpgrade.h"
#include "SchemaChecks.h"
#include "TableUpgrade.h"

// Brings an older SQLite network file up to the current schema in place. updateDatabase reads the
// file's version once and runs the steps in a fixed order, so that tables exist before later steps
// add to them: in multi-network files the netId pass over a group of tables follows the step that
// makes them. The steps probe for a table or column first, and a failing step does not stop those
// after it. Rows are copied only where a table must be rebuilt under a new key. updateProbeCopy
// runs the same steps and then puts the shared id caches back.
bool SchemaUpgrade::upgradeInsertCurrentNet(QSqlDatabase& db)
{
    // The current network becomes the first row of the new Net table, as the network
    // writer stores it, in a transaction of its own.
    if (!db.transaction()) {
        qDebug().noquote() << db.lastError().text();
        return false;
    }
    // The attributes are parsed here and written again at the last bind, so the column receives a
    // JSON object whatever the text was: empty or malformed text, or a top-level array, gives an
    // empty object and is stored as {}.
    const QJsonObject otherAttrs = QJsonDocument::fromJson(gNet.mOtherAttrsJson.toUtf8()).object();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into Net(NetId, name, centerX, centerY, sourceType, backgroundUrl, "
                                 "otherAttrsJson) values(:NetId, :name, :centerX, :centerY, :sourceType, "
                                 ":backgroundUrl, :otherAttrsJson)"));
    // The cast gives QVariant a 64-bit integer, matching the Bigint column, whatever the width of
    // the id's own type on the platform.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(gNet.mId));
    // Net.name is declared not null, and a null QString would be bound as SQL NULL and fail the
    // insert, so an unnamed network gets a fixed name.
    query.bindValue(QStringLiteral(":name"), gNet.mName.isEmpty() ? QStringLiteral("KOVARI") : gNet.mName);
    query.bindValue(QStringLiteral(":centerX"), gNet.mCenterX);
    query.bindValue(QStringLiteral(":centerY"), gNet.mCenterY);
    query.bindValue(QStringLiteral(":sourceType"), gNet.mSourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), gNet.mBackgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"),
                    QString::fromUtf8(QJsonDocument(otherAttrs).toJson(QJsonDocument::Compact)));
    // A failed insert is rolled back before returning, because a transaction left open would make
    // the next db.transaction() on this connection fail.
    if (!query.exec()) {
        qDebug().noquote() << query.lastError().text();
        db.rollback();
        return false;
    }
    // The statement is reset before the commit, so that none is still in progress on the
    // connection when the transaction ends.
    query.finish();
    // A commit can fail on its own, for instance while another connection holds the file. The
    // transaction is then still open, hence the rollback here too.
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

void SchemaUpgrade::upgradeDetectorTables(QSqlDatabase& db)
{
    // VehicleDetector comes before DetectorVehiType because the second table's foreign key names
    // the first. Each table is probed separately, so a file that has just one of them gets the
    // other.
    if (!DBTools::hasTable(db, QStringLiteral("VehicleDetector"))) {
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE VehicleDetector (\n"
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
        TableUpgrade::seedId(db, QStringLiteral("VehicleDetector"));
    }
    // This table only pairs a detector with a vehicle type, and the pair is its primary key. It
    // has no id of its own, so no id is seeded for it.
    if (!DBTools::hasTable(db, QStringLiteral("DetectorVehiType"))) {
        TableUpgrade::exec(
            db, QStringLiteral("CREATE TABLE DetectorVehiType (\n"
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

// The presence of Net marks the whole step as done. On a file without it the order is: create Net,
// store the current network in it, then add the network id to Link and the geometry and attribute
// columns to Link, Connector, Lane and LaneConnector. A column added to this list later will not
// reach files that already have Net; it needs a step with a probe of its own.
void SchemaUpgrade::upgradeNetTables(QSqlDatabase& db)
{
    // A file that has Net is taken to have the network and geometry columns as well.
    if (DBTools::hasTable(db, QStringLiteral("Net")))
        return;
    // When Net cannot be created, no column is added either. The table is then still missing, so
    // the next upgrade of the file tries the whole step again.
    if (!TableUpgrade::exec(db, QStringLiteral("CREATE TABLE Net (\n"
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

    // SQLite does not enforce the declared length, so longer JSON text is stored whole. The
    // columns are nullable and have no default: rows that exist when a column is added read null
    // in it.
    const QString json = QStringLiteral("BINARY(102400)");
    // SQLite accepts an added NOT NULL column only with a default that is not null; existing links
    // read 0. ON CONFLICT IGNORE means that a later insert giving null as NetId skips that row
    // without an error instead of failing the statement.
    TableUpgrade::addColumn(db, QStringLiteral("Link"), QStringLiteral("NetId"),
                            QStringLiteral("BIGINT NOT NULL ON CONFLICT IGNORE DEFAULT 0"));
    struct JsonColumn
    {
        const char* table;
        const char* column;
    };
    // The pairs are spelled out because the four tables do not take the same columns: Connector
    // has no centerLinePointsJson here, and LaneConnector has neither of the break-point columns.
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
        TableUpgrade::addColumn(db, QLatin1String(c.table), QLatin1String(c.column), json);
}

void SchemaUpgrade::upgradeCoreColumns(QSqlDatabase& db)
{
    // One column to add. The definition is everything that follows the column name in the ALTER
    // statement: the type and, where there is one, the null rule or default.
    struct Column
    {
        const char* table;
        const char* column;
        const char* definition;
    };
    // Consecutive columns of one table are added in one pass.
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
    // The table whose columns are being collected, and the columns gathered for it so far. Both
    // are handed on together whenever the table name changes.
    QString table;
    QList<QPair<QString, QString>> batch;
    // Walks the list and flushes at each change of table. With the entries above, SignalLamp is
    // flushed with two columns when Connector comes up, Connector with three when Link comes up,
    // and Link with one when VehicleType comes up. Entries of one table must stay next to each
    // other; split ones would still be added, but in separate passes.
    for (const Column& c : columns) {
        if (table != QLatin1String(c.table)) {
            // On the first entry the table name is still empty and so is the batch; this check
            // avoids a call for a table without a name.
            if (!batch.isEmpty())
                TableUpgrade::addColumns(db, table, batch);
            table = QLatin1String(c.table);
            batch.clear();
        }
        batch.append({QLatin1String(c.column), QLatin1String(c.definition)});
    }
    // The last table has no following entry to trigger its flush, so the two VehicleType columns
    // are added here. The list is never empty, so the batch holds at least one column.
    TableUpgrade::addColumns(db, table, batch);
}

void SchemaUpgrade::upgradeDisplayAndRsu(QSqlDatabase& db)
{
    // The table holds display settings and has no id column, so no id is seeded. It gets a row at
    // once instead, with neutral values: origin 0, scale 1 and an empty attribute object.
    if (!DBTools::hasTable(db, QStringLiteral("NetDisplayConfig"))) {
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE NetDisplayConfig (\n"
                                              "    backgroundmapposx Numeric(15, 5) not null,\n"
                                              "    backgroundmapposy Numeric(15, 5) not null,\n"
                                              "    centerx Numeric(15, 5) not null,\n"
                                              "    centery Numeric(15, 5) null,\n"
                                              "    scale Numeric(15, 5) not null,\n"
                                              "    otherAttrsJson Varchar(102400) not null\n"
                                              ")"));
        // The default row, written also when the creation failed.
        QSqlQuery query(db);
        // The insert sits inside the probe for the missing table, so a file that already has
        // NetDisplayConfig keeps its own row and gets no second one.
        query.prepare(QStringLiteral("insert into NetDisplayConfig(backgroundmapposx, backgroundmapposy, centerx, "
                                     "centery, scale, otherAttrsJson) values(:backgroundmapposx, :backgroundmapposy, "
                                     ":centerx, :centery, :scale, :otherAttrsJson)"));
        query.bindValue(QStringLiteral(":backgroundmapposx"), 0);
        query.bindValue(QStringLiteral(":backgroundmapposy"), 0);
        query.bindValue(QStringLiteral(":centerx"), 0);
        query.bindValue(QStringLiteral(":centery"), 0);
        query.bindValue(QStringLiteral(":scale"), 1);
        // otherAttrsJson is declared not null, so the empty state is written as the text {} and
        // not left out.
        query.bindValue(QStringLiteral(":otherAttrsJson"),
                        QString::fromUtf8(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact)));
        if (!query.exec())
            qDebug().noquote() << query.lastError().text();
    }
    // In a multi-network file this key does not stay as it is: Rsu is in the list given to
    // upgradeNetworkIdColumns later, which adds netId and turns the key (rsuID) into (netId,
    // rsuID).
    if (!DBTools::hasTable(db, QStringLiteral("Rsu"))) {
        TableUpgrade::exec(db, QStringLiteral("CREATE TABLE Rsu (\n"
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
        TableUpgrade::seedId(db, QStringLiteral("Rsu"));
    }
}

// Adds single columns to tables that other code makes. Each table is probed first, as ALTER TABLE
// on a missing table fails. Existing rows take the default 0 in both columns.
void SchemaUpgrade::upgradeLateColumns(QSqlDatabase& db)
{
    if (DBTools::hasTable(db, QStringLiteral("Lane")))
        TableUpgrade::addColumn(db, QStringLiteral("Lane"), QStringLiteral("emergencyLane"),
                                QStringLiteral("int default 0"));
    // The run settings' pedestrian-trace switch; without it the switch could only be added
    // by the first save of the run settings.
    if (DBTools::hasTable(db, QStringLiteral("SimulateConfiguration")))
        TableUpgrade::addColumn(db, QStringLiteral("SimulateConfiguration"), QStringLiteral("recordPedestrianTrace"),
                                QStringLiteral("Integer not null default 0"));
}

void SchemaUpgrade::upgradeCarFollowingModelTables(QSqlDatabase& db, bool multiNet)
{
    // Multi-network files made from the template have no parameter tables of the OVM and
    // Wiedemann models, so their settings could neither be stored nor read. They are made in
    // the layout of the server: keyed by network and parameter set; each network's row
    // comes from its dictionary.
    if (!multiNet)
        return;
    // Makes one parameter table unless the file has it. The text is assembled in three parts: the
    // two key columns, one Numeric(12,2) line per parameter, and the key constraint. Each
    // parameter line ends with a comma, so the constraint has to come last. For
    // DriveFollowedModelParamOVM the columns are NetId, modelParamID, hc and alpha, and the
    // constraint is named PK_DRIVEFOLLOWEDMODELPARAMOVM.
    const auto create = [&db](const QString& table, const QStringList& columns) {
        if (DBTools::hasTable(db, table))
            return;
        QString statement = QStringLiteral("CREATE TABLE %1 (\n    NetId Bigint not null,\n"
                                           "    modelParamID Bigint not null,\n")
                                .arg(table);
        for (const QString& column : columns)
            statement += QStringLiteral("    %1 Numeric(12,2) not null,\n").arg(column);
        statement += QStringLiteral("    constraint PK_%1 primary key (NetId, modelParamID)\n)").arg(table.toUpper());
        TableUpgrade::exec(db, statement);
    };
    // The parameter names given here become column names as they stand, and the columns are not
    // null without a default, so an insert has to supply every one of them.
    create(QStringLiteral("DriveFollowedModelParamOVM"), {QStringLiteral("hc"), QStringLiteral("alpha")});
    create(QStringLiteral("DriveFollowedModelParamWiedemann74"),
           {QStringLiteral("AXAdd"), QStringLiteral("AXMult"), QStringLiteral("BXAdd"), QStringLiteral("BXMult"),
            QStringLiteral("EXAdd"), QStringLiteral("EXMult"), QStringLiteral("OPDVAdd"), QStringLiteral("OPDVMult"),
            QStringLiteral("CX"), QStringLiteral("BNULLMult"), QStringLiteral("BMAXadd"), QStringLiteral("BMINadd")});
    create(QStringLiteral("DriveFollowedModelParamWiedemann99"),
           {QStringLiteral("CC0"), QStringLiteral("CC1"), QStringLiteral("CC2"), QStringLiteral("CC3"),
            QStringLiteral("CC4"), QStringLiteral("CC5"), QStringLiteral("CC6"), QStringLiteral("BNULLmult"),
            QStringLiteral("BMAXadd"), QStringLiteral("BMINadd")});
}

// The map's key is the table name and its value the statement that creates it. QMap iterates in
// ascending key order, so the tables are made in alphabetical order, not in the order the plug-in
// registered them. A failure with one table moves on to the next.
void SchemaUpgrade::upgradePluginTables(QSqlDatabase& db, const QMap<QString, QString>& tables)
{
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString& tableName = it.key();
        // A table that is present is left alone, also when its columns differ from those in the
        // plug-in's statement; changes to an existing plug-in table are not made here.
        if (DBTools::hasTable(db, tableName))
            continue;
        // The plug-in's own CREATE statement, executed as it stands.
        if (!TableUpgrade::exec(db, it.value()))
            continue;
        QSqlQuery existing(db);
        // The statement is the plug-in's own and may have written its row into IDGenerater, or a
        // row may remain from an earlier table of that name. It is looked up first so that such a
        // row is kept and no second one is seeded.
        existing.prepare(QStringLiteral("select * from IDGenerater where TableName = :tableName"));
        existing.bindValue(QStringLiteral(":tableName"), tableName);
        // When the lookup fails it is unknown whether a row exists, so nothing is seeded for this
        // table.
        if (!existing.exec()) {
            qDebug().noquote() << existing.lastError().text();
            continue;
        }
        if (existing.next())
            continue;
        // The lookup is closed before seedId, so that no read is open on IDGenerater on this
        // connection while the row is added.
        existing.finish();
        TableUpgrade::seedId(db, tableName);
    }
}

// ----------------------------------------------------------------------------------------
// Steps on the traffic-facility tables
// ----------------------------------------------------------------------------------------

void SchemaUpgrade::upgradeCreateZoneTable(QSqlDatabase& db, const QString& tableName, const QString& createStatement,
                                           const QString& idTable, const QString& childName,
                                           const QString& childStatement)
{
    // The zone table is made before its lane table, whose foreign key names it. An empty idTable
    // means that no id is seeded, and an empty childName that there is no lane table, as for
    // AccidentZoneInterval, LaneLimitChange and LaneLimitSpeed. An existing table is not altered
    // here: columns that an old one lacks must have been added before the call.
    if (!DBTools::hasTable(db, tableName)) {
        TableUpgrade::exec(db, createStatement);
        // Seeded also when the creation failed.
        if (!idTable.isEmpty())
            TableUpgrade::seedId(db, idTable);
    }
    // The lane table of a zone is probed on its own, so a file that has the zone table
    // but lost its lane table gets it back.
    if (!childName.isEmpty() && !DBTools::hasTable(db, childName)) {
        QSqlQuery query(db);
        query.exec(childStatement);
    }
}

// Works in the order old tables first, missing tables second. RoadWorkZone and AccidentZone get
// the columns they lack, then each table that is absent is created in its full form with its lane
// table. A new column of these two therefore belongs in two places: in the list of added columns
// for existing files and in the CREATE statement for files without the table.
void SchemaUpgrade::upgradeZoneTables(QSqlDatabase& db)
{
    // Road-work zones of earlier releases lack the section lengths, sign switches and
    // sign names; existing rows take the defaults. Tried also when the table is missing: each
    // addition then fails with its warning, and the table is made whole below.
    const QString roadWork = QStringLiteral("RoadWorkZone");
    // Three columns stand for the whole set: if any one of them is missing, the complete list is
    // passed on. A column added to the list later is not noticed by this test on files that have
    // these three, unless it is tested here as well.
    if (!(DBTools::tableHasField(db, roadWork, QStringLiteral("borrowed")) &&
          DBTools::tableHasField(db, roadWork, QStringLiteral("roadWorkZoneStartName")) &&
          DBTools::tableHasField(db, roadWork, QStringLiteral("createCPUTime")))) {
        // One column to add, with its default kept apart from the type, because alterTable takes
        // names, types and defaults as three separate lists.
        struct Column
        {
            const char* name;
            const char* type;
            const char* defaultValue;
        };
        static const Column columns[] = {
            {"borrowed", "INTEGER", "0"},
            {"upCautionLength", "Numeric(9, 3)", "0"},
            {"upTransitionLength", "Numeric(9, 3)", "0"},
            {"upBufferLength", "Numeric(9, 3)", "0"},
            {"downTransitionLength", "Numeric(9, 3)", "0"},
            {"downTerminationLength", "Numeric(9, 3)", "0"},
            {"dispUpCautionLogo", "INTEGER", "0"},
            {"dispUpTransitionLogo", "INTEGER", "0"},
            {"dispBufferLogo", "INTEGER", "0"},
            {"dispDownTransitionLogo", "INTEGER", "0"},
            {"dispTerminationLogo", "INTEGER", "0"},
            {"duration", "BIGINT", "0"},
            {"startTime", "BIGINT", "0"},
            // Bare words after DEFAULT are stored as text defaults.
            {"roadWorkZoneStartName", "VARCHAR(32)", "roadWorkZoneStart"},
            {"confluenceName", "VARCHAR(32)", "leftConfluence"},
            {"limitedSpeedName", "VARCHAR(32)", "limitedSpeed40"},
            {"driveName", "VARCHAR(32)", "leftDrive"},
            {"fenceName", "VARCHAR(32)", "fence"},
            {"roadWorkZoneEndName", "VARCHAR(32)", "roadWorkZoneEnd"},
            {"removeLimitedSpeedName", "VARCHAR(32)", "removeLimited40"},
            {"createCPUTime", "BIGINT", "0"},
        };
        // Three parallel lists: entry i of each describes the same column, as in upCautionLength,
        // Numeric(9, 3) and 0. The loop appends to all three in every pass, which keeps them
        // equally long and in step.
        QStringList names;
        QStringList types;
        QStringList defaults;
        for (const Column& c : columns) {
            names.append(QLatin1String(c.name));
            types.append(QLatin1String(c.type));
            defaults.append(QLatin1String(c.defaultValue));
        }
        SchemaChecks::alterTable(db, roadWork, names, types, defaults);
    }

    // The statement holds the same columns as the list above, after those of the older layout.
    // Here they are not null without a default, so rows inserted into a table made this way must
    // supply them all, while in an upgraded table the defaults fill in for old rows.
    upgradeCreateZoneTable(db, roadWork,
                           QStringLiteral("CREATE TABLE RoadWorkZone (\n"
                                          "    roadWorkZoneId BIGINT not null,\n"
                                          "    name VARCHAR(32) not null,\n"
                                          "    location Numeric(12, 2) not null,\n"
                                          "    zoneLength Numeric(12, 2) not null,\n"
                                          "    limitSpeed Numeric(12, 2) not null,\n"
                                          "    roadID BIGINT not null,\n"
                                          "    roadName VARCHAR(32) null,\n"
                                          "    roadType VARCHAR(32) not null,\n"
                                          "    borrowed INTEGER not null,\n"
                                          "    upCautionLength Numeric(9, 3) not null,\n"
                                          "    upTransitionLength Numeric(9, 3) not null,\n"
                                          "    upBufferLength Numeric(9, 3) not null,\n"
                                          "    downTransitionLength Numeric(9, 3) not null,\n"
                                          "    downTerminationLength Numeric(9, 3) not null,\n"
                                          "    dispUpCautionLogo INTEGER not null,\n"
                                          "    dispUpTransitionLogo INTEGER not null,\n"
                                          "    dispBufferLogo INTEGER not null,\n"
                                          "    dispDownTransitionLogo INTEGER not null,\n"
                                          "    dispTerminationLogo INTEGER not null,\n"
                                          "    duration BIGINT not null,\n"
                                          "    startTime BIGINT not null,\n"
                                          "    roadWorkZoneStartName VARCHAR(32) not null,\n"
                                          "    confluenceName VARCHAR(32) not null,\n"
                                          "    limitedSpeedName VARCHAR(32) not null,\n"
                                          "    driveName VARCHAR(32) not null,\n"
                                          "    fenceName VARCHAR(32) not null,\n"
                                          "    roadWorkZoneEndName VARCHAR(32) not null,\n"
                                          "    removeLimitedSpeedName VARCHAR(32) not null,\n"
                                          "    createCPUTime BIGINT not null,\n"
                                          "    constraint PK_RoadWorkZone primary key (roadWorkZoneId)\n"
                                          ")"),
                           roadWork, QStringLiteral("RoadWorkZoneWithLane"),
                           QStringLiteral("CREATE TABLE RoadWorkZoneWithLane (\n"
                                          "    roadWorkZoneId Bigint not null,\n"
                                          "    laneNumber Integer not null,\n"
                                          "    toLaneNumber Integer not null,\n"
                                          "    constraint PK_ROADWOKZONEWITHLANE primary key (roadWorkZoneId, "
                                          "laneNumber, toLaneNumber),\n"
                                          "    constraint FK_ROADWOKZ_R_31_ROADWORK foreign key (roadWorkZoneId)\n"
                                          "        references RoadWorkZone (roadWorkZoneId)\n"
                                          ")"));

    // Accident zones of earlier releases lack the duration, start, limited speed and
    // control length; tried, and warned of, also when the table is missing, as above.
    const QString accident = QStringLiteral("AccidentZone");
    // controlLength stands for all four columns. The three lists below are matched by position:
    // limitedSpeed is Numeric(9, 3) with default 20.0 and controlLength is Numeric(9, 3) with
    // default 50.0, so an entry added to one list needs its partner at the same place in the other
    // two.
    if (!DBTools::tableHasField(db, accident, QStringLiteral("controlLength"))) {
        SchemaChecks::alterTable(
            db, accident,
            {QStringLiteral("duration"), QStringLiteral("startTime"), QStringLiteral("limitedSpeed"),
             QStringLiteral("controlLength")},
            {QStringLiteral("BIGINT"), QStringLiteral("BIGINT"), QStringLiteral("Numeric(9, 3)"),
             QStringLiteral("Numeric(9, 3)")},
            {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("20.0"), QStringLiteral("50.0")});
    }

    // When the table already exists, this call changes nothing in it and only sees to
    // AccidentZoneWithLane, which has its own probe.
    upgradeCreateZoneTable(db, accident,
                           QStringLiteral("CREATE TABLE AccidentZone (\n"
                                          "    accidentZoneId Bigint not null,\n"
                                          "    name Varchar(32) not null,\n"
                                          "    location Float not null,\n"
                                          "    zoneLength Float not null,\n"
                                          "    roadId Bigint not null,\n"
                                          "    roadType Varchar(32) not null,\n"
                                          "    duration BIGINT not null,\n"
                                          "    startTime BIGINT not null,\n"
                                          "    limitedSpeed Numeric(9, 3) not null,\n"
                                          "    controlLength Numeric(9, 3) not null,\n"
                                          "    constraint PK_ACCIDENTZONE primary key (accidentZoneId)\n"
                                          ")"),
                           accident, QStringLiteral("AccidentZoneWithLane"),
                           QStringLiteral("CREATE TABLE AccidentZoneWithLane (\n"
                                          "    accidentZoneId Bigint not null,\n"
                                          "    laneNumber Integer not null,\n"
                                          "    toLaneNumber Integer not null,\n"
                                          "    constraint PK_ACCIDENTZONEWITHLANE primary key (accidentZoneId, "
                                          "laneNumber, toLaneNumber),\n"
                                          "    constraint FK_ACCIDENT_R_32_ACCIDENT foreign key (accidentZoneId)\n"
                                          "        references AccidentZone (accidentZoneId)\n"
                                          ")"));

    // Comes after AccidentZone, which its foreign key names. No id table is given, so no id is
    // seeded here. In a multi-network file the key later becomes (netId, intervalID).
    upgradeCreateZoneTable(db, QStringLiteral("AccidentZoneInterval"),
                           QStringLiteral("CREATE TABLE AccidentZoneInterval (\n"
                                          "    intervalID Bigint not null,\n"
                                          "    accidentZoneID Bigint not null,\n"
                                          "    startTime Bigint not null,\n"
                                          "    endTime Bigint not null,\n"
                                          "    zoneLength Numeric(9, 3) not null,\n"
                                          "    location Numeric(9, 3) not null,\n"
                                          "    limitedSpeed Numeric(9, 2) not null,\n"
                                          "    controlLength Numeric(9, 2) not null,\n"
                                          "    lAccidentZoneWithLaneNumber TEXT not null,\n"
                                          "    constraint PK_ACCIDENTZONEINTERVAL primary key (intervalID),\n"
                                          "    constraint FK_ACCIDENTZONEINTERVAL_ACCIDENTZONE foreign key "
                                          "(accidentZoneId)\n"
                                          "        references AccidentZone (accidentZoneId)\n"
                                          ")"),
                           QString());

    // This table and LaneLimitSpeed are created without a primary key. In a multi-network file
    // they therefore get the netId column but are not rebuilt: rekeyByNetwork stops when it finds
    // no key to extend.
    upgradeCreateZoneTable(db, QStringLiteral("LaneLimitChange"),
                           QStringLiteral("CREATE TABLE LaneLimitChange (\n"
                                          "    [id] Bigint NOT NULL,\n"
                                          "    [name] VARCHAR(32) null,\n"
                                          "    [laneId] Bigint NOT NULL,\n"
                                          "    [location] Numeric(12, 2) NOT NULL,\n"
                                          "    [length] Numeric(12, 2) NOT NULL,\n"
                                          "    [distToLeft] Numeric(6, 2) NOT NULL,\n"
                                          "    [distToRight] Numeric(6, 2) NOT NULL,\n"
                                          "    [allowForcedChange] BOOL NOT NULL,\n"
                                          "    [fullLane] BOOL NOT NULL,\n"
                                          "    [direction] int NOT NULL\n"
                                          ")"),
                           QString());

    upgradeCreateZoneTable(db, QStringLiteral("LaneLimitSpeed"),
                           QStringLiteral("CREATE TABLE LaneLimitSpeed (\n"
                                          "    [id] Bigint NOT NULL,\n"
                                          "    [laneId] Bigint NOT NULL,\n"
                                          "    [maxSpeed] Numeric(12, 2) NOT NULL,\n"
                                          "    [minSpeed] Numeric(12, 2) NOT NULL,\n"
                                          "    [vehicleTypeCode] int NOT NULL\n"
                                          ")"),
                           QString());

    // LimitedZone is needed beyond its own lane table: Reconstruction, made by a later step,
    // refers to it as well as to RoadWorkZone.
    upgradeCreateZoneTable(db, QStringLiteral("LimitedZone"),
                           QStringLiteral("CREATE TABLE LimitedZone (\n"
                                          "    limitedZoneId Bigint not null,\n"
                                          "    name Varchar(32) not null,\n"
                                          "    location Float not null,\n"
                                          "    zoneLength Float not null,\n"
                                          "    limitSpeed Float not null,\n"
                                          "    roadId Bigint not null,\n"
                                          "    roadType Varchar(32) not null,\n"
                                          "    constraint PK_LIMITEDZONE primary key (limitedZoneId)\n"
                                          ")"),
                           QStringLiteral("LimitedZone"), QStringLiteral("LimitedZoneWithLane"),
                           QStringLiteral("CREATE TABLE LimitedZoneWithLane (\n"
                                          "    limitedZoneId Bigint not null,\n"
                                          "    laneNumber Integer not null,\n"
                                          "    toLaneNumber Integer not null,\n"
                                          "    constraint PK_LIMITEDZONEWITHLANE primary key (limitedZoneId, "
                                          "laneNumber, toLaneNumber),\n"
                                          "    constraint FK_LIMITEDZ_R_63_LIMITEDZ foreign key (limitedZoneId)\n"
                                          "        references LimitedZone (limitedZoneId) on update restrict on "
                                          "delete restrict\n"
                                          ")"));
}

namespace {

// The per-network form of ConnectorArea: a file of several networks numbers the areas of each
// network from 1, as the server's table does, so the key holds the network id.
const char kMultiNetConnectorArea[] = "CREATE TABLE %1 (\n"
                                      "    connAreaId Bigint not null,\n"
                                      "    name Varchar(32) not null,\n"
                                      "    netId Bigint not null default 0,\n"
                                      "    constraint PK_CONNECTORAREA primary key (netId, connAreaId)\n"
                                      ")";

// Rebuilds a table of a multi-network file whose primary key lacks the network id (earlier
// upgrades added the column to tables made with the single-network key, so every version copy
// of a network collided with the network itself) with the key (netId, old key), rows, columns and
// indexes kept, in one transaction. Declared foreign keys are not carried: they name parents by
// their single-network key and SQLite does not enforce them here. False when the table stays as it was.
bool rekeyByNetwork(QSqlDatabase& db, const QString& table)
{
    struct Column
    {
        QString name, type, defaultValue;
        bool notNull = false;
        int keyPosition = 0;
    };
    QString tableText;
    if (!DbIdentifier::quote(db, table, tableText))
        return false;
    QList<Column> columns;
    {
        // The block limits the life of this query: it is gone before the table is dropped, as
        // SQLite refuses to drop a table while a statement on the connection is still reading.
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableText)))
            return false;
        while (info.next()) {
            Column c;
            c.name = info.value(QStringLiteral("name")).toString();
            c.type = info.value(QStringLiteral("type")).toString();
            c.notNull = info.value(QStringLiteral("notnull")).toInt() != 0;
            c.defaultValue = info.value(QStringLiteral("dflt_value")).toString();
            c.keyPosition = info.value(QStringLiteral("pk")).toInt();
            columns.append(c);
        }
    }
    QStringList key;
    bool hasNetId = false;
    // Collects the key columns in the order of the key, which can differ from the order of the
    // columns. With columns a and b and the key (b, a), the positions are a = 2 and b = 1, and the
    // list becomes b, a. A key cannot have more parts than the table has columns, which bounds the
    // outer loop.
    for (int position = 1; position <= columns.size(); ++position)
        for (const Column& c : qAsConst(columns))
            if (c.keyPosition == position)
                key.append(c.name);
    // SQLite compares column names without regard to case, and both netId and NetId occur in these
    // files, so the search does the same. A netId that is already part of the key ends the work,
    // which is what makes a second run leave the table alone.
    for (const Column& c : qAsConst(columns))
        if (c.name.compare(QLatin1String("netId"), Qt::CaseInsensitive) == 0) {
            hasNetId = true;
            if (c.keyPosition > 0)
                return false; // already per network
        }
    // Without the column there is nothing to put in front of the key, and a table without a key
    // has no collision between networks to resolve. Both are left as they are.
    if (!hasNetId || key.isEmpty())
        return false;

    QStringList indexes;
    {
        QSqlQuery query(db);
        // Dropping the table drops its indexes too, so their CREATE statements are read
        // beforehand. SQLite stores a null sql for the indexes it makes itself for key and unique
        // constraints; those have no statement to run again and are skipped.
        query.prepare(QStringLiteral(
            "select sql from sqlite_master where type = 'index' and tbl_name = :table and sql is not null"));
        query.bindValue(QStringLiteral(":table"), table);
        if (!query.exec())
            return false;
        while (query.next())
            indexes.append(query.value(0).toString());
    }
    // The working name, for example Rsu_rekeyed. It is created and renamed inside one transaction,
    // so it does not remain in the file after either a commit or a rollback.
    const QString rekeyed = table + QStringLiteral("_rekeyed");
    QString rekeyedText;
    if (!DbIdentifier::quote(db, rekeyed, rekeyedText))
        return false;
    QStringList definitions;
    QStringList names;
    // Rebuilds each column's definition from its parts, and the list of names for the copy along
    // with it. The netId column that an upgrade added comes out as Bigint not null default 0
    // again.
    for (const Column& c : qAsConst(columns)) {
        QString name;
        if (!DbIdentifier::quote(db, c.name, name))
            return false;
        names.append(name);
        QString definition = name + QLatin1Char(' ') + c.type;
        if (c.notNull)
            definition += QStringLiteral(" not null");
        // The default is already SQL text, with quotes where it is a string, so it is appended
        // unchanged; quoting it again would alter its value.
        if (!c.defaultValue.isEmpty())
            definition += QStringLiteral(" default ") + c.defaultValue;
        definitions.append(definition);
    }
    // The network id goes first and the old key follows in its own order, so Rsu's key (rsuID)
    // becomes (netId, rsuID). Rows of network 1 and network 2 can then both have the id 1. Any set
    // of rows that was unique under the old key stays unique under the longer one, so the copy
    // cannot fail on duplicates.
    QStringList keyNames{QStringLiteral("netId")};
    for (const QString& column : qAsConst(key)) {
        QString name;
        if (!DbIdentifier::quote(db, column, name))
            return false;
        keyNames.append(name);
    }
    definitions.append(QStringLiteral("primary key (%1)").arg(keyNames.join(QStringLiteral(", "))));

    // SQLite has no nested transactions: when the connection is already in one, this fails and the
    // table stays as it is.
    if (!db.transaction())
        return false;
    const QString list = names.join(QStringLiteral(", "));
    QSqlQuery run(db);
    // The order matters: the rows are copied before the old table goes, and the old table must go
    // before its name is free for the rename. Both sides of the copy use the same list of names,
    // so no value can land in another column. With && the first failing statement keeps the later
    // ones from running.
    bool ok =
        run.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(rekeyedText, definitions.join(QStringLiteral(", ")))) &&
        run.exec(QStringLiteral("insert into %1(%2) select %2 from %3").arg(rekeyedText, list, tableText)) &&
        run.exec(QStringLiteral("DROP TABLE %1").arg(tableText)) &&
        run.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rekeyedText, tableText));
    // The saved statements name the original table and reuse the original index names, so they can
    // run only after the drop and the rename. Once ok is false no further statement is executed,
    // and lastError below still describes the one that failed.
    for (const QString& index : qAsConst(indexes))
        ok = ok && run.exec(index);
    if (!ok)
        qDebug().noquote() << "table" << table << "kept with its key:" << run.lastError().text();
    // SQLite's schema changes are part of the transaction, so the rollback brings back the old
    // table with its rows and indexes, also when it had already been dropped.
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

// Creates ConnectorArea and, with it, the column of Connector that refers to it. In a
// multi-network file the new table has netId in its key from the start, so when
// upgradeNetworkIdColumns reaches it later, rekeyByNetwork finds nothing to do.
void SchemaUpgrade::upgradeConnectorArea(QSqlDatabase& db)
{
    const bool multiNet = DBTools::selectDbVersion(db) > 5;
    // Connector.connAreaId comes only together with ConnectorArea: a file that has the
    // table is taken to have the column (openDatabase reads its presence afterwards).
    if (DBTools::hasTable(db, QStringLiteral("ConnectorArea")))
        return; // a multi-network file keyed by the area alone is rekeyed with the other tables
    // Only the multi-network text has a placeholder for the table name; the other one names the
    // table directly.
    const QString create = multiNet ? QString::fromLatin1(kMultiNetConnectorArea).arg(QStringLiteral("ConnectorArea"))
                                    : QStringLiteral("CREATE TABLE ConnectorArea (\n"
                                                     "    connAreaId Bigint not null,\n"
                                                     "    name Varchar(32) not null,\n"
                                                     "    constraint PK_CONNECTORAREA primary key (connAreaId)\n"
                                                     ")");
    // When the creation fails, Connector gets no connAreaId either. The two must appear together,
    // since the column's presence is taken from the table's.
    if (!TableUpgrade::exec(db, create))
        return;
    TableUpgrade::seedId(db, QStringLiteral("ConnectorArea"));
    // Existing connectors read 0 in the new column; the default is also what allows SQLite to add
    // a not null column.
    TableUpgrade::exec(db, QStringLiteral("ALTER TABLE Connector ADD COLUMN connAreaId Bigint not null default 0"));
}

// Has to follow upgradeZoneTables, which makes the RoadWorkZone and LimitedZone tables named by
// the foreign keys. PassagewayLanePoint is passed as the child table: it is probed on its own and
// comes back when it alone is missing.
void SchemaUpgrade::upgradeReconstructionTables(QSqlDatabase& db)
{
    upgradeCreateZoneTable(db, QStringLiteral("Reconstruction"),
                           QStringLiteral("CREATE TABLE Reconstruction (\n"
                                          "    reconstructionId BIGINT not null,\n"
                                          "    roadWorkZoneId BIGINT not null,\n"
                                          "    limitedZoneId BIGINT not null,\n"
                                          "    passagewayLength Numeric(9, 3) not null,\n"
                                          "    R Numeric(12, 3) not null,\n"
                                          "    V Numeric(12, 3) not null,\n"
                                          "    phih Numeric(12, 3) not null,\n"
                                          "    ih Numeric(12, 3) not null,\n"
                                          "    Da Numeric(12, 3) not null,\n"
                                          "    Dn Numeric(12, 3) not null,\n"
                                          "    Dc Numeric(12, 3) not null,\n"
                                          "    length Numeric(12, 3) not null,\n"
                                          "    startDateTime BIGINT not null,\n"
                                          "    endDateTime BIGINT not null,\n"
                                          "    borrowedNum Integer not null,\n"
                                          "    constraint PK_RECONSTRUCTION primary key (reconstructionId),\n"
                                          "    constraint FK_RECONSTR_R60_ROADWORK foreign key (roadWorkZoneId)\n"
                                          "        references RoadWorkZone (roadWorkZoneId) on update restrict on "
                                          "delete restrict,\n"
                                          "    constraint FK_RECONSTR_R61_ROADWORK foreign key (limitedZoneId)\n"
                                          "        references LimitedZone (limitedZoneId) on update restrict on "
                                          "delete restrict\n"
                                          ")"),
                           QStringLiteral("Reconstruction"), QStringLiteral("PassagewayLanePoint"),
                           QStringLiteral("CREATE TABLE PassagewayLanePoint (\n"
                                          "    passagewayLanePointId Bigint not null,\n"
                                          "    reconstructionId Bigint not null,\n"
                                          "    laneId Bigint not null,\n"
                                          "    status Integer not null,\n"
                                          "    x Numeric(12, 3) not null,\n"
                                          "    y Numeric(12, 3) not null,\n"
                                          "    z Numeric(12, 3) not null,\n"
                                          "    number Integer not null,\n"
                                          "    constraint PK_PASSAGEWAYLANEPOINT primary key "
                                          "(passagewayLanePointId),\n"
                                          "    constraint FK_PASSAGEW_R62_RECONSTR foreign key (reconstructionId)\n"
                                          "        references Reconstruction (reconstructionId) on update restrict "
                                          "on delete restrict,\n"
                                          "    constraint FK_PASSAGEW_R63_LANE foreign key (laneID)\n"
                                          "        references Lane (laneID) on update restrict on delete restrict\n"
                                          ")"));
}

// ----------------------------------------------------------------------------------------
// Network-id columns of multi-network files
// ----------------------------------------------------------------------------------------

QStringList SchemaUpgrade::upgradeCreatedTablesWithNetworkId()
{
    // A name in this list makes upgradeNetworkIdColumns give the table a netId column and, if it
    // has a primary key, a key that begins with netId. Names that the file does not have are
    // skipped, so the order is free. The list must be used after the steps that create these
    // tables, or a newly made table would stay without its network id until the next upgrade.
    return {QStringLiteral("PedestrianType"),
            QStringLiteral("PedestrianComposition"),
            QStringLiteral("PedestrianRectArea"),
            QStringLiteral("PedestrianEllipseArea"),
            QStringLiteral("PedestrianTriangleArea"),
            QStringLiteral("PedestrianFanShapeArea"),
            QStringLiteral("PedestrianPolygonArea"),
            QStringLiteral("PedestrianSideWalk"),
            QStringLiteral("PedestrianCrossWalk"),
            QStringLiteral("PedestrianQueueRegion"),
            QStringLiteral("CrossWalkTrafficLight"),
            QStringLiteral("PedestrianPathStartPoint"),
            QStringLiteral("PedestrianDecisionPoint"),
            QStringLiteral("PedestrianPathEndPoint"),
            QStringLiteral("PedestrianPathMiddlePoint"),
            QStringLiteral("PedestrianPath"),
            QStringLiteral("PedestrianPathStartPointConfigInfo"),
            QStringLiteral("PedestrianDecisionPointConfigInfo"),
            QStringLiteral("PedestrianModelParam"),
            QStringLiteral("PedestrianTravelDetector"),
            QStringLiteral("LayerInfo"),
            QStringLiteral("NetDisplayConfig"),
            QStringLiteral("ConnectorArea"),
            QStringLiteral("AccidentZoneInterval"),
            QStringLiteral("LaneLimitChange"),
            QStringLiteral("LaneLimitSpeed"),
            QStringLiteral("Rsu")};
}

// A separate list because upgradeSignalTables, which can create TrafficLight, SignalPlan,
// NweSignalPhase and SignalMainLine, runs after the first pass. SignalColor, SignalLamp and
// SignalPhase are not made there and are handled when the file has them.
QStringList SchemaUpgrade::upgradeSignalTablesWithNetworkId()
{
    return {QStringLiteral("SignalMainLine"), QStringLiteral("NweSignalPhase"), QStringLiteral("SignalPlan"),
            QStringLiteral("SignalColor"),    QStringLiteral("SignalLamp"),     QStringLiteral("SignalPhase"),
            QStringLiteral("TrafficLight")};
}

// Runs twice in an upgrade: for the tables of the earlier steps and then for the signal tables.
// Repeating it on a finished file is harmless to the keys, because rekeyByNetwork stops at a key
// that already holds netId.
void SchemaUpgrade::upgradeNetworkIdColumns(QSqlDatabase& db, const QStringList& tables, bool multiNet)
{
    // Only multi-network files carry a network id in every row; rows that exist when the
    // column is added read network 0.
    if (!multiNet)
        return;
    for (const QString& table : tables) {
        if (!DBTools::hasTable(db, table))
            continue;
        // The column has to be there before the rebuild, which gives up on a table without netId.
        // An old row with the id 5 reads network 0 and ends up under the key (0, 5).
        TableUpgrade::addColumn(db, table, QStringLiteral("netId"), QStringLiteral("Bigint not null default 0"));
        // The result is not needed: false covers a table without a key, one that is already keyed
        // by network and one whose rebuild was rolled back, and in each case the loop goes on with
        // the next table.
        rekeyByNetwork(db, table);
    }
}

// ----------------------------------------------------------------------------------------
// Speed-reduction vehicle types
// ----------------------------------------------------------------------------------------

QString SchemaUpgrade::upgradeReduceSpeedVehiTypeStatement(const QString& tableName, bool multiNet)
{
    // The table name is a parameter because the same text serves two uses: creating the table
    // under its final name where it is missing, and creating the new table of a rebuild under a
    // temporary name.
    if (multiNet) {
        // Multi-network files keep the network id of every row; ids are unique per network.
        return QStringLiteral("CREATE TABLE %1 (\n"
                              "    NetId Bigint not null,\n"
                              "    reduceSpeedVehiTypeId Bigint not null,\n"
                              "    reduceSpeedAreaID Bigint not null,\n"
                              "    vehicleTypeCode Bigint not null,\n"
                              "    avgSpeed Numeric(6, 2) null,\n"
                              "    speedSD Numeric(6, 2) null,\n"
                              "    reduceSpeedIntervalId Bigint not null default 0,\n"
                              "    constraint PK_REDUCESPEEDVEHITYPE primary key (NetId, reduceSpeedVehiTypeId),\n"
                              "    foreign key (NetId, reduceSpeedAreaID) references ReduceSpeedArea (NetId, "
                              "reduceSpeedAreaID) on update restrict on delete restrict\n"
                              ")")
            .arg(tableName);
    }
    // The single-network form is keyed by the row id alone. Its speeds are not null, unlike those
    // of the multi-network form, and its columns come in another order, so statements that write
    // to both forms must name their columns.
    return QStringLiteral("CREATE TABLE %1 (\n"
                          "    reduceSpeedVehiTypeId Bigint not null,\n"
                          "    vehicleTypeCode Bigint not null,\n"
                          "    reduceSpeedAreaID Bigint not null,\n"
                          "    avgSpeed Numeric(6, 2) not null,\n"
                          "    speedSD Numeric(6, 2) not null,\n"
                          "    reduceSpeedIntervalId Bigint not null default 0,\n"
                          "    constraint PK_REDUCESPEEDVEHITYPE primary key (reduceSpeedVehiTypeId),\n"
                          "    constraint FK_REDUCESP_REDUCESPE_VEHICLET foreign key (vehicleTypeCode)\n"
                          "        references VehicleType (vehicleTypeCode) on update restrict on delete "
                          "restrict,\n"
                          "    constraint FK_REDUCESP_REDUCESPE_INTERVAL foreign key (reduceSpeedIntervalId)\n"
                          "        references ReduceSpeedInterval (reduceSpeedIntervalId) on update restrict on "
                          "delete restrict\n"
                          ")")
        .arg(tableName);
}

// Three cases: a table with reduceSpeedVehiTypeId is in the new form and is left alone; a missing
// table is created empty in the form that suits the file's version; a table without that column is
// in the old form and is rebuilt with its rows.
void SchemaUpgrade::upgradeReduceSpeedVehiTypes(QSqlDatabase& db, bool multiNetFile)
{
    const QString table = QStringLiteral("ReduceSpeedVehiType");
    if (DBTools::tableHasField(db, table, QStringLiteral("reduceSpeedVehiTypeId")))
        return;
    if (!DBTools::hasTable(db, table)) {
        TableUpgrade::exec(db, upgradeReduceSpeedVehiTypeStatement(table, multiNetFile));
        return;
    }
    // The old form is keyed by vehicle type and area. The new table is filled and checked
    // before the old one goes, all in one transaction: a failure keeps the old rows.
    const QString newName = QStringLiteral("New_ReduceSpeedVehiType");
    // For a rebuild, the old table's own NetId column decides the form, not the file's version.
    // upgradeCopyReduceSpeedVehiTypes makes the same test on the source table, and the two have to
    // agree: otherwise its insert would name a NetId column that the new table lacks, or leave out
    // one that it requires.
    const bool multiNet = DBTools::tableHasField(db, table, QStringLiteral("NetId"));
    if (!TableUpgrade::rebuildTable(db, table, newName, upgradeReduceSpeedVehiTypeStatement(newName, multiNet),
                                    &SchemaUpgrade::upgradeCopyReduceSpeedVehiTypes)) {
        qDebug().noquote() << QStringLiteral("ReduceSpeedVehiType not rebuilt; its rows are kept in the old form");
    }
}

// The copy step of the rebuild. It reads all old rows into memory, then gives each a new id, looks
// up the interval of its area and inserts it. Returning false tells rebuildTable that the copy
// failed, so each row must either be written or end the copy.
bool SchemaUpgrade::upgradeCopyReduceSpeedVehiTypes(QSqlDatabase& db, const QString& fromTable, const QString& toTable)
{
    QString fromText;
    QString toText;
    if (!DbIdentifier::quote(db, fromTable, fromText) || !DbIdentifier::quote(db, toTable, toText))
        return false;
    const bool multiNet = DBTools::tableHasField(db, fromTable, QStringLiteral("NetId"));
    // One row of the old form. netId is set to 0 and not used further when the source table has no
    // NetId column.
    struct OldRow
    {
        qlonglong netId;
        qlonglong vehicleTypeCode;
        qlonglong areaId;
        double avgSpeed;
        double speedSD;
    };
    QVector<OldRow> rows;
    {
        // The rows are read completely and the query is destroyed at the end of the block. No read
        // on the old table is then open while ids are drawn, rows are written and the table is
        // finally replaced.
        QSqlQuery select(db);
        if (!select.exec(QStringLiteral("SELECT %1vehicleTypeCode, reduceSpeedAreaID, avgSpeed, speedSD FROM %2")
                             .arg(multiNet ? QStringLiteral("NetId, ") : QString(), fromText))) {
            qDebug().noquote() << QStringLiteral("Error selecting data from old table:") << select.lastError().text();
            return false;
        }
        // Position of vehicleTypeCode in the result. With NetId in front the columns are 0 to 4
        // and the type is at 1; without it they are 0 to 3 and the type is at 0.
        const int first = multiNet ? 1 : 0;
        while (select.next()) {
            rows.append({multiNet ? select.value(0).toLongLong() : 0, select.value(first).toLongLong(),
                         select.value(first + 1).toLongLong(), select.value(first + 2).toDouble(),
                         select.value(first + 3).toDouble()});
        }
    }

    QSqlQuery interval(db);
    // Prepared once and bound again for each row. In a multi-network file area ids repeat between
    // networks, so the network has to be part of the condition. Should the prepare fail, the copy
    // still goes on and the rows get interval 0.
    const bool intervalPrepared =
        multiNet ? interval.prepare(QStringLiteral("select intervalID from ReduceSpeedInterval where NetId = :netId "
                                                   "and reduceSpeedAreaID = :areaId"))
                 : interval.prepare(
                       QStringLiteral("select intervalID from ReduceSpeedInterval where reduceSpeedAreaID = :areaId"));
    QSqlQuery insert(db);
    // The placeholders are positional: seven with NetId and six without. Their order is fixed by
    // the column lists here and must match the order of the binds in the loop below.
    const bool insertPrepared =
        multiNet ? insert.prepare(QStringLiteral("INSERT INTO %1 (NetId, reduceSpeedVehiTypeId, vehicleTypeCode, "
                                                 "reduceSpeedAreaID, avgSpeed, speedSD, reduceSpeedIntervalId) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
                                      .arg(toText))
                 : insert.prepare(QStringLiteral("INSERT INTO %1 (reduceSpeedVehiTypeId, vehicleTypeCode, "
                                                 "reduceSpeedAreaID, avgSpeed, speedSD, reduceSpeedIntervalId) "
                                                 "VALUES (?, ?, ?, ?, ?, ?)")
                                      .arg(toText));
    // Checked before the loop, so a statement that cannot run ends the copy before any id has been
    // drawn.
    if (!insertPrepared) {
        qDebug().noquote() << QStringLiteral("Error inserting data into new table:") << insert.lastError().text();
        return false;
    }

    const QString idTable = QStringLiteral("ReduceSpeedVehiType");
    for (const OldRow& row : qAsConst(rows)) {
        // Each row gets its own id (per network in a multi-network file); a row without
        // an id fails the rebuild rather than being dropped.
        long id = 0;
        // In a multi-network file the id is drawn for the row's own network, in line with the key
        // (NetId, reduceSpeedVehiTypeId); otherwise it is drawn for the table as a whole. id
        // starts at 0, so a draw that left it unset is refused as well.
        const bool reserved = multiNet ? IdTable::drawOfNetwork(db, long(row.netId), idTable, id)
                                       : IdTable(db).draw(idTable, id).recorded();
        if (!reserved || id <= 0) {
            qDebug().noquote() << QStringLiteral("Error reserving an id for table ReduceSpeedVehiType");
            return false;
        }
        // The row belongs to the first interval of its area, 0 when the area has none.
        qlonglong intervalId = 0;
        if (intervalPrepared) {
            if (multiNet)
                interval.bindValue(QStringLiteral(":netId"), row.netId);
            interval.bindValue(QStringLiteral(":areaId"), row.areaId);
            if (interval.exec() && interval.next())
                intervalId = interval.value(0).toLongLong();
            // The lookup is reset after each row, whether it found an interval or not, so it can
            // be bound again and is not left open during the insert.
            interval.finish();
        }
        // A running index keeps both forms in one sequence of binds. With NetId it takes 0 for the
        // network, 1 for the id and so on up to 6 for the interval; without it the id is at 0 and
        // the interval at 5. A column added to the insert needs its bind at the same place here.
        int i = 0;
        if (multiNet)
            insert.bindValue(i++, row.netId);
        insert.bindValue(i++, qlonglong(id));
        insert.bindValue(i++, row.vehicleTypeCode);
        insert.bindValue(i++, row.areaId);
        insert.bindValue(i++, row.avgSpeed);
        insert.bindValue(i++, row.speedSD);
        insert.bindValue(i++, intervalId);
        // One rejected row ends the whole copy, so the new table does not replace the old one with
        // rows missing.
        if (!insert.exec()) {
            qDebug().noquote() << QStringLiteral("Error inserting data into new table:") << insert.lastError().text();
            return false;
        }
    }
    return true;
}

// ----------------------------------------------------------------------------------------
// Tables of the newer signal model
// ----------------------------------------------------------------------------------------

void SchemaUpgrade::upgradeSignalTables(QSqlDatabase& db)
{
    // One query object serves all statements of this step; each exec discards the result of the
    // one before. The tables are probed one by one, so a file that has some of them gets just the
    // others.
    QSqlQuery query(db);
    if (!DBTools::hasTable(db, QStringLiteral("TrafficLight")))
        query.exec(QStringLiteral("CREATE TABLE TrafficLight (TrafficLightId INTEGER PRIMARY KEY AUTOINCREMENT,name "
                                  "VARCHAR(32) )"));

    // An existing SignalPlan may lack phasedifference and is checked for it; a missing one is
    // created with the column already in place.
    if (DBTools::hasTable(db, QStringLiteral("SignalPlan"))) {
        // The column must be named exactly so; a longer name containing it does not count.
        bool hasPhaseDifference = false;
        if (query.exec(QStringLiteral("PRAGMA table_info(SignalPlan)"))) {
            while (query.next()) {
                if (query.value(1).toString() == QLatin1String("phasedifference"))
                    hasPhaseDifference = true;
            }
        }
        query.finish();
        // Added without NOT NULL, which SQLite refuses for an added column that has no default.
        // Existing plans therefore read null here, whereas a SignalPlan created below requires a
        // value, so readers have to expect both.
        if (!hasPhaseDifference &&
            !query.exec(QStringLiteral("ALTER TABLE SignalPlan ADD COLUMN phasedifference INTEGER"))) {
            qDebug().noquote() << QStringLiteral("Error adding phasedifference column:") << query.lastError().text();
        }
    } else {
        query.exec(QStringLiteral("CREATE TABLE SignalPlan (SignalPlanId INTEGER PRIMARY KEY, name VARCHAR(32) NOT "
                                  "NULL, cycle INTEGER NOT NULL, startTime INTEGER NOT NULL, endTime INTEGER NOT "
                                  "NULL, TrafficLightId INTEGER, phasedifference INTEGER NOT NULL)"));
    }

    if (!DBTools::hasTable(db, QStringLiteral("NweSignalPhase")))
        query.exec(QStringLiteral("CREATE TABLE NweSignalPhase (NweSignalPhaseId INTEGER PRIMARY KEY, name "
                                  "VARCHAR(32), lsignalLampsId VARCHAR NULL, SignalPlanId INTEGER)"));

    // Multi-network files get the network id of every signal table, SignalPlan included,
    // in the step after this one.
    if (!DBTools::hasTable(db, QStringLiteral("SignalMainLine")))
        query.exec(QStringLiteral("CREATE TABLE SignalMainLine (SignalMainLineId INTEGER PRIMARY KEY, name "
                                  "VARCHAR(32) NOT NULL, Mainlines VARCHAR(102400))"));
}

// ----------------------------------------------------------------------------------------
// The entry point
// ----------------------------------------------------------------------------------------

namespace {
// The schema's version and the rows this connection has changed so far: both stay as they were
// when the upgrade steps found nothing to do. (0, 0) where they cannot be read (not SQLite).
QPair<qlonglong, qlonglong> upgradeMarks(QSqlDatabase& db)
{
    // Both numbers are needed. Adding a column changes the schema version even if no row is
    // written; inserting a row into an existing table raises total_changes while the schema
    // version stays. A pair going from (40, 12) to (41, 12) or to (40, 13) shows that a step did
    // something.
    QPair<qlonglong, qlonglong> marks(0, 0);
    // For other drivers the pair is (0, 0) before and after the steps, so the comparison in
    // updateDatabase finds no difference and VACUUM is not sent.
    if (db.driverName() != QLatin1String("QSQLITE"))
        return marks;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA schema_version")) && query.next())
        marks.first = query.value(0).toLongLong();
    query.finish();
    if (query.exec(QStringLiteral("select total_changes()")) && query.next())
        marks.second = query.value(0).toLongLong();
    // Both results are closed, so neither is still being read when the caller goes on to VACUUM,
    // which SQLite refuses while statements are in progress.
    query.finish();
    return marks;
}
} // namespace

// The order of the calls carries dependencies. Zone tables come before the reconstruction tables
// that refer to them, and the tables of each list must be made before upgradeNetworkIdColumns gets
// that list. A new step that creates a table named in the first list belongs before the first of
// those passes.
void SchemaUpgrade::updateDatabase(QSqlDatabase& db, const QMap<QString, QString>& pluginTables)
{
    // Every step runs whatever an earlier one did; each probes before it changes anything.
    // No step writes DbVersion, so the file's version is read once here.
    const bool multiNet = DBTools::selectDbVersion(db) > 5;
    // Taken before the first step. total_changes counts over the life of the connection, so only
    // the difference between two readings says anything about the upgrade.
    const QPair<qlonglong, qlonglong> before = upgradeMarks(db);
    // A copy of the id state from before the steps. raiseCountersDrawnSince compares against it
    // after the last step, so it must be taken before any step can draw an id.
    const QHash<long, QHash<QString, long>> countedBefore = DbIdTables::counted();
    upgradeDetectorTables(db);
    upgradeNetTables(db);
    upgradeCoreColumns(db);
    upgradeDisplayAndRsu(db);
    upgradeZoneTables(db);
    upgradeConnectorArea(db);
    upgradeReconstructionTables(db);

    // The pedestrian tables and layers.
    PedestrianTablesUpgrade::upgradePedestrianTables(db);

    // Comes after the pedestrian, display, zone and connector-area steps, so tables made a moment
    // ago are covered in the same run. For a single-network file the call returns at once.
    upgradeNetworkIdColumns(db, upgradeCreatedTablesWithNetworkId(), multiNet);
    upgradeLateColumns(db);
    upgradeCarFollowingModelTables(db, multiNet);
    upgradeReduceSpeedVehiTypes(db, multiNet);

    // Rows that exist when the column is added take the factor 1.0. The probe keeps a stored
    // factor from being touched on later runs.
    if (!DBTools::tableHasField(db, QStringLiteral("Configuration"), QStringLiteral("scaleFactor"))) {
        SchemaChecks::alterTable(db, QStringLiteral("Configuration"), {QStringLiteral("scaleFactor")},
                                 {QStringLiteral("Numeric(6, 2)")}, {QStringLiteral("1.0")});
    }

    // The signal tables are made first and get their network ids in the next call. They are
    // created in single-network form in either kind of file, so in a multi-network file that call
    // is what adds netId to them.
    upgradeSignalTables(db);
    upgradeNetworkIdColumns(db, upgradeSignalTablesWithNetworkId(), multiNet);

    // Plug-in tables come last, when the program's own tables exist. They are not in the lists of
    // the network-id passes, so a plug-in's statement has to declare a network id itself if its
    // table needs one.
    upgradePluginTables(db, pluginTables);
    // The rows the steps gave new ids are in the file: so are the counters of those ids.
    DbIdTables::raiseCountersDrawnSince(db, countedBefore, multiNet);

    // VACUUM cannot run inside a transaction or while another reader holds the file; then
    // the upgrade ends without it. A file the steps left as it was is not compacted either:
    // opening an up-to-date network must not rewrite it.
    if (upgradeMarks(db) != before) {
        // The result is not checked: compacting only saves space, and the upgraded schema and rows
        // are already in the file.
        QSqlQuery query(db);
        query.exec(QStringLiteral("VACUUM"));
    }
    // Called after every step, when the tables have been created and their keys changed, and also
    // on a file that needed no upgrade.
    DbIdTables::learnTableKeys(db);
}

// Runs the full upgrade on a copy of a network file without disturbing the open network. The id
// caches are static members of DbIdTables, shared by whatever databases the program has open, so
// they are saved before the upgrade and put back after it.
void SchemaUpgrade::updateProbeCopy(QSqlDatabase& db, const QMap<QString, QString>& pluginTables)
{
    // The id caches too: a step that gives rows new ids draws them through the allocator, which
    // would keep a block reserved from the copy's counters, or the copy's largest ids, as the
    // open network's.
    QStringList tables;
    // Together with the list above, these are the four caches that are restored at the end. A
    // cache added to DbIdTables that the upgrade steps can change has to be saved and restored
    // here as well.
    QHash<QString, QString> keys;
    QHash<long, QHash<QString, QList<long>>> reserved;
    QHash<long, QHash<QString, long>> maxIds;
    {
        // The four caches are copied under one lock so that they belong to the same moment. The
        // block ends the lock before the upgrade starts, so it is not held for the length of the
        // upgrade.
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        tables = DbIdTables::mlTableName;
        keys = DbIdTables::mhTablePK;
        reserved = DbIdTables::mhId;
        maxIds = DbIdTables::mhNetMaxId;
    }
    updateDatabase(db, pluginTables);
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    // Each cache is replaced as a whole, not merged, so entries that the upgrade added for the
    // copy disappear along with changed ones. This includes what learnTableKeys left behind at the
    // end of updateDatabase.
    DbIdTables::mlTableName = tables;
    DbIdTables::mhTablePK = keys;
    DbIdTables::mhId = reserved;
    DbIdTables::mhNetMaxId = maxIds;
}
