#include "ParkingManoeuvres.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaSimuGlobals.h"
#include "LaneStrip.h"
#include "ParkingDecisionStore.h"
#include "RoadsideParkingGarage.h"
#include "RunContext.h"
#include "SimulateConfiguration.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace parkingmanoeuvres {

namespace {

double gScale = 1.0; // metres per scene unit, taken at run start
long gRunSerial = 0; // raised at run start (no worker drives)

// The vehicle this thread last found left alone by the lane limits (no record it is steered by,
// no decision to queue, no in-lane region on its road), with what that was found from. The
// driving model asks the limits up to three times in one vehicle step (the closed lanes, the
// safety distance, each free lane change); between those calls nothing the finding read changes
// unless one of this model's hooks ran on the thread (a vehicle's record and decision change only
// in its own hooks, on the thread that drives it) or a store changed (each raises its change
// count; the in-lane regions and the tables change only between batches or runs). Every other
// hook raises hookCount, so the finding holds only for the same vehicle, run, batch and road with
// no hook run and no store changed in between. Plain data: the thread reaches it without a
// constructor call.
struct KeptLaneLimits
{
    quint64 hookCount = 0;       // raised by noteHook
    quint64 keptAtHook = 0;      // hookCount when the finding was kept
    IVehicle* vehicle = nullptr; // null: nothing kept
    long vehicleId = 0;
    long run = 0;
    long batch = 0;
    quint64 storeChanges = 0;    // the garage store's change count
    quint64 decisionChanges = 0; // the decision store's
    long road = 0;
};
thread_local KeptLaneLimits tKept;

// A hook that may change a vehicle's parking record or decision is running on this thread.
void noteHook()
{
    ++tKept.hookCount;
}

constexpr double k3Kmh2 = 0.6944444444444443; // (3 km/h)² in m²/s²
constexpr double k10Kmh2 = 7.716049382716049; // (10 km/h)²
constexpr double k30Kmh2 = 69.44444444444446; // (30 km/h)²
constexpr double k10Kmh = 2.7777777777777777; // m/s
constexpr double k5Kmh = 1.3888888888888888;  // m/s

// The two process-wide stores, taken once when the library is loaded: the hooks reach them
// with a load instead of a call per use.
RoadsideParkingGarageStore& gGarages = roadsideParkingGarageStore();
ParkingDecisionStore& gDecisions = parkingDecisionStore();

RoadsideParkingGarageStore& store()
{
    return gGarages;
}

// The stepping vehicle's record (RoadsideParkingGarageStore::recordOfStepping): read from the slot
// here when it holds one under the key, else asked of the store.
ParkingVehicleInfo* recordOf(IVehicle* v, bool waitingToo)
{
    const RoadsideParkingGarageStore& garages = store();
    void* kept = nullptr;
    if (GVehicle::modelSlotOf(v, garages.vehicleSlot(), garages.vehicleSlotKey(), kept)) {
        auto* record = static_cast<ParkingVehicleInfo*>(kept);
        return record && (waitingToo || record->state != 1) ? record : nullptr;
    }
    return garages.recordOfStepping(v, waitingToo);
}

// The simulated time of the batch, as the vehicles' steps read it (the run's clock taken for the
// batch; the live clock outside a run).
qint64 nowMs()
{
    return static_cast<qint64>(RunContext::simuTimeMs());
}

double metres(double sceneUnits)
{
    return sceneUnits * gScale;
}

VehicleDriving* driverOf(IVehicle* v)
{
    GVehicle* g = GVehicle::gvehileByInterface(v);
    return g ? g->driver() : nullptr;
}

double speed(IVehicle* v)
{
    return v->currSpeed() * gScale;
}

double xm(IVehicle* v)
{
    return metres(v->vehicleDriving()->currDistanceInRoad());
}

double halfLength(IVehicle* v)
{
    return metres(v->length()) / 2;
}

bool sameScaled(const QPointF& a, const QPointF& b)
{
    return int(a.x() * 100) == int(b.x() * 100) && int(a.y() * 100) == int(b.y() * 100);
}

ParkingRegion& regionOf(const ParkingVehicleInfo& r)
{
    return *r.garage->region()->record();
}

void setColour(IVehicle* v, const ParkingVehicleInfo& r)
{
    if (r.preReserved)
        return;
    if (r.state == 5)
        v->setColor(QStringLiteral("#AA0000"));
    else if (r.state == 9)
        v->setColor(QStringLiteral("#668800"));
}

void giveUp(ParkingVehicleInfo& r)
{
    r.state = 9;
    if (r.garage)
        r.garage->releaseStall(r);
}

// The trace along the given points, with the stall's height.
void layTrace(VehicleDriving* drv, const QList<QPointF>& points, double height, int kind, bool reverse)
{
    drv->setChangingTracingType(true);
    drv->initTrace();
    Trace& trace = drv->laneChanger().trace();
    trace.lay(kind, points, 0, 0);
    trace.setReversing(reverse);
    trace.levelAt(height);
}

// Metres of the trace still ahead of the vehicle.
double traceLeft(VehicleDriving* drv)
{
    const QList<QPointF>& points = drv->laneChanger().trace().points();
    double left = 0;
    for (int k = std::max(0, drv->laneChanger().traceSegment()); k + 1 < points.size(); ++k)
        left += QLineF(points.at(k), points.at(k + 1)).length();
    return metres(left - drv->laneChanger().distanceInTrace());
}

RoadsideParkingGarage* garageFor(const ParkingVehicleDecision* d)
{
    return d && d->parkingGarageID > 0 ? store().garageOfRegion(d->parkingGarageID) : nullptr;
}

QList<QSharedPointer<ParkingRoutingLink>> routeLinksOf(const ParkingVehicleDecision* d)
{
    if (d && d->point)
        if (const auto route = d->point->routing(d->parkingRoutingID))
            return route->links;
    return {};
}

// 6 to 15 m before the region: the window in which a stall is taken.
bool inReservationWindow(RoadsideParkingGarage* g, IVehicle* v)
{
    double e = 0;
    if (!g || !g->entryForRoad(v->roadId(), v->roadIsLink(), e))
        return false;
    const double f = xm(v) + halfLength(v) + 1.5;
    return 6 < e - f && e - f < 15;
}

void findStallForVehicle(IVehicle* v, const ParkingVehicleDecision* d)
{
    ParkingVehicleInfo info;
    RoadsideParkingGarage* g = garageFor(d);
    if (g && inReservationWindow(g, v))
        g->reserveStall(v, info);
    if (info.state == 2 || (info.state == 1 && d->parkingSelection == QueueAndWait)) {
        // A car draws its parking time once: one that waits for a stall searches again every step
        // and keeps the time it drew when it began to wait (each draw takes a share of the
        // distribution's quota from the cars that park).
        const ParkingVehicleInfo* waited = recordOf(v, true);
        if (waited && waited->state == 1 && !waited->preReserved)
            info.parkingTime = waited->parkingTime;
        else
            info.parkingTime = d->timeDis ? d->timeDis->draw() : 0;
        info.routeLinks = routeLinksOf(d);
        store().storeVehicleRecord(info);
    }
}

void preReserveForDecision(IVehicle* v, const ParkingVehicleDecision* d)
{
    RoadsideParkingGarage* g = garageFor(d);
    if (!g)
        return;
    ParkingVehicleInfo info;
    g->preReserveStall(v, info);
    info.routeLinks = routeLinksOf(d);
    store().storeVehicleRecord(info);
}

void startEntry(IVehicle* v, ParkingVehicleInfo& r)
{
    GParkingStall* s = r.stall;
    if (v->vehicleDriving()->laneNumber() != r.garage->region()->accessLane()) {
        giveUp(r);
        return;
    }
    VehicleDriving* drv = driverOf(v);
    if (!drv)
        return;
    QList<QPointF> points{v->pos()};
    points.append(s->entryPath());
    layTrace(drv, points, s->height(), 3, regionOf(r).parkingType == 2);
    if (r.state != 3)
        r.state = 4;
}

void approach(IVehicle* v, ParkingVehicleInfo& r)
{
    const ParkingRegion& region = regionOf(r);
    GParkingStall* s = r.stall;
    if (!s)
        return;
    const double p = s->record()->location;
    const double ext = s->extent();
    const double x = xm(v);
    const int access = r.garage->region()->accessLane();
    const int lane = v->vehicleDriving()->laneNumber();
    bool due = false;
    if (region.parkingType == 2) {
        if (ILane* l = v->lane()) {
            const QList<QPointF> centre = l->centerBreakPoints();
            if (!centre.isEmpty() && sameScaled(s->entryStart(), centre.last()))
                return;
        }
        if (v->roadId() != region.linkID)
            return;
        const double k = x - (p + ext + 3 + 0.1);
        if (0 < k && k < 0.5) {
            r.state = 3;
            r.blockStartTime = nowMs();
            due = true;
        } else if (k > -10 && lane != access) {
            giveUp(r);
            return;
        }
        if (x > p + ext + 10) {
            giveUp(r);
            return;
        }
        if (due)
            startEntry(v, r);
        return;
    }
    if (v->roadId() != region.linkID)
        return;
    const double k = p - 3 - x;
    if (region.menaValue > 0.01) {
        if (0 < k && k < 0.5) {
            r.state = 3;
            r.blockStartTime = nowMs();
            due = true;
        }
    } else {
        due = p - 3.5 < x && x < p - 3;
    }
    if (k < 10 && lane != access) {
        giveUp(r);
        return;
    }
    if (due) {
        startEntry(v, r);
        return;
    }
    if (x > p + ext)
        giveUp(r);
    else if (GLink* link = GLink::iToGLink(v->lane() ? v->lane()->link() : nullptr);
             link && x + 1.5 > metres(link->length()))
        giveUp(r);
}

// The nearest vehicle behind that is not itself parked, and the gap to it (scene units).
GVehicle* rearVehicleForExit(IVehicle* v, GParkingStall* s, double& gap)
{
    gap = 1000;
    GVehicle* self = GVehicle::gvehileByInterface(v);
    GLane* lane = self ? GLane::iToGLane(v->lane()) : nullptr;
    if (!lane)
        return nullptr;
    const QList<GVehicle*> list = RunContext::vehicles().lGVehicleInSameLane(lane);
    const int at = list.indexOf(self);
    double ownStart = v->vehicleDriving()->distToStartPoint(false, true);
    double acc = 0;
    double previous = ownStart;
    for (int i = at + 1; at >= 0 && i < list.size(); ++i) {
        GVehicle* c = list.at(i);
        const double pos = c->driver()->distToStartPoint(false, true);
        acc += previous - pos;
        previous = pos;
        auto record = store().recordOfOther(c, false);
        if (record && (record->state == 5 || record->state == 6))
            continue;
        gap = acc - v->length() / 2 - c->length() / 2;
        return c;
    }
    if (s->record()->location > 10)
        return nullptr;
    GVehicle* best = nullptr;
    double bestGap = 1e18;
    for (GLaneConnector* lc : s->upstreamLaneConnectors()) {
        const QList<GVehicle*> on = RunContext::vehicles().lGVehileInSameGLC(lc);
        double g = 0;
        GVehicle* c = nullptr;
        if (!on.isEmpty()) {
            c = on.first();
            g = c->driver()->distToEndpoint(false, true) + ownStart;
        } else if (lc->length() < 10 / gScale) {
            if (GLane* from = GLane::iToGLane(lc->fromLane())) {
                const QList<GVehicle*> up = RunContext::vehicles().lGVehicleInSameLane(from);
                if (!up.isEmpty()) {
                    c = up.first();
                    g = c->driver()->distToEndpoint(false, true) + lc->length() + ownStart;
                }
            }
        }
        if (c && g < bestGap) {
            bestGap = g;
            best = c;
        }
    }
    if (best)
        gap = bestGap - v->length() / 2 - best->length() / 2;
    return best;
}

void tryStartExit(IVehicle* v, ParkingVehicleInfo& r)
{
    GParkingStall* s = r.stall;
    GVehicle* self = GVehicle::gvehileByInterface(v);
    VehicleDriving* drv = self ? self->driver() : nullptr;
    if (!s || !drv)
        return;
    const ParkingRegion& region = regionOf(r);
    const QPointF e = s->exitEnd();
    const bool crossing = region.parkingType == 1 || region.arrangeType != 4;
    const double g = v->vehiDistFront();
    const double exitLength = s->exitLength();
    if (GVehicle* f = self->gvehicleFront()) {
        if (crossing && metres(g) < 3)
            return;
        if (QLineF(f->pos(), e).length() - f->length() / 2 - v->length() / 2 - 3 / gScale < exitLength)
            return;
        if (g < v->length())
            return;
    }
    double b = 0;
    if (GVehicle* rear = rearVehicleForExit(v, s, b)) {
        const double j = std::max(region.joinGap, 0.5);
        const double vb = speed(rear);
        if (crossing) {
            if (QLineF(rear->pos(), e).length() - rear->length() / 2 - v->length() / 2 - 2 / gScale < exitLength)
                return;
            if (b < 2 * v->length())
                return;
        }
        if (metres(b) < vb * j || metres(b) < 2)
            return;
    }
    const long n = v->currBatchNumber();
    r.exitCheckCount = n == r.lastExitCheckBatch + 1 ? r.exitCheckCount + 1 : 1;
    r.lastExitCheckBatch = n;
    if (r.exitCheckCount < 2)
        return;
    drv->stall().pullOut();
    r.state = 7;
    const QList<QPointF>& path = s->exitPath();
    layTrace(drv, path, s->height(), 4, region.parkingType == 1);
    if (!path.isEmpty()) {
        drv->setX(path.first().x());
        drv->setY(path.first().y());
        // Where the vehicle lands on its lane at the end of the path.
        if (GLane* lane = GLane::iToGLane(v->lane())) {
            QPointF foot;
            int segment = -1;
            gGeometryTools.getNearestProofFromPointToPoints(path.last(), lane->centerPoints(), foot, segment, 0);
            drv->laneChanger().trace().setTargetSegment(std::max(segment, 0));
        }
    }
}

// How a vehicle reacts to a parking vehicle directly ahead.
bool yieldToManoeuvre(IVehicle* v, double& acce, bool anyState, double limit)
{
    GVehicle* self = GVehicle::gvehileByInterface(v);
    GVehicle* f = self ? self->gvehicleFront() : nullptr;
    if (!f)
        return false;
    const auto q = store().recordOfOther(f, false);
    if (!q && !anyState)
        return false; // nothing to yield to
    const double vv = speed(v);
    const double gap = metres(QLineF(v->pos(), f->pos()).length() - f->length() / 2 - v->length() / 2) - 2;
    const double vf = speed(f);
    if (!q) {
        if (anyState && gap <= limit && vf < k10Kmh && gap < 0) {
            acce = -vv * vv / 0.02;
            return true;
        }
        return false;
    }
    const int state = q->state;
    if (!anyState && state != 3 && state != 4 && state != 7)
        return false;
    if (gap > limit)
        return false;
    if (vf < k10Kmh && gap < 0) {
        acce = -vv * vv / 0.02;
        return true;
    }
    GParkingStall* s = q->stall;
    if (!s)
        return false;
    const double halves = halfLength(v) + halfLength(f) + 2;
    if (state == 3 || state == 4) {
        const double g2 = metres(QLineF(v->pos(), s->entryStart()).length()) - halves;
        if (g2 < 0)
            acce = -vv * vv / 0.02;
        else if (g2 >= 10)
            return false;
        else
            acce = -vv * vv / (2 * g2);
        return true;
    }
    if (state == 7) {
        const double g3 = metres(QLineF(v->pos(), s->exitEnd()).length()) - halves;
        if (g3 < 0)
            acce = -vv * vv / 0.02;
        else if (g3 <= 3)
            acce = -vv * vv / (2 * g3);
        else
            acce = (k10Kmh2 - vv * vv) / (2 * g3);
        return true;
    }
    return false;
}

bool followEntryTrace(IVehicle* v, double& acce, double c)
{
    VehicleDriving* drv = driverOf(v);
    if (!drv || !recordOf(v, false))
        return false;
    const double vv = speed(v);
    const double t = traceLeft(drv);
    GVehicle* self = GVehicle::gvehileByInterface(v);
    GVehicle* f = self ? self->gvehicleFront() : nullptr;
    if (f && metres(v->vehiDistFront()) < 5 && !store().recordOfOther(f, false) && vv > speed(f)) {
        acce = -vv * vv / 0.2;
        return true;
    }
    if (t >= 6)
        acce = (c * c - vv * vv) / (2 * t);
    else if (t <= 1)
        acce = (1 - vv * vv) * 0.5;
    else
        acce = (c * c - vv * vv) * 0.5;
    return true;
}

bool onRouteLinks(const ParkingVehicleInfo& r, long linkId)
{
    for (const auto& l : r.routeLinks)
        if (l->linkID == linkId)
            return true;
    return false;
}

} // namespace

