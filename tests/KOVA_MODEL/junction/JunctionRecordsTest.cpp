// Worked cases of the junction records: turn classification, turn keys, the stored settings and
// flow periods, and the text of stored values.
#include <gtest/gtest.h>

#include <QtMath>

#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KovaTestSupport.h"

namespace {

// One row of the classification table. The points are in scene coordinates, and what is printed on
// a mismatch to tell the rows apart.
struct ClassifyCase
{
    const char* what;
    QList<QPointF> points;
    QString expected;
};

// Three points: from the origin along the entry heading to the middle, then along the exit
// heading (degrees counter-clockwise from east, north up; scene y grows downwards).
QList<QPointF> turnPoints(double entryDeg, double exitDeg)
{
    const auto step = [](double deg) {
        const double rad = qDegreesToRadians(deg);
        // The sine is negated because north is a smaller scene y: turnPoints(90, 90) gives (0, 0),
        // (0, -10), (0, -20), a straight run north.
        return QPointF(10 * std::cos(rad), -10 * std::sin(rad));
    };
    const QPointF middle = step(entryDeg);
    return {QPointF(0, 0), middle, middle + step(exitDeg)};
}

TEST(JunctionTurnClassification, WorkedCases)
{
    // The side in an expected name is where the vehicle comes from, opposite to its heading:
    // driving east gives 西. An entry heading of exactly 45 degrees counts as north, hence 南. Fewer
    // than three points give kUnknownTurn. In the even row the middle becomes (10, -5), so the
    // entry runs due east, the exit due north, and the turn is 90 degrees to the left.
    const ClassifyCase cases[] = {
        {"east then north turns left", {QPointF(0, 0), QPointF(10, 0), QPointF(10, -10)}, "西左转"},
        {"straight east", {QPointF(0, 0), QPointF(10, 0), QPointF(20, 0)}, "西直行"},
        {"back west", {QPointF(0, 0), QPointF(10, 0), QPointF(0, 0.1)}, "西掉头"},
        {"east then south turns right", {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)}, "西右转"},
        {"heading north enters from the south", turnPoints(90, 90), "南直行"},
        {"heading west enters from the east", turnPoints(180, 180), "东直行"},
        {"heading south enters from the north", turnPoints(270, 270), "北直行"},
        {"entry heading exactly 45 degrees", {QPointF(0, 0), QPointF(10, -10), QPointF(20, -20)}, "南直行"},
        {"two points", {QPointF(0, 0), QPointF(10, 0)}, kUnknownTurn},
        {"no points", {}, kUnknownTurn},
        // Even count: the middle is the mean of the two central points (10, 0) and (10, -10).
        {"even count", {QPointF(0, -5), QPointF(10, 0), QPointF(10, -10), QPointF(10, -20)}, "西左转"},
    };
    for (const ClassifyCase& c : cases)
        EXPECT_EQ(classifyTurn(c.points), c.expected) << c.what;
}

TEST(JunctionTurnClassification, TurnAngleBoundaries)
{
    // The turn angle is exit minus entry heading; the limits of 45 and 135 degrees.
    EXPECT_EQ(classifyTurn(turnPoints(0, 45)), QStringLiteral("西左转"));
    // Both 45 degree limits belong to the turn, not to straight on: 45 is already left and -45
    // already right, while 44 is still straight.
    EXPECT_EQ(classifyTurn(turnPoints(0, -45)), QStringLiteral("西右转"));
    EXPECT_EQ(classifyTurn(turnPoints(0, 44)), QStringLiteral("西直行"));
    // Beyond 135 degrees the sign no longer matters, so 136 and -136 give the same U-turn.
    EXPECT_EQ(classifyTurn(turnPoints(0, 136)), QStringLiteral("西掉头"));
    EXPECT_EQ(classifyTurn(turnPoints(0, -136)), QStringLiteral("西掉头"));
}

TEST(JunctionTurnKeys, NamesAndIds)
{
    // A key pairs the entry side with the turn. The first character gives the side and the rest
    // the turn, so 东北左 keeps East but finds no turn called 北左.
    EXPECT_EQ(turnKeyOfName(QStringLiteral("南左转")), qMakePair(TurnDirection::South, TurnDirection::Left));
    EXPECT_EQ(turnKeyOfName(QStringLiteral("北掉头")), qMakePair(TurnDirection::North, TurnDirection::UTurn));
    // A half that is not in the table gives 0 for that half.
    EXPECT_EQ(turnKeyOfName(QStringLiteral("东北左")), qMakePair(TurnDirection::East, 0));
    EXPECT_EQ(turnKeyOfName(QString()), qMakePair(0, 0));
    EXPECT_EQ(turnDirectionNames().value(TurnDirection::Straight), QStringLiteral("直行"));
    EXPECT_TRUE(turnDirectionNames().value(42).isEmpty());
}

struct SettingCase
{
    const char* key;
    const char* value;
    // Each row sets one of the two member pointers and leaves the other null; the loop reads the
    // member through the one that is set.
    int JunctionAlgorithm::*intMember;
    double JunctionAlgorithm::*doubleMember;
    double expected;
};

