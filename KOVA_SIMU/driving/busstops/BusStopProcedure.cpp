// Bus stops: the path into, through and out of a bay station (toBusStation, outBusStation) and
// the stop procedure that closes a bus's sub-step: arrival, dwell while passengers alight and
// board, departure with the closed visit record and the next one. Runs on the worker thread of
// the bus; the line's passenger tables carry their own locks.
//
// Units: lengths in scene pixels (metre constants converted through the network scale), times
// of the visit records in ms of simulated time, dwell and per-person times in seconds.
#include "BusStopProcedure.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "BusLineSimulator.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GeometryTools.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KovaGlobals.h"
#include "NetUnits.h"
#include "Passenger.h"
#include "RunContext.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SpecialWords.h"
#include "Trace.h"

namespace vdbs {

using drivingshorthands::m2p;

bool isBay(GBusStation* station)
{
    return station && station->record() && station->record()->type == gSpecialWords.facilities.mBusBay;
}

// The vertex at i, held inside the polyline (which has at least one point).
QPointF vertexAt(const QList<QPointF>& points, int i)
{
    return points.at(std::clamp(i, 0, int(points.size()) - 1));
}

// Appends p unless it repeats the path's last point.
void appendPoint(QList<QPointF>& path, const QPointF& p)
{
    if (path.isEmpty() || QLineF(path.last(), p).length() > 1e-9)
        path.append(p);
}

void appendAll(QList<QPointF>& path, const QList<QPointF>& points)
{
    for (const QPointF& p : points)
        appendPoint(path, p);
}

// The curve between two points with the fixed arm of the bay paths (0.293 of their distance)
// and a step of 0.2 m.
QList<QPointF> bayCurve(const GeometryTools& geometry, QPointF before, QPointF from, QPointF to, QPointF after)
{
    QList<QPointF> curve;
    const double arm = 0.293 * QLineF(from, to).length();
    geometry.curvature(before, from, to, after, arm, curve, m2p(0.2));
    return curve;
}

// The exit of a bay path: from the point `from` on the bay polyline (on segment fromSegment)
// to the lane centre 10 m past the station's end. False when the lane ends before that point.
bool exitCurve(const GeometryTools& geometry, GBusStation* station, const QList<QPointF>& bay, const QPointF& from,
               int fromSegment, QList<QPointF>& path, int& exitSegment)
{
    GLane* lane = station->gLane();
    const QList<QPointF>* centre = lane->centerPoints();
    QPointF x;
    exitSegment = -1;
    if (!centre || centre->size() < 2 ||
        !lane->getPointAndIndexByDist(station->distance() + station->length() + m2p(10), x, exitSegment) ||
        exitSegment < 0)
        return false;
    appendAll(path, bayCurve(geometry, vertexAt(bay, fromSegment), from, x, vertexAt(*centre, exitSegment + 1)));
    return true;
}

// The path as a bay path of the given kind and tracing type; its one height (both indexes count
// vertices of the station lane: the bay polyline's own index would read past the lane's points).
busstops::BayPath bayPath(GBusStation* station, QList<QPointF>&& path, int kind, int bayIndex, int exitSegment,
                          int laneIndex, DrivingStates::TracingType tracingType, bool with3D)
{
    busstops::BayPath out;
    out.points = std::move(path);
    out.kind = kind;
    out.bayIndex = bayIndex;
    out.exitSegment = exitSegment;
    out.tracingType = tracingType;
    if (with3D)
        out.level = busstops::BusStopProcedure::bayPathHeight(station->gLane()->centerBreakPoint3Ds(), laneIndex,
                                                              exitSegment, out.height);
    return out;
}

IModelSimu* models()
{
    return RunContext::modelSimulator();
}

int roundUp(double seconds)
{
    return int(std::ceil(seconds));
}

} // namespace vdbs

// ---------------------------------------------------------------------------------------------
// Figures and heights
// ---------------------------------------------------------------------------------------------

busstops::BusStopProcedure::BusStopFigures
busstops::BusStopProcedure::busStopFigures(int onBoard, double leavingPercent, double outTimePerPerson, int waiting,
                                           double onTimePerPerson, double parkingTime)
{
    BusStopFigures f;
    onBoard = std::max(0, onBoard);
    const double share = std::isfinite(leavingPercent) ? onBoard * leavingPercent / 100 : 0;
    // Never more than are on board, and never a negative count.
    f.alighting = int(std::clamp(std::ceil(share), 0.0, double(onBoard)));
    f.alightingTime = f.alighting * outTimePerPerson;
    f.boarding = std::max(0, waiting);
    f.boardingTime = f.boarding * onTimePerPerson;
    f.dwell = parkingTime + std::max(f.alightingTime, f.boardingTime);
    return f;
}

