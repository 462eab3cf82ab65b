// The emissions model's two tables in the network file: EmissionVehicle (the emission class of
// every vehicle type) and EvaluateArea (the evaluation rectangles). Loads them into the model's
// maps after a network is opened, writing nothing; creates and writes them inside the network
// save's transaction, where a failed statement goes to the database layer's failure list and so
// fails the save. One instance, in the emissions state; GUI thread only, on gDB.
#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "KovaModelGlobal.h"
#include "VehicleType.h"

class GEvaluateArea;

struct EmissionVehicleEntry
{
    VehicleType vehicleType;
    QString emissionClass;
};

// Vehicle-type code -> its emission class.
// Codes of the vehicle types whose emissions a run computes.

class KOVA_MODEL_EXPORT EmissionsSqlOperate
{
public:
    // Loads the areas, then the classes, then takes every vehicle type of the network.
    void initGlobalData();
    // Areas of table EvaluateArea into the scene and emissionsState().areas (nothing when it is missing).
    void loadEvaluateAreas();
    // Classes of table EmissionVehicle into emissionsState().vehicles: a type without a row gets
    // "无排放/绿色车型"; without the table every type gets its default class. Rows still to be
    // written are remembered for the next save.
    void loadEmissionVehicles();

    // Single statements of the base settings window (their failures go to the failure list).
    bool insertEmissionVehicle(long code, const QString& emissionClass);
    bool deleteEmissionVehicle(long code);
    // Every class of emissionsState().vehicles in one transaction; false, rolled back, at the first failure.
    bool updateEmissionVehicles();
    // The base settings window's write, in a transaction of its own: the class table made where
    // missing, the rows of the removed codes deleted and every entry of emissionsState().vehicles written.
    // On failure (or a database of several networks) nothing is kept, every code is left to the
    // next network save, and false is answered.
    bool storeEmissionVehicles(const QList<long>& removedCodes);
    bool insertEvaluateArea(GEvaluateArea* area);
    bool updateEvaluateArea(GEvaluateArea* area);
    bool deleteAllEvaluateAreas();

    // The save hook's writes, inside the caller's transaction: the tables where missing, the class
    // rows the file lacks, and table EvaluateArea rewritten from emissionsState().areas by ascending id.
    // On a database of several networks nothing is written and false is answered.
    bool saveWithNetwork();

    // Fills the rate table from the built-in data; false when it cannot be read.
    bool loadEmissionRates();

    // False on a database of several networks: the tables belong to single-network files.
    static bool tablesAllowed();
    // Codes whose EmissionVehicle row the next save writes.
    const QSet<long>& pendingClassRows() const { return mPendingClassRows; }

private:
    bool createTables();
    QSet<long> mPendingClassRows;
};
