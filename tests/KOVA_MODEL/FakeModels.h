// Small models for the model library's tests: every part writes "<type>:<hook>" into a shared
// log when called and answers what the test set beforehand.
#pragma once
#include <QAction>
#include <QStringList>
#include <optional>

#include "IKovaModel.h"
#include "IModelGui.h"
#include "IModelNet.h"
#include "IModelSimu.h"

namespace fakemodels {

// What a fake part answers; reference arguments are written only when a value is set.
struct Answers
{
    bool decide = false;                 // the answer of every bool hook
    // One value serves all the double hooks of a model, so with 1.5 set both calcAcce and
    // reSetSpeed write 1.5. A set 0.0 is still written, since the test is whether the optional
    // holds something.
    std::optional<double> value;         // written to the double reference
    std::optional<bool> flag;            // written to the bool reference
    std::optional<long> pedestrianId;    // written to the long reference
    bool keepConnector = true;           // candidateLaneConnector answers the candidate passed in
    // Left null with keepConnector false, the hook answers null, which lets a test offer no
    // connector at all.
    ILaneConnector* connector = nullptr; // ... else this one
    QList<int> lanes;                    // calcLimitedLaneNumber
};

// The log and the answers are borrowed pointers, so both must outlive this part. Answers are
// looked up at each call, so a test may change them between two calls. The vehicle and lane
// pointers are not dereferenced here, so null will do for them.
class FakeSimu : public IModelSimu
{
public:
    FakeSimu(int type, QStringList* log, Answers* answers) : mType(type), mpLog(log), mpAnswers(answers) {}

