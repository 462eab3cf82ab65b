// Checks the writers and readers of both schema layers make on the numbers of a record
// before any statement runs, so that a bad number is reported naming its object instead
// of failing deep in an insert (a NaN binds as NULL) or making a reader loop.
#pragma once
#include <QString>

#include "CallDbResult.h"

class Link;

namespace RecordChecks {

// Largest coordinate a vertex may have (scene pixels): far beyond any real network, and small
// enough that lengths and markings derived from it stay bounded.
constexpr double kMaxCoordinate = 1e8;
// True when the coordinate is finite and within kMaxCoordinate of the origin.
bool coordinateStorable(double value);

// The failure text of a link read without lane rows whose lane count cannot be built
// (see Link::isBuildableLaneCount).
QString laneCountRefusal(long linkId, double laneCount);
// The failure text of a link read with a vertex whose coordinates are not storable (see
// coordinateStorable); empty when every vertex is.
QString vertexRefusal(const Link& link);
// True when the link's numbers can be stored: its vertices have finite coordinates within
// kMaxCoordinate, and its lane count, lane width, length, speeds, curvature and its lanes'
// widths are finite numbers (neither NaN nor infinite). Otherwise hands one failure naming the link and the value to
// sink.
bool linkNumbersStorable(const Link& link, const CallDbResult::Sink& sink);

} // namespace RecordChecks
