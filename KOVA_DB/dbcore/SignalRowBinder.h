// Binds the columns that the signal writers of both database layers (single-network
// DBTools and multi-network DBTools_V6) share, so that a record is stored the same
// whatever the schema; each layer prepares its own statement (with or without the
// network column) and binds what only it writes. Internal to KOVA_DB; static only, no
// state, callable from any thread on that thread's own query.
#pragma once

#include <QList>
#include <QString>

class QSqlQuery;
class CrossWalkSignalLamp;
class SignalLamp;
class SignalPhase;
class SignalPlan;

class SignalRowBinder
{
public:
    // :SignalPlanId, :name (a null name as ""), :cycle, :startTime, :endTime,
    // :phasedifference, and :TrafficLightId as controllerId.
    static void bindPlan(QSqlQuery& query, const SignalPlan& plan, qlonglong controllerId);
    // :NweSignalPhaseId, :lsignalLampsId and :SignalPlanId (the name is bound by the caller).
    static void bindPhase(QSqlQuery& query, const SignalPhase& phase, qlonglong planId);
    // :signalPhaseID, :serialNumber, :color (colour word through the vocabulary), :timeLength.
    static void bindColor(QSqlQuery& query, qlonglong phaseId, int serialNumber, const QString& color, int interval);
    // :signalLampID, :signalPhaseID (-1 without a phase), :laneID, :toLaneID, :name (a null
    // name as ""), :x, :y, :z; :TrafficLightId with withController and :signalPhaseIDs with
    // withPhaseList.
    static void bindLamp(QSqlQuery& query, const SignalLamp& lamp, bool withController, bool withPhaseList);
    // Every column of a crosswalk lamp but its name: :crossWalkTrafficLightId,
    // :signalPhaseId (-1 without a phase), :crossWalkId, :pos and :direction (blobs),
    // :trafficLightId, :signalPhaseIDs.
    static void bindCrossWalkLamp(QSqlQuery& query, const CrossWalkSignalLamp& lamp);

    // A name for a not-null text column: a null text would reach the database as NULL.
    static QString nameValue(const QString& name) { return name.isNull() ? QStringLiteral("") : name; }
    // The phase column of a lamp: the phase's id, -1 without a phase.
    static qlonglong phaseColumn(const SignalPhase* phase);
    // "12,13": the ids of the phases in decimal, joined by "," without blanks.
    static QString phaseIdText(const QList<SignalPhase*>& phases);
};
