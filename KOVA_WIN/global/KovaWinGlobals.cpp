#include "KovaWinGlobals.h"

double gScreenScaling = 1.0;

// Public-transport editors of the main window.
BusLineEditor* gpBusLineEditor = nullptr;
BusStationEditor* gpBusStationEditor = nullptr;
