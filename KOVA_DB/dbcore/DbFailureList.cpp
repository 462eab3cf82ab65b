/*
 * Routes each recorded failure to one of three places: the calling thread's diversion, else the
 * innermost living collection, else the layer's list. One lock guards that list, the chain of
 * collections and what they gathered; the diversion pointer is thread-local and is looked at
 * before the lock is taken. The check functions only pair CallDbResult's checks with add() as
 * their sink.
 */
#include "DbFailureList.h"

#include <mutex>

QList<CallDbResult> DbFailureList::mlFailures;

namespace {
std::mutex& failureListMutex()
{
    // Not recursive: a function that holds it must not call add(), contains() or snapshot(), which
    // is why seenLocked() leaves the locking to its caller.
    static std::mutex mutex;
    return mutex;
}

// The calling thread's diversion, if any.
thread_local QList<CallDbResult>* tDiverted = nullptr;

// The innermost collection, if any (under the list's lock).
DbFailureList::Collection* gpCollection = nullptr;
} // namespace

DbFailureList::Collection::Collection()
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    mpOuter = gpCollection;
    gpCollection = this;
}

DbFailureList::Collection::~Collection()
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    gpCollection = mpOuter;
    if (mpOuter) {
        // The clearing must come before the append. With A in the outer list, B gathered, clear()
        // called and C gathered, the outer list ends as C alone; mbCleared travels outwards so
        // that A's own outer lists are emptied too.
        if (mbCleared) {
            mpOuter->mGathered.clear();
            mpOuter->mbCleared = true;
        }
        mpOuter->mGathered += mGathered;
        return;
    }
    if (mbCleared)
        mlFailures.clear();
    mlFailures += mGathered;
}

QList<CallDbResult> DbFailureList::Collection::failures() const
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    return mGathered;
}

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
    if (gpCollection)
        gpCollection->mGathered.append(result);
    else
        mlFailures.append(result);
}

void DbFailureList::clear()
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    if (gpCollection) {
        gpCollection->mGathered.clear();
        gpCollection->mbCleared = true;
    } else {
        mlFailures.clear();
    }
}

QList<CallDbResult> DbFailureList::seenLocked(const Collection* collection)
{
    if (!collection)
        return mlFailures;
    // A cleared collection hides everything outside it, so the recursion stops there.
    QList<CallDbResult> list = collection->mbCleared ? QList<CallDbResult>() : seenLocked(collection->mpOuter);
    list += collection->mGathered;
    return list;
}

bool DbFailureList::contains(const QString& errorText)
{
    if (tDiverted)
        for (const CallDbResult& held : qAsConst(*tDiverted))
            if (held.errorText == errorText)
                return true;
    // DbConnectionLoss::failureToRecord calls this while holding its own lock, so nothing may call
    // into DbConnectionLoss with the list's lock held.
    std::lock_guard<std::mutex> lock(failureListMutex());
    const QList<CallDbResult> seen = seenLocked(gpCollection);
    // The latest first: a loss is looked for while its save or read still runs.
    for (auto it = seen.crbegin(); it != seen.crend(); ++it)
        if (it->errorText == errorText)
            return true;
    return false;
}

QList<CallDbResult> DbFailureList::snapshot()
{
    std::lock_guard<std::mutex> lock(failureListMutex());
    return seenLocked(gpCollection);
}

bool DbFailureList::validateQuery(QSqlQuery& query)
{
    return CallDbResult::checkQuery(query, &DbFailureList::add);
}

bool DbFailureList::validateDatabase(QSqlDatabase& db)
{
    return CallDbResult::checkDatabase(db, &DbFailureList::add);
}
