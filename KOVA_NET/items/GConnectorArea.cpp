/*
 * Keeps one outline for a group of connectors and answers whether a connector touches it. The
 * members' outlines are united into mPolygon, and showOutline copies that into the polygon Qt
 * draws and hit-tests. Two stores save work in the path clipper: mlUnitedOutline with mbUnion
 * records what mPolygon was made of, and mhMeeting with mMeetingOutline holds earlier answers of
 * outlineMeets. A change to mPolygon must therefore keep mbUnion true to the facts, and must
 * compare polygon() with mPolygon beforehand if those answers are to be carried over.
 */
#include "GConnectorArea.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "CenterLineQueries.h"
#include "ConnectorArea.h"
#include "ConnectorAreaIndex.h"
#include "CustomerNet.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "ItemHooks.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "OutlineOverlap.h"

long GConnectorArea::generId = 0;
long GConnectorArea::testCount = 0;

namespace {
// Gives 0 without a scene, so an area made before there is one starts at z -10.
double lowestSceneZ()
{
    return gpScene ? gpScene->mrLowestZValue : 0.0;
}

using CenterLineQueries::samePoints;
} // namespace

// A null record gives the id 0. The starting z lasts only until the first member joins, since
// addGConnector then sets it from that member.
GConnectorArea::GConnectorArea(ConnectorArea* record, QGraphicsItem* parent)
    : QGraphicsPolygonItem(parent), mId(record ? record->connAreaId : 0), mpConnectorArea(record)
{
    setFlag(ItemSendsGeometryChanges);
    setZValue(lowestSceneZ() - 10);
}

GConnectorArea::GConnectorArea(QGraphicsItem* parent) : QGraphicsPolygonItem(parent), mId(++generId)
{
    setFlag(ItemSendsGeometryChanges);
    setZValue(lowestSceneZ() - 10);
}

GConnectorArea::~GConnectorArea()
{
    // The index has to be told here: lane connectors still attached are removed by the base class
    // destructor, when this class's itemChange no longer runs.
    ConnectorAreaIndex::areaDestroyed(this);
    mpConnectorArea = nullptr;
    mlGConnector.clear();
    mhMeeting.clear();
}

QVariant GConnectorArea::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Reached for instance when removeGConnector hands lane connectors back, or when another area
    // adopts them with setParentItem.
    if (change == ItemChildRemovedChange)
        ConnectorAreaIndex::areaLostChild(this);
    return QGraphicsPolygonItem::itemChange(change, value);
}

void GConnectorArea::announceGeometryChange()
{
    prepareGeometryChange();
    update();
}

void GConnectorArea::addGConnector(GConnector* connector, bool unite)
{
    if (!connector)
        return;
    if (mlGConnector.contains(connector)) {
        announceGeometryChange();
        return;
    }
    mlGConnector.append(connector);
    ConnectorAreaIndex::areaChanged(this);
    const double below = connector->zValue() - 0.1;
    // The first member sets z outright, later ones can only lower it. Members at z 5, 4 and 6
    // joining in that order leave the area at 4.9, 3.9 and again 3.9.
    if (mlGConnector.size() == 1 || zValue() > below)
        setZValue(below);
    if (unite) {
        const QPolygonF outline = connector->polygon();
        // Taken before mPolygon changes, to learn whether the outline on show is the one about to
        // grow. After that step the question can no longer be answered.
        const bool shown = samePoints(polygon(), mPolygon);
        mPolygon = mPolygon.united(outline);
        if (mbUnion)
            mlUnitedOutline.append(outline);
        showOutline(shown);
    } else {
        mbUnion = false; // mPolygon is no longer the union of the members
    }
    for (GLaneConnector* glc : connector->gLaneConnectors())
        glc->setParentItem(this);
    announceGeometryChange();
}

QPolygonF GConnectorArea::unionOf(const QVector<QPolygonF>& outlines)
{
    QPolygonF united;
    for (const QPolygonF& outline : outlines)
        united = united.united(outline);
    return united;
}

