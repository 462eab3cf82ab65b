/*
 * Answers calls on toll and parking time distributions, junctions, flow periods, turn counts and
 * static paths by working directly on the program's shared stores and global tables. Distribution
 * calls change only the in-memory stores, while junction calls also write rows through the SQL
 * layer and undo or refuse the change when a create or delete fails there. Turn counts entered per
 * period feed the flow estimation, whose results are then applied as path flows. That estimation
 * needs routes in the scene, so paths have to exist before flows are calculated. Ids arrive as
 * long and are range-checked before they are used as int keys in the junction tables.
 */
#include "ModelNetInterfaceBaseImpl.h"

#include <QGraphicsScene>
#include <QtDebug>
#include <cmath>
#include <limits>
#include <utility>

#include "DBTools.h"
#include "GJunction.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "JunctionAlgorithm.h"
#include "JunctionModel.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "JunctionWindowHooks.h"
#include "KovaGlobals.h"
#include "ModelManager.h"
#include "NetRunState.h"
#include "ParkingTimeDisStore.h"
#include "PathFlowApplication.h"
#include "PathFlows.h"
#include "StaticPaths.h"
#include "TollParkingTimeDisStore.h"

ModelNetInterfaceBaseImpl::ModelNetInterfaceBaseImpl() = default;

// NetInterface is a virtual base, so this initialiser counts only when the object built is exactly
// of this class; a further derived class must initialise NetInterface itself.
ModelNetInterfaceBaseImpl::ModelNetInterfaceBaseImpl(const ModelNetInterfaceBaseImpl& other) : NetInterface(other) {}

ModelNetInterfaceBaseImpl::ModelNetInterfaceBaseImpl(ModelNetInterfaceBaseImpl&& other) noexcept
    : NetInterface(std::move(other))
{
}

ModelNetInterfaceBaseImpl& ModelNetInterfaceBaseImpl::operator=(ModelNetInterfaceBaseImpl&& other) noexcept
{
    NetInterface::operator=(std::move(other));
    return *this;
}

ModelNetInterfaceBaseImpl& ModelNetInterfaceBaseImpl::operator=(const ModelNetInterfaceBaseImpl& other)
{
    NetInterface::operator=(other);
    return *this;
}

ModelNetInterfaceBaseImpl::~ModelNetInterfaceBaseImpl() = default;

QList<Online::TollStation::DynaTollParkingTimeDis> ModelNetInterfaceBaseImpl::tollParkingTimeDis()
{
    QList<Online::TollStation::DynaTollParkingTimeDis> list;
    // qAsConst keeps the range-for from detaching the implicitly shared map, which would copy it
    // just to read it.
    for (const TollParkingTimeDis& set : qAsConst(tollParkingTimeDisStore().workingMap))
        list.append(TollParkingTimeDisStore::toOnline(set));
    return list;
}

Online::TollStation::DynaTollParkingTimeDis
ModelNetInterfaceBaseImpl::createTollParkingTimeDis(const Online::TollStation::DynaTollParkingTimeDis& param)
{
    // The answer is the caller's own data with only the id replaced; the stored form is built
    // separately in set.
    Online::TollStation::DynaTollParkingTimeDis result = param;
    result.id = TollParkingTimeDisStore::newIdForTable(QStringLiteral("TollParkingTimeDis"));
    TollParkingTimeDis set;
    // The conversion runs only once an id has been drawn. Either failure gives the same answer, id
    // -1, and leaves the working map as it was.
    if (result.id < 0 || !TollParkingTimeDisStore::fromOnline(gDB, param, result.id, set)) {
        result.id = -1;
        return result;
    }
    tollParkingTimeDisStore().workingMap.insert(set.id, set);
    return result;
}

void ModelNetInterfaceBaseImpl::removeTollParkingTimeDis(long id)
{
    tollParkingTimeDisStore().workingMap.remove(id);
}

Online::TollStation::DynaTollParkingTimeDis
ModelNetInterfaceBaseImpl::updateTollParkingTimeDis(const Online::TollStation::DynaTollParkingTimeDis& param)
{
    auto& working = tollParkingTimeDisStore().workingMap;
    TollParkingTimeDis set;
    // The conversion fills a local first, so when it fails the stored distribution stays intact.
    // The caller gets param back either way and cannot tell a refusal from the result.
    if (working.contains(param.id) && TollParkingTimeDisStore::fromOnline(gDB, param, param.id, set))
        working.insert(set.id, set);
    return param;
}

QList<Online::ParkingLot::DynaParkingTimeDis> ModelNetInterfaceBaseImpl::parkingTimeDis()
{
    return parkingTimeDisStore().current.values();
}

