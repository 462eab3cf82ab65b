// The junction model's shared records: a junction's data (JunctionData), its turns (TurnInfo),
// their counts per flow period (TurnFlow), the evaluation result holders, the direction and
// turn-type ids, the turn classification and the model-wide junction tables.
// The records belong to their junction item (GJunction); the tables are filled and emptied on the
// GUI thread when a network loads or a junction is created or removed.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "KovaModelGlobal.h"

class GConnector;
class GJunction;
class GLink;

// Turn-type and direction ids; a turn is keyed by (direction id, turn-type id).
namespace TurnDirection {
constexpr int Left = 10000000;     // "左转"
constexpr int Right = 10000001;    // "右转"
constexpr int Straight = 10000002; // "直行"
constexpr int UTurn = 10000003;    // "掉头"
constexpr int East = 10000004;     // "东"
constexpr int South = 10000005;    // "南"
constexpr int West = 10000006;     // "西"
constexpr int North = 10000007;    // "北"
} // namespace TurnDirection

// The junction evaluation's indicators by id: 1 flow, 2 mean maximum queue length, 3 stop delay,
// 4 mean stops, 5 vehicle-vehicle conflicts, 6 pedestrian-vehicle conflicts (never computed),
// 7 queued vehicles, 8 mean travel speed.
KOVA_MODEL_EXPORT extern const QMap<int, QString> gmJunctionIndicatorNames;

// Text to id and id to text of the eight directions and turn types.
KOVA_MODEL_EXPORT const QHash<QString, int>& turnDirectionIds();
KOVA_MODEL_EXPORT const QHash<int, QString>& turnDirectionNames();
// Id of a direction or turn-type text; 0 for any other text.
KOVA_MODEL_EXPORT int turnDirectionId(const QString& text);
// (direction id, turn-type id) of a turn name: its first character and its last two.
KOVA_MODEL_EXPORT QPair<int, int> turnKeyOfName(const QString& name);

// Name of an unclassifiable movement; it never becomes a turn.
KOVA_MODEL_EXPORT extern const QString kUnknownTurn;

// Names a movement from the centre line of one lane connector, extended by the first point of its
// from-lane and the last point of its to-lane (scene points, y downwards): the approach side
// followed by the turn type, or kUnknownTurn for fewer than three points or an unusable heading.
KOVA_MODEL_EXPORT QString classifyTurn(const QList<QPointF>& points);

// Observed and estimated count of a turn in one flow period.
struct TurnFlow
{
    int inputFlowValue = 0;      // vehicles counted in the period
    int realFlow = -1;           // vehicles estimated, -1 until estimated
    double relativeError = -1.0; // -1 until estimated
};

// One evaluation result holder (of a junction, an approach, a turn key or a named turn): the
// simulated seconds of the evaluation that last wrote it, the values of the last interval by
// indicator id (1 to 8, a missing id reads as 0), their series over the run, and the whole-run
// values with their series.
struct JunctionEvaluationResult
{
    double time = 0;
    QHash<int, double> hIndicators;
    QHash<int, QVector<double>> hIndicatorHistory;
    QHash<int, double> hCumulative;
    QHash<int, QVector<double>> hCumulativeHistory;

    void clear()
    {
        time = 0;
        hIndicators.clear();
        hIndicatorHistory.clear();
        hCumulative.clear();
        hCumulativeHistory.clear();
    }
};

KOVA_MODEL_EXPORT QSharedPointer<JunctionEvaluationResult> newEvaluationResult();

// One movement through a junction.
struct TurnInfo
{
    int nTurnningID = 0;
    QString strDirectionName;                       // direction character followed by the two turn-type characters
    QList<GLink*> vecLinks;                         // entry link first, exit link last
    QList<GConnector*> vecConnectors;               // the connectors between consecutive links, in path order
    QVector<QPair<int, int>> vecEntryLanes;         // (link id, lane number) of the turning connector's from-lanes
    int nTurnningConnectorID = 0;                   // the connector of the path nearest the junction centre
    QHash<int, QSharedPointer<TurnFlow>> hTurnFlow; // by flow period id
    QPainterPath turnPath;                          // scene pixels
    QSharedPointer<JunctionEvaluationResult> turnResult;
    QPair<int, int> turnKey{0, 0};
};

struct JunctionConflictPoint;

