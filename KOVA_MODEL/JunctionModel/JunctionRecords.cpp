/*
 * Holds the model-wide junction tables and the functions that keep them consistent, and turns the
 * geometry of a movement into a turn name. classifyTurn builds the name from a side and a turn
 * type, and turnKeyOfName splits it back into the two ids. Flow periods live in two maps that
 * mirror each other, id to bounds and bounds to id, so a change to one must be made to the other.
 * The tables have no lock of their own.
 */
#include "JunctionRecords.h"

#include <QAction>
#include <QPointer>
#include <QtMath>
#include <cmath>

#include "GJunction.h"
#include "JunctionEvaluationRecords.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "PathFlows.h"
#include "SimuInterface.h"
#include "StaticPaths.h"

const QString kUnknownTurn = QStringLiteral("UnKnow");

QMap<int, GJunction*> gmJunctions;
QHash<int, QHash<int, GJunction*>> ghSectionJunctions;
QHash<int, int> ghConnectorTurnTypes;
QMap<int, QPair<int, int>> gmFlowTimeIntervals;
QMap<QPair<int, int>, int> gmTimeRanking;
QHash<QPair<int, int>, QMap<int, int>> ghJunctionTurnFlows;
GJunction* gpJunctionPreviewItem = nullptr;
int nLastSelectnJunctionID = -1;

namespace {
// Becomes null when the action is destroyed, so the tool then reads as inactive instead of leaving
// a dangling pointer.
QPointer<QAction> gpAreaAction;
} // namespace

void setJunctionAreaAction(QAction* action)
{
    gpAreaAction = action;
}

bool junctionAreaToolActive()
{
    return gpAreaAction && gpAreaAction->isChecked();
}

const QMap<int, QString> gmJunctionIndicatorNames{
    {1, QStringLiteral("流量")},          {2, QStringLiteral("平均最大排队长度")},
    {3, QStringLiteral("停车延误时间")},  {4, QStringLiteral("车辆平均停车次数")},
    {5, QStringLiteral("车-车冲突强度")}, {6, QStringLiteral("人-车冲突强度")},
    {7, QStringLiteral("排队车辆数量")},  {8, QStringLiteral("平均行程速度")}};

namespace {
const QString kLeft = QStringLiteral("左转");
const QString kRight = QStringLiteral("右转");
const QString kStraight = QStringLiteral("直行");
const QString kUTurn = QStringLiteral("掉头");
const QString kEast = QStringLiteral("东");
const QString kSouth = QStringLiteral("南");
const QString kWest = QStringLiteral("西");
const QString kNorth = QStringLiteral("北");
} // namespace

const QHash<int, QString>& turnDirectionNames()
{
    static const QHash<int, QString> names{{TurnDirection::Left, kLeft},         {TurnDirection::Right, kRight},
                                           {TurnDirection::Straight, kStraight}, {TurnDirection::UTurn, kUTurn},
                                           {TurnDirection::East, kEast},         {TurnDirection::South, kSouth},
                                           {TurnDirection::West, kWest},         {TurnDirection::North, kNorth}};
    return names;
}

const QHash<QString, int>& turnDirectionIds()
{
    // Derived from the id-to-text table, so the two directions of the lookup cannot disagree.
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> byText;
        const QHash<int, QString>& names = turnDirectionNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            byText.insert(it.value(), it.key());
        return byText;
    }();
    return ids;
}

int turnDirectionId(const QString& text)
{
    return turnDirectionIds().value(text, 0);
}

QPair<int, int> turnKeyOfName(const QString& name)
{
    // "东左转" gives (10000004, 10000000); kUnknownTurn gives (0, 0), as neither piece is a known
    // text.
    return qMakePair(turnDirectionId(name.left(1)), turnDirectionId(name.right(2)));
}

QString classifyTurn(const QList<QPointF>& points)
{
    const int n = points.size();
    if (n < 3)
        return kUnknownTurn;
    const QPointF& first = points.first();
    const QPointF& last = points.last();
    // With an even count the middle lies halfway between the two central points: of four points,
    // those at indexes 1 and 2.
    const QPointF middle = n % 2 == 1 ? points.at(n / 2) : (points.at(n / 2 - 1) + points.at(n / 2)) / 2.0;

    // Headings counter-clockwise from east with north up; scene y grows downwards.
    double entry = std::atan2(first.y() - middle.y(), middle.x() - first.x());
    // From (0, 0) over (10, 0) to (10, -10) the entry heading is 0 and the exit heading 90
    // degrees: west side, left turn.
    double exit = std::atan2(middle.y() - last.y(), last.x() - middle.x());
    if (entry < 0)
        entry += 2 * M_PI;
    if (exit < 0)
        exit += 2 * M_PI;

    // Sectors are 45 degrees wide and pair up around each compass heading: 2 and 3 span 45 to 135
    // degrees, so northbound traffic enters from the south.
    const int sector = static_cast<int>(entry / (M_PI / 4)) + 1;
    QString direction;
    switch (sector) {
    case 1:
    case 8:
        direction = kWest; // heading east: it enters from the west
        break;
    case 2:
    case 3:
        direction = kSouth;
        break;
    case 4:
    case 5:
        direction = kEast;
        break;
    case 6:
    case 7:
        direction = kNorth;
        break;
    default:
        return kUnknownTurn;
    }

    // The difference is brought back to within half a circle: entry 350 and exit 10 degrees give
    // -340, then 20, which is straight on.
    double turn = exit - entry;
    if (turn > M_PI)
        turn -= 2 * M_PI;
    else if (turn < -M_PI)
        turn += 2 * M_PI;

    QString type;
    // Positive angles turn left. 45 degrees either way already counts as a turn, and 135 or more
    // as a U-turn.
    if (std::fabs(turn) < M_PI / 4)
        type = kStraight;
    else if (turn >= M_PI / 4 && turn < 3 * M_PI / 4)
        type = kLeft;
    else if (turn > -3 * M_PI / 4 && turn <= -M_PI / 4)
        type = kRight;
    else
        type = kUTurn;
    return direction + type;
}

