// The parking-time distributions of the roadside parking model: `current` as edited (window,
// scripts, run-time decisions read it), `saved` as last loaded or saved. One process-wide instance
// (parkingTimeDisStore()), GUI thread only, no lock. Writes run inside the saver's transaction.
#pragma once
#include <QMap>
#include <QSqlDatabase>

#include "KovaModelGlobal.h"
#include "OnlineRecords.h"

class KOVA_MODEL_EXPORT ParkingTimeDisStore
{
public:
    // Reads both tables (a file without them holds none). A network without distributions gets
    // the three defaults "小客车" 60 s, "大客车" 300 s and "其他" 600 s (proportion 1), in `current`
    // only, under provisional ids (isProvisional): an open draws no id, which would write the
    // file's id table before the user saves. False when the distributions cannot be read.
    bool load(QSqlDatabase& db);
    // Gives every distribution under a provisional id an id of the id allocator (the first save
    // after the open, inside its transaction) and answers the provisional ids replaced, with their
    // new ids, for the references to them (decision windows) to follow; false when no id could
    // be drawn.
    bool assignIds(QMap<qint64, qint64>& replaced);
    // Writes `current` over the stored distributions (rows of deleted ones removed), every value
    // bound. False (the save fails) when a statement fails; `saved` follows only on success.
    bool save(QSqlDatabase& db);
    // Ids a default made at the open holds until its first save: below any id a table holds, in
    // the order the defaults were made.
    static bool isProvisional(qint64 id) { return id >= kFirstProvisionalId && id < kFirstProvisionalId + 1000; }
    void clear();

    QMap<qint64, Online::ParkingLot::DynaParkingTimeDis> current;
    QMap<qint64, Online::ParkingLot::DynaParkingTimeDis> saved;

    // The next id of the table from the installed id allocator, or -1 after a box "在获取 <table> ID时发生错误！" over
    // the main window.
    static qint64 newParkingIdForTable(const QString& tableName);

private:
    static constexpr qint64 kFirstProvisionalId = -1000000;
    void addDefaultTimeDis(qint64 id, const QString& name, int time, double prop);
};

KOVA_MODEL_EXPORT ParkingTimeDisStore& parkingTimeDisStore();