struct JunctionData
{
    int id = 0;
    QString name;
    QHash<int, GLink*> hLinks;
    QHash<int, GConnector*> hConnectors;
    QMap<int, QSharedPointer<TurnInfo>> mTurnConnectors;
    int nFirstTurnId = 1;
    QHash<QPair<int, int>, QList<int>> hLaneTurnTypes;
    QHash<int, int> hLinkDirections;
    QSharedPointer<JunctionEvaluationResult> junctionResult;
    QHash<int, QSharedPointer<JunctionEvaluationResult>> hApproachResults;
    QHash<QPair<int, int>, QSharedPointer<JunctionEvaluationResult>> hTurnResults;
    QHash<int, QPainterPath> hApproachPaths;
    QHash<QPair<int, int>, QPainterPath> hTurnLanePaths;
    QString heatMapColor;
    QHash<int, QString> hApproachColors;
    QHash<QPair<int, int>, QString> hTurnColors;
    // Crossings of two lane connectors of the junction, numbered from 1; built once.
    QMap<int, QSharedPointer<JunctionConflictPoint>> mConflictPoints;
};

// What one evaluation left in the junctions' result holders, for the windows that show every
// evaluation in turn (the live charts): per junction id its id, name and copies of its junction,
// approach and turn results (time, interval and cumulative values; no histories), the tables in
// the holders' own order. Taken by the evaluation thread as the evaluation ends, so a window
// reached late shows this evaluation's values, never a later one's; read on the GUI thread.
struct EvaluationHandOver
{
    QMap<int, JunctionData> junctions;
};

// Model-wide tables (GUI thread).
// Every junction of the network by id.
KOVA_MODEL_EXPORT extern QMap<int, GJunction*> gmJunctions;
// Section id to the junctions (by id) in whose rectangle it was found; entries are never removed
// by the area derivation.
KOVA_MODEL_EXPORT extern QHash<int, QHash<int, GJunction*>> ghSectionJunctions;
// Connector id to the turn-type id of the turn that listed it last.
KOVA_MODEL_EXPORT extern QHash<int, int> ghConnectorTurnTypes;
// Flow periods: id to (start, end) in simulated seconds, and (start, end) to id.
KOVA_MODEL_EXPORT extern QMap<int, QPair<int, int>> gmFlowTimeIntervals;
KOVA_MODEL_EXPORT extern QMap<QPair<int, int>, int> gmTimeRanking;
// (junction id, period id) to turn id to the entered count.
KOVA_MODEL_EXPORT extern QHash<QPair<int, int>, QMap<int, int>> ghJunctionTurnFlows;

// The one junction with id -1 that the path tools use to show paths; remade at every network load.
KOVA_MODEL_EXPORT extern GJunction* gpJunctionPreviewItem;

// True while a simulation runs or is paused: the junction tools and windows then edit nothing.
KOVA_MODEL_EXPORT bool junctionSimulationActive();

// The junction chosen in the node-flow editor, -1 for none; the junction items draw its
// highlighted turn.
KOVA_MODEL_EXPORT extern int nLastSelectnJunctionID;

class QAction;

// The junction-area tool's action, given by the junction model's GUI part (null without one);
// the tool is active while the action is checked. The junction items are selectable, and show
// their rectangles and names, only then.
KOVA_MODEL_EXPORT void setJunctionAreaAction(QAction* action);
KOVA_MODEL_EXPORT bool junctionAreaToolActive();

// Flow periods, as the node-flow editor and the network interface change them.
enum class FlowPeriodChange {
    Changed,
    Unchanged, // the same bounds again
    Unknown,   // no such period
    Invalid,   // start < 0 or start >= end
    Overlap,   // overlaps another period (touching is allowed)
};
KOVA_MODEL_EXPORT FlowPeriodChange changeFlowPeriod(int id, int start, int end);
// A new period after the last one with its length ([1, 300] first); every turn gets an empty
// count for it. The current period stays.
KOVA_MODEL_EXPORT void appendFlowTimeInterval();
// Removes the period and its entered counts (the turns keep their records of it).
KOVA_MODEL_EXPORT void removeFlowPeriod(int id);

// Takes a junction that is going away out of ghSectionJunctions.
KOVA_MODEL_EXPORT void forgetJunctionSections(int junctionId);

// Empties every table above (the junction items are not deleted).
KOVA_MODEL_EXPORT void clearJunctionTables();
