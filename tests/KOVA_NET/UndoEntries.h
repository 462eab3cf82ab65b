// Helpers of the network library's tests for undo records: the (type, id) entries of a step
// that removed items, and a list of items as a set for comparisons that ignore order.
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QSet>

#include <ostream>
#include <vector>

#include "OneOper.h"

namespace nettest {

struct UndoEntry
{
    int type;
    long id;
    bool operator==(const UndoEntry& o) const { return type == o.type && id == o.id; }
};

inline std::ostream& operator<<(std::ostream& os, const UndoEntry& e)
{
    return os << "(" << e.type << ", " << e.id << ")";
}

// The entries of a step in recording order; each must record a removal.
inline std::vector<UndoEntry> removedEntriesOf(const OneOper* oper)
{
    std::vector<UndoEntry> out;
    for (const ModifiedItem* item : oper->mlModifiedItem) {
        EXPECT_EQ(item->miOperType, ModifiedItem::Removed);
        out.push_back({item->miType, item->mId});
    }
    return out;
}

template <typename T> QSet<T*> itemSet(const QList<T*>& list)
{
    return QSet<T*>(list.cbegin(), list.cend());
}

} // namespace nettest
