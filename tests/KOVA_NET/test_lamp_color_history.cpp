// A lamp's colour records against a plain list of the latest sixty records: after every append
// each record kept reads back as it was given, field for field, oldest first, for streams that
// fit the compact form and for those that do not (a remaining time of its own, stamps far apart
// or at the ends of the range, more colour shapes than the table holds, colour words of their own
// storage).
#include <gtest/gtest.h>

#include <QString>
#include <QVector>

#include <functional>
#include <limits>

#include "LampColor.h"
#include "LampColorHistory.h"

namespace {

bool sameRecord(const LampColor& a, const LampColor& b)
{
    return a.batchNumber == b.batchNumber && a.timestampMs == b.timestampMs && a.color == b.color &&
           a.intervalMs == b.intervalMs && a.elapsedMs == b.elapsedMs && a.remainingMs == b.remainingMs;
}

std::string describe(const LampColor& r)
{
    return QStringLiteral("{batch %1, stamp %2, %3, interval %4, elapsed %5, remaining %6}")
        .arg(r.batchNumber)
        .arg(r.timestampMs)
        .arg(r.color)
        .arg(r.intervalMs)
        .arg(r.elapsedMs)
        .arg(r.remainingMs)
        .toStdString();
}

struct HistoryStream
{
    const char* name;
    int records;
    std::function<LampColor(int)> record; // the i-th record appended
};

// A fixed-time cycle as the lamp step gives it: green 27 s, amber 3 s, red 30 s, a record where
// each colour begins (10 batches a second), stamps from a run start in 2026.
LampColor cycleRecord(int i)
{
    static const char* const words[] = {"G", "Y", "R"};
    static const int lengths[] = {27000, 3000, 30000};
    const int colour = i % 3;
    const int cycle = i / 3;
    const int begins = cycle * 60000 + (colour > 0 ? 27000 : 0) + (colour > 1 ? 3000 : 0);
    const int elapsed = i % 7 == 0 ? 100 : 0; // now and then found a batch late
    return LampColor(begins / 100 + elapsed / 100, 1767225600000LL + begins + elapsed,
                     QString::fromLatin1(words[colour]), lengths[colour], elapsed, lengths[colour] - elapsed);
}

const HistoryStream kStreams[] = {
    {"FewerThanFull", 7, cycleRecord},
    {"ExactlyFull", 60, cycleRecord},
    {"FixedTimeCycleTurningOver", 400, cycleRecord},
    // Every record keeps a remaining time that is not the interval less the elapsed time.
    {"RemainingOfItsOwn", 150,
     [](int i) {
         return LampColor(i, 5000 + 10 * i, i % 3 ? QStringLiteral("R") : QStringLiteral("G"), 40000 + i, i, 40000);
     }},
    // Every second record so; the compact ones between them must keep their places.
    {"SomeRecordsKeptWhole", 200,
     [](int i) {
         LampColor r = cycleRecord(i);
         if (i % 2)
             r.remainingMs += 1;
         return r;
     }},
    // An interval length of its own for every record (a controller that plans each green anew):
    // the table of shapes fills and is rebuilt from the records kept, again and again.
    {"NewIntervalEveryRecord", 700,
     [](int i) {
         return LampColor(i * 40, 1000LL * i, QStringLiteral("G"), 20000 + 37 * i, i % 50, 20000 + 37 * i - i % 50);
     }},
    // Stamps more than 24 days apart, and at the ends of the 64-bit range.
    {"StampsFarApart", 130,
     [](int i) {
         const qint64 stamp = i % 5 == 0   ? std::numeric_limits<qint64>::max() - i
                              : i % 5 == 1 ? std::numeric_limits<qint64>::min() + i
                                           : qint64(i) * 3000000000LL;
         return LampColor(i, stamp, QStringLiteral("Y"), 3000, 0, 3000);
     }},
    // Extreme values of the other fields; colour words of their own storage, one of them empty.
    {"ExtremeFields", 90,
     [](int i) {
         const int big = std::numeric_limits<int>::max();
         const int small = std::numeric_limits<int>::min();
         const QString word = i % 4 == 0 ? QString() : QString::number(i % 3).prepend(QLatin1Char('c'));
         switch (i % 3) {
         case 0:
             return LampColor(big - i, -qint64(i), word, big, big, 0);
         case 1:
             return LampColor(small + i, qint64(i), word, small, 0, small);
         default:
             return LampColor(-i, qint64(i), word, 0, small, big); // the difference overflows an int
         }
     }},
};

class LampColorHistoryTest : public ::testing::TestWithParam<HistoryStream>
{};

TEST_P(LampColorHistoryTest, EveryRecordKeptReadsBackAsItWasGiven)
{
    const HistoryStream& stream = GetParam();
    LampColorHistory history;
    QVector<LampColor> expected;
    for (int i = 0; i < stream.records; ++i) {
        const LampColor given = stream.record(i);
        if (i % 2)
            history.append(given);
        else
            history.append(given.batchNumber, given.timestampMs, given.color, given.intervalMs, given.elapsedMs,
                           given.remainingMs);
        expected.append(given);
        if (expected.size() > LampColorHistory::kMaxRecords)
            expected.removeFirst();

        ASSERT_EQ(history.size(), expected.size()) << "after record " << i;
        const QVector<LampColor> all = history.toVector();
        ASSERT_EQ(all.size(), expected.size());
        for (int k = 0; k < expected.size(); ++k) {
            ASSERT_TRUE(sameRecord(history.at(k), expected.at(k)))
                << "after record " << i << ", kept " << k << ": " << describe(history.at(k)) << " instead of "
                << describe(expected.at(k));
            ASSERT_TRUE(sameRecord(all.at(k), expected.at(k))) << "after record " << i << ", kept " << k;
            ASSERT_EQ(history.batchAt(k), expected.at(k).batchNumber);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, LampColorHistoryTest, ::testing::ValuesIn(kStreams),
                         [](const ::testing::TestParamInfo<HistoryStream>& info) { return info.param.name; });

TEST(LampColorHistory, ClearedHistoryStartsAnew)
{
    LampColorHistory history;
    for (int i = 0; i < 75; ++i)
        history.append(cycleRecord(i));
    history.clear();
    EXPECT_TRUE(history.isEmpty());
    EXPECT_TRUE(history.toVector().isEmpty());
    // A stamp far from the ones before: measured from the new first record, not the old.
    const LampColor later(9, 1767225600000LL + 40LL * 24 * 3600 * 1000, QStringLiteral("R"), 30000, 5, 29995);
    history.append(later);
    history.append(cycleRecord(0));
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(sameRecord(history.at(0), later)) << describe(history.at(0));
    EXPECT_TRUE(sameRecord(history.at(1), cycleRecord(0))) << describe(history.at(1));
}

} // namespace
