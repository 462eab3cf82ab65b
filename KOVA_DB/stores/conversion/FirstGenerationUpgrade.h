// The upgrade of an SQLite network file of the first generation to the id table, tables and
// rows of the second, followed by the in-place upgrade (SchemaUpgrade). Nothing in the
// application calls it: it is an operation for hosts that still meet such files. Static
// functions over the caller's connection, on its thread.
#pragma once
#include <QMap>
#include <QSqlDatabase>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT FirstGenerationUpgrade
{
public:
    FirstGenerationUpgrade() = delete;

    // Gives the file id rows above the stored ids, flow ratios per routing, simulation
    // settings, version table, guide arrows, operation log, trajectory switches, vehicle
    // detectors and the plug-in's tables; reloads the table cache at the end. Every step
    // probes first, so running it twice adds nothing. No VACUUM.
    static void updateDatabase1x(QSqlDatabase& db, const QMap<QString, QString>& pluginTables);

private:
    static void upgradeV1IdTable(QSqlDatabase& db);
    static void upgradeV1DrivingRows(QSqlDatabase& db);
    static void upgradeV1FlowRatios(QSqlDatabase& db);
    static void upgradeV1SimulationSettings(QSqlDatabase& db);
    static void upgradeV1VersionArrowsAndLog(QSqlDatabase& db);
    static void upgradeV1TraceOptions(QSqlDatabase& db);
};
