/*
 * Keeps a route as sequences of links and derives its roads, length and shape from them. The
 * constructor only stores a non-empty sequence and sets the stacking height; buildRoadList and
 * buildLCS then fill the road list and the lane-connector store, and nextRoad and isInRouting
 * answer from the road list alone. buildLCS may shorten a sequence, so a road list built after it
 * has no gaps, while one built before keeps null entries. Lengths and the shape are worked out
 * from the sequences on request.
 */
#include "GRouting.h"

#include <QPainterPath>

#include <algorithm>

#include "DecisionPoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "LCStruct.h"
#include "Link.h"
#include "NetUnits.h"
#include "Routing.h"
#include "RoutingTools.h"

long GRouting::generId = GRouting::kGeneratedIdBase;

namespace {

// The first connector leaving a whose to link is b, or null.
GConnector* connectorBetween(GLink* a, GLink* b)
{
    if (!a || !b)
        return nullptr;
    for (GConnector* c : a->mlToGConnector)
        if (c->toGLink() == b)
            return c;
    return nullptr;
}

} // namespace

GRouting::GRouting(GDecisionPoint* point, OneRouting routing) : mpGDecisionPoint(point)
{
    if (!routing.mlLink.isEmpty()) {
        mlOneRouting.append(routing);
        mpEndGLink = routing.mlLink.last();
    }
    // The height starts at 1000000 and rises with the links and connectors passed: with a highest
    // z of 1000002 the route sits at 1000002.001, just above them. An empty route stays at
    // 1000000.001.
    double z = 1000000;
    for (const OneRouting& sequence : mlOneRouting) {
        for (int i = 0; i + 1 < sequence.mlLink.size(); ++i) {
            GLink* a = sequence.mlLink.at(i);
            GLink* b = sequence.mlLink.at(i + 1);
            z = std::max({z, a->zValue(), b->zValue()});
            if (GConnector* c = connectorBetween(a, b))
                z = std::max(z, c->zValue());
        }
    }
    setZValue(z + 0.001);
}

GRouting::~GRouting()
{
    releaseLCStruct();
    mlOneRouting.clear();
    mlRoad.clear();
}

GRouting* GRouting::iToGRouting(IRouting* routing)
{
    return routing ? dynamic_cast<GRouting*>(routing) : nullptr;
}

void GRouting::calcuShortestRouting(GLink* from, GLink* to, QList<OneRouting>& result)
{
    gRoutingTools.searchShortest(from, to, result);
}

// --- Roads and lane connectors ---

void GRouting::buildRoadList()
{
    mlRoad.clear();
    for (const OneRouting& sequence : mlOneRouting) {
        if (sequence.mlLink.isEmpty())
            continue;
        GLink* first = sequence.mlLink.first();
        // A sequence that starts on the link where the one before ended does not list it twice: A,
        // B followed by B, C gives A, connector, B, connector, C.
        if (mlRoad.isEmpty() || mlRoad.last() != static_cast<ISection*>(first))
            mlRoad.append(first);
        for (int i = 0; i + 1 < sequence.mlLink.size(); ++i) {
            GLink* b = sequence.mlLink.at(i + 1);
            // A missing connector is still appended, as null, which keeps links and connectors
            // alternating; nextRoad then gives null for the link before the gap.
            mlRoad.append(connectorBetween(sequence.mlLink.at(i), b));
            mlRoad.append(b);
        }
    }
}

