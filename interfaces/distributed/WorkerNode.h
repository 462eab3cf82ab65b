// One worker process of a distributed run as the cluster library describes it: its node id, address and port,
// the region of the network it drives and the sections assigned to it. A plain value; moving leaves the source's
// lists and maps empty.
#pragma once

#include <QList>
#include <QMap>
#include <QPolygonF>
#include <QString>

#include "KovaInterfacesGlobal.h"

struct KOVA_INTERFACES_EXPORT WorkerNode
{
    int nodeId = -1;
    QString address;
    int port = 0;
    QPolygonF region;                  // scene units
    QList<long> linkIds;               // links driven by this worker
    QList<long> connectorIds;          // connectors driven by this worker
    QList<long> borderSectionIds;      // sections shared with neighbouring workers
    QMap<long, int> sectionWorkerKeys; // section id -> worker key of a neighbouring section
    QMap<QString, QString> otherAttrs; // free attributes of the node
};
