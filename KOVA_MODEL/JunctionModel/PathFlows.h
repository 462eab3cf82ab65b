// The path-flow tables of the junction model: the route flows estimated per flow period, the
// connector flows and relative errors of the last estimation, and the departure counts and route
// shares that applying the flows derives from them. Globals of the model library, used on the GUI
// thread only; the estimation and the derivation are JunctionAlgorithm's (JunctionAlgorithmFlows.cpp).
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QVector>

#include "KovaModelGlobal.h"
#include "KovaValueRecords.h"

class GJunction;
struct TurnInfo;

// One departure point's vehicles in one flow period (or in a gap between two periods).
struct DepartureFlow
{
    int dispatchId = 0; // the departure point
    int fromTime = 0;   // first second
    int toTime = 0;     // last second
    int vehiConsId = 1; // vehicle composition
    int vehiCount = 0;  // vehicles released in the span
};

// Flow period id to (route id to estimated flow, vehicles in the period).
KOVA_MODEL_EXPORT extern QMap<int, QMap<int, double>> gmPathFlows;
// Flow period id to the departure counts of the period.
KOVA_MODEL_EXPORT extern QMap<int, QVector<DepartureFlow>> gmDepartureFlows;
// Decision point id to the route shares (percent) of every period.
KOVA_MODEL_EXPORT extern QMap<int, QList<_RoutingFLowRatio>> gmDecisionPointFlowRatios;
// Connector id to the flow the last estimation assigned it, and to its relative error (counted
// connectors only).
KOVA_MODEL_EXPORT extern QHash<int, double> ghConnectorAssignedFlows;
KOVA_MODEL_EXPORT extern QHash<int, double> ghConnectorRelativeErrors;

KOVA_MODEL_EXPORT void clearPathFlowTables();

// The counts of every junction for each flow period, summed per turning connector: period id to
// (connector id to vehicles). The entered counts are kept by turn id.
KOVA_MODEL_EXPORT QMap<int, QMap<int, int>> connectorCountsByPeriod();

// A turn whose counted connector the estimation of a period assigned a flow.
struct EstimatedTurn
{
    GJunction* junction = nullptr;
    QSharedPointer<TurnInfo> turn;
    int connectorId = 0;
};
// One period's estimation with the junction algorithm: the connector tables emptied and refilled,
// the route flows stored in gmPathFlows (and an empty departure list in gmDepartureFlows), and
// the assigned count and relative error written into the period's TurnFlow of every turn with a
// counted connector (the last such connector of a turn decides). Answers those turns, by junction
// and turn id.
KOVA_MODEL_EXPORT QList<EstimatedTurn> estimatePeriodFlows(int periodId, const QMap<int, int>& counts);