bool busstops::BusStopProcedure::bayPathHeight(const QList<QVector3D>& lane3D, int indexA, int indexB, double& height)
{
    if (lane3D.isEmpty())
        return false;
    const int last = lane3D.size() - 1;
    const double a = lane3D.at(std::clamp(indexA, 0, last)).z();
    const double b = lane3D.at(std::clamp(indexB, 0, last)).z();
    height = (a + b) / 2;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Bay paths
// ---------------------------------------------------------------------------------------------

busstops::BayPath busstops::BusStopProcedure::bayPathInto(GBusStation* station, const BusOnLane& bus, bool with3D)
{
    GLane* lane = station ? station->gLane() : nullptr;
    if (!lane || !vdbs::isBay(station))
        return {};
    const GeometryTools& geometry = *bus.geometry;
    const double length = bus.length;
    const double front = bus.centreInRoad + length / 2;
    const double stationStart = station->distance();
    const double stationLength = station->length();
    // 1. Not once the front is within the station's last 8 m.
    if (front > stationStart + stationLength - vdbs::m2p(8))
        return {};
    if (station->bayCenterLine().isEmpty())
        station->buildCenterPoint();
    const QList<QPointF> bay = station->bayCenterLine();
    const QList<QPointF>* centre = lane->centerPoints();
    if (bay.size() < 2 || !centre || centre->size() < 2)
        return {};

    // 2. The current point on the lane.
    QPointF q;
    int qSegment = -1;
    if (!lane->getPointAndIndexByDist(bus.centreInRoad, q, qSegment) || qSegment < 0)
        return {};
    // 3. The entry point on the bay.
    QPointF r;
    int rSegment = -1;
    if (front > stationStart - vdbs::m2p(10)) {
        if (!geometry.getPointAndIndexByPointAndDist(bay.first(), 0.75 * length, bay, r, rSegment))
            rSegment = -1;
    } else {
        QPointF onLane;
        if (lane->getPointByDist(0.65 * length + bus.centreInRoad, onLane))
            geometry.getNearestProofFromPointToPoints(onLane, bay, r, rSegment, 0);
    }
    QPointF afterR;
    if (rSegment < 0) {
        // No entry point: the path aims at the bay's end.
        r = bay.last();
        afterR = bay.last();
        rSegment = bay.size() - 1;
    } else {
        afterR = vdbs::vertexAt(bay, rSegment + 1);
    }
    // 4. The entry curve.
    QList<QPointF> path;
    vdbs::appendAll(path, vdbs::bayCurve(geometry, vdbs::vertexAt(*centre, qSegment), q, r, afterR));

    // 5. The stopping point.
    double a = stationLength - vdbs::m2p(4);
    if (1.25 * length > a) {
        a = stationLength - 1.25 * length;
        if (a < 0)
            a = stationLength;
    }
    QPointF s;
    int sSegment = -1;
    if (!geometry.getPointAndIndexByPointAndDist(bay.first(), a, bay, s, sSegment) || sSegment < 0) {
        s = bay.last();
        sSegment = bay.size() - 2;
    }
    // A stopping point before the entry point would send the bus backwards: it stops where it
    // entered.
    const double rAlong = geometry.distToFirstPoint(r, bay);
    const double sAlong = geometry.distToFirstPoint(s, bay);
    if (rAlong >= 0 && sAlong >= 0 && sAlong < rAlong) {
        s = r;
        sSegment = std::min(rSegment, int(bay.size()) - 2);
    }
    // 6. The bay between them.
    for (int i = rSegment + 1; i <= sSegment && i < bay.size(); ++i)
        vdbs::appendPoint(path, bay.at(i));
    // 7. The exit curve.
    int xSegment = -1;
    if (!vdbs::exitCurve(geometry, station, bay, s, sSegment, path, xSegment))
        return {};
    // The whole path (in, through the bay and out) becomes the vehicle's trace.
    if (path.size() < 2)
        return {};
    return vdbs::bayPath(station, std::move(path), Trace::IntoBusStation, sSegment, xSegment, qSegment, BusBayPath,
                         with3D);
}

busstops::BayPath busstops::BusStopProcedure::bayPathOut(GBusStation* station, const BusOnLane& bus, bool with3D)
{
    GLane* lane = station ? station->gLane() : nullptr;
    if (!lane || !vdbs::isBay(station))
        return {};
    const GeometryTools& geometry = *bus.geometry;
    if (station->bayCenterLine().isEmpty())
        station->buildCenterPoint();
    const QList<QPointF> bay = station->bayCenterLine();
    if (bay.size() < 2)
        return {};
    QPointF start;
    int startSegment = -1;
    if (!geometry.getPointAndIndexByPointAndDist(bay.first(), station->length() - vdbs::m2p(2), bay, start,
                                                 startSegment) ||
        startSegment < 0) {
        start = bay.last();
        startSegment = bay.size() - 2;
    }
    QList<QPointF> path;
    int xSegment = -1;
    if (!vdbs::exitCurve(geometry, station, bay, start, startSegment, path, xSegment) || path.size() < 2)
        return {};
    QPointF atStart;
    int laneSegment = xSegment;
    lane->getPointAndIndexByDist(station->distance(), atStart, laneSegment);
    return vdbs::bayPath(station, std::move(path), Trace::OutOfBusStation, startSegment, xSegment, laneSegment,
                         BusBayExit, with3D);
}

// ---------------------------------------------------------------------------------------------
// The stop procedure
// ---------------------------------------------------------------------------------------------

busstops::BusStopProcedure::StopStep busstops::BusStopProcedure::serveStop(const BusAtStop& bus, Departure& departure)
{
    GBusLine* line = bus.line;
    GBusStation* station = mpStation;
    EnteringBusStation* visit = lastVisit();
    // 1. A bus standing at a station of its own lane, its centre more than half its length in.
    if (!line || !station || !visit)
        return StopStep::NotAtStop;
    if (station->laneNumber() != bus.laneNumber + 1)
        return StopStep::NotAtStop;
    if (bus.centreInRoad - station->distance() <= bus.length / 2)
        return StopStep::NotAtStop;
    BusStationLine* stop = line->busStationLine(station);
    if (!stop)
        return StopStep::NotAtStop;
    CustomerSimulator* plugin = bus.plugin;
    const double now = bus.nowMs;

    // 2. Arrival.
    if (visit->mState != 2) {
        if (visit->mpBusStation != station)
            return StopStep::NotAtStop;
        visit->mState = 2;
        visit->mArrivalTime = now;
        if (plugin)
            plugin->busOnArriving(bus.self, stop);
    }

    // 3. and 4. The counts, told every step of the dwell.
    QList<Passenger*>& onBoard = *bus.onBoard;
    QList<Passenger*> waiting = line->passengerOnStation(station);
    const BusStopFigures f = busStopFigures(onBoard.size(), stop->leavingPercent, stop->getOutTimePerson,
                                            waiting.size(), stop->getOnTimePerson, stop->parkingTime);
    const int alightingTime = vdbs::roundUp(f.alightingTime);
    const int boardingTime = vdbs::roundUp(f.boardingTime);
    if (plugin)
        plugin->busArriving(bus.self, stop, f.alighting, alightingTime, f.boarding, boardingTime);
    if (IModelSimu* model = vdbs::models())
        model->busArriving(bus.self, stop, f.alighting, alightingTime, f.boarding, boardingTime);

    // 5. The bus stays until the dwell has passed.
    if (now - visit->mArrivalTime < f.dwell * 1000)
        return StopStep::Dwelling;

    // 6. Departure.
    visit->mDwell = f.dwell;
    onBoard.erase(onBoard.begin(), onBoard.begin() + f.alighting);
    double totalWait = 0;
    for (const Passenger* passenger : qAsConst(waiting))
        totalWait += now - (passenger ? passenger->arrivalTime : now);
    visit->mTotalWait = totalWait;
    if (!waiting.isEmpty())
        visit->mAvgWait = totalWait / waiting.size();
    if (BusLineSimulator* lines = RunContext::busLines()) {
        lines->getOn(line, stop, waiting, bus.bus);
    } else {
        BusLineSimulator boarding;
        boarding.getOn(line, stop, waiting, bus.bus);
    }
    visit->mDepartureTime = now;
    visit->mBoardingCount = f.boarding;
    visit->mAlightingCount = f.alighting;
    departure = Departure{station, stop, f};
    return StopStep::Departing;
}

void busstops::BusStopProcedure::leaveStop(const BusAtStop& bus, const Departure& left)
{
    if (!left.stop)
        return;
    const BusStopFigures& f = left.figures;
    auto* next = new EnteringBusStation;
    next->mpBusStation = bus.line->nextStation(left.station);
    next->mLeaveTime = bus.nowMs;
    next->mState = vdbs::isBay(left.station) ? 0 : 1;
    next->mPassengerCount = bus.onBoard->size();
    if (IModelSimu* model = vdbs::models())
        model->busOnLeaving(bus.self, left.stop);
    if (bus.plugin)
        bus.plugin->busOnLeaving(bus.self, left.stop, f.alighting, vdbs::roundUp(f.alightingTime), f.boarding,
                                 vdbs::roundUp(f.boardingTime), next->mPassengerCount);
    addVisit(next);
}

bool busstops::BusStopProcedure::takeStationAhead(GBusLine* line, ISection* road, double distanceInRoad,
                                                  double halfLength)
{
    GLink* link = runimage::gLink(road);
    if (!line || !link) {
        setStation(nullptr);
        return false;
    }
    GBusStation* best = nullptr;
    double bestRest = 0;
    // The line's stations on the link as the run's image holds them, else as the line lists them.
    QList<GBusStation*> asked;
    const QVector<GBusStation*>* held = runimage::busStationsOn(line, road);
    if (!held)
        asked = line->busStationOnLink(link);
    auto each = [&](auto visit) {
        if (held)
            std::for_each(held->cbegin(), held->cend(), visit);
        else
            std::for_each(asked.cbegin(), asked.cend(), visit);
    };
    each([&](GBusStation* station) {
        const double rest = station->distance() + station->length() - distanceInRoad - halfLength;
        if (rest > 0.0001 && (!best || rest < bestRest)) {
            best = station;
            bestRest = rest;
        }
    });
    const bool lost = station() && !best;
    setStation(best);
    return lost;
}

double busstops::BusStopProcedure::distToGBusStation(double distanceInRoad, double halfLength) const
{
    if (!mpStation)
        return -1;
    return mpStation->distance() - distanceInRoad - halfLength;
}
