/*
 * Moves the evaluation areas and the vehicle types' emission classes between the open network
 * database gDB and the maps of emissionsState(). Loading only reads: a class that has no row yet
 * is noted in mPendingClassRows, and writing it is left to saveWithNetwork or
 * storeEmissionVehicles. The first runs its statements without opening a transaction and reports a
 * failure for the caller to act on, while the second begins, commits and rolls back its own.
 * Values reach the SQL as bound parameters, not as text pasted into the statement.
 */
#include "EmissionsSqlOperate.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <spdlog/spdlog.h>

#include "EmissionFactorTable.h"
#include "EmissionsSettings.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "ModelStatements.h"
#include "DbConnections.h"
#include "NetworkLayout.h"

namespace {
// Copies the keys under the shared lock, so callers can walk the list after the lock is released.
// Sorting replaces the hash's unspecified order by one that is the same each time.
QList<long> sortedVehicleTypeCodes()
{
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    QList<long> codes = ghVehicleType.keys();
    std::sort(codes.begin(), codes.end());
    return codes;
}
} // namespace

// A closed database answers false too; testing isOpen first keeps holdsSeveralNetworks from being
// asked about one.
bool EmissionsSqlOperate::tablesAllowed()
{
    return gDB.isOpen() && !NetworkLayout::holdsSeveralNetworks(gDB);
}

void EmissionsSqlOperate::initGlobalData()
{
    loadEvaluateAreas();
    loadEmissionVehicles();
    emissionsState().vehicleTypes = sortedVehicleTypeCodes();
}

void EmissionsSqlOperate::loadEvaluateAreas()
{
    // Areas of an earlier load leave the scene with it; the map is only emptied.
    emissionsState().areas.clear();
    QSqlQuery query(gDB);
    if (!gDB.isOpen() || !query.exec(QStringLiteral("SELECT * FROM EvaluateArea")))
        return;
    while (query.next()) {
        // Columns are read by position: 0 is the id, 1 the name, 2 and 3 the first corner, 4 and 5
        // the second. That is the order in which createTables declares them, so the two must
        // change together.
        auto* area = new GEvaluateArea(query.value(0).toInt());
        area->setName(query.value(1).toString());
        area->setCorners(QPointF(query.value(2).toDouble(), query.value(3).toDouble()),
                         QPointF(query.value(4).toDouble(), query.value(5).toDouble()));
        area->collectRoads();
        if (gpScene)
            gpScene->addCustomerItem(area);
        emissionsState().areas.insert(area->id(), area);
    }
}

void EmissionsSqlOperate::loadEmissionVehicles()
{
    emissionsState().vehicles.clear();
    mPendingClassRows.clear();
    const QList<long> codes = sortedVehicleTypeCodes();
    const auto typeOf = [](long code) { return VehicleType::findVeicleType(ghVehicleType, code); };
    QSqlQuery query(gDB);
    // A table that exists but is empty still takes this branch: every type then gets the
    // no-emission class, not the default of its name.
    if (gDB.isOpen() && query.exec(QStringLiteral("SELECT * FROM EmissionVehicle"))) {
        while (query.next()) {
            const long code = long(query.value(0).toLongLong());
            emissionsState().vehicles.insert(code, {typeOf(code), query.value(1).toString()});
        }
        // With types 1, 2 and 3 in the network and rows for 1 and 3, type 2 is added here and
        // becomes pending.
        for (long code : codes)
            if (!emissionsState().vehicles.contains(code)) {
                emissionsState().vehicles.insert(code, {typeOf(code), noEmissionClass()});
                mPendingClassRows.insert(code);
            }
        return;
    }
    // A file without the table: the default class of each type's name.
    for (long code : codes) {
        const VehicleType type = typeOf(code);
        emissionsState().vehicles.insert(code, {type, defaultEmissionClass(type.vehicleTypeName)});
        mPendingClassRows.insert(code);
    }
}

// An existing table keeps its rows, so the writers can call this each time before they touch the
// tables.
bool EmissionsSqlOperate::createTables()
{
    return modelsql::runBound(gDB, QStringLiteral("create table if not exists EmissionVehicle (vehicleTypeCode BIGINT "
                                                  "PRIMARY KEY,EmVehicle TEXT NOT NULL)")) &&
           modelsql::runBound(
               gDB,
               QStringLiteral(
                   "create table if not exists EvaluateArea (evaluateAreaID BIGINT PRIMARY KEY,name TEXT NOT NULL,X1 "
                   "Numeric(15, 5) NOT NULL,Y1 Numeric(15, 5) NOT NULL,X2 Numeric(15, 5) NOT NULL,Y2 Numeric(15, 5) "
                   "NOT "
                   "NULL)"));
}

bool EmissionsSqlOperate::insertEmissionVehicle(long code, const QString& emissionClass)
{
    return modelsql::runBound(gDB,
                              QStringLiteral("insert into EmissionVehicle(vehicleTypeCode, EmVehicle) values(?, ?)"),
                              {qint64(code), emissionClass});
}

