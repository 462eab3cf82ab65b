// A plug-in that watches every vehicle step of the runs a model test makes: whether the model's
// answer from the vehicle's slot is the one its look-up by id gives, whether the vehicle had a
// record then, and which vehicles each pooled object carried (by id and run).
#pragma once
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <functional>
#include <mutex>

#include "CustomerSimulator.h"
#include "IVehicle.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"

namespace modelslottest {

class ModelSlotWatcher : public CustomerSimulator
{
public:
    using Check = std::function<bool(IVehicle*)>;
    ModelSlotWatcher(Check sameAnswer, Check hasRecord) : mSame(std::move(sameAnswer)), mHas(std::move(hasRecord)) {}
    void afterStep(IVehicle* vehicle) override
    {
        const bool same = mSame(vehicle);
        const bool recorded = mHas(vehicle);
        std::lock_guard<std::mutex> guard(mMutex);
        mIds[vehicle].insert(vehicle->id() * 2 + mRun);
        mSteps += 1;
        mRecordedSteps += recorded ? 1 : 0;
        if (!same)
            mDiffering.insert(vehicle->id());
    }
    // The pooled objects that carried more than one vehicle over the runs.
    int reusedObjects() const
    {
        int reused = 0;
        for (const QSet<long>& ids : mIds)
            reused += ids.size() > 1 ? 1 : 0;
        return reused;
    }
    // After the runs: no step read another answer, enough steps had a record (more than one in
    // `share`), and some pooled object carried a second vehicle.
    void expectSameAnswersOverReusedObjects(int share) const
    {
        EXPECT_TRUE(mDiffering.isEmpty())
            << mDiffering.size() << " vehicles read another record, the first " << *mDiffering.cbegin();
        EXPECT_GT(mRecordedSteps, mSteps / share) << "the runs gave too few vehicles a record to show anything";
        EXPECT_GT(reusedObjects(), 0) << "no pooled object carried a second vehicle";
    }
    int mRun = 0;

private:
    Check mSame, mHas;
    std::mutex mMutex;
    QHash<IVehicle*, QSet<long>> mIds; // by object: id x 2 + run
    QSet<long> mDiffering;
    long mSteps = 0;
    long mRecordedSteps = 0;
};

class ModelSlotPlugin : public KovaPlugin
{
public:
    ModelSlotPlugin(ModelSlotWatcher::Check sameAnswer, ModelSlotWatcher::Check hasRecord)
        : mWatcher(std::move(sameAnswer), std::move(hasRecord))
    {}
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
        gpKovaPlugin = nullptr;
        gbCustSimuBySteps = mSavedBySteps;
        Fixture::TearDown();
    }
    bool mSavedBySteps = gbCustSimuBySteps;
};

} // namespace modelslottest
