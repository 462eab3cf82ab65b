// A connector from one link to another (scene units). It owns its lane connectors and
// refers to its two links without owning them. Plain copy construction and assignment
// share the lane connectors with the source (only one of the two may then be destroyed);
// Net's copy operations make deep copies.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"
#include "KovaValueRecords.h"

class Link;
class LaneConnector;

// A vehicle type to which a connector is closed (table "ConnectorLimitVehicle").
struct KOVA_DB_EXPORT ConnectorLimitVehicle
{
    int vehicleTypeCode = 0;
    QString vehicleTypeName;
};

class KOVA_DB_EXPORT Connector : public _Connector
{
public:
    Connector(long id, Link* fromLink, Link* toLink);
    Connector(const Connector& other) = default;
    Connector& operator=(const Connector& other) = default;
    // Destroys the lane connectors; the links stay.
    ~Connector();

    // Takes only what the value record really sets; never connID, ext1, ext2, extSize.
    Connector& operator=(const _Connector& value);

    Link* mpFromLink = nullptr;            // not owned
    Link* mpToLink = nullptr;              // not owned
    QList<LaneConnector*> mlLaneConnector; // owned
    QList<ConnectorLimitVehicle> mlLimitVehicleType;
    void* mpUserData = nullptr; // set and used by the scene items; copied with the record
};