void GRouting::buildLCS()
{
    // Entries are added to what the store already holds, so a rebuild needs releaseLCStruct first.
    for (OneRouting& sequence : mlOneRouting) {
        for (int i = 0; i + 1 < sequence.mlLink.size(); ++i) {
            GLink* a = sequence.mlLink.at(i);
            GConnector* c = connectorBetween(a, sequence.mlLink.at(i + 1));
            if (!c) {
                // For A, B, C, D without a connector from B to C, i is 1 and mid(0, 2) keeps A and
                // B. The entries made for A to B stay in the store, and the next sequence is still
                // handled.
                sequence.mlLink = sequence.mlLink.mid(0, i + 1); // the links passed, a included
                break;
            }
            for (GLaneConnector* glc : c->gLaneConnectors()) {
                auto* lcs = new LCStruct();
                lcs->laneID1 = glc->fromGLane() ? glc->fromGLane()->id() : 0;
                lcs->laneID2 = glc->toGLane() ? glc->toGLane()->id() : 0;
                mhLCStruct.insert(c->id(), lcs);
            }
        }
    }
}

void GRouting::releaseLCStruct()
{
    for (long key : mhLCStruct.keys())
        qDeleteAll(mhLCStruct.takeAll(key));
}

void GRouting::adjust()
{
    prepareGeometryChange();
}

// --- IRouting ---

long GRouting::deciPointId()
{
    DecisionPoint* record = mpGDecisionPoint ? mpGDecisionPoint->mpDecisionPoint : nullptr;
    return record ? record->deciPointID : 0;
}

QList<GLink*> GRouting::distinctLinks() const
{
    QList<GLink*> links;
    for (const OneRouting& sequence : mlOneRouting)
        for (GLink* link : sequence.mlLink)
            if (!links.contains(link))
                links.append(link);
    return links;
}

double GRouting::calcuLength(UnitOfMeasure unit)
{
    const QList<GLink*> links = distinctLinks();
    if (links.isEmpty())
        return 0;
    double sum = 0;
    GLink* first = links.first();
    // With the decision point on the first link, only the stretch from the point to the link's end
    // counts. For 80 px left there, a connector of 10 and a second link of 100, the sum is 190
    // before the conversion.
    if (mpGDecisionPoint && mpGDecisionPoint->mpGLink == first)
        sum += first->distToLastPoint(mpGDecisionPoint->scenePos());
    else
        sum += first->length(Default);
    for (int i = 1; i < links.size(); ++i) {
        GConnector* c = gpScene ? gpScene->findGConnectorByTwoGLink(links.at(i - 1), links.at(i)) : nullptr;
        // A gap makes the whole length 0, not the sum up to the gap.
        if (!c)
            return 0;
        sum += c->length(Default) + links.at(i)->length(Default);
    }
    return NetUnits::toUnit(sum, unit);
}

ISection* GRouting::nextRoad(ISection* section)
{
    const int i = mlRoad.indexOf(section);
    // indexOf gives -1 for a section not on the list, and -1 + 1 is index 0, the first road. For a
    // road listed twice the first place counts.
    if (mlRoad.size() >= 2 && i < mlRoad.size() - 1)
        return mlRoad.at(i + 1);
    return nullptr;
}

QList<ILink*> GRouting::getLinks()
{
    QList<ILink*> links;
    for (const OneRouting& sequence : mlOneRouting) {
        for (int i = 0; i < sequence.mlLink.size(); ++i) {
            GLink* link = sequence.mlLink.at(i);
            // Drops only the link shared by two adjoining sequences; unlike in distinctLinks, a
            // link passed again later stays in the list.
            if (i == 0 && !links.isEmpty() && links.last() == static_cast<ILink*>(link))
                continue;
            links.append(link);
        }
    }
    return links;
}

bool GRouting::isInRouting(ISection* section) const
{
    return mlRoad.contains(section);
}

bool GRouting::containsConnector(GConnector* connector) const
{
    if (!connector)
        return false;
    for (const OneRouting& sequence : mlOneRouting)
        if (sequence.mlLink.contains(connector->fromGLink()) && sequence.mlLink.contains(connector->toGLink()))
            return true;
    return false;
}

// --- Selection ---

