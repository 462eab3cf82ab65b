// The registry's per-section records by section key (a link's id, a connector's id plus the
// registry's connector offset), in a table of fixed keys without a hash look-up of Qt's:
//  - how many vehicles the registry holds on the section, for the question whether it holds any
//    (the manager asks it of every connector in every batch). Written only under the registry's
//    section lock, together with the sets they count; read without it.
//  - the vehicles the registry holds on the section, the earliest registered first: the same
//    vehicles as the registry's set of the section, kept beside it so that the manager's
//    per-batch passes read one array per section rather than chase the set's nodes. Read and
//    written only under the registry's section lock.
//  - whether the section is quiet (its lists were left empty by the last rebuild and no vehicle
//    was registered on it since). Read and written only under the registry's quiet lock.
//
// The keys are fixed when the table is taken (the sections of the scene at a run's start); a key
// the table does not hold (a section made during the run, or a registry used without a run) is
// answered by the registry from its own sets.
//
// A replaced table is freed at once, because no reader can still hold it:
//  - take() is called by VehicleSupervisor::init() alone, with the registry's quiet lock and its
//    section lock held exclusively; init() is called by the run's manager thread alone, in
//    VehicleDrivingManagerTask::setUpRun, before the manager hands the run's first batch to any
//    worker (the workers are started first but wait for that batch).
//  - Readers under the section lock (shared or exclusive) or the quiet lock exclude take(), and
//    keep no entry past the lock but the two kinds below.
//  - The readers without a lock (VehicleSupervisor::hasSectionVehicles and isKnownEmptySection,
//    reached from hasVehiclesOnRoad in the workers' connector pass, from the front searches'
//    laneListedOn and from the manager's rebuild passes) run only inside a run's batches, or
//    between them on the manager thread. So each runs after setUpRun (ordered after take() by
//    the batch hand-over under the manager's step mutex) and ends before its run ends; the run
//    ends only once every worker has ended (VehicleDrivingManagerTask::stopWorkers), and the
//    run class joins the manager and every worker (SimuRun::checkIfStop) before a new run's
//    manager thread calls init() again. None of them runs while take() does, so none holds a
//    table across even one replacement.
//  - Entries kept from one look-up to later ones: the registry's scene sections
//    (VehicleSupervisor::mSeenSections), emptied by init() under the section lock, and the link
//    records' (LinkWithVehicles), kept with their table's serial and used only while that serial
//    is the current table's (serials are never reused).
// A new reader on another thread (the GUI, a script) takes the section lock.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GVehicle;

class SectionTable
{
public:
    static constexpr int kNoPlace = -1;
    static constexpr int kSeveralPlaces = -2;

    struct Entry
    {
        long key = 0;
        std::atomic<int> vehicles{0};
        bool quiet = false;
        std::vector<GVehicle*> registered; // the earliest registered first
        // Where the registry's passes find the section in the scene's list of its kind (links or
        // connectors): kNoPlace, its place there, or kSeveralPlaces. Written by the manager's
        // passes, read by the registry under its quiet lock.
        int scenePlace = kNoPlace;
        bool sceneConnector = false; // the place is in the list of connectors
    };

    SectionTable() = default;
    SectionTable(const SectionTable&) = delete;
    SectionTable& operator=(const SectionTable&) = delete;

    // A table of these keys (0 and repeated keys are ignored), every count 0 and no section quiet;
    // the same keys in the same order as the table holds keep the table, reset so.
    void take(const std::vector<long>& keys)
    {
        const Table* current = mCurrent.load(std::memory_order_acquire);
        if (current && current->keys == keys) {
            resetAll();
            return;
        }
        auto table = std::make_unique<Table>();
        table->keys = keys;
        std::size_t size = 16;
        while (size < 2 * keys.size())
            size *= 2;
        table->mask = size - 1;
        table->serial = nextSerial();
        table->entries.reset(new Entry[size]);
        for (long key : keys) {
            if (key == 0)
                continue;
            std::size_t at = indexOf(key, table->mask);
            while (table->entries[at].key != 0 && table->entries[at].key != key)
                at = (at + 1) & table->mask;
            table->entries[at].key = key;
        }
        mCurrent.store(table.get(), std::memory_order_release);
        mTable = std::move(table); // the replaced one freed: no reader holds it (see above)
    }
    // Every count back to 0, every section without vehicles and none quiet (the keys stay).
    void resetAll()
    {
        if (const Table* current = mCurrent.load(std::memory_order_acquire))
            for (std::size_t i = 0; i <= current->mask; ++i) {
                current->entries[i].vehicles.store(0, std::memory_order_relaxed);
                current->entries[i].quiet = false;
                current->entries[i].registered.clear();
            }
    }
    // No section quiet (the counts stay).
    void forgetQuiet()
    {
        if (const Table* current = mCurrent.load(std::memory_order_acquire))
            for (std::size_t i = 0; i <= current->mask; ++i)
                current->entries[i].quiet = false;
    }
    // The current table's serial (each table taken gets a new one; 0 while there is none): an
    // answer of find() holds for as long as the serial stays (a kept table keeps its serial).
    std::uint64_t serial() const
    {
        const Table* current = mCurrent.load(std::memory_order_acquire);
        return current ? current->serial : 0;
    }
    // The key's entry, null when the table does not hold it.
    Entry* find(long key) const
    {
        const Table* current = mCurrent.load(std::memory_order_acquire);
        if (!current || key == 0)
            return nullptr;
        for (std::size_t at = indexOf(key, current->mask);; at = (at + 1) & current->mask) {
            Entry& entry = current->entries[at];
            if (entry.key == key)
                return &entry;
            if (entry.key == 0)
                return nullptr;
        }
    }

private:
    struct Table
    {
        std::vector<long> keys;
        std::unique_ptr<Entry[]> entries;
        std::size_t mask = 0;
        std::uint64_t serial = 0;
    };
    // Serials are unique among every table of every registry, so that a record found in one
    // registry's table is never taken for one of another's.
    static std::uint64_t nextSerial()
    {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    static std::size_t indexOf(long key, std::size_t mask)
    {
        return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    }

    std::atomic<const Table*> mCurrent{nullptr};
    std::unique_ptr<Table> mTable; // the current one
};