QSharedPointer<JunctionEvaluationResult> newEvaluationResult()
{
    return QSharedPointer<JunctionEvaluationResult>::create();
}

FlowPeriodChange changeFlowPeriod(int id, int start, int end)
{
    // The checks all come before the first write, so a rejected change leaves both maps as they
    // were.
    if (!gmFlowTimeIntervals.contains(id))
        return FlowPeriodChange::Unknown;
    if (start < 0 || start >= end)
        return FlowPeriodChange::Invalid;
    const QPair<int, int> old = gmFlowTimeIntervals.value(id);
    if (old == qMakePair(start, end))
        return FlowPeriodChange::Unchanged;
    // Strict comparisons let periods share a bound: beside (1, 300), a start of 300 passes and 299
    // overlaps.
    for (auto it = gmFlowTimeIntervals.cbegin(); it != gmFlowTimeIntervals.cend(); ++it)
        if (it.key() != id && start < it->second && it->first < end)
            return FlowPeriodChange::Overlap;
    // The old bounds are a key of their own here; left in place, they would still lead to this id.
    gmTimeRanking.remove(old);
    gmFlowTimeIntervals.insert(id, qMakePair(start, end));
    gmTimeRanking.insert(qMakePair(start, end), id);
    return FlowPeriodChange::Changed;
}

void appendFlowTimeInterval()
{
    int id = 1, start = 1, end = 300;
    if (!gmFlowTimeIntervals.isEmpty()) {
        // The last period is the one with the highest id. After (1, 300) comes (301, 600), as 301
        // plus the difference 299 is 600.
        const QPair<int, int> last = gmFlowTimeIntervals.last();
        id = gmFlowTimeIntervals.lastKey() + 1;
        start = last.second + 1;
        end = start + (last.second - last.first);
    }
    for (GJunction* junction : qAsConst(gmJunctions))
        for (const auto& turn : qAsConst(junction->junctionData->mTurnConnectors))
            if (!turn->hTurnFlow.contains(id))
                turn->hTurnFlow.insert(id, QSharedPointer<TurnFlow>::create());
    gmFlowTimeIntervals.insert(id, qMakePair(start, end));
    gmTimeRanking.insert(qMakePair(start, end), id);
}

void removeFlowPeriod(int id)
{
    // Must run before the next line, which drops the bounds needed here as the key.
    gmTimeRanking.remove(gmFlowTimeIntervals.value(id));
    gmFlowTimeIntervals.remove(id);
    // erase returns the following entry, so the iterator advances by either erase or std::next,
    // never both.
    for (auto it = ghJunctionTurnFlows.begin(); it != ghJunctionTurnFlows.end();)
        it = it.key().second == id ? ghJunctionTurnFlows.erase(it) : std::next(it);
}

void forgetJunctionSections(int junctionId)
{
    for (auto it = ghSectionJunctions.begin(); it != ghSectionJunctions.end();) {
        it->remove(junctionId);
        // A section that loses its last junction leaves the table too, so no empty inner hash
        // stays behind.
        it = it->isEmpty() ? ghSectionJunctions.erase(it) : std::next(it);
    }
}

void clearJunctionTables()
{
    // These are plain pointers: a caller that means to delete the items must copy them first, as
    // deleteJunctionItems does. The preview item and the editor's chosen junction id are not reset
    // here.
    gmJunctions.clear();
    ghSectionJunctions.clear();
    ghConnectorTurnTypes.clear();
    gmFlowTimeIntervals.clear();
    gmTimeRanking.clear();
    ghJunctionTurnFlows.clear();
    ghLaneTurnShares.clear();
    clearStaticPathTables();
    clearPathFlowTables();
}

bool junctionSimulationActive()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // A paused run counts as active; without an interface or simulation object the answer is
    // false.
    return simu && (simu->isRunning() || simu->isPausing());
}
