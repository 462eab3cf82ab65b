/*
 * Default construction only; the values come from the header's member initialisers.
 */
#include "DriveFollowedModelParamWiedemann74.h"

DriveFollowedModelParamWiedemann74::DriveFollowedModelParamWiedemann74() = default;