void GConnectorArea::takeUnion(const QVector<QPolygonF>& outlines, const QPolygonF& united)
{
    // What adding the members one by one leaves: the outline shown grew with each union, so
    // the kept overlap answers are treated as after each of those steps.
    const bool shown = samePoints(polygon(), mPolygon);
    // The outlines must stand in member order, since uniteChangedMembers later compares them with
    // the members index by index.
    mPolygon = united;
    mlUnitedOutline = outlines;
    mbUnion = true;
    showOutline(shown);
}

void GConnectorArea::removeGConnector(GConnector* connector)
{
    if (!connector || !mlGConnector.contains(connector))
        return;
    mlGConnector.removeAll(connector);
    ConnectorAreaIndex::areaChanged(this);
    for (GLaneConnector* glc : connector->gLaneConnectors())
        glc->setParentItem(connector);
    mbUnion = false; // the members after it are united anew
    uniteChangedMembers();
    // Without the member the outline may shrink, so an earlier yes must not be carried over.
    showOutline(false);
    announceGeometryChange();
}

void GConnectorArea::unitGConnectors()
{
    ++testCount;
    for (GConnector* member : mlGConnector) {
        // Recomputed before uniting, because uniteChangedMembers compares and unites whatever
        // polygon() returns at that moment.
        member->calcPolygon();
        for (GLaneConnector* glc : member->gLaneConnectors())
            glc->setParentItem(this);
    }
    const bool shown = samePoints(polygon(), mPolygon);
    const bool grown = uniteChangedMembers();
    showOutline(shown && grown);
    announceGeometryChange();
}

bool GConnectorArea::uniteChangedMembers()
{
    // The union is built member by member from an empty polygon; the part made of the members
    // before the first changed one is that of an earlier union, but only the whole is kept, so
    // a change anywhere but at the end means uniting from the start.
    int same = 0;
    if (mbUnion)
        while (same < mlUnitedOutline.size() && same < mlGConnector.size() &&
               samePoints(mlUnitedOutline.at(same), mlGConnector.at(same)->polygon()))
            ++same;
    // Made of A, B, C with members A, B, C, D: same reaches 3, the union is kept and only D is
    // added. If B has changed, same stops at 1 and all are united from empty; the same happens
    // when C has left.
    const bool kept = mbUnion && same == mlUnitedOutline.size();
    if (!kept) {
        mPolygon = QPolygonF();
        mlUnitedOutline.clear();
        same = 0;
    }
    for (int i = same; i < mlGConnector.size(); ++i) {
        const QPolygonF outline = mlGConnector.at(i)->polygon();
        mPolygon = mPolygon.united(outline);
        mlUnitedOutline.append(outline);
    }
    mbUnion = true;
    return kept;
}

void GConnectorArea::showOutline(bool grown)
{
    const QPolygonF before = polygon();
    setPolygon(mPolygon);
    // Answers are carried over only if they were given for the outline just replaced. Otherwise
    // mMeetingOutline stays behind, and outlineMeets drops them all once it sees the difference.
    if (!grown || !samePoints(before, mMeetingOutline) || samePoints(before, polygon()))
        return;
    // The outline shown became a union of more outlines, so it covers what it covered before:
    // a connector that met it still does; one that did not is asked again.
    for (auto it = mhMeeting.begin(); it != mhMeeting.end();)
        it = it->meets ? std::next(it) : mhMeeting.erase(it);
    mMeetingOutline = polygon();
}

bool GConnectorArea::outlineMeets(GConnector* connector)
{
    const QPolygonF area = polygon();
    if (!samePoints(area, mMeetingOutline)) {
        mhMeeting.clear();
        mMeetingOutline = area;
    }
    const QPolygonF outline = connector->polygon();
    auto kept = mhMeeting.find(connector);
    // The connector's outline is kept with the answer, so one that has moved is asked again
    // without disturbing the others.
    if (kept != mhMeeting.end() && samePoints(kept->outline, outline))
        return kept->meets;
    // Mostly a corner of the connector's outline lies well inside the area, which settles it
    // without the path clipper.
    const bool meets = outline_overlap::cornerWellInside(area, outline) || !area.intersected(outline).isEmpty();
    mhMeeting.insert(connector, Meeting{outline, meets});
    return meets;
}

