// The registry's per-section table: what take() keeps and what it replaces, told by the serial
// and the entries, over a table of successive takes. A replaced table is freed at once, so an
// entry of it is never read here after its replacement (the sanitizer builds would report it).
#include <gtest/gtest.h>

#include <vector>

#include "SectionTable.h"

namespace section_table_test {

TEST(SectionTable, TakeKeepsTheSameKeysAndReplacesOtherKeys)
{
    struct Take
    {
        const char* name;
        std::vector<long> keys;
        bool newSerial;                 // a new table, or the current one kept and reset
        std::vector<long> held, unheld; // keys found, keys not found
    };
    const std::vector<Take> takes = {
        {"the first table", {1, 2, 3}, true, {1, 2, 3}, {0, 4}},
        {"the same keys in the same order: kept", {1, 2, 3}, false, {1, 2, 3}, {4}},
        {"the same keys in another order: replaced", {3, 2, 1}, true, {1, 2, 3}, {4}},
        {"0 and a repeated key ignored", {5, 0, 5, 1000003}, true, {5, 1000003}, {0, 1, 2, 3}},
        {"many keys: the table grows",
         [] {
             std::vector<long> many;
             for (long k = 1; k <= 300; ++k)
                 many.push_back(k * 7919);
             return many;
         }(),
         true,
         {7919, 300 * 7919},
         {1, 7918}},
        {"no key at all", {}, true, {}, {1, 7919}},
    };
    SectionTable table;
    EXPECT_EQ(table.serial(), 0u);
    EXPECT_EQ(table.find(1), nullptr);
    std::uint64_t serial = 0;
    for (const Take& take : takes) {
        // Counts and flags left by the previous table's run.
        for (long key : take.held)
            if (SectionTable::Entry* entry = table.find(key)) {
                entry->vehicles.store(3);
                entry->quiet = true;
                entry->registered.push_back(nullptr);
            }
        table.take(take.keys);
        EXPECT_NE(table.serial(), 0u) << take.name;
        EXPECT_EQ(table.serial() != serial, take.newSerial) << take.name;
        serial = table.serial();
        for (long key : take.held) {
            const SectionTable::Entry* entry = table.find(key);
            ASSERT_NE(entry, nullptr) << take.name << ": key " << key;
            EXPECT_EQ(entry->key, key) << take.name;
            EXPECT_EQ(entry->vehicles.load(), 0) << take.name << ": key " << key;
            EXPECT_FALSE(entry->quiet) << take.name << ": key " << key;
            EXPECT_TRUE(entry->registered.empty()) << take.name << ": key " << key;
            EXPECT_EQ(entry->scenePlace, SectionTable::kNoPlace) << take.name << ": key " << key;
        }
        for (long key : take.unheld)
            EXPECT_EQ(table.find(key), nullptr) << take.name << ": key " << key;
    }
}

TEST(SectionTable, SerialsDifferAcrossTablesOfDifferentRegistries)
{
    // A record found in one registry's table is never taken for one of another's.
    SectionTable first, second;
    first.take({1, 2});
    second.take({1, 2});
    EXPECT_NE(first.serial(), second.serial());
    EXPECT_NE(first.find(1), second.find(1));
}

} // namespace section_table_test
