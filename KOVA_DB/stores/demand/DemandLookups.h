// What the demand readers of databases of one network look up while they read: links and connectors
// in gNet's tables (under gNet.tableLock(), as the loader's threads read concurrently) and whole
// numbers of the rows.
#pragma once
#include <QVariant>

#include <mutex>

#include "Connector.h"
#include "Link.h"
#include "Net.h"
#include "RoadRows.h"

namespace dbdemand {

inline Link* demandLinkById(long linkId)
{
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getLinkById(linkId);
}

inline Connector* demandConnectorById(long connId)
{
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getConnectorById(connId);
}

inline long demandWhole(const QVariant& value)
{
    return static_cast<long>(dbioroad::wholeOf(value));
}

} // namespace dbdemand
