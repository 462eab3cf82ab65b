// What a run changes in the scene and puts back, beside the image it reads the network through
// (RunImageItems.h): the scene made ready at a fresh run's start and restored after the run, the
// event zones that enter and leave the scene during it, and the few lists a run reads as the
// scene has them at that moment rather than as the image took them.
//
// The zones: the manager thread's zone pass (EventZoneChecks, between batches, while no vehicle
// is driven) edits the scene's lists of its items at once, so a later check of the pass reads what
// an earlier one wrote (a zone that expires and one that starts in the same batch). The run's
// image holds the scene's road relation of these items (Road::eventObjects); the manager's refresh
// after the pass compares it (Image::isOutOf) and takes a new image before any vehicle is driven
// again, so the vehicles read the zones as the pass left them, as they read the scene before.
// What the toolkit scene shows of a zone changes on the scene's thread (RunDrawing.h).
//
// Every call does nothing (and a list is empty) without a scene.
#pragma once
#include <QList>

#include "KovaSimuGlobal.h"

class CustomerGraphicsObject;
class GBusLine;
class GDeparturePoint;
class GraphicsScene;

namespace runimage {

// Application's thread, before a fresh run is set up: the relations of an earlier run (or of a
// plug-in's network just loaded) are dropped, to be built anew by prepareSceneForRun.
KOVA_SIMU_EXPORT void dropSceneRelations();
// Application's thread, at a fresh run's start once the items are ready: the road-work and
// accident zones with a start time above 0 leave the scene to wait for it, and the relations the
// run reads (lamps and areas on lanes, crossing points, items on roads) are built.
KOVA_SIMU_EXPORT void prepareSceneForRun();
// Application's thread, after the run stopped: the zones as they were before it (waiting zones
// back, road-work and accident zones and reconstructions restored), the relations dropped and
// what the run took out or made forgotten.
KOVA_SIMU_EXPORT void restoreSceneAfterRun();

// The scene's lists as they are at this moment, during a run too: what a pause added is among
// them before the image takes it at the next batch (the sources' numbering at a resume).
KOVA_SIMU_EXPORT const QList<GDeparturePoint*>& departurePointsNow();
KOVA_SIMU_EXPORT const QList<GBusLine*>& busLinesNow();
// The scene as it is at this moment, for the run's values the manager takes from it at the end of
// a run's set-up (RunContext::take: the restricted lanes of its links, what a plug-in built since
// the image was taken among them); null without one.
KOVA_SIMU_EXPORT GraphicsScene* sceneNow();

// The zone pass (see above). The scene's current items and those waiting for their start time,
// as the scene lists them now.
KOVA_SIMU_EXPORT const QList<CustomerGraphicsObject*>& customerItemsNow();
KOVA_SIMU_EXPORT const QList<CustomerGraphicsObject*>& waitingCustomerItemsNow();
// A waiting zone enters the scene: out of the waiting list, into the current items and filed
// under its road.
KOVA_SIMU_EXPORT void zoneEnters(CustomerGraphicsObject* zone);
// A current zone leaves the scene's items and its road (no undo record).
KOVA_SIMU_EXPORT void zoneLeaves(CustomerGraphicsObject* zone);
// A zone that left waits for its next start time.
KOVA_SIMU_EXPORT void zoneWaits(CustomerGraphicsObject* zone);
// A zone that left is kept, to be put back when the run is restored.
KOVA_SIMU_EXPORT void zoneKeptForRestore(CustomerGraphicsObject* zone);

} // namespace runimage