bool EmissionsSqlOperate::deleteEmissionVehicle(long code)
{
    return modelsql::runBound(gDB, QStringLiteral("DELETE from EmissionVehicle where vehicleTypeCode=?"),
                              {qint64(code)});
}

// An update adds no row, so a code that has none in the table stays without one. The loop stops at
// the first failed statement, and a failed commit takes the same way out through the rollback.
bool EmissionsSqlOperate::updateEmissionVehicles()
{
    if (!tablesAllowed() || !gDB.transaction())
        return false;
    bool ok = true;
    for (auto it = emissionsState().vehicles.constBegin(); ok && it != emissionsState().vehicles.constEnd(); ++it)
        ok = modelsql::runBound(gDB, QStringLiteral("update EmissionVehicle set EmVehicle=? where vehicleTypeCode=?"),
                                {it->emissionClass, qint64(it.key())});
    if (ok && gDB.commit())
        return true;
    gDB.rollback();
    return false;
}

bool EmissionsSqlOperate::storeEmissionVehicles(const QList<long>& removedCodes)
{
    bool ok = tablesAllowed() && gDB.transaction();
    if (ok) {
        ok = createTables();
        for (long code : removedCodes)
            ok = ok && deleteEmissionVehicle(code);
        QList<long> codes = emissionsState().vehicles.keys();
        std::sort(codes.begin(), codes.end());
        // Deleting first lets one insert serve both new and existing codes; an insert alone would
        // violate the primary key where the row is already there.
        for (long code : codes)
            ok = ok && deleteEmissionVehicle(code) &&
                 insertEmissionVehicle(code, emissionsState().vehicles.value(code).emissionClass);
        if (ok && gDB.commit()) {
            mPendingClassRows.clear();
            return true;
        }
        gDB.rollback();
    }
    spdlog::warn("emission classes not written to {}: they are written at the next save",
                 gDB.databaseName().toStdString());
    // A refused or unopened transaction ends here as well as a failed statement. Marking every
    // code makes saveWithNetwork write the whole map, not just the rows that were missing at load.
    for (auto it = emissionsState().vehicles.constBegin(); it != emissionsState().vehicles.constEnd(); ++it)
        mPendingClassRows.insert(it.key());
    return false;
}

bool EmissionsSqlOperate::insertEvaluateArea(GEvaluateArea* area)
{
    if (!area)
        return false;
    return modelsql::runBound(
        gDB, QStringLiteral("insert into EvaluateArea(evaluateAreaID, name, X1, Y1, X2, Y2) values(?, ?, ?, ?, ?, ?)"),
        {area->id(), area->name(), area->fromPoint().x(), area->fromPoint().y(), area->toPoint().x(),
         area->toPoint().y()});
}

bool EmissionsSqlOperate::updateEvaluateArea(GEvaluateArea* area)
{
    if (!area)
        return false;
    return modelsql::runBound(
        gDB, QStringLiteral("update EvaluateArea set name=?, X1=?, Y1=?, X2=?, Y2=? where evaluateAreaID=?"),
        {area->name(), area->fromPoint().x(), area->fromPoint().y(), area->toPoint().x(), area->toPoint().y(),
         area->id()});
}

bool EmissionsSqlOperate::deleteAllEvaluateAreas()
{
    return modelsql::runBound(gDB, QStringLiteral("DELETE from EvaluateArea"));
}

bool EmissionsSqlOperate::saveWithNetwork()
{
    if (!gDB.isOpen())
        return false;
    if (NetworkLayout::holdsSeveralNetworks(gDB)) {
        spdlog::warn("emission classes and evaluation areas are kept in single-network files only: not saved in {}",
                     gDB.databaseName().toStdString());
        return false;
    }
    if (!createTables())
        return false;
    bool ok = true;
    QList<long> pending = mPendingClassRows.values();
    std::sort(pending.begin(), pending.end());
    for (long code : pending) {
        const auto entry = emissionsState().vehicles.constFind(code);
        // A code can leave the map after it became pending; there is then no class to write for
        // it.
        if (entry == emissionsState().vehicles.constEnd())
            continue;
        // ok stands last so that an earlier failure does not short-circuit the statements: the
        // remaining rows are still tried, and the answer stays false.
        ok = deleteEmissionVehicle(code) && insertEmissionVehicle(code, entry->emissionClass) && ok;
    }
    // The rows stay pending until the next load: a save that fails later rolls them back too.
    ok = deleteAllEvaluateAreas() && ok;
    // With the table emptied first, an area that was removed from the map disappears from the file
    // without being tracked.
    QList<int> ids = emissionsState().areas.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        if (GEvaluateArea* area = emissionsState().areas.value(id))
            ok = insertEvaluateArea(area) && ok;
    return ok;
}

// Reads into a local table and moves it over only on success, so a failed or empty load leaves the
// rates already in use untouched.
bool EmissionsSqlOperate::loadEmissionRates()
{
    EmissionFactorTable table;
    if (!emissionfactors::loadRateFile(gsEmissionDataPath, table) || table.isEmpty())
        return false;
    emissionsState().factors = std::move(table);
    return true;
}
