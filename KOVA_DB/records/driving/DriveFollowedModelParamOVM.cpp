/*
 * Default construction only; the header's member initialisers supply the values.
 */
#include "DriveFollowedModelParamOVM.h"

DriveFollowedModelParamOVM::DriveFollowedModelParamOVM() = default;
