// The pedestrian model's walkers on their way to the 3D view, along a headless run of the
// crosswalk sample beside the crossroads with the 3D plug-in registered: the plug-in's simulation
// part connects to the pedestrian manager's step signal at the run's start, and after every step
// the walker frame the view takes holds that step's pedestrians, record by record and field by
// field as the manager sent them (ids, positions, headings, type codes), not the vehicles' person
// kind. With the 3D flag off nothing is handed over; the run's end empties the queue. The walkers'
// figures, poses and clips as tables.
#include <gtest/gtest.h>

#include <QtMath>
#include <mutex>

#include "CrosswalkSample3D.h"
#include "KovaGlobals.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"
#include "Traffic3DFixture.h"
#include "WalkerFigures3D.h"

namespace walkers_hand_over_test {

using traffic3d_test::Traffic3DFixture;

class WalkersHandOverTest : public Traffic3DFixture
{
protected:
    void SetUp() override
    {
        Traffic3DFixture::SetUp();
        if (HasFatalFailure())
            return;
        mCrosswalk.build(mNetScope->host(), &mNetScope->net());
        ASSERT_TRUE(PedestrianModel::activeManager());
    }

    // One step of the manager as the 3D view met it: what the manager sent, and the frames the
    // view found waiting for it at the next step (the earlier step's, since the manager's own
    // watcher is called before the plug-in's handler of the same step).
    struct Step
    {
        QList<PedestrianStatusInfo> sent;
        QList<QVector<WalkerRecord>> taken;
    };

    // Runs the seconds; after every step the view takes every waiting walker frame.
    QList<Step> runWatching(int seconds)
    {
        QList<Step> steps;
        std::mutex lock;
        PedestriansManager* manager = PedestrianModel::activeManager();
        const QMetaObject::Connection watch = QObject::connect(
            manager, &PedestriansManager::sigUpdatePedestrianInfos, manager,
            [&](const QList<PedestrianStatusInfo>& statuses) {
                const std::lock_guard<std::mutex> guard(lock);
                Step step;
                step.sent = statuses;
                for (int k = 0; k < 3; ++k)
                    step.taken << simulator().getWalkers();
                steps << step;
            },
            Qt::DirectConnection);
        runFor(seconds);
        QObject::disconnect(watch);
        return steps;
    }

