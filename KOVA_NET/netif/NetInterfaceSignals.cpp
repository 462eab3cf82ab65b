// Fixed-time signal control through the network interface: controllers, their plans, the plans'
// phases, lane lamps and the assignment of phases to lamps. Controllers, plans and phases are plain
// records in the scene's controller list; lamps are scene items. The simulation reads current
// phases and colours during a run, so the changing operations refuse while one is going on.
#include "NetInterfaceBaseImpl.h"

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaScriptHooks.h"
#include "NetInterfaceRefusal.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsTrafficLightItem.h"

using NetInterfaceRefusal::logCritical;

namespace {

// A null scene yields an empty list, so the loops over the result need no scene check of their
// own. The list comes back by value, so a loop runs over a snapshot of the pointers and not over
// the scene's own list.
QList<SignalController*> controllers()
{
    return gpScene ? gpScene->mlTrafficLight : QList<SignalController*>();
}

// Gathered afresh on each call, in controller order and then in the order the controller gives its
// plans. The finds below return the first match, so this order decides between plans of the same
// name.
QList<SignalPlan*> allPlans()
{
    QList<SignalPlan*> plans;
    for (SignalController* controller : controllers())
        if (controller)
            plans.append(controller->plans());
    return plans;
}

// A phase of some plan by id, with its plan.
SignalPhase* findPhase(long id, SignalPlan** planOut = nullptr)
{
    // Only a phase that some plan still lists can be found. One taken out by removeSignalPhase is
    // no longer seen here, even though its object lives on with the plan.
    for (SignalPlan* plan : allPlans())
        for (SignalPhase* phase : plan->getPhases())
            if (phase && phase->id() == id) {
                // Written only on a hit, so a caller that reads the plan must initialise its
                // pointer first, as joinPhase does.
                if (planOut)
                    *planOut = plan;
                return phase;
            }
    return nullptr;
}

// The phase keeps its lamps as comma-separated text: "5" with lamp 7 added becomes "5,7". The
// first id goes in without a comma, as otherwise the text would start with an empty part. Nothing
// here looks for an id that is already listed; joinPhase rules that out beforehand.
void appendLampId(SignalPhase* phase, long lampId)
{
    if (phase->lsignalLampsId.isEmpty())
        phase->lsignalLampsId = QString::number(lampId);
    else
        phase->lsignalLampsId += QLatin1Char(',') + QString::number(lampId);
}

// Compares the parts as numbers and joins the rest again: "5,7,9" without 7 becomes "5,9". An id
// that occurs twice goes twice, and dropping the only id leaves an empty text. A part that is not
// a number reads as 0 and therefore stays for any nonzero lamp id.
void dropLampId(SignalPhase* phase, long lampId)
{
    QStringList kept;
    for (const QString& part : phase->lsignalLampsId.split(QLatin1Char(','), Qt::KeepEmptyParts))
        if (part.toLong() != lampId)
            kept.append(part);
    phase->lsignalLampsId = kept.join(QLatin1Char(','));
}

// A lamp whose current phase was taken off shows the first phase it still carries (or none), so
// that it never shows a phase that no plan holds any more.
void refreshCurrentPhase(SignalLamp* record, SignalPhase* removed)
{
    // The caller must have taken the phase out of the record's list before this, or the first
    // entry could be the removed phase again. A lamp that was showing another phase keeps it.
    if (record->signalPhase == removed)
        record->signalPhase = record->phases.isEmpty() ? nullptr : record->phases.first();
}

// Everything that may still point at a lamp about to be destroyed lets go of it.
void forgetLamp(GSignalLamp* lamp)
{
    // The scene pointer is used unchecked, so the caller must have tested it. This has to run
    // before the lamp is deleted, because the list, the map and the view hold plain pointers that
    // would otherwise dangle.
    gpScene->mlGSignalLamp.removeOne(lamp);
    gpScene->removeGSignalLampFromMap(lamp);
    // The scene can exist without a view, in which case there is no current, copied or recent item
    // to clear.
    if (gpView) {
        if (gpView->mpCurrentItem == lamp)
            gpView->mpCurrentItem = nullptr;
        if (gpView->mpCopyItem == lamp)
            gpView->mpCopyItem = nullptr;
        gpView->removeItemInRecentItemList(lamp);
    }
}

// A lamp or crosswalk light record joins the phase: one phase per plan, each phase once; the
// first phase becomes the current one and the phase lists the lamp's id.
template <class Record> void joinPhase(Record* record, long lampId, int phaseId)
{
    // The record type only has to offer phases and signalPhase. The lamp id is passed separately
    // because lane lamps keep it in signalLampID and crosswalk lights in id. An unknown phase id
    // changes nothing.
    SignalPlan* plan = nullptr;
    SignalPhase* phase = findPhase(phaseId, &plan);
    if (!phase)
        return;
    // Two phases of one plan on the same lamp would give it two colours at once from that plan.
    // With phase A of plan 1 carried, phase B of plan 1 is turned away, while a phase of plan 2
    // may join.
    for (SignalPhase* carried : record->phases)
        if (carried && carried->plan() == plan)
            return;
    // The test above relies on the plan a carried phase names itself, while findPhase reports the
    // plan that lists it. Should the two differ, this still keeps the phase from joining twice.
    if (record->phases.contains(phase))
        return;
    // Must be asked before the append below, after which the list is never empty. Later phases
    // join without changing the current one.
    if (record->phases.isEmpty())
        record->signalPhase = phase;
    // Both directions are recorded together: the lamp lists the phase, and the phase lists the
    // lamp's id. removeSignalPhaseFromLamp undoes the same pair.
    record->phases.append(phase);
    appendLampId(phase, lampId);
}

} // namespace

