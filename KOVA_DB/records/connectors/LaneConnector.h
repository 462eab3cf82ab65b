// A connection from one lane to another inside a connector (scene units). Owned by its
// connector; refers to the connector and the two lanes without owning them. New lane
// connectors are made concurrently by the loader's threads: the id counter is atomic.
#pragma once
#include <atomic>

#include "KovaDbGlobal.h"
#include "KovaValueRecords.h"

class Connector;
class Lane;

class KOVA_DB_EXPORT LaneConnector : public _LaneConnector
{
public:
    // Takes the next value of generId as its id.
    LaneConnector(Connector* connector, Lane* fromLane, Lane* toLane);
    LaneConnector(const LaneConnector& other) = default;
    LaneConnector& operator=(const LaneConnector& other) = default;
    ~LaneConnector() = default;

    Connector* mpConnector = nullptr; // not owned
    Lane* mpFromLane = nullptr;       // not owned
    Lane* mpToLane = nullptr;         // not owned

    // Last id handed out; starts at 1000000, never reset or lowered.
    static std::atomic<int> generId;
};
