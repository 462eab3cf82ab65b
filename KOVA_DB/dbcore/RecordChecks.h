// Checks the writers and readers of both schema layers make on the numbers of a record
// before any statement runs, so that a bad number is reported naming its object instead
// of failing deep in an insert (a NaN binds as NULL) or making a reader loop.
#pragma once
#include <QString>

#include "CallDbResult.h"

class Link;

namespace RecordChecks {

// The failure text of a link read without lane rows whose lane count cannot be built
// (see Link::isBuildableLaneCount).
QString laneCountRefusal(long linkId, double laneCount);
// True when the link's numbers can be stored: its vertices have finite coordinates, and
// its lane count, lane width, length, speeds, curvature and its lanes' widths are numbers
// (not NaN). Otherwise hands one failure naming the link and the value to sink.
bool linkNumbersStorable(const Link& link, const CallDbResult::Sink& sink);

} // namespace RecordChecks
