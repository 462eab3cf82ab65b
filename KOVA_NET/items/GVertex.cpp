/*
 * Carries an edit from the mouse to the data. A press copies a link vertex's record and decides
 * whether the handle may be dragged; each position change then writes the record and re-shapes the
 * owner in itemChange; the release rebuilds the link's connectors and lane connectors and hands
 * the saved copy to an undo step. The pointer that is set (edge, link, area, station or plug-in
 * object) chooses the branch; the edge is tested first, and its end only re-fits the edge. Only
 * link handles save copies and make undo steps.
 */
#include "GVertex.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyleOptionGraphicsItem>

#include "CustomerGraphicsObject.h"
#include "CustomerNet.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GEdge.h"
#include "GLane.h"
#include "GLink.h"
#include "GLinkCenterLine.h"
#include "GReduceSpeedArea.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ItemHooks.h"
#include "ItemPainting.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetCallees.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetRunState.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "OneOper.h"
#include "RoutingTools.h"
#include "SceneRemovalSupport.h"
#include "Vertex.h"

namespace vertexhandle {

// The connector areas of the scene that hold the connector.
void collectAreas(GConnector* connector, QList<GConnectorArea*>& areas)
{
    if (!gpScene)
        return;
    for (GConnectorArea* area : gpScene->mlGConnectorArea)
        if (area->gConnectors().contains(connector) && !areas.contains(area))
            areas.append(area);
}

} // namespace vertexhandle

using vertexhandle::collectAreas;

GVertex::GVertex(double x, double y, bool movable, CustomerGraphicsObject* owner)
    : mpVertex(new Vertex(0, x, y)), mbOwnsVertex(true), mpCustomerObject(owner)
{
    // The owner frees its handles with itself, also those that are no child items of it (left off
    // the plan when the network closes); a handle freed before its owner leaves it.
    if (owner)
        QObject::setParent(owner);
    // Placed before the flags are set: without ItemSendsGeometryChanges Qt does not report the
    // move to itemChange, so the owner is not asked to adjust while the handle is still being
    // made. The other constructors keep the same order.
    setPos(x, y);
    if (movable) {
        setFlag(ItemIsMovable);
        setFlag(ItemSendsGeometryChanges);
        setCacheMode(DeviceCoordinateCache);
    }
}

GVertex::GVertex(GLink* link, Vertex* vertex)
    : mpVertex(vertex ? vertex : new Vertex()), mbOwnsVertex(!vertex), mpGLink(link)
{
    setParentItem(link);
    setPos(mpVertex->x, mpVertex->y);
    setZValue(mpVertex->z);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setCacheMode(DeviceCoordinateCache);
}

namespace vertexhandle {
// Parent, place and flags of a stretch item's end handle.
void setUpEndHandle(GVertex* handle, QGraphicsItem* owner, const Vertex* record)
{
    handle->setParentItem(owner);
    handle->setPos(record ? QPointF(record->x, record->y) : QPointF());
    handle->setZValue(record ? record->z : 0);
    handle->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemSendsGeometryChanges);
    handle->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}
} // namespace vertexhandle

GVertex::GVertex(GBusStation* station, Vertex* vertex) : mpVertex(vertex), mpGBusStation(station)
{
    vertexhandle::setUpEndHandle(this, station, vertex);
}

GVertex::GVertex(GReduceSpeedArea* area, Vertex* vertex) : mpVertex(vertex), mpGReduceSpeedArea(area)
{
    vertexhandle::setUpEndHandle(this, area, vertex);
}

GVertex::~GVertex()
{
    delete mpSavedVertex;
    mpSavedVertex = nullptr;
    setVertex(nullptr);
    mpGLink = nullptr;
}

void GVertex::setVertex(Vertex* vertex)
{
    // Without this test an owned record passed back in would be deleted and then kept as a
    // dangling pointer.
    if (vertex == mpVertex)
        return;
    if (mbOwnsVertex)
        delete mpVertex;
    mpVertex = vertex;
    mbOwnsVertex = false;
}

