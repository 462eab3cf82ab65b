// The service side of the batch-synchronising client of a distributed run (held in gpKovaClientService): it
// keeps the messages of the cluster library by the handle they were registered with. Implemented and owned by the
// cluster library; nothing in this system sets it.
#pragma once

#include <QHash>
#include <QObject>

#include "KovaInterfacesGlobal.h"

namespace Kova {
class KovaMsg; // message type of the cluster library
}

class KOVA_INTERFACES_EXPORT IKovaClientService : public QObject
{
public:
    IKovaClientService();
    ~IKovaClientService() override;

    virtual int expHandleCnt();
    virtual unsigned long long downNextFullBatchMsgs();
    virtual bool isActive();
    virtual void updateVehisByPtr(void* handle);
    virtual bool registerHandlePtr(void* handle);

    unsigned long long getStartBatchNum() const;
    // The message registered for the handle, or null when the handle or its message is unknown.
    const Kova::KovaMsg* getKovaMsgByPtr(void* handle) const;

protected:
    unsigned long long mStartBatchNum = 0;
    QHash<void*, int> mhMsgKeyByHandle;    // handle -> key of its message in mhMsgByKey
    QHash<int, Kova::KovaMsg*> mhMsgByKey; // messages, owned by the cluster library
};
