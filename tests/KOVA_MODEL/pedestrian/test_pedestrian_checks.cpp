// The configuration checks that reconcile stored split and generation settings with the network,
// the settings new start points and paths get, and the composition shares the model interface
// takes.
#include <gtest/gtest.h>

#include <limits>

#include "ConfigurationChecks.h"
#include "KovaDbGlobals.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "PedestrianComposition.h"
#include "PedestrianType.h"
#include "StartPointDefaults.h"

namespace {

using ConfigurationChecks::DecisionPointSurvey;

// Checks how stored pedestrian settings are brought into line with the network, which defaults new
// start points and paths receive, and which composition shares the model interface turns down. The
// tests build configuration maps by hand, pass them to functions that change them in place, and
// read the maps back. Kept values must survive, missing ones appear with weight 1 and entries for
// removed objects disappear. The last test works on the global type and composition tables
// instead, so it saves them first and puts them back at the end.
PedestrianTrafficDistributionInfo intervalOf(int ms, const QMap<int, int>& weights)
{
    PedestrianTrafficDistributionInfo info;
    info.timeInterval = ms;
    info.trafficRatio = weights;
    return info;
}

TEST(PedestrianChecksTest, DecisionPointsWithoutSettingsGetDefaults)
{
    QMap<long, PedestrianDecisionPointConfigInfo> configs;
    // Each survey entry gives a point's id, the static paths that pass it and its local paths.
    // Point 6 has neither kind of path.
    ConfigurationChecks::verifyDecisionPoints(configs, {{5, {11, 12}, {21, 22}}, {6, {}, {}}});
    ASSERT_EQ(configs.size(), 2);
    const auto& lists = configs.value(5).pedestrianTrafficDistributionConfigInfo;
    // Beside the passing paths 11 and 12 there is a list under -1, which comes first because the
    // map is sorted.
    EXPECT_EQ(lists.keys(), (QList<int>{-1, 11, 12}));
    for (const auto& list : lists) {
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.first().timeInterval, 3600000);
        // Both local paths get weight 1, an even split.
        EXPECT_EQ(list.first().trafficRatio, (QMap<int, int>{{21, 1}, {22, 1}}));
    }
    EXPECT_EQ(configs.value(5).id, 5);
    // Without local paths every key holds one interval without weights.
    const auto& lone = configs.value(6).pedestrianTrafficDistributionConfigInfo;
    EXPECT_EQ(lone.keys(), (QList<int>{-1}));
    EXPECT_TRUE(lone.value(-1).first().trafficRatio.isEmpty());
}

