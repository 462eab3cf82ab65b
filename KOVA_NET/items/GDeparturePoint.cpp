/*
 * Edits the dispatch intervals of a departure record and shows the record as a band at the start
 * of its link. The times reported for the intervals are built by adding up their durations in list
 * order, so that order decides when each one begins. The band is computed from the link's break
 * points on each call, so it follows the link without being stored. The not-started list is
 * reached here through methods that take mLock, while the other run fields are used without it.
 */
#include "GDeparturePoint.h"

#include <QPainter>
#include <QPainterPath>

#include <mutex>

#include "DBTools.h"
#include "DeparturePoint.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "IdAllocator.h"
#include "ItemHooks.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "KovaNetGlobals.h"
#include "NetDisplayConfig.h"
#include "NetRunState.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "RandomNumber.h"

// The item becomes a child of the link and is given no position of its own, so its coordinates are
// the link's; shape() relies on this when it uses the link's break points unchanged. Destroying
// the link item also destroys this item, and with it the record.
GDeparturePoint::GDeparturePoint(GLink* link, DeparturePoint* record) : mpDeparturePoint(record), mpGLink(link)
{
    if (mpDeparturePoint && mpGLink)
        mpDeparturePoint->mpLink = mpGLink->mpLink;
    setFlags(ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    if (mpGLink) {
        setZValue(mpGLink->zValue() + 0.01);
        setParentItem(mpGLink);
    }
}

GDeparturePoint::~GDeparturePoint()
{
    delete mpDeparturePoint;
    mpDeparturePoint = nullptr;
}

// --- IDispatchPoint ---

long GDeparturePoint::id()
{
    return mpDeparturePoint ? mpDeparturePoint->departurePointID : 0;
}

QString GDeparturePoint::name()
{
    return mpDeparturePoint ? mpDeparturePoint->name : QString();
}

ILink* GDeparturePoint::link()
{
    return mpGLink;
}

long GDeparturePoint::addDispatchInterval(long vehiCompId, int interval, int vehiCount)
{
    long newId = 0;
    // The record is tested before an id is requested, so an item without a record uses up no id,
    // and a refused id leaves the list unchanged.
    if (!mpDeparturePoint || !IdAllocator::current().next(QStringLiteral("DepartureInterval"), newId) || newId <= 0)
        return 0;
    // Seconds count from 1, so the new interval starts one second after the summed durations:
    // after intervals of 600 and 300 the start is 901.
    int start = 1;
    for (const DepartureInterval& existing : qAsConst(mpDeparturePoint->mlInterval))
        start += existing.interval;
    DepartureInterval added;
    added.departureIntervalD = newId;
    added.startTime = start;
    added.interval = interval;
    added.vehiCount = vehiCount;
    added.vehiCons = VehicleComposition::findVcByCode(ghVehicleComposition, vehiCompId);
    mpDeparturePoint->mlInterval.append(added);
    return newId;
}

bool GDeparturePoint::updateDispatchInterval(long departureIntervald, int vehiCount, long vehiCompId)
{
    if (!mpDeparturePoint)
        return false;
    // The reference must be non-const: the first interval with this id is changed in place,
    // whereas a copy would leave the record as it was.
    for (DepartureInterval& interval : mpDeparturePoint->mlInterval) {
        if (interval.departureIntervalD != departureIntervald)
            continue;
        // Only the difference goes into the planned total, so it must be taken before the old
        // count is overwritten: going from 100 to 120 adds 20.
        mPlannedCount += vehiCount - interval.vehiCount;
        interval.vehiCount = vehiCount;
        // An id that the table lacks keeps the present composition, so a caller can change the
        // count alone.
        if (ghVehicleComposition.contains(vehiCompId))
            interval.vehiCons = ghVehicleComposition.value(vehiCompId);
        return true;
    }
    return false;
}

void GDeparturePoint::removeDispatchIntervals()
{
    if (mpDeparturePoint)
        mpDeparturePoint->mlInterval.clear();
}

QList<Online::DispatchInterval> GDeparturePoint::dispatchIntervals()
{
    QList<Online::DispatchInterval> answer;
    if (!mpDeparturePoint)
        return answer;
    // Times are rebuilt from the durations, not read from startTime. Durations of 600 and 300 give
    // 1 to 600 and 601 to 900; the end second is included, hence the minus 1 below.
    long previousTo = 0;
    for (const DepartureInterval& interval : qAsConst(mpDeparturePoint->mlInterval)) {
        Online::DispatchInterval out;
        out.departureIntervald = interval.departureIntervalD;
        out.dispatchId = mpDeparturePoint->departurePointID;
        out.fromTime = previousTo + 1;
        out.toTime = out.fromTime + interval.interval - 1;
        out.vehiCount = interval.vehiCount;
        out.vehiConsId = interval.vehiCons.vehicleConsCode;
        for (const VehicleConsDetail& detail : interval.vehiCons.mlDetail)
            out.mlVehicleConsDetail.append(Online::VehiComposition(detail.vehicleTypeCode, detail.proportion));
        previousTo = out.toTime;
        answer.append(out);
    }
    return answer;
}

QPolygonF GDeparturePoint::polygon()
{
    return shape().toFillPolygon();
}

GDeparturePoint* GDeparturePoint::iToGDeparturePoint(IDispatchPoint* point)
{
    // The answer is also null for an IDispatchPoint implemented by another class.
    return point ? dynamic_cast<GDeparturePoint*>(point) : nullptr;
}

// --- Simulation state ---

void GDeparturePoint::appendNotStarted(MemCache::MemNode<GVehicle>* node)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    mlNotStarted.append(node);
}

