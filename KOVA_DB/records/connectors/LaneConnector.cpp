/*
 * Numbers new lane connectors from one shared counter.
 */
#include "LaneConnector.h"

std::atomic<int> LaneConnector::generId{1000000};

LaneConnector::LaneConnector(Connector* connector, Lane* fromLane, Lane* toLane)
    : mpConnector(connector), mpFromLane(fromLane), mpToLane(toLane)
{
    // fetch_add returns the value before the addition, so the first id is 1000001.
    laneConnID = generId.fetch_add(1) + 1;
}
