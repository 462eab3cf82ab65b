// The road network of a database read twice and compared record by record: once with each
// record on its own statements, once inside one network read, where the readers fetch the
// rows of many records at once. Whatever the database holds, both reads must give the same
// links, connectors and connector areas, field by field, and record the same failures.
// Shared by the single-network, multi-network and server cases.
#pragma once
#include <QSqlDatabase>
#include <QStringList>

#include <memory>
#include <vector>

#include "Connector.h"
#include "ConnectorArea.h"
#include "Link.h"

namespace dbroadread {

struct RoadRead
{
    // In the order asked for, null where the reader gave none; taken out of gNet (links
    // before connectors, so that the connectors go first).
    std::vector<std::unique_ptr<Link>> links;
    std::vector<std::unique_ptr<Connector>> connectors;
    std::vector<std::unique_ptr<ConnectorArea>> areas;
    // "statement|text" of every failure the layer recorded during the read.
    QStringList failures;
    // Through the reader thread: the links' reader went on with the connectors.
    bool connectorsFromLinksReader = false;
};

// Every link of network netId, then every connector of the id lists read in id order, then
// every connector area in nearly that order (as the loader asks for them: by connector), with
// ids no row has between and after the others; inside one network read or each on its own
// statements. gNet is emptied afterwards.
RoadRead readRoad(QSqlDatabase& db, long netId, bool insideNetworkRead);
// The same inside one network read on db with the links and then the connectors read by a
// RoadReaderThread (server connections of its own at db's snapshot, the links in two ranges at
// once, going on from the links to the connectors) and taken one by one, as the loader takes them;
// the areas on db. Expects every stored record served by the reader.
RoadRead readRoadThroughReader(QSqlDatabase& db, long netId);

// Expects the same failures and the same records in the same order. Where lane connector ids
// are drawn when read (not stored), expected takes those of actual first.
void expectSameRoadRead(RoadRead& expected, const RoadRead& actual, bool laneConnectorIdsDrawn);

} // namespace dbroadread
