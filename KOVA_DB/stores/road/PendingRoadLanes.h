// The links a loader thread read without lane rows, waiting for their generated lanes: new
// lane ids come from gDB's allocator, which only gDB's thread may use, so a reader off that
// thread leaves such a link without lanes and parks it here, and gDB's thread completes the
// parked links after the parallel phase (RoadStore::completePendingLanes). The single-network
// layout parks the record, the multi-network layout its id; both lists are completed together.
// Process-wide, as the loader threads' stores are their own: every access takes the lists'
// lock; complete runs on gDB's thread only.
#pragma once
#include <functional>

#include "KovaDbGlobal.h"

class Link;

class KOVA_DB_EXPORT PendingRoadLanes
{
public:
    PendingRoadLanes() = delete;

    // A link of the single-network layout, entered in gNet's link table.
    static void park(Link* link);
    // The id of a link of the multi-network layout, entered in gNet's link table.
    static void parkId(long linkId);
    // Builds the lanes of the parked links still registered in gNet's link table without
    // lanes (the multi-network layout's then enter gNet's lane table); answers the number
    // completed. Given which, only the links of the ids it accepts leave the lists (in the
    // order they came), the others wait on.
    static int complete(const std::function<bool(long linkId)>& which = nullptr);
    // Empties both lists (a host that starts over).
    static void forget();
};
