// The shortest route between two links of the drawn network: links in driving order, each
// joined to the next by a connector. The search is an exact depth-first branch and bound over
// connectors: candidates are tried in the order of an optimistic estimate, a complete route
// bounds the rest, and a memo keeps the best partial route from each start link to each link
// reached. The visiting order and the tie rules decide which of two equal routes is returned
// (the first complete one found wins), so the order below must be kept as it is.
//
// gRoutingTools keeps its memo between searches until init() (called after a network is
// opened and after links, vertices or connectors change); a caller that wants a fresh memo
// uses an instance of its own. Not synchronised: GUI thread only.
// Units: lengths and estimates are scene pixels.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>

#include "KovaNetGlobal.h"
#include "OneRouting.h"

class GLink;
class ILink;

class KOVA_NET_EXPORT RoutingTools
{
public:
    // Empties the kept routes and the memo.
    void init();
    // The links of the shortest route from `from` to `to`, both included; empty when there is
    // none, when either is not a link item, or when from equals to.
    QList<ILink*> shortestRouting(ILink* from, ILink* to);
    // Start of a search on link items: writes the shortest route into `best` (at most one
    // entry, replaced only by a strictly shorter one); leaves it untouched when from equals to
    // or the goal cannot be reached.
    void searchShortest(GLink* from, GLink* to, QList<OneRouting>& best);
    // One step of the search: `path` begins at the start link and has the route length
    // `length` (pixels); `best` holds at most the shortest complete route found so far.
    void shortestRouting(QList<GLink*> path, GLink* goal, double length, QList<OneRouting>& best);
    // A kept route from a to b; nothing keeps routes, so the empty record (no links, length 0).
    OneRouting findRouting(GLink* a, GLink* b) const;

    // Number of memo entries kept for the start link (for checks).
    int memoSize(long startLinkId) const;

    QList<OneRouting> mlOneRouting;
    QMap<long, QHash<long, OneRouting>> mmBestRouting; // start link id -> link id -> best partial route

private:
    // Whether the goal may be reached, judged by walking back from it over links that have
    // exactly one incoming connector (stops at the start link or at a fork).
    static bool mayReach(GLink* from, GLink* goal);
};

// The shared instance of the library.
extern KOVA_NET_EXPORT RoutingTools gRoutingTools;
