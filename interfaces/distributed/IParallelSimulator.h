// A simulator that drives a part of the network in parallel with others. Implemented only by the optional
// cluster library, which owns its instances; nothing in this system implements it.
#pragma once

#include "KovaInterfacesGlobal.h"

class KOVA_INTERFACES_EXPORT IParallelSimulator
{
public:
    virtual bool startSimu(int threadCount) = 0;
    virtual bool stepSimu(unsigned long long batchNumber) = 0;
    virtual void stopSimu() = 0;
};
