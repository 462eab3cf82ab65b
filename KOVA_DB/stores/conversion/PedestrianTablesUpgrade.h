// The pedestrian steps of the in-place upgrade (SchemaUpgrade::updateDatabase): types and
// compositions with their default rows, the area, side-walk, crosswalk and queue tables
// (missing columns added), the crosswalk lamps, the path points, the path table (rebuilt once
// without its old start-point key), generation settings, travel detectors, model parameters
// and layers. SQLite files only; static functions over the caller's connection, on the thread
// that opens the file.
#pragma once
#include <QSqlDatabase>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianTablesUpgrade
{
public:
    PedestrianTablesUpgrade() = delete;

    // Every pedestrian step in order; each probes first, so running it twice adds nothing.
    static void upgradePedestrianTables(QSqlDatabase& db);

private:
    static void upgradePedestrianTypes(QSqlDatabase& db);
    static void upgradePedestrianCompositions(QSqlDatabase& db);
    static void upgradePedestrianAreas(QSqlDatabase& db);
    static void upgradePedestrianLampsAndPoints(QSqlDatabase& db);
    static void upgradePedestrianPaths(QSqlDatabase& db);
    static void upgradePedestrianSettingTables(QSqlDatabase& db);
    // The CREATE statement of the path table under a name, with netId when withNetId.
    static QString upgradePedestrianPathDdl(const QString& tableName, bool withNetId);
    // Copy step of the path rebuild: the four path columns, and netId when both tables
    // have it (a multi-network file keeps its rows' networks).
    static bool upgradeCopyPedestrianPaths(QSqlDatabase& db, const QString& fromTable, const QString& toTable);
};
