// Mouse input of the network view: point picking among overlapping items, hand panning, the hand-
// over of events to the active map tool, selection and editor requests on double click.
#include "GraphicsView.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

#include "CustomerNet.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GEdge.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GReconstruction.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "OneOper.h"
#include "SimuInterface.h"

namespace {
int toolType(GMapTool* tool)
{
    // 0 stands for having no tool, so callers can compare kinds without testing the pointer first.
    return tool ? tool->type() : 0;
}

// Map-tool kinds that get every press, and those that never get moves.
bool toolTakesLeftPress(int type)
{
    // This matters for the left button only: mousePressEvent hands other buttons to the tool
    // whatever its kind, and left presses of unlisted kinds go to the toolkit.
    return type == GraphicsView::ToolInteractionSettingType || type == NetItemType::GBusLineType ||
           type == NetItemType::GDecisionType || type == NetItemType::GPolygonPedestrianAreaType ||
           type == NetItemType::GSideWalkPedestrianAreaType || type == NetItemType::GPedestrianPathType;
}
bool toolSkipsMoves(int type)
{
    // The pedestrian path is in both lists: its tool gets left presses but no moves.
    return type == NetItemType::GPedestrianPathStartPointType || type == NetItemType::GPedestrianPathEndPointType ||
           type == NetItemType::GPedestrianPathType;
}

// A run is going: the display flag set by the main window, or the application's run state.
bool simulationRunning()
{
    // Either source is enough. The flag is tried first, and the interface is asked only when it is
    // not set.
    if (NetworkSettings::ofOpenNetwork().display.simuRunning)
        return true;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu && simu->isRunning();
}

// The square of the given side (metres) centred on p, in scene units; the side is truncated to
// whole scene units as the pick boxes have always been.
QRectF pickBox(QPointF p, double sideMetres)
{
    // The half side is not truncated, so the box can sit slightly off centre. If 2 m came to 12.7
    // units, the side would be 12 and the half 6.35, and the box would run from p - 6.35 to p +
    // 5.65.
    const double half = NetUnits::metresToPixels(sideMetres / 2);
    const double side = std::trunc(NetUnits::metresToPixels(sideMetres));
    return QRectF(p.x() - half, p.y() - half, side, side);
}

QList<QGraphicsItem*> selectedNetItems()
{
    QList<QGraphicsItem*> selection;
    if (!gpScene || !gpScene->scene())
        return selection;
    // Types from UserType up are the application's own. Plain toolkit shapes, such as the drag
    // outlines, are left out of the selection this way.
    for (QGraphicsItem* item : gpScene->scene()->selectedItems())
        if (item->type() >= QGraphicsItem::UserType)
            selection.append(item);
    return selection;
}
} // namespace

// --- Point picking ---

void GraphicsView::itemsSelectCheck(QList<QGraphicsItem*>& items) const
{
    // Links of a reconstruction's two sections and the borrowed-lane road work zone of a
    // reconstruction are not picked.
    QList<long> reconstructionLinks;
    // Both lists are gathered before the filtering, so the reconstructions are walked once and not
    // again for every candidate.
    QList<QGraphicsItem*> borrowedZones;
    if (gpScene) {
        for (GReconstruction* reconstruction : gpScene->reconstructions()) {
            for (ISection* section : {reconstruction->road(), reconstruction->borrowedRoad()})
                if (section)
                    reconstructionLinks.append(section->id());
            if (reconstruction->borrowedRoadWorkZone())
                borrowedZones.append(reconstruction->borrowedRoadWorkZone());
        }
    }
    // remove_if keeps the order of the items that stay, so the list remains in stacking order.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](QGraphicsItem* item) {
                                   // The zone is matched by pointer, so other road work zones
                                   // under the point can still be picked.
                                   if (borrowedZones.contains(item))
                                       return true;
                                   switch (item->type()) {
                                   case NetItemType::GLinkType:
                                       return reconstructionLinks.contains(static_cast<GLink*>(item)->id());
                                   case NetItemType::GEvaluateAreaType:
                                   case NetItemType::GJunctionType:
                                   case NetItemType::GParkingRegion:
                                   case NetItemType::GParkingStall:
                                   case NetItemType::GTollLane:
                                   case NetItemType::GTollPoint:
                                       return true;
                                   default:
                                       return false;
                                   }
                               }),
                items.end());
}

