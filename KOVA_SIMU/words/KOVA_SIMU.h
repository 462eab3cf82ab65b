// A class of the kernel library whose only task is the plug-in pointer: making one clears
// gpKovaPlugin, destroying one deletes the plug-in gpKovaPlugin points to (and clears the
// pointer); either way the kernel calls the plug-in the pointer named no more (a run going on
// keeps the one it took). Nothing in the system creates one; a host that does owns it. GUI thread.
#pragma once
#include "KovaSimuGlobal.h"

class KOVA_SIMU_EXPORT KOVA_SIMU
{
public:
    KOVA_SIMU();
    ~KOVA_SIMU();
    KOVA_SIMU(const KOVA_SIMU&) = delete;
    KOVA_SIMU& operator=(const KOVA_SIMU&) = delete;
};
