// In-place upgrade of SQLite network files written by earlier releases: table and text
// probes, the detector, network and display tables, the columns later releases gave the
// core tables, the traffic-facility and signal tables, the rebuilt speed-reduction vehicle
// types, the network-id columns of multi-network files, the plug-in's tables, and the
// transactional table rebuild that the rebuilding steps use.
#include "DBTools.h"
#include "DbIdentifier.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include "CustomerNet.h"
#include "DBTools_V6.h"
#include "DbIdTables.h"
#include "IdTable.h"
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
    // Only the presence of a row matters, so the selected columns are not read. LIKE folds ASCII
    // letter case and the pattern is bound, so probing ext1 searches for %ext1% and also matches
    // EXT1. An underscore in the text matches any single character. A name that is part of a
    // longer word in the CREATE text counts as present too, so a column added through this probe
    // needs a name that no other text of that table contains.
    query.prepare(QStringLiteral("select * from sqlite_master where type = 'table' and name = :name and "
                                 "sql like(:pattern)"));
    query.bindValue(QStringLiteral(":name"), tableName);
    query.bindValue(QStringLiteral(":pattern"), QLatin1Char('%') + text + QLatin1Char('%'));
    // A query that fails answers false, the same as an absent column. The caller then tries the
    // ALTER, and SQLite refuses a column that already exists, so the file is left as it was.
    return query.exec() && query.next();
}

// Runs one statement without bound values and turns failure into a log line and false. Steps that
// ignore the result go on after a failure; those that test it, such as rebuildTable, stop there.
// Qt's SQLite driver takes one statement per call, so a CREATE TABLE and its CREATE INDEX need two
// calls.
bool DBTools::upgradeExec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    qDebug().noquote() << query.lastError().text();
    return false;
}

// Gives upgradeAddColumns the CREATE text in lower case so that it can test many names with one
// read of sqlite_master. On false the text is empty, which means that the query failed or that the
// file has no such table.
bool DBTools::upgradeCreateText(QSqlDatabase& db, const QString& tableName, QString& text)
{
    text.clear();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select sql from sqlite_master where type = 'table' and name = :name"));
    query.bindValue(QStringLiteral(":name"), tableName);
    if (!query.exec() || !query.next())
        return false;
    // Letter case folded as LIKE folds it (ASCII only), so contains() below answers as
    // upgradeTextProbe does for a name without LIKE wildcards.
    text = query.value(0).toString();
    // Folds the letters A to Z by adding the distance between 'a' and 'A', 32 in ASCII, so Z (90)
    // becomes z (122). Every other character stays as stored, because LIKE in SQLite leaves
    // non-ASCII letters unfolded as well.
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return true;
}

// The single-column form. Each call reads the CREATE text anew, so several columns of one table
// cost less when they go through upgradeAddColumns in one batch.
void DBTools::upgradeAddColumn(QSqlDatabase& db, const QString& tableName, const QString& column,
                               const QString& definition)
{
    upgradeAddColumns(db, tableName, {{column, definition}});
}

// Adds the listed columns that the table lacks, in list order, each with its own ALTER TABLE. It
// reports nothing to the caller: a column that cannot be quoted or added is passed over and the
// next one is still tried. The definition is placed in the statement as given, so it has to be
// valid SQL. SQLite also demands a non-null default from a definition that says NOT NULL.
void DBTools::upgradeAddColumns(QSqlDatabase& db, const QString& tableName,
                                const QList<QPair<QString, QString>>& columns)
{
    QString tableText;
    if (!DbIdentifier::quote(db, tableName, tableText))
        return;
    // The CREATE text is read once and again only after a column was added.
    QString text;
    // False when the table is missing. Each name without an underscore then counts as absent, and
    // its ALTER fails and is logged without changing the file.
    bool haveText = upgradeCreateText(db, tableName, text);
    for (const auto& column : columns) {
        const QString& name = column.first;
        QString nameText;
        if (!DbIdentifier::quote(db, name, nameText))
            continue;
        // An underscore is a LIKE wildcard: such a name is probed as before.
        const bool present = name.contains(QLatin1Char('_')) ? upgradeTextProbe(db, tableName, name)
                                                             : haveText && text.contains(name.toLower());
        if (present)
            continue;
        // A table the file lacks changes nothing; the failure is logged only.
        if (upgradeExec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tableText, nameText, column.second)))
            haveText = upgradeCreateText(db, tableName, text);
    }
}

// Gives a table its counter row in IDGenerater with the start value 0. The single-network form
// inserts without looking for an existing row, so it is meant for a table that has none yet;
// upgradePluginTables looks first for this reason. The multi-network form skips networks that have
// their row, and it also succeeds when it inserts nothing.
bool DBTools::upgradeSeedId(QSqlDatabase& db, const QString& tableName)
{
    // A multi-network id table keys its rows by network as well: each network the file lists
    // gets its row (one the allocator has not made yet), and a network added later gets it
    // from the allocator at its first id.
    QSqlQuery query(db);
    // The presence of the NetId column picks the statement, not the schema version. With networks
    // 1, 2 and 3 in Net and a row for network 2 already there, the first form adds rows for 1 and
    // 3 only.
    if (tableHasField(db, QStringLiteral("IDGenerater"), QStringLiteral("NetId")))
        query.prepare(QStringLiteral("insert into IDGenerater(NetId, TableName, ID) select n.NetId, :tableName, 0 "
                                     "from Net n where not exists (select 1 from IDGenerater g where g.NetId = "
                                     "n.NetId and g.TableName = :tableName2)"));
    else
        query.prepare(QStringLiteral("insert into IDGenerater([TableName], [ID]) values(:tableName, 0)"));
    // The name is bound under two placeholders because the multi-network statement needs it twice,
    // once as the value to insert and once in the test for an existing row.
    query.bindValue(QStringLiteral(":tableName"), tableName);
    query.bindValue(QStringLiteral(":tableName2"), tableName);
    if (query.exec())
        return true;
    qDebug().noquote() << query.lastError().text();
    return false;
}

