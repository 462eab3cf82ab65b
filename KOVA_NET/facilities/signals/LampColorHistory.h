// The colour records a signal lamp keeps: the latest kMaxRecords, oldest first, each answered as
// the LampColor it was given, field for field.
//
// Stored compactly, since a network keeps a history for each of its lamps (tens of thousands in a
// large one): a record is 16 bytes in a ring that grows by half up to kMaxRecords and then turns
// over in place. The colour word and the interval length, which repeat from cycle to cycle, are
// kept once per lamp in a small table of shapes the record points into; the time stamp is an
// offset from the first stamp the history holds; the remaining time is the interval less the
// elapsed time. A record that does not fit that form (a remaining time of its own, a stamp more
// than 24 days off, a table full of shapes) is kept whole beside the ring.
//
// Threads: written by the thread that colours the lamp (the simulation's lamp step); read by that
// thread or while no run colours the lamp. No lock of its own.
#pragma once
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

#include "KovaNetGlobal.h"
#include "LampColor.h"

class KOVA_NET_EXPORT LampColorHistory
{
public:
    static constexpr int kMaxRecords = 60;

    LampColorHistory() = default;
    LampColorHistory(const LampColorHistory&) = delete;
    LampColorHistory& operator=(const LampColorHistory&) = delete;

    // Appends a record, dropping the oldest when kMaxRecords are kept.
    void append(int batchNumber, qint64 timestampMs, const QString& color, int intervalMs, int elapsedMs,
                int remainingMs);
    void append(const LampColor& record);
    void clear();

    int size() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }
    // Record i, 0 the oldest; i in 0..size()-1.
    LampColor at(int i) const;
    // Its batch number alone (what a search for the record in force at a batch compares).
    int batchAt(int i) const { return record(i).batch; }
    // Every record, oldest first.
    QVector<LampColor> toVector() const;

private:
    // A colour word with the length of its interval, shared by the records of a lamp's cycles.
    struct Shape
    {
        QString color;
        int intervalMs = 0;
    };
    struct Record
    {
        std::int32_t batch = 0;
        std::int32_t elapsedMs = 0;
        std::int32_t stampOffset = 0; // from mStampBase
        std::uint16_t shape = 0;      // index into mShapes, kWhole for a record kept whole
        std::uint16_t unused = 0;
    };
    static constexpr std::uint16_t kWhole = 0xFFFF;
    // More shapes than this make the table be rebuilt from the records kept (at most kMaxRecords).
    static constexpr int kMaxShapes = 2 * kMaxRecords;

    const Record& record(int i) const { return mRing[(mFirst + i) % mCapacity]; }
    // The shape's index, added when new; kWhole when the table cannot take it.
    std::uint16_t shapeOf(const QString& color, int intervalMs);
    // The table holding only the shapes of the records kept, the records pointing into it anew.
    void compactShapes();
    void dropOldest();
    void grow();

    std::unique_ptr<Record[]> mRing;
    QVector<Shape> mShapes;
    QVector<LampColor> mWhole; // the records kept whole, oldest first
    qint64 mStampBase = 0;     // the first stamp of the history since it was last empty
    std::uint8_t mCapacity = 0;
    std::uint8_t mFirst = 0;
    std::uint8_t mCount = 0;
};