    void beforeStart(bool& keepOn) override
    {
        note("beforeStart");
        flag(keepOn);
    }
    void afterStop() override { note("afterStop"); }
    void afterOneStep() override { note("afterOneStep"); }
    void afterStep(IVehicle*) override { note("afterStep"); }
    bool calcAcce(IVehicle*, double& acce) override { return decide("calcAcce", acce); }
    bool reSetAcce(IVehicle*, double& v) override { return decide("reSetAcce", v); }
    bool reSetSpeed(IVehicle*, double& v) override { return decide("reSetSpeed", v); }
    void initVehicle(IVehicle*) override { note("initVehicle"); }
    void beforeNextPoint(IVehicle*, bool& keepOn) override
    {
        note("beforeNextPoint");
        flag(keepOn);
    }
    ILaneConnector* candidateLaneConnector(IVehicle*, ILaneConnector* current) override
    {
        note("candidateLaneConnector");
        return mpAnswers->keepConnector ? current : mpAnswers->connector;
    }
    void beforeToLeftFreely(IVehicle*, bool& keepOn) override
    {
        note("beforeToLeftFreely");
        flag(keepOn);
    }
    void beforeToRightFreely(IVehicle*, bool& keepOn) override
    {
        note("beforeToRightFreely");
        flag(keepOn);
    }
    QList<int> calcLimitedLaneNumber(IVehicle*) override
    {
        note("calcLimitedLaneNumber");
        return mpAnswers->lanes;
    }
    bool calcChangeLaneSafeDist(IVehicle*, double& dist) override { return decide("calcChangeLaneSafeDist", dist); }
    // The folder becomes part of the entry, so a test can check what was passed: type 2 with "out"
    // logs "2:writeSimuResult out".
    void writeSimuResult(QString dataDir) override { note("writeSimuResult " + dataDir); }
    // The middle argument is ignored; only the last one, a reference, can be changed.
    bool leaveOffChangingTrace(IVehicle*, double, double& s) override { return decide("leaveOffChangingTrace", s); }
    void busArriving(IVehicle*, IBusStationLine*, int a, int b, int c, int d) override
    {
        // The four numbers are logged in argument order, so swapped arguments show up in the log.
        note(QStringLiteral("busArriving %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d));
    }
    void busOnLeaving(IVehicle*, IBusStationLine*) override { note("busOnLeaving"); }
    bool reCalcAngle(IVehicle*, double& angle) override { return decide("reCalcAngle", angle); }
    bool shouldHookUpPedestrian(IVehicle*, long& id) override
    {
        note("shouldHookUpPedestrian");
        // The id is a long, so it cannot go through decide(), which takes a double reference.
        if (mpAnswers->pedestrianId)
            id = *mpAnswers->pedestrianId;
        return mpAnswers->decide;
    }
    void leaveForNextLaneObj(IVehicle*, ILaneObject*, ILaneObject*) override { note("leaveForNextLaneObj"); }
    bool beforeLeaveCurrRoad(IVehicle*, bool& keepOn) override
    {
        note("beforeLeaveCurrRoad");
        flag(keepOn);
        return mpAnswers->decide;
    }

private:
    void note(const QString& hook) { mpLog->append(QString::number(mType) + ":" + hook); }
    // Tests whether an answer was set, not whether it is true: a set false turns keepOn off, while
    // an unset one leaves the caller's value.
    void flag(bool& keepOn)
    {
        if (mpAnswers->flag)
            keepOn = *mpAnswers->flag;
    }
    // The value written and the answer returned are independent. With value 1.5 and decide false,
    // the caller's variable becomes 1.5 although the hook returns false, so a test can check which
    // of the two the caller heeds.
    bool decide(const QString& hook, double& value)
    {
        note(hook);
        if (mpAnswers->value)
            value = *mpAnswers->value;
        return mpAnswers->decide;
    }

    int mType;
    QStringList* mpLog;
    Answers* mpAnswers;
};

// Takes its bool answers from the same Answers as the simulation part of its FakeModel, so setting
// decide changes both.
class FakeNet : public IModelNet
{
public:
    FakeNet(int type, QStringList* log, Answers* answers) : mType(type), mpLog(log), mpAnswers(answers) {}
    void afterLoadNet() override { note("afterLoadNet"); }
    bool removeItemFromScene(QGraphicsItem*) override
    {
        note("removeItemFromScene");
        return mpAnswers->decide;
    }
    void deleteCustomerData() override { note("deleteCustomerData"); }
    bool paintLaneObject(ILaneObject*, QPainter*) override
    {
        note("paintLaneObject");
        return mpAnswers->decide;
    }

private:
    void note(const QString& hook) { mpLog->append(QString::number(mType) + ":" + hook); }
    int mType;
    QStringList* mpLog;
    Answers* mpAnswers;
};

class FakeGui : public IModelGui
{
public:
    explicit FakeGui(int type)
    {
        // Type 3 gets the actions "3.0" and "3.1", so the text tells which model an action came
        // from and its place in the list. They have no parent, hence the deletion in the
        // destructor.
        for (int i = 0; i < 2; ++i)
            mActions.append(new QAction(QStringLiteral("%1.%2").arg(type).arg(i)));
    }
    ~FakeGui() override { qDeleteAll(mActions); }
    // The list is a copy but the actions stay owned here; its pointers dangle once this part is
    // destroyed.
    QList<QAction*> actions() override { return mActions; }

private:
    QList<QAction*> mActions;
};

// A model of one type; which parts it has is chosen at construction. Its life events (init,
// unload, destruction) go into the same log as the hooks.
class FakeModel : public IKovaModel
{
public:
    // The parts get the address of this object's own answers, so a model has to stay where it was
    // built. Without parts they are still constructed, but the getters answer null.
    FakeModel(int type, QStringList* log, bool withParts = true)
        : mTag(type), mpLog(log), mSimu(type, log, &answers), mNet(type, log, &answers), mGui(type),
          mWithParts(withParts)
    {}
    // Writes to the log, so the log must outlive the model. The entry is made before the members,
    // and with them the actions, are destroyed.
    ~FakeModel() override { mpLog->append(QString::number(mTag) + ":destroyed"); }
    void init(bool enabled) override
    {
        // The base class runs first, so the entry appears only after its init has returned.
        IKovaModel::init(enabled);
        mpLog->append(QString::number(mTag) + (enabled ? ":init(true)" : ":init(false)"));
    }
    void unload() override { mpLog->append(QString::number(mTag) + ":unload"); }
    // Points to a member: the model keeps ownership, and the caller must not delete the part or
    // use it after the model is gone.
    IModelGui* modelGui() override { return mWithParts ? &mGui : nullptr; }
    IModelNet* modelNet() override { return mWithParts ? &mNet : nullptr; }
    IModelSimu* modelSimu() override { return mWithParts ? &mSimu : nullptr; }

    Answers answers;

private:
    int mTag;
    QStringList* mpLog;
    FakeSimu mSimu;
    FakeNet mNet;
    FakeGui mGui;
    bool mWithParts;
};

} // namespace fakemodels
