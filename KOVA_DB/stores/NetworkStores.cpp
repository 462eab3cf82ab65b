#include "NetworkStores.h"

#include "DBTools.h"
#include "NetStoreV5.h"
#include "NetStoreV6.h"
#include "SettingsStoreV5.h"
#include "SettingsStoreV6.h"
#include "SignalStoreV5.h"
#include "SignalStoreV6.h"

NetworkStores::NetworkStores(QSqlDatabase& db, long netId)
    : NetworkStores(db, netId, static_cast<int>(DBTools::selectDbVersion(db)))
{}

NetworkStores::NetworkStores(QSqlDatabase& db, long netId, int schema) : mpDb(&db), mNetId(netId), mSchema(schema) {}

NetworkStores::~NetworkStores() = default;

template <class Store, class SingleNet, class MultiNet> Store& NetworkStores::made(std::unique_ptr<Store>& slot)
{
    if (!slot) {
        if (multiNet())
            slot = std::make_unique<MultiNet>(*mpDb, mNetId, mSchema);
        else
            slot = std::make_unique<SingleNet>(*mpDb, mNetId, mSchema);
    }
    return *slot;
}

NetStore& NetworkStores::netStore()
{
    return made<NetStore, NetStoreV5, NetStoreV6>(mpNets);
}

SettingsStore& NetworkStores::settingsStore()
{
    return made<SettingsStore, SettingsStoreV5, SettingsStoreV6>(mpSettings);
}

SignalStore& NetworkStores::signalStore()
{
    return made<SignalStore, SignalStoreV5, SignalStoreV6>(mpSignals);
}
