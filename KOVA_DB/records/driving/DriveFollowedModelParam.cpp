/*
 * Default construction only; the starting values are the header's member initialisers.
 */
#include "DriveFollowedModelParam.h"

DriveFollowedModelParam::DriveFollowedModelParam() = default;
