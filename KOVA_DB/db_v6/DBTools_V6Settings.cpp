// Per-network settings of multi-network databases: scene configuration, display,
// run settings, lane-change sets and the four car-following parameter sets.
#include "DBTools_V6.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "DbFailureList.h"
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
    // With ownTransaction the update gets its own transaction, which finishOwnTransaction ends
    // below; without it the statement joins whatever the caller has open. A refused begin returns
    // before anything is written.
    if (ownTransaction && !DBTools_V6::beginOwnTransaction(db))
        return false;
    // This is a plain update, so the row must exist already. SQL counts an update that matches no
    // row as a success, so a true result does not prove that a row was changed.
    QSqlQuery query(db);
    // Table and column names come from the fixed lists of ModelParamColumns.
    const bool queryPrepared = query.prepare(ModelParamColumns::updateStatement(table, columns, true));
    ModelParamColumns::bind(query, record, columns);
    // bind receives the record and its columns but not the network, so the second half of the
    // row's key is bound here.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    // A statement that failed to prepare is not executed, because exec would reset the error of
    // the prepare before validateQuery gets to see the query.
    if (queryPrepared)
        query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return DBTools_V6::finishOwnTransaction(db, ok);
    return ok;
}

// Reads the current row into record: the key and every parameter (0 when the table
// lacks the column).
template <typename Record, size_t N>
void dbV6ReadParamRow(const QSqlQuery& query, Record& record, const ModelParamColumns::Column<Record> (&columns)[N])
{
    record.modelParamID = DBTools_V6::columnValue(query, QStringLiteral("modelParamID")).toInt();
    // The column list arrives as an array reference, so N is deduced and the loop covers the whole
    // list. Each entry pairs a column name with a pointer to member, which makes the one loop
    // serve the lane-change set and the four car-following types.
    for (const auto& column : columns)
        record.*(column.field) = DBTools_V6::columnValue(query, QLatin1String(column.name)).toDouble();
}

// Selects row modelParamId of the network; true when the select ran. found tells
// whether the row exists (the query then stands on it).
bool dbV6SelectParamRow(QSqlDatabase& db, long netId, const char* table, int modelParamId, QSqlQuery& query,
                        bool& found)
{
    // Callers declare their query without a database, and selectDriveFollowedModelParam passes the
    // same object twice. Assigning a new query ties it to db and drops any earlier result.
    query = QSqlQuery(db);
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from %1 where NetId = :NetId and modelParamID = :modelParamID")
                          .arg(QLatin1String(table)));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":modelParamID"), modelParamId);
    const bool ran = queryPrepared && query.exec();
    // The result is not used here: a failure is handed to validateQuery, while the caller learns
    // of it through the return value.
    DbFailureList::validateQuery(query);
    // found is written on every call, so a true left over from an earlier select cannot make the
    // caller read a row that is not there. When it is true the query already stands on the row and
    // must not be advanced again.
    found = ran && query.next();
    return ran;
}

} // namespace

// ------------------------------------------------------------------------------------
// Scene configuration and display
// ------------------------------------------------------------------------------------

