#include "KovaInterfaces.h"

// Out of line so the class has an exported symbol for the module to link against.
KovaInterfaces::KovaInterfaces() = default;
