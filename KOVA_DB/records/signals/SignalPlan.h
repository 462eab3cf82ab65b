// A timing plan of a signal controller, valid in a window of simulated seconds
// (both ends included), holding its phases in insertion order. The list does not own the
// phases: the readers and the network interface make each phase a QObject child of its plan.
// Built on the GUI thread; read by the simulation manager thread.
// What enters the lamp step (the window, the offset, the cycle, the phase list) is private behind
// setters, each of which raises one process-wide count of signal setting changes (settingChanges),
// so that the step can tell in one compare that no plan, phase list or controller plan list has
// changed since its last batch.
#pragma once
#include <QList>
#include <QString>

#include <atomic>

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
    int cycleTime() override { return mCycle; }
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

    // The values as stored, without the checks of the setters above (editors and readers).
    void setStoredCycle(int seconds);
    void setStoredStartTime(int seconds);
    void setStoredEndTime(int seconds);
    void setPhasedifference(int seconds);

    int cycle() const { return mCycle; }
    int startTime() const { return mStartTime; }
    int endTime() const { return mEndTime; }
    int phasedifference() const { return mPhasedifference; }
    QList<SignalPhase*> getPhases() const { return mPhases; }
    const QList<SignalPhase*>& phaseList() const { return mPhases; }
    // Appends unless a phase with the same id is already in the plan.
    void addPhase(SignalPhase* phase);
    // Removes the first entry that is this phase (not deleted).
    void removePhase(SignalPhase* phase);
    // Replaces the list as it is (no id check; tests and editors that reorder).
    void setPhaseList(const QList<SignalPhase*>& phases);
    bool isValid() const { return true; }

    // Raised by every change of a plan's window, offset, cycle or phase list, of a controller's plan
    // list and of a phase's colour list, cycle reference or plan (any thread). Read by the lamp step
    // between batches: an unchanged count means none of these changed.
    static quint64 settingChanges() { return sSettingChanges.load(std::memory_order_acquire); }
    static void noteSettingChange() { sSettingChanges.fetch_add(1, std::memory_order_acq_rel); }

    int trafficLightId = 0;                 // column TrafficLightId
    SignalController* controller = nullptr; // owning controller, for trafficName
    long mId = 0;                           // column SignalPlanId
    QString mName;                          // column name

private:
    Q_DISABLE_COPY(SignalPlan)

    int mCycle = 0;              // s, column cycle
    int mStartTime = 0;          // s, first second of the window
    int mEndTime = 0;            // s, last second of the window (inclusive)
    int mPhasedifference = 0;    // s, offset of the plan; not used by the phase's own colour
    QList<SignalPhase*> mPhases; // not owned

    static std::atomic<quint64> sSettingChanges;
};
