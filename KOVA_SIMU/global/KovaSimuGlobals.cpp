/*
 * Holds the kernel's global containers, each keyed by a long.
 */
#include "KovaSimuGlobals.h"


SafeHash<long, UserInstruction*> ghUserInstruction;
QMap<long, LinkWithCross> gmLinkWithCross;
QMap<long, ConnectorWithArea> gmConnectorWithArea;
