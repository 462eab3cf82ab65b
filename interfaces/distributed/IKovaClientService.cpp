/*
 * Resolves a handle to its message in two steps, handle to integer key and key to message. These
 * bodies only read the two hashes; a subclass fills them, as registerHandlePtr here stores
 * nothing.
 */
#include "IKovaClientService.h"

IKovaClientService::IKovaClientService() : QObject(nullptr) {}

IKovaClientService::~IKovaClientService() = default;

int IKovaClientService::expHandleCnt()
{
    return 0;
}

unsigned long long IKovaClientService::downNextFullBatchMsgs()
{
    return 0;
}

bool IKovaClientService::isActive()
{
    return false;
}

void IKovaClientService::updateVehisByPtr(void*) {}

bool IKovaClientService::registerHandlePtr(void*)
{
    return false;
}

unsigned long long IKovaClientService::getStartBatchNum() const
{
    return mStartBatchNum;
}

const Kova::KovaMsg* IKovaClientService::getKovaMsgByPtr(void* handle) const
{
    // The iterator tells a missing handle from one stored with key 0, which value() would merge.
    const auto keyIt = mhMsgKeyByHandle.constFind(handle);
    if (keyIt == mhMsgKeyByHandle.constEnd())
        return nullptr;
    // A handle whose message is gone answers null as well, rather than raising an out-of-range error.
    return mhMsgByKey.value(keyIt.value(), nullptr);
}
