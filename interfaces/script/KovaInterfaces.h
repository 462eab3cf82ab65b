// An empty class of the interface library, offered to scripts as Kovari.KovaInterfaces. It holds
// nothing and does nothing; a script may create it on any thread.
#pragma once

#include "KovaInterfacesGlobal.h"

class KOVA_INTERFACES_EXPORT KovaInterfaces
{
public:
    KovaInterfaces();
};
