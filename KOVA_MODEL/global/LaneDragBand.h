// The rubber band of the model tools that draw along a lane with the right button (toll lanes,
// parking regions): two free handles and the edge between them, in the network scene from the
// press to the release, above every item; and the lane or lane connector a press picks. Owned by
// its tool; GUI thread only. Points are scene units.
#pragma once
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPointF>

#include "GraphicsScene.h"
#include "KovaNetGlobals.h"

#include "KovaModelGlobal.h"

class GEdge;
class GVertex;
class QGraphicsItem;

class KOVA_MODEL_EXPORT LaneDragBand
{
public:
    LaneDragBand();
    ~LaneDragBand();
    LaneDragBand(const LaneDragBand&) = delete;
    LaneDragBand& operator=(const LaneDragBand&) = delete;

    // Both ends at the point, shown in the network scene.
    void showAt(const QPointF& point);
    // The far end at the point.
    void follow(const QPointF& point);
    // Out of the scene.
    void hide();

    // The lane under the point, else the lane connector; null for neither.
    static QGraphicsItem* laneOrConnectorAt(const QPointF& point);

private:
    GVertex* mpFrom;
    GVertex* mpTo;
    GEdge* mpEdge;
};

namespace lanedragband {
// The items of the type code in the network scene stay fixed; their end handles can be dragged
// exactly when `active` (a tool of theirs is on). Item has startHandle() and endHandle().
template <typename Item> void setHandlesMovable(int type, bool active)
{
    if (!gpScene || !gpScene->scene())
        return;
    for (QGraphicsItem* item : gpScene->scene()->items()) {
        if (item->type() != type)
            continue;
        auto* owner = static_cast<Item*>(item);
        owner->setFlag(QGraphicsItem::ItemIsMovable, false);
        for (QGraphicsItem* handle :
             {static_cast<QGraphicsItem*>(owner->startHandle()), static_cast<QGraphicsItem*>(owner->endHandle())})
            if (handle)
                handle->setFlag(QGraphicsItem::ItemIsMovable, active);
    }
}
} // namespace lanedragband
