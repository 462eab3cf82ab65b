// Headless runs of the crossroads with the interaction model registered: vehicles yield at the
// crossing points of the junction (the decider imposes finite decelerations), "忽略冲突" on every
// crossing point removes the yielding, the switch "__enableinteractionsolution" turns the model
// off for a run, and two runs with one seed drive the vehicles alike.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QVector>
#include <cmath>
#include <functional>

#include "GVehicle.h"
#include "IModelSimu.h"
#include "IVehicle.h"
#include "InteractionModel.h"
#include "InteractionModelParameterProvider.h"
#include "IntersectionAcceDecider.h"
#include "KovaSimuGlobals.h"
#include "KovaTestModelNet.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "VehicleSupervisor.h"

namespace {
using Provider = InteractionModelParameterProvider;

// A model stepped after the interaction model (type 9 comes last): it reads the decider's
// results of each step, as the workers will.
class StepProbe : public IKovaModel, public IModelSimu
{
public:
    explicit StepProbe(InteractionModel* model) : mpModel(model) {}
    IModelSimu* modelSimu() override { return this; }
    void afterOneStep() override
    {
        const QSharedPointer<IntersectionAcceDecider> decider = mpModel->getIntersectionAcceDecider();
        ++steps;
        int constraints = 0;
        for (const WaitGraph& area : decider->waitTable())
            for (const WaitEntry& entry : area)
                constraints += entry.yieldTargets.size();
        yieldConstraints += constraints;
        constraintsByStep.append(constraints);
        for (const IntersectionAcceDecider::ImposedAcce& imposed : decider->imposedAccelerations()) {
            ++imposedAccelerations;
            allFinite = allFinite && std::isfinite(imposed.acce);
        }
        victims += int(decider->deadlockVictims().size());
        // Positions of the running vehicles, for comparing two runs.
        for (GVehicle* v : RunContext::vehicles().chainVehicles())
            trace += QStringLiteral("%1:%2,%3;").arg(v->id()).arg(v->pos().x(), 0, 'f', 3).arg(v->pos().y(), 0, 'f', 3);
        if (onStep)
            onStep(steps);
    }

    InteractionModel* mpModel;
    int steps = 0;
    long yieldConstraints = 0;
    QVector<int> constraintsByStep;
    std::function<void(int)> onStep; // after the step's counts, on the manager thread
    long imposedAccelerations = 0;
    int victims = 0;
    bool allFinite = true;
    QString trace;
};

class InteractionRunTest : public kovatest::ModelNetFixture
{
protected:
    InteractionModel* model() const
    {
        return dynamic_cast<InteractionModel*>(gpModelManager->findModel(ModelTypes::interactionModel));
    }
    // Runs the network for the given simulated seconds with a fresh probe.
    StepProbe* probedRun(int seconds, int threads)
    {
        auto* probe = new StepProbe(model());
        gpModelManager->activeModel(ModelTypes::kova3DModel, false);
        EXPECT_TRUE(gpModelManager->addModel(probe, ModelTypes::kova3DModel));
        EXPECT_TRUE(runFor(seconds, threads));
        return probe;
    }
};

TEST_F(InteractionRunTest, VehiclesYieldAtCrossingPointsWithFiniteDecelerations)
{
    const StepProbe* probe = probedRun(240, 2);
    ASSERT_GT(probe->steps, 100);
    EXPECT_FALSE(model()->getParamProvider()->getInteractinRelationshipParam().isEmpty())
        << "the run start found the crossing points";
    EXPECT_GT(probe->yieldConstraints, 0) << "turners meet crossing traffic in four minutes";
    EXPECT_GT(probe->imposedAccelerations, 0);
    EXPECT_TRUE(probe->allFinite);
}

TEST_F(InteractionRunTest, IgnoringEveryConflictRemovesTheYielding)
{
    Provider& provider = *model()->getParamProvider();
    provider.verifyParamValidity();
    auto params = provider.getInteractinRelationshipParam();
    ASSERT_FALSE(params.isEmpty());
    for (Provider::InteractionParam& param : params)
        param.priorityType = Provider::IgnoreConflict;
    provider.setInteractinRelationshipParam(params);
    const StepProbe* probe = probedRun(240, 2);
    ASSERT_GT(probe->steps, 100);
    EXPECT_EQ(probe->yieldConstraints, 0);
}

// The gathering keeps each crossing point's rule; rules the provider is given while the run goes
// on apply from the next step.
TEST_F(InteractionRunTest, RulesChangedDuringARunApplyFromTheNextStep)
{
    auto* probe = new StepProbe(model());
    constexpr int kChangeStep = 600;
    probe->onStep = [this](int step) {
        if (step != kChangeStep)
            return;
        // The whole table replaced, as the conflict-rule setter does (its store is not the
        // point here and may fail off the database's thread).
        Provider& provider = *model()->getParamProvider();
        auto params = provider.getInteractinRelationshipParam();
        for (Provider::InteractionParam& param : params)
            param.priorityType = Provider::IgnoreConflict;
        provider.setInteractinRelationshipParam(params);
    };
    gpModelManager->activeModel(ModelTypes::kova3DModel, false);
    ASSERT_TRUE(gpModelManager->addModel(probe, ModelTypes::kova3DModel));
    ASSERT_TRUE(runFor(240, 2));
    ASSERT_GT(probe->constraintsByStep.size(), kChangeStep + 100);
    long before = 0, after = 0;
    for (int i = 0; i < probe->constraintsByStep.size(); ++i)
        (i < kChangeStep ? before : after) += probe->constraintsByStep.at(i);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, 0);
}

TEST_F(InteractionRunTest, TheSwitchTurnsTheModelOffForARun)
{
    mNetScope->host().setConfig(QJsonObject{{"__enableinteractionsolution", false}});
    const StepProbe* probe = probedRun(120, 2);
    EXPECT_FALSE(model()->getIntersectionAcceDecider()->interactionEnabled());
    EXPECT_EQ(probe->imposedAccelerations, 0);
    EXPECT_TRUE(model()->getParamProvider()->getInteractinRelationshipParam().isEmpty()) << "no verification";

    // A string is not a switch: the last value read stays.
    mNetScope->host().setConfig(QJsonObject{{"__enableinteractionsolution", "true"}});
    probedRun(10, 1);
    EXPECT_FALSE(model()->getIntersectionAcceDecider()->interactionEnabled());
    mNetScope->host().setConfig(QJsonObject{{"__enableinteractionsolution", true}});
    probedRun(10, 1);
    EXPECT_TRUE(model()->getIntersectionAcceDecider()->interactionEnabled());
}

TEST_F(InteractionRunTest, TwoRunsWithOneSeedDriveAlike)
{
    const QString first = probedRun(150, 4)->trace;
    const QString second = probedRun(150, 4)->trace;
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first == second) << "the second run drove otherwise";
}
} // namespace
