#include "HeadlessSimuInterface.h"

#include <QObject>
#include <QThread>

#include <utility>

#include "KovaQueuedCall.h"
#include "SimuRun.h"

HeadlessSimuInterface::HeadlessSimuInterface(SimuRun& run, QObject* context)
    : SimuRunInterface(run), mRun(run), mpContext(context)
{}

HeadlessSimuInterface::~HeadlessSimuInterface() = default;

void HeadlessSimuInterface::runControl(std::function<void()> control)
{
    if (QThread::currentThread() == mpContext->thread() && !mRun.inRunControl()) {
        control();
        return;
    }
    kovaQueueCall(mpContext, std::move(control));
}

void HeadlessSimuInterface::startSimu()
{
    runControl([this] { SimuRunInterface::startSimu(); });
}

void HeadlessSimuInterface::stepSimu()
{
    runControl([this] { SimuRunInterface::stepSimu(); });
}

void HeadlessSimuInterface::pauseSimu()
{
    // From a run's thread the manager is told at once, so that it holds at the same batch in every
    // run; the pause itself (afterPause) follows on the host's thread.
    if (QThread::currentThread() != mpContext->thread())
        mRun.holdAtNextBatch();
    runControl([this] { SimuRunInterface::pauseSimu(); });
}

void HeadlessSimuInterface::stopSimu()
{
    runControl([this] { SimuRunInterface::stopSimu(); });
}

QList<Online::Pedestrian::PedestrianStatus> HeadlessSimuInterface::getPedestriansStatusByRegionId(long regionId)
{
    return ModelSimuInterfaceBaseImpl::getPedestriansStatusByRegionId(regionId);
}

QList<IPedestrian*> HeadlessSimuInterface::allPedestrianStarted()
{
    return ModelSimuInterfaceBaseImpl::allPedestrianStarted();
}
