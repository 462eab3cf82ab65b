/*
 * Supplies the neutral behaviour that holds when no implementation overrides it. Nearly all bodies
 * ignore their arguments and return at once. The exception is isInnerQC, which walks from a
 * counter to its lane object and section and then asks the virtual isInnerSec. The class keeps no
 * state of its own, so these bodies need no order of calls.
 */
#include "IConjDsWithKova.h"

#include "IKovaClient.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ISection.h"
#include "IVehicleQueueCounter.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

// Made without a parent, so no Qt parent deletes the object.
IConjDsWithKova::IConjDsWithKova() : QObject(nullptr) {}

IConjDsWithKova::~IConjDsWithKova() = default;

bool IConjDsWithKova::isSelfMaster()
{
    return false;
}

// The reply, error and data arguments stay as the caller passed them, so their content says
// nothing after a false.
bool IConjDsWithKova::dispatchOnlineMsg(const QString&, QString&, QString&, QJsonArray&)
{
    return false;
}

bool IConjDsWithKova::distributeLinks(QList<long>&)
{
    return false;
}

bool IConjDsWithKova::isInnerSec(long)
{
    return false;
}

bool IConjDsWithKova::handleVehiOutSection(IVehicle*, long)
{
    return false;
}

long IConjDsWithKova::getFrontSubQueueTimeId(long)
{
    return 0;
}

// The weak pointer is dropped here; an override that needs the manager must keep its own copy.
void IConjDsWithKova::init(std::weak_ptr<IDistributedManager>, bool) {}

void IConjDsWithKova::beforeStart() {}

void IConjDsWithKova::finalize() {}

long IConjDsWithKova::getFrontSubQueueVehiCount(long)
{
    return 0;
}

bool IConjDsWithKova::recordSubQueueCalcJob(IVehicleQueueCounter*, ILaneConnector*, long, long, double, long)
{
    return false;
}

bool IConjDsWithKova::kovaWalkInDistributed(unsigned int, unsigned int)
{
    return false;
}

QSharedPointer<IKovaClient> IConjDsWithKova::getDetClient()
{
    return nullptr;
}

QSharedPointer<IKovaClient> IConjDsWithKova::getTraceClient()
{
    return nullptr;
}

// Returns without calling stepFunc, so no step is carried out through this body.
bool IConjDsWithKova::walk(unsigned int, unsigned int, bool, const std::function<bool()>&)
{
    return false;
}

void IConjDsWithKova::stop() {}

unsigned long long IConjDsWithKova::getNowBatchNumViaMaster()
{
    return 0;
}

unsigned int IConjDsWithKova::handleDrivenInVehi()
{
    return 0;
}

double IConjDsWithKova::getFrontSubQueuedLen(long)
{
    return 0;
}

// Reduces the question about a counter to one about its section: a counter on section 12 gives the
// answer of isInnerSec(12). An override of isInnerSec therefore changes this result too, while the
// body above makes it false for every counter.
bool IConjDsWithKova::isInnerQC(long queueCounterId)
{
    // Callers may ask before the main window exists: every link of the chain is checked.
    if (!gpKovaInterface)
        return false;
    NetInterface* pNet = gpKovaInterface->netInterface();
    if (!pNet)
        return false;
    IVehicleQueueCounter* pCounter = pNet->findVehiQueueCounter(queueCounterId);
    if (!pCounter)
        return false;
    // A counter sits on a lane or on a lane connector, and both convert to ILaneObject, so the
    // section lookup below is shared. The conversion needs the full class definitions, hence the
    // two lane includes.
    ILaneObject* pLaneObject = nullptr;
    if (pCounter->onLink())
        pLaneObject = pCounter->lane();
    else
        pLaneObject = pCounter->laneConnector();
    if (!pLaneObject)
        return false;
    ISection* pSection = pLaneObject->section();
    if (!pSection)
        return false;
    return isInnerSec(pSection->sectionId());
}

void IConjDsWithKova::addTravelSamples(IVehicleTravelDetector*, long) {}

QList<Online::VehiInfoAggregated> IConjDsWithKova::getVehiInfoAgg(unsigned long long)
{
    return QList<Online::VehiInfoAggregated>();
}

const std::map<unsigned long long, QList<Online::VehiInfoAggregated>>& IConjDsWithKova::getVehiInfoAggs() const
{
    // The function returns a reference, so the map must outlive the call. Being static and const,
    // one empty map can serve all callers and threads.
    static const std::map<unsigned long long, QList<Online::VehiInfoAggregated>> empty;
    return empty;
}

unsigned int IConjDsWithKova::handleTailVehi()
{
    return 0;
}

void IConjDsWithKova::setRecoverOnSpecifiedBatchCmd(unsigned long long, std::string, std::string) {}

// Discards the result, so queue figures passed here cannot be read back through the
// getFrontSubQueue methods, which stay at 0.
void IConjDsWithKova::recordLocalQueueCalcRes(IVehicleQueueCounter*, long, long, double, long) {}