const ParkingVehicleDecision* steppingDecision(IVehicle* v)
{
    const ParkingDecisionStore& decisions = gDecisions;
    void* kept = nullptr;
    if (GVehicle::modelSlotOf(v, decisions.vehicleSlot(), decisions.vehicleSlotKey(), kept))
        return static_cast<const ParkingVehicleDecision*>(kept);
    return decisions.decisionOfStepping(v);
}

void beginRun()
{
    gScale = lanestrip::sceneScale();
    ++gRunSerial;
}

void runStateMachine(IVehicle* v, const ParkingVehicleDecision* d)
{
    noteHook();
    if (store().isEmpty())
        return;
    const bool onLink = v->roadIsLink();
    auto r = recordOf(v, true);
    if (r && !r->preReserved) {
        const qint64 now = nowMs();
        switch (r->state) {
        case 1:
            if (d)
                findStallForVehicle(v, d);
            break;
        case 2:
            if (onLink)
                approach(v, *r);
            break;
        case 3:
            if (onLink && (now - r->blockStartTime) / 1000 >= r->blockingTime)
                r->state = 4;
            break;
        case 5:
            if (onLink) {
                if (VehicleDriving* drv = driverOf(v))
                    drv->stall().pullIn();
                if ((now - r->parkStartTime) / 1000 >= r->parkingTime)
                    r->state = 6;
            }
            break;
        case 6:
            if (onLink)
                tryStartExit(v, *r);
            break;
        case 8:
            if (regionOf(*r).parkingType != 1 || (now - r->leaveTime) / 1000 >= r->blockingTime)
                r->state = 9;
            break;
        default:
            break;
        }
        setColour(v, *r);
        return;
    }
    RoadsideParkingGarage* g = garageFor(d);
    if (g && inReservationWindow(g, v)) {
        if (r) {
            GParkingStall* s = r->stall;
            if (!s || s->used()) {
                // No stall reserved, or the reserved one was taken directly by another vehicle.
                // Such a take counts the stall out of the unreserved ones a second time (the
                // reservation had counted it out already), so the reservation is given up here
                // and the count given back: the record took another stall or began to wait
                // (findStallForVehicle replaced it), or, when it does neither, it forgets the
                // stall and drives on, searching again while it is near the region. A record that
                // reserved no stall took nothing from the count and gives nothing back.
                RoadsideParkingGarage* reservedAt = r->garage;
                findStallForVehicle(v, d);
                ParkingVehicleInfo* now = recordOf(v, true);
                if (s && reservedAt && now) {
                    if (now->preReserved)
                        now->stall = nullptr;
                    reservedAt->addUnreserved(1);
                }
            } else {
                r->parkingTime = d->timeDis ? d->timeDis->draw() : 0;
                s->setUsed(true);
                r->garage->takeFree();
                r->preReserved = false;
                r->state = 2;
            }
        } else {
            findStallForVehicle(v, d);
        }
        return;
    }
    if (!r && g)
        preReserveForDecision(v, d);
}