TEST(PedestrianChecksTest, StoredSettingsFollowTheNetwork)
{
    QMap<long, PedestrianDecisionPointConfigInfo> configs;
    PedestrianDecisionPointConfigInfo kept;
    kept.id = 5;
    kept.pedestrianTrafficDistributionConfigInfo.insert(
        -1, {intervalOf(1000, {{21, 3}, {23, 2}}), intervalOf(2000, {{21, 4}})});
    // Path 11 still passes the point, so its weight of 5 has to be kept and only the missing local
    // path added.
    kept.pedestrianTrafficDistributionConfigInfo.insert(11, {intervalOf(1000, {{21, 5}})});
    kept.pedestrianTrafficDistributionConfigInfo.insert(13, {intervalOf(1000, {{21, 5}})}); // path 13 moved away
    kept.pedestrianTrafficDistributionConfigInfo.insert(14, {});                            // empty list: stays empty
    configs.insert(5, kept);
    // Point 9 is not in the survey, so its whole configuration has to go.
    PedestrianDecisionPointConfigInfo gone;
    gone.id = 9;
    configs.insert(9, gone);

    // Local path 23 deleted, 22 drawn new; static path 13 no longer passes, 12 newly does.
    const QList<DecisionPointSurvey> survey{{5, {11, 12, 14}, {21, 22}}};
    ConfigurationChecks::verifyDecisionPoints(configs, survey);
    ASSERT_EQ(configs.keys(), (QList<long>{5}));
    const auto& lists = configs.value(5).pedestrianTrafficDistributionConfigInfo;
    EXPECT_EQ(lists.keys(), (QList<int>{-1, 11, 12, 14}));
    // The weight 3 of path 21 stays, 23 is dropped and 22 joins with weight 1. The second interval
    // is treated the same way, so the update covers the whole list and not just its first entry.
    EXPECT_EQ(lists.value(-1).at(0).trafficRatio, (QMap<int, int>{{21, 3}, {22, 1}}));
    EXPECT_EQ(lists.value(-1).at(1).trafficRatio, (QMap<int, int>{{21, 4}, {22, 1}}));
    EXPECT_EQ(lists.value(-1).at(0).timeInterval, 1000);
    EXPECT_EQ(lists.value(11).at(0).trafficRatio, (QMap<int, int>{{21, 5}, {22, 1}}));
    // Path 12 had no stored list, so it gets a new one with weight 1 for both local paths, not a
    // copy of another path's weights.
    EXPECT_EQ(lists.value(12).at(0).trafficRatio, (QMap<int, int>{{21, 1}, {22, 1}}));
    EXPECT_TRUE(lists.value(14).isEmpty());

    // Idempotent.
    const auto before = configs.value(5).toBlob();
    ConfigurationChecks::verifyDecisionPoints(configs, survey);
    // The serialised form is compared, so a change in any field that it contains would show on the
    // second run.
    EXPECT_EQ(configs.value(5).toBlob(), before);
}

TEST(PedestrianChecksTest, GenerationRecordsOfRemovedCompositionsGo)
{
    QHash<long, PedestrianComposition> compositions;
    compositions.insert(1, PedestrianComposition());
    QMap<long, PedestrianPathStartPointConfigInfo> configs;
    PedestrianPathStartPointConfigInfo config;
    // Only composition 1 exists, so the records with codes 2 and -1 must go, while both records
    // with code 1 stay even though they share a composition.
    for (int code : {1, 2, -1, 1}) {
        GenPedestrianInfo record;
        record.pedestrianCompositionCode = code;
        // The interval numbers the records 1000, 2000, 3000 and 4000. The survivors can then be
        // told apart: 1000 and 4000, in their old order.
        record.timeInterval = 1000 * (config.genPedestrianConfigInfo.size() + 1);
        config.genPedestrianConfigInfo.append(record);
    }
    config.pedestrianTrafficDistributionConfigInfo = {intervalOf(5000, {{1, 1}})};
    configs.insert(3, config);
    ConfigurationChecks::verifyStartPointCompositions(configs, compositions);
    const auto& records = configs.value(3).genPedestrianConfigInfo;
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).timeInterval, 1000);
    EXPECT_EQ(records.at(1).timeInterval, 4000);
    // The split between paths has no composition code and must be left alone.
    EXPECT_EQ(configs.value(3).pedestrianTrafficDistributionConfigInfo.size(), 1);
}

} // namespace

