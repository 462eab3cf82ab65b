// One field-by-field comparison per record kind, shared by every round trip of the
// database tests (single-network files, multi-network files and the server): what was
// written against what was read back. Each compares every stored field; a field a layout
// does not store is the caller's to set to the reader's default in the expected record
// before comparing. Numbers held as floats by the records (points, widths) are compared
// within kTolerance, JSON values recursively with numbers within kTolerance. Records a
// record points at (links of a connector, a routing or a point) are compared by id.
#pragma once
#include <QJsonValue>
#include <QString>

class Connector;
class DecisionPoint;
class DeparturePoint;
class Lane;
class LaneConnector;
class Link;
class VehicleComposition;
class VehicleType;

namespace dbcompare {

constexpr double kTolerance = 1e-4;

void expectSameJson(const QJsonValue& expected, const QJsonValue& actual, const QString& where);

// The link row, its vertices and end nodes (the read nodes on the read vertices), and
// its lanes in order with their vehicle, lane-change and speed restrictions.
void expectSameLink(const Link& expected, const Link& actual);
void expectSameLane(const Lane& expected, const Lane& actual);
// The connector row, its barred vehicle types and its lane connectors in order (each on
// the read connector).
void expectSameConnector(const Connector& expected, const Connector& actual);
void expectSameLaneConnector(const LaneConnector& expected, const LaneConnector& actual);

void expectSameVehicleType(const VehicleType& expected, const VehicleType& actual);
// Details compared in the order given (the readers order them by type code).
void expectSameComposition(const VehicleComposition& expected, const VehicleComposition& actual);

// The point row, its routings in order (link groups by id, each routing on the read
// point) and its flow intervals in order. A ratio's stored times are those of its
// interval (from one second after the interval before, or 1, up to its end), whatever
// the written ratio record held.
void expectSameDecisionPoint(const DecisionPoint& expected, const DecisionPoint& actual);
// The point row and its intervals in order, each with its composition (code, name,
// default flag and details). The readers accumulate the start times: the expected
// intervals must carry them.
void expectSameDeparturePoint(const DeparturePoint& expected, const DeparturePoint& actual);

} // namespace dbcompare
