// A plug-in that watches every vehicle step of the runs a model test makes: for each answer a
// model reads through the vehicle's slots, whether it is the one its look-up by id gives and
// whether the vehicle had one then, and which vehicles each pooled object carried (by id and run).
#pragma once
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <functional>
#include <mutex>
#include <vector>

#include "CustomerSimulator.h"
#include "IVehicle.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "RunContext.h"

namespace modelslottest {

class ModelSlotWatcher : public CustomerSimulator
{
public:
    using Check = std::function<bool(IVehicle*)>;
    // One answer watched: whether the slot's answer is the look-up's, whether the vehicle has one
    // (a record, a decision, a service), and the share of steps that must have one: more than one
    // in `share`.
    struct Answer
    {
        const char* what;
        Check sameAnswer;
        Check hasRecord;
        int share;
    };
    explicit ModelSlotWatcher(std::vector<Answer> answers) : mAnswers(std::move(answers)), mTallies(mAnswers.size()) {}
    void afterStep(IVehicle* vehicle) override
    {
        std::vector<char> same(mAnswers.size()), recorded(mAnswers.size());
        for (std::size_t i = 0; i < mAnswers.size(); ++i) {
            same[i] = mAnswers[i].sameAnswer(vehicle);
            recorded[i] = mAnswers[i].hasRecord(vehicle);
        }
        std::lock_guard<std::mutex> guard(mMutex);
        mIds[vehicle].insert(vehicle->id() * 2 + mRun);
        mSteps += 1;
        for (std::size_t i = 0; i < mAnswers.size(); ++i) {
            mTallies[i].recordedSteps += recorded[i] ? 1 : 0;
            if (!same[i])
                mTallies[i].differing.insert(vehicle->id());
        }
    }
    // The pooled objects that carried more than one vehicle over the runs.
    int reusedObjects() const
    {
        int reused = 0;
        for (const QSet<long>& ids : mIds)
            reused += ids.size() > 1 ? 1 : 0;
        return reused;
    }
    // After the runs: for every answer no step read another one and enough steps had one, and
    // some pooled object carried a second vehicle.
    void expectSameAnswersOverReusedObjects() const
    {
        for (std::size_t i = 0; i < mAnswers.size(); ++i) {
            const Tally& tally = mTallies[i];
            EXPECT_TRUE(tally.differing.isEmpty())
                << mAnswers[i].what << ": " << tally.differing.size() << " vehicles read another answer, the first "
                << *tally.differing.cbegin();
            EXPECT_GT(tally.recordedSteps, mSteps / mAnswers[i].share)
                << mAnswers[i].what << ": the runs gave too few vehicles one to show anything";
        }
        EXPECT_GT(reusedObjects(), 0) << "no pooled object carried a second vehicle";
    }
    int mRun = 0;

private:
    struct Tally
    {
        QSet<long> differing;
        long recordedSteps = 0;
    };
    const std::vector<Answer> mAnswers;
    std::mutex mMutex;
    QHash<IVehicle*, QSet<long>> mIds; // by object: id x 2 + run
    std::vector<Tally> mTallies;
    long mSteps = 0;
};

class ModelSlotPlugin : public KovaPlugin
{
public:
    explicit ModelSlotPlugin(std::vector<ModelSlotWatcher::Answer> answers) : mWatcher(std::move(answers)) {}
    CustomerSimulator* customerSimulator() override { return &mWatcher; }
    ModelSlotWatcher mWatcher;
};

// A fixture whose runs ask the plug-in about every vehicle step; puts back the plug-in and the
// step switch afterwards.
template <class Fixture> class SlotRunFixture : public Fixture
{
protected:
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        RunContext::setPluginCallsBySteps(mSavedBySteps);
        Fixture::TearDown();
    }
    bool mSavedBySteps = RunContext::pluginCallsBySteps();
};

} // namespace modelslottest