TEST(JunctionAlgorithmSettings, StoredValuesAndDefaults)
{
    // Fractions are cut, not rounded: 5.7 paths become 5. The order of cutting and scaling to
    // milliseconds differs by key: IntervalSeconds scales first, so 2.9 gives 2900, while
    // TimeLimit and ConflictTimeLimit cut first, so 2.9 gives 2000. The value 3O ends in a letter,
    // so it is no number and the default of 30000 stays.
    const SettingCase cases[] = {
        {"LineMinPathNum", "5.7", &JunctionAlgorithm::minPathNum, nullptr, 5},
        {"Theta", "0.25", nullptr, &JunctionAlgorithm::theta, 0.25},
        {"BPRA", "0.3", nullptr, &JunctionAlgorithm::bprA, 0.3},
        {"BPRB", "2.9", &JunctionAlgorithm::bprB, nullptr, 2},
        {"MaxIterateNum", "80", &JunctionAlgorithm::maxIterateNum, nullptr, 80},
        {"IntervalSeconds", "2.9", &JunctionAlgorithm::evaluationInterval, nullptr, 2900},
        {"SpeedLimit", "7.5", &JunctionAlgorithm::stopSpeed, nullptr, 7},
        {"TimeLimit", "2.9", &JunctionAlgorithm::stopTime, nullptr, 2000},
        {"ConflictTimeLimit", "2.5", &JunctionAlgorithm::conflictTime, nullptr, 2000},
        // Values that change nothing: empty, no number, unknown key.
        {"Theta", "", nullptr, &JunctionAlgorithm::theta, 0.1},
        {"Theta", "abc", nullptr, &JunctionAlgorithm::theta, 0.1},
        {"IntervalSeconds", "3O", &JunctionAlgorithm::evaluationInterval, nullptr, 30000},
        {"Unknown", "12", &JunctionAlgorithm::stopSpeed, nullptr, 5},
    };
    for (const SettingCase& c : cases) {
        // A new object for each row, so the rows that change nothing compare with the defaults and
        // not with a value set by an earlier row.
        JunctionAlgorithm algorithm;
        algorithm.applyCommonSetting(QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        const double actual = c.intMember ? algorithm.*(c.intMember) : algorithm.*(c.doubleMember);
        EXPECT_DOUBLE_EQ(actual, c.expected) << c.key << " = " << c.value;
    }
}

TEST(JunctionStoredValues, CommonValueText)
{
    // Doubles are written with two decimals, rounded and padded; integers and text keep their
    // form. The value 1 << 40 does not fit 32 bits and would show a narrowing.
    EXPECT_EQ(JunctionSqlOperate::commonValueText(QVariant(0.126)), QStringLiteral("0.13"));
    EXPECT_EQ(JunctionSqlOperate::commonValueText(QVariant(0.1)), QStringLiteral("0.10"));
    EXPECT_EQ(JunctionSqlOperate::commonValueText(QVariant(30)), QStringLiteral("30"));
    EXPECT_EQ(JunctionSqlOperate::commonValueText(QVariant(qint64(1) << 40)), QStringLiteral("1099511627776"));
    EXPECT_EQ(JunctionSqlOperate::commonValueText(QVariant(QStringLiteral("1,0,300"))), QStringLiteral("1,0,300"));
}

class JunctionFlowPeriods : public kovatest::Test
{};

TEST_F(JunctionFlowPeriods, TimeRankingText)
{
    struct Case
    {
        const char* text;
        // Flow period id to its begin and end.
        QMap<int, QPair<int, int>> expected;
    };
    // Entries are split at semicolons and hold id, begin and end. The entry 2,300 lacks its end
    // and is skipped without disturbing its neighbours.
    const Case cases[] = {
        {"0,0,300;1,300,600", {{1, {0, 300}}, {2, {300, 600}}}},
        {"1,0,300;2,300,600", {{1, {0, 300}}, {2, {300, 600}}}},
        {"1,0,300;2,300;3,600,900", {{1, {0, 300}}, {3, {600, 900}}}},
        // Ids before a 0 keep their number; the 0 and every later id are raised by one.
        {"5,0,300;0,300,600;1,600,900", {{5, {0, 300}}, {1, {300, 600}}, {2, {600, 900}}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The loaded periods go into global tables, so they are emptied before each row to keep
        // the previous row's periods out of the comparison.
        clearJunctionTables();
        JunctionSqlOperate::loadTimeRanking(QString::fromUtf8(c.text));
        EXPECT_EQ(gmFlowTimeIntervals, c.expected) << c.text;
        // The second table maps the other way, from interval to id. Equal sizes rule out extra
        // entries, and a missing interval would read as 0, which no expected id is.
        EXPECT_EQ(gmTimeRanking.size(), c.expected.size()) << c.text;
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(gmTimeRanking.value(it.value()), it.key()) << c.text;
    }
    clearJunctionTables();
    JunctionSqlOperate::loadTimeRanking(QStringLiteral("1,0,300;2,300,600"));
    // Ids that start at 1 are not shifted, so the text written back equals the text loaded.
    EXPECT_EQ(JunctionSqlOperate::timeRankingText(), QStringLiteral("1,0,300;2,300,600"));
}

} // namespace
