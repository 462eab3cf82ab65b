/*
 * Fallback answers for the state and progress queries; start, stop and syncBatch have none and
 * must come from the subclass.
 */
#include "IKovaClient.h"

IKovaClient::IKovaClient() : QObject(nullptr) {}

IKovaClient::~IKovaClient() = default;

bool IKovaClient::isActive()
{
    return false;
}

bool IKovaClient::isInited()
{
    return false;
}

bool IKovaClient::isStarted()
{
    return false;
}

bool IKovaClient::isStarting()
{
    return false;
}

unsigned long long IKovaClient::getCurSyncBatchNum()
{
    return 0;
}

unsigned long long IKovaClient::getNewestFullBatchNum()
{
    return 0;
}

unsigned long long IKovaClient::getWorkerBatchNum(long)
{
    // The worker id is ignored, so an unknown one gives 0 too.
    return 0;
}

unsigned long long IKovaClient::getWorkerNewestBatchNum(long)
{
    return 0;
}