namespace {

// Builds a composition with just the code and name, the two values the choice of a default looks
// at here.
PedestrianComposition named(long code, const QString& name)
{
    PedestrianComposition composition;
    composition.compositionCode = code;
    composition.compositionName = name;
    return composition;
}

TEST(PedestrianStartPointDefaultsTest, NewStartPointsAndPaths)
{
    // With no compositions to choose from the result is -1.
    EXPECT_EQ(StartPointDefaults::defaultComposition({}), -1);
    EXPECT_EQ(StartPointDefaults::defaultComposition({{7, named(7, "b")}, {4, named(4, "a")}}), 4)
        << "no default name: the smallest code";
    // The default name, in Chinese or English, wins over a smaller code: 9 is chosen although 2
    // exists.
    EXPECT_EQ(StartPointDefaults::defaultComposition({{2, named(2, "x")}, {9, named(9, "默认")}}), 9);
    EXPECT_EQ(StartPointDefaults::defaultComposition({{2, named(2, "x")}, {5, named(5, "default")}}), 5);

    PedestrianPathStartPointConfigInfo config;
    // Starting from an empty configuration, one call sets the id and adds a single record that
    // refers to the default composition, here 3.
    StartPointDefaults::addDefaultGeneration(config, 12, {{3, named(3, "default")}});
    EXPECT_EQ(config.id, 12);
    ASSERT_EQ(config.genPedestrianConfigInfo.size(), 1);
    EXPECT_EQ(config.genPedestrianConfigInfo.first().timeInterval, 3600000);
    EXPECT_EQ(config.genPedestrianConfigInfo.first().pedestrianCount, 500);
    EXPECT_EQ(config.genPedestrianConfigInfo.first().pedestrianCompositionCode, 3);

    // With no interval yet, adding a path creates one to hold its weight.
    StartPointDefaults::addPathToSplit(config, 40);
    ASSERT_EQ(config.pedestrianTrafficDistributionConfigInfo.size(), 1);
    EXPECT_EQ(config.pedestrianTrafficDistributionConfigInfo.first().timeInterval, 3600000);
    // A weight other than 1 and a second interval are set up, so the next call shows that it
    // leaves the 3 alone and adds path 41 with weight 1 to both intervals.
    config.pedestrianTrafficDistributionConfigInfo.first().trafficRatio[40] = 3;
    config.pedestrianTrafficDistributionConfigInfo.append(config.pedestrianTrafficDistributionConfigInfo.first());
    StartPointDefaults::addPathToSplit(config, 41);
    for (const auto& interval : config.pedestrianTrafficDistributionConfigInfo)
        EXPECT_EQ(interval.trafficRatio, (QMap<int, int>{{40, 3}, {41, 1}}));
}

} // namespace

namespace {

// A composition's shares are held to what the open accepts where a plug-in or script hands them
// over: a share that is no finite number, negative or past the bound refuses the change whole.
TEST(PedestrianCompositionSharesTest, SharesTheOpenWouldRefuseAreRefusedWhole)
{
    // Both tables are global, so copies are kept and written back in the last lines for the sake
    // of other tests.
    const auto types = ghPedestrianType;
    const auto compositions = ghPedestrianComposition;
    ghPedestrianType.clear();
    // Type 1 is registered so that the details refer to a type that exists and only the share is
    // in question.
    ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0, 1.4, 0, 60, 0));
    PedestrianComposition stored;
    stored.compositionCode = 5;
    stored.details.append({1, 1.0});
    ghPedestrianComposition.insert(5, stored);
    ModelNetInterfaceBaseImpl netif;
    // The values stand for no number, infinity, a negative share and one that is finite but far
    // too large.
    for (const double share :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1.0, 1e18}) {
        SCOPED_TRACE(share);
        EXPECT_FALSE(netif.updatePedestrianComposition(5, {{1, share}}));
        EXPECT_EQ(netif.createPedestrianComposition(QStringLiteral("bad"), {{1, share}}), -1);
        // The stored composition is checked after each attempt: a refused update must leave its
        // single share of 1.0 in place.
        ASSERT_EQ(ghPedestrianComposition.value(5).details.size(), 1);
        EXPECT_DOUBLE_EQ(ghPedestrianComposition.value(5).details.first().ratio, 1.0);
    }
    // An ordinary share is accepted by the same call, which shows that the refusals came from the
    // values and not from the set-up.
    EXPECT_TRUE(netif.updatePedestrianComposition(5, {{1, 0.5}}));
    EXPECT_DOUBLE_EQ(ghPedestrianComposition.value(5).details.first().ratio, 0.5);
    ghPedestrianType = types;
    ghPedestrianComposition = compositions;
}

} // namespace