namespace {

// A car decided for a region whose reservation found no stall: it queues there when it reaches
// the region, if its decision says to wait. (Only its own record is read: whether another car took
// a stall in this batch depends on the order of the workers.)
bool willQueue(IVehicle* v, const ParkingVehicleInfo& r)
{
    // A reserved stall another car has taken (its used flag: a reservation alone sets none) is no
    // stall of the car's own: it searches again at the region.
    const GParkingStall* stall = r.stall.load();
    if (r.state == 9 || (stall && !stall->used()))
        return false;
    const ParkingVehicleDecision* d = steppingDecision(v);
    return d && d->parkingSelection == QueueAndWait && d->parkingGarageID > 0;
}

} // namespace

bool calcParkingAcceleration(IVehicle* v, double& acce)
{
    noteHook();
    if (store().isEmpty())
        return false;
    const auto r = recordOf(v, true);
    const int state = r ? int(r->state) : -1;
    const double vv = speed(v);
    const double c = r && state != 0 && state != 9 ? regionOf(*r).parkingSpeed : k5Kmh;
    double entry = 0;
    const bool hasEntry = r && r->garage && r->garage->entryForRoad(v->roadId(), v->roadIsLink(), entry);
    const double m = entry - (xm(v) + halfLength(v) + 1.5);
    if (state == 1) {
        if (!hasEntry || m >= 30)
            return false;
        acce = m < 15 ? -vv * vv / 0.02 : (k30Kmh2 - vv * vv) / (2 * m);
        return true;
    }
    // A car decided to queue that has no stall of its own (willQueue) comes down to 30 km/h by 15 m
    // before the region: at full speed it could not stop within the stretch where a waiting car
    // takes a freed stall (6 to 15 m before the region), would stand beyond it and hold the
    // access lane for good.
    if (state == 0 && r->preReserved && hasEntry && 15 <= m && m < 50 && willQueue(v, *r)) {
        const double a = (k30Kmh2 - vv * vv) / (2 * std::max(m - 15, 0.5));
        if (a < 0) {
            acce = a;
            return true;
        }
    }
    if (state == 3 || state == 5 || state == 6 || state == 8) {
        acce = -vv * vv / 0.02;
        return true;
    }
    if (state == 2 && r->stall) {
        const ParkingRegion& region = regionOf(*r);
        if (hasEntry && 10 < m && m < 20) {
            const double a = (k30Kmh2 - vv * vv) / (2 * m - 10);
            if (acce > a) {
                acce = a;
                return true;
            }
        }
        GParkingStall* s = r->stall;
        if (!v->roadIsLink() && region.parkingType != 2) {
            ILaneConnector* lc = v->laneConnector();
            ILane* to = lc ? lc->toLane() : nullptr;
            if (to && to->link() && to->link()->id() == region.linkID &&
                to->number() == r->garage->region()->accessLane()) {
                const QList<QPointF> centre = to->centerBreakPoints();
                if (!centre.isEmpty()) {
                    const double g = sameScaled(s->entryStart(), centre.first())
                                         ? -0.1
                                         : metres(QLineF(s->entryStart(), centre.first()).length()) - 0.5;
                    const double h = metres(v->vehicleDriving()->distToEndpoint(false, true));
                    if (g < 0 && region.menaValue > 0.01 && h < 0.68) {
                        acce = (k3Kmh2 - vv * vv) * 0.5;
                        return true;
                    }
                    if (h < 10) {
                        acce = (k10Kmh2 - vv * vv) * 0.5;
                        return true;
                    }
                }
            }
        }
        if (v->roadIsLink() && v->roadId() == region.linkID) {
            const double p = s->record()->location;
            const double ext = s->extent();
            const double x = xm(v);
            const bool blocking = region.parkingType != 2 && region.menaValue > 0.01;
            const double target = region.parkingType == 2 ? p + ext + 3 + 0.5 - x : p - 3 - 0.15 - x;
            if (region.parkingType == 2 || blocking) {
                if (target < 0)
                    return yieldToManoeuvre(v, acce, blocking, 1000);
                if (target < 0.68) {
                    acce = (k3Kmh2 - vv * vv) * 0.5;
                    return true;
                }
            } else if (target >= 0 && target < 0.68) {
                acce = (k3Kmh2 - vv * vv) * 0.5;
                return true;
            }
            if (yieldToManoeuvre(v, acce, blocking, target))
                return true;
            if (target < 10) {
                acce = (k10Kmh2 - vv * vv) * 0.5;
                return true;
            }
            // The vehicle brakes no harder than it can: it slows down along the curve that
            // reaches 10 km/h 10 m before its stop point, else it would pass the stall.
            if (target < 60) {
                const double a = (k10Kmh2 - vv * vv) / (2 * (target - 10) + 0.01);
                if (a < acce) {
                    acce = a;
                    return true;
                }
            }
        }
    }
    VehicleDriving* drv = driverOf(v);
    const int kind = drv ? int(drv->laneChanger().trace().kind()) : 0;
    if (kind == 3)
        return followEntryTrace(v, acce, c);
    if (kind == 4 && r) {
        const double d4 = traceLeft(drv);
        if (d4 > 0.01)
            acce = (c * c - vv * vv) * 0.5;
        else if (regionOf(*r).parkingType == 1)
            acce = -vv * vv / 0.2;
        return true;
    }
    return yieldToManoeuvre(v, acce, state == 4, 1000);
}

