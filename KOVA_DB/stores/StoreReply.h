// What one call of a record store answers: its value and the failures the call met (failed
// statements, a lost connection, a record refused for what it holds), oldest first. A store
// records nothing anywhere else: the caller decides where the failures go. The document hands
// them to the failure list of the read or save it runs (recorded()), whose report names them.
// Plain value; copied freely between threads.
#pragma once
#include <QList>

#include <utility>

#include "CallDbResult.h"
#include "DbFailureList.h"

template <class T> class StoreReply
{
public:
    StoreReply() = default;
    StoreReply(T value, QList<CallDbResult> failures) : mValue(std::move(value)), mFailures(std::move(failures)) {}

    const T& value() const { return mValue; }
    T& value() { return mValue; }
    // The failures of the call, oldest first; empty when every statement succeeded.
    const QList<CallDbResult>& failures() const { return mFailures; }
    bool failed() const { return !mFailures.isEmpty(); }
    // Hands the failures to the layer's failure list (DbFailureList: the one the open's and the
    // save's reports read, or the calling thread's diversion of it) and answers the value.
    T recorded() const
    {
        for (const CallDbResult& failure : mFailures)
            DbFailureList::add(failure);
        return mValue;
    }

private:
    T mValue{};
    QList<CallDbResult> mFailures;
};
