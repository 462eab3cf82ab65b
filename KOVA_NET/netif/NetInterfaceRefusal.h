// Small helpers that the network interface's operations share: the critical log line of a refusal,
// the running flag and the simulation clock of the application interface, and a fresh id by table
// name through the interface (so that the final implementation allocates). GUI thread only.
#pragma once
#include <QString>

class NetInterface;

namespace NetInterfaceRefusal {
// Writes the line at level critical to the library's logger.
void logCritical(const QString& line);
// True while a simulation run is going on (false without an application interface).
bool simulationRunning();
// Simulated milliseconds of the current run (0 without an application interface).
long simulationTimeMs();
// The application interface's network part (null without one).
NetInterface* appNet();
// The next id of the table through appNet()->getIDByItemName; 0 or -1 when none could be had.
long nextId(const QString& table);
// For the updates that are refused during a run: logs "<operation>: failed, simu is running." and
// answers true while a run is going on.
bool refuseWhileRunning(const char* operation);
} // namespace NetInterfaceRefusal