ILaneConnector* parkingLaneConnector(IVehicle* v, ILaneConnector* offered)
{
    noteHook();
    if (store().isEmpty() || !offered)
        return offered;
    const auto r = recordOf(v, true);
    if (!r || r->state == 9 || !onRouteLinks(*r, v->roadId()))
        return offered;
    ILane* to = offered->toLane();
    if (to && to->link() && onRouteLinks(*r, to->link()->id()))
        return offered;
    ILane* from = offered->fromLane();
    ILink* fromLink = from ? from->link() : nullptr;
    ILane* current = v->lane();
    if (!fromLink || !current)
        return offered;
    for (IConnector* c : fromLink->toConnectors())
        for (ILaneConnector* lc : c->laneConnectors())
            if (lc->fromLane() && lc->fromLane()->id() == current->id() && lc->toLane() && lc->toLane()->link() &&
                onRouteLinks(*r, lc->toLane()->link()->id()))
                return lc;
    return offered;
}

namespace {

// The limits of a vehicle on a link that the model steers or that nears an in-lane region.
LaneLimits limitsNear(IVehicle* v, RoadsideParkingGarageStore& garages, long road, const ParkingVehicleInfo* r,
                      const ParkingVehicleDecision* d, bool steered, bool queueing)
{
    LaneLimits limits;
    ILane* ownLane = v->lane();
    ILink* link = ownLane ? ownLane->link() : nullptr;
    if (!link)
        return limits;
    const double front = xm(v) + halfLength(v);
    // The lanes of in-lane regions whose stretch (51.5 m before to 3.5 m after) holds the front.
    const InLaneRegionsOnLink* inLane = garages.inLaneRegionsOn(road);
    const auto covers = [front](const std::vector<InLaneRegionPlace>& places) {
        for (const InLaneRegionPlace& p : places) {
            if (!(p.location - 51.5 < front))
                return false; // the rest lie further on
            if (front < p.location + p.length + 3.5)
                return true;
        }
        return false;
    };
    const auto laneCovered = [&](int lane) {
        return inLane && std::size_t(lane) < inLane->byLane.size() && covers(inLane->byLane[std::size_t(lane)]);
    };
    bool anyCovered = false;
    if (inLane) {
        anyCovered = std::any_of(inLane->byLane.cbegin(), inLane->byLane.cend(), covers);
        for (const InLaneRegionPlace& p : inLane->outsideLanes)
            anyCovered = anyCovered || (p.location - 51.5 < front && front < p.location + p.length + 3.5);
    }
    const QMap<qint64, QList<int>>* closed = nullptr;
    qint64 regionLink = 0;
    if (steered) {
        closed = &r->garage->closedLanesByLink();
        regionLink = regionOf(*r).linkID;
    } else if (queueing) {
        if (RoadsideParkingGarage* g = garageFor(d)) {
            closed = &g->closedLanesByLink();
            regionLink = g->region()->record()->linkID;
        }
    }
    const auto l = closed ? closed->constFind(road) : QMap<qint64, QList<int>>::const_iterator();
    if (closed && l != closed->constEnd()) {
        for (int i = 0; i < link->laneCount(); ++i)
            if (l.value().contains(i) || laneCovered(i))
                limits.closed.append(i);
        limits.roadId = road;
        limits.safeDistance = road != regionLink ? 20 / gScale : 0;
        return limits;
    }
    if (anyCovered) {
        for (int i = 0; i < link->laneCount(); ++i)
            if (laneCovered(i))
                limits.closed.append(i);
        limits.safeDistance = 0;
        limits.roadId = road;
    }
    return limits;
}

} // namespace