QRectF GVertex::boundingRect() const
{
    const double r = NetUnits::metresToPixels(mRadius);
    return QRectF(-r, -r, 2 * r, 2 * r);
}

QPainterPath GVertex::shape() const
{
    QPainterPath path;
    path.addEllipse(boundingRect());
    return path;
}

QVector3D GVertex::toVector3D() const
{
    if (!mpVertex)
        return QVector3D();
    return QVector3D(float(mpVertex->x), float(mpVertex->y), float(mpVertex->z));
}

int GVertex::indexInLink() const
{
    if (!mpGLink || !mpVertex)
        return -1;
    // Matched by id, not by address, so ids must be unique within the link; the first match wins
    // and handles without a record are passed over.
    for (int i = 0; i < mpGLink->mlGVertex.size(); ++i) {
        const Vertex* record = mpGLink->mlGVertex.at(i)->vertex();
        if (record && record->vertexID == mpVertex->vertexID)
            return i;
    }
    return -1;
}

// --- Moving ---

QVariant GVertex::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionHasChanged && mpVertex) {
        if (mpEdge) {
            mpEdge->adjust();
        } else if (mpGLink) {
            // pos() is relative to the parent item, so it equals the scene position the record
            // holds only while the parent sits unrotated and unscaled at the scene origin.
            mpVertex->x = pos().x();
            mpVertex->y = pos().y();
            // While the view's bulk-edit flag is raised only the record follows (the re-fit is
            // left to the bulk edit); the routing memo is dropped all the same.
            if (gpView && gpView->mbBulkEdit) {
                gRoutingTools.init();
                return QGraphicsObject::itemChange(change, value);
            }
            mpGLink->adjust();
            mpGLink->buildLeftRightCenterPoints();
            // The connectors at a moved end are re-shaped and their areas re-united once each.
            QList<GConnectorArea*> areas;
            auto reshape = [&areas](const QList<GConnector*>& connectors) {
                for (GConnector* c : connectors) {
                    c->adjust();
                    collectAreas(c, areas);
                }
            };
            if (mRole == 1)
                reshape(mpGLink->mlFromGConnector);
            if (mRole == 2)
                reshape(mpGLink->mlToGConnector);
            const int index = indexInLink();
            // Moving the neighbour of an end point turns the link's end segment, so that end's
            // connectors are re-shaped too. In a link of four points index 1 affects the start and
            // index 2 the end; in one of three, index 1 is also size - 2, so both ends are
            // re-shaped.
            if (index == 1)
                reshape(mpGLink->mlFromGConnector);
            if (index == mpGLink->mlGVertex.size() - 2)
                reshape(mpGLink->mlToGConnector);
            // Runs after all the connectors have been adjusted, so an area holding several of them
            // is united from their final shapes.
            for (GConnectorArea* area : areas)
                area->unitGConnectors();
            gRoutingTools.init();
        } else if (mpGReduceSpeedArea || mpGBusStation || mpCustomerObject) {
            mpVertex->x = pos().x();
            mpVertex->y = pos().y();
            if (mpGReduceSpeedArea)
                mpGReduceSpeedArea->adjust();
            else if (mpGBusStation)
                mpGBusStation->adjust();
            else
                mpCustomerObject->adjust();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

void GVertex::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Must run before the base handler: it clears the scene's selection, after which Qt selects
    // this handle if it is selectable, and it settles the movable flag that Qt's handling reads.
    // The other way round the handle would lose its selection at once.
    pressAt(event->scenePos());
    QGraphicsObject::mousePressEvent(event);
}

void GVertex::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    releaseAt(event->scenePos());
    QGraphicsObject::mouseReleaseEvent(event);
}

