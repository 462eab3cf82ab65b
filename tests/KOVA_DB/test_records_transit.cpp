// Bus lines, stations, stops, passenger arrivals and passengers.
#include <gtest/gtest.h>

#include <limits>

#include <QSet>

#include <thread>
#include <vector>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Configuration.h"
#include "Net.h"
#include "Passenger.h"
#include "PassengerArriving.h"
#include "SpecialWords.h"

namespace {
// Holds the global network scale at a given value for one block. The destructor puts the old value
// back on every way out of the block, including a failed ASSERT, so later tests in the same
// process don't inherit it.
class TransitScale
{
public:
    // The old scale has to be read in the initializer list, before the body overwrites it.
    // gNet.config() is dereferenced unchecked, so the configuration must already exist.
    explicit TransitScale(double scale) : mOld(gNet.config()->scale) { gNet.config()->scale = scale; }
    ~TransitScale() { gNet.config()->scale = mOld; }

private:
    double mOld;
};

// Counts its own destruction.
class CountedRecord : public BusStationLineRecord
{
public:
    // The record keeps only the pointer, and its destructor writes through it, so the counter must
    // outlive the record.
    explicit CountedRecord(int* counter) : mCounter(counter) {}
    ~CountedRecord() override { ++*mCounter; }

private:
    int* mCounter;
};
} // namespace

TEST(RecordsTransit, BusLineDefaultsAndInit)
{
    // The expected speed is inversely proportional to the scale: 13.89 at scale 1 becomes 13.89 /
    // 0.5 = 27.78 at scale 0.5.
    const struct
    {
        double scale;
        double speed;
    } cases[] = {{1, 13.88888888888889}, {0.5, 27.77777777777778}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Must come before the BusLine, whose default speed depends on the scale in force when it
        // is built.
        TransitScale scale(c.scale);
        BusLine line;
        EXPECT_DOUBLE_EQ(line.desirSpeed, c.speed);
        EXPECT_EQ(line.busLineID, 0);
        EXPECT_EQ(line.name, QStringLiteral("0"));
        EXPECT_EQ(line.length, 0);
        EXPECT_EQ(line.dischargeFreq, 300);
        EXPECT_EQ(line.dischargeStartTime, 1);
        EXPECT_EQ(line.dischargeEndTime, 3600);
        EXPECT_EQ(line.startX, 0);
        EXPECT_EQ(line.endY, 0);
        EXPECT_EQ(line.speedSD, 10);
        EXPECT_EQ(line.passCountAtStartTime, 10);
        EXPECT_TRUE(line.mlLink.isEmpty());
        EXPECT_TRUE(line.mlStationLine.isEmpty());
        EXPECT_TRUE(line.mText.isEmpty());

        // Four members are changed to separate what init() resets from what it leaves alone: the
        // ID goes back to 0 and the frequency to 300, while the text and the link list stay as
        // they are.
        line.busLineID = 4;
        line.dischargeFreq = 60;
        line.mText = QStringLiteral("t");
        line.mlLink.append(nullptr);
        line.init();
        EXPECT_EQ(line.busLineID, 0);
        EXPECT_EQ(line.dischargeFreq, 300);
        EXPECT_EQ(line.mText, QStringLiteral("t"));
        EXPECT_EQ(line.mlLink.size(), 1);
    }
}

TEST(RecordsTransit, BusStationDefaults)
{
    TransitScale scale(2);
    const BusStation station;
    EXPECT_EQ(station.busStationID, 0);
    EXPECT_EQ(station.name, QStringLiteral("0"));
    EXPECT_EQ(station.laneNumber, 0);
    EXPECT_EQ(station.x, 0);
    EXPECT_DOUBLE_EQ(station.length, 15);
    EXPECT_EQ(station.type, QString::fromUtf8("路侧式"));
    EXPECT_EQ(station.mpLink, nullptr);
    // The address is made up and points to no Link. It is only stored and compared, so this
    // constructor must not follow the pointer.
    const BusStation onLane(reinterpret_cast<Link*>(0x10), 2);
    EXPECT_EQ(onLane.laneNumber, 2);
    EXPECT_EQ(onLane.mpLink, reinterpret_cast<Link*>(0x10));
    EXPECT_DOUBLE_EQ(onLane.length, 15);
}

