// What the road stores of both layouts share: the lane-count check of the link list, the
// whole-list readers, the link points and the completion of the links waiting for their lanes.
#include "RoadStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "ConnectorArea.h"
#include "Link.h"
#include "PendingRoadLanes.h"
#include "RecordChecks.h"
#include "Vertex.h"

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

StoreReply<bool> RoadStore::linkPoints(QHash<long, QList<Vertex*>>& points)
{
    return run([&] {
        QSqlQuery query(connection());
        if (!query.exec(QStringLiteral("select l.LinkId, l.Num, v.* from LinkVertex as l join Vertex as v "
                                       "on l.VertexID = v.VertexID order by l.LinkId, l.Num")))
            return true;
        const QSqlRecord record = query.record();
        const auto column = [&query, &record](const char* name) {
            const int index = record.indexOf(QLatin1String(name));
            return index < 0 ? QVariant() : query.value(index);
        };
        while (query.next()) {
            auto* vertex = new Vertex;
            vertex->vertexID = static_cast<long>(column("vertexID").toLongLong());
            vertex->x = column("x").toDouble();
            vertex->y = column("y").toDouble();
            points[static_cast<long>(query.value(0).toLongLong())].append(vertex);
        }
        return true;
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