void GVertex::pressAt(QPointF scenePoint)
{
    if (mpGLink && mpVertex) {
        // A copy left by a press that had no release is reused, so no record leaks. It has to be
        // taken now, because dragging overwrites the live record at every step.
        if (!mpSavedVertex)
            mpSavedVertex = new Vertex();
        Net::copyVertex(mpVertex, mpSavedVertex);
    }
    if (gpScene)
        gpScene->clearSelection();
    mPressPoint = scenePoint;
    // No dragging while a run is on.
    setFlag(ItemIsMovable, !NetRunState::isRunning());
    if (mpGLink) {
        // The link redraws exactly while one of its points is dragged.
        auto noCache = [](QGraphicsItem* item) {
            if (item && item->cacheMode() != NoCache)
                item->setCacheMode(NoCache);
        };
        noCache(mpGLink);
        noCache(mpGLink->mpCenterLine);
        for (GLane* lane : mpGLink->mlGLane)
            noCache(lane);
    }
    prepareGeometryChange();
}

void GVertex::releaseAt(QPointF scenePoint)
{
    // The view announces the move of a link vertex (a handle of anything else is ignored there).
    if (gpView)
        gpView->vertexMouseRelease(this, mPressPoint, scenePoint);
    if (mpGLink) {
        // Lanes and lane connectors are read by the driving threads during a run: nothing is
        // rebuilt then (the handle could not be dragged anyway).
        if (!NetRunState::isRunning())
            refitLinkAfterRelease();
        // Looked up after the re-fit, so the plug-in is told of the move once the link has its
        // final shape; a handle missing from the link's list gives -1 and no call.
        const int index = indexInLink();
        if (CustomerNet* net = ItemHooks::pluginNet(); net && index >= 0)
            net->afterLinkVertexMove(mpGLink, index, mPressPoint, scenePoint);
        if (mpSavedVertex) {
            auto* item = new ModifiedItem(Type, mpVertex ? mpVertex->vertexID : 0, ModifiedItem::Modified);
            item->setSavedCopy(mpSavedVertex);
            // The item has taken over the copy; clearing the pointer keeps the destructor from
            // freeing it a second time.
            mpSavedVertex = nullptr;
            auto* oper = new OneOper(gNetWords[NetWord::UndoMoveVertex], item);
            if (gpScene)
                gpScene->mlOneOper.append(oper);
            else
                delete oper;
        }
    }
    prepareGeometryChange();
}

void GVertex::refitLinkAfterRelease()
{
    mpGLink->adjust();
    QList<GConnector*> connectors = mpGLink->mlFromGConnector;
    connectors.append(mpGLink->mlToGConnector);
    if (gpScene) {
        // The connectors leave their areas; an area left empty goes to the discarded ones.
        for (GConnector* connector : connectors) {
            // Walked from the back because removeAt shifts the later entries down: after removing
            // index 3, index 2 is still the next one due.
            for (int i = gpScene->mlGConnectorArea.size() - 1; i >= 0; --i) {
                GConnectorArea* area = gpScene->mlGConnectorArea.at(i);
                if (!area->gConnectors().contains(connector))
                    continue;
                area->removeGConnector(connector);
                if (connector->mpGConnectorArea == area)
                    connector->mpGConnectorArea = nullptr;
                if (!area->gConnectors().isEmpty())
                    continue;
                gpScene->removeItem(area);
                gpScene->mlGConnectorArea.removeAt(i);
                scene_removal::retire(gpScene->mlRemovedGConnectorArea, area);
            }
        }
    }
    // Starts only after every connector has left its old areas. The links at both ends are
    // adjusted, so the neighbouring link beyond each connector follows the moved point as well.
    for (GConnector* connector : connectors) {
        connector->buildGLaneConnectors();
        connector->adjust();
        if (GLink* from = connector->fromGLink())
            from->adjustToConnectorArea(false);
        if (GLink* to = connector->toGLink())
            to->adjustFromConnectorArea(true);
        if (gpScene)
            gpScene->update();
    }
    // Lamps, detectors, areas and zones follow the rebuilt lane connectors (or leave).
    if (gpScene)
        gpScene->removeItemsByGLaneConnector();
}

