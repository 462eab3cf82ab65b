// Ctrl-drag of the selection: outlines follow the cursor; on release a left drag moves the
// outlined links (their connectors follow or are recomputed), any other button copies the
// outlined items by the drag vector.
#include <QGraphicsPolygonItem>
#include <QPen>

#include "Connector.h"
#include "CopyTools.h"
#include "DecisionPoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "OneOper.h"

namespace view_drag {
// Item data keys of an outline.
enum Key { KindKey = 0, IdKey = 1, PosXKey = 2, PosYKey = 3, GrabXKey = 4, GrabYKey = 5 };

// The record id an outline names, or 0 for kinds that get no outline.
long outlinedId(QGraphicsItem* item)
{
    switch (item->type()) {
    case NetItemType::GLinkType:
        return static_cast<GLink*>(item)->id();
    case NetItemType::GConnectorType:
        return static_cast<GConnector*>(item)->id();
    case NetItemType::GGuideArrowType:
        return static_cast<GGuideArrow*>(item)->id();
    case NetItemType::GDeparturePointType:
        return static_cast<GDeparturePoint*>(item)->id();
    case NetItemType::GDecisionType: {
        auto* point = static_cast<GDecisionPoint*>(item);
        return point->mpDecisionPoint ? point->mpDecisionPoint->deciPointID : 0;
    }
    default:
        // wired with the facility items: reduced-speed areas, collectors, queue counters and bus
        // stations (their outline polygons) and the road-work, accident, limited and
        // reconstruction zones (their boundingPolygon()) are outlined too.
        return 0;
    }
}

// The outline of a selected item in scene coordinates.
QPolygonF outlineOf(QGraphicsItem* item)
{
    switch (item->type()) {
    case NetItemType::GLinkType:
        return static_cast<GLink*>(item)->polygon();
    case NetItemType::GConnectorType:
        return static_cast<GConnector*>(item)->polygon();
    default:
        return item->mapToScene(item->shape()).toFillPolygon();
    }
}

bool followsCursor(const QGraphicsItem* outline)
{
    const int kind = outline->data(KindKey).toInt();
    return kind == NetItemType::GLinkType || kind == NetItemType::GConnectorType;
}
} // namespace view_drag

void GraphicsView::makeDragOutlines(QPointF cursor)
{
    using namespace view_drag;
    if (!gpScene)
        return;
    OneOper* oper = mbLeftButton ? new OneOper(gNetWords[NetWord::UndoMoveNet]) : nullptr;
    QPen pen(Qt::darkRed, NetUnits::metresToPixels(0.5), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QList<QGraphicsItem*> selected =
        gpScene->scene() ? gpScene->scene()->selectedItems() : QList<QGraphicsItem*>();
    for (QGraphicsItem* item : selected) {
        const long id = outlinedId(item);
        if (id == 0)
            continue;
        auto* outline = new QGraphicsPolygonItem(outlineOf(item));
        outline->setPen(pen);
        outline->setData(KindKey, item->type());
        outline->setData(IdKey, qlonglong(id));
        if (followsCursor(outline)) {
            outline->setData(PosXKey, item->pos().x());
            outline->setData(PosYKey, item->pos().y());
            outline->setData(GrabXKey, cursor.x() - item->pos().x());
            outline->setData(GrabYKey, cursor.y() - item->pos().y());
        }
        mlGhostItem.append(outline);
        gpScene->addItem(outline);
        if (oper && item->type() == NetItemType::GLinkType)
            oper->mlModifiedItem.append(new ModifiedItem(NetItemType::GLinkType, id, ModifiedItem::Moved));
    }
    if (oper)
        gpScene->mlOneOper.append(oper);
    mpDragOper = oper;
}

void GraphicsView::followDragOutlines(QPointF cursor)
{
    using namespace view_drag;
    for (QGraphicsItem* outline : qAsConst(mlGhostItem)) {
        if (followsCursor(outline))
            outline->setPos(cursor - QPointF(outline->data(GrabXKey).toDouble(), outline->data(GrabYKey).toDouble()));
    }
}

void GraphicsView::finishDrag(QPointF d)
{
    using namespace view_drag;
    if (!gpScene) {
        discardDragOutlines();
        return;
    }
    CopyTools tools;
    if (mbLeftButton) {
        OneOper* oper = gpScene->mlOneOper.isEmpty() ? nullptr : gpScene->mlOneOper.last();
        if (oper) {
            for (ModifiedItem* item : qAsConst(oper->mlModifiedItem)) {
                if (item->miOperType == ModifiedItem::Moved)
                    item->mOffset = -d;
            }
        }
        QList<GLink*> links;
        for (QGraphicsItem* outline : qAsConst(mlGhostItem)) {
            if (outline->data(KindKey).toInt() != NetItemType::GLinkType)
                continue;
            if (GLink* link = gpScene->findGLinkByLinkID(outline->data(IdKey).toLongLong()))
                links.append(link);
        }
        BulkEditScope bulk;
        for (GLink* link : qAsConst(links))
            tools.moveGLink(link, d, true);
        tools.refitConnectorsOfMovedLinks(links, d);
    } else {
        // A scene that shows nothing lists the outlined items; it never owns them.
        GraphicsScene selection(GraphicsScene::ListsOnly);
        for (QGraphicsItem* outline : qAsConst(mlGhostItem)) {
            const long id = outline->data(IdKey).toLongLong();
            switch (outline->data(KindKey).toInt()) {
            case NetItemType::GLinkType:
                if (GLink* link = gpScene->findGLinkByLinkID(id))
                    selection.mlGLink.append(link);
                break;
            case NetItemType::GConnectorType:
                if (GConnector* connector = gpScene->findGConnectorByConnID(id))
                    selection.mlGConnector.append(connector);
                break;
            case NetItemType::GDecisionType:
                if (GDecisionPoint* point = gpScene->findGDecisionPointByID(id))
                    selection.mlGDecisionPoint.append(point);
                break;
            case NetItemType::GGuideArrowType:
                if (GGuideArrow* arrow = gpScene->findGGuideArrowById(id))
                    selection.mlGGuideArrow.append(arrow);
                break;
            case NetItemType::GDeparturePointType:
                if (GDeparturePoint* point = gpScene->findGDeparturePointByID(id))
                    selection.mlGDeparturePoint.append(point);
                break;
            default:
                break;
            }
        }
        tools.copyNetByScene(&selection, d, true);
        selection.mlGLink.clear();
        selection.mlGConnector.clear();
        selection.mlGDecisionPoint.clear();
        selection.mlGGuideArrow.clear();
        selection.mlGDeparturePoint.clear();
    }
    mpDragOper = nullptr;
    discardDragOutlines();
}

void GraphicsView::discardDragOutlines()
{
    for (QGraphicsItem* outline : qAsConst(mlGhostItem)) {
        if (gpScene)
            gpScene->removeItem(outline);
        delete outline;
    }
    mlGhostItem.clear();
}
