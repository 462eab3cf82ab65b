#include "ModelNetInterfaceBaseImpl.h"

#include "DBTools.h"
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
