// Manager of a distributed run inside the cluster library: starts and stops it and hands out the link between the
// local simulation and the distributed one. The cluster library implements and owns it; read from the
// simulation threads without locking.
#pragma once

#include <QJsonObject>
#include <memory>

#include "KovaInterfacesGlobal.h"

class IConjDsWithKova;
namespace Online {
class OnlineInterface;
}

class KOVA_INTERFACES_EXPORT IDistributedManager
{
public:
    virtual void init();
    virtual void quickInit();
    virtual bool start() = 0;
    virtual void stop();
    virtual void stopSimu();
    virtual bool isStarted();
    virtual std::shared_ptr<IConjDsWithKova> getConj();
    virtual void* getJobExecutor();
    virtual bool isMaster();
    virtual void setOnlineInterface(std::shared_ptr<Online::OnlineInterface> pOnlineInterface);
    // The distributed configuration; the library body gives an empty object that outlives the call.
    virtual const QJsonObject& getDistributedJsonConfig();
    virtual bool isReadyForOnline();
    virtual bool isWorking();

protected:
    bool mbStarted = false;
};
