/*
 * Default construction only; the header's member initialisers set each parameter.
 */
#include "DriveFollowedModelParamWiedemann99.h"

DriveFollowedModelParamWiedemann99::DriveFollowedModelParamWiedemann99() = default;
