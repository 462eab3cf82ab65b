/*
 * Creates the parameter set with the defaults written in the header.
 */
#include "PedestrianModelParam.h"

PedestrianModelParam::PedestrianModelParam() = default;
