/*
 * Identifies a crossing of two lane pairs regardless of their order. The constructor sorts the
 * pairs, and the text form, parsing and hash all rely on that.
 */
#include "CrossPointId.h"

#include <QStringList>

namespace {
// Swaps the 16-bit halves: 0x00010002 becomes 0x00020001. Without this, pairs (a, b) and (b, a)
// would hash alike.
quint32 rotl16(quint32 value)
{
    return (value << 16) | (value >> 16);
}

// Lane ids are 32-bit values whatever the width of long.
quint32 pairHash(const QPair<long, long>& pair)
{
    return rotl16(static_cast<quint32>(pair.first)) ^ static_cast<quint32>(pair.second);
}
} // namespace

CrossPointId::CrossPointId(const QPair<long, long>& a, const QPair<long, long>& b)
    : mFirst(a < b ? a : b), mSecond(a < b ? b : a)
{}

QString CrossPointId::toString() const
{
    return QStringLiteral("%1,%2,%3,%4").arg(mFirst.first).arg(mFirst.second).arg(mSecond.first).arg(mSecond.second);
}

CrossPointId CrossPointId::fromString(const QString& text)
{
    // Empty parts are kept so that "1,,2,3" still counts four and then fails at the number check.
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return CrossPointId();
    long ids[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        ids[i] = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return CrossPointId();
    }
    return CrossPointId(qMakePair(ids[0], ids[1]), qMakePair(ids[2], ids[3]));
}

uint qHash(const CrossPointId& key, uint seed)
{
    const quint32 combined = rotl16(pairHash(key.firstPair())) ^ pairHash(key.secondPair());
    return combined ^ seed;
}