TEST(RecordsTransit, StationLineInterfaceAndSetters)
{
    BusStationLine line;
    // Values are written on one side and read on the other, first from fields to getters, then
    // from setters to fields, which shows that the interface and the record share one state.
    IBusStationLine* stop = &line;
    EXPECT_EQ(stop->id(), 0);
    EXPECT_EQ(stop->busParkingTime(), 5);
    EXPECT_EQ(stop->getOutPercent(), 10);
    EXPECT_EQ(stop->getOnTimePerPerson(), 2);
    EXPECT_EQ(stop->getOutTimePerPerson(), 1);
    line.stationLineID = 3;
    line.busStationID = 4;
    line.busLineID = 5;
    EXPECT_EQ(stop->id(), 3);
    EXPECT_EQ(stop->stationId(), 4);
    EXPECT_EQ(stop->lineId(), 5);
    stop->setBusParkingTime(25);
    // 100 is the upper limit and still accepted; 150 further down is refused.
    stop->setGetOutPercent(100);
    stop->setGetOnTimePerPerson(0.5);
    stop->setGetOutTimePerPerson(7);
    EXPECT_EQ(line.parkingTime, 25);
    EXPECT_EQ(line.leavingPercent, 100);
    EXPECT_EQ(line.getOnTimePerson, 0.5);
    EXPECT_EQ(line.getOutTimePerson, 7);
    // What the next open would refuse is not taken (a share past 100 %, a negative time, a time
    // no one takes to get on a bus): the stop keeps its values.
    stop->setBusParkingTime(-1);
    stop->setGetOutPercent(150);
    stop->setGetOutPercent(-5);
    stop->setGetOnTimePerPerson(1e18);
    stop->setGetOnTimePerPerson(-5);
    // NaN makes every ordered comparison false, so a check that only asks "below the minimum or
    // above the maximum" would let it through.
    stop->setGetOutTimePerPerson(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(line.parkingTime, 25);
    EXPECT_EQ(line.leavingPercent, 100);
    EXPECT_EQ(line.getOnTimePerson, 0.5);
    EXPECT_EQ(line.getOutTimePerson, 7);
}

TEST(RecordsTransit, ReleasingArrivalsPassengersAndRecords)
{
    int destroyed = 0;
    auto* line = new BusStationLine;
    // The objects created here are handed over to the stop; the test itself deletes only the stop.
    line->mlPassengerArriving.append(new PassengerArriving(1, 0, 600, 30));
    line->mlPassenger.append(new Passenger(1, 10, line));
    line->mlRecord.append(new CountedRecord(&destroyed));
    // Empties the passenger list and deletes the records, taking the counter from 0 to 1. The
    // arrivals are input data and survive.
    line->releasePassengers();
    EXPECT_TRUE(line->mlPassenger.isEmpty());
    EXPECT_EQ(destroyed, 1);
    // A second call must find nothing left. If the deleted record were still listed, it would be
    // destroyed again.
    line->releasePassengers();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(line->mlPassengerArriving.size(), 1);
    line->mlRecord.append(new CountedRecord(&destroyed));
    // The destructor deletes the records still listed, so the counter goes from 1 to 2.
    delete line;
    EXPECT_EQ(destroyed, 2);
}

TEST(RecordsTransit, BusLineDoesNotOwnStationLines)
{
    auto* stop = new BusStationLine;
    stop->parkingTime = 9;
    {
        // The inner block ends the line's life while the stop is still in use. The stop sits in
        // both lists, so an owning destructor would delete it, and the read and delete below would
        // touch freed memory.
        BusLine line;
        line.mlStationLine.append(stop);
        line.mlStationLine2.append(stop);
    }
    EXPECT_EQ(stop->parkingTime, 9);
    delete stop;
}

TEST(RecordsTransit, PassengerIds)
{
    const PassengerArriving arriving;
    EXPECT_EQ(arriving.passengerArrivingID, 0);
    EXPECT_EQ(arriving.passengerCount, 0);

    // The order of these four declarations matters, because default-built passengers draw
    // consecutive ids: n, n + 1, then 77 as given, then n + 2. Only differences are checked, as
    // other tests may have drawn ids before.
    const Passenger first;
    const Passenger second;
    const Passenger explicitOne(77, 5, nullptr);
    const Passenger third;
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_EQ(third.id, first.id + 2); // the explicit construction took no id
    EXPECT_EQ(explicitOne.id, 77);
    EXPECT_EQ(explicitOne.arrivalTime, 5);
    EXPECT_EQ(first.arrivalTime, 0);
    EXPECT_EQ(first.mpStationLine, nullptr);
}

// Passengers appear in several simulation threads: no id is handed out twice.
TEST(RecordsTransit, PassengerIdsAreUniqueAcrossThreads)
{
    constexpr int threads = 8;
    constexpr int perThread = 2000;
    // Sized up front and not resized afterwards, so each worker appends to its own inner vector
    // without a lock.
    std::vector<std::vector<long>> ids(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The index is captured by value because the loop goes on changing t while the worker
        // runs.
        workers.emplace_back([&ids, t] {
            for (int i = 0; i < perThread; ++i)
                ids[t].push_back(Passenger().id);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    QSet<long> all;
    for (const auto& list : ids) {
        for (long id : list)
            all.insert(id);
    }
    // The set drops duplicates, so one repeated id would leave 15999 instead of 8 * 2000 = 16000.
    EXPECT_EQ(all.size(), threads * perThread);
}
