// The settings store of single-network databases: the scene configuration and its display
// switches, the display configuration, the run settings, the lane-change and the car-following
// parameter sets, one row (or one set of rows) per table.
#include "SettingsStoreV5.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DbRowColumns.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "ModelParamColumns.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "RunSettings.h"

namespace {

// Runs one statement with its values bound by name, for the inserts and the update below. The
// map's keys carry the colon, as in ":scale", and must match the placeholders in the text. The
// answer is validateQuery's judgement of the query after it ran.
bool dbCoreExecBound(QSqlDatabase& db, const QString& statement, const QVariantMap& values)
{
    QSqlQuery query(db);
    query.prepare(statement);
    // A QVariantMap is walked in key order, not in the order the caller wrote the entries. That
    // does no harm because each value is bound by its placeholder's name.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    query.exec();
    return DbFailureList::validateQuery(query);
}

// Updates the row of record.modelParamID of a parameter table, setting every listed column.
template <typename Record, size_t N>
bool dbSettingsUpdateParamRow(QSqlDatabase& db, const char* table, const Record& record,
                              const ModelParamColumns::Column<Record> (&columns)[N])
{
    QSqlQuery query(db);
    // The same column list builds the statement and binds the record, so the placeholders and the
    // values cannot drift apart. An update adds no row: the set must already be in the table.
    query.prepare(ModelParamColumns::updateStatement(table, columns, false));
    ModelParamColumns::bind(query, record, columns);
    query.exec();
    return DbFailureList::validateQuery(query);
}

using RowColumns = DbRowColumns;

// Fills modelParamID and the listed fields from the current row.
template <typename Record, size_t N>
void readParamRow(const QSqlQuery& query, Record& record, const ModelParamColumns::Column<Record> (&columns)[N])
{
    // The query must already stand on a row, so callers get here only after next() succeeded.
    // Columns are looked up by name, so the column order behind a "select *" does not matter.
    const RowColumns row(query);
    record.modelParamID = static_cast<int>(row.whole(query, QStringLiteral("modelParamID")));
    // Each entry pairs a column name with a pointer to the record's field, and each such field is
    // read as a real number. Fields outside the list keep what the record held before.
    for (const auto& column : columns)
        record.*(column.field) = row.real(query, QLatin1String(column.name));
}

// Reads the row of modelParamID 1 of a model parameter table into record. Without a row
// the table is created from its fixed column list and given its default row; the record
// then stays as passed. Failures of those two statements go to the debug log only.
template <typename Record, size_t N>
void readModelParamOrCreate(QSqlDatabase& db, const char* table, const ModelParamColumns::Column<Record> (&columns)[N],
                            const char* defaultRow, Record& record)
{
    const QString tableName = QLatin1String(table);
    {
        // The block ends the select's query before the table is created, so no open statement of
        // this function is left on it.
        QSqlQuery query(db);
        // A select that fails, as it does when the table is missing, is not reported: it leads on
        // to the creation below.
        if (query.exec(QStringLiteral("select * from %1 where modelParamID = 1").arg(tableName)) && query.next()) {
            readParamRow(query, record, columns);
            return;
        }
    }
    // Builds the table from the column list: modelParamID first, then one Numeric column per
    // entry, each ending in its own comma, so the constraint has to come last. For OVM the key is
    // named PK_DriveFollowedModelParamOVM.
    QString create = QStringLiteral("CREATE TABLE %1(modelParamID BIGINT not null,").arg(tableName);
    for (const auto& column : columns)
        create += QLatin1String(column.name) + QStringLiteral(" Numeric(12, 2) not null,");
    create += QStringLiteral("constraint PK_%1 primary key(modelParamID));").arg(tableName);
    QSqlQuery query(db);
    if (!query.exec(create)) {
        qDebug().noquote() << query.lastError().text();
        return;
    }
    // The default row is inserted without column names, so its values must follow the order of the
    // created columns: the id, then one value per list entry. Adding or reordering an entry means
    // changing that text too.
    if (!query.exec(QLatin1String(defaultRow)))
        qDebug().noquote() << query.lastError().text();
}

} // namespace

