// The settings store of multi-network databases: the network's scene configuration with its
// display switches, display, run settings, lane-change sets and the four car-following
// parameter sets.
#include "SettingsStoreV6.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "DbTransaction.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "ModelParamColumns.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "RunSettings.h"

namespace {

// Updates the network's row of record.modelParamID in table, setting every column.
template <typename Record, size_t N>
bool dbV6UpdateParamRow(QSqlDatabase& db, long netId, const char* table, const Record& record,
                        const ModelParamColumns::Column<Record> (&columns)[N], bool ownTransaction)
{
    // With ownTransaction the update is wrapped in a transaction of its own, and a begin that
    // fails leaves before any SQL runs. Without it no transaction is opened or closed here, so the
    // caller has to decide what a false result means for its other writes.
    if (ownTransaction && !DbTransaction::beginOwn(db))
        return false;
    QSqlQuery query(db);
    // Table and column names come from the fixed lists of ModelParamColumns.
    const bool queryPrepared = query.prepare(ModelParamColumns::updateStatement(table, columns, true));
    // The values are taken from record through the same column list that built the statement, so a
    // parameter added to that list reaches both the SQL and the binding.
    ModelParamColumns::bind(query, record, columns);
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    // After a failed prepare the query still carries the error of that prepare, so exec is skipped
    // but validateQuery below is called either way and sees whichever step failed.
    if (queryPrepared)
        query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return DbTransaction::finishOwn(db, ok);
    return ok;
}

// Reads the current row into record: the key and every parameter (0 when the table
// lacks the column).
template <typename Record, size_t N>
void dbV6ReadParamRow(const QSqlQuery& query, Record& record, const ModelParamColumns::Column<Record> (&columns)[N])
{
    // The key is read apart from the loop because it is an integer member, while the listed
    // parameters are all read as doubles.
    record.modelParamID = DbRowValue::column(query, QStringLiteral("modelParamID")).toInt();
    // column.field is a pointer to a member of Record, so the column list alone decides which
    // members are filled. A member missing from the list keeps the value it had before the call.
    for (const auto& column : columns)
        record.*(column.field) = DbRowValue::column(query, QLatin1String(column.name)).toDouble();
}

// Selects row modelParamId of the network; true when the select ran. found tells
// whether the row exists (the query then stands on it).
bool dbV6SelectParamRow(QSqlDatabase& db, long netId, const char* table, int modelParamId, QSqlQuery& query,
                        bool& found)
{
    // Callers pass a default-constructed query, which belongs to Qt's default connection;
    // replacing it ties it to db. This also discards any earlier result, so values of a previous
    // row must be copied out before the query is passed in again.
    query = QSqlQuery(db);
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from %1 where NetId = :NetId and modelParamID = :modelParamID")
                          .arg(QLatin1String(table)));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":modelParamID"), modelParamId);
    // The short circuit keeps a statement that was not prepared from being executed, and a false
    // ran also keeps next() from being called below.
    const bool ran = queryPrepared && query.exec();
    DbFailureList::validateQuery(query);
    // found is assigned on every call, so a caller can reuse one variable for several selects
    // without resetting it. A select that runs but matches nothing gives ran true and found false.
    found = ran && query.next();
    return ran;
}

} // namespace

// ------------------------------------------------------------------------------------
// Scene configuration and display
// ------------------------------------------------------------------------------------

