/*
 * Creates an item's two end handles on first use and keeps their vertex records, and on request
 * their positions, in step with two scene points.
 */
#include "ItemEndHandles.h"

#include <utility>

#include "CustomerGraphicsObject.h"
#include "GVertex.h"
#include "Vertex.h"

namespace itemhandles {

void place(CustomerGraphicsObject* owner, GVertex*& start, GVertex*& end, const QPointF& startPoint,
           const QPointF& endPoint, bool moveHandles)
{
    // Only start is tested, so the caller's two pointers must be both null or both set.
    if (!start) {
        const QPointF a = owner->mapFromScene(startPoint);
        const QPointF b = owner->mapFromScene(endPoint);
        start = new GVertex(a.x(), a.y(), true, owner);
        end = new GVertex(b.x(), b.y(), true, owner);
        start->setParentItem(owner);
        end->setParentItem(owner);
    }
    for (auto [handle, point] : {std::pair{start, startPoint}, std::pair{end, endPoint}}) {
        const QPointF local = owner->mapFromScene(point);
        if (Vertex* v = handle->vertex()) {
            v->x = local.x();
            v->y = local.y();
        }
        if (moveHandles)
            handle->setPos(local);
    }
    owner->update();
}

} // namespace itemhandles
