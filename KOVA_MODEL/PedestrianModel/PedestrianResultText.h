// How numbers appear in the pedestrian result lines: integers in decimal, reals in the general
// format with 6 significant digits, vectors as "[x y]". A value that is not finite (a delay over a
// desired speed of 0) is written as an empty field, so that no file holds "inf" or "nan".
// Stateless, any thread.
#pragma once
#include <QString>

#include "KovaModelGlobal.h"

namespace PedestrianResultText {

KOVA_MODEL_EXPORT QString real(double value);
KOVA_MODEL_EXPORT QString pair(double x, double y);

} // namespace PedestrianResultText
