// The road-design formulas of a reconstruction passage: the turning radius for a design speed and
// the length of a median opening for one, two or four lanes changing over. Pure functions; any
// thread. Lengths in one unit of the caller's choice (metres or scene units), the result in it too.
#pragma once
#include <optional>

#include "KovaModelGlobal.h"

namespace passageway {

// R = V² / (127 (φh + ih)) for a design speed V in km/h (0 for V <= 0); none when φh + ih is 0.
KOVA_MODEL_EXPORT std::optional<double> designRadius(double speedKmh, double phih, double ih);

// Opening length l for N lanes changing over, from the radius R, the side friction φh, the
// superelevation ih, the distance Da of the vehicle centre from the median, the first lane's width
// Dn and the median width Dc. 0 where the formula has no answer (φh + ih = 0, 4R = Dn + Dc, a
// negative value under a root) or a negative one.
KOVA_MODEL_EXPORT double openingLength(double R, double phih, double ih, double Da, double Dn, double Dc, int lanes);

// The standard opening of one borrowed lane with the vehicle in the lane's middle (Da = Dn / 2).
KOVA_MODEL_EXPORT double standardOpeningLength(double R, double Dn, double Dc);

} // namespace passageway