// ---------------------------------------------------------------- controllers, plans, phases

int NetInterfaceBaseImpl::SignalControllerCount()
{
    return controllers().size();
}

QList<long> NetInterfaceBaseImpl::SignalControllerIds()
{
    QList<long> ids;
    for (SignalController* controller : controllers())
        ids.append(controller->id());
    return ids;
}

// The entries are the scene's own controllers seen through their interface, not copies. The list
// itself belongs to the caller and does not follow later creations.
QList<ISignalController*> NetInterfaceBaseImpl::SignalControllers()
{
    QList<ISignalController*> result;
    for (SignalController* controller : controllers())
        result.append(controller);
    return result;
}

ISignalController* NetInterfaceBaseImpl::findSignalControllerById(long id)
{
    for (SignalController* controller : controllers())
        if (controller->id() == id)
            return controller;
    return nullptr;
}

// Creation does not ask for unique names, so with duplicates the first controller in the scene's
// list is returned. The comparison is exact and case-sensitive.
ISignalController* NetInterfaceBaseImpl::findSignalControllerByName(QString name)
{
    for (SignalController* controller : controllers())
        if (controller->name() == name)
            return controller;
    return nullptr;
}

int NetInterfaceBaseImpl::signalPlanCount()
{
    return allPlans().size();
}

QList<long> NetInterfaceBaseImpl::signalPlanIds()
{
    QList<long> ids;
    for (SignalPlan* plan : allPlans())
        ids.append(plan->id());
    return ids;
}

QList<ISignalPlan*> NetInterfaceBaseImpl::signalPlans()
{
    QList<ISignalPlan*> result;
    for (SignalPlan* plan : allPlans())
        result.append(plan);
    return result;
}

ISignalPlan* NetInterfaceBaseImpl::findSignalPlanById(long id)
{
    for (SignalPlan* plan : allPlans())
        if (plan->id() == id)
            return plan;
    return nullptr;
}

// As plan names may repeat, also across controllers, the first one in the order of allPlans is
// returned.
ISignalPlan* NetInterfaceBaseImpl::findSignalPlanByName(QString name)
{
    for (SignalPlan* plan : allPlans())
        if (plan->name() == name)
            return plan;
    return nullptr;
}

ISignalPhase* NetInterfaceBaseImpl::findSignalPhase(long id)
{
    return findPhase(id);
}

