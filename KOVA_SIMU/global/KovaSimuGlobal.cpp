// The simulation kernel library: the running vehicles and their driving logic, the registry of
// running vehicles, the manager and worker threads, runtime signal control, the detector passes,
// the simulation interface and the result files of a run.
#include "KovaSimuGlobal.h"
