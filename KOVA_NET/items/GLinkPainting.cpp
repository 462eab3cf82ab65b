// GLink: the link's colour, its route-highlight flags, its border lines, stop line and corner
// markers. The lanes paint the road surface.
#include <QPainter>

#include "CustomerNet.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "ItemHooks.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "KovaNetGlobals.h"
#include "Link.h"
#include "NetUnits.h"
#include "NetworkSettings.h"

// Sets mColor afresh at each paint: first yellow or black by selection, then, if custom colours
// are shown, the colour rule gets the chance to replace it. Selection gives yellow only in select
// mode.
void GLink::chooseColour()
{
    mColor = mbSelectMode && isSelected() ? QColor(Qt::yellow) : QColor(Qt::black);
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    if (!config.link.custom.colorShown)
        return;
    const int linkId = int(mpLink->linkID);
    ItemPainting::applyColourRule(
        {config.link.custom.colorRule, config.link.custom.typeColors, config.link.custom.limitSpeedColors,
         config.link.custom.limitSpeedColorsInterpolated},
        mpLink->linkType, mpLink->limitSpeed,
        [linkId](int live) {
            NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
            return live == 0 ? display.getLinkDiyColorByAvgSpeed(linkId) : display.getLinkDiyColorByQueueLength(linkId);
        },
        mColor);
}

// Recomputes three highlight flags from the current selection. Both route flags are cleared before
// the early return, so a link that has left the selected route does not keep an old joint mark.
void GLink::judgeWithGRoutingsIsSelected()
{
    mbDeciPointRoutingShown =
        mpGDecisionPoint && !mpGDecisionPoint->mlGRouting.isEmpty() && ItemHooks::selectedOrCurrent(mpGDecisionPoint);
    mbOnSelectedRouting = false;
    mbRoutingJoint = false;
    for (GRouting* routing : std::as_const(mlWithGRouting)) {
        GDecisionPoint* point = routing->decisionPoint();
        if (!point || point == mpGDecisionPoint)
            continue;
        // A selected decision point highlights all its routes. One that is merely the view's
        // current item highlights only the route marked as selected.
        if (point->isSelected() || (point == ItemHooks::viewCurrentItem() && routing->mbSelected)) {
            mbOnSelectedRouting = true;
            break;
        }
    }
    if (!mbOnSelectedRouting)
        return;
    for (GRouting* routing : std::as_const(mlWithGRouting)) {
        GDecisionPoint* point = routing->decisionPoint();
        if (!point || !ItemHooks::selectedOrCurrent(point) || point->mpGLink == this)
            continue;
        const QList<OneRouting>& sequences = routing->mlOneRouting;
        for (int i = 0; i + 1 < sequences.size(); ++i) {
            const QList<GLink*>& first = sequences.at(i).mlLink;
            const QList<GLink*>& second = sequences.at(i + 1).mlLink;
            // A joint is the link where one sequence ends and the next begins. For the sequences
            // A, B, C and C, D, link C is a joint while A, B and D are not.
            if (!first.isEmpty() && !second.isEmpty() && first.last() == second.first() && first.last() == this) {
                mbRoutingJoint = true;
                return;
            }
        }
    }
}

void GLink::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (ItemPainting::paintedByPlugin(mpCustomerNet, Type, id(), painter))
        return;
    // Colour and flags are updated before any drawing decision, so they are refreshed even when no
    // border is drawn, but not when a plugin has painted the link.
    chooseColour();
    judgeWithGRoutingsIsSelected();
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    painter->save();
    // The stop line joins the last points of the two borders, so it lies across the link's end. It
    // is independent of selection and is drawn before the early return below.
    if (config.detailVisible && config.link.stopLines && !mlLeftBreakPoint.isEmpty() && !mlRightBreakPoint.isEmpty()) {
        painter->setPen(ItemPainting::metrePen(Qt::white, 0.1));
        painter->drawLine(mlLeftBreakPoint.last(), mlRightBreakPoint.last());
    }
    const bool showBorders = isSelected() || (!config.detailVisible && config.link.sideLines);
    // Select mode suppresses the borders and markers even for a selected link. This exit needs its
    // own restore() to balance the save() above.
    if (mbSelectMode || !showBorders) {
        painter->restore();
        return;
    }
    if (isSelected() && !mbEditable) {
        // A link that may not be edited cannot stay selected.
        setSelected(false);
        setFlag(ItemIsSelectable, false);
    }
    // Selection is asked again because the block above may just have cleared it; such a link gets
    // the thin yellow border instead of the thick red one.
    if (isSelected())
        painter->setPen(ItemPainting::metrePen(Qt::red, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        painter->setPen(ItemPainting::metrePen(Qt::yellow, 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    ItemPainting::drawPolyline(painter, mlLeftBreakPoint);
    ItemPainting::drawPolyline(painter, mlRightBreakPoint);
    if (!config.simuRunning && (!ItemPainting::hooksConsulted(mpCustomerNet) || mpCustomerNet->isDrawLinkCorner(id())))
        paintCornerMarkers(painter);
    painter->restore();
}

// Marks the left border's two ends with squares and the right border's with circles, so the sides
// can be told apart. At least two vertices are needed, since each square is turned to the slope of
// a vertex segment.
void GLink::paintCornerMarkers(QPainter* painter)
{
    if (mlLeftBreakPoint.isEmpty() || mlRightBreakPoint.isEmpty() || mlGVertex.size() < 2)
        return;
    painter->setPen(ItemPainting::metrePen(Qt::yellow, 0.01, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->setBrush(Qt::yellow);
    const double side = NetUnits::metresToPixels(1.5);
    // Only the x difference is used, cut to a whole number: a left border from x 10.0 to 40.7
    // gives 30, and the reverse gives -30.
    const int direction = int(mlLeftBreakPoint.last().x() - mlLeftBreakPoint.first().x());
    const int n = mlGVertex.size();
    auto square = [&](const QPointF& centre, GVertex* from, GVertex* to) {
        const double k = gGeometryTools.GetSlopeByTwoPoint(from->pos(), to->pos());
        QPointF c1, c2, c3, c4;
        gGeometryTools.SquareVertexByCenterAndK(centre, side, k, c1, c2, c3, c4, direction);
        painter->drawPolygon(QPolygonF({c1, c2, c4, c3}));
    };
    square(mlLeftBreakPoint.first(), mlGVertex.at(0), mlGVertex.at(1));
    // The end square follows the last segment, the start square the first. With two vertices both
    // use the same one, from 0 to 1.
    square(mlLeftBreakPoint.last(), mlGVertex.at(n - 2), mlGVertex.at(n - 1));
    // Half of the 1.5 metre square side, so circles and squares are equally wide.
    const double radius = NetUnits::metresToPixels(0.75);
    painter->drawEllipse(mlRightBreakPoint.first(), radius, radius);
    painter->drawEllipse(mlRightBreakPoint.last(), radius, radius);
}