void GConnectorArea::adjust()
{
    double lowest = NetUnits::metresToPixels(10000);
    // Starts from a very high z so that the lowest member wins. Unlike addGConnector, this can
    // also raise the area.
    for (GConnector* member : mlGConnector)
        lowest = std::min(lowest, member->zValue());
    setZValue(lowest - 0.1);
    announceGeometryChange();
}

void GConnectorArea::movePolygon(QPointF)
{
    unitGConnectors();
}

void GConnectorArea::zoomPolygon(double factor)
{
    if (factor == 0)
        return; // a zero factor would put every point at infinity
    // A factor of 2 turns (10, 4) into (5, 2). The kept meeting answers need no step here, as
    // outlineMeets notices the different outline.
    for (QPointF& p : mPolygon)
        p /= factor;
    mbUnion = false; // no longer the union of the members' outlines
    setPolygon(mPolygon);
}

QPointF GConnectorArea::centerPoint(UnitOfMeasure unit)
{
    QPointF sum;
    int count = 0;
    for (GConnector* member : mlGConnector) {
        GLink* from = member->fromGLink();
        GLink* to = member->toGLink();
        if (from && !from->mlCenterPoint.isEmpty())
            sum += from->mlCenterPoint.last();
        if (to && !to->mlCenterPoint.isEmpty())
            sum += to->mlCenterPoint.first();
        // Two points per member: a from link ending at (0, 0) and a to link starting at (10, 0)
        // sum to (10, 0), which gives the centre (5, 0).
        count += 2;
    }
    if (count == 0)
        return QPointF(0, 0);
    return NetUnits::toUnit(sum / count, unit);
}

QList<IConnector*> GConnectorArea::allConnector()
{
    QList<IConnector*> out;
    for (GConnector* member : mlGConnector)
        out.append(member);
    return out;
}

QRectF GConnectorArea::boundingRect() const
{
    const double small = NetUnits::metresToPixels(10);
    const double large = NetUnits::metresToPixels(20);
    return polygon().boundingRect().adjusted(-small, -small, large, large);
}

QPainterPath GConnectorArea::shape() const
{
    // Follows the outline itself, so the margin added by boundingRect does not count as a hit.
    QPainterPath path;
    path.addPolygon(polygon());
    path.closeSubpath();
    return path;
}

void GConnectorArea::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    CustomerNet* net = ItemHooks::pluginNet();
    if (ItemPainting::paintedByPlugin(net, Type, id(), painter))
        return;
    // Members added without uniting can leave the outline empty until now; uniting here gives the
    // area something to show.
    if (polygon().isEmpty())
        unitGConnectors();
    if (polygon().isEmpty())
        return;
    QColor areaColour(Qt::black);
    if (ItemPainting::hooksConsulted(net))
        net->connectorAreaBrushColor(id(), areaColour);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(areaColour);
    painter->drawPolygon(polygon());
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    for (GConnector* connector : std::as_const(mlGConnector)) {
        // Each member starts from the area colour and keeps it when colorShown is off.
        QColor colour = areaColour;
        if (config.connector.custom.colorShown) {
            const int connectorId = int(connector->id());
            const QString type = connector->fromGLink() ? connector->fromGLink()->linkType() : QString();
            ItemPainting::applyColourRule(
                {config.connector.custom.colorRule, config.connector.custom.typeColors,
                 config.connector.custom.limitSpeedColors, config.connector.custom.limitSpeedColorsInterpolated},
                type, connector->limitSpeed(),
                [connectorId](int live) {
                    // 0 asks for the colour by average speed, any other value for the one by queue
                    // length.
                    return live == 0
                               ? NetworkSettings::ofOpenNetwork().display.getConDiyColorByAvgSpeed(connectorId)
                               : NetworkSettings::ofOpenNetwork().display.getConDiyColorByQueueLength(connectorId);
                },
                colour);
        }
        painter->setBrush(colour);
        painter->drawPolygon(connector->polygon());
    }
    painter->restore();
}
