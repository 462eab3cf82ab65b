// The 3D plug-in's simulation part along a headless run of the sample crossroads, registered as
// type 9 by the model registry: a plug-in on the manager thread plays the 3D view after every
// batch and checks the hand-over rule (a repeated call adds nothing; a consumer that took
// everything finds an empty placeholder and then the new frame, one that took nothing finds the
// previous frame and then the new one; never more than two frames), the frames' records, and
// that the run's end empties every queue. The vehicle kinds by type name and length as a table.
#include <gtest/gtest.h>

#include <QMutex>

#include "CustomerSimulator.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "SimuInterface.h"
#include "Traffic3DFixture.h"

namespace traffic3d_run_test {

using traffic3d_test::Traffic3DFixture;

// What the consumer saw after one batch.
struct Seen
{
    long batch = 0;
    QList<QList<vehicletrajectory>> vehicleFrames; // every frame popped, oldest first
    int personFrames = 0;
    int nonEmptyPersonFrames = 0;
    int lampFrames = 0;
    bool repeatChangedNothing = true;
    bool takesNothing = false;
};

class ViewPlayer : public CustomerSimulator
{
public:
    explicit ViewPlayer(VynSimulator* simulator) : mpSimulator(simulator) {}
    void afterOneStep() override
    {
        Seen seen;
        seen.batch = gpKovaInterface->simuInterface()->batchNumber();
        // The same batch again adds nothing.
        const int handled = mpSimulator->lastBatchHandled();
        mpSimulator->afterOneStep();
        seen.repeatChangedNothing = mpSimulator->lastBatchHandled() == handled;
        // Every third batch the view takes nothing; otherwise it takes every waiting frame.
        seen.takesNothing = seen.batch % 3 == 2;
        if (!seen.takesNothing) {
            for (int k = 0; k < 4; ++k) {
                const QList<vehicletrajectory> frame = mpSimulator->getVehicletrajectorys();
                if (k < 2)
                    seen.vehicleFrames << frame;
                else if (!frame.isEmpty())
                    seen.vehicleFrames << frame; // a third frame would break the bound
                const QList<vehicletrajectory> persons = mpSimulator->getpersontrajectorys();
                if (!persons.isEmpty())
                    ++seen.nonEmptyPersonFrames;
                if (!mpSimulator->getOpenGlLampColors().isEmpty())
                    ++seen.lampFrames;
            }
        }
        QMutexLocker lock(&mMutex);
        mSeen << seen;
    }
    QList<Seen> seen()
    {
        QMutexLocker lock(&mMutex);
        return mSeen;
    }

private:
    VynSimulator* mpSimulator;
    QMutex mMutex;
    QList<Seen> mSeen;
};

class ViewPlayerPlugin : public KovaPlugin
{
public:
    explicit ViewPlayerPlugin(VynSimulator* simulator) : mPlayer(simulator) {}
    CustomerSimulator* customerSimulator() override { return &mPlayer; }
    ViewPlayer mPlayer;
};

TEST_F(Traffic3DFixture, EachBatchHandsOverOneFrameByTheDrainAndReEnqueueRule)
{
    ViewPlayerPlugin plugin(&simulator());
    kovatest::usePlugin(&plugin);
    runFor(120);
    kovatest::usePlugin(nullptr);

    const QList<Seen> seen = plugin.mPlayer.seen();
    ASSERT_GT(seen.size(), 100);
    int checkedTakeAll = 0, checkedAfterNothing = 0;
    for (int k = 0; k < seen.size(); ++k) {
        const Seen& s = seen.at(k);
        SCOPED_TRACE(s.batch);
        EXPECT_TRUE(s.repeatChangedNothing);
        EXPECT_EQ(s.lampFrames, 0); // the crossroads' lamps stand on lane connectors: no poles, empty lists
        EXPECT_EQ(s.nonEmptyPersonFrames, 0); // the crossroads has no pedestrians
        if (s.takesNothing || k == 0)
            continue;
        ASSERT_EQ(s.vehicleFrames.size(), 2);
        const QList<vehicletrajectory>& fresh = s.vehicleFrames.at(1);
        if (fresh.isEmpty())
            continue; // no vehicle recorded yet
        if (seen.at(k - 1).takesNothing) {
            // The frame of the batch before, which the view had not taken, comes first.
            EXPECT_FALSE(s.vehicleFrames.at(0).isEmpty());
            ++checkedAfterNothing;
        } else {
            EXPECT_TRUE(s.vehicleFrames.at(0).isEmpty());
            ++checkedTakeAll;
        }
        for (int v = 1; v < fresh.size(); ++v)
            EXPECT_LT(fresh.at(v - 1).id, fresh.at(v).id);
        for (const vehicletrajectory& t : fresh) {
            EXPECT_FLOAT_EQ(t.rotation.z(), float(t.angle - 90.0));
            EXPECT_NE(t.typeName, QStringLiteral("person"));
            EXPECT_GT(t.typeCode, 0);
        }
    }
    EXPECT_GT(checkedTakeAll, 10);
    EXPECT_GT(checkedAfterNothing, 10);

    // The run's end empties the queues: nothing is waiting for the next run.
    EXPECT_TRUE(simulator().getVehicletrajectorys().isEmpty());
    EXPECT_TRUE(simulator().getpersontrajectorys().isEmpty());
    EXPECT_TRUE(simulator().getOpenGlLampColors().isEmpty());
    EXPECT_EQ(simulator().lastBatchHandled(), 0);
}

TEST_F(Traffic3DFixture, WithoutARunNoBatchIsHandled)
{
    simulator().afterOneStep(); // batch 0: no frame
    EXPECT_EQ(simulator().lastBatchHandled(), 0);
    EXPECT_TRUE(simulator().getVehicletrajectorys().isEmpty());
    EXPECT_TRUE(simulator().getOpenGlLampColors().isEmpty());
}

TEST(VynSimulatorKinds, TypeNamesAndCarLengthsGiveTheModelKind)
{
    struct Case
    {
        const char* typeName;
        double metres;
        const char* kind;
    };
    const Case cases[] = {
        {"小客车", 4.4, "car"},        {"小客车", 4.5, "suv"},       {"小客车", 4.6, "car"},
        {"网联小客车", 4.5, "suv"},    {"大客车", 12, "coach"},      {"大客车/公交车", 12, "bus"},
        {"社会大巴/公交车", 12, "bus"}, {"小卡", 6, "lorry"},         {"电瓶车", 1.8, "elecMotor"},
        {"自行车", 1.7, "bicycle"},    {"行人", 0.5, "person"},      {"工程车", 8, "engineTruck"},
        {"消防车", 9, "fireEngine"},   {"救护车", 6, "ambulance"},   {"大型飞机", 60, "largeAircraft"},
        {"小飞机", 10, "lightAeroplane"}, {"重型货车", 16, "bigTruck"}, {"sample car", 4.5, "sample car"},
        {"小客车 ", 4.5, "小客车 "}, // the whole name must match
    };
    for (const Case& c : cases)
        EXPECT_EQ(VynSimulator::kindOf(QString::fromUtf8(c.typeName), c.metres), QString::fromUtf8(c.kind))
            << c.typeName << " " << c.metres;
    // The samples' types: the car is drawn with the car models, the coach with the coach model.
    EXPECT_EQ(VynSimulator::kindOf(QStringLiteral("小轿车"), 4.5), QStringLiteral("suv"));
    EXPECT_EQ(VynSimulator::kindOf(QStringLiteral("小轿车"), 4.2), QStringLiteral("car"));
    EXPECT_EQ(VynSimulator::kindOf(QStringLiteral("大巴"), 10), QStringLiteral("coach"));
    EXPECT_EQ(VynSimulator::toThreeV3(QVector3D(1, 2, 3)), QVector3D(-1, -3, -2));
}

} // namespace traffic3d_run_test
