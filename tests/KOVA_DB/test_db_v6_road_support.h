// Helpers of the multi-network road-network tests: links and connectors with geometry
// and restrictions built in memory, field-by-field comparison of what was written with
// what was read back (JSON geometry as numbers with a tolerance), and the round trip of
// two networks with the same ids in one database, shared by the SQLite and PostgreSQL
// tests.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class Connector;
class Link;

namespace dbv6road {

// Points are single-precision floats in the records; compare with this tolerance.
constexpr double kTolerance = 1e-4;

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

// Recursive JSON comparison; numbers within kTolerance.
void expectSameJson(const QJsonValue& expected, const QJsonValue& actual, const QString& where);
// Every stored field; withOptional also the fields of the columns the upgrade adds.
void expectSameLink(const Link& expected, const Link& actual, bool withOptional);
void expectSameConnector(const Connector& expected, const Connector& actual, bool withOptional);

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
