// Where the network, model and window code draws the ids of new records (a link, a lane, a
// signal lamp, ...): one counter per table name ("Link", "Lane", "SignalLamp"), ids above every
// id the network already holds. The layers above the database reach ids only through the
// allocator installed here, never through the database tools themselves.
// Ownership: an installed allocator stays owned by whoever installed it and must outlive its
// installation; with none installed the database-backed one (DatabaseIdAllocator) answers.
// Threads: draws come from the GUI thread and from loader and saver threads; install only while
// no draw is under way (the window at start, a run set-up, a test fixture).
#pragma once
#include <QString>

#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT IdAllocator
{
public:
    virtual ~IdAllocator();

    // Draws the next id for the table into id; false when none could be drawn (id is then
    // unspecified and the caller refuses the new record).
    virtual bool next(const QString& table, long& id) = 0;

    // The installed allocator, or the database-backed one when none is installed.
    static IdAllocator& current();
    // Installs allocator (null reinstalls the database-backed one); returns the one it replaces
    // (null for the database-backed one).
    static IdAllocator* install(IdAllocator* allocator);
};

// Draws from the database of the open network (gDB), in the order of the calls: the same ids,
// counters and read-time counting as the database tools give.
class KOVA_NET_EXPORT DatabaseIdAllocator : public IdAllocator
{
public:
    bool next(const QString& table, long& id) override;
};

// Installs an allocator for a scope and puts back the one it replaced (tests, a run set-up).
class KOVA_NET_EXPORT ScopedIdAllocator
{
public:
    explicit ScopedIdAllocator(IdAllocator* allocator) : mpPrevious(IdAllocator::install(allocator)) {}
    ~ScopedIdAllocator() { IdAllocator::install(mpPrevious); }
    ScopedIdAllocator(const ScopedIdAllocator&) = delete;
    ScopedIdAllocator& operator=(const ScopedIdAllocator&) = delete;

private:
    IdAllocator* mpPrevious;
};
