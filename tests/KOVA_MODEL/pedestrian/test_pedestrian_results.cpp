// A pedestrian's lines, the travel measurement of the detectors and the result files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "KovaTestSupport.h"
#include "Pedestrian.h"
#include "PedestrianResultFiles.h"
#include "TravelMeasurement.h"
#include "WalkableArea.h"

namespace {

// Checks the text a run leaves behind, without a manager or a simulated step. A Pedestrian is
// filled through next(), becomes readable after commit() and then formats its own CSV lines. A
// TravelMeasurement is first prepared with its detectors, then fed by hand with time, pedestrian,
// area, position and desired speed, and hands out what it closed. PedestrianResultFiles turns such
// measurements, or ready-made lines, into files. linesOf reads these back without the empty piece
// after the last line break; a file that cannot be opened gives an empty list.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    // Without the Text flag a carriage return would stay in the line and fail the comparisons, so
    // the files have to end their lines with a plain line feed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(PedestrianLinesTest, TrajectoryAndBaseLinesHaveTheirFormat)
{
    Pedestrian p(7, 3, 50, 62.5, 1.3, 0.275);
    p.initStatus(0, QPointF(12.5, 3.25), Qt::blue, PathInfo(), PedestrianModelParam());
    // Values written to next() reach the formatted lines after commit(). The float 1.2f is not
    // exactly 1.2, yet has to print as 1.2, so the lines round to a few digits.
    p.next().speed = QVector2D(1.2f, 0);
    p.next().direction = QVector2D(1, 0);
    p.commit();
    EXPECT_EQ(p.trajectoryLine(1500), QStringLiteral("1500,7,[12.5 3.25],[1.2 0],[0 0],[1 0],-1"));
    EXPECT_EQ(p.baseInfoLine(), QStringLiteral("7,3,0.275,62.5"));
    EXPECT_EQ(p.regionId(), -1);
    EXPECT_EQ(p.getRegion(), nullptr);
    PlainWalkableArea area(5, QPolygonF(QRectF(0, 0, 20, 20)));
    p.next().region = &area;
    p.next().acce = QVector2D(0.01f, -0.2f);
    p.next().direction = QVector2D(0.970143f, 0.242536f);
    p.commit();
    // The speed was not set again after the first commit and still prints as 1.2: next() keeps its
    // values across a commit, so a step sets just what changes.
    EXPECT_EQ(p.trajectoryLine(2000), QStringLiteral("2000,7,[12.5 3.25],[1.2 0],[0.01 -0.2],[0.970143 0.242536],5"));
    EXPECT_EQ(p.getColor(), QStringLiteral("#0000ff"));
    // The direction is (4, 1) scaled to length 1, which is 14.0362 degrees from the x axis. The
    // angle runs the opposite way round, hence 345.9638.
    EXPECT_NEAR(p.getAngle(), 360 - 14.0362, 1e-3);
}

TEST(PedestrianLinesTest, InitialisationAndStop)
{
    struct Case
    {
        int stepMs;
        int reachTemp, detouring;
    };
    // The counts fit 500 ms and 2500 ms divided by the step and rounded up: at 30 ms, 16.67
    // becomes 17 and 83.33 becomes 84. A step of 0 gives the counts of 50 ms instead of dividing
    // by zero.
    for (const Case& c : {Case{100, 5, 25}, Case{50, 10, 50}, Case{0, 10, 50}, Case{30, 17, 84}}) {
        Pedestrian p(1, 1, c.stepMs, 60, 1.4, 0.3);
        p.initStatus(2.0, QPointF(1, 2), Qt::red, PathInfo(), PedestrianModelParam());
        EXPECT_EQ(p.redetectStepsWhenReachTemp(), c.reachTemp) << c.stepMs;
        EXPECT_EQ(p.redetectStepsWhenDetouring(), c.detouring) << c.stepMs;
        EXPECT_EQ(p.current().waitStatus, NoRestriction);
        EXPECT_EQ(p.current().crossWalkId, -1);
        EXPECT_EQ(p.current().zValue, 2.0);
        EXPECT_EQ(p.current().radius, 0.3);
    }
    Pedestrian walking(9, 1, 50, 60, 1.4, 0.3);
    walking.stop();
    EXPECT_EQ(walking.nextStatus().state, Finished);
    EXPECT_EQ(walking.current().state, Walking) << "readers see the current status until the commit";
    auto* gone = new Pedestrian(10, 1, 50, 60, 1.4, 0.3);
    int removed = 0;
    QObject::connect(gone, &Pedestrian::removeGBuddy, [&removed]() { ++removed; });
    delete gone;
    EXPECT_EQ(removed, 1);
}

// Sets the id, name and both areas and leaves the other settings at their defaults. The period
// numbers and the 1 to 301 bounds expected below rest on those defaults.
PedestrianTravelDetector detectorOf(long id, const QString& name, long start, long end)
{
    PedestrianTravelDetector d;
    d.pedestrianTravelDetectorId = id;
    d.name = name;
    d.startRegionId = start;
    d.endRegionId = end;
    return d; // recording from 1 s to 3600 s in periods of 300 s
}

TEST(PedestrianTravelTest, PeriodIndexAtItsBounds)
{
    const PedestrianTravelDetector d = detectorOf(1, "a", 1, 2);
    struct Case
    {
        double t;
        int period;
    };
    // A time on a boundary belongs to the period that ends there: (301 - 1) / 300 is exactly 1, so
    // period 1, while 301.1 gives a little more than 1 and rounds up to 2.
    for (const Case& c : {Case{70, 1}, Case{301, 1}, Case{301.1, 2}, Case{1.5, 1}, Case{601, 2}, Case{601.01, 3}})
        EXPECT_EQ(TravelMeasurement::periodIndex(c.t, d), c.period) << c.t;
}

TEST(PedestrianTravelTest, AWalkFromStartToEndIsMeasuredOncePerPeriod)
{
    TravelMeasurement m;
    m.prepare({detectorOf(4, "a", 10, 20), detectorOf(5, "same", 30, 30)});
    // Enters the start area at 10 s, walks 84 m, reaches the end area at 70 s.
    m.measure(10, 1, 10, QPointF(0, 0), 1.4);
    m.measure(40, 1, -1, QPointF(42, 0), 1.4);
    m.measure(70, 1, 20, QPointF(84, 0), 1.4);
    // Closed records are looked up by detector id, then period, then pedestrian id. The delay is
    // the travel time less the time at desired speed: 60 - 84 / 1.4 = 0.
    const TravelMeasurement::Record r = m.closed().value(4).value(1).value(1);
    EXPECT_DOUBLE_EQ(r.travelTime, 60);
    EXPECT_DOUBLE_EQ(r.travelDistance, 84);
    EXPECT_NEAR(r.delay, 0, 1e-12);
    EXPECT_DOUBLE_EQ(r.startTime, 10);
    EXPECT_DOUBLE_EQ(r.endTime, 70);
    EXPECT_EQ(m.openCount(), 0);
    // Back in the start area in the same period: not measured again; in the next period it is.
    m.measure(100, 1, 10, QPointF(0, 0), 1.4);
    EXPECT_EQ(m.openCount(), 0);
    // (302 - 1) / 300 is just above 1, so this entry falls in period 2, where pedestrian 1 has no
    // record yet.
    m.measure(302, 1, 10, QPointF(0, 0), 1.4);
    EXPECT_EQ(m.openCount(), 1);
    // A detector whose start and end are one area closes at once with zeros.
    m.measure(120, 2, 30, QPointF(5, 5), 1.2);
    const TravelMeasurement::Record same = m.closed().value(5).value(1).value(2);
    EXPECT_EQ(same.travelTime, 0);
    EXPECT_EQ(same.travelDistance, 0);
    EXPECT_EQ(same.delay, 0);
    // Outside the window nothing opens; an open record past the window never closes.
    m.measure(3600, 3, 10, QPointF(0, 0), 1.4);
    EXPECT_FALSE(m.closed().value(4).value(12).contains(3));
    m.measure(3500, 4, 10, QPointF(0, 0), 1.4);
    // The record opened at 3500 s, inside the window, but the end area is reached after 3600 s.
    // The loop looks through all periods, so a record filed under an unexpected one would show
    // too.
    m.measure(3700, 4, 20, QPointF(1, 0), 1.4);
    for (const auto& period : m.closed().value(4))
        EXPECT_FALSE(period.contains(4));
}

TEST(PedestrianTravelTest, SettingsAreCopiedAtRunStart)
{
    TravelMeasurement m;
    auto* stored = new PedestrianTravelDetector(detectorOf(6, "copied", 1, 2));
    m.prepare({*stored});
    delete stored; // a detector deleted during the run leaves the run's copy intact
    m.measure(10, 1, 1, QPointF(0, 0), 1.0);
    m.measure(20, 1, 2, QPointF(3, 4), 1.0);
    PedestrianTravelDetector copy;
    // The lookup reports whether the run knows the id and fills the argument, so the name means
    // something only after a true answer.
    ASSERT_TRUE(m.detector(6, copy));
    EXPECT_EQ(copy.name, QStringLiteral("copied"));
    EXPECT_DOUBLE_EQ(m.closed().value(6).value(1).value(1).travelDistance, 5);
}

// The framework builds a new fixture for each test, so every test writes into its own folder,
// which QTemporaryDir removes along with the fixture.
class PedestrianResultFilesTest : public ::testing::Test
{
protected:
    QTemporaryDir mDir{kovatest::tempRoot() + QStringLiteral("/pedestrian-XXXXXX")};
    QString folder() const { return mDir.path(); }
};

TEST_F(PedestrianResultFilesTest, DetectorFilesOfTheWorkedExample)
{
    TravelMeasurement m;
    m.prepare({detectorOf(7, "Gate A", 1, 2), detectorOf(8, "idle", 3, 4)});
    // Pedestrian 100001 needs 100.5 s for 100 m. At 1.25 m/s that would take 80 s, so its delay is
    // 20.5 s. Pedestrian 100002 needs 50 s instead of 40 s, a delay of 10 s.
    m.measure(20, 100001, 1, QPointF(0, 0), 1.25);
    m.measure(30, 100002, 1, QPointF(0, 0), 1.0);
    m.measure(80, 100002, 2, QPointF(40, 0), 1.0);
    m.measure(120.5, 100001, 2, QPointF(100, 0), 1.25);
    ASSERT_TRUE(PedestrianResultFiles::writeTravelDetectors(folder(), m));

    const QString aggregate = folder() + QStringLiteral("/行人行程时间检测器_集计数据_Gate A(ID7).csv");
    const QString samples = folder() + QStringLiteral("/行人行程时间检测器_样本数据_Gate A(ID7).csv");
    EXPECT_EQ(PedestrianResultFiles::detectorAggregatePath(folder(), "Gate A", 7), aggregate);
    // Pedestrian 100002 comes first although its id is higher and it started later: it reached the
    // end area at 80 s, before the other at 120.5 s.
    EXPECT_EQ(linesOf(samples),
              (QStringList{QStringLiteral("统计时段,起始时间(s),结束时间(s),行人ID,检测起始时间(s),检测结束时间(s),"
                                          "行程时间(s),行程距离(m),延误(s),期望速度(m/s)"),
                           QStringLiteral("1,1,301,100002,30,80,50,40,10,1"),
                           QStringLiteral("1,1,301,100001,20,120.5,100.5,100,20.5,1.25")}));
    // Plain means over the two samples: (50 + 100.5) / 2 = 75.25 s, (40 + 100) / 2 = 70 m and (10
    // + 20.5) / 2 = 15.25 s.
    EXPECT_EQ(linesOf(aggregate),
              (QStringList{QStringLiteral("统计时段,起始时间(s),结束时间(s),平均行程时间(s),平均行程距离(m),"
                                          "人均延误(s),行人数"),
                           QStringLiteral("1,1,301,75.25,70,15.25,2")}));
    EXPECT_FALSE(QFile::exists(PedestrianResultFiles::detectorSamplePath(folder(), "idle", 8)))
        << "a detector without a closed measurement has no files";
}

TEST_F(PedestrianResultFilesTest, NamesAreSafeAndNoValueIsNotFinite)
{
    TravelMeasurement m;
    m.prepare({detectorOf(9, "../up", 1, 2), detectorOf(10, "../up", 3, 4)});
    // With a desired speed of 0 the time for 5 m at that speed would be a division by zero, so no
    // delay can be given.
    m.measure(10, 1, 1, QPointF(0, 0), 0.0);
    m.measure(20, 1, 2, QPointF(3, 4), 0.0);
    m.measure(10, 2, 3, QPointF(0, 0), 1.0);
    m.measure(20, 2, 4, QPointF(3, 4), 1.0);
    ASSERT_TRUE(PedestrianResultFiles::writeTravelDetectors(folder(), m));
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    // Two detectors with an aggregate and a sample file each make four. Without the id in the name
    // the second detector would overwrite the files of the first.
    EXPECT_EQ(files.size(), 4) << "same names, different ids: different files, all inside the folder";
    for (const QString& name : files) {
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        // The aggregate files are read as well, since a mean over a sample without a delay could
        // also turn into a value that is not finite.
        const QStringList lines = linesOf(folder() + QLatin1Char('/') + name);
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(QLatin1String("inf"))) << qPrintable(line);
            EXPECT_FALSE(line.contains(QLatin1String("nan"))) << qPrintable(line);
        }
    }
    EXPECT_FALSE(QFile::exists(mDir.path() + QStringLiteral("/../up(ID9).csv")));
    // The path function takes the name as the user entered it, so a reader finds the file without
    // knowing how the name was changed for the disk.
    const QStringList zero = linesOf(PedestrianResultFiles::detectorSamplePath(folder(), "../up", 9));
    ASSERT_EQ(zero.size(), 2);
    EXPECT_EQ(zero.at(1), QStringLiteral("1,1,301,1,10,20,10,5,,0")) << "the unknown delay is left empty";
}

