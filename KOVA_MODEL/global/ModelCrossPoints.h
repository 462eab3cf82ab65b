// Every crossing of two lane connectors of a network, asked of the network interface.
#pragma once
#include <QList>

#include "KovaModelGlobal.h"
#include "OnlineRecords.h"

class NetInterface;

// The crossings of every lane connector, connectors in the network's order and lane connectors in
// their connector's order, each lane connector's points as the network interface gives them;
// empty without a network interface. Computed on several threads (the network is only read); the
// calling thread waits for them.
KOVA_MODEL_EXPORT QList<Online::CrossPoint> collectNetworkCrossPoints(NetInterface* net);
