#include "KovaSimuGlobals.h"

SimulateConfiguration gSimuConfig;

SafeHash<long, UserInstruction*> ghUserInstruction;
QMap<long, LinkWithCross> gmLinkWithCross;
QMap<long, ConnectorWithArea> gmConnectorWithArea;
