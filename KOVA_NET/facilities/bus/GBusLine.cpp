/*
 * Represents a bus line in the scene: joins the shapes of its route into one outline, gives access
 * to the values of its record, and keeps its stops in driving order. The record's link list is the
 * source of the route; buildPath() resolves it to link items, which links() hands out.
 * listGBusStation() likewise resolves the record's stops to station items, and nextStation() and
 * busStationOnLink() see just what it last listed. The item owns its record and the stops in it,
 * and draws nothing itself.
 */
#include "GBusLine.h"

#include <QMap>
#include <QSet>

#include <algorithm>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "Lane.h"
#include "LaneStretch.h"
#include "Link.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "Passenger.h"
#include "ScriptValueBounds.h"
#include "SpecialWords.h"

namespace busline {
// Index of the link id in the line's route, -1 when absent.
int routeIndex(const BusLine* line, long linkId)
{
    // The first match wins: in a route A, B, A the index of A is 0. Empty entries are skipped but
    // still count as places.
    for (int i = 0; i < line->mlLink.size(); ++i)
        if (line->mlLink.at(i) && line->mlLink.at(i)->linkID == linkId)
            return i;
    return -1;
}

// The lane connectors that carry a bus from `from` into `to`: those from the bus-only lanes,
// else all of the joining connector.
QList<GLaneConnector*> carryingLaneConnectors(GraphicsScene* scene, GLink* from, GLink* to)
{
    QList<GLaneConnector*> found;
    // buildPath() passes null when the next link of the route is not in the scene; scene and from
    // must not be null.
    if (!to)
        return found;
    const QString busOnly = gSpecialWords.getWord(QStringLiteral("公交专用道"));
    for (GLane* lane : from->mlGLane)
        if (lane->laneRecord() && lane->laneRecord()->actionType == busOnly)
            found += scene->findGLaneConnectorByFromGLaneAndToGLink(lane, to);
    if (found.isEmpty())
        if (GConnector* connector = scene->findGConnectorByTwoGLink(from, to))
            found = connector->gLaneConnectors();
    return found;
}
} // namespace busline

// Takes ownership of the record. The scene argument is ignored: buildPath(nullptr) falls back on
// gpScene, and without that the outline and the link list stay empty until buildPath() is called
// again.
GBusLine::GBusLine(BusLine* record, GraphicsScene*) : mpBusLine(record)
{
    setFlags(ItemIsSelectable);
    setZValue(-100000);
    buildPath(nullptr);
}

GBusLine::~GBusLine()
{
    // Clearing drops the pointers and deletes none of the objects; deleting passengers is the task
    // of releasePassenger().
    mlGBusStation.clear();
    mlBus.clear();
    mlBusWaiting.clear();
    mlGLink.clear();
    mhPassengerWaiting.clear();
    mhPassengerOnBus.clear();
    if (mpBusLine) {
        // A stop the removal of its station parked on the second list is this line's as well.
        QSet<BusStationLine*> stops(mpBusLine->mlStationLine.cbegin(), mpBusLine->mlStationLine.cend());
        stops.unite(QSet<BusStationLine*>(mpBusLine->mlStationLine2.cbegin(), mpBusLine->mlStationLine2.cend()));
        // The set holds a stop once even if it stands on both lists, so it is not deleted twice.
        // The record goes last because the lists are part of it.
        qDeleteAll(stops);
    }
    delete mpBusLine;
    mpBusLine = nullptr;
}

GBusLine* GBusLine::iToBusLine(IBusLine* line)
{
    // Another implementation of the interface gives null, so callers have to test the result.
    return line ? dynamic_cast<GBusLine*>(line) : nullptr;
}

// --- Outline ---

