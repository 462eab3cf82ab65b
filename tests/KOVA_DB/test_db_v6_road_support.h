// Helpers of the road-network tests: links and connectors with geometry and restrictions
// built in memory, and the round trip of two networks with the same ids in one
// multi-network database, shared by the SQLite and PostgreSQL tests.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class Connector;
class Link;

namespace dbv6road {

// Empties gNet's tables and destroys what they held.
void resetNet();

// A link with three vertices (x shifted by dx), two end nodes (the start node unnamed),
// laneCount lanes with JSON geometry, and, when restricted, barred vehicle types,
// a lane-change restriction and a speed limit on its first lane.
Link* makeLink(long netId, long id, long firstVertexId, long firstLaneId, double dx, int laneCount, bool restricted);
// A connector from one link to another with two lane connectors (written out of
// serial-number order), JSON geometry, extension values, an area and a barred type.
Connector* makeConnector(long netId, long id, Link* from, Link* to, long firstLaneConnId, double dx);
// Connector with its lane connectors ordered by the serial number of the lane they leave.
void sortLaneConnectors(Connector* connector);

// What a file without the columns the upgrade adds reads back (see addUpgradeColumns): the
// expected record of a comparison (test_db_record_compare.h) with the readers' defaults
// in those fields.
void readsWithoutUpgradeColumns(Link& link);
void readsWithoutUpgradeColumns(Connector& connector);

// Columns and tables the in-place upgrade adds to an SQLite schema-6 file (the lane
// restriction tables with a network column when keyed).
void addUpgradeColumns(QSqlDatabase& db, bool keyedRestrictions);
// Vehicle types 1 and 2 of a network, named after the network.
void addVehicleTypes(QSqlDatabase& db, long netId);
QString vehicleTypeName(long netId, long code);

// Writes two networks that use the same ids (network 1 inside the caller's transaction,
// network 2 with each writer's own transaction) and reads each back unchanged.
void roundTripTwoNetworks(QSqlDatabase& db, bool withOptional);

} // namespace dbv6road
