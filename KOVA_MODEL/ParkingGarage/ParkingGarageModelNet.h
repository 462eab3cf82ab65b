// Network part of the roadside parking model: reads the parking-time distributions after a
// network load and, inside the saver's transaction, creates the missing parking tables and writes
// them. Owned by ParkingGarageModel; GUI thread.
#pragma once
#include <QObject>
#include <QSqlDatabase>

#include "IModelNet.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT ParkingGarageModelNet : public QObject, public IModelNet
{
    Q_OBJECT

public:
    ParkingGarageModelNet() = default;

    // loadFrom(gDB). The tables a file lacks are created at its next save.
    void afterLoadNet() override;
    // Parking items: not built yet; nothing is handled.
    bool removeItemFromScene(QGraphicsItem* item) override;
    // writeTo(gDB).
    void deleteCustomerData() override;

    // Reads the region and stall rows and the parking-time distributions (region items, garages
    // and decision points: not built yet); false when they cannot be read.
    bool loadFrom(QSqlDatabase& db);
    // Creates the missing tables, deletes the rows of removed regions and writes the
    // distributions; a failure fails the save.
    bool writeTo(QSqlDatabase& db);
};
