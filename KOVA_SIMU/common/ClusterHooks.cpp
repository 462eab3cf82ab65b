/*
 * Each hook walks afresh from gpKovaCluster to the distributed manager to the conjunction object
 * and gives its one-process answer at the first null link, so nothing is cached between calls.
 */
#include "ClusterHooks.h"

#include "IConjDsWithKova.h"
#include "IDistributedManager.h"
#include "IKovaCluster.h"
#include "KovaGlobals.h"

namespace ClusterHooks {

namespace {
std::shared_ptr<IDistributedManager> manager()
{
    return gpKovaCluster ? gpKovaCluster->distributedManager() : nullptr;
}
} // namespace

std::shared_ptr<IConjDsWithKova> conj()
{
    const std::shared_ptr<IDistributedManager> distributed = manager();
    return distributed ? distributed->getConj() : nullptr;
}

bool isDistributed()
{
    const std::shared_ptr<IDistributedManager> distributed = manager();
    return distributed && distributed->isStarted();
}

bool isInnerSec(long sectionId)
{
    // Asked of the conjunction object whether or not the run has started; of the calls forwarded
    // to it, only distributeLinks() also requires isStarted().
    const std::shared_ptr<IConjDsWithKova> conjunction = conj();
    return !conjunction || conjunction->isInnerSec(sectionId);
}

bool distributeLinks(QList<long>& linkIds)
{
    if (!isDistributed())
        return false;
    // Can still be null in a started run, hence the second check.
    const std::shared_ptr<IConjDsWithKova> conjunction = conj();
    return conjunction && conjunction->distributeLinks(linkIds);
}

bool handleVehiOutSection(IVehicle* vehicle, long linkId)
{
    const std::shared_ptr<IConjDsWithKova> conjunction = conj();
    return conjunction && conjunction->handleVehiOutSection(vehicle, linkId);
}
} // namespace ClusterHooks
