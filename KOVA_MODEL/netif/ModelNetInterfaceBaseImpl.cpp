#include "ModelNetInterfaceBaseImpl.h"

#include "DBTools.h"
#include "ParkingTimeDisStore.h"
#include "TollParkingTimeDisStore.h"

ModelNetInterfaceBaseImpl::ModelNetInterfaceBaseImpl() = default;

ModelNetInterfaceBaseImpl::ModelNetInterfaceBaseImpl(const ModelNetInterfaceBaseImpl& other) : NetInterface(other) {}

ModelNetInterfaceBaseImpl& ModelNetInterfaceBaseImpl::operator=(const ModelNetInterfaceBaseImpl& other)
{
    NetInterface::operator=(other);
    return *this;
}

ModelNetInterfaceBaseImpl::~ModelNetInterfaceBaseImpl() = default;

QList<Online::TollStation::DynaTollParkingTimeDis> ModelNetInterfaceBaseImpl::tollParkingTimeDis()
{
    QList<Online::TollStation::DynaTollParkingTimeDis> list;
    for (const TollParkingTimeDis& set : qAsConst(tollParkingTimeDisStore().workingMap))
        list.append(TollParkingTimeDisStore::toOnline(set));
    return list;
}

Online::TollStation::DynaTollParkingTimeDis
ModelNetInterfaceBaseImpl::createTollParkingTimeDis(const Online::TollStation::DynaTollParkingTimeDis& param)
{
    Online::TollStation::DynaTollParkingTimeDis result = param;
    result.id = TollParkingTimeDisStore::newIdForTable(gDB, QStringLiteral("TollParkingTimeDis"));
    TollParkingTimeDis set;
    if (result.id < 0 || !TollParkingTimeDisStore::fromOnline(gDB, param, result.id, set)) {
        result.id = -1;
        return result;
    }
    tollParkingTimeDisStore().workingMap.insert(set.id, set);
    return result;
}

void ModelNetInterfaceBaseImpl::removeTollParkingTimeDis(long id)
{
    tollParkingTimeDisStore().workingMap.remove(id);
}

Online::TollStation::DynaTollParkingTimeDis
ModelNetInterfaceBaseImpl::updateTollParkingTimeDis(const Online::TollStation::DynaTollParkingTimeDis& param)
{
    auto& working = tollParkingTimeDisStore().workingMap;
    TollParkingTimeDis set;
    if (working.contains(param.id) && TollParkingTimeDisStore::fromOnline(gDB, param, param.id, set))
        working.insert(set.id, set);
    return param;
}

QList<Online::ParkingLot::DynaParkingTimeDis> ModelNetInterfaceBaseImpl::parkingTimeDis()
{
    return parkingTimeDisStore().current.values();
}

Online::ParkingLot::DynaParkingTimeDis
ModelNetInterfaceBaseImpl::createParkingTimeDis(const Online::ParkingLot::DynaParkingTimeDis& param)
{
    Online::ParkingLot::DynaParkingTimeDis result = param;
    result.id = ParkingTimeDisStore::newParkingIdForTable(gDB, QStringLiteral("ParkingGarageParkTimeDis"));
    if (result.id < 0)
        return result;
    for (Online::ParkingLot::DynaParkingParkTime& entry : result.parkingTimeList)
        entry.parkingTimeDisId = result.id;
    parkingTimeDisStore().current.insert(result.id, result);
    return result;
}

void ModelNetInterfaceBaseImpl::removeParkingTimeDis(long id)
{
    parkingTimeDisStore().current.remove(id);
}

Online::ParkingLot::DynaParkingTimeDis
ModelNetInterfaceBaseImpl::updateParkingTimeDis(const Online::ParkingLot::DynaParkingTimeDis& param)
{
    auto& current = parkingTimeDisStore().current;
    if (current.contains(param.id)) {
        Online::ParkingLot::DynaParkingTimeDis stored = param;
        for (Online::ParkingLot::DynaParkingParkTime& entry : stored.parkingTimeList)
            entry.parkingTimeDisId = param.id;
        current.insert(param.id, stored);
    }
    return param;
}
