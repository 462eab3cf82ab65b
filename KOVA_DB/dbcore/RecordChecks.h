// Checks the writers and readers of both schema layers make on the numbers of a record
// before any statement runs, so that a bad number is reported naming its object instead
// of failing deep in an insert (a NaN binds as NULL) or making a reader loop.
#pragma once
#include <QString>

#include "CallDbResult.h"

class Link;
class QSqlDatabase;

namespace RecordChecks {

// Largest coordinate a vertex may have (scene pixels): far beyond any real network, and small
// enough that lengths and markings derived from it stay bounded.
constexpr double kMaxCoordinate = 1e8;
// True when the coordinate is finite and within kMaxCoordinate of the origin.
bool coordinateStorable(double value);

// The failure text of a link read without lane rows whose lane count cannot be built
// (see Link::isBuildableLaneCount).
QString laneCountRefusal(long linkId, double laneCount);
// Most lanes a network read may hold, its lane rows and the lanes generated from the lane counts
// of links stored without lane rows: 500,000, far above any real network (a 10,000-link network
// of two-lane roads has 20,000). Counts of up to Link::kMaxLaneCount each are still accepted per
// link; 30 such links would otherwise make nearly a million lanes (and their graphics).
constexpr int kMaxNetworkLanes = 500000;
// The lanes the links of a network would hold once read (its lane rows, and the lanes generated
// from the buildable lane counts of links stored without lane rows), counted by one statement
// before any link is read; netId < 0 for a single-network database. Past kMaxNetworkLanes, one
// failure naming the counts is recorded and the answer is false, as for a failed statement.
bool linkLanesWithinBound(QSqlDatabase& db, long netId);
// The same with the failure handed to sink (a probe's own list).
bool linkLanesWithinBound(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink);
// The failure text of a link read with a vertex whose coordinates are not storable (see
// coordinateStorable); empty when every vertex is.
QString vertexRefusal(const Link& link);
// True when the link's numbers can be stored: its vertices have finite coordinates within
// kMaxCoordinate, and its lane count, lane width, length, speeds, curvature and its lanes'
// widths are finite numbers (neither NaN nor infinite). Otherwise hands one failure naming the link and the value to
// sink.
bool linkNumbersStorable(const Link& link, const CallDbResult::Sink& sink);

} // namespace RecordChecks
