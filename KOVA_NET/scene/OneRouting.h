// One route as the link items it passes in driving order, with its length. A value record,
// copied freely; it does not own the link items. Used by the shortest-route search, the
// route items and the links' route lists, in the GUI thread.
// Units: mrLength is scene pixels (0 when not computed).
#pragma once
#include <QList>

#include "KovaNetGlobal.h"

class GLink;

class KOVA_NET_EXPORT OneRouting
{
public:
    OneRouting() = default;
    explicit OneRouting(const QList<GLink*>& links) : mlGLink(links) {}
    OneRouting(const QList<GLink*>& links, double length) : mrLength(length), mlGLink(links) {}

    // Sets the length to 0 and nothing else: the length is set by whoever builds the route.
    void calculateLangth() { mrLength = 0; }

    double mrLength = 0;   // pixels
    QList<GLink*> mlGLink; // first = start link, last = goal link; not owned
};
