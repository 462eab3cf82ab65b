// Where the link items look for the connector area a connector may join: a uniform grid over
// the areas' centres, so that a connector is tested only against the areas whose centre lies
// near one of its ends instead of against every area of the scene. The answer is exactly what
// a walk over the scene's list would give: the candidates come back in list order and the
// caller applies the full overlap test to them.
//
// The index follows the list it was last asked about: a list that changed outside the two
// editing calls below, a moved link end or a destroyed area makes it rebuild on the next
// question; an area whose members change is filed again. GUI thread only (like the lists).
// Units: points and distances in scene pixels.
#pragma once
#include <QList>
#include <QPointF>

#include "KovaNetGlobal.h"

class GConnectorArea;
class GLink;

namespace ConnectorAreaIndex {

// The areas of `areas`, in list order, whose centre may lie within `reach` of a or of b: every
// area whose centre does is among them.
KOVA_NET_EXPORT QList<GConnectorArea*> candidates(const QList<GConnectorArea*>& areas, QPointF a, QPointF b,
                                                  double reach);
// Appends the area to the list and keeps the index in step with it.
KOVA_NET_EXPORT void append(QList<GConnectorArea*>& areas, GConnectorArea* area);
// Every area of the list without child items, from the last to the first: taken off the list
// and handed to `removed` (in that order).
KOVA_NET_EXPORT QList<GConnectorArea*> takeChildless(QList<GConnectorArea*>& areas);

// The area's members changed (its centre moved).
KOVA_NET_EXPORT void areaChanged(GConnectorArea* area);
// The area lost a child item (it may have none left).
KOVA_NET_EXPORT void areaLostChild(GConnectorArea* area);
// The area goes away.
KOVA_NET_EXPORT void areaDestroyed(GConnectorArea* area);
// The link's centre line changed; areas of its connectors have new centres when it has any.
KOVA_NET_EXPORT void linkMoved(const GLink* link);
// Forgets everything (a new network, a test).
KOVA_NET_EXPORT void reset();

} // namespace ConnectorAreaIndex
