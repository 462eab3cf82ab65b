#include "GConnectorArea.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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

long GConnectorArea::generId = 0;
long GConnectorArea::testCount = 0;

namespace {
double lowestSceneZ()
{
    return gpScene ? gpScene->mrLowestZValue : 0.0;
}
} // namespace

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
    ConnectorAreaIndex::areaDestroyed(this);
    mpConnectorArea = nullptr;
    mlGConnector.clear();
}

QVariant GConnectorArea::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemChildRemovedChange)
        ConnectorAreaIndex::areaLostChild(this);
    return QGraphicsPolygonItem::itemChange(change, value);
}

void GConnectorArea::announceGeometryChange()
{
    prepareGeometryChange();
    update();
}

void GConnectorArea::addGConnector(GConnector* connector)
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
    if (mlGConnector.size() == 1 || zValue() > below)
        setZValue(below);
    mPolygon = mPolygon.united(connector->polygon());
    setPolygon(mPolygon);
    for (GLaneConnector* glc : connector->gLaneConnectors())
        glc->setParentItem(this);
    announceGeometryChange();
}

void GConnectorArea::removeGConnector(GConnector* connector)
{
    if (!connector || !mlGConnector.contains(connector))
        return;
    mlGConnector.removeAll(connector);
    ConnectorAreaIndex::areaChanged(this);
    for (GLaneConnector* glc : connector->gLaneConnectors())
        glc->setParentItem(connector);
    mPolygon = QPolygonF();
    for (GConnector* member : mlGConnector)
        mPolygon = mPolygon.united(member->polygon());
    setPolygon(mPolygon);
    announceGeometryChange();
}

void GConnectorArea::unitGConnectors()
{
    ++testCount;
    mPolygon = QPolygonF();
    for (GConnector* member : mlGConnector) {
        member->calcPolygon();
        mPolygon = mPolygon.united(member->polygon());
        for (GLaneConnector* glc : member->gLaneConnectors())
            glc->setParentItem(this);
    }
    setPolygon(mPolygon);
    announceGeometryChange();
}

void GConnectorArea::adjust()
{
    double lowest = NetUnits::metresToPixels(10000);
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
    for (QPointF& p : mPolygon)
        p /= factor;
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
    const NetDisplayConfig& config = gNetDisplayConfig;
    for (GConnector* connector : std::as_const(mlGConnector)) {
        QColor colour = areaColour;
        if (config.mbConn_DiyColor_DispOrNot) {
            const int connectorId = int(connector->id());
            const QString type = connector->fromGLink() ? connector->fromGLink()->linkType() : QString();
            ItemPainting::applyColourRule(
                {config.mConn_DiyColor_CurrRule, config.mConn_DiyColor_ConnType, config.mConn_DiyColor_LimitSpeed,
                 config.mbConn_DiyColor_LimitSpeed_Interpolation_DispOrNot},
                type, connector->limitSpeed(),
                [connectorId](int live) {
                    return live == 0 ? gNetDisplayConfig.getConDiyColorByAvgSpeed(connectorId)
                                     : gNetDisplayConfig.getConDiyColorByQueueLength(connectorId);
                },
                colour);
        }
        painter->setBrush(colour);
        painter->drawPolygon(connector->polygon());
    }
    painter->restore();
}