// --- Painting ---

void GVertex::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // The network's setting replaces the radius at each paint; zero or a negative value leaves the
    // last radius, at first 0.8 m.
    if (NetworkSettings::ofOpenNetwork().display.facilities.vertexRadius > 0)
        mRadius = NetworkSettings::ofOpenNetwork().display.facilities.vertexRadius;
    // The plug-in draws only while the loaded network permits its drawing hooks.
    if (ItemPainting::paintedByPlugin(ItemHooks::pluginNet(), Type, mpVertex ? mpVertex->vertexID : 0, painter))
        return;
    // Stands after the plug-in call, so a plug-in can still draw its handles during a run.
    if (NetRunState::isRunning())
        return;
    const int parentType = parentItem() ? parentItem()->type() : -9999;
    const bool small = parentType == NetItemType::GReduceSpeedAreaType || parentType == NetItemType::GBusStationType ||
                       (mpCustomerObject && parentType != NetItemType::GNetImage);
    const bool end = mRole == 1 || mRole == 2 || parentType == NetItemType::GNetImage;
    // mRole is 3 unless set otherwise, so handles of stations, areas and plug-in objects would
    // pass for inner points; they are ruled out first.
    const bool middle = !small && !end && mRole == 3;
    if (middle) {
        // Inner points show only where the user shapes the link (no stored lane lines) or a
        // plug-in is loaded.
        bool shown = NetCallees::plugin() != nullptr;
        if (!shown && mpGLink)
            shown = mpGLink->mlGVertex.isEmpty() || mpGLink->mpLink->mlLane.isEmpty() ||
                    mpGLink->mpLink->mlLane.first()->centerLinePointsJson.isEmpty();
        if (!shown)
            return;
    }
    const double scale = NetUnits::scale();
    // d is used as the radius below, so the disc is 2d wide: with 0.8 m and a scale of 0.5 d is
    // 1.6, and 0.96 in the small style.
    double d = mRadius / scale;
    double centre = -d / 2;
    double gradientRadius = d;
    double sunkenCentre = 0.8 * d;
    double farStop = 1.0;
    if (small) {
        d = 0.6 * mRadius / scale;
        centre = -d / 2;
        gradientRadius = d;
        sunkenCentre = 0.8 * d;
        farStop = 0.5;
    } else if (!end && !middle) {
        // Left for handles such as edge ends (role 4). Dividing by the zoom factor keeps the size
        // on screen: at 4 the radius is 0.5, which a view enlarged four times shows as 2 pixels.
        const double v = ItemHooks::zoomFactor();
        d = 2 / v;
        centre = -1 / v;
        gradientRadius = 1;
        sunkenCentre = 0.8 / v;
    }
    QRadialGradient gradient(centre, centre, gradientRadius);
    if (option && (option->state & QStyle::State_Sunken)) {
        // A pressed handle looks pushed in: the gradient's centre moves from upper left to lower
        // right and the two colours change places.
        gradient.setCenter(sunkenCentre, sunkenCentre);
        gradient.setFocalPoint(sunkenCentre, sunkenCentre);
        gradient.setColorAt(farStop, QColor(Qt::yellow).lighter(120));
        gradient.setColorAt(0, QColor(Qt::darkYellow).lighter(120));
    } else {
        gradient.setColorAt(0, Qt::yellow);
        gradient.setColorAt(farStop, Qt::darkYellow);
    }
    if (middle && isSelected())
        painter->setBrush(Qt::yellow);
    else
        painter->setBrush(gradient);
    // Width 0 is a cosmetic pen in Qt: the outline stays one pixel wide at any zoom.
    painter->setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawEllipse(QPointF(0, 0), d, d);
}
