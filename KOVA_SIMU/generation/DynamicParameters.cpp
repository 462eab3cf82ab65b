#include "DynamicParameters.h"

#include <QDateTime>
#include <cmath>

#include "DecisionPoint.h"
#include "DepartureGeneration.h"
#include "DeparturePoint.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SignalContralSimulator.h"
#include "SimulateConfiguration.h"

namespace {

long long wholeSeconds(qint64 msecs)
{
    return static_cast<long long>(std::floor(msecs / 1000.0));
}

int ceilToInt(double value)
{
    return static_cast<int>(std::ceil(value));
}

// A new interval of route shares ending at end (run-relative s): one ratio for every listed
// routing the scene holds.
RoutingFlowByInterval* makeFlowInterval(const QList<Online::RoutingFlowRatio>& shares, long start, long end,
                                        bool catchAll)
{
    auto* interval = new RoutingFlowByInterval;
    interval->endTime = static_cast<int>(end);
    for (const Online::RoutingFlowRatio& share : shares) {
        if (!runimage::routingById(share.routingID))
            continue;
        auto* ratio = new RoutingFLowRatio;
        ratio->RoutingFLowRatioID = 0;
        ratio->routingID = share.routingID;
        ratio->startDateTime = start;
        ratio->endDateTime = end;
        ratio->ratio = catchAll ? 1.0 : share.ratio;
        ratio->mRunTimeVehiCount = 0;
        interval->mlRatio.append(ratio);
    }
    return interval;
}

// Applies one dispatch entry to a departure point's intervals (times of the entry and, after the
// point's first change, of the intervals in seconds of the day).
void applyDispatch(GDeparturePoint* point, const Online::DispatchInterval& p, long long B, long long N)
{
    QList<DepartureInterval>& L = point->mpDeparturePoint->mlInterval;
    // 1. The first change makes the intervals' starts seconds of the day and drops those that
    // have not begun yet.
    if (!point->isDynaSetted()) {
        point->setDynaSetted(true);
        for (int i = L.size() - 1; i >= 0; --i) {
            if (L.at(i).startTime + B > N)
                L.removeAt(i);
            else
                L[i].startTime = static_cast<int>(L.at(i).startTime + B);
        }
    }
    // 2. Behind the interval that holds the present, intervals reaching past the entry go.
    int holding = -1;
    for (int i = 0; i < L.size(); ++i)
        if (L.at(i).startTime + L.at(i).interval >= N) {
            holding = i;
            break;
        }
    if (holding >= 0)
        for (int i = L.size() - 1; i > holding; --i)
            if (L.at(i).startTime + L.at(i).interval > p.toTime)
                L.removeAt(i);
    // 3. Already applied (or over).
    if (!L.isEmpty() && (p.fromTime <= L.last().startTime || p.toTime < N))
        return;

    // 4. The new interval from now to the entry's end.
    DepartureInterval added;
    added.startTime = static_cast<int>(N);
    added.interval = static_cast<int>(p.toTime - N + 1);
    const double span = static_cast<double>(p.toTime - p.fromTime + 1);
    long id = 0;
    if (!L.isEmpty()) {
        if (L.last().startTime < N) {
            int carry = 0;
            const DepartureInterval& before = L.last();
            if (before.startTime + before.interval < N) {
                // A gap without vehicles up to now.
                DepartureInterval gap;
                gap.departureIntervalD = before.departureIntervalD + 1;
                gap.startTime = before.startTime + before.interval;
                gap.interval = static_cast<int>(N - gap.startTime);
                gap.vehiCount = 0;
                L.append(gap);
            } else {
                // The running interval ends now; what it has not sent yet carries over.
                DepartureInterval& cut = L.last();
                const double oldDuration = cut.interval;
                cut.interval = static_cast<int>(N - cut.startTime);
                int count = (point->mCreatedCount - point->mPlannedCount) + cut.vehiCount;
                if (count < 1)
                    count = oldDuration > 0 ? ceilToInt(cut.interval / oldDuration * cut.vehiCount) : 0;
                if (cut.vehiCount - count >= 0)
                    carry = cut.vehiCount - count;
                cut.vehiCount = count;
            }
            id = L.last().departureIntervalD + 1;
            added.vehiCount = point->mCreatedCount > point->mPlannedCount
                                  ? 0
                                  : ceilToInt((p.toTime - N + 1) / span * p.vehiCount) + carry;
        }
    } else {
        if (N < B) {
            id = 1;
        } else {
            DepartureInterval opening;
            opening.departureIntervalD = 1;
            opening.startTime = static_cast<int>(B);
            opening.interval = static_cast<int>(N - B + 1);
            opening.vehiCount = 0;
            L.append(opening);
            id = 2;
        }
        added.vehiCount = ceilToInt((p.toTime - N) / span * p.vehiCount);
    }

    // 5. Its composition: the next code after the last interval's, the entry's types in order.
    if (id > 0) {
        const long code = L.isEmpty() ? 1 : L.last().vehiCons.vehicleConsCode + 1;
        added.departureIntervalD = id;
        added.vehiCons.vehicleConsCode = code;
        added.vehiCons.name = QString::number(code);
        for (const Online::VehiComposition& type : p.mlVehicleConsDetail) {
            VehicleConsDetail detail;
            detail.vehicleConsCode = code;
            detail.vehicleTypeCode = type.vehiTypeCode;
            detail.proportion = type.proportion;
            added.vehiCons.mlDetail.append(detail);
        }
        L.append(added);
    }
    // The point's totals follow its new intervals.
    DepartureGeneration::recomputeTotals(point);
}

// Applies one flow-ratio entry to a decision point's intervals.
void applyFlowRatio(GDecisionPoint* point, const Online::DecipointFlowRatioByInterval& p, long long B, long long N)
{
    QList<RoutingFlowByInterval*>& L = point->mpDecisionPoint->mlFlowInterval;
    auto removeAt = [&L](int i) { delete L.takeAt(i); };
    if (!point->isDynaSetted()) {
        // 1. Intervals that have ended keep their end (made a second of the day); behind one that
        // has not, the following interval goes. The first interval is not visited.
        point->setDynaSetted(true);
        if (L.size() >= 2)
            for (int i = L.size() - 1; i >= 1; --i) {
                if (L.at(i)->endTime + B < N)
                    L.at(i)->endTime = static_cast<int>(L.at(i)->endTime + B - 1);
                else if (i != L.size() - 1)
                    removeAt(i + 1);
            }
    } else {
        // 2. Everything after the first interval that ends after now goes (all without one).
        int keep = -1;
        for (int i = 0; i < L.size(); ++i)
            if (L.at(i)->endTime + B - 1 > N) {
                keep = i;
                break;
            }
        while (L.size() > keep + 1)
            removeAt(L.size() - 1);
    }
    // 3. The last interval ends now.
    if (!L.isEmpty()) {
        L.last()->endTime = static_cast<int>(N - B);
        if (N - B == 1)
            removeAt(0);
    }
    // Intervals that already reach the entry's end need nothing new.
    if (!L.isEmpty() && L.last()->endTime >= p.endDateTime)
        return;
    // 5. Without intervals, one with equal shares up to now.
    if (L.isEmpty())
        L.append(makeFlowInterval(p.mlRoutingFlowRatio, 1, static_cast<long>(N - B), true));
    // 6. The new shares from the next second on, as long as the entry's interval.
    const long lastEnd = L.last()->endTime;
    const long end = p.endDateTime + 1 + lastEnd - p.startDateTime;
    if (end > lastEnd)
        L.append(makeFlowInterval(p.mlRoutingFlowRatio, lastEnd + 1, end, false));
}

} // namespace

