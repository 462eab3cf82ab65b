// The network as the kernel's passes read it: the scene's lists (links, departure points,
// detectors, lamps, ...), the items found by id and the scene's relations the step asks for,
// through the run's image (RunImage.h) during a run and from the scene outside one. The kernel
// reads the scene through these alone, so that during a run every pass and every worker goes
// through the lists the image took, and the image is the one place that knows the scene's
// members. Besides these reads the kernel touches the scene in two places only: what a run
// changes in it and puts back (RunSceneChanges.h) and its drawing (RunDrawing.h).
//
// The lists during a run: the image's own copies (sharing nothing with the scene's lists, which
// the application's thread may detach while the manager reads), taken at the run's start and
// again between batches when the scene's differ (Image::isOutOf). A list changed during a batch
// (a plug-in's hook, a script) is read from the next image on. Outside a run (before the image is
// built, after the run ended, a test stepping alone) the scene's lists as they are now; empty
// lists without a scene. A reader on another thread holds an answer for the length of one call.
//
// Look-ups by id: the scene's now (its id caches; see below). The scene's relations (crossing
// points, merging lane connectors, lamps and areas on a lane object, event objects on a road):
// the image's answer where it holds one, else the scene's now (the crossing points the image
// measured are compared with the scene's live list by runimage::crossingsAlong). Null (or empty)
// without a scene.
#pragma once
#include <QList>
#include <QVector>

#include "KovaSimuGlobal.h"

class CrossPointInfo;
class CustomerGraphicsObject;
class GBusLine;
class GConnector;
class GConnectorArea;
class GDecisionPoint;
class GDeparturePoint;
class GLane;
class GLaneConnector;
class GLink;
class GReduceSpeedArea;
class GRouting;
class GSignalLamp;
class GVehicleDetector;
class GVehicleDrivInfoCollector;
class GVehicleQueueCounter;
class GVehicleTravelDetector;
class ILaneObject;
class ISection;
class SignalController;
class SignalPlan;
class TGraphicsTrafficLightItem;

namespace runimage {

// Whether there is a network to run on at all.
KOVA_SIMU_EXPORT bool hasNetwork();

// The run's image of the network open in the application (its scene), for the manager thread:
// built at a run's start, taken anew between batches when the scene changed (build and refresh
// of RunImage.h, given that scene; true when a new image was taken).
KOVA_SIMU_EXPORT void build();
KOVA_SIMU_EXPORT bool refresh();

// The scene's lists, in the scene's order (see above).
KOVA_SIMU_EXPORT const QList<GLink*>& links();
KOVA_SIMU_EXPORT const QList<GConnector*>& connectors();
KOVA_SIMU_EXPORT const QList<GDeparturePoint*>& departurePoints();
KOVA_SIMU_EXPORT const QList<GDecisionPoint*>& decisionPoints();
KOVA_SIMU_EXPORT const QList<GRouting*>& routings();
KOVA_SIMU_EXPORT const QList<GReduceSpeedArea*>& reduceSpeedAreas();
KOVA_SIMU_EXPORT const QList<GBusLine*>& busLines();
KOVA_SIMU_EXPORT const QList<GSignalLamp*>& signalLamps();
KOVA_SIMU_EXPORT const QList<SignalController*>& signalControllers();
KOVA_SIMU_EXPORT const QList<TGraphicsTrafficLightItem*>& crossWalkLights();
KOVA_SIMU_EXPORT const QList<GVehicleDrivInfoCollector*>& dataCollectors();
KOVA_SIMU_EXPORT const QList<GVehicleQueueCounter*>& queueCounters();
KOVA_SIMU_EXPORT const QList<GVehicleTravelDetector*>& travelDetectors();
KOVA_SIMU_EXPORT const QList<GVehicleDetector*>& vehicleDetectorItems();

// Items by their ids (the records' ids): the scene's look-ups, which also find an item a
// plug-in's hook built during this batch (its routing, given flow shares in the same hook); null
// when none.
KOVA_SIMU_EXPORT GRouting* routingById(long id);
KOVA_SIMU_EXPORT GDeparturePoint* departurePointById(long id);
KOVA_SIMU_EXPORT GDecisionPoint* decisionPointById(long id);
KOVA_SIMU_EXPORT GLink* linkById(long id);
KOVA_SIMU_EXPORT GConnector* connectorById(long id);
KOVA_SIMU_EXPORT GConnector* connectorByLinkIds(long fromLinkId, long toLinkId);
KOVA_SIMU_EXPORT GLane* laneById(long id);
KOVA_SIMU_EXPORT GConnectorArea* connectorAreaById(long id);
KOVA_SIMU_EXPORT GVehicleQueueCounter* queueCounterById(long id);
KOVA_SIMU_EXPORT SignalPlan* signalPlanById(int id);

// The scene's relations. The points crossing the lane connector (the scene's list, which
// runimage::crossingsAlong compares its measurements with; null without one).
KOVA_SIMU_EXPORT const QList<CrossPointInfo*>* crossPointsOf(GLaneConnector* laneConnector);
// The image's list where it holds the object, else the scene's put into `asked`, which the answer
// then is.
KOVA_SIMU_EXPORT const QVector<GSignalLamp*>& lampsOn(ILaneObject* object, QVector<GSignalLamp*>& asked);
KOVA_SIMU_EXPORT const QVector<GReduceSpeedArea*>& reduceSpeedAreasOn(ILaneObject* object,
                                                                      QVector<GReduceSpeedArea*>& asked);
KOVA_SIMU_EXPORT const QVector<GLaneConnector*>& mergingOnto(GLane* lane, QVector<GLaneConnector*>& asked);
KOVA_SIMU_EXPORT const QVector<CustomerGraphicsObject*>& eventObjectsOn(ISection* section,
                                                                        QVector<CustomerGraphicsObject*>& asked);

} // namespace runimage
