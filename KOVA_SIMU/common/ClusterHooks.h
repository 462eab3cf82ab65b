// The kernel's calls into the optional cluster library, which runs one simulation over several
// processes. Every call goes through gpKovaCluster and its distributed manager's conjunction
// object; without the library (null pointer) or when a getter yields nothing, each call
// answers as a run in one process would: every section is this process's, nothing is handed
// over, no link list is supplied. Called from the simulation threads; no state of its own.
#pragma once
#include <QList>
#include <memory>

#include "KovaSimuGlobal.h"

class IConjDsWithKova;
class IVehicle;

namespace ClusterHooks {
// The conjunction object of a distributed run, or null.
KOVA_SIMU_EXPORT std::shared_ptr<IConjDsWithKova> conj();
// True while the cluster library's distributed manager has started a distributed run.
KOVA_SIMU_EXPORT bool isDistributed();
// True when this process drives the section (link id, or connector id + 10000000); always
// true without the cluster library.
KOVA_SIMU_EXPORT bool isInnerSec(long sectionId);
// For a distributed run, fills linkIds with the links of this process; false (and linkIds
// untouched) otherwise.
KOVA_SIMU_EXPORT bool distributeLinks(QList<long>& linkIds);
// True when another process continues the vehicle that enters the link.
KOVA_SIMU_EXPORT bool handleVehiOutSection(IVehicle* vehicle, long linkId);
} // namespace ClusterHooks