ISignalController* NetInterfaceBaseImpl::createSignalController(QString name)
{
    if (refusedDuringRun("createSignalController") || !gpScene)
        return nullptr;
    // Drawn only after the refusals above, so a refused call spends no id.
    const long id = nextId(QStringLiteral("TrafficLight"));
    if (id <= 0) {
        // An id of 0 or below means that none could be given. The user is told in a dialog and the
        // caller gets null, before anything has been built.
        KovaDialogService::instance()->critical(nullptr, gNetWords[NetWord::NetInterfaceErrorTitle],
                                                gNetWords[NetWord::SignalControllerIdError], QMessageBox::Yes);
        return nullptr;
    }
    auto* controller = new SignalController();
    controller->mId = id;
    controller->mName = name;
    // From here on the counts, lists and finds above see the controller, since they read this
    // scene list directly. It starts without plans.
    gpScene->mlTrafficLight.append(controller);
    return controller;
}

ISignalPlan* NetInterfaceBaseImpl::createSignalPlan(ISignalController* pITrafficLight, QString name, int cycle,
                                                    int offset, int startTime, int endTime)
{
    // The cast gives null both for a null argument and for an object that is no SignalController,
    // so the one test below covers both.
    auto* controller = dynamic_cast<SignalController*>(pITrafficLight);
    if (!controller || refusedDuringRun("createSignalPlan"))
        return nullptr;
    const long id = nextId(QStringLiteral("SignalPlan"));
    if (id <= 0) {
        KovaDialogService::instance()->critical(nullptr, gNetWords[NetWord::NetInterfaceErrorTitle],
                                                gNetWords[NetWord::SignalPlanIdError], QMessageBox::Yes);
        return nullptr;
    }
    auto* plan = new SignalPlan(id, name, cycle, offset, startTime, endTime);
    plan->setParent(controller); // goes with the controller, which the scene releases
    plan->controller = controller;
    // The plan carries the controller's id as well as its pointer. createSignalLamp reads this
    // copy to stamp a new lamp with its controller.
    plan->trafficLightId = int(controller->id());
    // Setting the parent only settles ownership. It is this call that puts the plan among the
    // controller's plans, where allPlans finds it.
    controller->addPlan(plan);
    return plan;
}

ISignalPhase* NetInterfaceBaseImpl::createSignalPlanSignalPhase(ISignalPlan* SignalPlan_, QString name,
                                                                QList<Online::ColorInterval> lColor)
{
    auto* plan = dynamic_cast<SignalPlan*>(SignalPlan_);
    if (!plan || refusedDuringRun("createSignalPlanSignalPhase"))
        return nullptr;
    const long id = nextId(QStringLiteral("SignalPhase"));
    if (id <= 0) {
        tellIdFailure(gNetWords[NetWord::NetInterfaceErrorTitle], gNetWords[NetWord::SignalPhaseIdError]);
        return nullptr;
    }
    auto* phase = new SignalPhase(plan); // goes with the plan, even once removed from it
    phase->mId = id;
    // An unnamed phase is called by its id, so phase 12 gets the name "12".
    phase->name = name.isEmpty() ? QString::number(id) : name;
    phase->setSignalPlan(plan);
    // The intervals are appended in the order given, which is therefore the order of the colours
    // within the phase.
    for (const Online::ColorInterval& colour : lColor)
        phase->appendColor(colour.color, colour.interval);
    // Added last, so that the phase has its id, name and colours before findPhase can return it.
    plan->addPhase(phase);
    return phase;
}

