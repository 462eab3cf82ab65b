// The composite model's simulation hooks: which models each hook asks, in which order, and how
// their answers are folded into one.
#include <functional>
#include <gtest/gtest.h>

#include "PubModelFixture.h"

namespace {
using PubModelSimuTest = PubModelFixture;

// Checks how the composite model's simulation hooks spread one call over the registered models and
// fold the replies into one result. Some hooks ask a whole list of types, some stop at the first
// model that decides, and calcAcce mixes both. A test sets the replies through answers(type),
// calls the hook through simu(), then checks three things: the returned value, what was written
// into the caller's references, and the log of "type:hook" lines. Replies and log persist between
// calls, so tests that call a hook repeatedly reset what they compare.
ILaneConnector* fakeConnector(int n)
{
    // No object lies behind this address, so it may be compared but not dereferenced. For n = 3 it
    // is 0x3000, distinct from that of any other n used here.
    return reinterpret_cast<ILaneConnector*>(static_cast<quintptr>(0x1000 * n));
}

TEST_F(PubModelSimuTest, EveryHookAsksItsTypesInOrder)
{
    addAllModels();
    bool flag = true;
    double value = 0.0;
    long id = 0;
    struct Case
    {
        const char* hook;
        std::function<void()> call;
        QString order;
    };
    // Each digit is one type, in the order of asking: "2183" means 2, then 1, 8 and 3. This works
    // because the types run from 0 to 9. No reply is set, so no model decides or clears the flag,
    // and the hooks that can stop early run through their whole list. An empty string expects that
    // no model is asked.
    const Case cases[] = {
        {"beforeStart", [&] { simu()->beforeStart(flag); }, "0123456789"},
        {"afterStop", [&] { simu()->afterStop(); }, "0123456789"},
        {"afterOneStep", [&] { simu()->afterOneStep(); }, "123456789"},
        {"afterStep", [&] { simu()->afterStep(nullptr); }, "25689"},
        {"calcAcce", [&] { simu()->calcAcce(nullptr, value); }, "2183"},
        {"reSetAcce", [&] { simu()->reSetAcce(nullptr, value); }, ""},
        {"reSetSpeed", [&] { simu()->reSetSpeed(nullptr, value); }, "2"},
        {"initVehicle", [&] { simu()->initVehicle(nullptr); }, "2"},
        {"beforeNextPoint", [&] { simu()->beforeNextPoint(nullptr, flag); }, "2"},
        {"candidateLaneConnector", [&] { simu()->candidateLaneConnector(nullptr, nullptr); }, "28"},
        {"beforeToLeftFreely", [&] { simu()->beforeToLeftFreely(nullptr, flag); }, "28"},
        {"beforeToRightFreely", [&] { simu()->beforeToRightFreely(nullptr, flag); }, "28"},
        {"calcLimitedLaneNumber", [&] { simu()->calcLimitedLaneNumber(nullptr); }, "28"},
        {"calcChangeLaneSafeDist", [&] { simu()->calcChangeLaneSafeDist(nullptr, value); }, "283"},
        {"leaveOffChangingTrace", [&] { simu()->leaveOffChangingTrace(nullptr, 1.0, value); }, "8"},
        {"busOnLeaving", [&] { simu()->busOnLeaving(nullptr, nullptr); }, "3"},
        {"reCalcAngle", [&] { simu()->reCalcAngle(nullptr, value); }, "8"},
        {"shouldHookUpPedestrian", [&] { simu()->shouldHookUpPedestrian(nullptr, id); }, "3"},
        {"leaveForNextLaneObj", [&] { simu()->leaveForNextLaneObj(nullptr, nullptr, nullptr); }, "8"},
        {"beforeLeaveCurrRoad", [&] { simu()->beforeLeaveCurrRoad(nullptr, flag); }, "8"},
    };
    for (const Case& c : cases) {
        log.clear();
        c.call();
        QStringList expected;
        for (QChar type : c.order)
            expected << QString(type) + ":" + c.hook;
        EXPECT_EQ(log, expected) << c.hook;
    }

    // These two hooks also log their arguments, which the table's "type:hook" form cannot express.
    log.clear();
    simu()->writeSimuResult("/results/run1");
    EXPECT_EQ(log, (QStringList{"3:writeSimuResult /results/run1", "5:writeSimuResult /results/run1",
                                "6:writeSimuResult /results/run1"}));
    log.clear();
    simu()->busArriving(nullptr, nullptr, 1, 2, 3, 4);
    EXPECT_EQ(log, QStringList{"3:busArriving 1 2 3 4"});
}

TEST_F(PubModelSimuTest, HooksOfInactiveModelsAnswerTheirDefaults)
{
    addModels({0, 4, 5, 6, 7, 9}); // none of the deciding models
    bool flag = true;
    double value = 1.0;
    long id = 7;
    EXPECT_FALSE(simu()->calcAcce(nullptr, value));
    EXPECT_FALSE(simu()->reSetSpeed(nullptr, value));
    EXPECT_FALSE(simu()->calcChangeLaneSafeDist(nullptr, value));
    EXPECT_FALSE(simu()->leaveOffChangingTrace(nullptr, 1.0, value));
    EXPECT_FALSE(simu()->reCalcAngle(nullptr, value));
    EXPECT_FALSE(simu()->shouldHookUpPedestrian(nullptr, id));
    EXPECT_FALSE(simu()->beforeLeaveCurrRoad(nullptr, flag));
    // With neither type 2 nor type 8 active, the candidate passed in comes back as the answer.
    EXPECT_EQ(simu()->candidateLaneConnector(nullptr, fakeConnector(3)), fakeConnector(3));
    EXPECT_TRUE(simu()->calcLimitedLaneNumber(nullptr).isEmpty());
    // The start values 1.0, 7 and true must survive the calls: a hook that no model answers leaves
    // the caller's references alone.
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(id, 7);
    EXPECT_TRUE(flag);
}

TEST_F(PubModelSimuTest, AccelerationFollowsTollInteractionParkingPedestrian)
{
    // What one model replies: `decide` is the returned answer and `value`, if set, is what it
    // writes into the reference. The two are independent, so a model can write a number and still
    // decline.
    struct Side
    {
        bool decide;
        std::optional<double> value;
    };
    struct Case
    {
        const char* name;
        Side toll, interaction, parking, pedestrian;
        bool answer;
        double acce;
        QStringList asked;
    };
    const Side no{false, {}};
    // A true from the toll station model (2) ends the chain. Otherwise 1 and 8 are both asked and
    // the smaller value of those that decide wins: -2.0 and -3.0 give -3.0. A value written by a
    // model that declines does not count: parking's -5.0 is ignored and -1.0 stays. Pedestrians
    // (3) are asked when neither 1 nor 8 decides.
    const Case cases[] = {
        {"toll decides alone", {true, 0.5}, {true, -9.0}, {true, -9.0}, no, true, 0.5, {"2"}},
        {"both decide, parking smaller", no, {true, -2.0}, {true, -3.0}, no, true, -3.0, {"2", "1", "8"}},
        {"both decide, interaction smaller", no, {true, -3.0}, {true, -2.0}, no, true, -3.0, {"2", "1", "8"}},
        {"parking alone", no, {false, {}}, {true, 0.2}, no, true, 0.2, {"2", "1", "8"}},
        {"parking's written copy dropped", no, {true, -1.0}, {false, -5.0}, no, true, -1.0, {"2", "1", "8"}},
        {"pedestrian asked last", no, no, {false, -5.0}, {true, 0.7}, true, 0.7, {"2", "1", "8", "3"}},
        {"nobody decides", no, no, no, no, false, 1.0, {"2", "1", "8", "3"}},
        {"toll refuses but writes", {false, 4.0}, {true, 3.0}, no, no, true, 3.0, {"2", "1", "8"}},
    };
    addModels({1, 2, 3, 8});
    for (const Case& c : cases) {
        const Side sides[] = {c.toll, c.interaction, c.parking, c.pedestrian};
        // Runs parallel to `sides`, so both must keep the same order. All four models are set
        // again in each case, which leaves no reply over from the case before.
        const int types[] = {2, 1, 8, 3};
        for (int i = 0; i < 4; ++i) {
            answers(types[i]).decide = sides[i].decide;
            answers(types[i]).value = sides[i].value;
        }
        log.clear();
        // Starts at 1.0 each time; the case where nobody decides expects exactly this number back.
        double acce = 1.0;
        EXPECT_EQ(simu()->calcAcce(nullptr, acce), c.answer) << c.name;
        EXPECT_DOUBLE_EQ(acce, c.acce) << c.name;
        QStringList expected;
        for (const QString& type : c.asked)
            expected << type + ":calcAcce";
        EXPECT_EQ(log, expected) << c.name;
    }
}

TEST_F(PubModelSimuTest, ReSetAcceAlwaysAnswersFalse)
{
    addAllModels();
    // With every model ready to answer true, a single one asked would show up in the log.
    for (int type = 0; type < 10; ++type)
        answers(type).decide = true;
    double acce = 2.0;
    EXPECT_FALSE(simu()->reSetAcce(nullptr, acce));
    EXPECT_EQ(acce, 2.0);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PubModelSimuTest, BeforeStartLetsEveryModelSeeAndChangeTheFlag)
{
    addModels({0, 4, 9});
    // Type 0 is the first asked. Types 4 and 9 have no flag set and leave it as they find it, so
    // its false reaches the caller.
    answers(0).flag = false;
    bool keepOn = true;
    simu()->beforeStart(keepOn);
    EXPECT_FALSE(keepOn);
    EXPECT_EQ(log, (QStringList{"0:beforeStart", "4:beforeStart", "9:beforeStart"}))
        << "a model that clears the flag stops no later model";

    answers(9).flag = true; // a later model sets it back: the run starts
    keepOn = true;
    simu()->beforeStart(keepOn);
    EXPECT_TRUE(keepOn);
}

TEST_F(PubModelSimuTest, ParkingIsAskedToChangeLanesOnlyWhileTheFlagStaysTrue)
{
    addModels({2, 8});
    using Hook = std::function<void(bool&)>;
    const std::pair<const char*, Hook> hooks[] = {
        {"beforeToLeftFreely", [&](bool& f) { simu()->beforeToLeftFreely(nullptr, f); }},
        {"beforeToRightFreely", [&](bool& f) { simu()->beforeToRightFreely(nullptr, f); }},
    };
    // What counts is the flag's value after the toll station model's turn, not who cleared it.
    // Toll is therefore asked in all three rounds, parking in the first alone.
    for (const auto& [name, call] : hooks) {
        const QString toll = QString("2:") + name, parking = QString("8:") + name;
        // An unset flag makes the model leave the caller's flag unchanged.
        answers(2).flag.reset();
        log.clear();
        bool flag = true;
        call(flag);
        EXPECT_EQ(log, (QStringList{toll, parking}));

        answers(2).flag = false; // the toll station model clears it
        log.clear();
        flag = true;
        call(flag);
        EXPECT_EQ(log, QStringList{toll});
        EXPECT_FALSE(flag);

        answers(2).flag.reset(); // the host passes false
        log.clear();
        flag = false;
        call(flag);
        EXPECT_EQ(log, QStringList{toll});
    }
}

TEST_F(PubModelSimuTest, TollStationAnswersLanesAndConnectorsBeforeParking)
{
    addModels({2, 8});
    // Makes the model answer its own connector instead of handing back the candidate.
    answers(8).keepConnector = false;
    answers(8).connector = fakeConnector(8);
    answers(8).lanes = {3};

    // The toll station model answers the candidate itself or no lanes: the parking model decides.
    EXPECT_EQ(simu()->candidateLaneConnector(nullptr, fakeConnector(1)), fakeConnector(8));
    EXPECT_EQ(simu()->calcLimitedLaneNumber(nullptr), QList<int>{3});

    answers(2).keepConnector = false;
    answers(2).connector = fakeConnector(2);
    answers(2).lanes = {1, 2};
    log.clear();
    EXPECT_EQ(simu()->candidateLaneConnector(nullptr, fakeConnector(1)), fakeConnector(2));
    EXPECT_EQ(simu()->calcLimitedLaneNumber(nullptr), (QList<int>{1, 2}));
    // A connector other than the candidate, or a list that is not empty, counts as the toll
    // station model's decision, so parking leaves no line in either hook.
    EXPECT_EQ(log, (QStringList{"2:candidateLaneConnector", "2:calcLimitedLaneNumber"}));
}

TEST_F(PubModelSimuTest, SafeDistanceStopsAtTheFirstModelThatDecides)
{
    addModels({2, 3, 8});
    answers(8).decide = true;
    answers(8).value = 12.0;
    // Type 3 would decide too, but it is asked after 8, so it must neither appear in the log nor
    // change the 12.0.
    answers(3).decide = true;
    double dist = 5.0;
    EXPECT_TRUE(simu()->calcChangeLaneSafeDist(nullptr, dist));
    EXPECT_EQ(dist, 12.0);
    EXPECT_EQ(log, (QStringList{"2:calcChangeLaneSafeDist", "8:calcChangeLaneSafeDist"}));
}

TEST_F(PubModelSimuTest, SingleModelHooksPassTheCallersReferences)
{
    addAllModels();
    // Each hook called below asks a single type: 2 for the speed, 8 for the trace, the angle and
    // the road flag, 3 for the pedestrian. The replies differ from the start values, so a hook
    // that passed a copy instead of the caller's variable would be noticed.
    answers(2).decide = true;
    answers(2).value = 11.0;
    answers(8).decide = true;
    answers(8).value = 0.25;
    answers(8).flag = false;
    answers(3).decide = true;
    answers(3).pedestrianId = 42;
    double speed = 0.0, s = 0.0, angle = 0.0;
    long pedestrian = -1;
    bool keepOn = true;
    EXPECT_TRUE(simu()->reSetSpeed(nullptr, speed));
    EXPECT_TRUE(simu()->leaveOffChangingTrace(nullptr, 1.0, s));
    EXPECT_TRUE(simu()->reCalcAngle(nullptr, angle));
    EXPECT_TRUE(simu()->shouldHookUpPedestrian(nullptr, pedestrian));
    EXPECT_TRUE(simu()->beforeLeaveCurrRoad(nullptr, keepOn));
    EXPECT_EQ(speed, 11.0);
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(angle, 0.25);
    EXPECT_EQ(pedestrian, 42);
    EXPECT_FALSE(keepOn);
}

TEST_F(PubModelSimuTest, ModelTurnedOffLeavesEveryHookFromTheNextCall)
{
    addModels({2, 8});
    answers(8).decide = true;
    answers(8).value = -4.0;
    double acce = 1.0;
    EXPECT_TRUE(simu()->calcAcce(nullptr, acce));
    gpModelManager->activeModel(ModelTypes::parkingGarage, false);
    log.clear();
    // The first call wrote -4.0 here, so the value is put back before checking that it now stays
    // untouched.
    acce = 1.0;
    bool flag = true;
    EXPECT_FALSE(simu()->calcAcce(nullptr, acce));
    simu()->afterOneStep();
    simu()->beforeToLeftFreely(nullptr, flag);
    // This hook asks type 8 alone, so with parking off it reaches no model at all.
    simu()->leaveForNextLaneObj(nullptr, nullptr, nullptr);
    EXPECT_EQ(acce, 1.0);
    EXPECT_EQ(log.filter("8:"), QStringList{});
}
} // namespace