bool SettingsStoreV6::writeConfiguration(bool ownTransaction)
{
    // The row is replaced rather than updated: the network's old row is deleted and a new one is
    // built from the configuration held by gNet. Both steps belong together, so a caller passing
    // ownTransaction false should have a transaction open around the call.
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery del(db);
    const bool delPrepared = del.prepare(QStringLiteral("delete from Configuration where NetId = :NetId"));
    del.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (delPrepared)
        del.exec();
    // A failed delete does not end the method; the insert is still tried and reported, and ok
    // keeps the failure for the final result.
    bool ok = DbFailureList::validateQuery(del);

    const Configuration* config = gNet.config();
    const QString driver = db.driverName();
    // Every column of the table, as far as the file has it (older files lack scaleFactor).
    QStringList columns{
        QStringLiteral("NetId"),         QStringLiteral("sceneWidth"), QStringLiteral("sceneHeight"),
        QStringLiteral("scale"),         QStringLiteral("showGrid"),   QStringLiteral("showBackgroundMap"),
        QStringLiteral("backgroundMap"), QStringLiteral("saveDate"),   QStringLiteral("scaleFactor")};
    // The names found in the table are compared in lower case: scaleFactor is looked up as
    // scalefactor. The filter therefore relies on tableColumns returning lower-case names, because
    // contains() is case-sensitive.
    const QStringList present = DbSchemaProbe::tableColumns(db, QStringLiteral("Configuration"));
    if (!present.isEmpty()) { // a missing table keeps the full list (and fails the insert)
        // The filter walks the wanted list, not the table's, so columns the table has beyond these
        // nine are never named in the insert. For a file without scaleFactor, eight of the nine
        // names remain.
        QStringList kept;
        for (const QString& column : columns) {
            if (present.contains(column.toLower()))
                kept << column;
        }
        columns = kept;
    }
    // The picture is written through the SQLite and PostgreSQL drivers only. For another driver
    // the column leaves the list here, before the markers are built, so that names and markers
    // stay paired.
    if (driver != QLatin1String("QSQLITE") && driver != QLatin1String("QPSQL"))
        columns.removeAll(QStringLiteral("backgroundMap"));
    // Each marker is the column name with a colon in front, so NetId and scale give ":NetId,
    // :scale". The bindValue calls below must therefore spell their placeholders exactly like the
    // entries of columns.
    QStringList markers;
    for (const QString& column : columns)
        markers << QLatin1Char(':') + column;

    QSqlQuery insert(db);
    const bool insertPrepared =
        insert.prepare(QStringLiteral("insert into Configuration(%1) values(%2)")
                           .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    // Binding goes by name, so the order of these calls need not follow the order of the column
    // list.
    insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    insert.bindValue(QStringLiteral(":sceneWidth"), config->sceneWidth);
    insert.bindValue(QStringLiteral(":sceneHeight"), config->sceneHeight);
    insert.bindValue(QStringLiteral(":scale"), config->scale);
    insert.bindValue(QStringLiteral(":showGrid"), DBTools_V6::flagText(config->showGrid));
    insert.bindValue(QStringLiteral(":showBackgroundMap"), DBTools_V6::flagText(config->showBackgroundMap));
    if (columns.contains(QStringLiteral("backgroundMap"))) {
        // SQLite receives the raw bytes, while PostgreSQL receives Base64 text, which grows by a
        // third: 3000 bytes become 4000 characters. Code that reads the column has to make the
        // same distinction by driver. Base64 is plain ASCII, so fromLatin1 loses nothing.
        if (driver == QLatin1String("QSQLITE"))
            insert.bindValue(QStringLiteral(":backgroundMap"), config->backgroundMap);
        else
            insert.bindValue(QStringLiteral(":backgroundMap"), QString::fromLatin1(config->backgroundMap.toBase64()));
    }
    insert.bindValue(QStringLiteral(":saveDate"), config->saveDate);
    insert.bindValue(QStringLiteral(":scaleFactor"), config->scaleFactor);
    if (insertPrepared)
        insert.exec();
    // validateQuery stands on the left of && on purpose: with ok first, a failed delete would
    // short-circuit the check and an insert error would go unexamined.
    ok = DbFailureList::validateQuery(insert) && ok;

    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// Replaces the network's display row by a delete and an insert. The map position, view centre and
// scale come from the arguments and get columns of their own; what display exports goes into one
// JSON text column.
bool SettingsStoreV6::writeDisplay(const NetDisplayConfig& display, QPointF backgroundMapPos, QPointF center,
                                   double scale, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery del(db);
    const bool delPrepared = del.prepare(QStringLiteral("delete from NetDisplayConfig where NetId = :NetId"));
    del.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (delPrepared)
        del.exec();
    bool ok = DbFailureList::validateQuery(del);

    // toJson yields UTF-8 bytes, so they are decoded with fromUtf8 to keep non-ASCII text intact.
    // Compact format leaves out line breaks and indentation.
    const QString json = QString::fromUtf8(QJsonDocument(display.exportJsonObj()).toJson(QJsonDocument::Compact));
    QSqlQuery insert(db);
    const bool insertPrepared = insert.prepare(QStringLiteral(
        "insert into NetDisplayConfig(NetId, backgroundmapposx, backgroundmapposy, centerx, centery, scale, "
        "otherAttrsJson) values(:NetId, :backgroundmapposx, :backgroundmapposy, :centerx, :centery, :scale, "
        ":otherAttrsJson)"));
    insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    insert.bindValue(QStringLiteral(":backgroundmapposx"), backgroundMapPos.x());
    insert.bindValue(QStringLiteral(":backgroundmapposy"), backgroundMapPos.y());
    insert.bindValue(QStringLiteral(":centerx"), center.x());
    insert.bindValue(QStringLiteral(":centery"), center.y());
    insert.bindValue(QStringLiteral(":scale"), scale);
    insert.bindValue(QStringLiteral(":otherAttrsJson"), json);
    if (insertPrepared)
        insert.exec();
    // As in writeConfiguration, the check comes before ok so that the insert is validated even
    // after a failed delete.
    ok = DbFailureList::validateQuery(insert) && ok;

    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// ------------------------------------------------------------------------------------
// Run settings
// ------------------------------------------------------------------------------------

bool SettingsStoreV6::ensurePedestrianTraceColumn()
{
    // Makes sure the column exists before writeRunSettings names it in SQL. Once it has been
    // added, later calls find it and return without altering the table.
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    // Asked through the driver's own catalogue, so that it works on every driver.
    if (DbSchemaProbe::tableHasColumn(db, QStringLiteral("SimulateConfiguration"),
                                      QStringLiteral("recordPedestrianTrace")))
        return true;
    // The default is what allows a not null column to be added to a table that already has rows:
    // those rows read as 0, meaning no pedestrian trace. SQLite rejects such a column without a
    // non-null default.
    QSqlQuery alter(db);
    alter.exec(
        QStringLiteral("ALTER TABLE SimulateConfiguration ADD recordPedestrianTrace Integer not null default 0"));
    return DbFailureList::validateQuery(alter);
}

// Works in three steps, each run only if the one before succeeded: ensure the pedestrian trace
// column, create the network's row if it has none, then update that row with the settings.
bool SettingsStoreV6::writeRunSettings(const RunSettings& settings, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    if (ownTransaction && !beginOwnTransaction())
        return false;
    // This has to come first, since both the insert and the update below name
    // recordPedestrianTrace and would fail on a table without it.
    bool ok = ensurePedestrianTraceColumn();

    if (ok) {
        // The rows are counted so that an existing row is kept and only updated. Columns of the
        // table that the update does not name thus keep their values.
        QSqlQuery count(db);
        const bool countPrepared =
            count.prepare(QStringLiteral("select count(*) from SimulateConfiguration where NetId = :NetId"));
        count.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
        // A count(*) returns exactly one row when it runs, so a missing row is treated like a
        // failed select, and neither the insert nor the update is attempted.
        if (!(countPrepared && count.exec()) || !count.next()) {
            ok = false;
            DbFailureList::validateQuery(count);
        } else if (count.value(0).toLongLong() == 0) {
            // Releases the finished select before the same table is written, so that no open
            // result stays active on the connection during the insert.
            count.finish();
            // The literals only fill the row until the update below, which sets every one of these
            // columns except NetId. A setting added to the table should be added to both
            // statements.
            QSqlQuery insert(db);
            const bool insertPrepared = insert.prepare(QStringLiteral(
                "insert into SimulateConfiguration(NetId, simuTimeInterval, recordTrace, recordPedestrianTrace, "
                "vehiCollectDataInterval, vehiQueueDataInterval, vehiTravelDataInterval, acceMultiples, "
                "simuAccuracy, randSeed) values(:NetId, 3600, 'F', 0, 0, 0, 0, 1, 20, 0)"));
            insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
            if (insertPrepared)
                insert.exec();
            ok = DbFailureList::validateQuery(insert);
        }
    }

    if (ok) {
        QSqlQuery update(db);
        const bool updatePrepared = update.prepare(QStringLiteral(
            "update SimulateConfiguration set simuTimeInterval = :simuTimeInterval, recordTrace = :recordTrace, "
            "recordPedestrianTrace = :recordPedestrianTrace, vehiCollectDataInterval = :vehiCollectDataInterval, "
            "vehiQueueDataInterval = :vehiQueueDataInterval, vehiTravelDataInterval = :vehiTravelDataInterval, "
            "acceMultiples = :acceMultiples, simuAccuracy = :simuAccuracy, randSeed = :randSeed "
            "where NetId = :NetId"));
        // The two trace switches are stored differently: recordTrace as a text flag,
        // recordPedestrianTrace as the integer 0 or 1. readRunSettings decodes each in its own
        // way, so a change here needs the matching change there.
        update.bindValue(QStringLiteral(":simuTimeInterval"), settings.simuTimeInterval.load());
        update.bindValue(QStringLiteral(":recordTrace"), DBTools_V6::flagText(settings.recordTrace));
        update.bindValue(QStringLiteral(":recordPedestrianTrace"), settings.recordPedestrianTrace ? 1 : 0);
        update.bindValue(QStringLiteral(":vehiCollectDataInterval"), settings.vehiCollectDataInterval);
        update.bindValue(QStringLiteral(":vehiQueueDataInterval"), settings.vehiQueueDataInterval);
        update.bindValue(QStringLiteral(":vehiTravelDataInterval"), settings.vehiTravelDataInterval);
        update.bindValue(QStringLiteral(":acceMultiples"), settings.acceMultiples());
        update.bindValue(QStringLiteral(":simuAccuracy"), settings.simuAccuracy);
        // SQLite keeps the unsigned value; a server's 32-bit integer column takes its
        // two's-complement form, which the reader turns back into the same seed.
        if (db.driverName() == QLatin1String("QSQLITE"))
            update.bindValue(QStringLiteral(":randSeed"), qlonglong(settings.randSeed));
        else
            update.bindValue(QStringLiteral(":randSeed"), qint32(settings.randSeed));
        update.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
        if (updatePrepared)
            update.exec();
        ok = DbFailureList::validateQuery(update);
    }

    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// Fills settings from the network's row. If the select yields no row, settings keeps the values
// the caller put in, so it should arrive holding usable defaults.
bool SettingsStoreV6::readRunSettings(RunSettings& settings)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    // The select uses * and the values are looked up by name, because this method does not add
    // recordPedestrianTrace. Naming a column the table lacks would make the whole statement fail.
    QSqlQuery query(db);
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from SimulateConfiguration where NetId = :NetId"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (!(queryPrepared && query.exec()) || !query.next())
        return true;
    settings.simuTimeInterval = DbRowValue::column(query, QStringLiteral("simuTimeInterval")).toInt();
    // Only the exact text T counts as on; a lower-case t, an empty text or NULL reads as off.
    settings.recordTrace = DbRowValue::column(query, QStringLiteral("recordTrace")).toString() == QLatin1String("T");
    settings.recordPedestrianTrace = DbRowValue::column(query, QStringLiteral("recordPedestrianTrace")).toInt() != 0;
    settings.vehiCollectDataInterval = DbRowValue::column(query, QStringLiteral("vehiCollectDataInterval")).toInt();
    settings.vehiQueueDataInterval = DbRowValue::column(query, QStringLiteral("vehiQueueDataInterval")).toInt();
    settings.vehiTravelDataInterval = DbRowValue::column(query, QStringLiteral("vehiTravelDataInterval")).toInt();
    // The factor is read as a whole number and only then widened to double, so a fractional factor
    // does not survive a round trip.
    settings.mAcceMultiples.store(double(DbRowValue::column(query, QStringLiteral("acceMultiples")).toInt()));
    settings.simuAccuracy = DbRowValue::column(query, QStringLiteral("simuAccuracy")).toInt();
    // Goes through 64 bits so that both stored forms give the same seed. For 3000000000 SQLite
    // holds that number itself, while a server column holds -1294967296; converting to quint32
    // works modulo 2^32 and turns either into 3000000000.
    settings.randSeed = quint32(DbRowValue::column(query, QStringLiteral("randSeed")).toLongLong());
    return true;
}

// ------------------------------------------------------------------------------------
// Lane change
// ------------------------------------------------------------------------------------

bool SettingsStoreV6::writeLaneChange(const QList<ChangeLaneModelParam>& params, bool ownTransaction)
{
    // The given list replaces all lane-change sets of the network. An empty list is valid: the
    // delete runs, no insert follows and the network ends up without sets.
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery del(db);
    const bool delPrepared = del.prepare(QStringLiteral("delete from ChangeLaneModelParam where NetId = :NetId"));
    del.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (delPrepared)
        del.exec();
    // A delete that failed would leave the old sets beside the new ones.
    bool ok = DbFailureList::validateQuery(del);

    // The insert is prepared once and executed for each set. Every pass binds all values again, so
    // nothing is carried over from the set before.
    QSqlQuery insert(db);
    const bool insertPrepared =
        insert.prepare(ModelParamColumns::insertStatement("ChangeLaneModelParam", ModelParamColumns::changeLane, true));
    for (const ChangeLaneModelParam& param : params) {
        insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
        ModelParamColumns::bind(insert, param, ModelParamColumns::changeLane);
        if (insertPrepared)
            insert.exec();
        // A failed insert does not stop the loop; the remaining sets are still tried, each failure
        // is examined, and ok stays false once one has failed.
        ok = DbFailureList::validateQuery(insert) && ok;
    }

    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// Appends the stored sets to params without clearing it, so a caller that wants only the stored
// sets passes an empty list. The order by modelParamID makes the list order the same on every
// read.
bool SettingsStoreV6::readLaneChange(QList<ChangeLaneModelParam>& params)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    QSqlQuery query(db);
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from ChangeLaneModelParam where NetId = :NetId order by modelParamID"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (!(queryPrepared && query.exec()))
        return true;
    while (query.next()) {
        // A fresh object for each row, so members outside the column list start from the type's
        // own defaults and not from the previous row.
        ChangeLaneModelParam param;
        dbV6ReadParamRow(query, param, ModelParamColumns::changeLane);
        params.append(param);
    }
    return true;
}

// ------------------------------------------------------------------------------------
// Car following
// ------------------------------------------------------------------------------------

bool SettingsStoreV6::writeFollowing(DriveFollowedModelParam& param, bool ownTransaction)
{
    // param.modelParamID chooses the row that is updated. readFollowing reads the rows 1 and 2, so
    // the two sets are saved by two calls with these keys. The row must already exist, as nothing
    // is inserted here.
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParam", param, ModelParamColumns::follow, ownTransaction);
}

// Updates the row named by param.modelParamID. readOvm looks only at row 1, so a set saved under
// another key is not read back.
bool SettingsStoreV6::writeOvm(DriveFollowedModelParamOVM& param, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParamOVM", param, ModelParamColumns::ovm, ownTransaction);
}

// The same update as for the other models, with the column list of this one. The table name and
// the list must belong together, since the statement is built from both.
bool SettingsStoreV6::writeWiedemann74(DriveFollowedModelParamWiedemann74& param, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParamWiedemann74", param, ModelParamColumns::wiedemann74,
                              ownTransaction);
}

// readWiedemann99 loads row 1, so param has to carry modelParamID 1 for the saved values to come
// back.
bool SettingsStoreV6::writeWiedemann99(DriveFollowedModelParamWiedemann99& param, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParamWiedemann99", param, ModelParamColumns::wiedemann99,
                              ownTransaction);
}

// Row 1 goes to set1 and row 2 to set2. A row that does not exist leaves its set unchanged and
// still counts as success; the result is false only when one of the two selects did not run.
bool SettingsStoreV6::readFollowing(DriveFollowedModelParam& set1, DriveFollowedModelParam& set2)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    QSqlQuery query;
    bool found = false;
    const bool ran1 = dbV6SelectParamRow(db, netId, "DriveFollowedModelParam", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, set1, ModelParamColumns::follow);
    // Reuses query and found, which is possible because set1 has already been filled. The second
    // select runs even if the first failed, so both are reported.
    const bool ran2 = dbV6SelectParamRow(db, netId, "DriveFollowedModelParam", 2, query, found);
    if (found)
        dbV6ReadParamRow(query, set2, ModelParamColumns::follow);
    return ran1 && ran2;
}