// Detaches the phase from lane lamps, then from crosswalk lights, and last from its plan. The
// phase object itself is not deleted here, as the plan stays its parent.
void NetInterfaceBaseImpl::removeSignalPhase(ISignalPlan* pPlan, long phaseId)
{
    auto* plan = dynamic_cast<SignalPlan*>(pPlan);
    if (!plan || !gpScene || refusedDuringRun("removeSignalPhase"))
        return;
    SignalPhase* removed = nullptr;
    // Only the given plan is searched. The id of a phase that belongs to another plan ends the
    // call with nothing changed.
    for (SignalPhase* phase : plan->getPhases())
        if (phase && int(phase->id()) == int(phaseId)) {
            removed = phase;
            break;
        }
    if (!removed)
        return;
    // This copy is needed because forgetLamp takes entries out of the scene's list while the loop
    // is running.
    const QList<GSignalLamp*> lamps = gpScene->mlGSignalLamp;
    for (GSignalLamp* lamp : lamps) {
        SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
        if (!record)
            continue;
        bool found = false;
        // The loop ends at the first hit, so the removal by index cannot make it skip an entry.
        // One hit is enough because joinPhase lets a phase onto a lamp only once.
        for (int i = 0; i < record->phases.size() && !found; ++i) {
            SignalPhase* phase = record->phases.at(i);
            if (phase && int(phase->id()) == int(phaseId)) {
                record->phases.removeAt(i);
                refreshCurrentPhase(record, phase);
                found = true;
            }
        }
        // A lane lamp goes when it has just lost its last phase. With phases A and B, removing A
        // leaves the lamp showing B; with A alone the lamp is destroyed. A lamp that had no phase
        // before, as createTrafficSignalLamp makes them, has found == false and stays.
        if (found && record->phases.isEmpty()) {
            // The pointers to the lamp are cleared first; deleting a graphics item then takes it
            // out of its scene by itself.
            forgetLamp(lamp);
            delete lamp;
        }
    }
    // Crosswalk lights lose the phase and stay (they are made and removed with their crosswalk).
    for (TGraphicsTrafficLightItem* light : std::as_const(gpScene->mlCrossWalkTrafficLight)) {
        CrossWalkSignalLamp* record = light ? light->lampRecord() : nullptr;
        // removeAll returns how many entries it took out, so 0 means that this light never carried
        // the phase and its record needs no change.
        if (!record || record->phases.removeAll(removed) == 0)
            continue;
        if (record->signalPhase == removed)
            record->signalPhase = record->phases.isEmpty() ? nullptr : record->phases.first();
        dropLampId(removed, record->id);
    }
    // Taken out after the lamps, so no lamp handled above still shows the phase when it leaves the
    // plan. The pointer stays valid for the next call because the plan remains the phase's parent.
    plan->removePhase(removed);
    // Out of its plan the phase is no longer part of the network (the plan's list held it): a
    // Python object of it must not reach it any more.
    KovaScriptHooks::objectGone(static_cast<ISignalPhase*>(removed));
}

void NetInterfaceBaseImpl::transferSignalPhase(ISignalPhase* pFromISignalPhase, ISignalPhase* pToISignalPhase,
                                               ISignalLamp* signalLamp)
{
    // Whether both phases belong to some plan is all this establishes; the network is not changed.
    if (!pFromISignalPhase || !pToISignalPhase || !signalLamp)
        return;
    findPhase(pFromISignalPhase->id());
    findPhase(pToISignalPhase->id());
}

// ---------------------------------------------------------------- lane lamps

int NetInterfaceBaseImpl::signalLampCount()
{
    return gpScene ? gpScene->mlGSignalLamp.size() : 0;
}

QList<long> NetInterfaceBaseImpl::signalLampIds()
{
    QList<long> ids;
    if (gpScene)
        for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
            ids.append(lamp->id());
    return ids;
}

QList<ISignalLamp*> NetInterfaceBaseImpl::signalLamps()
{
    QList<ISignalLamp*> result;
    if (gpScene)
        for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
            result.append(lamp);
    return result;
}

ISignalLamp* NetInterfaceBaseImpl::findSignalLamp(long id)
{
    if (gpScene)
        for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
            if (lamp->id() == id)
                return lamp;
    return nullptr;
}

