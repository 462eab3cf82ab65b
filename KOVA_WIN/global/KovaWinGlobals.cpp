#include "KovaWinGlobals.h"

double gScreenScaling = 1.0;

AccidentZoneEditor* gpAccidentZoneEditor = nullptr;
