// Configured shares met by counting, never by random numbers: the toll type of a vehicle (ETC or
// MTC share of its toll lane), and the classes of service-time and passing-speed distributions.
// Pure functions; callers serialise the counters they pass (any thread).
#pragma once
#include <QVector>

#include "KovaModelGlobal.h"

namespace ShareCounting {

// The entry to take next: among the entries whose realised share (count / total in single
// precision, times propSum, rounded to single precision) is below their configured share, the one
// with the greatest configured share, the first in list order on ties; -1 when none qualifies.
// total counts the vehicle being decided (it is raised before the pick). Shares are relative
// weights, neither normalised nor required to sum to 1.
KOVA_MODEL_EXPORT int pick(const QVector<double>& props, const QVector<qint64>& counts, qint64 total, double propSum);

} // namespace ShareCounting
