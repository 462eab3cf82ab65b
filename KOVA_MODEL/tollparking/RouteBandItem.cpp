/*
 * Lays the band drawn for a route, outlines it and answers which road follows which. Laying starts
 * with restartBand, which empties the sections and pieces; link sections go in before
 * addConnectorPieces appends the connectors. The outline and bounds are worked out from the pieces
 * at each call, while the route questions read only the sections.
 */
#include "RouteBandItem.h"

#include <algorithm>

#include "GConnector.h"
#include "IConnector.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LaneStrip.h"
#include "NetInterface.h"

RouteBandItem::RouteBandItem() : CustomerGraphicsObject(nullptr)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setZValue(0.01);
}

NetInterface* RouteBandItem::restartBand()
{
    // Must come before the pieces are cleared: boundingRect is computed from them, and the scene
    // has to be told while the old bounds still hold.
    prepareGeometryChange();
    mSections.clear();
    mPieces.clear();
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

void RouteBandItem::addConnectorPieces(NetInterface* net, qint64 connectorId, bool sceneConnectorsOnly,
                                       bool joinedLanesOnly)
{
    IConnector* connector = net->findConnector(connectorId);
    if (!connector || (sceneConnectorsOnly && !dynamic_cast<GConnector*>(connector)))
        return;
    // The connector becomes a section even if none of its lane connectors yields a piece, so
    // sectionAfter can still find it.
    mSections.append(connector);
    for (ILaneConnector* lc : connector->laneConnectors())
        if (!joinedLanesOnly || (lc->fromLane() && lc->toLane()))
            mPieces.append(lanestrip::piece(lc->centerBreakPoints(), lc->leftBreakPoints(), lc->rightBreakPoints(), 0,
                                            lc->length()));
}

QPainterPath RouteBandItem::shape() const
{
    return lanestrip::bandPath(mPieces);
}

QRectF RouteBandItem::boundingRect() const
{
    return lanestrip::paddedBounds(shape());
}

ISection* RouteBandItem::sectionAfter(ISection* section) const
{
    // The sections are kept as links, then connectors: the road that follows is found along the
    // route instead. After a link comes the route's connector from it to the route's next link
    // (that link itself when no connector of the route joins them), after a connector the link it
    // leads to; after the last link nothing.
    if (!section || !mSections.contains(section))
        return nullptr;
    const QList<ILink*> links = sectionLinks();
    if (!section->isLink()) {
        IConnector* connector = section->castToConnector();
        ILink* to = connector ? connector->toLink() : nullptr;
        return to && links.contains(to) ? to : nullptr;
    }
    ILink* link = section->castToLink();
    // For links A and B with a connector c from A to B, the answers are c after A, B after c and
    // null after B. A link listed twice is taken at its first place.
    const int i = links.indexOf(link);
    if (i < 0 || i + 1 >= links.size())
        return nullptr;
    ILink* next = links.at(i + 1);
    for (ISection* other : qAsConst(mSections))
        if (!other->isLink())
            if (IConnector* connector = other->castToConnector())
                if (connector->fromLink() == link && connector->toLink() == next)
                    return connector;
    return next;
}

QList<ILink*> RouteBandItem::sectionLinks() const
{
    QList<ILink*> links;
    for (ISection* section : qAsConst(mSections))
        if (section->isLink())
            if (ILink* link = section->castToLink())
                links.append(link);
    return links;
}

double RouteBandItem::highestSectionZ() const
{
    // Starting from 0 makes 0 the floor: sections at -3 and -1 give 0, not -1.
    double z = 0;
    for (ISection* section : qAsConst(mSections))
        z = std::max(z, section->v3z());
    return z;
}

void RouteBandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    rebuildBand();
    // The pieces are scene coordinates, so the item has to sit at the origin; left at a drag
    // offset of (30, 10), the band would be drawn that far from its road.
    setPos(0, 0);
}
