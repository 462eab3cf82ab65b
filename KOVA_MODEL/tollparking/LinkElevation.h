// The road height at a plan point of a link, shared by the parking stalls (the height their
// entry and exit traces are laid at), the toll items and the 3D scene (stations, facilities).
// Scene units; any thread that may read the network's items.
#pragma once
#include <QPointF>
#include <QtGlobal>

#include "KovaModelGlobal.h"

class ILink;

namespace linkelevation {

// The point's foot on the link's centre line falls on segment k (0 before the line); the height
// is interpolated between the first lane's centre heights k and k + 1 (the link's own centre
// heights when the lane has none) by the foot's distance from centre point k over the length of
// the lane's segment k. 0 without a link; the last height past the end.
KOVA_MODEL_EXPORT double linkElevationAt(ILink* link, const QPointF& point);
// The same for the open network's link of that id; 0 when there is none.
KOVA_MODEL_EXPORT double linkElevationAt(qint64 linkId, const QPointF& point);

} // namespace linkelevation