DynamicParameters::TimeBase DynamicParameters::timeBase(qint64 nowMSecsSinceEpoch, const SimulateConfiguration& config)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMSecsSinceEpoch).date();
    const qint64 midnight = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 start = config.startMSecsSinceEpoch();
    TimeBase time;
    time.runStart = wholeSeconds(start - midnight);
    time.now = wholeSeconds(start + static_cast<qint64>(config.simuTimeIntervalWithAcceMutiples()) - midnight);
    return time;
}

bool DynamicParameters::reSetDispatchParameters(const QList<Online::DispatchInterval>& params, const TimeBase& time)
{
    bool changed = false;
    for (const Online::DispatchInterval& p : params) {
        // An entry that ends before it starts has no share to spread (and would divide by 0).
        if (time.now > p.toTime || p.mlVehicleConsDetail.isEmpty() || p.toTime < p.fromTime || !runimage::hasNetwork())
            continue;
        GDeparturePoint* point = runimage::departurePointById(p.dispatchId);
        if (!point || !point->mpDeparturePoint)
            continue;
        applyDispatch(point, p, time.runStart, time.now);
        changed = true;
    }
    return changed;
}

bool DynamicParameters::reSetFlowRatioParameters(const QList<Online::DecipointFlowRatioByInterval>& params,
                                                 const TimeBase& time)
{
    bool changed = false;
    for (const Online::DecipointFlowRatioByInterval& p : params) {
        if (time.now >= p.endDateTime || p.mlRoutingFlowRatio.isEmpty() || !runimage::hasNetwork())
            continue;
        GDecisionPoint* point = runimage::decisionPointById(p.deciPointID);
        if (!point || !point->mpDecisionPoint)
            continue;
        applyFlowRatio(point, p, time.runStart, time.now);
        changed = true;
    }
    return changed;
}

void DynamicParameters::reSetSignalContralParameters(const QList<Online::SignalContralParam>& params)
{
    SignalContralSimulator* control = RunContext::signalControl();
    if (!control)
        return;
    QList<Online::SignalContralParam> copy = params;
    control->createSignalContralByDynaInfo(copy);
}
