// One runtime controller of a signal plan: it steps through the plan's phases green, yellow,
// red clearance, green of the next phase, lengthens greens while vehicles arrive at the phase's
// vehicle detectors (up to the largest maximum green), takes timing parameters from a plug-in
// and sets the colour of every lamp of the plan once per batch.
// A value type: copies share the (not owned) plan, detectors and lamps. Owned by
// SignalContralSimulator; every operation runs in the simulation manager thread.
// Times: ms of simulated time unless a field says s.
#pragma once
#include <QList>
#include <QMultiHash>
#include <QString>

#include "KovaSimuGlobal.h"
#include "OnlineRecords.h"

class GSignalLamp;
class GVehicleDetector;
class SignalPhase;
class SignalPlan;

class KOVA_SIMU_EXPORT SignalControl
{
public:
    // Colour codes of a controller.
    static const QString kGreen;  // "G"
    static const QString kYellow; // "Y"
    static const QString kRed;    // "R", the clearance between two phases

    // Prepares the controller for a plan: its detectors and lamps from the scene, the base green
    // of every phase; after the first simulated second it joins the plan's fixed-time cycle.
    // False only for a null plan.
    bool init(SignalPlan* plan);
    // Takes plug-in parameters (a controller without a plan first looks the plan up). With a
    // coordinated phase number of 1 or more an existing controller keeps them pending until that
    // phase next turns green; otherwise they apply at once and the plan stops being actuated.
    // False when no plan is found, or when the parameters are kept pending.
    bool init(const Online::SignalContralParam& param);
    // One step at the simulated time `now` (ms): advances the colour and sets the plan's lamps.
    void calcSignalLampColor(long now);

    // The n-th phase of the plan (1-based); null outside 1..phase count.
    SignalPhase* getPhase(int n) const;
    SignalPhase* currPhase() const { return getPhase(mCurrPhaseNumber); }
    // The next phase, wrapping to the first; moves the current phase number with it.
    SignalPhase* nextPhase();
    // The base green of the current phase (ms); 0 without one, 10 s when its entry is missing.
    int calcGreenTime() const;
    // The extension step of a green (s).
    int incrGreenTime() const { return 5; }
    // Applies the pending plug-in parameters now.
    void reInit();

    // The number by which detectors, lamps and plug-ins name a phase: its own number when it has
    // one, else its 1-based position in its plan (phases made through the network interface carry
    // no number). 0 for a null phase.
    static int phaseNumberOf(SignalPhase* phase);
    // The plan id of a phase, 0 without a plan.
    static long planIdOf(SignalPhase* phase);

    SignalPlan* mpSignalPlan = nullptr; // not owned
    int mCrdinatedPhaseNum = 0;
    int mCrdinatedPhaseDiff = 0; // s
    int mYellowInterval = 3;     // s
    int mRedInterval = 2;        // s
    int mPhaseChangeCount = 0;   // greens started
    int mCurrPhaseNumber = 1;    // 1-based position in the plan; 0 = none
    QString mCurrColor = kGreen;
    int mColorStartTime = 0; // ms
    int mGreenEnd = 0;       // ms from mColorStartTime
    QMultiHash<SignalPhase*, GVehicleDetector*> mhDetectorsByPhase;
    QList<GVehicleDetector*> mlDetectors; // not owned
    QList<GSignalLamp*> mlLamps;          // not owned
    QList<int> mlPhaseGreenTime;          // s, one per phase in plan order
    bool mbGreenStarted = false;
    int mPendingCrdinatedPhaseNum = 0;
    int mPendingCrdinatedPhaseDiff = 0; // s
    int mPendingYellowInterval = 3;     // s
    int mPendingRedInterval = 2;        // s
    QList<int> mlPendingPhaseGreen;     // s

private:
    // Positions the controller in the plan's fixed-time cycle at `now` (ms, after the first
    // simulated second).
    void joinFixedTimeCycle(int now);
    // Sets every lamp of the plan from the state after a step; `elapsedMs` is the time in the
    // colour as the step measured it.
    void setLamps(int elapsedMs, int greenSeconds);
    // The current phase's base green (s): its entry, 10 when missing, 0 without a phase.
    int baseGreenSeconds() const;
};