Online::ParkingLot::DynaParkingTimeDis
ModelNetInterfaceBaseImpl::createParkingTimeDis(const Online::ParkingLot::DynaParkingTimeDis& param)
{
    Online::ParkingLot::DynaParkingTimeDis result = param;
    result.id = ParkingTimeDisStore::newParkingIdForTable(QStringLiteral("ParkingGarageParkTimeDis"));
    if (result.id < 0)
        return result;
    // Each entry carries the id of its distribution, so whatever the caller put there is
    // overwritten: with a new id of 7, every entry gets parkingTimeDisId 7.
    for (Online::ParkingLot::DynaParkingParkTime& entry : result.parkingTimeList)
        entry.parkingTimeDisId = result.id;
    parkingTimeDisStore().current.insert(result.id, result);
    return result;
}

void ModelNetInterfaceBaseImpl::removeParkingTimeDis(long id)
{
    parkingTimeDisStore().current.remove(id);
}

Online::ParkingLot::DynaParkingTimeDis
ModelNetInterfaceBaseImpl::updateParkingTimeDis(const Online::ParkingLot::DynaParkingTimeDis& param)
{
    auto& current = parkingTimeDisStore().current;
    if (current.contains(param.id)) {
        // Entries are relinked in a copy, so the store holds consistent parent ids while the
        // caller gets its argument back untouched.
        Online::ParkingLot::DynaParkingTimeDis stored = param;
        for (Online::ParkingLot::DynaParkingParkTime& entry : stored.parkingTimeList)
            entry.parkingTimeDisId = param.id;
        current.insert(param.id, stored);
    }
    return param;
}

// ---- Junctions ----

