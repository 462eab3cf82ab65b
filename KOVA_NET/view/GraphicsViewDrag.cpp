// Ctrl-drag of the selection: outlines follow the cursor; on release a left drag moves the
// outlined links (their connectors follow or are recomputed), any other button copies the
// outlined items by the drag vector.
#include <QGraphicsPolygonItem>
#include <QPen>

#include "Connector.h"
#include "CopyTools.h"
#include "CustomerGraphicsObject.h"
#include "DecisionPoint.h"
#include "GAccidentZone.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "OneOper.h"
#include "SelectionScene.h"

namespace view_drag {
// Item data keys of an outline.
enum Key { KindKey = 0, IdKey = 1, PosXKey = 2, PosYKey = 3, GrabXKey = 4, GrabYKey = 5 };

// The record id an outline names, or 0 for kinds that get no outline.
long outlinedId(QGraphicsItem* item)
{
    // The casts go by type() alone, so each case has to pair a type constant with the class that
    // reports it. A kind added here also needs a case in listOutlined, or a copy drag would
    // outline it and then leave it out.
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
        // A decision point without its data record yields 0, and makeDragOutlines then skips it.
        return point->mpDecisionPoint ? point->mpDecisionPoint->deciPointID : 0;
    }
    case NetItemType::GReduceSpeedAreaType:
        return static_cast<GReduceSpeedArea*>(item)->id();
    case NetItemType::GVehicleDrivInfoCollecterType:
        return static_cast<GVehicleDrivInfoCollector*>(item)->id();
    case NetItemType::GVehicleQueueCounterType:
        return static_cast<GVehicleQueueCounter*>(item)->id();
    case NetItemType::GBusStationType:
        return static_cast<GBusStation*>(item)->id();
    case NetItemType::GRoadWorkZoneType:
    case NetItemType::GAccidentZoneType:
    case NetItemType::GLimitedZoneType:
    case NetItemType::GReconstructionType:
        // The four zone kinds read their id through the shared base class, converted to the common
        // return type.
        return static_cast<long>(static_cast<CustomerGraphicsObject*>(item)->identification());
    default:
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
    case NetItemType::GReduceSpeedAreaType:
        return static_cast<GReduceSpeedArea*>(item)->polygon();
    case NetItemType::GVehicleDrivInfoCollecterType:
        return static_cast<GVehicleDrivInfoCollector*>(item)->polygon();
    case NetItemType::GVehicleQueueCounterType:
        return static_cast<GVehicleQueueCounter*>(item)->polygon();
    case NetItemType::GBusStationType:
        return static_cast<GBusStation*>(item)->polygon();
    case NetItemType::GRoadWorkZoneType:
        return static_cast<GRoadWorkZone*>(item)->boundingPolygon();
    case NetItemType::GAccidentZoneType:
        return static_cast<GAccidentZone*>(item)->boundingPolygon();
    case NetItemType::GLimitedZoneType:
        return static_cast<GLimitedZone*>(item)->boundingPolygon();
    case NetItemType::GReconstructionType:
        return static_cast<GReconstruction*>(item)->boundingPolygon();
    default:
        // Guide arrows, departure points and decision points come through here. Their shape is in
        // item coordinates, so it is mapped to the scene first, and toFillPolygon then joins its
        // subpaths into one polygon.
        return item->mapToScene(item->shape()).toFillPolygon();
    }
}

