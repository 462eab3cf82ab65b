/*
 * Keeps a decision point's arrow on its link. The distance in the subclass's record is the source
 * of truth: adjust turns it into a position and an arrow shape, and both placeOnLink and dropAt
 * end by relying on it. Without a link adjust does nothing, so placeOnLink has to find one first.
 * Selection changes show or hide the routes, and a drop that changes the distance rebuilds them.
 */
#include "LinkDecisionPointItem.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <algorithm>

#include "DecisionPointArrow.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "NetDisplayConfig.h"
#include "NetInterface.h"
#include "NetworkSettings.h"

LinkDecisionPointItem::LinkDecisionPointItem() : CustomerGraphicsObject(nullptr) {}

LinkDecisionPointItem::~LinkDecisionPointItem() = default;

GLink* LinkDecisionPointItem::placeOnLink(qint64 linkId, double& z)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    GLink* link = net ? GLink::iToGLink(net->findLink(linkId)) : nullptr;
    // Stored even when null, so a link held from before is forgotten if the network lacks the new
    // id.
    setLink(link);
    if (!link)
        return nullptr;
    z = link->zValue();
    // The caller gets the link's bare height while the item is stacked slightly higher: for a link
    // at 3, z is 3 and the item lies at 3.002.
    setZValue(link->zValue() + 0.002);
    adjust();
    return link;
}

ISection* LinkDecisionPointItem::linkSection() const
{
    return mpLink;
}

ILink* LinkDecisionPointItem::linkInterface() const
{
    return mpLink;
}

double LinkDecisionPointItem::recordMetres() const
{
    return recordLocation() * lanestrip::sceneScale();
}

QPolygonF LinkDecisionPointItem::headAt(const QPointF& point, double metres) const
{
    return mpLink ? decisionarrow::head(mpLink->centerBreakPoints(), point, metres) : QPolygonF();
}

bool LinkDecisionPointItem::mapToolIsOneOf(std::initializer_list<int> toolTypes)
{
    GMapTool* tool = gpView ? gpView->mapTool() : nullptr;
    const int type = tool ? tool->type() : 0;
    return tool && std::find(toolTypes.begin(), toolTypes.end(), type) != toolTypes.end();
}

void LinkDecisionPointItem::leaveScene(QGraphicsItem* item)
{
    // removeItem hands ownership back to the caller, so the item can be shown again later or
    // deleted.
    if (item->scene())
        item->scene()->removeItem(item);
}

bool LinkDecisionPointItem::enterScene(QGraphicsItem* item)
{
    if (!gpScene)
        return false;
    gpScene->addItem(item);
    return true;
}

void LinkDecisionPointItem::adjust()
{
    if (!mpLink)
        return;
    const QList<QPointF> centre = mpLink->centerBreakPoints();
    if (centre.size() < 2)
        return;
    const double total = gGeometryTools.lengthOfLine(centre);
    // The clamped distance is written back to the record: on a link shortened to 80 a record of 95
    // becomes 80, and it stays 80 if the link grows again.
    const double location = std::clamp(recordLocation(), 0.0, total);
    setRecordLocation(location);
    const QPointF p = gGeometryTools.pointOnLine(centre, location);
    // The record's point must be set before head() is called below, since the head is built at
    // that point.
    setRecordPoint(p);
    prepareGeometryChange();
    setPos(p);
    mShape = decisionarrow::shape(head());
}

void LinkDecisionPointItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (NetworkSettings::ofOpenNetwork().display.simuRunning)
        return;
    // Rebuilt at each paint, so a head size that changes with the map tool shows without a call to
    // adjust.
    mShape = decisionarrow::shape(head());
    decisionarrow::paint(painter, isSelected(), mShape);
}

void LinkDecisionPointItem::dropAt(const QPointF& scenePos)
{
    // Compared in whole scene units, so tiny shifts do not count as a move: 10.2 to 10.9 is none,
    // 10.9 to 11.1 is one.
    const bool moved = int(mPressPos.x()) != int(scenePos.x()) || int(mPressPos.y()) != int(scenePos.y());
    GLink* under = gpScene ? gpScene->identifyGLink(scenePos) : nullptr;
    const double old = recordLocation();
    if (mpLink && under == mpLink && moved) {
        const QList<QPointF> centre = mpLink->centerBreakPoints();
        QPointF foot;
        int index = -1;
        gGeometryTools.getNearestProofFromPointToPoints(scenePos, centre, foot, index, 0);
        if (index >= 0)
            setRecordLocation(gGeometryTools.distToFirstPoint(foot, centre));
    }
    adjust(); // onto the line at the record's distance: the new one, or back where it was
    // The distance can change through the drop or through the clamping in adjust, and the routes
    // start from it in both cases.
    if (recordLocation() != old)
        rebuildRoutes();
    if (isSelected())
        showRoutings(-1);
    else
        hideRoutes();
}

void LinkDecisionPointItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Taken before the base handler runs and before any dragging, as dropAt measures the move from
    // here.
    mPressPos = pos();
    // Deselecting another decision point makes its itemChange hide that point's routes.
    if (gpScene)
        gpScene->clearSelection();
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

void LinkDecisionPointItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A point whose movable flag was taken away ignores the drop and keeps its distance.
    if (flags() & ItemIsMovable)
        dropAt(event->scenePos());
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}

QVariant LinkDecisionPointItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged) {
        if (value.toBool()) {
            qDebug().noquote() << QStringLiteral("Selected") + QStringLiteral(" value=") + value.toString();
            showRoutings(-1);
        } else {
            hideRoutes();
            qDebug().noquote() << QStringLiteral("unSelected") + QStringLiteral(" value=") + value.toString();
        }
    }
    return CustomerGraphicsObject::itemChange(change, value);
}
