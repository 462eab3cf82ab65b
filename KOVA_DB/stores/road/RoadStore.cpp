// What the road stores of both layouts share: the lane-count check of the link list, the
// whole-list readers and the completion of the links waiting for their lanes.
#include "RoadStore.h"

#include "ConnectorArea.h"
#include "Link.h"
#include "PendingRoadLanes.h"
#include "RecordChecks.h"

StoreReply<bool> RoadStore::linkIds(QList<long>& ids)
{
    return run([&] {
        // The lanes and their graphics of such a network would take minutes and gigabytes
        // before the first link is shown.
        QList<long> read;
        if (!appendLinkIds(read))
            return false;
        if (!read.isEmpty() && !RecordChecks::linkLanesWithinBound(connection(), schema() >= 6 ? netId() : -1))
            return false;
        ids.append(read);
        return true;
    });
}

StoreReply<QList<Link*>> RoadStore::links()
{
    return run([&] {
        QList<long> ids;
        linkIds(ids).recorded();
        QList<Link*> read;
        for (long id : qAsConst(ids)) {
            if (Link* link = readLink(id))
                read.append(link);
        }
        return read;
    });
}

StoreReply<QList<ConnectorArea*>> RoadStore::connectorAreas()
{
    return run([&] {
        QList<long> ids;
        appendConnectorAreaIds(ids);
        QList<ConnectorArea*> areas;
        for (long id : qAsConst(ids)) {
            if (ConnectorArea* area = readConnectorArea(id))
                areas.append(area);
        }
        return areas;
    });
}

StoreReply<int> RoadStore::completePendingLanes(const std::function<bool(long linkId)>& which)
{
    return run([&] { return PendingRoadLanes::complete(which); });
}
