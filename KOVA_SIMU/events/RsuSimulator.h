// The per-batch pass of a roadside unit: the started vehicles of the roads it watches and
// within its detection radius are checked (CautionChecker::checkByTrackside), each caution goes
// to its vehicle and to the unit's statistics, and the unit lists the cautions of the pass that
// are still alive. Called by an add-on plug-in (no part of the kernel calls it).
//
// A vehicle keeps only its newest roadside caution, so a later caution of the same pass destroys
// the earlier one; a destroyed caution withdraws itself from the unit's list (V2xDynaInfo), so
// the unit never hands out a caution that is gone. The unit's lock is therefore taken only
// around each change of its list, never while a vehicle's cautions are replaced.
#pragma once
#include "KovaSimuGlobal.h"

class GRsu;

class KOVA_SIMU_EXPORT RsuSimulator
{
public:
    void detect(GRsu* unit);
};
