// A client that follows the batch progress of the workers of a distributed run. Implemented and owned by the
// cluster library; the library bodies answer "not active" and batch number 0.
#pragma once

#include <QObject>

#include "KovaInterfacesGlobal.h"

class KOVA_INTERFACES_EXPORT IKovaClient : public QObject
{
public:
    IKovaClient();
    ~IKovaClient() override;

    virtual bool isActive();
    virtual bool isInited();
    virtual bool isStarted();
    virtual bool isStarting();
    virtual unsigned long long getCurSyncBatchNum();
    virtual unsigned long long getNewestFullBatchNum();
    virtual unsigned long long getWorkerBatchNum(long workerId);
    virtual unsigned long long getWorkerNewestBatchNum(long workerId);
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool syncBatch(unsigned long long batchNumber) = 0;
};
