// A timing plan of a signal controller, valid in a window of simulated seconds
// (both ends included), holding its phases in insertion order. The list does not own the
// phases: the readers and the network interface make each phase a QObject child of its plan.
// Built on the GUI thread; read by the simulation manager thread.
#pragma once
#include <QList>
#include <QString>

#include "ISignalPlan.h"
#include "KovaDbGlobal.h"

class SignalController;
class SignalPhase;

class KOVA_DB_EXPORT SignalPlan : public ISignalPlan
{
public:
    SignalPlan();
    SignalPlan(long id, const QString& name, int cycle, int phasedifference, int startTime, int endTime);
    ~SignalPlan() override;

    long id() override { return mId; }
    QString name() override { return mName; }
    QString trafficName() override;
    int cycleTime() override { return cycle; }
    long fromTime() override { return mStartTime; }
    long toTime() override { return mEndTime; }
    QList<ISignalPhase*> phases() override;
    void setName(QString name) override { mName = name; }
    // Cycle setters take only values above 0.
    void setCycleTime(int period) override;
    void setCycle(int period) { setCycleTime(period); }
    // The start is taken only when 0 <= value < end, the end only when start < value.
    void setFromTime(long time) override;
    void setToTime(long time) override;
    void setStartTime(int time) { setFromTime(time); }
    void setEndTime(int time) { setToTime(time); }

    int startTime() const { return mStartTime; }
    int endTime() const { return mEndTime; }
    int phasedifference() const { return mPhasedifference; }
    QList<SignalPhase*> getPhases() const { return mPhases; }
    // Appends unless a phase with the same id is already in the plan.
    void addPhase(SignalPhase* phase);
    // Removes the first entry that is this phase (not deleted).
    void removePhase(SignalPhase* phase);
    bool isValid() const { return true; }

    int trafficLightId = 0;                 // column TrafficLightId
    SignalController* controller = nullptr; // owning controller, for trafficName
    long mId = 0;                           // column SignalPlanId
    QString mName;                          // column name
    int cycle = 0;                          // s, column cycle
    int mStartTime = 0;                     // s, first second of the window
    int mEndTime = 0;                       // s, last second of the window (inclusive)
    int mPhasedifference = 0;               // s, offset of the plan; not used by the colour calculation
    QList<SignalPhase*> mPhases;            // not owned

private:
    Q_DISABLE_COPY(SignalPlan)
};
