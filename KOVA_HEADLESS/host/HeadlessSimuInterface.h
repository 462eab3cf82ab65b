// The simulation interface of the headless host: the kernel's run interface over the host's run
// (SimuRunInterface) joined with the model framework's pedestrian queries over one shared
// SimuInterface, as the window's interface joins them. A run control asked for from another
// thread, or from a plug-in callback that a run control runs (beforeStart, afterPause, afterStop),
// is posted to the host's thread and carried out once the caller has returned, as the window's
// interface does. Owned by the headless host; the run must outlive it. GUI thread.
#pragma once
#include <functional>

#include "KovaHeadlessGlobal.h"
#include "ModelSimuInterfaceBaseImpl.h"
#include "SimuRunInterface.h"

class QObject;

class KOVA_HEADLESS_EXPORT HeadlessSimuInterface : public SimuRunInterface, public ModelSimuInterfaceBaseImpl
{
public:
    // context: the object whose thread carries out a deferred run control (the host).
    HeadlessSimuInterface(SimuRun& run, QObject* context);
    HeadlessSimuInterface(const HeadlessSimuInterface&) = delete;
    HeadlessSimuInterface& operator=(const HeadlessSimuInterface&) = delete;
    ~HeadlessSimuInterface() override;

    void startSimu() override;
    void stepSimu() override;
    void pauseSimu() override;
    void stopSimu() override;

    QList<Online::Pedestrian::PedestrianStatus> getPedestriansStatusByRegionId(long regionId) override;
    QList<IPedestrian*> allPedestrianStarted() override;

private:
    // Runs control now, or posts it to the context's thread when it must wait.
    void runControl(std::function<void()> control);

    SimuRun& mRun;
    QObject* mpContext;
};
