/*
 * Supplies neutral defaults around start(), the one pure virtual: a subclass that adds nothing
 * else reports no link, no master role and no work.
 */
#include "IDistributedManager.h"

void IDistributedManager::init() {}

void IDistributedManager::quickInit() {}

void IDistributedManager::stop() {}

void IDistributedManager::stopSimu() {}

bool IDistributedManager::isStarted()
{
    // Stays false until a subclass sets the flag.
    return mbStarted;
}

std::shared_ptr<IConjDsWithKova> IDistributedManager::getConj()
{
    return nullptr;
}

void* IDistributedManager::getJobExecutor()
{
    return nullptr;
}

bool IDistributedManager::isMaster()
{
    return false;
}

void IDistributedManager::setOnlineInterface(std::shared_ptr<Online::OnlineInterface>) {}

const QJsonObject& IDistributedManager::getDistributedJsonConfig()
{
    // Static because the caller gets a reference; an ordinary local would be destroyed on return
    // and leave it dangling.
    static const QJsonObject empty;
    return empty;
}

bool IDistributedManager::isReadyForOnline()
{
    return false;
}

bool IDistributedManager::isWorking()
{
    return false;
}