// Returns whether the select ran, not whether a row was found: with no row 1 the result is true
// and param keeps its values.
bool SettingsStoreV6::readOvm(DriveFollowedModelParamOVM& param)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    QSqlQuery query;
    bool found = false;
    const bool ran = dbV6SelectParamRow(db, netId, "DriveFollowedModelParamOVM", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, param, ModelParamColumns::ovm);
    return ran;
}

// Unlike readOvm, the result does not depend on the select. If it fails or finds no row, param
// keeps the values it came with, so the caller should pass a set holding usable defaults.
bool SettingsStoreV6::readWiedemann74(DriveFollowedModelParamWiedemann74& param)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    QSqlQuery query;
    bool found = false;
    dbV6SelectParamRow(db, netId, "DriveFollowedModelParamWiedemann74", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, param, ModelParamColumns::wiedemann74);
    return true;
}

// Follows readWiedemann74: param changes only if row 1 is found, and the result is true in either
// case.
bool SettingsStoreV6::readWiedemann99(DriveFollowedModelParamWiedemann99& param)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    QSqlQuery query;
    bool found = false;
    dbV6SelectParamRow(db, netId, "DriveFollowedModelParamWiedemann99", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, param, ModelParamColumns::wiedemann99);
    return true;
}

// ------------------------------------------------------------------------------------
// Display switches
// ------------------------------------------------------------------------------------