namespace {
bool junctionModelActive()
{
    // The cast yields null, and so false, both when no model is found and when the one found is of
    // another type.
    return gpModelManager && dynamic_cast<JunctionModel*>(gpModelManager->findModel(ModelTypes::junctionModel));
}

// The junction tables key junctions, turns and periods by int and keep times and counts as int: a
// value beyond that range names nothing and fits nowhere (cut to int it would name another).
bool asTableInt(long value, int& out)
{
    // On refusal out keeps its value. With a 64-bit long, 4294967297 is refused here, where a
    // plain cast would usually turn it into 1. Where long has 32 bits the test never refuses.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

GJunction* junctionById(long junctionId)
{
    int id = 0;
    // An unknown id gives null as well, since value() returns a default pointer. The model's state
    // is not looked at here, so callers that depend on it check it themselves.
    return asTableInt(junctionId, id) ? gmJunctions.value(id) : nullptr;
}
} // namespace

IJunction* ModelNetInterfaceBaseImpl::createJunction(QPointF startPoint, QPointF endPoint, QString name)
{
    if (!junctionModelActive() || !gpScene || NetRunState::isRunning())
        return nullptr;
    // Keys are sorted, so the last one is the highest: ids 1, 2 and 5 give 6. Gaps are not
    // refilled, but the id of a removed highest junction is used again. The empty test must come
    // first, as lastKey() needs a non-empty map.
    const int id = gmJunctions.isEmpty() ? 1 : gmJunctions.lastKey() + 1;
    auto* junction = new GJunction(id);
    // Any two opposite corners are accepted and put in order: start (10, 2) and end (4, 8) become
    // from (4, 2) and to (10, 8).
    junction->mFromPoint = QPointF(std::min(startPoint.x(), endPoint.x()), std::min(startPoint.y(), endPoint.y()));
    junction->mToPoint = QPointF(std::max(startPoint.x(), endPoint.x()), std::max(startPoint.y(), endPoint.y()));
    junction->junctionData->name = name.isEmpty() ? QString::number(id) : name;
    gmJunctions.insert(id, junction);
    junction->collectSections();
    junction->deriveTurns();
    const QString shownName = junction->junctionData->name;
    if (!gpJunctionSqlOperate->insertJunction(junction)) {
        qInfo().noquote() << QStringLiteral("创建交叉口 ") + shownName + QStringLiteral("失败.");
        // Not stored: withdrawn, so the map never holds a junction the file does not.
        gmJunctions.remove(id);
        // Undoes what collecting the sections registered under this id. Both this and the map
        // removal come before the delete, so the map is not left with a dangling pointer.
        forgetJunctionSections(id);
        delete junction;
        return nullptr;
    }
    qInfo().noquote() << QStringLiteral("创建交叉口 ") + shownName + QStringLiteral("成功.");
    junction->endEdit();
    // Turn data is built only if the algorithm object exists; without it the junction is still
    // created and returned.
    if (gpJunctionAlgorithm)
        gpJunctionAlgorithm->buildTurnData(junction);
    junction->update();
    // The scene takes ownership from here. Adding the item only after the row is stored lets the
    // failure branch delete it without involving the scene.
    gpScene->addItem(junction);
    rebuildJunctionLiveCharts();
    return junction;
}

IJunction* ModelNetInterfaceBaseImpl::findJunction(long junctionId)
{
    // Unlike junctionById, this hides existing junctions while the model is inactive.
    if (gmJunctions.isEmpty() || !junctionModelActive())
        return nullptr;
    return junctionById(junctionId);
}

QList<IJunction*> ModelNetInterfaceBaseImpl::getAllJunctions()
{
    QList<IJunction*> junctions;
    if (!junctionModelActive())
        return junctions;
    // The map is walked by key, so the list is in ascending id order.
    for (GJunction* junction : qAsConst(gmJunctions))
        junctions.append(junction);
    return junctions;
}

bool ModelNetInterfaceBaseImpl::removeJunction(long junctionId)
{
    int id = 0;
    if (gmJunctions.isEmpty() || !asTableInt(junctionId, id) || !gmJunctions.contains(id) || !junctionModelActive() ||
        NetRunState::isRunning())
        return false;
    GJunction* junction = gmJunctions.value(id);
    // The row goes first: if that fails, nothing in memory has changed and the junction stays
    // usable.
    if (!gpJunctionSqlOperate->deleteJunction(junction))
        return false;
    gmJunctions.remove(id);
    forgetJunctionSections(id);
    // removeItem hands ownership back to the caller, which is why the junction is deleted
    // explicitly further down.
    if (junction->scene())
        junction->scene()->removeItem(junction);
    qInfo().noquote() << QStringLiteral("删除交叉口 ") + junction->junctionData->name + QStringLiteral(" 成功");
    // Keys are pairs of junction id and period, so removing junction 3 drops (3, 1) and (3, 2) but
    // keeps (4, 1). erase() returns the next valid iterator, so the loop must not advance again
    // after it.
    for (auto it = ghJunctionTurnFlows.begin(); it != ghJunctionTurnFlows.end();)
        it = it.key().first == id ? ghJunctionTurnFlows.erase(it) : std::next(it);
    // Periods are shared by all junctions and go with the last one. Failing to clear the saved
    // ranking is only logged; the removal still counts as done.
    if (gmJunctions.isEmpty()) {
        gmTimeRanking.clear();
        gmFlowTimeIntervals.clear();
        ghJunctionTurnFlows.clear();
        if (!gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeRanking"), QString()))
            qWarning().noquote() << "Flow periods could not be cleared:" << gpJunctionSqlOperate->lastError();
    }
    // The item is out of the scene and of every table; nothing refers to it any more.
    delete junction;
    rebuildJunctionLiveCharts();
    return true;
}

bool ModelNetInterfaceBaseImpl::updateJunctionName(long junctionId, QString name)
{
    if (gmJunctions.isEmpty() || name.isEmpty() || !junctionModelActive() || NetRunState::isRunning())
        return false;
    GJunction* junction = junctionById(junctionId);
    if (!junction)
        return false;
    // Set before the store call because updateJunction takes its values from the junction object
    // it is given.
    junction->junctionData->name = name;
    if (!gpJunctionSqlOperate->updateJunction(junction)) {
        qInfo().noquote() << QStringLiteral("更新交叉口 ") + name + QStringLiteral("失败.");
        return false;
    }
    qInfo().noquote() << QStringLiteral("更新交叉口 ") + name + QStringLiteral(" 成功.");
    junction->endEdit();
    rebuildJunctionLiveCharts();
    return true;
}

// ---- Flow periods and turn counts ----

QList<Online::Junction::FlowTimeInterval> ModelNetInterfaceBaseImpl::getFlowTimeIntervals()
{
    QList<Online::Junction::FlowTimeInterval> periods;
    for (auto it = gmFlowTimeIntervals.cbegin(); it != gmFlowTimeIntervals.cend(); ++it)
        periods.append({it.key(), it->first, it->second});
    return periods;
}

Online::Junction::FlowTimeInterval ModelNetInterfaceBaseImpl::addFlowTimeInterval()
{
    appendFlowTimeInterval();
    // Reads the new period back as the highest key. This relies on appendFlowTimeInterval adding
    // at the end and leaving the map non-empty.
    const int id = gmFlowTimeIntervals.lastKey();
    return {id, gmFlowTimeIntervals.last().first, gmFlowTimeIntervals.last().second};
}

bool ModelNetInterfaceBaseImpl::deleteFlowTimeInterval(long timeId)
{
    int id = 0;
    // A period can go only if its start and end pair is also in the ranking, and neither table may
    // lose its last entry. With a single period left the answer is false.
    if (!asTableInt(timeId, id) || !gmFlowTimeIntervals.contains(id) ||
        !gmTimeRanking.contains(gmFlowTimeIntervals.value(id)) || gmTimeRanking.size() == 1 ||
        gmFlowTimeIntervals.size() == 1)
        return false;
    removeFlowPeriod(id);
    return true;
}

Online::Junction::FlowTimeInterval ModelNetInterfaceBaseImpl::updateFlowTimeInterval(long timeId, long startTime,
                                                                                     long endTime)
{
    int id = 0, start = 0, end = 0;
    if (!asTableInt(timeId, id) || !asTableInt(startTime, start) || !asTableInt(endTime, end))
        return {timeId, -1, -1};
    const FlowPeriodChange change = changeFlowPeriod(id, start, end);
    // Asking for the bounds a period already has is a success, not a refusal. Other outcomes
    // return the id with -1 for both bounds.
    if (change != FlowPeriodChange::Changed && change != FlowPeriodChange::Unchanged)
        return {timeId, -1, -1};
    return {timeId, startTime, endTime};
}

QList<Online::Junction::FlowTurning> ModelNetInterfaceBaseImpl::getJunctionFlows(long junctionId)
{
    QList<Online::Junction::FlowTurning> flows;
    GJunction* junction = junctionById(junctionId);
    if (!junctionModelActive() || !junction)
        return flows;
    // Every period is combined with every turn: 2 periods and 12 turns give 24 entries, whether or
    // not counts were entered.
    for (auto period = gmFlowTimeIntervals.cbegin(); period != gmFlowTimeIntervals.cend(); ++period)
        for (const auto& turn : qAsConst(junction->junctionData->mTurnConnectors)) {
            Online::Junction::FlowTurning flow;
            flow.pJunction = findJunction(junctionId);
            flow.flowTimeInterval = {period.key(), period->first, period->second};
            flow.turningBaseInfo = junction->getTurnningInfo(turn->nTurnningID);
            // value() yields a null pointer for a missing count without inserting one, so such a
            // turn is listed with the three count fields left at their defaults.
            if (const auto entered = turn->hTurnFlow.value(period.key())) {
                flow.inputFlowValue = entered->inputFlowValue;
                flow.realFlow = entered->realFlow;
                flow.relativeError = entered->relativeError;
            }
            flows.append(flow);
        }
    return flows;
}

bool ModelNetInterfaceBaseImpl::updateFlow(long timeId, long junctionId, long turningId, long inputFlowValue)
{
    // A count of 0 is accepted, a negative one is not. All checks come before the first write, so
    // a refused call changes neither of the two tables holding the count.
    GJunction* junction = junctionById(junctionId);
    int turnId = 0, period = 0, count = 0;
    const auto turn =
        junction && asTableInt(turningId, turnId) ? junction->junctionData->mTurnConnectors.value(turnId) : nullptr;
    // A flow of a period the network does not have would be estimated and answered as one.
    if (inputFlowValue < 0 || !asTableInt(inputFlowValue, count) || !turn || !asTableInt(timeId, period) ||
        !gmFlowTimeIntervals.contains(period))
        return false;
    // operator[] adds an empty slot when the period has no entry, and the reference lets the new
    // object be placed straight into it. An existing entry keeps its earlier realFlow and
    // relativeError.
    auto& entered = turn->hTurnFlow[period];
    if (!entered) {
        entered = QSharedPointer<TurnFlow>::create();
        entered->relativeError = 0.0;
    }
    // The count is kept twice: on the turn, where the flow listings read it, and in
    // ghJunctionTurnFlows, which must be non-empty for calculateFlows to run. The cast of
    // junctionId cannot cut it, since junctionById already checked its range.
    entered->inputFlowValue = count;
    // Keyed by turn id, as the junction loader and the node-flow editor key it.
    ghJunctionTurnFlows[qMakePair(static_cast<int>(junctionId), period)][turn->nTurnningID] = count;
    return true;
}

bool ModelNetInterfaceBaseImpl::updateFlowAlgorithmParams(double theta, double bpra, double bprb, long maxIterateNum)
{
    // All limits are inclusive and tested together, so one bad value leaves all four parameters as
    // they were.
    if (!junctionModelActive() || !gpJunctionAlgorithm || theta < 0.01 || theta > 1.0 || bpra < 0.05 || bpra > 0.5 ||
        bprb < 1.0 || bprb > 10.0 || maxIterateNum < 1 || maxIterateNum > 5000)
        return false;
    gpJunctionAlgorithm->theta = theta;
    gpJunctionAlgorithm->bprA = bpra;
    // The fraction is dropped, not rounded: 4.7 is kept as 4.
    gpJunctionAlgorithm->bprB = static_cast<int>(bprb);
    gpJunctionAlgorithm->maxIterateNum = static_cast<int>(maxIterateNum);
    return true;
}

// ---- Static paths ----

QMap<QPair<long, long>, QVector<QList<ILink*>>> ModelNetInterfaceBaseImpl::buildAndApplyPaths(long minPathNum)
{
    if (minPathNum < 1 || minPathNum > 5 || !gpJunctionAlgorithm || !gpScene)
        return {};
    gpJunctionAlgorithm->minPathNum = static_cast<int>(minPathNum);
    // One search serves both the answer and the path windows' tables.
    computeStaticPaths();
    // Copied before the steps below, so the answer is the search result whatever they do to the
    // global.
    const JunctionPathMap paths = gmBuildPathResults;
    const auto inWindow = junctionWindowHooks().applyStaticPathsInWindow;
    // The window gets the first chance to apply the paths. If no hook is set or it returns false,
    // they are applied here without a window and with default options.
    if (!inWindow || !inWindow())
        applyStaticPaths(nullptr, StaticPathOptions{});
    // Both steps work on the network's decision points and routes, so they follow the applying of
    // the paths.
    resetDecisionPoints();
    optimiseLaneConnectors();
    return paths;
}

void ModelNetInterfaceBaseImpl::reSetDeciPoint()
{
    resetDecisionPoints();
}

void ModelNetInterfaceBaseImpl::reSetLaneConnector(IRouting* pITollRouting)
{
    optimiseRouteLaneConnectors(GRouting::iToGRouting(pITollRouting));
}

QHash<long, QList<Online::Junction::FlowTurning>> ModelNetInterfaceBaseImpl::calculateFlows()
{
    QHash<long, QList<Online::Junction::FlowTurning>> answer;
    if (!gpScene || gpScene->mlGRouting.isEmpty() || !junctionModelActive() || ghJunctionTurnFlows.isEmpty() ||
        !gpJunctionAlgorithm)
        return answer;
    // Outer key is the period, inner key the connector id, and the value its count.
    const QMap<int, QMap<int, int>> totals = connectorCountsByPeriod();
    for (auto period = totals.cbegin(); period != totals.cend(); ++period) {
        // Flows kept for a period that is gone (or never was, as a file may hold them) are not
        // estimated: the estimation knows no such period.
        if (!gmFlowTimeIntervals.contains(period.key()))
            continue;
        // operator[] creates the period's entry before the estimation, so a period in which no
        // turn is estimated still appears, with an empty list.
        QList<Online::Junction::FlowTurning>& list = answer[period.key()];
        const QPair<int, int> bounds = gmFlowTimeIntervals.value(period.key());
        for (const EstimatedTurn& estimated : estimatePeriodFlows(period.key(), period.value())) {
            Online::Junction::FlowTurning flow;
            flow.pJunction = findJunction(estimated.junction->junctionData->id);
            flow.flowTimeInterval = {period.key(), bounds.first, bounds.second};
            flow.turningBaseInfo = estimated.junction->getTurnningInfo(estimated.turn->nTurnningID);
            // The connector's total is only the fallback. With a total of 300 and 120 entered for
            // the turn itself, 120 is reported.
            flow.inputFlowValue = period->value(estimated.connectorId);
            if (const auto entered = estimated.turn->hTurnFlow.value(period.key()))
                flow.inputFlowValue = entered->inputFlowValue;
            // These two tables are keyed by connector alone, without a period, so they have to be
            // read before the next period is estimated. A connector missing from them counts as 0.
            flow.realFlow = static_cast<int>(std::round(ghConnectorAssignedFlows.value(estimated.connectorId)));
            // Rounded to three decimals: 0.12345 becomes 123.45, then 123, then 0.123.
            flow.relativeError = std::round(ghConnectorRelativeErrors.value(estimated.connectorId, 0.0) * 1000) / 1000;
            list.append(flow);
        }
    }
    // Applied once, after the loop has gone through all periods, by the window if its hook accepts
    // and otherwise without one.
    const auto inWindow = junctionWindowHooks().applyPathFlowsInWindow;
    if (!inWindow || !inWindow())
        applyPathFlows(nullptr, false);
    return answer;
}
