// The worker role of a distributed run: drives the sections assigned by the master and hands vehicles that
// leave them to the neighbouring workers. Implemented only by the optional cluster library, which owns its
// instances; called from the simulation threads.
#pragma once

#include <QList>
#include <QString>

#include "KovaInterfacesGlobal.h"
#include "WorkerNode.h"

class IVehicle;

class KOVA_INTERFACES_EXPORT IWorker
{
public:
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
    virtual int workerKey() = 0;
    virtual void setWorkerKey(int key) = 0;
    virtual QString masterAddress() = 0;
    virtual void setMasterAddress(const QString& address) = 0;
    virtual QList<long> sectionIds() = 0;
    virtual void setSectionIds(const QList<long>& sectionIds) = 0;
    virtual unsigned long long currBatchNumber() = 0;
    virtual void stepTo(unsigned long long batchNumber) = 0;
    virtual bool sendVehicle(IVehicle* pIVehicle, long toSectionId) = 0;
    virtual int receiveVehicles() = 0;
    virtual bool isReady() = 0;
    virtual void setReady(bool ready) = 0;
    virtual QString lastError() = 0;
    virtual WorkerNode node() = 0;
    virtual void reset() = 0;
};