bool DBTools_V6::saveConfiguration(QSqlDatabase& db, long netId, bool ownTransaction)
{
    // The old row is deleted and a new one inserted, so both statements belong in one transaction.
    // When ownTransaction is false the caller has to provide it, or a failed insert leaves the
    // network without a configuration row.
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery del(db);
    const bool delPrepared = del.prepare(QStringLiteral("delete from Configuration where NetId = :NetId"));
    del.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (delPrepared)
        del.exec();
    bool ok = DbFailureList::validateQuery(del);

    // The values come from the configuration of the loaded gNet; netId only decides under which
    // network the row is stored. The pointer is used unchecked, so a configuration must exist by
    // now.
    const Configuration* config = gNet.config();
    const QString driver = db.driverName();
    // Every column of the table, as far as the file has it (older files lack scaleFactor).
    QStringList columns{
        QStringLiteral("NetId"),         QStringLiteral("sceneWidth"), QStringLiteral("sceneHeight"),
        QStringLiteral("scale"),         QStringLiteral("showGrid"),   QStringLiteral("showBackgroundMap"),
        QStringLiteral("backgroundMap"), QStringLiteral("saveDate"),   QStringLiteral("scaleFactor")};
    // The insert is built from the columns that the table really has, since naming an absent one
    // would make the whole statement fail. For a file without scaleFactor the list shrinks from
    // nine names to eight.
    const QStringList present = tableColumns(db, QStringLiteral("Configuration"));
    if (!present.isEmpty()) { // a missing table keeps the full list (and fails the insert)
        QStringList kept;
        for (const QString& column : columns) {
            // The wanted name is lowered before the comparison, which relies on tableColumns
            // delivering lower-case names; sceneWidth is looked up as scenewidth. The original
            // spelling is what goes into the list.
            if (present.contains(column.toLower()))
                kept << column;
        }
        columns = kept;
    }
    // The image is stored by the SQLite and PostgreSQL drivers alone. With another driver the
    // column drops out of the statement and the scene is saved without its background image.
    if (driver != QLatin1String("QSQLITE") && driver != QLatin1String("QPSQL"))
        columns.removeAll(QStringLiteral("backgroundMap"));
    // Markers are derived from the final column list, after both reductions, so names and values
    // stay paired by position: NetId, sceneWidth becomes :NetId, :sceneWidth.
    QStringList markers;
    for (const QString& column : columns)
        markers << QLatin1Char(':') + column;

    QSqlQuery insert(db);
    const bool insertPrepared =
        insert.prepare(QStringLiteral("insert into Configuration(%1) values(%2)")
                           .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    insert.bindValue(QStringLiteral(":sceneWidth"), config->sceneWidth);
    insert.bindValue(QStringLiteral(":sceneHeight"), config->sceneHeight);
    insert.bindValue(QStringLiteral(":scale"), config->scale);
    insert.bindValue(QStringLiteral(":showGrid"), flagText(config->showGrid));
    insert.bindValue(QStringLiteral(":showBackgroundMap"), flagText(config->showBackgroundMap));
    // The list is asked again because the column may have been dropped for the driver or for an
    // older table.
    if (columns.contains(QStringLiteral("backgroundMap"))) {
        // SQLite takes the raw bytes as a blob. PostgreSQL gets them as Base64 text, so whatever
        // reads the column has to decode it according to the driver.
        if (driver == QLatin1String("QSQLITE"))
            insert.bindValue(QStringLiteral(":backgroundMap"), config->backgroundMap);
        else
            insert.bindValue(QStringLiteral(":backgroundMap"), QString::fromLatin1(config->backgroundMap.toBase64()));
    }
    insert.bindValue(QStringLiteral(":saveDate"), config->saveDate);
    // Bound even when the table lacks the column; the statement then simply has no marker of this
    // name.
    insert.bindValue(QStringLiteral(":scaleFactor"), config->scaleFactor);
    if (insertPrepared)
        insert.exec();
    // validateQuery stands on the left of the && so that it still runs, and sees an insert error,
    // when the delete has already failed.
    ok = DbFailureList::validateQuery(insert) && ok;

    if (ownTransaction)
        return finishOwnTransaction(db, ok);
    return ok;
}

// Replaces the network's single display row with the given view. Position, centre and scale come
// as arguments and get columns of their own, while the remaining options travel as one JSON text,
// so a new option needs no schema change as long as exportJsonObj covers it.
bool DBTools_V6::saveNetDisplayConfig(QSqlDatabase& db, long netId, const NetDisplayConfig& display,
                                      QPointF backgroundMapPos, QPointF center, double scale, bool ownTransaction)
{
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery del(db);
    const bool delPrepared = del.prepare(QStringLiteral("delete from NetDisplayConfig where NetId = :NetId"));
    del.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (delPrepared)
        del.exec();
    bool ok = DbFailureList::validateQuery(del);

    // Compact form keeps the text on one line without indentation; toJson yields UTF-8 bytes,
    // hence the conversion back to a string before binding.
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
    // The insert is attempted even after a failed delete, and either failure makes the result
    // false, so the transaction is finished as unsuccessful.
    ok = DbFailureList::validateQuery(insert) && ok;

    if (ownTransaction)
        return finishOwnTransaction(db, ok);
    return ok;
}

// ------------------------------------------------------------------------------------
// Run settings
// ------------------------------------------------------------------------------------

bool DBTools_V6::ensurePedestrianTraceColumn(QSqlDatabase& db)
{
    // Asked through the driver's own catalogue, so that it works on every driver.
    if (tableHasColumn(db, QStringLiteral("SimulateConfiguration"), QStringLiteral("recordPedestrianTrace")))
        return true;
    QSqlQuery alter(db);
    // The default is required along with not null: rows already in the table need a value for the
    // new column, and SQLite refuses to add a not-null column without one. Existing networks
    // thereby get 0, which reads back as false.
    alter.exec(
        QStringLiteral("ALTER TABLE SimulateConfiguration ADD recordPedestrianTrace Integer not null default 0"));
    return DbFailureList::validateQuery(alter);
}

// Stores the run settings in two steps: a row with fixed values is inserted if the network has
// none, then an update writes the real settings. The update is thus the one place where settings
// are bound, for new and existing rows alike.
bool DBTools_V6::saveSimuConfiguration(QSqlDatabase& db, long netId, const RunSettings& settings, bool ownTransaction)
{
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    // Has to come first, because both the insert and the update below name recordPedestrianTrace
    // and would fail on a table without it.
    bool ok = ensurePedestrianTraceColumn(db);

    if (ok) {
        QSqlQuery count(db);
        const bool countPrepared =
            count.prepare(QStringLiteral("select count(*) from SimulateConfiguration where NetId = :NetId"));
        count.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
        // A count select yields one row even for an empty table, so a missing row is treated like
        // a failed statement and ends the saving.
        if (!(countPrepared && count.exec()) || !count.next()) {
            ok = false;
            DbFailureList::validateQuery(count);
        } else if (count.value(0).toLongLong() == 0) {
            // Closes the count's result set before the same table is written over the same
            // connection.
            count.finish();
            QSqlQuery insert(db);
            // These values are only a start: the update below overwrites them all except NetId
            // within the same call. They have to satisfy the table's column rules and nothing
            // more.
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

    // Skipped when the column or the row could not be ensured, since the update would then fail or
    // match nothing.
    if (ok) {
        QSqlQuery update(db);
        const bool updatePrepared = update.prepare(QStringLiteral(
            "update SimulateConfiguration set simuTimeInterval = :simuTimeInterval, recordTrace = :recordTrace, "
            "recordPedestrianTrace = :recordPedestrianTrace, vehiCollectDataInterval = :vehiCollectDataInterval, "
            "vehiQueueDataInterval = :vehiQueueDataInterval, vehiTravelDataInterval = :vehiTravelDataInterval, "
            "acceMultiples = :acceMultiples, simuAccuracy = :simuAccuracy, randSeed = :randSeed "
            "where NetId = :NetId"));
        // The setting is held in an atomic, so its value is taken out with load before it can be
        // bound.
        update.bindValue(QStringLiteral(":simuTimeInterval"), settings.simuTimeInterval.load());
        update.bindValue(QStringLiteral(":recordTrace"), flagText(settings.recordTrace));
        // The two trace flags are stored differently: recordTrace as flag text, which the reader
        // compares with T, and this one as 0 or 1 to suit its Integer column.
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
        return finishOwnTransaction(db, ok);
    return ok;
}

// Fills settings from the network's row. A failed select and a missing row both leave settings as
// the caller passed it and still return true, so the result does not tell whether anything was
// read.
bool DBTools_V6::selectSimuConfiguration(QSqlDatabase& db, long netId, RunSettings& settings)
{
    QSqlQuery query(db);
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from SimulateConfiguration where NetId = :NetId"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (!(queryPrepared && query.exec()) || !query.next())
        return true;
    settings.simuTimeInterval = columnValue(query, QStringLiteral("simuTimeInterval")).toInt();
    // Only the exact text T counts as set; F, an empty value or lower-case t reads as false.
    settings.recordTrace = columnValue(query, QStringLiteral("recordTrace")).toString() == QLatin1String("T");
    // A file from before this column was added gives no value here, which converts to 0 and so to
    // false. Reading therefore needs no schema change.
    settings.recordPedestrianTrace = columnValue(query, QStringLiteral("recordPedestrianTrace")).toInt() != 0;
    settings.vehiCollectDataInterval = columnValue(query, QStringLiteral("vehiCollectDataInterval")).toInt();
    settings.vehiQueueDataInterval = columnValue(query, QStringLiteral("vehiQueueDataInterval")).toInt();
    settings.vehiTravelDataInterval = columnValue(query, QStringLiteral("vehiTravelDataInterval")).toInt();
    settings.mAcceMultiples.store(double(columnValue(query, QStringLiteral("acceMultiples")).toInt()));
    settings.simuAccuracy = columnValue(query, QStringLiteral("simuAccuracy")).toInt();
    // Going through a 64-bit value and then to quint32 handles both stored forms. Seed 3000000000
    // is read unchanged from SQLite; a server holds it as -1294967296, and the cast adds
    // 4294967296 to reach 3000000000 again.
    settings.randSeed = quint32(columnValue(query, QStringLiteral("randSeed")).toLongLong());
    return true;
}

// ------------------------------------------------------------------------------------
// Lane change
// ------------------------------------------------------------------------------------

bool DBTools_V6::saveChangeLaneParam(QSqlDatabase& db, long netId, const QList<ChangeLaneModelParam>& params,
                                     bool ownTransaction)
{
    // The list replaces everything stored for the network: sets absent from params are gone
    // afterwards, and an empty list just clears them.
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery del(db);
    const bool delPrepared = del.prepare(QStringLiteral("delete from ChangeLaneModelParam where NetId = :NetId"));
    del.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (delPrepared)
        del.exec();
    // A delete that failed would leave the old sets beside the new ones.
    bool ok = DbFailureList::validateQuery(del);

    // Prepared once and run again for each set with new values. If the prepare failed, the loop
    // still passes the query to validateQuery, so a non-empty list ends with a false result.
    QSqlQuery insert(db);
    const bool insertPrepared =
        insert.prepare(ModelParamColumns::insertStatement("ChangeLaneModelParam", ModelParamColumns::changeLane, true));
    for (const ChangeLaneModelParam& param : params) {
        insert.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
        ModelParamColumns::bind(insert, param, ModelParamColumns::changeLane);
        if (insertPrepared)
            insert.exec();
        // One refused set does not stop the loop; the remaining ones are still tried, but the
        // overall result stays false.
        ok = DbFailureList::validateQuery(insert) && ok;
    }

    if (ownTransaction)
        return finishOwnTransaction(db, ok);
    return ok;
}

// Appends the stored sets to params in ascending modelParamID, without clearing the list first, so
// the caller should pass it empty. When the select cannot run, params is left alone and the result
// is still true.
bool DBTools_V6::selectChangeLaneParam(QSqlDatabase& db, long netId, QList<ChangeLaneModelParam>& params)
{
    QSqlQuery query(db);
    const bool queryPrepared =
        query.prepare(QStringLiteral("select * from ChangeLaneModelParam where NetId = :NetId order by modelParamID"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    if (!(queryPrepared && query.exec()))
        return true;
    while (query.next()) {
        // A fresh object per row, so nothing carries over from the row before.
        ChangeLaneModelParam param;
        dbV6ReadParamRow(query, param, ModelParamColumns::changeLane);
        params.append(param);
    }
    return true;
}

// ------------------------------------------------------------------------------------
// Car following
// ------------------------------------------------------------------------------------

bool DBTools_V6::saveDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& param,
                                             bool ownTransaction)
{
    // The row is picked by param.modelParamID. The reader looks for 1 and 2, so a set saved under
    // another number would not be read back.
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParam", param, ModelParamColumns::follow, ownTransaction);
}

bool DBTools_V6::saveDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param,
                                                bool ownTransaction)
{
    // param.modelParamID has to be 1 here, the one row that the matching reader asks for; the same
    // holds for the two Wiedemann savers below.
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParamOVM", param, ModelParamColumns::ovm, ownTransaction);
}

bool DBTools_V6::saveDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                        DriveFollowedModelParamWiedemann74& param, bool ownTransaction)
{
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParamWiedemann74", param, ModelParamColumns::wiedemann74,
                              ownTransaction);
}

bool DBTools_V6::saveDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                        DriveFollowedModelParamWiedemann99& param, bool ownTransaction)
{
    return dbV6UpdateParamRow(db, netId, "DriveFollowedModelParamWiedemann99", param, ModelParamColumns::wiedemann99,
                              ownTransaction);
}

// Reads row 1 into set1 and row 2 into set2. A missing row leaves its set as passed in and is no
// error; the result is false only when one of the two selects could not run.
bool DBTools_V6::selectDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& set1,
                                               DriveFollowedModelParam& set2)
{
    QSqlQuery query;
    bool found = false;
    const bool ran1 = dbV6SelectParamRow(db, netId, "DriveFollowedModelParam", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, set1, ModelParamColumns::follow);
    // The second select runs even if the first one failed, so each set is filled independently.
    const bool ran2 = dbV6SelectParamRow(db, netId, "DriveFollowedModelParam", 2, query, found);
    if (found)
        dbV6ReadParamRow(query, set2, ModelParamColumns::follow);
    return ran1 && ran2;
}

