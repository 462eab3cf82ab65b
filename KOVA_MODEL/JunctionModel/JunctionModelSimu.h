// The junction model's simulation hooks. Owned by JunctionModel. beforeStart, writeSimuResult and
// afterStop run on the GUI thread (the last two after the simulation threads ended); afterOneStep
// runs on the simulation manager thread while the driving threads wait.
#pragma once
#include <QObject>
#include <vector>

#include "IModelSimu.h"
#include "JunctionEvaluationRecords.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT JunctionModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    JunctionModelSimu() = default;

    // Clears every junction's results of the previous run and rebuilds its turn shapes; never
    // vetoes the start.
    void beforeStart(bool& keepOn) override;
    // Samples every running vehicle, starts one evaluation per interval and samples the conflicts.
    void afterOneStep() override;
    // Writes the run's junction result files (the argument, the kernel's folder, is not used).
    void writeSimuResult(QString dataDir) override;
    // Empties the sample stores, the evaluation data and the TTC and PET samples.
    void afterStop() override;

signals:
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    // The link lane each running vehicle was last seen on in the current interval, by vehicle id:
    // its samples on the connector after it are filed under that lane. Every vehicle on a link
    // notes its lane at every step, so the table is open-addressed in one flat array, and it is
    // emptied at once by a new interval number instead of a pass over it.
    class LastLinkLanes
    {
    public:
        struct Entry
        {
            int vehicleId = 0;
            int interval = -1; // the entry holds a vehicle of this interval only
            int linkId = 0;
            int laneNumber = 0;
        };
        // Forgets every vehicle.
        void startInterval();
        void note(int vehicleId, int linkId, int laneNumber);
        // The vehicle's entry of this interval, or null.
        const Entry* find(int vehicleId) const;

    private:
        int slotOf(int vehicleId) const;
        void grow();
        std::vector<Entry> mEntries; // a power of two long, at most half of them in use
        int mInterval = 0;
        int mUsed = 0;
    };
    LastLinkLanes mLastLinkLanes;
    int mLastEvaluationMs = 0;
};
