// The evaluated turn flows against the kernel's own record: a 600 s run over the crossroads with a
// junction over its centre, 30 s intervals and the trajectories recorded. Each turn's vehicles in
// its turn file add up to the vehicles the trajectory file shows entering the turn's connector, and
// the turn keys' flows are the same counts per hour. A vehicle waiting at the stop line over
// several intervals counts once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>
#include <cmath>

#include "KovaTestSupport.h"
#include "FileHelper.h"
#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionDemandFixture.h"
#include "JunctionRecords.h"
#include "JunctionResultFiles.h"
#include "JunctionSqlOperate.h"

namespace junctiontest {
namespace {

// The rows of a turn file after its header, split into fields.
QList<QStringList> turnRows(const QString& path)
{
    QList<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    in.setCodec(junctionResultCodec());
    in.readLine();
    while (!in.atEnd())
        rows.append(in.readLine().split(QLatin1Char(',')));
    return rows;
}

using JunctionTurnFlows = JunctionDemandFixture;

TEST_F(JunctionTurnFlows, FlowsOfTheTurnFilesAgreeWithTheTrajectories)
{
    GJunction* junction = storeCentreJunction();
    gpJunctionAlgorithm->evaluationInterval = 30000;

    const QString base = FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)/model-network.kova");
    kovatest::removeFolder(base);
    const QString folder = runWithTrajectories(600);
    ASSERT_FALSE(folder.isEmpty());
    QHash<int, QSet<int>> vehiclesOnConnector;
    for (const TracePoint& point : tracePoints(folder))
        if (!point.onLink)
            vehiclesOnConnector[point.road].insert(point.vehicle);
    ASSERT_FALSE(vehiclesOnConnector.isEmpty());

    const QStringList runs = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(runs.size(), 1);
    const QString junctionFolder = base + QLatin1Char('/') + runs.first() + QLatin1Char('/');
    const double perHour = 3600.0 / 30;
    int turnsChecked = 0;
    double allEvaluated = 0;
    int allDriven = 0;
    for (const auto& turn : qAsConst(junction->junctionData->mTurnConnectors)) {
        const QList<QStringList> rows = turnRows(
            junctionFolder +
            QStringLiteral("节点_集计数据_Centre_%1(ID%2).csv").arg(turn->strDirectionName).arg(turn->nTurnningID));
        ASSERT_EQ(rows.size(), 20) << turn->strDirectionName.toStdString();
        double evaluated = 0; // the named turns' files hold vehicles per interval
        for (const QStringList& row : rows)
            evaluated += row.value(4).toDouble();
        const int driven = vehiclesOnConnector.value(turn->nTurnningConnectorID).size();
        // Shares are kept to two decimals, and a vehicle is counted in the interval it comes
        // within 30 m of the stop line, which for the last one may end before it turns.
        EXPECT_NEAR(evaluated, driven, std::max(3.0, 0.1 * driven))
            << turn->strDirectionName.toStdString() << " over connector " << turn->nTurnningConnectorID;
        allEvaluated += evaluated;
        allDriven += driven;
        ++turnsChecked;
    }
    EXPECT_EQ(turnsChecked, 12);

    // The turn keys carry the same flows per hour.
    double keyed = 0;
    for (const auto& result : qAsConst(junction->junctionData->hTurnResults))
        for (double flow : result->hIndicatorHistory.value(1))
            keyed += flow / perHour;
    EXPECT_NEAR(keyed, allEvaluated, 0.01 * allEvaluated);
    EXPECT_GT(allDriven, 100);
    EXPECT_NEAR(allEvaluated, allDriven, 0.05 * allDriven);
}

} // namespace
} // namespace junctiontest