// Writes the row of gNet into a Net table that upgradeNetTables has just made. It begins a
// transaction itself, so it has to be called with none open on the connection. False means that no
// row was stored.
bool DBTools::upgradeInsertCurrentNet(QSqlDatabase& db)
{
    // The current network becomes the first row of the new Net table, as the network
    // writer stores it, in a transaction of its own.
    if (!db.transaction()) {
        qDebug().noquote() << db.lastError().text();
        return false;
    }
    // The attributes are parsed and written out again instead of being copied. Text that is not a
    // JSON object gives an empty object, so the column receives {} and not the unreadable text.
    const QJsonObject otherAttrs = QJsonDocument::fromJson(gNet.mOtherAttrsJson.toUtf8()).object();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into Net(NetId, name, centerX, centerY, sourceType, backgroundUrl, "
                                 "otherAttrsJson) values(:NetId, :name, :centerX, :centerY, :sourceType, "
                                 ":backgroundUrl, :otherAttrsJson)"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(gNet.mId));
    // The name column is not null, so a network without a name is stored under this fixed one.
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
    // Releases the statement before the commit, because a statement that is still active can keep
    // SQLite from finishing the transaction.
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
    // Creation and counter row depend on the same test, so a file that already has the table gets
    // neither. An existing counter is thus never set back to 0 by this step.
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
    // A link table between detectors and vehicle types, keyed by the pair, so one detector can
    // list a vehicle type once. It has no id of its own and therefore gets no row in IDGenerater.
    // It is probed apart from VehicleDetector, so a file that has the one and lacks the other is
    // completed.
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
    // When the creation fails the step ends before it touches Link, Connector or Lane. The file
    // still lacks Net then, so the next upgrade starts this step again from the beginning.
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
    // The result is not used: the columns below are added whether or not the row was stored.
    upgradeInsertCurrentNet(db);

    // SQLite does not enforce the length. The type name gives the column numeric affinity, which
    // converts text only when it reads as a number, so JSON text beginning with a bracket or brace
    // is kept as text.
    const QString json = QStringLiteral("BINARY(102400)");
    // The default gives existing links network 0, and SQLite needs it to add a NOT NULL column at
    // all. The conflict clause means that an insert with an explicit NULL here skips the row
    // without reporting an error, unless the statement names another conflict rule.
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
    // One call for each column, so a file that already has some of them gets just the missing
    // ones.
    for (const JsonColumn& c : jsonColumns)
        upgradeAddColumn(db, QLatin1String(c.table), QLatin1String(c.column), json);
}

// Groups neighbouring entries of the array by table and hands each group to upgradeAddColumns. The
// array gives four calls: SignalLamp with two columns, Connector with three, Link with one and
// VehicleType with two. An entry placed away from its table's group still works and only costs
// another read of the CREATE text.
void DBTools::upgradeCoreColumns(QSqlDatabase& db)
{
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
    QString table;
    QList<QPair<QString, QString>> batch;
    for (const Column& c : columns) {
        // A change of table sends off the finished group. At the first entry the name is still
        // empty and so is the batch, hence the inner test.
        if (table != QLatin1String(c.table)) {
            if (!batch.isEmpty())
                upgradeAddColumns(db, table, batch);
            table = QLatin1String(c.table);
            batch.clear();
        }
        batch.append({QLatin1String(c.column), QLatin1String(c.definition)});
    }
    // The last group has no following entry to trigger it, so it is sent here. Without this call
    // the VehicleType columns would not be added.
    upgradeAddColumns(db, table, batch);
}

// Makes the display settings with one starting row, and the Rsu table with its counter.
// NetDisplayConfig has no key and no id, so it needs no counter row, and nothing in the table
// itself limits it to one row.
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
        // The row gives every column a value, since all but centery are declared not null. The
        // positions start at 0 and the scale at 1.
        query.bindValue(QStringLiteral(":backgroundmapposx"), 0);
        query.bindValue(QStringLiteral(":backgroundmapposy"), 0);
        query.bindValue(QStringLiteral(":centerx"), 0);
        query.bindValue(QStringLiteral(":centery"), 0);
        query.bindValue(QStringLiteral(":scale"), 1);
        // An empty JSON object in compact form is the text {}, which satisfies the not null column
        // and parses back to an object without entries.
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

