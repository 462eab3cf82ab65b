// The cluster object of the optional cluster library (held in gpKovaCluster): entry to the distributed manager,
// the master and worker roles, the parallel simulator and distributed snapshots. Only the cluster library
// implements it; the scripting factory keeps the object its "classFactory" returns.
#pragma once

#include <QJsonObject>
#include <QString>
#include <memory>

#include "KovaInterfacesGlobal.h"

class IDistributedManager;
class IMaster;
class IWorker;
class IParallelSimulator;

class KOVA_INTERFACES_EXPORT IKovaCluster
{
public:
    virtual bool init(const QJsonObject& config) = 0;
    virtual std::shared_ptr<IDistributedManager> distributedManager() = 0;
    virtual IMaster* master() = 0;
    virtual IWorker* worker() = 0;
    virtual IParallelSimulator* parallelSimulator() = 0;
    virtual bool catchSnapshot(QString& outData) = 0;
    virtual bool loadSnapshot(const QString& data) = 0;
    virtual void release() = 0;
};
