/*
 * Moves timed zones in and out of the running scene by comparing their start and duration, in
 * seconds, with the simulation time in milliseconds. Expired zones leave the scene, and those that
 * may return go to a waiting list, from which the two future checks bring them back when their
 * time window opens. Accident zones also switch between intervals and wait out the gaps between
 * them by rewriting their record. Reconstructions are reverted through signals, and the calling
 * thread sleeps until the passage has changed state.
 */
#include "EventZoneChecks.h"

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "GAccidentZone.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaSimuGlobals.h"
#include "NetItemType.h"
#include "Reconstruction.h"
#include "RoadWorkZone.h"
#include "RunContext.h"
#include "RunDrawing.h"
#include "RunImageItems.h"
#include "RunSceneChanges.h"
#include "SimuThreadClock.h"
#include "VehicleSupervisor.h"

namespace event_zone_checks {
// The scene's current (or future) customer items of one type, copied.
template <typename T> QList<T*> itemsOfType(const QList<CustomerGraphicsObject*>& items, int type)
{
    // The result is a list of its own, so the checks can move zones out of the scene while they
    // loop over it. The type number is what makes the static_cast valid.
    QList<T*> result;
    for (CustomerGraphicsObject* item : items)
        if (item && item->type() == type)
            result.append(static_cast<T*>(item));
    return result;
}

// The zone enters the scene, shown and fully opaque (the toolkit's part on the GUI thread).
void bringIn(CustomerGraphicsObject* item)
{
    // The item joins the scene's lists first; showing it is handed to the scene's thread.
    runimage::zoneEnters(item);
    rundrawing::changeOnSceneThread(item, GraphicsScene::Shown::Visible, [](CustomerGraphicsObject* shown) {
        shown->setVisible(true);
        shown->setOpacity(1.0);
    });
}
} // namespace event_zone_checks

namespace ezc = event_zone_checks;

// A null clock selects the system clock; another one can be passed to control the sleeping in
// waitWhile.
EventZoneChecks::EventZoneChecks(SimuThreadClock* clock) : mpClock(clock ? clock : SimuThreadClock::system()) {}

long long EventZoneChecks::now()
{
    return (long long)RunContext::simuTimeMs();
}

template <typename Pred> void EventZoneChecks::waitWhile(Pred busy)
{
    // Polls with a sleep of 1 ms and no time limit, so the condition has to be ended by something
    // outside this loop. A condition already false returns without sleeping.
    while (busy())
        mpClock->sleepMSecs(1);
}

void EventZoneChecks::runAll()
{
    // Zones in the scene are checked before the waiting ones. A zone sent to wait in this pass is
    // not brought straight back, because its record's window is then either over or still to come.
    roadWorkZoneCheck();
    accidentZoneCheck();
    limitedZoneCheck();
    reconstructionCheck();
    futureRoadWorkZoneCheck();
    futureAccidentZoneCheck();
}

void EventZoneChecks::roadWorkZoneCheck()
{
    if (!runimage::hasNetwork())
        return;
    const long long t = now();
    for (GRoadWorkZone* zone :
         ezc::itemsOfType<GRoadWorkZone>(runimage::customerItemsNow(), NetItemType::GRoadWorkZoneType)) {
        RoadWorkZone* record = zone->record();
        // Borrowed zones are left alone here, however old they are.
        if (!record || zone->isBorrowed())
            continue;
        // A zone starting at 10 s for 60 s leaves once t exceeds 70000 ms. A duration of 0 never
        // expires, and the LL factors keep the products in 64 bits.
        if (!(record->duration > 0 && t - record->startTime * 1000LL > record->duration * 1000LL))
            continue;
        // An expired road-work zone leaves the scene with its logos.
        runimage::zoneLeaves(zone);
        rundrawing::changeOnSceneThread(zone, GraphicsScene::Shown::Unchanged, [](CustomerGraphicsObject* removed) {
            static_cast<GRoadWorkZone*>(removed)->setLogosRemoved(true); // hides the logo items
        });
        emit zone->sigRemoveRoadWorkZone();
        // A zone present from second 0 is kept for the restore; a later one goes back to waiting
        // unless it was created during the run, in which case neither list gets it.
        if (record->startTime == 0)
            runimage::zoneKeptForRestore(zone);
        else if (record->startTime >= 1 && !zone->mbCreatedDuringRun)
            runimage::zoneWaits(zone);
    }
}

