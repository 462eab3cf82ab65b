// The two end handles of a model item that stretches along a lane (a lane-change restriction, a
// toll lane): made once as the item's children, then moved with the item's ends. GUI thread.
#pragma once
#include <QPointF>

#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class GVertex;

namespace itemhandles {

// Creates the handles at the two scene points when they do not exist yet; writes the points (in
// the item's coordinates) into their vertex records and, with moveHandles, moves them there. The
// caller keeps its own adjust from re-entering while the handles move.
KOVA_MODEL_EXPORT void place(CustomerGraphicsObject* owner, GVertex*& start, GVertex*& end, const QPointF& startPoint,
                             const QPointF& endPoint, bool moveHandles);

} // namespace itemhandles
