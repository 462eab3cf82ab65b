// Network part of the toll station model: creates its tables after a network load, reads the
// distributions and toll lanes into their stores, and writes pending changes inside the saver's
// transaction. Owned by TollStationModel; GUI thread.
#pragma once
#include "DatabaseModelNet.h"

class KOVA_MODEL_EXPORT TollStationModelNet : public DatabaseModelNet
{
    Q_OBJECT

public:
    TollStationModelNet() = default;

    // A toll lane (with its points) or a toll point leaves the scene and the station with an
    // undo entry: true. A removed link, lane or connector takes the toll lanes, decision points
    // and toll routes on it along: false, so that the host goes on removing it.
    bool removeItemFromScene(QGraphicsItem* item) override;

    // The distributions, the toll lanes with their toll lane and toll point items, then the
    // decision points with their items. False when a store could not be read whole (what was
    // read stays).
    bool loadData();

    // afterLoadNet runs loadFrom(gDB): the distributions and toll lanes of the opened network. The
    // tables and columns a file lacks are created at its next save, so opening writes nothing to
    // it. Tests call it on a connection of their choice.
    bool loadFrom(QSqlDatabase& db) override;
    // deleteCustomerData runs writeTo(gDB): creates the missing toll tables and columns, writes
    // the distributions and deletes the rows of removed toll lanes, all inside the saver's
    // transaction. A failure is recorded in the database failure list, which fails the save. On
    // a multi-network database nothing is written, with a log line saying so.
    bool writeTo(QSqlDatabase& db) override;

private:
    // The stored toll lanes whose link and lane exist join the station; the others are skipped
    // with a log line naming them.
    void addStoredLanesToStation();
    // The same for the stored decision points (by their link) and their routes (by toll lane).
    void registerStoredDecisionPoints();
    // The scene items of the station's toll lanes and their points (with a scene).
    void createTollLaneItems();
};
