// Builds signal-control records from a selected table row, shared by the readers of both
// database layers (single-network DBTools and multi-network DBTools_V6), so that a row
// reads the same whatever the schema; each layer runs its own select. Columns are taken
// by name, ignoring letter case; a column the row lacks or a NULL reads as 0 or "".
// Internal to KOVA_DB; static only, callable from any thread on that thread's own query.
// gNet's controller table and the phases it holds are only touched under gNet.tableLock().
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlQuery;
class CrossWalkSignalLamp;
class SignalController;
class SignalLamp;
class SignalPhase;
class SignalPlan;

class SignalRowReader
{
public:
    // The controller with its plans and phases read on db through "select * from <table>
    // where <netCondition><key> = <id>" (netCondition: "" or "NetId = <net> and "), each
    // phase completed by readPhaseColors, then entered in gNet's controller table under
    // gNet.tableLock(), replacing an entry of the same id. Null without a TrafficLight row.
    static SignalController* readControllerTree(QSqlDatabase& db, const QString& netCondition, long controllerId,
                                                const std::function<void(SignalPhase*)>& readPhaseColors);
    // The controller a signal group of the older model becomes (named by its new id), or
    // null after the failed allocation of that id is shown through the dialog service.
    static SignalController* newGroupController(bool idDrawn, long controllerId);
    // Shows the failed allocation of a converted group's plan id through the dialog service.
    static void showGroupPlanIdFailure();
    // A SignalPhase row of the older group model as a new phase of plan, numbered after
    // the plan's phases; null (and nothing added) for a repeated phase id.
    static SignalPhase* readGroupPhase(const QSqlQuery& row, SignalPlan* plan);
    // Appends the colour steps of every remaining SignalColor row of query to phase
    // (colour words through the vocabulary).
    static void readColors(QSqlQuery& query, SignalPhase* phase);
    // Appends the first column of every remaining row of query to ids.
    static void appendIds(QSqlQuery& query, QList<long>& ids);

    // A SignalLamp row as a new lamp, its phases looked up in gNet's controllers. A lamp
    // of the group model (controller id 0) joins its phase (see joinPhase).
    static SignalLamp* readLamp(const QSqlQuery& row);
    // A CrossWalkTrafficLight row as a new lamp (no parent object); null when its phase is
    // not loaded. The phase list is read only when the row has a controller id; a row of
    // the older form (controller id 0) comes back as stored.
    static CrossWalkSignalLamp* readCrossWalkLamp(const QSqlQuery& row);

    // Lets a lamp of the older models join phase: controllerId becomes the controller of
    // the phase's plan (kept without a plan) and lampId is appended to the phase's lamp-id
    // text. Takes gNet.tableLock().
    static void joinPhase(SignalPhase* phase, long lampId, int& controllerId);

private:
    // Id and name of a TrafficLight row.
    static void readController(const QSqlQuery& row, SignalController& controller);
    // A SignalPlan row as a new plan of controller (its controller id as stored), a QObject
    // child of the controller.
    static SignalPlan* readPlan(const QSqlQuery& row, SignalController* controller);
    // A NweSignalPhase row as a new phase of plan, numbered by its position; null (and
    // nothing added) when the plan already holds a phase of that id.
    static SignalPhase* readPhase(const QSqlQuery& row, SignalPlan* plan);
    // Adds phase to plan as its QObject child; a repeated phase id keeps the plan's first
    // one and deletes phase (false).
    static bool addNewPhase(SignalPlan* plan, SignalPhase* phase);
    // The phases of gNet's controllers named in a text such as "3 , 5", in text order;
    // parts that are no number or name no loaded phase are skipped. Takes gNet.tableLock().
    static QList<SignalPhase*> phasesFromIdText(const QString& text);
    // The loaded phase of that id (null when none). Takes gNet.tableLock().
    static SignalPhase* loadedPhase(long id);
};