// False means that the select itself failed, for instance for want of the table. A network without
// a row returns true and keeps the values already in param.
bool DBTools_V6::selectDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param)
{
    QSqlQuery query;
    bool found = false;
    const bool ran = dbV6SelectParamRow(db, netId, "DriveFollowedModelParamOVM", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, param, ModelParamColumns::ovm);
    return ran;
}

// Unlike the OVM reader this one returns true even when the select could not run, so a file
// without the table does not count as a failed load. param then keeps its previous values.
bool DBTools_V6::selectDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                          DriveFollowedModelParamWiedemann74& param)
{
    QSqlQuery query;
    bool found = false;
    dbV6SelectParamRow(db, netId, "DriveFollowedModelParamWiedemann74", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, param, ModelParamColumns::wiedemann74);
    return true;
}

bool DBTools_V6::selectDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                          DriveFollowedModelParamWiedemann99& param)
{
    QSqlQuery query;
    bool found = false;
    // The return value is dropped on purpose of the same contract: found alone decides whether
    // param is touched, and it is false after a failed select.
    dbV6SelectParamRow(db, netId, "DriveFollowedModelParamWiedemann99", 1, query, found);
    if (found)
        dbV6ReadParamRow(query, param, ModelParamColumns::wiedemann99);
    return true;
}
