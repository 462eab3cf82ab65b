// Small helpers that the network interface's operations share: the critical log line of a refusal,
// the simulation clock and the network part of the application interface. GUI thread only.
#pragma once
#include <QString>

class NetInterface;

namespace NetInterfaceRefusal {
// Writes the line at level critical to the library's logger.
void logCritical(const QString& line);
// Simulated milliseconds of the current run (0 without an application interface).
long simulationTimeMs();
// The application interface's network part (null without one).
NetInterface* appNet();
} // namespace NetInterfaceRefusal
