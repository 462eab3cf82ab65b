// The master role of a distributed run: starts the workers, assigns them their sections and paces the batches.
// Implemented only by the optional cluster library, which owns its instances.
#pragma once

#include <QList>

#include "KovaInterfacesGlobal.h"
#include "WorkerNode.h"

class KOVA_INTERFACES_EXPORT IMaster
{
public:
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
    virtual int workerCount() = 0;
    virtual QList<WorkerNode> workerNodes() = 0;
    virtual bool assignSections(int workerKey, const QList<long>& sectionIds) = 0;
    virtual unsigned long long currBatchNumber() = 0;
    virtual void stepTo(unsigned long long batchNumber) = 0;
};