void GRouting::selectGLinkAndGConnector(bool selected)
{
    mbSelected = selected;
    for (const OneRouting& sequence : mlOneRouting) {
        for (int i = 0; i + 1 < sequence.mlLink.size(); ++i) {
            GLink* a = sequence.mlLink.at(i);
            GLink* b = sequence.mlLink.at(i + 1);
            for (GLink* link : {a, b}) {
                link->mbRoutingSelected = selected;
                link->setCacheMode(NoCache);
            }
            GConnector* c = gpScene ? gpScene->findGConnectorByTwoGLink(a, b) : nullptr;
            if (!c)
                continue;
            const QList<LCStruct*> allowed = mhLCStruct.values(c->id());
            for (GLaneConnector* glc : c->gLaneConnectors()) {
                // No entries for this connector means no restriction: every one of its lane
                // connectors counts as used.
                bool used = allowed.isEmpty();
                for (const LCStruct* lcs : allowed)
                    if (glc->fromGLane() && glc->toGLane() && lcs->laneID1 == glc->fromGLane()->id() &&
                        lcs->laneID2 == glc->toGLane()->id())
                        used = true;
                glc->setCacheMode(NoCache);
                if (used) {
                    glc->setRoutingSelected(selected);
                    // The list tells which routes use the lane connector, not which are selected:
                    // deselecting keeps the route in it, and the test stops repeated calls from
                    // adding it twice.
                    if (!glc->mlGRouting.contains(this))
                        glc->mlGRouting.append(this);
                } else {
                    glc->setRoutingSelected(false);
                    glc->mlGRouting.removeAll(this);
                }
            }
        }
    }
}

// --- Records ---

Routing* GRouting::createRouting()
{
    auto* record = new Routing();
    record->routingID = mId;
    record->routingName = mName;
    record->mpDecisionPoint = mpGDecisionPoint ? mpGDecisionPoint->mpDecisionPoint : nullptr;
    for (const OneRouting& sequence : mlOneRouting) {
        if (sequence.mlLink.isEmpty())
            continue;
        QList<Link*> links;
        for (GLink* link : sequence.mlLink)
            links.append(link->mpLink);
        record->mllLink.append(links);
    }
    return record;
}

Routing* GRouting::getRouting()
{
    DecisionPoint* point = mpGDecisionPoint ? mpGDecisionPoint->mpDecisionPoint : nullptr;
    if (!point)
        return nullptr;
    // The id ties this object to its record. A record found is returned as it is, without copying
    // later changes of the route into it.
    for (Routing* record : point->mlRouting)
        if (record && record->routingID == mId)
            return record;
    // Must come before createRouting, which copies the name: id 1000001 without a name is recorded
    // as "1000001".
    if (mName.isEmpty())
        mName = QString::number(mId);
    Routing* record = createRouting();
    point->mlRouting.append(record);
    return record;
}

// --- Item ---

QPainterPath GRouting::shape() const
{
    QPainterPath path;
    if (mlOneRouting.isEmpty())
        return path;
    QPolygonF outline;
    for (int s = 0; s < mlOneRouting.size(); ++s) {
        const QList<GLink*>& links = mlOneRouting.at(s).mlLink;
        if (links.isEmpty())
            continue;
        GLink* first = links.first();
        // Only in the first sequence can the first link be replaced by its polygon from the
        // decision point on; later sequences start with the whole link.
        if (s == 0 && mpGDecisionPoint && mpGDecisionPoint->mpGLink == first)
            outline = outline.united(first->polygonFromDeciPoint(mpGDecisionPoint));
        else
            outline = outline.united(first->polygon());
        for (int i = 0; i + 1 < links.size(); ++i) {
            if (GConnector* c = connectorBetween(links.at(i), links.at(i + 1)))
                outline = outline.united(c->polygon());
            outline = outline.united(links.at(i + 1)->polygon());
        }
    }
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

QRectF GRouting::boundingRect() const
{
    const double m = NetUnits::metresToPixels(5);
    return shape().boundingRect().adjusted(-m, -m, m, m);
}

void GRouting::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}
