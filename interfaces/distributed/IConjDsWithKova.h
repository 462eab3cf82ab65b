// The local side of a distributed run: tells which sections and queue counters this process drives, exchanges
// vehicles and detector results with the other workers and paces the batches. The cluster library implements and
// owns it; the library bodies answer "nothing distributed" (false, 0, empty, null). Called from the simulation
// threads; no body locks.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "KovaInterfacesGlobal.h"
#include "OnlineRecords.h"

class IDistributedManager;
class IKovaClient;
class ILaneConnector;
class IVehicle;
class IVehicleQueueCounter;
class IVehicleTravelDetector;

class KOVA_INTERFACES_EXPORT IConjDsWithKova : public QObject
{
    Q_OBJECT

public:
    IConjDsWithKova();
    ~IConjDsWithKova() override;

    virtual bool isSelfMaster();
    virtual bool dispatchOnlineMsg(const QString& msg, QString& outReply, QString& outError, QJsonArray& outData);
    virtual bool distributeLinks(QList<long>& linkIds);
    virtual bool isInnerSec(long sectionId);
    virtual bool handleVehiOutSection(IVehicle* pIVehicle, long sectionId);
    virtual long getFrontSubQueueTimeId(long queueCounterId);
    virtual void init(std::weak_ptr<IDistributedManager> pManager, bool bMaster);
    virtual void beforeStart();
    virtual void finalize();
    virtual long getFrontSubQueueVehiCount(long queueCounterId);
    virtual bool recordSubQueueCalcJob(IVehicleQueueCounter* pCounter, ILaneConnector* pLaneConnector, long timeId,
                                       long simuTime, double queueLength, long vehiCount);
    virtual bool kovaWalkInDistributed(unsigned int fromBatch, unsigned int toBatch);
    virtual QSharedPointer<IKovaClient> getDetClient();
    virtual QSharedPointer<IKovaClient> getTraceClient();
    virtual bool walk(unsigned int fromBatch, unsigned int toBatch, bool bWait, const std::function<bool()>& stepFunc);
    virtual void stop();
    virtual unsigned long long getNowBatchNumViaMaster();
    virtual unsigned int handleDrivenInVehi();
    virtual double getFrontSubQueuedLen(long queueCounterId);
    // True when the queue counter lies on a section this process drives. False when there is no application
    // interface, no network interface or no such counter.
    virtual bool isInnerQC(long queueCounterId);
    virtual void addTravelSamples(IVehicleTravelDetector* pDetector, long vehiCount);
    virtual QList<Online::VehiInfoAggregated> getVehiInfoAgg(unsigned long long batchNumber);
    // Aggregates by batch number; the library body gives an empty map that outlives the call.
    virtual const std::map<unsigned long long, QList<Online::VehiInfoAggregated>>& getVehiInfoAggs() const;
    virtual unsigned int handleTailVehi();
    virtual void setRecoverOnSpecifiedBatchCmd(unsigned long long batchNumber, std::string snapshotKey,
                                               std::string snapshotPath);
    virtual void recordLocalQueueCalcRes(IVehicleQueueCounter* pCounter, long timeId, long simuTime, double queueLength,
                                         long vehiCount);

signals:
    void startOnline(unsigned short port);
};