QPainterPath GBusLine::buildPath(GraphicsScene* scene)
{
    if (!scene)
        scene = gpScene;
    // The link items are rebuilt together with the outline, so after a change of the route links()
    // is out of date until this runs.
    mlGLink.clear();
    QPainterPath path;
    const int n = mpBusLine ? mpBusLine->mlLink.size() : 0;
    if (scene) {
        for (int i = 0; i < n - 1; ++i) {
            Link* record = mpBusLine->mlLink.at(i);
            GLink* link = record ? scene->findGLinkByLinkID(record->linkID) : nullptr;
            // The walk ends at the first link the scene does not have, but the last link is still
            // added below. For A, B, C with B missing, mlGLink becomes A, C, so its indexes need
            // not match those of the record's route.
            if (!link)
                break;
            mlGLink.append(link);
            path = path.united(link->shape());
            Link* nextRecord = mpBusLine->mlLink.at(i + 1);
            GLink* next = nextRecord ? scene->findGLinkByLinkID(nextRecord->linkID) : nullptr;
            for (GLaneConnector* glc : busline::carryingLaneConnectors(scene, link, next))
                path = path.united(glc->shape());
        }
        // The loop stops one short because it looks at pairs; the last link is added here, which
        // also covers a route of a single link.
        if (n > 0 && mpBusLine->mlLink.last())
            if (GLink* last = scene->findGLinkByLinkID(mpBusLine->mlLink.last()->linkID)) {
                mlGLink.append(last);
                path = path.united(last->shape());
            }
    }
    path.closeSubpath();
    // Qt must be told before the bounding rectangle changes, and boundingRect() is derived from
    // mPath, so this has to precede the assignment.
    prepareGeometryChange();
    mPath = path;
    return path;
}

QRectF GBusLine::boundingRect() const
{
    // A margin of one metre, converted to scene pixels, is added on each side.
    const double m = NetUnits::metresToPixels(1);
    return mPath.boundingRect().adjusted(-m, -m, m, m);
}

// Nothing is drawn here; the line becomes visible through the lane colours chosen in
// GLane::chooseBusLineColours().
void GBusLine::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

// --- Record ---

long GBusLine::id()
{
    return mpBusLine ? mpBusLine->busLineID : 0;
}

QString GBusLine::name()
{
    return mpBusLine ? mpBusLine->name : QString();
}

double GBusLine::length(UnitOfMeasure unit)
{
    if (!mpBusLine || mpBusLine->mlLink.isEmpty())
        return 0;
    double total = 0;
    const QList<Link*>& links = mpBusLine->mlLink;
    for (int i = 0; i + 1 < links.size(); ++i) {
        if (!links.at(i))
            continue;
        total += links.at(i)->length;
        if (!gpScene || !links.at(i + 1))
            continue;
        // The first connector from this link to the next one is added. Links of 100 and 50 joined
        // by a connector of 8 give 158; if no connector is found the links alone count.
        for (GConnector* connector : gpScene->mlGConnector) {
            if (connector->fromGLink() && connector->toGLink() && connector->fromGLink()->id() == links.at(i)->linkID &&
                connector->toGLink()->id() == links.at(i + 1)->linkID) {
                total += connector->length(Default);
                break;
            }
        }
    }
    if (links.last())
        total += links.last()->length;
    // The conversion is done once on the sum, so link and connector lengths must be added in the
    // same unit.
    return NetUnits::toUnit(total, unit);
}

int GBusLine::dispatchFreq()
{
    return mpBusLine ? mpBusLine->dischargeFreq : 0;
}

int GBusLine::dispatchStartTime()
{
    return mpBusLine ? mpBusLine->dischargeStartTime : 0;
}

int GBusLine::dispatchEndTime()
{
    return mpBusLine ? mpBusLine->dischargeEndTime : 0;
}

double GBusLine::desirSpeed(UnitOfMeasure unit)
{
    return mpBusLine ? NetUnits::toUnit(mpBusLine->desirSpeed, unit) : 0;
}

int GBusLine::passCountAtStartTime()
{
    return mpBusLine ? mpBusLine->passCountAtStartTime : 0;
}

QList<ILink*> GBusLine::links()
{
    QList<ILink*> result;
    for (GLink* link : mlGLink)
        result.append(link);
    return result;
}

QList<IBusStation*> GBusLine::stations()
{
    // Lists only when nothing is listed yet. A list that exists is returned as it is, so after a
    // change of stops listGBusStation() has to be called.
    if (mlGBusStation.isEmpty())
        listGBusStation();
    QList<IBusStation*> result;
    for (GBusStation* station : mlGBusStation)
        result.append(station);
    return result;
}

QList<IBusStationLine*> GBusLine::stationLines()
{
    QList<IBusStationLine*> result;
    // These are the record's stops in stored order, including one whose station is not in the
    // scene, which stations() leaves out.
    if (mpBusLine)
        for (BusStationLine* stop : mpBusLine->mlStationLine)
            result.append(stop);
    return result;
}