// Replaces the stored row by deleting and inserting within one transaction. With ownTransaction
// false a failure is only returned: the caller has to roll back, or the delete stands without a
// new row. The values come from gNet, so it must hold the state to save before the call.
bool SettingsStoreV5::writeConfiguration(bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // A transaction is begun only when the call owns it. If that fails, nothing has been deleted
    // yet.
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = execChecked(QStringLiteral("delete from Configuration"));
    const Configuration* config = gNet.config();
    // The insert is skipped when the delete failed. The switches are stored as "T" or "F", the
    // form readConfiguration compares with.
    ok = ok &&
         dbCoreExecBound(db,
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
    // Only the call that began the transaction ends it. A joined call hands its result up and
    // leaves the caller's transaction open.
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// Replaces the display row the same way. Position, centre and scale are taken from the arguments,
// not from the fields of display, which supplies only the JSON attributes.
bool SettingsStoreV5::writeDisplay(const NetDisplayConfig& display, QPointF backgroundMapPos, QPointF center,
                                   double scale, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = execChecked(QStringLiteral("delete from NetDisplayConfig"));
    // The attributes go into one text column as a compact JSON object, which readDisplay parses
    // back and hands to parseJsonObj.
    const QString otherAttrs = QString::fromUtf8(QJsonDocument(display.exportJsonObj()).toJson(QJsonDocument::Compact));
    ok = ok &&
         dbCoreExecBound(db,
                         QStringLiteral("insert into NetDisplayConfig(backgroundmapposx, backgroundmapposy, centerx, "
                                        "centery, scale, otherAttrsJson) values(:backgroundmapposx, "
                                        ":backgroundmapposy, :centerx, :centery, :scale, :otherAttrsJson)"),
                         {{QStringLiteral(":backgroundmapposx"), backgroundMapPos.x()},
                          {QStringLiteral(":backgroundmapposy"), backgroundMapPos.y()},
                          {QStringLiteral(":centerx"), center.x()},
                          {QStringLiteral(":centery"), center.y()},
                          {QStringLiteral(":scale"), scale},
                          {QStringLiteral(":otherAttrsJson"), otherAttrs}});
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// Works in three steps: make sure the column exists, count the rows, then write. The first two run
// before this call begins its own transaction, so a column added here stays even if the write is
// rolled back. Existing rows get 0 in it, which readRunSettings takes as off.
bool SettingsStoreV5::writeRunSettings(const RunSettings& settings, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // Older files lack the pedestrian-trace column (probed through the driver, so the
    // probe works on every database, not only on SQLite's catalogue).
    if (!DBTools::tableHasField(db, QStringLiteral("SimulateConfiguration"), QStringLiteral("recordPedestrianTrace")) &&
        !execChecked(QStringLiteral("ALTER TABLE SimulateConfiguration ADD recordPedestrianTrace Integer not null "
                                    "default 0")))
        return false;

    qlonglong rows = 0;
    {
        // The count's query lives only in this block, so it is gone before the transaction begins.
        QSqlQuery count(db);
        count.exec(QStringLiteral("select count(*) from SimulateConfiguration"));
        if (!DbFailureList::validateQuery(count) || !count.next())
            return false;
        rows = count.value(0).toLongLong();
    }

    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = true;
    // No row or several: the table is brought back to its single row, which then takes the
    // record like an existing one.
    if (rows != 1) {
        // With 0 rows the delete removes nothing and the insert makes one; with 3 rows all three
        // go and one is made. With exactly 1 row this branch is skipped and the row is updated in
        // place.
        ok = execChecked(QStringLiteral("delete from SimulateConfiguration"));
        // These nine values are only a start: the update below sets the same nine columns in the
        // same transaction.
        ok = ok && execChecked(QStringLiteral("insert into SimulateConfiguration(simuTimeInterval, recordTrace, "
                                              "recordPedestrianTrace, vehiCollectDataInterval, "
                                              "vehiQueueDataInterval, vehiTravelDataInterval, acceMultiples, "
                                              "simuAccuracy, randSeed) values(3600, 'F', 0, 0, 0, 0, 1, 20, 0)"));
    }
    // The update has no where clause and relies on the table holding exactly one row by now. The
    // two trace switches are stored differently, recordTrace as "T" or "F" and
    // recordPedestrianTrace as 1 or 0, and readRunSettings expects just these forms.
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
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// Clears the table and inserts the sets one by one. An empty list therefore leaves the table
// empty, which counts as success.
bool SettingsStoreV5::writeLaneChange(const QList<ChangeLaneModelParam>& params, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = execChecked(QStringLiteral("delete from ChangeLaneModelParam"));
    QSqlQuery insert(db);
    // Prepared once and run again for each set; every bind replaces the values of the set before.
    insert.prepare(ModelParamColumns::insertStatement("ChangeLaneModelParam", ModelParamColumns::changeLane, false));
    for (const ChangeLaneModelParam& param : params) {
        // Stops at the first failure, so that a later insert that succeeds cannot overwrite the
        // failed result and let the transaction commit.
        if (!ok)
            break;
        ModelParamColumns::bind(insert, param, ModelParamColumns::changeLane);
        insert.exec();
        ok = DbFailureList::validateQuery(insert);
    }
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// Changes only the row with the record's modelParamID, so sets 1 and 2 are saved by separate
// calls.
bool SettingsStoreV5::writeFollowing(DriveFollowedModelParam& param, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const bool ok = dbSettingsUpdateParamRow(db, "DriveFollowedModelParam", param, ModelParamColumns::follow);
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// The row must exist for the values to be kept. In a file without the table, readOvm creates it
// with row 1, the only row that reader looks at.
bool SettingsStoreV5::writeOvm(DriveFollowedModelParamOVM& param, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const bool ok = dbSettingsUpdateParamRow(db, "DriveFollowedModelParamOVM", param, ModelParamColumns::ovm);
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// Uses the same column list as readWiedemann74, so the fields written are those read back.
bool SettingsStoreV5::writeWiedemann74(DriveFollowedModelParamWiedemann74& param, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const bool ok =
        dbSettingsUpdateParamRow(db, "DriveFollowedModelParamWiedemann74", param, ModelParamColumns::wiedemann74);
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// Like the other two models, only the set with modelParamID 1 is read back, by readWiedemann99.
bool SettingsStoreV5::writeWiedemann99(DriveFollowedModelParamWiedemann99& param, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    const bool ok =
        dbSettingsUpdateParamRow(db, "DriveFollowedModelParamWiedemann99", param, ModelParamColumns::wiedemann99);
    return ownTransaction ? commitOrRollback(ok) : ok;
}

// ------------------------------------------------------------------------------------
// Lane-change and car-following parameter sets
// ------------------------------------------------------------------------------------

bool SettingsStoreV5::readLaneChange(QList<ChangeLaneModelParam>& params)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A select that cannot run answers true like an empty table, so the caller sees only that no
    // set was appended.
    if (!query.exec(QStringLiteral("select * from ChangeLaneModelParam order by modelParamID")))
        return true;
    while (query.next()) {
        // A fresh record per row: readParamRow then sets its modelParamID and the listed fields,
        // leaving the others as constructed.
        ChangeLaneModelParam param(1);
        readParamRow(query, param, ModelParamColumns::changeLane);
        params.append(param);
    }
    return true;
}

// Reads each set with its own query, key 1 into set1 and key 2 into set2. A missing row leaves
// just that record as passed, and the other is still read.
bool SettingsStoreV5::readFollowing(DriveFollowedModelParam& set1, DriveFollowedModelParam& set2)
{
    QSqlDatabase& db = connection();
    DriveFollowedModelParam* sets[] = {&set1, &set2};
    for (int key = 1; key <= 2; ++key) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("select * from DriveFollowedModelParam where modelParamID = %1").arg(key)) &&
            query.next())
            readParamRow(query, *sets[key - 1], ModelParamColumns::follow);
    }
    return true;
}

bool SettingsStoreV5::readOvm(DriveFollowedModelParamOVM& param)
{
    QSqlDatabase& db = connection();
    // The default row has three values: the id 1 and one for each of the two columns the ovm list
    // must name.
    readModelParamOrCreate(db, "DriveFollowedModelParamOVM", ModelParamColumns::ovm,
                           "insert into DriveFollowedModelParamOVM  values(1, 13.0, 0.4)", param);
    return true;
}

bool SettingsStoreV5::readWiedemann74(DriveFollowedModelParamWiedemann74& param)
{
    QSqlDatabase& db = connection();
    // Thirteen values: the id 1, then twelve in the order of the wiedemann74 list.
    readModelParamOrCreate(db, "DriveFollowedModelParamWiedemann74", ModelParamColumns::wiedemann74,
                           "insert into DriveFollowedModelParamWiedemann74  values(1, 1.25, 2.5, 2.0, "
                           "1.0, 1.5, 0.55, 1.5, 1.5, 40.0, 0.1, 3.5, -20.0)",
                           param);
    return true;
}

bool SettingsStoreV5::readWiedemann99(DriveFollowedModelParamWiedemann99& param)
{
    QSqlDatabase& db = connection();
    // Eleven values: the id 1, then ten in the order of the wiedemann99 list.
    readModelParamOrCreate(db, "DriveFollowedModelParamWiedemann99", ModelParamColumns::wiedemann99,
                           "insert into DriveFollowedModelParamWiedemann99  values(1, 2.5, 2.0, 4.0, "
                           "-8.0, -0.35, 0.35, 11.44, 0.1, 3.5, -20.0)",
                           param);
    return true;
}

bool SettingsStoreV5::readRunSettings(RunSettings& settings)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Both a failed select and an empty table return before any field is touched, so the settings
    // are either left alone or all taken from the row.
    if (!query.exec(QStringLiteral("select * from SimulateConfiguration")) || !query.next())
        return true;
    const RowColumns row(query);
    settings.simuTimeInterval = static_cast<int>(row.whole(query, QStringLiteral("simuTimeInterval")));
    settings.recordTrace = row.text(query, QStringLiteral("recordTrace")) == QLatin1String("T");
    settings.recordPedestrianTrace = row.whole(query, QStringLiteral("recordPedestrianTrace")) != 0;
    settings.vehiCollectDataInterval = static_cast<int>(row.whole(query, QStringLiteral("vehiCollectDataInterval")));
    settings.vehiQueueDataInterval = static_cast<int>(row.whole(query, QStringLiteral("vehiQueueDataInterval")));
    settings.vehiTravelDataInterval = static_cast<int>(row.whole(query, QStringLiteral("vehiTravelDataInterval")));
    settings.mAcceMultiples.store(static_cast<double>(row.whole(query, QStringLiteral("acceMultiples"))));
    settings.simuAccuracy = static_cast<int>(row.whole(query, QStringLiteral("simuAccuracy")));
    // Cast to quint32 rather than int, so that a seed such as 3000000000 does not turn negative.
    settings.randSeed = static_cast<quint32>(row.whole(query, QStringLiteral("randSeed")));
    return true;
}

// Stores one display switch without rewriting the rest of the configuration row, such as the
// background image.
bool SettingsStoreV5::writeSwitch(bool ownTransaction, const char* column, bool value)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    QSqlQuery query(db);
    // A placeholder can stand only for a value, so the column name is put into the text itself; it
    // must be a fixed name from the code, as both callers pass. Without a where clause the update
    // reaches the single row, and in an empty table it stores nothing.
    query.prepare(QStringLiteral("update Configuration set %1 = :value").arg(QLatin1String(column)));
    query.bindValue(QStringLiteral(":value"), value ? QStringLiteral("T") : QStringLiteral("F"));
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return commitOrRollback(ok);
    return ok;
}

// Takes the switch from gNet's configuration, which must already hold the new state when this is
// called.
bool SettingsStoreV5::writeShowBackgroundMap(bool ownTransaction)
{
    return writeSwitch(ownTransaction, "showBackgroundMap", gNet.config()->showBackgroundMap);
}

bool SettingsStoreV5::writeShowGrid(bool ownTransaction)
{
    return writeSwitch(ownTransaction, "showGrid", gNet.config()->showGrid);
}
