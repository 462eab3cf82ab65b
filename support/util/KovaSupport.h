// The support library's own class; it carries no state or behaviour of its own.
#pragma once
#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT KovaSupport
{};
