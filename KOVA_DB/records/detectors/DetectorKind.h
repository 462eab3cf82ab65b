// The vehicle detector kinds of a network and their records' tables: one row per kind, the one
// place a new kind's record joins the database layer (the key columns the id counter draws on,
// the columns the readers need, the tables a network's removal clears). The layers above keep
// their own row per kind (items, simulators, the file steps of the window) under the same
// DetectorKind, since no library reaches up to another's table.
// Ownership: the rows are constants of the library. Threads: read-only, any thread.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "KovaDbGlobal.h"

// Every detector kind, in the order a network's kinds are read, saved, run and written.
enum class DetectorKind {
    DrivInfoCollector, // collects driving information (table VehicleDrivInfoCollecter)
    QueueCounter,      // measures queues upstream of a point (table VehicleQueueCounter)
    TravelDetector,    // a start and a terminal section timing trips (table VehicleTravelDetector)
    VehicleDetector,   // the older loop detector (table VehicleDetector)
};

struct KOVA_DB_EXPORT DetectorRecordKind
{
    DetectorKind kind;
    int itemType;              // the kind's scene item type (NetItemType)
    QString table;             // the record's table
    QString idColumn;          // the table's key, which the id counter draws above
    QStringList neededColumns; // the columns the readers name (key first, then road references)
    QStringList ownTables;     // the tables the kind's records fill, in the order a removal clears them
};

// The rows, in DetectorKind order.
KOVA_DB_EXPORT const QVector<DetectorRecordKind>& detectorRecordKinds();
KOVA_DB_EXPORT const DetectorRecordKind& detectorRecordKind(DetectorKind kind);
