// A signal controller (table TrafficLight) holding its timing plans in ascending plan
// id. The controller's list does not own its plans: the readers and the network interface
// make each plan a QObject child of its controller, so that it goes with the controller.
// Built by the database layer, the network interface and the editors on the GUI thread;
// read by the simulation manager thread.
#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include "ISignalController.h"
#include "KovaDbGlobal.h"

class SignalPlan;

// Lets qobject_cast reach the interface part of a controller by the interface name.
// (Declared here because the generated interface header does not declare it.)
Q_DECLARE_INTERFACE(ISignalController, "ISignalController")

class KOVA_DB_EXPORT SignalController : public QObject, public ISignalController
{
    Q_OBJECT
    Q_INTERFACES(ISignalController)
public:
    explicit SignalController(QObject* parent = nullptr);
    ~SignalController() override;

    long id() override { return mId; }
    QString name() override { return mName; }
    void setName(const QString& name) override { mName = name; }

    QList<SignalPlan*> plans() const { return mPlans; }
    const QList<SignalPlan*>& planList() const { return mPlans; }
    QList<ISignalPlan*> IPlans() override;
    // Appends the plan and keeps the list sorted by plan id.
    void addPlan(SignalPlan* plan);
    // Removes the first entry that is this plan (not deleted).
    void removePlan(SignalPlan* plan);
    // Empties the list (the plans are not deleted).
    void clearPlans();
    // Every plan is valid, so a controller always is.
    bool isValid() override;

    // The interface forms change nothing.
    void addPlan(ISignalPlan* plan) override;
    void removePlan(ISignalPlan* plan) override;

    long mId = 0;  // column TrafficLightId
    QString mName; // column name

private:
    // Every change raises SignalPlan::settingChanges.
    QList<SignalPlan*> mPlans; // not owned
};
