/*
 * Keeps the controller's plan list in id order and tells the rest of the system about changes to
 * it through SignalPlan::noteSettingChange.
 */
#include "SignalController.h"

#include <algorithm>

#include "SignalPlan.h"

SignalController::SignalController(QObject* parent) : QObject(parent) {}

SignalController::~SignalController() = default;

QList<ISignalPlan*> SignalController::IPlans()
{
    QList<ISignalPlan*> result;
    for (SignalPlan* plan : qAsConst(mPlans))
        result.append(plan);
    return result;
}

void SignalController::addPlan(SignalPlan* plan)
{
    mPlans.append(plan);
    // Plans with equal ids may end up in either order, as std::sort is not stable.
    std::sort(mPlans.begin(), mPlans.end(), [](SignalPlan* a, SignalPlan* b) { return a->mId < b->mId; });
    SignalPlan::noteSettingChange();
}

void SignalController::removePlan(SignalPlan* plan)
{
    mPlans.removeOne(plan);
    // Raised even when the plan was not in the list.
    SignalPlan::noteSettingChange();
}

void SignalController::clearPlans()
{
    mPlans.clear();
    SignalPlan::noteSettingChange();
}

bool SignalController::isValid()
{
    // An empty controller counts as valid.
    for (SignalPlan* plan : qAsConst(mPlans)) {
        if (!plan->isValid())
            return false;
    }
    return true;
}

void SignalController::addPlan(ISignalPlan*) {}

void SignalController::removePlan(ISignalPlan*) {}