// Common part of createSignalLamp and createTrafficSignalLamp. It does not ask whether a run is
// going on, so both callers must refuse that first. The phase may be null, which gives a lamp
// without phases.
ISignalLamp* NetInterfaceBaseImpl::createLaneLamp(SignalPhase* phase, long controllerId, const QString& name,
                                                  long laneId, long toLaneId, double distance)
{
    NetInterface* net = NetInterfaceRefusal::appNet();
    if (!net || !gpScene)
        return nullptr;
    ILane* lane = net->findLane(laneId);
    ILaneConnector* laneConnector = net->findLaneConnector(laneId, toLaneId);
    // The id is taken before the lane and the distance are checked, so a call that fails on either
    // of them leaves a gap in the numbering.
    const long id = nextId(QStringLiteral("SignalLamp"));
    if (id <= 0) {
        tellIdFailure(gNetWords[NetWord::NetInterfaceErrorTitle], gNetWords[NetWord::SignalLampIdError]);
        return nullptr;
    }
    ILaneObject* laneObject = nullptr;
    // A lane connector takes precedence over the lane. With lanes 3 and 8 the lamp goes onto the
    // connector from 3 to 8 if there is one, and otherwise onto lane 3.
    if (GLaneConnector* lc = GLaneConnector::iToGLaneConnector(laneConnector))
        laneObject = lc;
    else if (GLane* laneItem = GLane::iToGLane(lane))
        laneObject = laneItem;
    if (!laneObject)
        return nullptr;
    QPointF point;
    int segment = -1;
    // Fails when the lane has no point at that distance. The record is created only after this, so
    // there is nothing to release.
    if (!laneObject->getPointAndIndexByDist(distance, point, segment, Default))
        return nullptr;
    auto* record = new SignalLamp();
    record->signalLampID = id;
    record->name = name;
    record->laneID = laneId;
    record->toLaneID = toLaneId;
    record->x = point.x();
    record->y = point.y();
    record->signalPhase = phase;
    auto* lamp = new GSignalLamp(laneObject, record);
    lamp->setPos(point);
    lamp->setZValue(record->z);
    lamp->setFlag(QGraphicsItem::ItemIsMovable, true);
    lamp->setSegmentIndex(segment);
    record->TrafficLightId = int(controllerId);
    // Links lamp and phase in both directions, as joinPhase does. The record's list must contain
    // the current phase set above, since refreshCurrentPhase chooses from that list.
    if (phase) {
        record->phases.append(phase);
        appendLampId(phase, id);
    }
    // The lamp has to be in the map, in the list and in the scene. forgetLamp undoes the first
    // two, and the item's destructor the third.
    gpScene->putGSignalLampToMap(lamp);
    gpScene->mlGSignalLamp.append(lamp);
    gpScene->addItem(lamp);
    return lamp;
}

ISignalLamp* NetInterfaceBaseImpl::createSignalLamp(ISignalPhase* pPhase, QString name, long laneId, long toLaneId,
                                                    double distance)
{
    auto* phase = dynamic_cast<SignalPhase*>(pPhase);
    if (!phase || refusedDuringRun("createSignalLamp"))
        return nullptr;
    // The controller is derived from the phase's plan; a phase without a plan gives the lamp
    // controller id 0.
    const long controllerId = phase->plan() ? phase->plan()->trafficLightId : 0;
    return createLaneLamp(phase, controllerId, name, laneId, toLaneId, distance);
}

ISignalLamp* NetInterfaceBaseImpl::createTrafficSignalLamp(ISignalController* pTrafficLight, QString name, long laneId,
                                                           long toLaneId, double distance)
{
    if (!pTrafficLight || refusedDuringRun("createTrafficSignalLamp"))
        return nullptr;
    // The lamp starts without a phase and knows only its controller's id. Phases are given to it
    // later through addSignalPhaseToLamp.
    return createLaneLamp(nullptr, pTrafficLight->id(), name, laneId, toLaneId, distance);
}

void NetInterfaceBaseImpl::addSignalPhaseToLamp(int SignalPhaseId, ISignalLamp* signalLamp)
{
    GSignalLamp* lamp = GSignalLamp::iToGSignalLamp(signalLamp);
    if (!lamp || !lamp->signalLamp() || refusedDuringRun("addSignalPhaseToLamp"))
        return;
    SignalLamp* record = lamp->signalLamp();
    // There is no answer to the caller: an unknown phase, or a second phase of a plan the lamp
    // already follows, leaves the lamp as it was.
    joinPhase(record, record->signalLampID, SignalPhaseId);
}

void NetInterfaceBaseImpl::removeSignalPhaseFromLamp(int SignalPhaseId, ISignalLamp* signalLamp)
{
    GSignalLamp* lamp = GSignalLamp::iToGSignalLamp(signalLamp);
    if (!lamp || !lamp->signalLamp() || refusedDuringRun("removeSignalPhaseFromLamp"))
        return;
    SignalLamp* record = lamp->signalLamp();
    for (int i = 0; i < record->phases.size(); ++i) {
        SignalPhase* phase = record->phases.at(i);
        if (phase && phase->id() == SignalPhaseId) {
            // The phase leaves the list before refreshCurrentPhase picks the first one left.
            // Unlike in removeSignalPhase, the lamp stays when this was its last phase, with no
            // current phase. The return below ends the loop, whose index no longer fits the
            // shortened list.
            record->phases.removeAt(i);
            refreshCurrentPhase(record, phase);
            dropLampId(phase, record->signalLampID);
            return;
        }
    }
}