// Decides which of several overlapping items a press may select. Every candidate gets a score,
// loses its selectable flag, and gets it back only if its score is close to the lowest; the
// toolkit's press handling can then select only those. mlRecentItem lasts from call to call and
// keeps each item's original flag, so an entry must not be dropped for a living item without
// restoring that flag.
void GraphicsView::quickSelect(QPointF p, const QList<int>& kinds)
{
    if (!gpScene || !gpScene->scene())
        return;
    QList<QGraphicsItem*> atPoint = gpScene->items(p);
    itemsSelectCheck(atPoint);
    // The full list serves to tell whether a remembered pointer still belongs to the scene.
    const QList<QGraphicsItem*> all = gpScene->items();

    // Going backwards keeps the indices still to be visited valid when an entry is removed.
    for (int i = mlRecentItem.size() - 1; i >= 0; --i) {
        QGraphicsItem* item = mlRecentItem.at(i).item;
        // The pointer is only compared here and not followed, because the item may have been
        // deleted since the last pick.
        if (!item || !all.contains(item)) {
            mlRecentItem.removeAt(i);
            continue;
        }
        if (!atPoint.contains(item)) {
            // An item no longer under the pointer gets its original flag back before its entry
            // goes.
            item->setFlag(QGraphicsItem::ItemIsSelectable, mlRecentItem.at(i).selectable);
            mlRecentItem.removeAt(i);
        }
    }

    for (QGraphicsItem* item : atPoint) {
        const int type = item->type();
        // Bus lines are never ranked, even if the caller lists them among the kinds.
        if (!kinds.contains(type) || type == NetItemType::GBusLineType)
            continue;
        // Larger items weigh more, with 1 as the floor so that small ones do not drop to zero: an
        // area of 500 gives 50, an area of 4 gives 1.
        const double weight = std::max(1.0, getPolygonArea(item) / 10);
        QPointF centre = item->sceneBoundingRect().center();
        // A centre at the scene's origin is treated as not telling where the item is, and its
        // position is used instead.
        if (std::abs(centre.x()) < 1e-12 && std::abs(centre.y()) < 1e-12)
            centre = item->pos();
        const double distance = QLineF(centre, p).length();
        // A marker standing on a road (a decision point's triangle, a lamp, a detector) that the
        // press hits itself takes the click before the road beneath it.
        static const QList<int> markers{NetItemType::GDecisionType,
                                        NetItemType::GDeparturePointType,
                                        NetItemType::GSignalLampType,
                                        NetItemType::GVehicleDrivInfoCollecterType,
                                        NetItemType::GVehicleQueueCounterType,
                                        NetItemType::GVehicleDetectorType,
                                        NetItemType::GGuideArrowType};
        // contains() expects item coordinates, so the scene point is converted first. This asks
        // for a hit on the marker's own shape, not just its bounding box.
        const bool markerHit = markers.contains(type) && item->contains(item->mapFromScene(p));
        // The lowest score wins. A weight of 50.7 at a distance of 3 gives 50 * 3 = 150, while a
        // marker that is hit gets 0, which no other item can undercut.
        const double score = markerHit ? 0.0 : std::trunc(weight) * distance;
        auto known = std::find_if(mlRecentItem.begin(), mlRecentItem.end(),
                                  [item](const RecentItem& r) { return r.item == item; });
        // A known item gets new figures but keeps its stored flag. Its present flag was set by an
        // earlier pick, so reading it again would lose the original.
        if (known != mlRecentItem.end()) {
            known->distance = distance;
            known->weight = weight;
            known->score = score;
        } else {
            RecentItem record;
            record.item = item;
            // The original flag has to be read before the step below clears it.
            record.selectable = item->flags().testFlag(QGraphicsItem::ItemIsSelectable);
            record.distance = distance;
            record.weight = weight;
            record.score = score;
            mlRecentItem.append(record);
        }
        // Pedestrian kinds, road work zones and accident zones keep their flag, so they stay
        // selectable even when another item scores better.
        if (!isPedestrianOrZone(type))
            item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    }

    // The ranking below reads the first entry, which an empty list does not have.
    if (mlRecentItem.isEmpty())
        return;
    // The stable sort keeps the earlier order for equal scores, for example when two markers are
    // hit and both have 0.
    std::stable_sort(mlRecentItem.begin(), mlRecentItem.end(),
                     [](const RecentItem& a, const RecentItem& b) { return a.score < b.score; });
    const double best = mlRecentItem.first().score;
    // Near ties all remain selectable: with scores 0, 4 and 9 the first two get the flag back and
    // the third does not.
    for (const RecentItem& record : mlRecentItem)
        if (std::abs(record.score - best) < 5)
            record.item->setFlag(QGraphicsItem::ItemIsSelectable, true);
}