    traffic3d_test::CrosswalkSample3D mCrosswalk{1, "adult"}; // made before the models
};

TEST_F(WalkersHandOverTest, EveryStepsWalkersReachTheViewFieldByField)
{
    simulator().setCalc3d(true);
    // The manager sends at most every 10 ms of wall time, so how many steps are sent depends on
    // the machine: every one sent is checked, and a few must be.
    const QList<Step> steps = runWatching(180);
    EXPECT_TRUE(simulator().pedestriansConnected());
    ASSERT_GT(steps.size(), 3);
    int compared = 0;
    for (int k = 1; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const QList<PedestrianStatusInfo>& sent = steps.at(k - 1).sent;
        // The frames waiting: an empty placeholder, then the earlier step's walkers, nothing more.
        QVector<WalkerRecord> frame;
        int nonEmpty = 0;
        for (const QVector<WalkerRecord>& taken : steps.at(k).taken)
            if (!taken.isEmpty()) {
                frame = taken;
                ++nonEmpty;
            }
        if (sent.isEmpty()) {
            EXPECT_EQ(nonEmpty, 0) << "an empty step is not handed over";
            continue;
        }
        ASSERT_EQ(nonEmpty, 1);
        ASSERT_EQ(frame.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i) {
            const PedestrianStatusInfo& s = sent.at(i);
            const WalkerRecord& w = frame.at(i);
            EXPECT_EQ(w.id, s.id);
            EXPECT_EQ(w.position, s.pos);
            EXPECT_EQ(w.elevation, s.elevation);
            EXPECT_EQ(w.velocity, s.speed);
            EXPECT_EQ(w.orientation, s.euler);
            EXPECT_EQ(w.velocityHeading, s.speedEuler.z());
            EXPECT_EQ(w.typeCode, int(s.typeId));
            EXPECT_EQ(w.width, 2 * s.radius);
            EXPECT_EQ(w.typeCode, 1) << "the sample's one pedestrian type";
        }
        ++compared;
    }
    EXPECT_GT(compared, 2) << "the crosswalk's pedestrians walked";
    // The run's end empties the queue.
    EXPECT_TRUE(simulator().getWalkers().isEmpty());
}

TEST_F(WalkersHandOverTest, WithTheThreeDFlagOffNothingIsHandedOver)
{
    simulator().setCalc3d(false);
    const QList<Step> steps = runWatching(120);
    ASSERT_GT(steps.size(), 3);
    int sent = 0;
    for (const Step& step : steps) {
        sent += step.sent.size();
        for (const QVector<WalkerRecord>& taken : step.taken)
            EXPECT_TRUE(taken.isEmpty());
    }
    EXPECT_GT(sent, 0);
}

// What the view draws, step after step: a step's walkers once their frame is taken, none after a
// step without walkers (the last ones have left), and what it drew while nothing new waits.
TEST_F(WalkersHandOverTest, AStepWithoutWalkersLeavesTheViewWithNone)
{
    simulator().setCalc3d(true);
    PedestrianStatusInfo walker;
    walker.id = 7;
    const struct
    {
        QList<PedestrianStatusInfo> step; // handed over before the view's takes, when any
        bool handOver;
        int drawn;
    } rows[] = {
        {{walker}, true, 1},
        {{}, false, 1}, // nothing new: the walker stays
        {{}, true, 0},
        {{}, false, 0}, // nobody walks: gone, and stays gone
        {{walker, walker}, true, 2},
        {{}, false, 2},
        {{walker}, true, 1}, // a frame waiting when the walkers go
        {{}, true, 0},
    };
    QVector<WalkerRecord> drawn;
    for (const auto& row : rows) {
        if (row.handOver)
            simulator().handOverWalkers(row.step);
        // The view may find the queue's placeholder first: it takes twice.
        simulator().takeWalkers(drawn);
        simulator().takeWalkers(drawn);
        EXPECT_EQ(drawn.size(), row.drawn) << row.step.size() << (row.handOver ? " handed over" : "");
    }
    simulator().setCalc3d(false);
}

TEST(WalkerFigures3D, TypeCodesPickTheirFamilyAndKeepTheirFigure)
{
    // The draw answers the last index of what it is asked for, and counts its calls.
    int draws = 0;
    WalkerFigures3D figures([&draws](int n) {
        ++draws;
        return n - 1;
    });
    struct Case
    {
        int typeCode;
        const char* model;
        float factor;
        WalkerFigures3D::ClipTable clips;
        bool turns;
    };
    const Case cases[] = {
        {1, "/_系统模型/行人/男性2.glb", 0.8f, WalkerFigures3D::Men, false},
        {2, "/_系统模型/行人/woman2.glb", 0.8f, WalkerFigures3D::Women, false},
        {3, "/_系统模型/行人/老男人2.glb", 0.8f, WalkerFigures3D::OldMen, false},
        {4, "/_系统模型/行人/男孩人物2.glb", 0.8f, WalkerFigures3D::Boys, true},
        // Any other code: the fifth random kind, the old woman in hundredths.
        {7, "/_系统模型/行人/老女人1.glb", 100.0f, WalkerFigures3D::RandomOldWoman, false},
        {0, "/_系统模型/行人/老女人1.glb", 100.0f, WalkerFigures3D::RandomOldWoman, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeCode);
        WalkerRecord walker;
        walker.id = id++;
        walker.typeCode = c.typeCode;
        const int before = draws;
        const WalkerFigures3D::Figure figure = figures.figureOf(walker);
        EXPECT_EQ(figure.model, QString::fromUtf8(c.model));
        EXPECT_FLOAT_EQ(figure.factor, c.factor);
        EXPECT_EQ(figure.clips, c.clips);
        EXPECT_EQ(figure.turns, c.turns);
        EXPECT_EQ(draws, before + 1);
        // Drawn again: the same figure, no new draw.
        EXPECT_EQ(figures.figureOf(walker).model, figure.model);
        EXPECT_EQ(draws, before + 1);
    }
    // The five random kinds by the draw's answer.
    const char* randomModels[] = {"/_系统模型/行人/男性2.glb", "/_系统模型/行人/老男人1.glb",
                                  "/_系统模型/行人/woman1.glb", "/_系统模型/行人/男孩人物1.glb",
                                  "/_系统模型/行人/老女人1.glb"};
    for (int kind = 0; kind < 5; ++kind) {
        WalkerFigures3D pick([kind](int) { return kind; });
        WalkerRecord walker;
        walker.typeCode = 9;
        EXPECT_EQ(pick.figureOf(walker).model, QString::fromUtf8(randomModels[kind])) << kind;
    }
}

TEST(WalkerFigures3D, ClipsBySpeedPauseAndTurn)
{
    using W = WalkerFigures3D;
    struct Case
    {
        W::ClipTable table;
        double kmh;
        bool paused;
        int clip, divisor;
    };
    const Case cases[] = {
        {W::Men, 0.1, false, 2, 20},
        {W::Men, 5, false, 4, 10},
        {W::Men, 9, false, 1, 10},
        {W::Men, 5, true, 2, 20},
        {W::Men, 7, false, 1, 20},
        {W::Women, 0.1, false, 1, 20},
        {W::Women, 3.5, false, 2, 15},
        {W::Women, 9, false, 0, 10},
        {W::OldMen, 0.3, false, 2, 20},
        {W::OldMen, 5.5, false, 1, 30},
        {W::Boys, 5.5, false, 2, 30},
        {W::Boys, 0.1, true, 4, 20},
        {W::RandomWoman, 9, false, 0, 20},
        {W::RandomBoy, 5.5, false, 1, 30},
        {W::RandomOldWoman, 0.1, false, 1, 20},
        {W::RandomOldWoman, 4.5, false, 0, 10},
        {W::RandomOldWoman, 4.5, true, 1, 10},
        {W::RandomOldMan, 6, false, 1, 30},
    };
    for (const Case& c : cases) {
        const PersonClip clip = W::clipOf(c.table, c.kmh, c.paused);
        EXPECT_EQ(clip.index, c.clip) << int(c.table) << " at " << c.kmh << (c.paused ? " paused" : "");
        EXPECT_EQ(clip.divisor, c.divisor) << int(c.table) << " at " << c.kmh << (c.paused ? " paused" : "");
    }
    // A boy whose heading and velocity heading differ by 200 degrees (160 wrapped) turns: clip 0.
    W figures([](int) { return 0; });
    WalkerRecord boy;
    boy.typeCode = 4;
    boy.velocity = QVector2D(1, 0); // 3.6 km/h
    boy.orientation = QVector3D(0, 0, 0);
    boy.velocityHeading = float(qDegreesToRadians(200.0));
    const W::Figure figure = figures.figureOf(boy);
    EXPECT_EQ(W::clipOf(boy, figure, false).index, 0);
    boy.velocityHeading = float(qDegreesToRadians(100.0));
    EXPECT_EQ(W::clipOf(boy, figure, false).index, 2);
    // A man never turns.
    WalkerRecord man = boy;
    man.typeCode = 1;
    man.velocityHeading = float(qDegreesToRadians(200.0));
    EXPECT_EQ(W::clipOf(man, figures.figureOf(man), false).index, 4);
}

TEST(WalkerFigures3D, PoseStandsTheFigureOnItsPointFacingItsHeading)
{
    using W = WalkerFigures3D;
    W figures([](int) { return 0; });
    const float worldPerMetre = 0.01f;
    struct Case
    {
        int typeCode;
        double headingDegrees;
        QVector3D forward; // where the figure's front ends up
        QVector3D modelUp; // the figure's own up axis
    };
    const Case cases[] = {
        {1, 0, QVector3D(1, 0, 0), QVector3D(0, 1, 0)},  // along the plan's x
        {1, 90, QVector3D(0, 0, 1), QVector3D(0, 1, 0)}, // along the plan's y (down): the world's +z
        {1, 180, QVector3D(-1, 0, 0), QVector3D(0, 1, 0)},
        {4, 0, QVector3D(1, 0, 0), QVector3D(0, 0, 1)}, // a boy stands along his own z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeCode * 1000 + c.headingDegrees);
        WalkerRecord walker;
        walker.typeCode = c.typeCode;
        walker.position = QPointF(100, 50);
        walker.elevation = 2;
        walker.width = 0.35;
        walker.orientation = QVector3D(0, 0, float(qDegreesToRadians(c.headingDegrees)));
        const W::Figure figure = figures.figureOf(walker);
        const QMatrix4x4 m = W::matrixOf(walker, figure, worldPerMetre);
        const QVector3D at = m.map(QVector3D());
        EXPECT_NEAR(at.x(), 1.0, 1e-5);
        EXPECT_NEAR(at.y(), 2.04 * worldPerMetre, 1e-6);
        EXPECT_NEAR(at.z(), 0.5, 1e-5);
        // Up stays up; the front (+z for the standing figures, -y for the boy) follows the heading.
        const QVector3D up = m.mapVector(c.modelUp).normalized();
        EXPECT_NEAR(up.y(), 1.0, 1e-4);
        const QVector3D front = m.mapVector(c.typeCode == 4 ? QVector3D(0, -1, 0) : QVector3D(0, 0, 1)).normalized();
        EXPECT_NEAR((front - c.forward).length(), 0.0, 1e-4);
    }
}

} // namespace walkers_hand_over_test