void EventZoneChecks::accidentZoneCheck()
{
    if (!runimage::hasNetwork())
        return;
    const long long t = now();
    for (GAccidentZone* zone :
         ezc::itemsOfType<GAccidentZone>(runimage::customerItemsNow(), NetItemType::GAccidentZoneType)) {
        AccidentZone* record = zone->record();
        // Duration 0 means no end; such a zone is not switched between intervals either.
        if (!record || record->mDuration == 0)
            continue;
        const long long D = record->mDuration;
        // 1. Expired.
        if (D * 1000 < t - record->startTime * 1000LL) {
            runimage::zoneLeaves(zone);
            // A zone with a later start waits again, while one from second 0 is kept for the
            // restore only if its flag asks for it.
            if (record->startTime > 0)
                runimage::zoneWaits(zone);
            else if (zone->removableInSimu()) // the zone's "stays after the run" flag
                runimage::zoneKeptForRestore(zone);
            continue;
        }
        // 2. Active, with intervals, at a whole second.
        const QList<AccidentZoneInterval*>& intervals = record->intervals;
        // A single interval needs no switching. Intervals have whole-second bounds, so steps
        // between two seconds are skipped.
        if (intervals.size() <= 1 || t % 1000 != 0)
            continue;
        const long long s = t / 1000;
        AccidentZoneInterval* next = nullptr;
        bool contained = false;
        for (int i = 0; i < intervals.size(); ++i) {
            AccidentZoneInterval* interval = intervals.at(i);
            // The first interval starting after s is the next one in time as long as the list is
            // sorted by start.
            if (!next && interval->mStartTime > s)
                next = interval;
            if (interval->mStartTime <= s && s <= interval->mEndTime) {
                contained = true;
                if (i == 0)
                    break;
                // An applied interval does not end the search, since both bounds are inclusive:
                // with 10-20 applied and 20-30 following, second 20 lies in both, and the loop
                // goes on to switch to the later one.
                if (!interval->applied) {
                    emit zone->sigSwitchAccidentZoneInterval(i);
                    break;
                }
            }
        }
        // In a gap the zone is rescheduled to the next interval: with 0-10 and 20-30, second 11
        // sets start 20 and duration 10, and the zone waits until futureAccidentZoneCheck brings
        // it back.
        if (!contained && next && s < intervals.last()->mEndTime) {
            record->startTime = next->mStartTime;
            record->mDuration = next->mEndTime - next->mStartTime;
            runimage::zoneLeaves(zone);
            runimage::zoneWaits(zone);
        }
    }
}

void EventZoneChecks::limitedZoneCheck()
{
    if (!runimage::hasNetwork())
        return;
    const long long t = now();
    for (GLimitedZone* zone :
         ezc::itemsOfType<GLimitedZone>(runimage::customerItemsNow(), NetItemType::GLimitedZoneType)) {
        const long long D = zone->duration();
        // The start stamp is already in milliseconds, so only the duration is scaled.
        if (D > 0 && t - zone->simuStartStamp() > D * 1000) {
            // It does not come back during the run; the scene's removed items keep it until
            // the scene frees them.
            runimage::zoneLeaves(zone);
        }
    }
}

void EventZoneChecks::revert(GReconstruction* reconstruction)
{
    emit reconstruction->sigRevertInSimu();
    // The item is hidden only after the passage no longer reads as closed, so it stays visible
    // while the revert is under way.
    waitWhile([reconstruction] { return reconstruction->passagewayClosed(); });
    rundrawing::changeOnSceneThread(reconstruction, GraphicsScene::Shown::Hidden,
                                    [](CustomerGraphicsObject* hidden) { hidden->setVisible(false); });
}

