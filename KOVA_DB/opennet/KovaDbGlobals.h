// The global objects of the record and database library. All of them are defined in
// KovaDbGlobals.cpp, in one file, so that their construction order is fixed and none
// depends on the initialisation order of globals in other files. Including this header
// declares every one of them.
#pragma once
#include <QHash>
#include <QString>

#include "DBTools.h" // gDB, gDBForBackup
#include "DbWords.h"
#include "KovaDbGlobal.h"
#include "LinkType.h"
#include "Net.h"
#include "PedestrianComposition.h"
#include "PedestrianType.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

// Pedestrian types and compositions of the open network, keyed by code.
extern KOVA_DB_EXPORT QHash<long, PedestrianComposition> ghPedestrianComposition;
extern KOVA_DB_EXPORT QHash<long, PedestrianType> ghPedestrianType;
// Path of the open network file; set by the main window's network loader.
extern KOVA_DB_EXPORT QString gsDbPath;