void GDeparturePoint::removeNotStarted(MemCache::MemNode<GVehicle>* node)
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    // Drops every entry of this node and does nothing when it is absent; the node itself is not
    // freed.
    mlNotStarted.removeAll(node);
}

int GDeparturePoint::notStartedCount() const
{
    // A shared lock lets several readers count at once while still keeping writers out.
    std::shared_lock<std::shared_mutex> lock(mLock);
    return mlNotStarted.size();
}

void GDeparturePoint::stopDeparture()
{
    // An id of 0 means no timer is running, and clearing the id below makes a second call
    // harmless. Qt requires a timer to be killed in the thread of its object.
    if (mTimerId != 0)
        killTimer(mTimerId);
    mTimerState = 0;
    mTimerId = 0;
}

long GDeparturePoint::getRandomNumber() const
{
    // Two calls with no change of mCreatedCount between them ask for the same position.
    long position = mCreatedCount;
    return gRandomNumberManager.mpVehiBaseInfoRandom->rand(position);
}

// --- Shape and drawing ---

QPainterPath GDeparturePoint::shape() const
{
    QPainterPath path;
    // The first segment of each side gives the direction, so both sides need two points; otherwise
    // the shape is empty.
    if (!mpGLink || mpGLink->mlLeftBreakPoint.size() < 2 || mpGLink->mlRightBreakPoint.size() < 2)
        return path;
    const QList<QPointF>& left = mpGLink->mlLeftBreakPoint;
    const QList<QPointF>& right = mpGLink->mlRightBreakPoint;
    const double one = NetUnits::metresToPixels(1);
    const double two = NetUnits::metresToPixels(2);
    QPolygonF band;
    // The corners run up the left side and back down the right one; listing both sides in the same
    // direction would make the outline cross itself.
    band << gGeometryTools.pointOnLine(left.at(0), left.at(1), one)
         << gGeometryTools.pointOnLine(left.at(0), left.at(1), two)
         << gGeometryTools.pointOnLine(right.at(0), right.at(1), two)
         << gGeometryTools.pointOnLine(right.at(0), right.at(1), one);
    // QPainterPath::addPolygon does not close the outline, so the first corner is repeated to get
    // the fourth edge drawn.
    band << band.first();
    path.addPolygon(band);
    return path;
}

QRectF GDeparturePoint::boundingRect() const
{
    // The margin leaves room for the pen, which is drawn half outside the shape. With an empty
    // shape a 4 m square around the origin remains.
    const double m = NetUnits::metresToPixels(2);
    return shape().boundingRect().adjusted(-m, -m, m, m);
}

void GDeparturePoint::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!NetworkSettings::ofOpenNetwork().display.detailVisible)
        return;
    // The plug-in draws only while the loaded network permits its drawing hooks.
    if (ItemPainting::paintedByPlugin(ItemHooks::pluginNet(), Type, id(), painter))
        return;
    // This test comes after the plug-in's turn, so a plug-in can still draw the point during a run
    // while the standard band is hidden.
    if (NetRunState::isRunning())
        return;
    const bool selected = isSelected();
    painter->setBrush(QBrush(selected ? Qt::yellow : Qt::white, Qt::SolidPattern));
    painter->setPen(QPen(QBrush(Qt::red), NetUnits::metresToPixels(selected ? 0.15 : 0.1), Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin));
    painter->drawPath(shape());
}