void EventZoneChecks::reconstructionCheck()
{
    if (!runimage::hasNetwork())
        return;
    const long long t = now();
    for (GReconstruction* reconstruction :
         ezc::itemsOfType<GReconstruction>(runimage::customerItemsNow(), NetItemType::GReconstructionType)) {
        Reconstruction* record = reconstruction->record();
        if (!record)
            continue;
        const long long duration = reconstruction->duration();
        const bool expired = duration > 0 && t - record->startDateTime * 1000LL > duration * 1000;
        GLink* link = dynamic_cast<GLink*>(reconstruction->road());
        if (!reconstruction->passagewayClosed()) {
            // An open passage: only an expired reconstruction on a link, not yet reverted, is looked at.
            if (!expired || reconstruction->revertedInSimu() || !link)
                continue;
            // When the borrowed lanes are all the lanes of the link, it is reverted at once,
            // without closing the passage or looking for vehicles.
            if (link->mlGLane.size() == record->borrowedNum) {
                revert(reconstruction);
                continue;
            }
            // Otherwise the passage is closed first, and the vehicle check below runs in the same
            // pass. If vehicles are still inside, later passes find the passage closed and come
            // straight to that check.
            emit reconstruction->sigClosePassageway();
            waitWhile([reconstruction] { return !reconstruction->passagewayClosed(); });
        }
        // 3. Reverted once no vehicle on the borrowed lanes (as the registry lists them for the
        // simulation interface) is inside the work area.
        GRoadWorkZone* zone = reconstruction->sourceZone();
        // Without a link or a source zone with its record the work area is unknown, and the
        // reconstruction stays as it is.
        if (!link || !zone || !zone->record())
            continue;
        const double from = reconstruction->passagewayStart();
        const double to = zone->record()->location + zone->record()->zoneLength + zone->record()->downTransitionLength;
        bool inside = false;
        const int lanes = link->mlGLane.size();
        // The borrowed lanes are the last ones in the list: of 3 lanes with 1 borrowed only index
        // 2 is searched. The max keeps the index from going negative.
        for (int i = std::max(0, lanes - record->borrowedNum); i < lanes && !inside; ++i)
            for (IVehicle* vehicle : RunContext::vehicles().vehisInLane(link->mlGLane.at(i)->id())) {
                IVehicleDriving* driving = vehicle ? vehicle->vehicleDriving() : nullptr;
                const double at = driving ? driving->currDistanceInRoad(Default) : 0;
                // Both ends are exclusive: a vehicle exactly at the start or the end of the area
                // does not hold up the revert.
                if (from < at && at < to) {
                    inside = true;
                    break;
                }
            }
        if (!inside)
            revert(reconstruction);
    }
}

void EventZoneChecks::futureRoadWorkZoneCheck()
{
    if (!runimage::hasNetwork())
        return;
    const long long t = now();
    for (GRoadWorkZone* zone :
         ezc::itemsOfType<GRoadWorkZone>(runimage::waitingCustomerItemsNow(), NetItemType::GRoadWorkZoneType)) {
        RoadWorkZone* record = zone->record();
        // The window includes its start and excludes its end: start 10 and duration 60 admit 10000
        // to 69999 ms. With duration 0 it is empty, and the zone goes on waiting.
        if (record && record->startTime * 1000LL <= t && t < (record->startTime + record->duration) * 1000LL)
            ezc::bringIn(zone);
    }
}

void EventZoneChecks::futureAccidentZoneCheck()
{
    if (!runimage::hasNetwork())
        return;
    const long long t = now();
    for (GAccidentZone* zone :
         ezc::itemsOfType<GAccidentZone>(runimage::waitingCustomerItemsNow(), NetItemType::GAccidentZoneType)) {
        AccidentZone* record = zone->record();
        if (!record)
            continue;
        // After a gap the record holds the next interval alone, so this window opens with that
        // interval.
        if (!(record->startTime * 1000LL <= t && t < (record->startTime + (long long)record->mDuration) * 1000LL))
            continue;
        // An accident zone with several intervals spans them all; past the first, the interval holding the
        // present second is switched to.
        const QList<AccidentZoneInterval*>& intervals = record->intervals;
        if (intervals.size() > 1) {
            // Undoes the narrowing made for a gap: with 0-10 and 20-30 the record goes from start
            // 20, duration 10 back to start 0, duration 30, so that expiry is measured against the
            // end of the last interval.
            record->startTime = intervals.first()->mStartTime;
            record->mDuration = intervals.last()->mEndTime - intervals.first()->mStartTime;
            const long long s = t / 1000;
            // Before the end of the first interval no switch is needed. At second 20 of the
            // example the loop finds index 1 and switches to it.
            if (s >= intervals.first()->mEndTime)
                for (int i = 1; i < intervals.size(); ++i) {
                    AccidentZoneInterval* interval = intervals.at(i);
                    if (interval->mStartTime <= s && s <= interval->mEndTime && !interval->applied) {
                        emit zone->sigSwitchAccidentZoneInterval(i);
                        break;
                    }
                }
        }
        // The zone is brought into the scene.
        ezc::bringIn(zone);
    }
}
