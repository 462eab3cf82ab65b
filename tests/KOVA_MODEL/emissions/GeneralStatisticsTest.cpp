// The general statistics model: the average-speed and queue-length folds on worked cases, its
// registration by the model manager, and runs of the sample crossroads whose chosen colourings
// fill the display settings' live tables while the others keep what they held.
#include <gtest/gtest.h>

#include <QTimer>

#include <QObject>
#include <limits>

#include "GeneralStatisticsModel.h"
#include "GeneralStatisticsModelSimu.h"
#include "IConnector.h"
#include "IKovaModel.h"
#include "ILink.h"
#include "IRouting.h"
#include "KovaModelRunFixture.h"
#include "ModelManager.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"

namespace general_statistics_test {
using roadstatistics::QueueSample;
using roadstatistics::VehicleOnRoad;

// Checks how vehicle positions and queue counter samples become one figure per road, first on the
// bare functions with small inputs, then in runs of the sample crossroads. In a run the chosen
// colour rule decides which of four live tables in the process-wide display settings is replaced;
// a table whose rule is not chosen keeps its old content. Those settings outlive a test, so the
// run fixture resets them in its tear-down. The largest double marks a road on which no vehicle
// was found, which keeps it apart from 0, a road whose vehicles stand still.
constexpr double kNoVehicle = std::numeric_limits<double>::max();

TEST(RoadAverageSpeedTest, MeanOfTheVehiclesOnEachRoadOfTheKind)
{
    const QVector<VehicleOnRoad> vehicles{
        {1, true, 10}, {1, true, 20}, {1, true, 30}, // three on link 1
        {2, false, 8},                               // on connector 2, not on link 2
        {9, true, 50},                               // on a road not listed
    };
    // Link 1 gets (10 + 20 + 30) / 3 = 20. Ids of links and connectors overlap, so the vehicle on
    // connector 2 must not count for link 2, and road 9 must not add a key of its own.
    const QHash<int, double> links = roadstatistics::averageSpeeds({1, 2, 3}, true, vehicles);
    EXPECT_EQ(links, (QHash<int, double>{{1, 20.0}, {2, kNoVehicle}, {3, kNoVehicle}}));

    const QHash<int, double> connectors = roadstatistics::averageSpeeds({1, 2}, false, vehicles);
    EXPECT_EQ(connectors, (QHash<int, double>{{1, kNoVehicle}, {2, 8.0}}));

    EXPECT_TRUE(roadstatistics::averageSpeeds({}, true, vehicles).isEmpty());
}

// One worked case of the fold: samples are pairs of second and length in pixels, and the entry is
// both the starting value and the result, as several counters can share a road.
struct QueueCase
{
    const char* name;
    double entryBefore; // metres, from earlier counters on the road
    QList<QueueSample> samples;
    double metresPerPixel;
    double entryAfter;
};

class RoadQueueLengthTest : public ::testing::TestWithParam<QueueCase>
{};

TEST_P(RoadQueueLengthTest, LongestSampleOfTheNewestIntervalInMetres)
{
    const QueueCase& c = GetParam();
    double entry = c.entryBefore;
    roadstatistics::foldQueueSamples(entry, c.samples, c.metresPerPixel);
    EXPECT_DOUBLE_EQ(entry, c.entryAfter);
}

// Worked through: the longest of 60, 40 and 50 pixels at 0.5 m gives 30 whatever the sample order;
// for second 5 the first sample 10 stands and 80 is dropped, so 12 from second 6 wins; a sample at
// second 0 is passed over even at 100. An earlier entry gives way only to a longer queue: 45 stays
// against 30, while 30 pixels at 2 m replace 10 by 60.
INSTANTIATE_TEST_SUITE_P(Cases, RoadQueueLengthTest,
                         ::testing::Values(QueueCase{"ScaledLongest", 0, {{13, 60}, {12, 40}, {14, 50}}, 0.5, 30},
                                           QueueCase{
                                               "OneSamplePerSecondTheFirstWins", 0, {{5, 10}, {5, 80}, {6, 12}}, 1, 12},
                                           QueueCase{"SecondZeroNeverCounts", 0, {{0, 100}, {3, 20}}, 1, 20},
                                           QueueCase{"NoSamplesKeepsTheEntry", 0, {}, 1, 0},
                                           QueueCase{"AnotherCounterOnTheRoadWasLonger", 45, {{7, 30}}, 1, 45},
                                           QueueCase{"ThisCounterIsLonger", 10, {{7, 30}}, 2, 60}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST(GeneralStatisticsModelTest, RegisteredByTheManagerWithOnlyASimulationPart)
{
    ModelManager manager;
    manager.addModels();
    IKovaModel* model = manager.findModel(ModelTypes::generalStatisticsModel);
    ASSERT_NE(dynamic_cast<GeneralStatisticsModel*>(model), nullptr);
    EXPECT_EQ(model->type(), ModelTypes::generalStatisticsModel);
    EXPECT_NE(model->modelSimu(), nullptr);
    EXPECT_EQ(model->modelGui(), nullptr);
    EXPECT_EQ(model->modelNet(), nullptr);
    model->unload();
    EXPECT_EQ(model->modelSimu(), nullptr);
}

class GeneralStatisticsRunTest : public kovatest::ModelRunFixture
{
protected:
    // A run replaces only the tables of the chosen rules, so figures left here would show up in a
    // later test as if its run had made them; the unknown-rule test counts on empty tables.
    void TearDown() override
    {
        NetworkSettings::ofOpenNetwork().display.init();
        for (auto* table : {&NetworkSettings::ofOpenNetwork().display.linkAvgSpeed,
                            &NetworkSettings::ofOpenNetwork().display.linkQueueLength,
                            &NetworkSettings::ofOpenNetwork().display.conAvgSpeed,
                            &NetworkSettings::ofOpenNetwork().display.conQueueLength})
            table->replace({});
        NetworkSettings::ofOpenNetwork().display.routingColors.clear();
        ModelRunFixture::TearDown();
    }
    // Applies a colouring as the display settings window does: its own copy changed, then
    // copied into the process-wide settings.
    static void colour(bool links, bool on, const char* rule)
    {
        // Starting from the current settings keeps what an earlier call chose, so a call for links
        // followed by one for connectors leaves both in force.
        NetDisplayConfig edited;
        edited.copy(NetworkSettings::ofOpenNetwork().display);
        (links ? edited.link.custom.colorShown : edited.connector.custom.colorShown) = on;
        (links ? edited.link.custom.colorRule : edited.connector.custom.colorRule) = QObject::tr(rule);
        // Writing the fields publishes nothing; this copy is what lets a running model see the new
        // rule.
        NetworkSettings::ofOpenNetwork().display.copy(edited);
    }
    QList<int> linkIds() const
    {
        QList<int> ids;
        for (ILink* link : mBuilt.links)
            ids.append(int(link->id()));
        return ids;
    }
    QList<int> connectorIds() const
    {
        QList<int> ids;
        for (IConnector* connector : mBuilt.connectors)
            ids.append(int(connector->id()));
        return ids;
    }
    static void expectKeys(const QHash<int, double>& table, QList<int> ids, const char* what)
    {
        // A hash gives its keys in no fixed order, so both lists are sorted; comparing them whole
        // finds missing roads as well as extra ones.
        QList<int> keys = table.keys();
        std::sort(keys.begin(), keys.end());
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(keys, ids) << what;
    }
};

TEST_F(GeneralStatisticsRunTest, ChosenColouringsFillTheirTablesAndTheOthersKeepTheirFigures)
{
    colour(true, true, "按道路排队长度");
    colour(false, true, "按道路平均速度");
    // A made-up road -1 with 7.0 serves as a marker: a run that cleared, refilled or added to the
    // table would change the snapshot.
    const QHash<int, double> untouched{{-1, 7.0}};
    NetworkSettings::ofOpenNetwork().display.linkAvgSpeed.replace(untouched);
    NetworkSettings::ofOpenNetwork().display.conQueueLength.replace(untouched);

    ASSERT_FALSE(runFor(300).isEmpty());

    auto& d = NetworkSettings::ofOpenNetwork().display;
    const QHash<int, double> linkQueues = d.linkQueueLength.snapshot();
    expectKeys(linkQueues, linkIds(), "link queue lengths");
    double longest = 0;
    for (double metres : linkQueues)
        longest = std::max(longest, metres);
    EXPECT_GT(longest, 0.0) << "the signals hold queues on the approaches";
    EXPECT_LT(longest, samplenets::kCrossroadsArmLength + 1.0);

    const QHash<int, double> connectorSpeeds = d.conAvgSpeed.snapshot();
    expectKeys(connectorSpeeds, connectorIds(), "connector average speeds");
    for (double speed : connectorSpeeds)
        EXPECT_TRUE(speed == kNoVehicle || (speed >= 0 && speed < 40)) << speed;

    EXPECT_EQ(d.linkAvgSpeed.snapshot(), untouched);
    EXPECT_EQ(d.conQueueLength.snapshot(), untouched);

    for (IRouting* routing : mBuilt.routings)
        EXPECT_TRUE(d.routingColors.contains(int(routing->id()))) << "every routing has a colour";

    // Link colouring turned to average speed, connector colouring off: the connector figures of the
    // last run stay, the link speeds are measured.
    colour(true, true, "按道路平均速度");
    colour(false, false, "按道路平均速度");
    ASSERT_FALSE(runFor(120).isEmpty());
    EXPECT_EQ(d.conAvgSpeed.snapshot(), connectorSpeeds);
    EXPECT_EQ(d.linkQueueLength.snapshot(), linkQueues);
    const QHash<int, double> linkSpeeds = d.linkAvgSpeed.snapshot();
    expectKeys(linkSpeeds, linkIds(), "link average speeds");
    int measured = 0;
    for (double speed : linkSpeeds)
        if (speed != kNoVehicle) {
            ++measured;
            EXPECT_GE(speed, 0.0);
            EXPECT_LT(speed, 40.0) << "pixels per second at 1 m per pixel";
        }
    EXPECT_GT(measured, 0) << "vehicles drive on the entry links";
}

TEST_F(GeneralStatisticsRunTest, UnknownRuleComputesNothing)
{
    // Colouring is on for both kinds, but neither rule is one the model measures, so the run
    // finishes and the tables stay as empty as they were before.
    colour(true, true, "按道路限速");
    colour(false, true, "按道路类型");
    ASSERT_FALSE(runFor(30).isEmpty());
    auto& d = NetworkSettings::ofOpenNetwork().display;
    EXPECT_TRUE(d.linkAvgSpeed.snapshot().isEmpty());
    EXPECT_TRUE(d.linkQueueLength.snapshot().isEmpty());
    EXPECT_TRUE(d.conAvgSpeed.snapshot().isEmpty());
    EXPECT_TRUE(d.conQueueLength.snapshot().isEmpty());
}

TEST_F(GeneralStatisticsRunTest, TheWindowMayApplyColouringsWhileARunGoes)
{
    // The window applies its settings on its own thread while the model reads them in the
    // manager's step: the model reads what was applied last, never a field half written.
    colour(true, true, "按道路排队长度");
    int applied = 0;
    QTimer toggle;
    QObject::connect(&toggle, &QTimer::timeout, [&]() {
        ++applied;
        // Odd ticks choose average speed and even ticks queue length, while each third tick turns
        // the connectors on: tick 2 gives queues with connectors off, tick 3 speeds with
        // connectors on.
        colour(true, true, applied % 2 ? "按道路平均速度" : "按道路排队长度");
        colour(false, applied % 3 == 0, "按道路平均速度");
    });
    toggle.start(1);
    ASSERT_FALSE(runFor(120).isEmpty());
    toggle.stop();
    auto& d = NetworkSettings::ofOpenNetwork().display;
    EXPECT_FALSE(d.linkQueueLength.snapshot().isEmpty());
    const NetDisplayConfig::LiveColouring live = d.liveColouring();
    // The link rule is one text, so exactly one of the two flags holds, whichever tick came last;
    // both or neither would mean a mixed state was published.
    EXPECT_TRUE(live.linkAverageSpeed || live.linkQueueLength);
    EXPECT_FALSE(live.linkAverageSpeed && live.linkQueueLength);
}

TEST(LiveColouringTest, PublishedByEveryWayTheSettingsChange)
{
    NetDisplayConfig config;
    EXPECT_FALSE(config.liveColouring().any()) << "made with the defaults";
    NetDisplayConfig edited;
    edited.connector.custom.colorShown = true;
    edited.connector.custom.colorRule = QObject::tr("按道路排队长度");
    EXPECT_FALSE(edited.liveColouring().any()) << "a field written is not published by itself";
    config.copy(edited);
    EXPECT_TRUE(config.liveColouring().connectorQueueLength);
    EXPECT_FALSE(config.liveColouring().connectorAverageSpeed || config.liveColouring().linkAverageSpeed);
    config.init();
    EXPECT_FALSE(config.liveColouring().any());
    // init() has just cleared the published state, so the rule seen next can only have come from
    // the parsed JSON object.
    config.parseJsonObj(edited.exportJsonObj());
    EXPECT_TRUE(config.liveColouring().connectorQueueLength);
}

} // namespace general_statistics_test