// Adds two columns to tables that this step does not create. The tests for the tables come first
// because a missing table would otherwise produce a failed ALTER and a log line at each upgrade.
// Existing rows read 0 in both columns.
void DBTools::upgradeLateColumns(QSqlDatabase& db)
{
    if (hasTable(db, QStringLiteral("Lane")))
        upgradeAddColumn(db, QStringLiteral("Lane"), QStringLiteral("emergencyLane"), QStringLiteral("int default 0"));
    // The run settings' pedestrian-trace switch; without it the switch could only be added
    // by the first save of the run settings.
    if (hasTable(db, QStringLiteral("SimulateConfiguration")))
        upgradeAddColumn(db, QStringLiteral("SimulateConfiguration"), QStringLiteral("recordPedestrianTrace"),
                         QStringLiteral("Integer not null default 0"));
}

void DBTools::upgradeCarFollowingModelTables(QSqlDatabase& db, bool multiNet)
{
    // Multi-network files made from the template have no parameter tables of the OVM and
    // Wiedemann models, so their settings could neither be stored nor read. They are made in
    // the layout of the server: keyed by network and parameter set; each network's row
    // comes from its dictionary.
    if (!multiNet)
        return;
    // Builds one CREATE statement for each model and skips tables that exist. The table and column
    // names are put in without quoting, so they have to be plain identifiers. For the OVM table
    // the result holds NetId, modelParamID, hc and alpha, with the key constraint
    // PK_DRIVEFOLLOWEDMODELPARAMOVM.
    const auto create = [&db](const QString& table, const QStringList& columns) {
        if (hasTable(db, table))
            return;
        QString statement = QStringLiteral("CREATE TABLE %1 (\n    NetId Bigint not null,\n"
                                           "    modelParamID Bigint not null,\n")
                                .arg(table);
        // Each column line ends in a comma, which is valid because the key constraint always
        // follows as the last item.
        for (const QString& column : columns)
            statement += QStringLiteral("    %1 Numeric(12,2) not null,\n").arg(column);
        statement += QStringLiteral("    constraint PK_%1 primary key (NetId, modelParamID)\n)").arg(table.toUpper());
        upgradeExec(db, statement);
    };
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

// Creates the tables that the plug-in asks for and gives each new one a counter row. Without a
// plug-in, or when the plug-in has no customer object, the step does nothing. The map holds the
// table name as key and its CREATE statement as value, and a failure with one table does not stop
// the others.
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
        // An existing table is left alone entirely: its layout is not compared with the plug-in's
        // statement, and no counter row is added for it.
        if (hasTable(db, tableName))
            continue;
        // The plug-in's own CREATE statement, executed as it stands.
        if (!upgradeExec(db, it.value()))
            continue;
        // A counter row can already be there although the table was not. It is kept, so numbering
        // goes on from its value, and the single-network form of upgradeSeedId does not insert a
        // second row beside it.
        QSqlQuery existing(db);
        existing.prepare(QStringLiteral("select * from IDGenerater where TableName = :tableName"));
        existing.bindValue(QStringLiteral(":tableName"), tableName);
        if (!existing.exec()) {
            qDebug().noquote() << existing.lastError().text();
            continue;
        }
        if (existing.next())
            continue;
        // Ends the read of IDGenerater before upgradeSeedId writes to the same table.
        existing.finish();
        upgradeSeedId(db, tableName);
    }
}

// ----------------------------------------------------------------------------------------
// Steps on the traffic-facility tables
// ----------------------------------------------------------------------------------------

void DBTools::upgradeCreateZoneTable(QSqlDatabase& db, const QString& tableName, const QString& createStatement,
                                     const QString& idTable, const QString& childName, const QString& childStatement)
{
    // Creates a table, and optionally a lane table that depends on it, each only when missing. An
    // empty idTable means no counter row, and an empty childName means no second table. The parent
    // comes first because the child's foreign key names it. Existing tables are not altered here,
    // so a missing column has to be added by the caller beforehand.
    if (!hasTable(db, tableName)) {
        upgradeExec(db, createStatement);
        // Seeded also when the creation failed.
        if (!idTable.isEmpty())
            upgradeSeedId(db, idTable);
    }
    // The lane table of a zone is probed on its own, so a file that has the zone table
    // but lost its lane table gets it back.
    if (!childName.isEmpty() && !hasTable(db, childName)) {
        QSqlQuery query(db);
        query.exec(childStatement);
    }
}