LaneLimits laneLimits(IVehicle* v)
{
    RoadsideParkingGarageStore& garages = store();
    if (garages.isEmpty() || !v->roadIsLink())
        return LaneLimits();
    const long road = v->roadId();
    const long id = v->id();
    const ParkingDecisionStore& decisions = gDecisions;
    KeptLaneLimits* kept = &tKept;
    const long batch = v->currBatchNumber();
    const quint64 storeChanges = garages.changeCount();
    const quint64 decisionChanges = decisions.changeCount();
    if (kept->vehicle == v && kept->keptAtHook == kept->hookCount && kept->vehicleId == id && kept->road == road &&
        kept->batch == batch && kept->run == gRunSerial && kept->storeChanges == storeChanges &&
        kept->decisionChanges == decisionChanges)
        return LaneLimits();
    const ParkingVehicleInfo* r = recordOf(v, true);
    const ParkingVehicleDecision* d = r ? nullptr : steppingDecision(v);
    const bool queueing = !r && d && d->parkingSelection == QueueAndWait && d->parkingGarageID > 0;
    const bool steered = r && r->state != 9 && r->stall && r->garage;
    if (steered || queueing || garages.hasInLaneRegionOn(road))
        return limitsNear(v, garages, road, r, d, steered, queueing);
    // A vehicle the model does not steer keeps out of in-lane regions only: none on this road.
    kept->keptAtHook = kept->hookCount;
    kept->vehicle = v;
    kept->vehicleId = id;
    kept->run = gRunSerial;
    kept->batch = batch;
    kept->storeChanges = storeChanges;
    kept->decisionChanges = decisionChanges;
    kept->road = road;
    return LaneLimits();
}

