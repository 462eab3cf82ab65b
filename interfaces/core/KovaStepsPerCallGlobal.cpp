// Definition of the per-callback call periods shared by the simulation manager and the
// vehicles' driving logic (declared in KovaGlobals.h).
#include "KovaGlobals.h"
#include "StepsPerCall.h"

StepsPerCall gStepsPerCall;