TEST_F(PedestrianResultFilesTest, TrajectoryFilesAreGroupedByPedestrian)
{
    // Filled with the higher id first on purpose: the map is ordered by key, so the file has to
    // start with 100001 whatever the order of insertion.
    QMap<long, QStringList> trajectories;
    trajectories[300002] = QStringList{"100,300002,[1 1],[0 0],[0 0],[1 0],-1"};
    trajectories[100001] =
        QStringList{"100,100001,[0 0],[0 0],[0 0],[1 0],2", "200,100001,[0.1 0],[1 0],[0 0],[1 0],2"};
    ASSERT_TRUE(
        PedestrianResultFiles::writeTrajectories(folder(), {"100001,1,0.3,60", "300002,2,0.25,70"}, trajectories));
    const QStringList base = linesOf(folder() + QStringLiteral("/轨迹_行人基本信息.csv"));
    EXPECT_EQ(base, (QStringList{"行人ID,类型,半径(m),质量(kg)", "100001,1,0.3,60", "300002,2,0.25,70"}));
    const QStringList lines = linesOf(folder() + QStringLiteral("/轨迹_行人轨迹.csv"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("时间(ms),行人ID,位置(m),当前速度(m/s),当前加速度(m/s^2),角度,面域ID"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("100,100001")));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("200,100001")));
    // Time 100 follows time 200 here, because time ascends within one pedestrian and not over the
    // whole file.
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("100,300002")));

    // No pedestrian made: the headers alone.
    QTemporaryDir empty(kovatest::tempRoot() + QStringLiteral("/pedestrian-empty-XXXXXX"));
    ASSERT_TRUE(PedestrianResultFiles::writeTrajectories(empty.path(), {}, {}));
    // One line proves that the file was written, as linesOf would give none for a missing file.
    EXPECT_EQ(linesOf(PedestrianResultFiles::trajectoryPath(empty.path())).size(), 1);
    EXPECT_EQ(linesOf(PedestrianResultFiles::baseInfoPath(empty.path())).size(), 1);
}

} // namespace