// Brings the zone tables to the layout of the CREATE statements below. For road-work and accident
// zones the old table is extended first and creation is tried after it, so a file without the
// table gets the full layout at once and skips the extension. It runs before
// upgradeReconstructionTables, whose table refers to RoadWorkZone and LimitedZone.
void DBTools::upgradeZoneTables(QSqlDatabase& db)
{
    // Road-work zones of earlier releases lack the section lengths, sign switches and
    // sign names; existing rows take the defaults.
    const QString roadWork = QStringLiteral("RoadWorkZone");
    // Three columns stand for the whole set, and the full list goes to alterTable when one of them
    // is missing. A column added to the list later needs a probe here as well, or files that
    // already have these three would not receive it.
    if (hasTable(db, roadWork) && !(tableHasField(db, roadWork, QStringLiteral("borrowed")) &&
                                    tableHasField(db, roadWork, QStringLiteral("roadWorkZoneStartName")) &&
                                    tableHasField(db, roadWork, QStringLiteral("createCPUTime")))) {
        struct Column
        {
            const char* name;
            const char* type;
            const char* defaultValue;
        };
        // The same 21 columns, from borrowed to createCPUTime, stand in the CREATE statement
        // below. The two have to be kept in step, or upgraded and newly created tables would
        // differ.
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
        // Three parallel lists: the entries at one index describe one column. Index 0 gives
        // borrowed, INTEGER and 0; index 1 gives upCautionLength, Numeric(9, 3) and 0.
        QStringList names;
        QStringList types;
        QStringList defaults;
        for (const Column& c : columns) {
            names.append(QLatin1String(c.name));
            types.append(QLatin1String(c.type));
            defaults.append(QLatin1String(c.defaultValue));
        }
        alterTable(db, roadWork, names, types, defaults);
    }

    // The lane table is keyed by zone, lane and target lane together, so a zone can list many
    // lanes but each pair once. All three are not null, so a row needs a target lane number even
    // where the zone lies on a plain link.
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
    // control length.
    const QString accident = QStringLiteral("AccidentZone");
    // controlLength alone decides for all four columns. Existing zones get duration and start 0, a
    // limited speed of 20.0 and a control length of 50.0.
    if (hasTable(db, accident) && !tableHasField(db, accident, QStringLiteral("controlLength"))) {
        alterTable(db, accident,
                   {QStringLiteral("duration"), QStringLiteral("startTime"), QStringLiteral("limitedSpeed"),
                    QStringLiteral("controlLength")},
                   {QStringLiteral("BIGINT"), QStringLiteral("BIGINT"), QStringLiteral("Numeric(9, 3)"),
                    QStringLiteral("Numeric(9, 3)")},
                   {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("20.0"), QStringLiteral("50.0")});
    }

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

    // No id table is named here, so this step makes no counter row for the intervals. In a
    // multi-network file upgradeNetworkIdColumns later adds netId and turns the key intervalID
    // into netId with intervalID.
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

    // This table and LaneLimitSpeed declare no primary key, so the database does not refuse a
    // repeated id. In a multi-network file they get the netId column, but rekeyByNetwork leaves
    // them as they are because there is no key to extend.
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
        // The block ends the read before the table is dropped further down, since SQLite refuses
        // to drop a table that a running statement still uses.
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
    // Collects the key in key order, which may differ from column order. If the table lists
    // columns a, b, c with the key (c, a), table_info gives c position 1 and a position 2, and the
    // list becomes c, a.
    for (int position = 1; position <= columns.size(); ++position)
        for (const Column& c : qAsConst(columns))
            if (c.keyPosition == position)
                key.append(c.name);
    // SQLite ignores letter case in column names, so NetId and netId are the same column here.
    // Finding it inside the key ends the call, which makes a second run on the same file change
    // nothing.
    for (const Column& c : qAsConst(columns))
        if (c.name.compare(QLatin1String("netId"), Qt::CaseInsensitive) == 0) {
            hasNetId = true;
            if (c.keyPosition > 0)
                return false; // already per network
        }
    // Without the column there is nothing to extend the key with, so upgradeNetworkIdColumns adds
    // it first. Without a key the table has no rule by which networks could collide.
    if (!hasNetId || key.isEmpty())
        return false;

    // Dropping the table also drops its indexes, so their statements are saved beforehand. Entries
    // without SQL text are the ones SQLite makes itself for key and unique constraints; they
    // cannot be created by a statement.
    QStringList indexes;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "select sql from sqlite_master where type = 'index' and tbl_name = :table and sql is not null"));
        query.bindValue(QStringLiteral(":table"), table);
        if (!query.exec())
            return false;
        while (query.next())
            indexes.append(query.value(0).toString());
    }
    const QString rekeyed = table + QStringLiteral("_rekeyed");
    QString rekeyedText;
    if (!DbIdentifier::quote(db, rekeyed, rekeyedText))
        return false;
    // Each column keeps its name, type, not null rule and default, and the key becomes one
    // constraint at the end. An old INTEGER PRIMARY KEY turns into an ordinary column of a
    // compound key, so SQLite no longer assigns its value: a writer has to supply the id itself.
    QStringList definitions;
    QStringList names;
    for (const Column& c : qAsConst(columns)) {
        QString name;
        if (!DbIdentifier::quote(db, c.name, name))
            return false;
        names.append(name);
        QString definition = name + QLatin1Char(' ') + c.type;
        if (c.notNull)
            definition += QStringLiteral(" not null");
        if (!c.defaultValue.isEmpty())
            definition += QStringLiteral(" default ") + c.defaultValue;
        definitions.append(definition);
    }
    // The network id leads the key. For AccidentZoneInterval the result is primary key (netId,
    // intervalID). Rows that got the default network 0 cannot clash while being copied, because
    // the old key alone was already unique.
    QStringList keyNames{QStringLiteral("netId")};
    for (const QString& column : qAsConst(key)) {
        QString name;
        if (!DbIdentifier::quote(db, column, name))
            return false;
        keyNames.append(name);
    }
    definitions.append(QStringLiteral("primary key (%1)").arg(keyNames.join(QStringLiteral(", "))));

    if (!db.transaction())
        return false;
    const QString list = names.join(QStringLiteral(", "));
    QSqlQuery run(db);
    // The order matters. The rows are copied before the old table goes, and the new table takes
    // the old name only once that is free. Renaming the old table out of the way instead could
    // make SQLite rewrite the foreign keys of other tables to follow it. The && chain stops at the
    // first statement that fails.
    bool ok =
        run.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(rekeyedText, definitions.join(QStringLiteral(", ")))) &&
        run.exec(QStringLiteral("insert into %1(%2) select %2 from %3").arg(rekeyedText, list, tableText)) &&
        run.exec(QStringLiteral("DROP TABLE %1").arg(tableText)) &&
        run.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rekeyedText, tableText));
    // The saved statements name the original table, and an index name may exist once in a
    // database. They can therefore run only after the old table is gone and the new one carries
    // its name.
    for (const QString& index : qAsConst(indexes))
        ok = ok && run.exec(index);
    if (!ok)
        qDebug().noquote() << "table" << table << "kept with its key:" << run.lastError().text();
    // SQLite rolls back CREATE, DROP and ALTER like any other change, so after a failure at any
    // statement, or at the commit, the old table is back with its rows and indexes.
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