bool GraphicsView::isPedestrianOrZone(int type)
{
    // The range repeats the one in isPedestrianKind, and the two have to change together.
    return (type >= NetItemType::GRectPedestrianAreaType && type <= 65571) || type == NetItemType::GRoadWorkZoneType ||
           type == NetItemType::GAccidentZoneType;
}

void GraphicsView::clearRecentItemList()
{
    // Every flag is put back before the list is emptied, since the originals are stored nowhere
    // else.
    for (int i = mlRecentItem.size() - 1; i >= 0; --i) {
        if (QGraphicsItem* item = mlRecentItem.at(i).item)
            item->setFlag(QGraphicsItem::ItemIsSelectable, mlRecentItem.at(i).selectable);
    }
    mlRecentItem.clear();
}

void GraphicsView::removeItemInRecentItemList(QGraphicsItem* item)
{
    // The item's flag is not restored and the item itself is not touched. That suits the callers,
    // which drop an item just before deleting it.
    mlRecentItem.erase(std::remove_if(mlRecentItem.begin(), mlRecentItem.end(),
                                      [item](const RecentItem& r) { return r.item == item; }),
                       mlRecentItem.end());
}

QList<int> GraphicsView::pickKindsWithoutBusLines() const
{
    // Works on a copy, so the view's own list of pickable kinds stays complete.
    QList<int> kinds = mlQuickSelectType;
    kinds.removeAll(NetItemType::GBusLineType);
    return kinds;
}

// --- Press ---