// Appends the item of gpScene that an outline names to the selection's list of its kind.
void listOutlined(GraphicsScene& selection, int kind, long id)
{
    // The lambda is generic because the lists hold different element types. A null lookup adds
    // nothing, so an outline whose item has vanished since the drag began is passed over.
    const auto append = [](auto& list, auto* item) {
        if (item)
            list.append(item);
    };
    switch (kind) {
    case NetItemType::GLinkType:
        append(selection.mlGLink, gpScene->findGLinkByLinkID(id));
        break;
    case NetItemType::GConnectorType:
        append(selection.mlGConnector, gpScene->findGConnectorByConnID(id));
        break;
    case NetItemType::GDecisionType:
        append(selection.mlGDecisionPoint, gpScene->findGDecisionPointByID(id));
        break;
    case NetItemType::GGuideArrowType:
        append(selection.mlGGuideArrow, gpScene->findGGuideArrowById(id));
        break;
    case NetItemType::GDeparturePointType:
        append(selection.mlGDeparturePoint, gpScene->findGDeparturePointByID(id));
        break;
    case NetItemType::GReduceSpeedAreaType:
        append(selection.mlGReduceSpeedArea, gpScene->findGReduceSpeedAreaByID(id));
        break;
    case NetItemType::GVehicleDrivInfoCollecterType:
        append(selection.mlGVehicleDrivInfoCollector, gpScene->findGVehicleDrivInfoCollectorByID(id));
        break;
    case NetItemType::GVehicleQueueCounterType:
        append(selection.mlGVehicleQueueCounter, gpScene->findGVehicleQueueCounterByID(id));
        break;
    case NetItemType::GBusStationType:
        append(selection.mlGBusStation, gpScene->findGBusStationByID(id));
        break;
    case NetItemType::GRoadWorkZoneType:
        // The four zone kinds share one list, so each lookup result is converted to the base
        // class. A null pointer stays null through the cast and is dropped by append.
        append(selection.mlCustomerItem, static_cast<CustomerGraphicsObject*>(gpScene->findGRoadWorkZoneById(id)));
        break;
    case NetItemType::GAccidentZoneType:
        append(selection.mlCustomerItem, static_cast<CustomerGraphicsObject*>(gpScene->findGAccidentZoneById(id)));
        break;
    case NetItemType::GLimitedZoneType:
        append(selection.mlCustomerItem, static_cast<CustomerGraphicsObject*>(gpScene->findGLimitedZoneById(id)));
        break;
    case NetItemType::GReconstructionType:
        append(selection.mlCustomerItem, static_cast<CustomerGraphicsObject*>(gpScene->findGReconstructionById(id)));
        break;
    default:
        break;
    }
}

bool followsCursor(const QGraphicsItem* outline)
{
    // Outlines of other kinds stay where they were drawn while the cursor moves, yet a copy on
    // release still includes their items. The position and grab keys are set only for kinds
    // accepted here, so they must be read behind this same test.
    const int kind = outline->data(KindKey).toInt();
    return kind == NetItemType::GLinkType || kind == NetItemType::GConnectorType;
}
} // namespace view_drag

