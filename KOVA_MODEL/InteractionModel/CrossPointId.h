// Key of one crossing point of two lane connectors, each named by (from-lane id, to-lane id).
// The two pairs are kept in ascending order, so the key is the same whichever connector is named
// first; "connector 1" of a crossing point is the one of the first pair. A plain value, used from
// any thread.
#pragma once
#include <QHashFunctions>
#include <QPair>
#include <QString>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT CrossPointId
{
public:
    CrossPointId() = default;
    CrossPointId(const QPair<long, long>& a, const QPair<long, long>& b);

    bool operator==(const CrossPointId& other) const { return mFirst == other.mFirst && mSecond == other.mSecond; }
    bool operator!=(const CrossPointId& other) const { return !(*this == other); }

    // "f1,t1,f2,t2" in decimal, first pair first.
    QString toString() const;
    // The inverse of toString; any text that is not four base-10 integers gives the all-zero key.
    static CrossPointId fromString(const QString& text);

    void getPairs(QPair<long, long>& first, QPair<long, long>& second) const
    {
        first = mFirst;
        second = mSecond;
    }
    const QPair<long, long>& firstPair() const { return mFirst; }
    const QPair<long, long>& secondPair() const { return mSecond; }

private:
    QPair<long, long> mFirst{0, 0};
    QPair<long, long> mSecond{0, 0};
};

// The toolkit's hash of a pair of pairs with seed 0, on the 32-bit lane ids.
KOVA_MODEL_EXPORT uint qHash(const CrossPointId& key, uint seed = 0);
