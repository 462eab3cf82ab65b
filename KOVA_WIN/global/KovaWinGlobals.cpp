#include "KovaWinGlobals.h"

double gScreenScaling = 1.0;

// --- Link, decision point and search windows ---
ItemSelected* gpItemSelected = nullptr;
