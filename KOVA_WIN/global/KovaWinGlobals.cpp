#include "KovaWinGlobals.h"

double gScreenScaling = 1.0;

// --- Result charts ---
BusLineChartEditor* gpBusLineChartEditor = nullptr;
// --- Link, decision point and search windows ---
ItemSelected* gpItemSelected = nullptr;
