// The store of a new network's dictionary rows: the network row, the id counters, the
// car-following and lane-change parameter sets, the scene and run settings, the trace options,
// the link types, the vehicle types and the default composition, each only where the network
// has no row of its own yet. The statements follow the columns the database's tables have, so
// one implementation serves every layout.
//
// The call answers its failures with its value (StoreReply); the rows are written whole or not
// at all (in a transaction of their own, joining a caller's open one).
// Threads: see RecordStore.
#pragma once
#include "RecordStore.h"

class KOVA_DB_EXPORT DictionaryStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // englishTexts: the names of the link types, vehicle types and the composition in English
    // (the vocabulary's words), otherwise in Chinese.
    StoreReply<bool> initDictionary(bool englishTexts)
    {
        return run([&] { return writeDictionary(englishTexts); });
    }

private:
    bool writeDictionary(bool englishTexts);
};