void GBusLine::setName(QString name)
{
    if (mpBusLine)
        mpBusLine->name = name;
}

void GBusLine::setDispatchFreq(int freq)
{
    // A refused value leaves the stored one unchanged; the other checked setters work the same
    // way.
    if (mpBusLine && ScriptValueBounds::setterTakes("IBusLine.setDispatchFreq", freq))
        mpBusLine->dischargeFreq = freq;
}

void GBusLine::setDispatchStartTime(int startTime)
{
    if (mpBusLine && ScriptValueBounds::setterTakes("IBusLine.setDispatchStartTime", startTime))
        mpBusLine->dischargeStartTime = startTime;
}

void GBusLine::setDispatchEndTime(int endTime)
{
    if (mpBusLine && ScriptValueBounds::setterTakes("IBusLine.setDispatchEndTime", endTime))
        mpBusLine->dischargeEndTime = endTime;
}

void GBusLine::setDesirSpeed(double desirSpeed, UnitOfMeasure unit)
{
    // A speed the next open would refuse is not taken, whoever calls (a plug-in, a script).
    if (mpBusLine && ScriptValueBounds::setterTakes("IBusLine.setDesirSpeed", desirSpeed, unit))
        mpBusLine->desirSpeed = NetUnits::fromUnit(desirSpeed, unit);
}

void GBusLine::setPassCountAtStartTime(int count)
{
    if (mpBusLine && ScriptValueBounds::setterTakes("IBusLine.setPassCountAtStartTime", count))
        mpBusLine->passCountAtStartTime = count;
}

QString GBusLine::specialApplication() const
{
    // An empty text stands for the default, so setting an empty text brings the default word back.
    if (!mpBusLine || mpBusLine->mText.isEmpty())
        return gNetWords[NetWord::BusLineDefaultApplication];
    return mpBusLine->mText;
}

void GBusLine::setSpecialApplication(const QString& text)
{
    if (mpBusLine)
        mpBusLine->mText = text;
}

// --- Stops ---

double GBusLine::stationDistance(long stationId)
{
    GBusStation* station = gpScene ? gpScene->findGBusStationByID(stationId) : nullptr;
    if (!station || !station->gLane() || !station->record())
        return 0;
    const QList<QPointF>* centre = station->gLane()->centerPoints();
    if (!centre || centre->isEmpty())
        return 0;
    // This is the straight distance from the lane's first centre point, not the way along the
    // lane. For a lane going 30 east and then 40 north, a station at its end gives 50, not 70.
    return QLineF(centre->first(), QPointF(station->record()->x, station->record()->y)).length();
}

void GBusLine::listGBusStation()
{
    // The list is replaced only when it changes: a run's resume lists again while the run's
    // manager may still read it.
    QList<GBusStation*> listed;
    if (mpBusLine && gpScene)
        listed = stationsAlongTheLine();
    if (listed != mlGBusStation)
        mlGBusStation = listed;
}

QList<GBusStation*> GBusLine::stationsAlongTheLine() const
{
    // The caller has to make sure that mpBusLine and gpScene are set, as listGBusStation() does.
    QList<GBusStation*> listed;
    QList<GBusStation*> found;
    for (BusStationLine* stop : mpBusLine->mlStationLine)
        if (GBusStation* station = stop ? gpScene->findGBusStationByID(stop->busStationID) : nullptr)
            found.append(station);
    // Following the route puts the stations in driving order and drops those on links outside it.
    // A link that occurs twice in the route lists its stations twice; the contains() test prevents
    // repeats within one visit only.
    for (Link* record : mpBusLine->mlLink) {
        if (!record)
            continue;
        QList<GBusStation*> onLink;
        for (GBusStation* station : found)
            if (station->gLink() && station->gLink()->id() == record->linkID && !onLink.contains(station))
                onLink.append(station);
        // Within a link the start distance decides, and stations at equal distances keep the order
        // of their stops.
        std::stable_sort(onLink.begin(), onLink.end(),
                         [](GBusStation* a, GBusStation* b) { return a->startDistance() < b->startDistance(); });
        listed += onLink;
    }
    return listed;
}

