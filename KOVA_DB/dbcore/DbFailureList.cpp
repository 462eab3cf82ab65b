#include "DbFailureList.h"

#include <mutex>

QList<CallDbResult> DbFailureList::mlFailures;

namespace {
std::mutex& failureListMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

void DbFailureList::add(const CallDbResult& result)
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    mlFailures.append(result);
}

void DbFailureList::clear()
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    mlFailures.clear();
}

bool DbFailureList::contains(const QString& errorText)
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    // The latest first: a loss is looked for while its save or read still runs.
    for (auto it = mlFailures.crbegin(); it != mlFailures.crend(); ++it)
        if (it->errorText == errorText)
            return true;
    return false;
}

QList<CallDbResult> DbFailureList::snapshot()
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    return mlFailures;
}

bool DbFailureList::validateQuery(QSqlQuery& query)
{
    return CallDbResult::checkQuery(query, &DbFailureList::add);
}

bool DbFailureList::validateDatabase(QSqlDatabase& db)
{
    return CallDbResult::checkDatabase(db, &DbFailureList::add);
}
