// The in-place upgrade of an SQLite network file of an earlier release to the current table
// set: the detector, network and display tables, the columns later releases gave the core
// tables, the traffic-facility and signal tables, the rebuilt speed-reduction vehicle types,
// the network-id columns of multi-network files and the plug-in's tables (the pedestrian
// tables are PedestrianTablesUpgrade's). Static functions over the caller's connection, run on
// the thread that opens the file before any loader thread.
#pragma once
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT SchemaUpgrade
{
public:
    SchemaUpgrade() = delete;

    // Brings an SQLite network file up to the current table set, in place; the open calls it
    // for SQLite files only. Every step probes first and changes only what is missing, so a
    // current file costs probes only (and no VACUUM). A failed step is logged and the next one
    // runs. DbVersion is never written.
    // pluginTables: the loaded plug-in's own tables (name -> its CREATE statement), added when
    // the file lacks them (NetworkFile::pluginTables).
    static void updateDatabase(QSqlDatabase& db, const QMap<QString, QString>& pluginTables);
    // updateDatabase on a probe's own copy of a network file (db, never the open network's),
    // leaving what the layer keeps of the network that is open as it was: the table caches the
    // upgrade fills when they are empty (nothing open yet) and the id caches its id draws change
    // are put back afterwards.
    static void updateProbeCopy(QSqlDatabase& db, const QMap<QString, QString>& pluginTables);
    // Two steps the first generation's upgrade runs as well: the vehicle detector tables and
    // the loaded plug-in's tables.
    static void upgradeDetectorTables(QSqlDatabase& db);
    static void upgradePluginTables(QSqlDatabase& db, const QMap<QString, QString>& pluginTables);

private:
    static bool upgradeInsertCurrentNet(QSqlDatabase& db);
    static void upgradeNetTables(QSqlDatabase& db);
    static void upgradeCoreColumns(QSqlDatabase& db);
    static void upgradeDisplayAndRsu(QSqlDatabase& db);
    static void upgradeLateColumns(QSqlDatabase& db);
    static void upgradeCarFollowingModelTables(QSqlDatabase& db, bool multiNet);
    // Creates a missing table (creation error logged) and, when idTable is not empty,
    // seeds its id row; then creates a missing child table (result not checked).
    static void upgradeCreateZoneTable(QSqlDatabase& db, const QString& tableName, const QString& createStatement,
                                       const QString& idTable, const QString& childName = QString(),
                                       const QString& childStatement = QString());
    static void upgradeZoneTables(QSqlDatabase& db);
    static void upgradeConnectorArea(QSqlDatabase& db);
    static void upgradeReconstructionTables(QSqlDatabase& db);
    // Adds netId to each listed table that exists and lacks it (multi-network files only).
    static void upgradeNetworkIdColumns(QSqlDatabase& db, const QStringList& tables, bool multiNet);
    static QStringList upgradeCreatedTablesWithNetworkId();
    static QStringList upgradeSignalTablesWithNetworkId();
    // ReduceSpeedVehiType with its own ids and intervals, rebuilt through rebuildTable.
    static QString upgradeReduceSpeedVehiTypeStatement(const QString& tableName, bool multiNet);
    static void upgradeReduceSpeedVehiTypes(QSqlDatabase& db, bool multiNetFile);
    static bool upgradeCopyReduceSpeedVehiTypes(QSqlDatabase& db, const QString& fromTable, const QString& toTable);
    static void upgradeSignalTables(QSqlDatabase& db);
};