void GBusLine::sortGBusStation()
{
    if (!mpBusLine)
        return;
    QList<BusStationLine*>& stops = mpBusLine->mlStationLine;
    // Only stops of one line are ordered against each other: each line's stops are sorted
    // among the places its stops hold.
    QMap<long, QList<int>> placesByLine;
    for (int i = 0; i < stops.size(); ++i)
        if (stops.at(i))
            placesByLine[stops.at(i)->busLineID].append(i);
    for (const QList<int>& places : placesByLine) {
        QList<BusStationLine*> group;
        for (int i : places)
            group.append(stops.at(i));
        std::stable_sort(group.begin(), group.end(), [this](BusStationLine* a, BusStationLine* b) {
            // A stop whose link is not in the route has index -1 and sorts before the others.
            const int ia = busline::routeIndex(mpBusLine, a->linkID);
            const int ib = busline::routeIndex(mpBusLine, b->linkID);
            if (ia != ib)
                return ia < ib;
            return stationDistance(a->busStationID) < stationDistance(b->busStationID);
        });
        for (int k = 0; k < places.size(); ++k)
            stops[places.at(k)] = group.at(k);
    }
}

BusStationLine* GBusLine::busStationLine(GBusStation* station) const
{
    if (!station || !mpBusLine)
        return nullptr;
    for (BusStationLine* stop : mpBusLine->mlStationLine)
        if (stop && stop->busLineID == mpBusLine->busLineID && stop->busStationID == station->id())
            return stop;
    return nullptr;
}

QList<GBusStation*> GBusLine::busStationOnLink(GLink* link) const
{
    QList<GBusStation*> result;
    for (GBusStation* station : mlGBusStation)
        if (station->gLink() == link)
            result.append(station);
    return result;
}

GBusStation* GBusLine::nextStation(GBusStation* station) const
{
    // Null means either the last station or one that is not listed. For a station listed twice,
    // its first place decides.
    const int i = mlGBusStation.indexOf(station);
    if (i < 0 || i + 1 >= mlGBusStation.size())
        return nullptr;
    return mlGBusStation.at(i + 1);
}

ISection* GBusLine::nextRoad(ISection* section) const
{
    if (!section || !mpBusLine)
        return nullptr;
    if (section->gtype() == NetItemType::GLinkType) {
        GLink* link = GLink::iToGLink(section->castToLink());
        if (!link)
            return nullptr;
        const int i = busline::routeIndex(mpBusLine, link->id());
        // The route holds links only, so from a link the next road is the connector that leads to
        // the following link. At the end of the route, or when no such connector leaves the link,
        // there is none.
        if (i < 0 || i + 1 >= mpBusLine->mlLink.size() || !mpBusLine->mlLink.at(i + 1))
            return nullptr;
        const long nextId = mpBusLine->mlLink.at(i + 1)->linkID;
        for (GConnector* connector : link->mlToGConnector)
            if (connector->toGLink() && connector->toGLink()->id() == nextId)
                return connector;
        return nullptr;
    }
    if (section->gtype() == NetItemType::GConnectorType) {
        GConnector* connector = GConnector::iToGConnector(section->castToConnector());
        // A connector has one target link, so the route is not consulted here.
        return connector ? connector->toGLink() : nullptr;
    }
    return nullptr;
}

GLink* GBusLine::firstGLink() const
{
    if (!mpBusLine || mpBusLine->mlLink.isEmpty() || !mpBusLine->mlLink.first() || !gpScene)
        return nullptr;
    return gpScene->findGLinkByLinkID(mpBusLine->mlLink.first()->linkID);
}

// --- Passengers ---

QList<Passenger*> GBusLine::passengerOnStation(GBusStation* station) const
{
    BusStationLine* stop = busStationLine(station);
    if (!stop)
        return {};
    // Waiting passengers are kept under the id of the stop, not of the station, so each line's
    // passengers at a shared station can be told apart.
    return mhPassengerWaiting.values(stop->stationLineID);
}

void GBusLine::releasePassenger()
{
    for (SafeHash<long, Passenger*>* table : {&mhPassengerWaiting, &mhPassengerOnBus}) {
        for (long key : table->keys()) {
            // The entry is taken out of the table before its passengers are deleted, so the table
            // does not keep pointers to deleted objects.
            const QList<Passenger*> taken = table->takeAll(key);
            qDeleteAll(taken);
        }
    }
}

// --- Events ---

void GBusLine::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsObject::mousePressEvent(event);
}

void GBusLine::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}

QVariant GBusLine::itemChange(GraphicsItemChange change, const QVariant& value)
{
    return QGraphicsObject::itemChange(change, value);
}
