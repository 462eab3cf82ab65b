#include "JunctionChartConfig.h"

JunctionChartConfig gJunctionChartConfig;

namespace {
const int kConfigType = qRegisterMetaType<JunctionChartConfig>("JunctionChartConfig");
} // namespace