// Adds ConnectorArea and the column of Connector that points to it. Existing connectors read area
// 0. In a multi-network file the areas are keyed by network from the start, so the later call of
// rekeyByNetwork finds netId in the key and leaves the table alone.
void DBTools::upgradeConnectorArea(QSqlDatabase& db)
{
    const bool multiNet = selectDbVersion(db) > 5;
    // Connector.connAreaId comes only together with ConnectorArea: a file that has the
    // table is taken to have the column (openDatabase reads its presence afterwards).
    if (hasTable(db, QStringLiteral("ConnectorArea")))
        return; // a multi-network file keyed by the area alone is rekeyed with the other tables
    const QString create = multiNet ? QString::fromLatin1(kMultiNetConnectorArea).arg(QStringLiteral("ConnectorArea"))
                                    : QStringLiteral("CREATE TABLE ConnectorArea (\n"
                                                     "    connAreaId Bigint not null,\n"
                                                     "    name Varchar(32) not null,\n"
                                                     "    constraint PK_CONNECTORAREA primary key (connAreaId)\n"
                                                     ")");
    // A failed creation ends the step before Connector is changed. The missing table then lets the
    // next upgrade try both parts again; with the table in place the column below is not tried a
    // second time.
    if (!upgradeExec(db, create))
        return;
    upgradeSeedId(db, QStringLiteral("ConnectorArea"));
    upgradeExec(db, QStringLiteral("ALTER TABLE Connector ADD COLUMN connAreaId Bigint not null default 0"));
}

