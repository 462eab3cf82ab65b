#include "RoutingTools.h"

#include <QLineF>
#include <QSet>

#include <algorithm>

#include "GConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "Link.h"

RoutingTools gRoutingTools;

namespace {

double linkLength(GLink* link)
{
    return link->mpLink ? link->mpLink->length : 0.0;
}

// Straight-line distance from the end of `to` to the start of the goal, plus the length of
// `to` and of the connector reaching it (pixels): never more than the rest of a route via c.
double estimate(GConnector* c, GLink* goal)
{
    GLink* to = c->toGLink();
    double gap = 0;
    if (!to->mlGVertex.isEmpty() && !goal->mlGVertex.isEmpty())
        gap = QLineF(to->mlGVertex.last()->scenePos(), goal->mlGVertex.first()->scenePos()).length();
    return gap + linkLength(to) + c->length(Default);
}

} // namespace

void RoutingTools::init()
{
    mlOneRouting.clear();
    mmBestRouting.clear();
}

bool RoutingTools::mayReach(GLink* from, GLink* goal)
{
    QSet<GLink*> walked;
    GLink* current = goal;
    for (;;) {
        const QList<GConnector*>& incoming = current->mlFromGConnector;
        if (incoming.isEmpty())
            return false;
        if (incoming.size() >= 2)
            return true;
        GLink* previous = incoming.first()->fromGLink();
        if (!previous)
            return false;
        if (previous == from)
            return true;
        // A ring of single-entry links without the start link: nothing else leads into it.
        walked.insert(current);
        if (walked.contains(previous))
            return false;
        current = previous;
    }
}

void RoutingTools::searchShortest(GLink* from, GLink* to, QList<OneRouting>& best)
{
    if (!from || !to || from == to)
        return;
    if (!mayReach(from, to))
        return;
    shortestRouting(QList<GLink*>{from}, to, linkLength(from), best);
}

QList<ILink*> RoutingTools::shortestRouting(ILink* from, ILink* to)
{
    QList<ILink*> links;
    if (from == to)
        return links;
    QList<OneRouting> best;
    searchShortest(GLink::iToGLink(from), GLink::iToGLink(to), best);
    for (const OneRouting& routing : best)
        for (GLink* link : routing.mlLink)
            links.append(link);
    return links;
}

void RoutingTools::shortestRouting(QList<GLink*> path, GLink* goal, double length, QList<OneRouting>& best)
{
    if (path.isEmpty() || !goal)
        return;
    QHash<long, OneRouting>& memo = mmBestRouting[path.first()->id()];

    GLink* last = path.last();
    if (last == goal) {
        // A later route of equal length never replaces the first one found.
        if (best.isEmpty() || length < best.last().mLength) {
            best.clear();
            best.append(OneRouting(path, length));
        }
        return;
    }
    if (!best.isEmpty() && length >= best.last().mLength)
        return;

    QList<GConnector*> candidates;
    for (GConnector* c : last->mlToGConnector)
        if (c && c->toGLink())
            candidates.append(c);
    if (candidates.size() >= 2) {
        // Equal estimates keep the order of the link's connector list.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [goal](GConnector* a, GConnector* b) { return estimate(a, goal) < estimate(b, goal); });
    }

    OneRouting& known = memo[last->id()];
    if (known.mlLink.isEmpty() || known.mLength > length) {
        known = OneRouting(path, length);
    } else if (length > known.mLength + 0.0001) {
        return; // a shorter way to this link is known
    }

    for (GConnector* c : candidates) {
        GLink* next = c->toGLink();
        if (path.contains(next))
            continue;
        QList<GLink*> longer = path;
        longer.append(next);
        shortestRouting(longer, goal, length + c->length(Default) + linkLength(next), best);
    }
}

OneRouting RoutingTools::findRouting(GLink* a, GLink* b) const
{
    for (const OneRouting& routing : mlOneRouting)
        if (!routing.mlLink.isEmpty() && routing.mlLink.first() == a && routing.mlLink.last() == b)
            return routing;
    return OneRouting();
}

int RoutingTools::memoSize(long startLinkId) const
{
    return mmBestRouting.value(startLinkId).size();
}
