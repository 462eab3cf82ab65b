#include "KovaWinGlobals.h"

double gScreenScaling = 1.0;