void DBTools::upgradeReconstructionTables(QSqlDatabase& db)
{
    // Runs after upgradeZoneTables, which makes both parent tables where they are missing.
    // PassagewayLanePoint holds the points of one reconstruction, and its foreign key forbids
    // deleting a reconstruction that still has points wherever the connection enforces foreign
    // keys.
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

QStringList DBTools::upgradeCreatedTablesWithNetworkId()
{
    // updateDatabase passes this list on only after the steps that make the tables, since a table
    // missing at that moment is skipped and gets no netId in this run. A table added by a new step
    // belongs in this list when its rows are kept per network.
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

QStringList DBTools::upgradeSignalTablesWithNetworkId()
{
    // Kept apart from the other list because upgradeSignalTables runs later and may only then
    // create these tables. Their netId has to be added after that step.
    return {QStringLiteral("SignalMainLine"), QStringLiteral("NweSignalPhase"), QStringLiteral("SignalPlan"),
            QStringLiteral("SignalColor"),    QStringLiteral("SignalLamp"),     QStringLiteral("SignalPhase"),
            QStringLiteral("TrafficLight")};
}

// Gives each existing table of the list the netId column and then a key that includes it. The
// order is fixed: rekeyByNetwork does nothing to a table that lacks the column. Both calls probe
// for themselves, so the step can run again on a finished file without changing it.
void DBTools::upgradeNetworkIdColumns(QSqlDatabase& db, const QStringList& tables, bool multiNet)
{
    // Only multi-network files carry a network id in every row; rows that exist when the
    // column is added read network 0.
    if (!multiNet)
        return;
    for (const QString& table : tables) {
        if (!hasTable(db, table))
            continue;
        // The probe ignores letter case, so a table that already has NetId does not get a second
        // column.
        upgradeAddColumn(db, table, QStringLiteral("netId"), QStringLiteral("Bigint not null default 0"));
        rekeyByNetwork(db, table);
    }
}

// ----------------------------------------------------------------------------------------
// Speed-reduction vehicle types
// ----------------------------------------------------------------------------------------

QString DBTools::upgradeReduceSpeedVehiTypeStatement(const QString& tableName, bool multiNet)
{
    // The table name is a parameter because upgradeReduceSpeedVehiTypes uses this text twice:
    // under the final name when the table is missing, and under a temporary name when the old
    // table is rebuilt. The constraint name is the same in both cases, which SQLite accepts while
    // the two tables stand side by side.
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
    // Here both speeds are declared not null, unlike in the multi-network form. The copy satisfies
    // this for old rows without a speed, because it reads a NULL as 0.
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

// Tells three states apart. A table with reduceSpeedVehiTypeId is already in the new form, a
// missing table is created empty, and what remains is the old form, which goes through
// rebuildTable. No row is changed outside that rebuild.
void DBTools::upgradeReduceSpeedVehiTypes(QSqlDatabase& db, bool multiNetFile)
{
    const QString table = QStringLiteral("ReduceSpeedVehiType");
    if (tableHasField(db, table, QStringLiteral("reduceSpeedVehiTypeId")))
        return;
    if (!hasTable(db, table)) {
        upgradeExec(db, upgradeReduceSpeedVehiTypeStatement(table, multiNetFile));
        return;
    }
    // The old form is keyed by vehicle type and area. The new table is filled and checked
    // before the old one goes, all in one transaction: a failure keeps the old rows.
    const QString newName = QStringLiteral("New_ReduceSpeedVehiType");
    // For the rebuild the old table's own NetId column decides, not the file's version.
    // upgradeCopyReduceSpeedVehiTypes asks the same question of the same table, so the columns of
    // the new table and those of its INSERT agree.
    const bool multiNet = tableHasField(db, table, QStringLiteral("NetId"));
    if (!rebuildTable(db, table, newName, upgradeReduceSpeedVehiTypeStatement(newName, multiNet),
                      &DBTools::upgradeCopyReduceSpeedVehiTypes)) {
        qDebug().noquote() << QStringLiteral("ReduceSpeedVehiType not rebuilt; its rows are kept in the old form");
    }
}

// The copy step that rebuildTable calls inside its transaction. It must not begin or end a
// transaction itself. Returning false makes rebuildTable roll back everything, including the rows
// already inserted here.
bool DBTools::upgradeCopyReduceSpeedVehiTypes(QSqlDatabase& db, const QString& fromTable, const QString& toTable)
{
    QString fromText;
    QString toText;
    if (!DbIdentifier::quote(db, fromTable, fromText) || !DbIdentifier::quote(db, toTable, toText))
        return false;
    const bool multiNet = tableHasField(db, fromTable, QStringLiteral("NetId"));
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
        QSqlQuery select(db);
        if (!select.exec(QStringLiteral("SELECT %1vehicleTypeCode, reduceSpeedAreaID, avgSpeed, speedSD FROM %2")
                             .arg(multiNet ? QStringLiteral("NetId, ") : QString(), fromText))) {
            qDebug().noquote() << QStringLiteral("Error selecting data from old table:") << select.lastError().text();
            return false;
        }
        // Index of vehicleTypeCode in the result. With NetId selected the columns are 0 NetId, 1
        // type, 2 area, 3 average speed and 4 deviation; without it the last four move down to 0
        // to 3.
        const int first = multiNet ? 1 : 0;
        while (select.next()) {
            rows.append({multiNet ? select.value(0).toLongLong() : 0, select.value(first).toLongLong(),
                         select.value(first + 1).toLongLong(), select.value(first + 2).toDouble(),
                         select.value(first + 3).toDouble()});
        }
    }

    // This prepare may fail, for example when the file has no ReduceSpeedInterval table. The rows
    // are then copied with interval 0. A failed prepare of the insert is different: nothing could
    // be copied, so it ends the rebuild.
    QSqlQuery interval(db);
    const bool intervalPrepared =
        multiNet ? interval.prepare(QStringLiteral("select intervalID from ReduceSpeedInterval where NetId = :netId "
                                                   "and reduceSpeedAreaID = :areaId"))
                 : interval.prepare(
                       QStringLiteral("select intervalID from ReduceSpeedInterval where reduceSpeedAreaID = :areaId"));
    QSqlQuery insert(db);
    const bool insertPrepared =
        multiNet ? insert.prepare(QStringLiteral("INSERT INTO %1 (NetId, reduceSpeedVehiTypeId, vehicleTypeCode, "
                                                 "reduceSpeedAreaID, avgSpeed, speedSD, reduceSpeedIntervalId) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
                                      .arg(toText))
                 : insert.prepare(QStringLiteral("INSERT INTO %1 (reduceSpeedVehiTypeId, vehicleTypeCode, "
                                                 "reduceSpeedAreaID, avgSpeed, speedSD, reduceSpeedIntervalId) "
                                                 "VALUES (?, ?, ?, ?, ?, ?)")
                                      .arg(toText));
    if (!insertPrepared) {
        qDebug().noquote() << QStringLiteral("Error inserting data into new table:") << insert.lastError().text();
        return false;
    }

    const QString idTable = QStringLiteral("ReduceSpeedVehiType");
    for (const OldRow& row : qAsConst(rows)) {
        // Each row gets its own id (per network in a multi-network file); a row without
        // an id fails the rebuild rather than being dropped.
        long id = 0;
        // In a multi-network file the id comes from the row's own network, so rows of two networks
        // may get the same number; the key (NetId, reduceSpeedVehiTypeId) keeps them apart. The id
        // has to be reported as reserved and also be above 0.
        const bool reserved = multiNet ? DBTools_V6::getIDByTableName(db, long(row.netId), idTable, id)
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
            // Resets the lookup before the next row binds its area, also when this one found
            // nothing.
            interval.finish();
        }
        // The values are bound by position, so the order has to follow the column list of the
        // INSERT. In a multi-network file the positions run from 0 for NetId to 6 for the
        // interval; in a single-network file they run from 0 for the id to 5.
        int i = 0;
        if (multiNet)
            insert.bindValue(i++, row.netId);
        insert.bindValue(i++, qlonglong(id));
        insert.bindValue(i++, row.vehicleTypeCode);
        insert.bindValue(i++, row.areaId);
        insert.bindValue(i++, row.avgSpeed);
        insert.bindValue(i++, row.speedSD);
        insert.bindValue(i++, intervalId);
        // One refused row ends the whole copy. Skipping it would be noticed later in any case,
        // because rebuildTable compares the row counts before it drops the old table.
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

void DBTools::upgradeSignalTables(QSqlDatabase& db)
{
    // One query object serves all statements of this step in turn. Each table is probed
    // separately, so a file with part of the signal model gets only what it lacks, and a failed
    // statement does not stop the rest.
    QSqlQuery query(db);
    if (!hasTable(db, QStringLiteral("TrafficLight")))
        query.exec(QStringLiteral("CREATE TABLE TrafficLight (TrafficLightId INTEGER PRIMARY KEY AUTOINCREMENT,name "
                                  "VARCHAR(32) )"));

    if (hasTable(db, QStringLiteral("SignalPlan"))) {
        // The column must be named exactly so; a longer name containing it does not count.
        bool hasPhaseDifference = false;
        if (query.exec(QStringLiteral("PRAGMA table_info(SignalPlan)"))) {
            while (query.next()) {
                if (query.value(1).toString() == QLatin1String("phasedifference"))
                    hasPhaseDifference = true;
            }
        }
        // Ends the read of the table's layout before the ALTER changes that same table.
        query.finish();
        // The added column allows NULL while the table created below does not: SQLite cannot add a
        // NOT NULL column without a default. Plans that were stored earlier therefore have NULL
        // here, and a reader has to expect that.
        if (!hasPhaseDifference &&
            !query.exec(QStringLiteral("ALTER TABLE SignalPlan ADD COLUMN phasedifference INTEGER"))) {
            qDebug().noquote() << QStringLiteral("Error adding phasedifference column:") << query.lastError().text();
        }
    } else {
        query.exec(QStringLiteral("CREATE TABLE SignalPlan (SignalPlanId INTEGER PRIMARY KEY, name VARCHAR(32) NOT "
                                  "NULL, cycle INTEGER NOT NULL, startTime INTEGER NOT NULL, endTime INTEGER NOT "
                                  "NULL, TrafficLightId INTEGER, phasedifference INTEGER NOT NULL)"));
    }

    if (!hasTable(db, QStringLiteral("NweSignalPhase")))
        query.exec(QStringLiteral("CREATE TABLE NweSignalPhase (NweSignalPhaseId INTEGER PRIMARY KEY, name "
                                  "VARCHAR(32), lsignalLampsId VARCHAR NULL, SignalPlanId INTEGER)"));

    // Multi-network files get the network id of every signal table, SignalPlan included,
    // in the step after this one.
    if (!hasTable(db, QStringLiteral("SignalMainLine")))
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
    // Two marks are needed because each misses changes that the other sees. Inserting a counter
    // row leaves schema_version as it was but raises total_changes, while an added column changes
    // schema_version. A mark that cannot be read stays 0.
    QPair<qlonglong, qlonglong> marks(0, 0);
    if (db.driverName() != QLatin1String("QSQLITE"))
        return marks;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA schema_version")) && query.next())
        marks.first = query.value(0).toLongLong();
    query.finish();
    if (query.exec(QStringLiteral("select total_changes()")) && query.next())
        marks.second = query.value(0).toLongLong();
    query.finish();
    return marks;
}
} // namespace

// Brings an opened file to the current layout by running the steps in a fixed order. Nothing is
// returned: a step that fails leaves its part undone and the later ones still run. Several steps
// begin transactions of their own, so the caller must not have one open on this connection.
void DBTools::updateDatabase(QSqlDatabase& db)
{
    // Every step runs whatever an earlier one did; each probes before it changes anything.
    // No step writes DbVersion, so the file's version is read once here.
    const bool multiNet = selectDbVersion(db) > 5;
    // Taken before the first step, so that the comparison at the end covers every change made in
    // between.
    const QPair<qlonglong, qlonglong> before = upgradeMarks(db);
    upgradeDetectorTables(db);
    upgradeNetTables(db);
    upgradeCoreColumns(db);
    upgradeDisplayAndRsu(db);
    upgradeZoneTables(db);
    upgradeConnectorArea(db);
    upgradeReconstructionTables(db);

    // The pedestrian tables and layers.
    upgradePedestrianTables(db);

    // Has to follow the steps that create the listed tables, among them Rsu, NetDisplayConfig,
    // ConnectorArea, the accident intervals and the lane limits. A table created later would stay
    // without its netId until the next upgrade.
    upgradeNetworkIdColumns(db, upgradeCreatedTablesWithNetworkId(), multiNet);
    upgradeLateColumns(db);
    upgradeCarFollowingModelTables(db, multiNet);
    upgradeReduceSpeedVehiTypes(db, multiNet);

    // A file without the column gets scale factor 1.0.
    if (!tableHasField(db, QStringLiteral("Configuration"), QStringLiteral("scaleFactor"))) {
        alterTable(db, QStringLiteral("Configuration"), {QStringLiteral("scaleFactor")},
                   {QStringLiteral("Numeric(6, 2)")}, {QStringLiteral("1.0")});
    }

    upgradeSignalTables(db);
    upgradeNetworkIdColumns(db, upgradeSignalTablesWithNetworkId(), multiNet);

    upgradePluginTables(db);

    // VACUUM cannot run inside a transaction or while another reader holds the file; then
    // the upgrade ends without it. A file the steps left as it was is not compacted either:
    // opening an up-to-date network must not rewrite it.
    if (upgradeMarks(db) != before) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("VACUUM"));
    }
    // Called last and in every case, so it sees the tables as the finished steps left them,
    // whether or not this run changed anything.
    metadata(db);
}

// Upgrades a copy of a file with the same steps as updateDatabase while keeping the process-wide
// caches as they were for the open network. The four caches are saved, the upgrade may change them
// freely, and the saved values are then put back whether or not the steps succeeded.
void DBTools::updateProbeCopy(QSqlDatabase& db)
{
    // The id caches too: a step that gives rows new ids draws them through the allocator, which
    // would keep a block reserved from the copy's counters, or the copy's largest ids, as the
    // open network's.
    QStringList tables;
    QHash<QString, QString> keys;
    QHash<long, QHash<QString, QList<long>>> reserved;
    QHash<long, QHash<QString, long>> maxIds;
    {
        // The lock is held for the copying only, so that the four values belong to one moment. Qt
        // containers share their data until one side is written, so these copies cost little.
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        tables = mlTableName;
        keys = mhTablePK;
        reserved = mhId;
        maxIds = mhNetMaxId;
    }
    updateDatabase(db);
    // Taken again because the previous lock ended with its block. All four are put back under one
    // lock, so another thread that uses the same mutex does not see table names of one file next
    // to ids of the other.
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    mlTableName = tables;
    mhTablePK = keys;
    mhId = reserved;
    mhNetMaxId = maxIds;
}

// ----------------------------------------------------------------------------------------
// Table rebuild
// ----------------------------------------------------------------------------------------

bool DBTools::copyTableColumns(QSqlDatabase& db, const QString& fromTable, const QString& toTable,
                               const QStringList& columns)
{
    // An empty list is refused because it would give a statement without columns. Every name is
    // quoted before anything runs, so one unusable name leaves both tables untouched.
    QString fromText;
    QString toText;
    if (columns.isEmpty() || !DbIdentifier::quote(db, fromTable, fromText) || !DbIdentifier::quote(db, toTable, toText))
        return false;
    QStringList quoted;
    for (const QString& column : columns) {
        QString columnText;
        if (!DbIdentifier::quote(db, column, columnText))
            return false;
        quoted.append(columnText);
    }
    const QString list = quoted.join(QStringLiteral(", "));
    // The list stands twice in the statement, as target columns and as selected columns, so each
    // value lands in the column of the same name even when the two tables order their columns
    // differently. The three texts are filled in by one call of arg, so a percent sign in a name
    // is not taken for a placeholder.
    return upgradeExec(db, QStringLiteral("insert into %1(%2) select %2 from %3").arg(toText, list, fromText));
}

namespace {
// Number of rows of a table; -1 when it cannot be counted.
qlonglong dbUpgradeRowCount(QSqlDatabase& db, const QString& table)
{
    // The count is 0 for an empty table, so -1 is free to mean failure. rebuildTable needs the
    // difference, because an empty table may be rebuilt and an unreadable one may not.
    QString tableText;
    QSqlQuery query(db);
    if (!DbIdentifier::quote(db, table, tableText) ||
        !query.exec(QStringLiteral("select count(*) from %1").arg(tableText)) || !query.next()) {
        qDebug().noquote() << query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}
} // namespace

// Replaces a table by one of another layout under the same name. createStatement has to create
// newName, and copyRows has to fill it with exactly as many rows as the original holds. The call
// begins its own transaction, so none may be open. Indexes of the original go with it; the new
// table has just what createStatement declares.
bool DBTools::rebuildTable(QSqlDatabase& db, const QString& tableName, const QString& newName,
                           const QString& createStatement, RebuildCopy copyRows)
{
    QString tableText;
    QString newText;
    // The names are compared without letter case because SQLite treats such names as one table.
    // With equal names the new table could not be created beside the old one.
    if (!copyRows || !DbIdentifier::quote(db, tableName, tableText) || !DbIdentifier::quote(db, newName, newText) ||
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
    // The statement comes from the caller, so its success does not show which table it made. This
    // check stops the rebuild before the copy when it created a different name.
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
        // The test for a negative count is needed on its own: if both counts failed they would be
        // equal at -1 and the original would be dropped unchecked. With 12 rows before and 11
        // after the rebuild fails; with 0 and 0 it goes on.
        if (before < 0 || before != after) {
            qDebug().noquote()
                << QStringLiteral("Rebuild of table %1 copied %2 of %3 rows").arg(tableName).arg(after).arg(before);
            ok = false;
        }
    }
    // Reached only with a filled and counted replacement. The new table can take the name only
    // after the old one is gone, and references in other tables keep pointing to that name
    // throughout.
    ok = ok && upgradeExec(db, QStringLiteral("DROP TABLE %1").arg(tableText));
    ok = ok && upgradeExec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(newText, tableText));
    if (ok && !db.commit()) {
        qDebug().noquote() << db.lastError().text();
        ok = false;
    }
    // Covers every failure since the transaction began, including a failed commit. The new table
    // disappears again, and the original is back even if it had already been dropped.
    if (!ok)
        db.rollback();
    return ok;
}
