// GConnector: the selection outline and the labels. The road surface through the connector
// is painted by its lane connectors.
#include <QPainter>

#include "BusLineMarks.h"
#include "Connector.h"
#include "CustomerNet.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "KovaNetGlobals.h"
#include "NetworkSettings.h"

namespace ConnectorPaintingDetail {
// Values of the label kind that a plug-in may set in drawLabel. There 0 means no label, and a
// number other than 0 and kLabelByName falls back to the id.
constexpr int kLabelById = 1;
constexpr int kLabelByName = 2;
constexpr double kLabelMetres = 5.0;
} // namespace ConnectorPaintingDetail
using namespace ConnectorPaintingDetail;

// Searches from the selected points to their routes. A route counts only if its own
// decisionPoint() is selected as well, not merely the point that lists it.
bool GConnector::isOnSelectedRouting() const
{
    if (!gpScene)
        return false;
    for (GDecisionPoint* point : std::as_const(gpScene->mlGDecisionPoint)) {
        if (!point->isSelected())
            continue;
        for (GRouting* routing : std::as_const(point->mlGRouting)) {
            if (!routing->decisionPoint() || !routing->decisionPoint()->isSelected())
                continue;
            if (routingPasses(routing))
                return true;
        }
    }
    return false;
}

bool GConnector::routingPasses(const GRouting* routing) const
{
    for (const OneRouting& sequence : std::as_const(routing->mlOneRouting)) {
        const QList<GLink*>& links = sequence.mlLink;
        // The two links must follow each other directly: the sequence A, B, C passes the
        // connectors A to B and B to C, but not one from A to C. Sequences of fewer than two links
        // never match.
        for (int i = 0; i + 1 < links.size(); ++i)
            if (links.at(i) == mpFromGLink && links.at(i + 1) == mpToGLink)
                return true;
    }
    return false;
}

QList<GRouting*> GConnector::withGRoutings() const
{
    QList<GRouting*> found;
    if (!gpScene)
        return found;
    // The cheap tests come first, so a route listed twice is not searched again once it has been
    // found.
    for (GRouting* routing : std::as_const(gpScene->mlGRouting))
        if (routing && !found.contains(routing) && routingPasses(routing))
            found.append(routing);
    return found;
}

void GConnector::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}

void GConnector::drawLabel(QPainter* painter, const QColor& colour)
{
    // These defaults stand unless a plug-in overwrites them: the id as text, 5 m high. Half the
    // connector's length is passed on as the label's place along the centre line.
    int kind = kLabelById;
    double size = kLabelMetres;
    if (ItemPainting::hooksConsulted(mpCustomerNet))
        mpCustomerNet->labelNameAndFont(Type, id(), kind, size);
    if (kind == 0)
        return;
    const QString text = kind == kLabelByName ? mpConnector->connName : QStringLiteral("%1").arg(id());
    QFont font = ItemPainting::labelFont(size);
    ItemPainting::drawLabelAlong(painter, mlCenterPoint.toList(), mpConnector->length / 2, text, font, colour);
}

void GConnector::drawLabel(QPainter* painter, const QString& text, const QColor& colour, double sizeMetres)
{
    ItemPainting::drawLabelAlong(painter, mlCenterPoint.toList(), mpConnector->length / 2, text,
                                 ItemPainting::labelFont(sizeMetres), colour, ItemPainting::TextStyle::Traced);
}

void GConnector::drawDiyLabel(QPainter* painter, const QColor&)
{
    // The colour argument is ignored because the display settings carry a colour for each label.
    // Id and name are switched separately, so both can be drawn.
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    if (config.connector.id.shown)
        drawLabel(painter, QStringLiteral("%1").arg(id()), QColor(config.connector.id.color),
                  config.connector.id.fontSize);
    if (config.connector.name.shown)
        drawLabel(painter, mpConnector->connName, QColor(config.connector.name.color), config.connector.name.fontSize);
}

void GConnector::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // A plug-in that paints the connector replaces everything below, the selection outline
    // included.
    if (ItemPainting::paintedByPlugin(mpCustomerNet, Type, id(), painter))
        return;
    painter->save();
    if (isSelected()) {
        painter->setPen(ItemPainting::metrePen(Qt::red, 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(mPolygon);
    }
    // Labels and bus-line marks are left out while a simulation runs; the selection outline above
    // is not.
    if (!NetworkSettings::ofOpenNetwork().display.simuRunning) {
        // Kept in a variable because it is needed twice and each call searches the routes of the
        // selected points.
        const bool onSelectedRouting = isOnSelectedRouting();
        if (mbRoutingShowLabel || mbRoutingSelected || onSelectedRouting)
            drawLabel(painter, Qt::red);
        else
            drawDiyLabel(painter, Qt::black);
        // A connector of a route being edited, or on a selected route, shows the route: its
        // bus-line marks are left as they are.
        if (!mbRoutingSelected && !onSelectedRouting &&
            (BusLineMarks::busLineViewOn() || BusLineMarks::currentBusLine()))
            withGBusLine();
    }
    painter->restore();
}