void GraphicsView::makeDragOutlines(QPointF cursor)
{
    using namespace view_drag;
    // Without a scene no outline is made and mpDragOper is left as it is.
    if (!gpScene)
        return;
    // Only a left drag moves links and needs an undo step. For a copy drag the pointer stays null,
    // and mpDragOper ends up null with it.
    OneOper* oper = mbLeftButton ? new OneOper(gNetWords[NetWord::UndoMoveNet]) : nullptr;
    // The width is half a metre in scene units, so the line grows and shrinks with the zoom like
    // the network itself.
    QPen pen(Qt::darkRed, NetUnits::metresToPixels(0.5), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QList<QGraphicsItem*> selected =
        gpScene->scene() ? gpScene->scene()->selectedItems() : QList<QGraphicsItem*>();
    for (QGraphicsItem* item : selected) {
        const long id = outlinedId(item);
        // An id of 0 could not be looked up again on release, so such an item gets no outline.
        if (id == 0)
            continue;
        auto* outline = new QGraphicsPolygonItem(outlineOf(item));
        outline->setPen(pen);
        outline->setData(KindKey, item->type());
        // QVariant has no constructor for long, hence the explicit conversion; finishDrag reads
        // the value back with toLongLong().
        outline->setData(IdKey, qlonglong(id));
        if (followsCursor(outline)) {
            outline->setData(PosXKey, item->pos().x());
            outline->setData(PosYKey, item->pos().y());
            // The grab offset is the cursor relative to the item's origin. For an item at (0, 0)
            // grabbed at (100, 40) it is (100, 40); with the cursor at (130, 45),
            // followDragOutlines then puts the outline at (30, 5), the distance dragged.
            outline->setData(GrabXKey, cursor.x() - item->pos().x());
            outline->setData(GrabYKey, cursor.y() - item->pos().y());
        }
        mlGhostItem.append(outline);
        gpScene->addItem(outline);
        // The entry carries only the link's id for now. Its offset is unknown until the button is
        // released, when finishDrag fills it in.
        if (oper && item->type() == NetItemType::GLinkType)
            oper->mlModifiedItem.append(new ModifiedItem(NetItemType::GLinkType, id, ModifiedItem::Moved));
    }
    // The step is listed when the drag starts, before any link has moved. mpDragOper remembers it
    // so that mouseReleaseEvent can take it off the list again if a run forbids the move.
    if (oper)
        gpScene->mlOneOper.append(oper);
    mpDragOper = oper;
}

void GraphicsView::followDragOutlines(QPointF cursor)
{
    using namespace view_drag;
    // Each position is worked out afresh from the cursor and the stored grab offset, not added to
    // the previous one, so rounding does not build up over many moves.
    for (QGraphicsItem* outline : qAsConst(mlGhostItem)) {
        if (followsCursor(outline))
            outline->setPos(cursor - QPointF(outline->data(GrabXKey).toDouble(), outline->data(GrabYKey).toDouble()));
    }
}

void GraphicsView::finishDrag(QPointF d)
{
    using namespace view_drag;
    // The outlines have to go even when nothing can be moved or copied: a list left filled would
    // keep the next drag from building its own.
    if (!gpScene) {
        discardDragOutlines();
        return;
    }
    CopyTools tools;
    if (mbLeftButton) {
        // The last step is taken to be the one makeDragOutlines appended, so nothing else may
        // append to mlOneOper while a drag is under way.
        OneOper* oper = gpScene->mlOneOper.isEmpty() ? nullptr : gpScene->mlOneOper.last();
        if (oper) {
            for (ModifiedItem* item : qAsConst(oper->mlModifiedItem)) {
                // Undo has to shift the link back, so the reverse of the drag is stored: a drag by
                // (30, 5) leaves (-30, -5).
                if (item->miOperType == ModifiedItem::Moved)
                    item->mOffset = -d;
            }
        }
        // Links are looked up again by id, and one that no longer exists is skipped. Connector
        // outlines are passed over because connectors are dealt with after the links.
        QList<GLink*> links;
        for (QGraphicsItem* outline : qAsConst(mlGhostItem)) {
            if (outline->data(KindKey).toInt() != NetItemType::GLinkType)
                continue;
            if (GLink* link = gpScene->findGLinkByLinkID(outline->data(IdKey).toLongLong()))
                links.append(link);
        }
        // The scope object lives to the end of this branch, so it spans both the moves and the
        // connector work after them.
        BulkEditScope bulk;
        for (GLink* link : qAsConst(links))
            tools.moveGLink(link, d, true);
        // This has to wait until the loop is done: a connector between two moved links can be
        // judged only when both its ends are in their final place.
        tools.refitConnectorsOfMovedLinks(links, d);
    } else {
        // A scene that shows nothing lists the outlined items; it never owns them.
        SelectionScene selection;
        for (QGraphicsItem* outline : qAsConst(mlGhostItem))
            view_drag::listOutlined(selection, outline->data(KindKey).toInt(), outline->data(IdKey).toLongLong());
        tools.copyNetByScene(&selection, d, true);
    }
    // The undo step stays in mlOneOper; only the reference held for a cancelled drag is dropped.
    mpDragOper = nullptr;
    discardDragOutlines();
}

void GraphicsView::discardDragOutlines()
{
    // Each outline leaves the scene before it is deleted, as a removed item belongs to the caller
    // again. Without a scene the delete alone is enough.
    for (QGraphicsItem* outline : qAsConst(mlGhostItem)) {
        if (gpScene)
            gpScene->removeItem(outline);
        delete outline;
    }
    // An empty list is what tells mouseMoveEvent to build outlines for the next drag, so deleted
    // pointers must not stay in it.
    mlGhostItem.clear();
}
