// The distribution sets of the toll model: workingMap as edited (dialogs, scripts, the
// simulation read it), savedMap as last loaded or saved. One process-wide instance
// (tollParkingTimeDisStore()), GUI thread only, no lock. Writes run inside the saver's
// transaction.
#pragma once
#include <QMap>
#include <QSqlDatabase>

#include "KovaModelGlobal.h"
#include "OnlineRecords.h"
#include "TollParkingTimeDis.h"

class KOVA_MODEL_EXPORT TollParkingTimeDisStore
{
public:
    // Reads the four distribution tables (a file without them holds no set). A network without
    // sets gets the default set {1, "默认"}; set 1 gains an entry for every vehicle type it lacks.
    // Both exist in memory only, their entries with id 0, until the next save. Nothing is written.
    // False when the sets cannot be read.
    bool load(QSqlDatabase& db);
    // Gives entries without id one from the allocator, then writes workingMap over the stored
    // sets (rows of deleted sets removed). False (the save fails) when an id cannot be drawn or a
    // statement fails; savedMap follows only on success.
    bool save(QSqlDatabase& db);
    void clear();
    // Empty when a set of workingMap has the id; else why a toll point cannot take it (naming the
    // sets there are): a point whose set is missing would run without service times.
    QString unknownSetRefusal(qint64 id) const;

    QMap<qint64, TollParkingTimeDis> workingMap;
    QMap<qint64, TollParkingTimeDis> savedMap;

    // The next id of the table from the allocator, or -1 after a box "在获取 TollParkingTimeDis ID时发生错误！".
    static qint64 newIdForTable(const QString& tableName);
    // Service time (s) and passing speed (km/h) of an entry made without stored classes: by
    // vehicle type code when loading, by vehicle type name for the default set.
    static double defaultTimeForCode(int code);
    static double defaultSpeedForCode(int code);

    // The set of a plug-in record under id, each entry with a new id from the allocator (time
    // 3.0). False, after the allocator's box, when an id cannot be drawn.
    static bool fromOnline(QSqlDatabase& db, const Online::TollStation::DynaTollParkingTimeDis& param, qint64 id,
                           TollParkingTimeDis& out);
    // The plug-in record of a set (without the entries' own ids and times).
    static Online::TollStation::DynaTollParkingTimeDis toOnline(const TollParkingTimeDis& set);

private:
    bool completeDefaults();
    bool assignIds(QSqlDatabase& db);
};

KOVA_MODEL_EXPORT TollParkingTimeDisStore& tollParkingTimeDisStore();