void NetInterfaceBaseImpl::addCrossWalkSignalPhaseToLamp(int SignalPhaseId, ICrosswalkSignalLamp* signalLamp)
{
    auto* light = dynamic_cast<TGraphicsTrafficLightItem*>(signalLamp);
    // Both a null argument and a foreign object end up as a null record and are turned away by the
    // next test.
    CrossWalkSignalLamp* record = light ? light->lampRecord() : nullptr;
    if (!record || refusedDuringRun("addCrossWalkSignalPhaseToLamp"))
        return;
    joinPhase(record, record->id, SignalPhaseId);
}

QList<ICrosswalkSignalLamp*> NetInterfaceBaseImpl::crosswalkSignalLamps()
{
    QList<ICrosswalkSignalLamp*> lamps;
    if (gpScene)
        for (TGraphicsTrafficLightItem* light : std::as_const(gpScene->mlCrossWalkTrafficLight))
            lamps.append(light);
    return lamps;
}

ICrosswalkSignalLamp* NetInterfaceBaseImpl::findCrosswalkSignalLamp(long id)
{
    return gpScene ? gpScene->findGraphicsTrafficLightById(id) : nullptr;
}

ICrosswalkSignalLamp* NetInterfaceBaseImpl::createCrossWalkSignalLamp(ISignalController* pTrafficLight, QString name,
                                                                      long crosswalkId, QPointF scenePos,
                                                                      bool isPositive)
{
    if (!pTrafficLight || !gpScene || refusedDuringRun("createCrossWalkSignalLamp"))
        return nullptr;
    // Dividing by the scale gives the point in the scene's own coordinates. With a scale of 0.5,
    // the position (10, 4) becomes (20, 8).
    const QPointF at = scenePos / NetUnits::scale();
    TGraphicsCrossWalkItem* crossWalk = gpScene->findCrossWalkByid(crosswalkId);
    // contains() works in the item's own coordinates, hence the mapping. A point outside the
    // crosswalk's shape is refused before an id is drawn.
    if (!crossWalk || !crossWalk->contains(crossWalk->mapFromScene(at)))
        return nullptr;
    // A crosswalk takes one light for each direction, so a second one for the same direction is
    // refused.
    if (isPositive ? crossWalk->isPositiveTrafficLightAdded() : crossWalk->isReverseTrafficLightAdded())
        return nullptr;
    // The same id table as lane lamps: one id space for every lamp the phases name.
    const long id = nextId(QStringLiteral("SignalLamp"));
    if (id <= 0)
        return nullptr;
    auto* record = new CrossWalkSignalLamp();
    record->id = id;
    record->name = name;
    record->trafficLightId = int(pTrafficLight->id());
    record->crossWalkId = crosswalkId;
    // The reverse light faces exactly the other way: where the crosswalk runs along (1, 0), it
    // gets (-1, 0).
    const QVector2D forward = crossWalk->getLocalUnitDirectionFromStartToEnd();
    record->direction = isPositive ? forward : -forward;
    // The record goes to the crosswalk, which makes the light at the scaled point. No phase is set
    // here; addCrossWalkSignalPhaseToLamp does that.
    return crossWalk->addTrafficLight(record, at);
}

void NetInterfaceBaseImpl::removeCrossWalkSignalLamp(ICrosswalkSignalLamp* pICrosswalkSignalLamp)
{
    auto* light = dynamic_cast<TGraphicsTrafficLightItem*>(pICrosswalkSignalLamp);
    if (!light || refusedDuringRun("removeCrossWalkSignalLamp"))
        return;
    if (gpView) {
        // Whatever item is current gets deselected here, not just this light. The view lets go
        // before the scene removes the light.
        gpView->mpCurrentItem = nullptr;
        gpView->removeItemInRecentItemList(light);
    }
    if (gpScene)
        gpScene->removeGCrossWalkTrafficLights(light);
}
