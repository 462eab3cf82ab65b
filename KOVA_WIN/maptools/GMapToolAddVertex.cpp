#include "GMapToolAddVertex.h"

#include <QGraphicsItem>
#include <QMouseEvent>

#include "CopyTools.h"
#include "DBTools.h"
#include "EditorBoxes.h"
#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "Link.h"
#include "LinkColumnsRefresh.h"
#include "Net.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OneOper.h"
#include "Vertex.h"

namespace {
// Lanes whose stored centre lines have shapes of their own (a link built from lane point
// lists) would lose them to a new vertex. The lines every link writes back from its own
// vertices are no such shapes: a link drawn in the window takes a vertex.
bool keepsOwnLaneShapes(GLink* link)
{
    if (!link->isWithLanePoints())
        return false;
    for (GLane* lane : link->mlGLane)
        if (lane->storesOwnCentreLine())
            return true;
    return false;
}
} // namespace

GMapToolAddVertex::GMapToolAddVertex() = default;

GMapToolAddVertex::~GMapToolAddVertex() = default;

void GMapToolAddVertex::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF p = view()->mapToScene(event->pos());
    const double half = NetUnits::metresToPixels(0.1);
    GLink* link = nullptr;
    for (QGraphicsItem* item : gpScene->items(QRectF(p.x() - half, p.y() - half, 2 * half, 2 * half))) {
        if (item->type() == NetItemType::GLaneType)
            link = static_cast<GLane*>(item)->gLink();
        else if (item->type() == NetItemType::GVertexType)
            link = static_cast<GVertex*>(item)->link();
        else if (item->type() == NetItemType::GLinkType)
            link = static_cast<GLink*>(item);
        else
            continue;
        break;
    }
    if (!link || link->mlGVertex.size() < 2)
        return;
    if (keepsOwnLaneShapes(link)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("非手动创建路段不能插入断点"));
        return;
    }
    const Proof proof = gGeometryTools.getNearestProofFromPointToGVertexes(p, link->mlGVertex);
    if (!proof.isBetweenTwoGVertex() || !proof.mpFromGVertex || !proof.mpToGVertex)
        return;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("Vertex"), id) || id <= 0) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取断点ID时发生错误！"));
        return;
    }
    Link* copy = CopyTools::copyLinkForUndo(link->mpLink);
    auto* record = new Vertex(id, proof.mPoint.x(), proof.mPoint.y());
    const Vertex* a = proof.mpFromGVertex->vertex();
    const Vertex* b = proof.mpToGVertex->vertex();
    record->z = (a && b) ? (a->z + b->z) / 2 : 0;
    auto* handle = new GVertex(link, record);
    handle->setPos(proof.mPoint);
    handle->setZValue(link->zValue());
    // Lines written back for the former vertices are stale now: the link computes them anew
    // and writes them back again, so that the record keeps carrying its lines.
    const bool carriedLines = link->isWithLanePoints() && !link->mlGLane.isEmpty();
    link->insertGVertex(proof.mpFromGVertex, handle);
    link->adjust();
    if (carriedLines)
        LinkColumnsRefresh::write(link);
    auto* entry = new ModifiedItem(NetItemType::GLinkType, link->id(), ModifiedItem::Modified);
    entry->setSavedCopy(copy);
    gpScene->mlOneOper.append(new OneOper(tr("插入断点！"), entry));
}