void GraphicsView::mousePressEvent(QMouseEvent* event)
{
    // The button is remembered for the whole gesture because move events do not name one. It later
    // decides between moving and copying, and between tool and toolkit.
    mbLeftButton = event->button() == Qt::LeftButton;
    const QPointF p = mapToScene(event->pos());
    // The press point is where a drag or background move is measured from; mCenterPoint is kept
    // for the pick on a double click.
    mPressPoint = p;
    mCenterPoint = p;
    emit forMousePressEvent(p.x(), p.y());
    // While the background move is armed, a press only records its start point and selects
    // nothing.
    if (mbBackgroundArmed)
        return;
    // A press with exactly Ctrl skips picking, tools and panning. The toolkit handles it, and a
    // following move may start the Ctrl-drag.
    if (event->modifiers() == Qt::ControlModifier) {
        mbCtrlPress = true;
        QGraphicsView::mousePressEvent(event);
        return;
    }
    mbCtrlPress = false;
    mbMoveDrag = false;
    // The links a drag from here would move, taken before picking and the toolkit's press
    // change the selection: the selected links when the press is on one of them, else the link pressed on.
    mlLinkDragSelection.clear();
    if (mbLeftButton && event->modifiers() == Qt::NoModifier)
        if (GLink* link = linkStartingDrag(event->pos())) {
            // Pressing one of several selected links drags them all; pressing an unselected link
            // drags it alone, whatever else is selected.
            if (link->isSelected()) {
                for (QGraphicsItem* item : selectedNetItems())
                    if (item->type() == NetItemType::GLinkType)
                        mlLinkDragSelection << item;
            } else {
                mlLinkDragSelection << link;
            }
        }
    // Armed does not mean dragging yet: mouseMoveEvent waits for the pointer to travel far enough,
    // so a plain click moves nothing.
    mbLinkDragArmed = !mlLinkDragSelection.isEmpty();
    // This is kept in viewport pixels, as the desktop's drag distance is given in pixels and must
    // not depend on the zoom.
    mLinkDragPress = event->pos();
    const int tool = toolType(mpMapTool);
    // Picking has to come before the toolkit's press handling, which goes by the selectable flags
    // set here.
    if (!editingLocked() && tool != NetItemType::GBusLineType)
        quickSelect(p, pickKindsWithoutBusLines());

    // A tool gets the press only in NoDrag mode; with a rubber band or hand panning the press is
    // left to the toolkit.
    if (mpMapTool && dragMode() == NoDrag) {
        if (!mbLeftButton || toolTakesLeftPress(tool)) {
            if (tool == NetItemType::GDecisionType) {
                GDecisionPoint* point = nullptr;
                // The search reaches about 12 m to each side of the press, so a decision point
                // need not be hit exactly. The first one found is selected, and without any the
                // toolkit handles the press.
                for (QGraphicsItem* item : gpScene ? gpScene->items(pickBox(p, 24)) : QList<QGraphicsItem*>())
                    if ((point = qgraphicsitem_cast<GDecisionPoint*>(item)))
                        break;
                if (point) {
                    gpScene->clearSelection();
                    point->setSelected(true);
                } else {
                    QGraphicsView::mousePressEvent(event);
                }
            } else {
                mpMapTool->mousePressEvent(event);
            }
        } else {
            QGraphicsView::mousePressEvent(event);
        }
    }

    const QList<QGraphicsItem*> under = items(event->pos());
    // Plain toolkit shapes count as pickable as well, so a press on one of them does not start a
    // pan.
    const bool pickable = std::any_of(under.begin(), under.end(), [this](QGraphicsItem* item) {
        const int type = item->type();
        return mlQuickSelectType.contains(type) || type == QGraphicsPathItem::Type || type == QGraphicsRectItem::Type ||
               type == QGraphicsEllipseItem::Type || type == QGraphicsLineItem::Type || type == 13; // 13: SVG items
    });
    // With rectangle selection a drag from empty ground draws the band (the toolkit's own
    // handling below), so it never turns into a pan.
    if (!pickable && mbLeftButton && dragMode() != RubberBandDrag) {
        if (gpScene)
            gpScene->clearSelection();
        // Cursor and mode are saved before setDragMode, which changes the viewport's cursor
        // itself. mouseReleaseEvent puts both back.
        mSavedCursor = viewport()->cursor();
        mSavedDragMode = dragMode();
        // The mode has to be set before the base class gets the press below, since that is where
        // the toolkit starts panning.
        setDragMode(ScrollHandDrag);
        viewport()->setCursor(Qt::OpenHandCursor);
    }

    if (CustomerNet* net = pluginNet())
        net->afterViewMousePressEvent(event);
    QGraphicsView::mousePressEvent(event);
}

GLink* GraphicsView::linkStartingDrag(QPoint viewportPoint) const
{
    // A link drag needs an idle editor: no tool, no lock and no run. Rubber-band mode is allowed
    // because a press on a link does not start the band.
    if (mpMapTool || (dragMode() != NoDrag && dragMode() != RubberBandDrag) || editingLocked() || simulationRunning())
        return nullptr;
    // items() lists the topmost item first, which the decision below depends on. Toolkit shapes
    // and hidden items are looked through.
    for (QGraphicsItem* item : items(viewportPoint)) {
        if (item->type() < QGraphicsItem::UserType || !item->isVisible())
            continue;
        // The topmost network item decides: a vertex handle on top is dragged on its own; a lane
        // or the centre line stands for the link it belongs to.
        if (item->type() == NetItemType::GVertexType)
            return nullptr;
        // The walk starts at the item itself, so a link is found at once and a lane is found
        // through its parent.
        for (QGraphicsItem* up = item; up; up = up->parentItem())
            if (up->type() == NetItemType::GLinkType)
                return static_cast<GLink*>(up);
        // An item on top that belongs to no link ends the search, so a link beneath a marker is
        // not dragged by accident.
        return nullptr;
    }
    return nullptr;
}

// --- Move ---

void GraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = mapToScene(event->pos());
    // Both the press and this move need Ctrl. If Ctrl is let go on the way the outlines stop
    // following, but mbMoveDrag stays set and the release still completes the drag.
    if (event->modifiers() == Qt::ControlModifier && mbCtrlPress && event->buttons() != Qt::NoButton) {
        mbMoveDrag = true;
        // An empty list means the outlines have not been built yet.
        if (mlGhostItem.isEmpty())
            makeDragOutlines(p);
        followDragOutlines(p);
        return;
    }
    // The plain drag from a link: once the pointer left the desktop's drag distance.
    if (mbLinkDragArmed && (event->buttons() & Qt::LeftButton)) {
        // The distance is the sum of both axes: with a drag distance of 10, a shift of (6, 4)
        // starts the drag and (6, 3) does not.
        if (!mbMoveDrag && (event->pos() - mLinkDragPress).manhattanLength() >= QApplication::startDragDistance()) {
            mbMoveDrag = true;
            // The drag moves the links it was armed with, shown selected whatever the press did.
            if (gpScene) {
                // makeDragOutlines works from the scene's selection, so the armed links must be
                // selected before it is called.
                gpScene->clearSelection();
                for (QGraphicsItem* link : qAsConst(mlLinkDragSelection))
                    link->setSelected(true);
            }
        }
        // Once the drag has begun the move ends here, so neither a tool nor the toolkit acts on
        // it.
        if (mbMoveDrag) {
            if (mlGhostItem.isEmpty())
                makeDragOutlines(p);
            followDragOutlines(p);
            return;
        }
    }
    const int tool = toolType(mpMapTool);
    // During a left drag only the interaction-setting tool gets moves. After a press with another
    // button the tool gets them unless its kind is excluded.
    if (mpMapTool && dragMode() == NoDrag && (!mbLeftButton || tool == ToolInteractionSettingType) &&
        !toolSkipsMoves(tool))
        mpMapTool->mouseMoveEvent(event);
    QGraphicsView::mouseMoveEvent(event);
    // While a tool draws a visible edge longer than 1 m the status shows its length instead of
    // the position.
    const double scale = NetUnits::scale();
    // Scene y grows downwards, so its sign is turned for display: with a scale of 0.1 the scene
    // point (200, 50) is shown as 20 and -5.
    QString text = gNetWords[NetWord::StatusMousePosition].arg(p.x() * scale).arg(-p.y() * scale);
    if (GEdge* edge = mpMapTool ? mpMapTool->edge() : nullptr; edge && edge->isVisible()) {
        const QPointF d = edge->destPoint() - edge->sourcePoint();
        const double metres = std::hypot(d.x(), d.y()) * scale;
        if (scale > 0 && metres > 1 / scale)
            text = gNetWords[NetWord::StatusSegmentLength].arg(metres);
    }
    emit forShowMouseXY(text);
    if (CustomerNet* net = pluginNet())
        net->afterViewMouseMoveEvent(event);
}

// --- Release ---

void GraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF r = mapToScene(event->pos());
    emit forMouseReleaseEvent(r.x(), r.y());
    if (mbBackgroundArmed) {
        // The map shifts by release minus press: from (10, 10) to (25, 4) it moves by (15, -6).
        // The move stays armed, so further drags can follow until a key is released.
        if (GBackgroundMap* map = gpScene ? gpScene->backgroundMap() : nullptr)
            map->moveBy(r.x() - mPressPoint.x(), r.y() - mPressPoint.y());
        return;
    }
    // The pan ends before anything else, so the mode tests below see the restored mode. The cursor
    // comes second because setDragMode resets it.
    if (dragMode() == ScrollHandDrag) {
        setDragMode(static_cast<DragMode>(mSavedDragMode));
        viewport()->setCursor(mSavedCursor);
    }
    // The flag is copied because it is cleared here, yet the drag branch still has to know how the
    // drag began.
    const bool linkDrag = mbLinkDragArmed;
    mbLinkDragArmed = false;
    mlLinkDragSelection.clear();
    if (mbMoveDrag) {
        mbMoveDrag = false;
        // The toolkit took the press: it gets the release too, so that nothing keeps the mouse
        // (the link does not move itself and keeps its selection, the pointer having moved).
        if (linkDrag)
            QGraphicsView::mouseReleaseEvent(event);
        const QPointF pressPoint = mPressPoint;
        mPressPoint = r;
        // The drag vector is in scene units: from (100, 40) to (130, 45) it is (30, 5).
        const QPointF d = r - pressPoint;
        // Moving rebuilds lane connectors that the driving threads read: never during a run (the
        // outlines go, and so does the move's undo step, which would undo nothing).
        if (simulationRunning()) {
            // removeOne() succeeds only if the step is still listed, so only a step taken off the
            // list here is deleted.
            if (gpScene && mpDragOper && gpScene->mlOneOper.removeOne(mpDragOper))
                delete mpDragOper;
            mpDragOper = nullptr;
            discardDragOutlines();
            return;
        }
        // finishDrag decides between move and copy by mbLeftButton, which still holds the button
        // of the press.
        finishDrag(d);
        return;
    }
    const int tool = toolType(mpMapTool);
    {
        // The inner block limits the lock to the tool's and the toolkit's handling; the selection
        // work after it runs unlocked.
        QMutexLocker lock(&mReleaseMutex);
        if (!mpMapTool || dragMode() != NoDrag) {
            QGraphicsView::mouseReleaseEvent(event);
        } else {
            // A left release reaches only the interaction-setting tool, although more kinds take
            // the left press. The toolkit gets the release in either case.
            if (!mbLeftButton || tool == ToolInteractionSettingType)
                mpMapTool->mouseReleaseEvent(event);
            QGraphicsView::mouseReleaseEvent(event);
            // With the bus-line tool the current item is selected again after the toolkit's
            // release, which may have changed the selection.
            if (mpCurrentItem && tool == NetItemType::GBusLineType && gpScene) {
                gpScene->clearSelection();
                mpCurrentItem->setSelected(true);
                for (GConnector* connector : gpScene->mlGConnector)
                    connector->withGBusLine();
            }
        }
    }

    // The selection is read only now, after the toolkit's release has settled it.
    const QList<QGraphicsItem*> selection = selectedNetItems();
    if (tool != NetItemType::GDecisionType && gpScene) {
        // Each decision point passes its selected state to its routings, so those of a deselected
        // point are switched off as well. The decision tool skips this.
        for (GDecisionPoint* point : gpScene->mlGDecisionPoint)
            for (GRouting* routing : point->mlGRouting)
                routing->selectGLinkAndGConnector(point->isSelected());
    }
    if (mbLeftButton) {
        // A click that selects nothing leaves the current item in place. If that is a decision
        // point, its routings are marked again after the pass above switched them off.
        if (selection.isEmpty() && mpCurrentItem) {
            if (GDecisionPoint* point = qgraphicsitem_cast<GDecisionPoint*>(mpCurrentItem)) {
                for (GRouting* routing : point->mlGRouting)
                    routing->selectGLinkAndGConnector(true);
                if (tool == NetItemType::GDecisionType)
                    point->setSelected(true);
            } else if (mpCurrentItem->type() != NetItemType::GBusLineType && gpScene) {
                for (GLink* link : gpScene->mlGLink)
                    link->withGBusLine();
                for (GConnector* connector : gpScene->mlGConnector)
                    connector->withGBusLine();
            }
        } else if (selection.size() == 1 && selection.first()->type() != NetItemType::GBusLineType) {
            // Exactly one selected item becomes the current one, except for a bus line. With
            // several selected the old current item stays, unless the band case below clears it.
            mpCurrentItem = selection.first();
        }
        viewport()->update();
    }
    // After a band selection the items are offered for choice even if there is just one, and the
    // current item set above is cleared again.
    if (dragMode() == RubberBandDrag && !selection.isEmpty()) {
        mpCurrentItem = nullptr;
        QList<QGraphicsItem*> chosen = selection;
        emit forItemSelected(chosen);
    }
    if (CustomerNet* net = pluginNet())
        net->afterViewMouseReleaseEvent(event);
}

// --- Double click ---

void GraphicsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF p = mapToScene(event->pos());
    const int tool = toolType(mpMapTool);
    const bool areaTool = tool == NetItemType::GEvaluateAreaType || tool == NetItemType::GJunctionType;
    // A box of about 2 m catches thin items that an exact point would miss. It only collects what
    // is near; the ranking further down uses the point itself.
    QList<QGraphicsItem*> near = gpScene ? gpScene->items(pickBox(p, 2)) : QList<QGraphicsItem*>();
    if (!areaTool) {
        // Evaluation areas and junctions matter only to their own tools, so otherwise they are
        // taken out of the list.
        near.erase(std::remove_if(near.begin(), near.end(),
                                  [](QGraphicsItem* item) {
                                      return item->type() == NetItemType::GEvaluateAreaType ||
                                             item->type() == NetItemType::GJunctionType;
                                  }),
                   near.end());
    }
    const bool connectorNear = std::any_of(
        near.begin(), near.end(), [](QGraphicsItem* item) { return item->type() == NetItemType::GConnectorType; });

    // This guards the plugin hook and the closing signal. The paths that offer a choice return
    // earlier and trigger neither.
    bool finished = false; // an item was edited, or picking found no candidate
    // Connectors overlap heavily, so near one the item comes from the ranking and not from the
    // selection.
    if (connectorNear && !areaTool && tool != NetItemType::GBusLineType) {
        // The point is that of the last press. While editing is locked no new ranking is made and
        // the list is used as it stands.
        if (!editingLocked())
            quickSelect(mCenterPoint, pickKindsWithoutBusLines());
        if (mlRecentItem.size() > 2) {
            // The original flags come back before the user is asked, but the entries stay because
            // their order is still needed.
            for (const RecentItem& record : mlRecentItem)
                record.item->setFlag(QGraphicsItem::ItemIsSelectable, record.selectable);
            // The list is sorted by score, and the weights of its two ends are compared. Weights
            // of 40 and 10 give 4, similar enough to ask the user; 100 and 10 give 10, so the best
            // one is taken. A weight is at least 1, which rules out division by zero.
            if (mlRecentItem.last().weight / mlRecentItem.first().weight < 5) {
                mpCurrentItem = nullptr;
                QList<QGraphicsItem*> candidates;
                for (const RecentItem& record : mlRecentItem)
                    candidates.append(record.item);
                emit forItemSelected(candidates);
                return;
            }
        }
        // The first entry has the lowest score and so is the best match.
        if (!mlRecentItem.isEmpty()) {
            mpCurrentItem = mlRecentItem.first().item;
            editItem(mpCurrentItem);
        }
        finished = true;
    } else {
        // With the bus-line tool the bus lines under the click, or those of the links under it,
        // come first: one is edited, several are offered for choice.
        if (tool == NetItemType::GBusLineType && gpScene) {
            QList<QGraphicsItem*> lines;
            QList<GLink*> links;
            for (QGraphicsItem* item : near) {
                if (item->type() == NetItemType::GBusLineType)
                    lines.append(item);
                else if (GLink* link = qgraphicsitem_cast<GLink*>(item))
                    links.append(link);
            }
            // Lines of the links count only when no bus line itself was hit.
            const bool fromLinks = lines.isEmpty() && !links.isEmpty();
            for (GLink* link : fromLinks ? links : QList<GLink*>())
                for (GBusLine* line : link->withGBusLines())
                    if (!lines.contains(line))
                        lines.append(line);
            // Several links under the click are offered with their lines, however many they carry.
            if (fromLinks && links.size() > 1) {
                mpCurrentItem = nullptr;
                emit forItemSelected(lines);
                return;
            }
            if (lines.size() == 1) {
                mpCurrentItem = lines.first();
                gpScene->clearSelection();
                mpCurrentItem->setSelected(true);
                // The connectors are refreshed after the line is selected and before the editor
                // opens. This path returns without the plugin hook or the closing signal.
                for (GConnector* connector : gpScene->mlGConnector)
                    connector->withGBusLine();
                editItem(mpCurrentItem);
                return;
            }
            // Several lines, found under the click or on its one link.
            if (lines.size() > 1) {
                mpCurrentItem = nullptr;
                emit forItemSelected(lines);
                return;
            }
        }
        // The scene's selection is taken unfiltered here, unlike selectedNetItems(), so selected
        // toolkit shapes count as well.
        const QList<QGraphicsItem*> selection =
            gpScene && gpScene->scene() ? gpScene->scene()->selectedItems() : QList<QGraphicsItem*>();
        // With nothing selected the double click ends here, and a stale current item is dropped.
        if (selection.isEmpty()) {
            mpCurrentItem = nullptr;
            return;
        }
        // Several selected items are offered for choice instead of guessing which one to edit.
        if (selection.size() > 1) {
            mpCurrentItem = nullptr;
            QList<QGraphicsItem*> chosen = selection;
            emit forItemSelected(chosen);
            return;
        }
        mpCurrentItem = selection.first();
        editItem(mpCurrentItem);
        finished = true;
    }
    if (finished) {
        if (CustomerNet* net = pluginNet())
            net->afterViewMouseDoubleClickEvent(event);
        // The signal goes out with or without a plugin, after the editor call and the plugin hook.
        emit doubleClickEventTriggered();
    }
}