bool SettingsStoreV6::writeSwitch(const char* column, bool value, bool ownTransaction)
{
    // Changes a single column and leaves the rest of the configuration row alone, whereas
    // writeConfiguration rewrites the row. It does not create a row, so the network's
    // configuration must have been written before.
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    // column is one of two fixed names.
    const bool queryPrepared = query.prepare(
        QStringLiteral("update Configuration set %1 = :value where NetId = :netId").arg(QLatin1String(column)));
    query.bindValue(QStringLiteral(":value"), DBTools_V6::flagText(value));
    // The placeholder is spelled :netId here, unlike :NetId in the other statements. Names are
    // matched exactly, so the text of the statement and this call must agree.
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    if (queryPrepared)
        query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// Saves the value currently held in gNet's configuration, so the switch must be set there before
// this is called.
bool SettingsStoreV6::writeShowBackgroundMap(bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    return writeSwitch("showBackgroundMap", gNet.config()->showBackgroundMap, ownTransaction);
}

// Takes its value from gNet's configuration in the same way as writeShowBackgroundMap. The column
// name is passed as a literal because writeSwitch places it directly in the SQL, where a column
// name cannot be a bound value.
bool SettingsStoreV6::writeShowGrid(bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = this->netId();
    return writeSwitch("showGrid", gNet.config()->showGrid, ownTransaction);
}
