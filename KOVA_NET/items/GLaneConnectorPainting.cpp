// GLaneConnector: route and bus highlights, selection borders and the centre line with its
// arrowhead.
#include <QPainter>

#include "GLaneConnector.h"

#include "BusLineMarks.h"
#include "GBusLine.h"
#include "GLane.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "ItemHooks.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "NetUnits.h"
#include "NetworkSettings.h"

namespace LaneConnectorPaintingDetail {
const QColor kSelectedBusLine(255, 235, 205);
constexpr double kArrowWingMetres = 2.0;

// Whether one of the routes is a route item of the scene and selected.
bool onSelectedSceneRoute(const QList<GRouting*>& routes)
{
    if (!gpScene)
        return false;
    for (GRouting* routing : routes)
        if (routing->mbSelected && gpScene->mlGRouting.contains(routing))
            return true;
    return false;
}

// The arrowhead at the line's end: two 2 m wings at 30 degrees to the reversed last segment.
void drawArrowhead(QPainter* painter, const QPointF& a, const QPointF& b)
{
    QPointF wing1, wing2;
    // A last segment of no length keeps the wings of the x axis, as the arccos of 0 / 1e-6 gives.
    if (!ItemPainting::arrowWings(b - a, NetUnits::metresToPixels(kArrowWingMetres), wing1, wing2))
        ItemPainting::arrowWings(QPointF(0, 1), NetUnits::metresToPixels(kArrowWingMetres), wing1, wing2);
    painter->drawLine(b + wing1, b);
    painter->drawLine(b + wing2, b);
}
} // namespace LaneConnectorPaintingDetail
using namespace LaneConnectorPaintingDetail;

bool GLaneConnector::busColoursShown() const
{
    if (BusLineMarks::busLineViewOn())
        return true;
    GBusLine* line = BusLineMarks::currentBusLine();
    if (!line || !mpFromGLane || !mpToGLane)
        return false;
    const QList<GLink*>& links = line->pathLinks();
    return links.contains(mpFromGLane->gLink()) && links.contains(mpToGLane->gLink());
}

void GLaneConnector::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    CustomerNet* net = ItemHooks::pluginNet();
    if (ItemPainting::paintedByPlugin(net, Type, id(), painter) ||
        ItemPainting::laneObjectPaintedByOthers(net, this, painter))
        return;
    if (!parentItem())
        return;
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    painter->save();
    if (!config.simuRunning) {
        if (onSelectedSceneRoute(mlGRouting)) {
            painter->fillPath(shape(), QBrush(Qt::yellow));
        } else {
            if (busColoursShown()) {
                if (mbBusLineSelected)
                    painter->fillPath(shape(), QBrush(kSelectedBusLine));
                else if (mbIsBusLine)
                    painter->fillPath(shape(), QBrush(Qt::gray));
            }
            if (isSelected()) {
                painter->setPen(ItemPainting::metrePen(Qt::red, 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter->setBrush(Qt::NoBrush);
                ItemPainting::drawPolyline(painter, mlLeftBreakPoint);
                ItemPainting::drawPolyline(painter, mlRightBreakPoint);
            }
        }
    }
    if (config.detailVisible && config.connector.midLines && mlDrawnCenterPoint.size() >= 2) {
        painter->setPen(ItemPainting::metrePen(Qt::white, 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        ItemPainting::drawPolyline(painter, mlDrawnCenterPoint);
        drawArrowhead(painter, mlDrawnCenterPoint.at(mlDrawnCenterPoint.size() - 2), mlDrawnCenterPoint.last());
    }
    painter->restore();
}