QList<int> closedLanes(IVehicle* v)
{
    const LaneLimits limits = laneLimits(v);
    return limits.roadId == v->roadId() ? limits.closed : QList<int>();
}

bool laneChangeSafeDistance(IVehicle* v, double& dist)
{
    const LaneLimits limits = laneLimits(v);
    if (limits.roadId < 0 || limits.roadId != v->roadId())
        return false;
    dist = limits.safeDistance;
    return true;
}

void blockFreeLaneChange(IVehicle* v, bool toLeft, bool& ok)
{
    const LaneLimits limits = laneLimits(v);
    if (limits.roadId < 0 || limits.roadId != v->roadId())
        return;
    const int n = v->vehicleDriving()->laneNumber();
    if (limits.closed.contains(toLeft ? n + 1 : n - 1))
        ok = false;
}

bool endOfTrace(IVehicle* v)
{
    noteHook();
    const auto r = store().isEmpty() ? nullptr : recordOf(v, false);
    VehicleDriving* drv = driverOf(v);
    if (!r || !drv)
        return true;
    const QList<QPointF>& points = drv->laneChanger().trace().points();
    switch (r->state) {
    case 7:
        r->state = 8;
        r->garage->releaseStall(*r);
        r->leaveTime = nowMs();
        drv->laneChanger().trace().setReversing(false);
        return true;
    case 4:
        r->state = 5;
        r->parkStartTime = nowMs();
        [[fallthrough]];
    case 5:
    case 6: // waiting for a gap: still in the stall
        if (!points.isEmpty()) {
            drv->setX(points.last().x());
            drv->setY(points.last().y());
        }
        return false;
    default:
        return true;
    }
}

