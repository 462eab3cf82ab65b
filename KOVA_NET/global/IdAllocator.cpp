/*
 * Routes id draws through one atomic pointer, in which null stands for the database-backed
 * allocator, built on first use.
 */
#include "IdAllocator.h"

#include <atomic>

#include "DBTools.h"
#include "IdTable.h"

namespace {
std::atomic<IdAllocator*> gpInstalledIdAllocator{nullptr};

DatabaseIdAllocator& databaseIdAllocator()
{
    static DatabaseIdAllocator allocator;
    return allocator;
}
} // namespace

IdAllocator::~IdAllocator() = default;

IdAllocator& IdAllocator::current()
{
    IdAllocator* installed = gpInstalledIdAllocator.load(std::memory_order_acquire);
    return installed ? *installed : databaseIdAllocator();
}

IdAllocator* IdAllocator::install(IdAllocator* allocator)
{
    // Kept as null, so a later install() that replaces the database-backed allocator returns null,
    // not its address.
    if (allocator == &databaseIdAllocator())
        allocator = nullptr;
    return gpInstalledIdAllocator.exchange(allocator, std::memory_order_acq_rel);
}

bool DatabaseIdAllocator::next(const QString& table, long& id)
{
    return IdTable(gDB).draw(table, id).recorded();
}
