// Network part of the roadside parking model: after a network load it reads the parking-time
// distributions, the regions with their stalls (items and run-time garages) and the decision
// points with their routes and shares (items); inside the saver's transaction it creates the
// missing tables and writes everything back; it removes the parking objects that depend on a
// deleted item. Owned by ParkingGarageModel; GUI thread.
#pragma once
#include "DatabaseModelNet.h"

class KOVA_MODEL_EXPORT ParkingGarageModelNet : public DatabaseModelNet
{
    Q_OBJECT

public:
    ParkingGarageModelNet() = default;
    // The stores forget the items (the scene owns them).
    ~ParkingGarageModelNet() override;

    // A region (with its stalls) or a decision point leaves the scene and the stores with an
    // undo entry: true. A removed link takes its regions and decision points along, a removed
    // lane the regions on it and above it (true when one went).
    bool removeItemFromScene(QGraphicsItem* item) override;

    // afterLoadNet runs loadFrom(gDB); the tables a file lacks are created at its next save.
    // Reads distributions, regions and decision points; stored objects whose link is gone (and
    // routes whose region is gone) are skipped with a log line naming them. False when a table
    // cannot be read.
    bool loadFrom(QSqlDatabase& db) override;
    // deleteCustomerData runs writeTo(gDB). Creates the missing tables, deletes the rows of
    // removed objects and writes the regions, decision points and distributions; a failure fails
    // the save. On a multi-network database nothing is written, with a log line saying so.
    bool writeTo(QSqlDatabase& db) override;
};
