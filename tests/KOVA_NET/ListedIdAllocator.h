// An id allocator for tests: hands out the listed ids in turn and records the tables asked for;
// past its list it refuses.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "IdAllocator.h"

namespace nettest {

class ListedIdAllocator : public IdAllocator
{
public:
    explicit ListedIdAllocator(QList<long> ids) : mIds(std::move(ids)) {}
    bool next(const QString& table, long& id) override
    {
        mAsked.append(table);
        if (mIds.isEmpty())
            return false;
        id = mIds.takeFirst();
        return true;
    }

    QList<long> mIds;
    QStringList mAsked;
};

} // namespace nettest
