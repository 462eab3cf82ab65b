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

class BusLine;
class BusStation;
class BusStationLine;
class Connector;
class CrossWalkSignalLamp;
class DecisionPoint;
class DeparturePoint;
class Lane;
class LaneConnector;
class Link;
class ReduceSpeedArea;
class SignalController;
class SignalLamp;
class VehicleComposition;
class VehicleDetector;
class VehicleDrivInfoCollector;
class VehicleQueueCounter;
class VehicleTravelDetector;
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

// The controller row and its plans and phases in order (the phases numbered 1, 2, ... by
// position, each plan stored under its controller and held by the read controller),
// colour steps in order.
void expectSameController(const SignalController& expected, const SignalController& actual);
// Lamps and crosswalk lamps: the row, the phase and the phase list by phase id.
void expectSameSignalLamp(const SignalLamp& expected, const SignalLamp& actual);
void expectSameCrossWalkLamp(const CrossWalkSignalLamp& expected, const CrossWalkSignalLamp& actual);

// The station row, its link by id.
void expectSameBusStation(const BusStation& expected, const BusStation& actual);
// The line row alone (route and stops are the caller's: the readers reorder them).
void expectSameBusLine(const BusLine& expected, const BusLine& actual);
// The stop row, the link id the reader fills in and the passenger arrivals in order.
void expectSameBusStop(const BusStationLine& expected, const BusStationLine& actual);

// Detector rows; a vehicle detector's types as a set of codes with the names the
// expected record gives them (the readers take them from the vehicle-type table).
void expectSameVehicleDetector(const VehicleDetector& expected, const VehicleDetector& actual);
void expectSameCollector(const VehicleDrivInfoCollector& expected, const VehicleDrivInfoCollector& actual);
void expectSameQueueCounter(const VehicleQueueCounter& expected, const VehicleQueueCounter& actual);
void expectSameTravelDetector(const VehicleTravelDetector& expected, const VehicleTravelDetector& actual);

// The area row, its intervals and their vehicle-type speeds, matched by id (the readers
// give them in the database's order), each under its area and interval.
void expectSameReduceSpeedArea(const ReduceSpeedArea& expected, const ReduceSpeedArea& actual);

} // namespace dbcompare