bool reverseAngle(IVehicle* v, double& angle)
{
    VehicleDriving* drv = driverOf(v);
    if (!drv || store().isEmpty())
        return false;
    const int kind = drv->laneChanger().trace().kind();
    if (kind != 3 && kind != 4)
        return false;
    const auto r = recordOf(v, true);
    if (!r)
        return false;
    const int type = regionOf(*r).parkingType;
    if ((kind == 3 && type == 2) || (kind == 4 && type == 1)) {
        drv->laneChanger().trace().setReversing(true);
        angle += 180;
        return true;
    }
    drv->laneChanger().trace().setReversing(false);
    return false;
}

void enterAtLaneStart(IVehicle* v, ILaneObject*, ILaneObject* to)
{
    noteHook();
    if (!to || store().isEmpty())
        return;
    const auto r = recordOf(v, true);
    if (!r || r->state != 2 || r->preReserved || !r->stall)
        return;
    const ParkingRegion& region = regionOf(*r);
    ILane* lane = to->castToLane();
    if (!lane || r->stall->record()->location > 6.6 || region.parkingType == 2 || !lane->link() ||
        lane->link()->id() != region.linkID || lane->number() != r->garage->region()->accessLane())
        return;
    const QList<QPointF> centre = lane->centerBreakPoints();
    if (centre.isEmpty())
        return;
    const QPointF start = r->stall->entryStart();
    const double g = sameScaled(start, centre.first()) ? -0.1 : metres(QLineF(start, centre.first()).length()) - 0.5;
    if (g >= 0)
        return;
    if (region.menaValue > 0.01) {
        r->state = 3;
        r->blockStartTime = nowMs();
    }
    startEntry(v, *r);
}

bool enterAtRoadEnd(IVehicle* v, bool& ok)
{
    noteHook();
    if (store().isEmpty() || !v->roadIsLink())
        return false;
    const auto r = recordOf(v, true);
    if (!r || r->state != 2 || r->preReserved || !r->stall)
        return false;
    const ParkingRegion& region = regionOf(*r);
    ILane* lane = v->lane();
    GParkingStall* s = r->stall;
    VehicleDriving* drv = driverOf(v);
    if (region.parkingType != 2 || !lane || !drv || !lane->link() || lane->link()->id() != region.linkID ||
        lane->number() != r->garage->region()->accessLane() ||
        !(metres(lane->length()) - s->record()->location - s->extent() < 6.6))
        return false;
    r->state = 3;
    r->blockStartTime = nowMs();
    layTrace(drv, s->entryPath(), s->height(), 3, false);
    if (!s->entryPath().isEmpty()) {
        drv->setX(s->entryPath().first().x());
        drv->setY(s->entryPath().first().y());
    }
    ok = false;
    return true;
}

} // namespace parkingmanoeuvres
