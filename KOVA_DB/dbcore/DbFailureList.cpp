#include "DbFailureList.h"

#include <mutex>

QList<CallDbResult> DbFailureList::mlFailures;

namespace {
std::mutex& failureListMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The calling thread's diversion, if any.
thread_local QList<CallDbResult>* tDiverted = nullptr;
} // namespace

DbFailureList::Diversion::Diversion(QList<CallDbResult>& into) : mPrevious(tDiverted)
{
    tDiverted = &into;
}

DbFailureList::Diversion::~Diversion()
{
    tDiverted = mPrevious;
}

void DbFailureList::add(const CallDbResult& result)
{
    if (tDiverted) {
        tDiverted->append(result);
        return;
    }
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
    if (tDiverted)
        for (const CallDbResult& held : qAsConst(*tDiverted))
            if (held.errorText == errorText)
                return true;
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
