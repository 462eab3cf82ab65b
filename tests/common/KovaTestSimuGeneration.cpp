// Reset of the generation's process-wide arrival switch (back to its value at load).
#include "DepartureGeneration.h"
#include "KovaTestSupport.h"

namespace {
void resetSimuGeneration()
{
    DepartureGeneration::setPoissonArrivals(false);
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Simulation, &resetSimuGeneration);
} // namespace
