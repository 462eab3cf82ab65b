/*
 * Default construction takes the starting values from the field initialisers.
 */
#include "SignalLamp.h"

SignalLamp::SignalLamp() = default;
