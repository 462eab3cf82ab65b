// Where records draw the ids of the parts they make themselves (a link's generated lanes when no
// allocator was handed to it, a reduced-speed interval's vehicle-type rows): the open network's
// id table, which the library installs when it loads (KovaDbGlobals.cpp). Records never reach up
// to the database for ids themselves.
// Threads: installed before any draw (at load, or by a test); draws come from any thread (the id
// table serialises them).
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT RecordIdSource
{
public:
    // The next id for table into id; false when none could be drawn.
    using Draw = bool (*)(const QString& table, long& id);

    RecordIdSource() = delete;

    // Installs draw (null: none); answers the one it replaces.
    static Draw install(Draw draw);
    // The next id for table from the installed draw; false when none could be drawn or none is
    // installed.
    static bool draw(const QString& table, long& id);
};
