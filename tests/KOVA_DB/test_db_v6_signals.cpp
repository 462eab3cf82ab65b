// Signal controllers, plans, phases, colour intervals, lamps and crosswalk lamps of a
// multi-network database: round trips of two networks on an upgraded SQLite file and on
// a PostgreSQL server (skipped when PGHOST is unset), failed writers that report and roll
// back, the readers' rules for phase lists and lamps of the older group model, and the
// conversion of signal groups.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QSqlQuery>

#include <memory>
#include <mutex>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbIdTables.h"
#include "KovaDialogService.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetworkStores.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalStoreV6.h"
#include "test_db_record_compare.h"
#include "test_db_signals_support.h"
#include "test_db_v6_support.h"

using dbcompare::expectSameController;
using dbsignaltest::destroyController;
using dbsignaltest::resetSignalNet;
using dbsignaltest::SignalDialogRecorder;
using dbv6test::exec;
using dbv6test::scalar;

namespace dbv6signals {

// Tables and columns the in-place upgrade gives an SQLite schema-6 file for the signal
// control (keys on the record id alone, network column last).
void addSignalUpgradeTables(QSqlDatabase& db)
{
    // The statements run in this order on a database that already has SignalLamp, because the last
    // two only add columns to it. The four tables created here must not exist yet.
    const QStringList statements = {
        QStringLiteral(
            "CREATE TABLE TrafficLight (TrafficLightId INTEGER PRIMARY KEY AUTOINCREMENT,name VARCHAR(32) )"),
        QStringLiteral("CREATE TABLE SignalPlan (SignalPlanId INTEGER PRIMARY KEY, name VARCHAR(32) NOT NULL, cycle "
                       "INTEGER NOT NULL, startTime INTEGER NOT NULL, endTime INTEGER NOT NULL, TrafficLightId "
                       "INTEGER, phasedifference INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE NweSignalPhase (NweSignalPhaseId INTEGER PRIMARY KEY, name VARCHAR(32), "
                       "lsignalLampsId VARCHAR NULL, SignalPlanId INTEGER)"),
        QStringLiteral("CREATE TABLE CrossWalkTrafficLight (crossWalkTrafficLightId Bigint not null, name "
                       "VARCHAR(32), signalPhaseId Bigint not null, crossWalkId Bigint not null, pos Blob not null, "
                       "direction Blob not null, trafficLightId INT, signalPhaseIDs Varchar(256) null, constraint "
                       "PK_CROSSWALKTRAFFICLIGHT primary key (crossWalkTrafficLightId))"),
        QStringLiteral("ALTER TABLE SignalLamp ADD COLUMN TrafficLightId INT"),
        QStringLiteral("ALTER TABLE SignalLamp ADD COLUMN signalPhaseIDs Varchar(256) null"),
    };
    for (const QString& statement : statements)
        exec(db, statement);
    // With the default of 0, a row inserted without a network belongs to neither network 1 nor
    // network 2.
    for (const char* table : {"NweSignalPhase", "SignalPlan", "TrafficLight", "CrossWalkTrafficLight"})
        exec(db, QStringLiteral("ALTER TABLE %1 ADD netId Bigint not null default 0").arg(QLatin1String(table)));
}

// Gives the lamps a lane to stand on. A lamp whose lane has no row in its network is read as null,
// as lamp 9 of NetworkSignals shows.
void addLanes(QSqlDatabase& db, long netId, const QList<long>& laneIds)
{
    for (long id : laneIds) {
        exec(db,
             QStringLiteral("insert into Lane(NetId, laneID, linkID, serialNumber, width) values(%1, %2, 1, 1, 3.5)")
                 .arg(netId)
                 .arg(id));
    }
}

// Controller 7+offset ("信号机<net>") with plan 20+offset (phases 12+offset and 13+offset,
// three colour intervals each) and plan 21+offset (phase 14+offset without intervals),
// the plans added out of order.
SignalController* makeController(long netId, long offset)
{
    // The caller owns the controller and has to release it with destroyController.
    auto* controller = new SignalController;
    controller->mId = 7 + offset;
    controller->mName = QStringLiteral("信号机%1").arg(netId);
    auto* late = new SignalPlan(21 + offset, QStringLiteral("晚高峰"), 90, 5, 3600, 7200);
    auto* early = new SignalPlan(20 + offset, QStringLiteral("早高峰%1").arg(netId), 120 + int(netId), 10, 0, 3599);
    // Adding the later plan first tests the order that plans() gives. NetworkSignals takes
    // plans().first() to be the early plan and reads two phases from it, which the late plan does
    // not have.
    for (SignalPlan* plan : {late, early}) {
        plan->trafficLightId = int(controller->mId);
        plan->controller = controller;
        controller->addPlan(plan);
    }
    const QString red = QStringLiteral("红"), green = QStringLiteral("绿"), yellow = QStringLiteral("黄");
    const QString lamps = QStringLiteral("5");
    // The network number is part of the green times, so phase 12 has 31, 3 and 40 in network 1 but
    // 32, 3 and 40 in network 2. Rows read from the wrong network would therefore not match, even
    // where the ids are the same.
    dbsignaltest::addPhase(early, 12 + offset, lamps, {{green, 30 + int(netId)}, {yellow, 3}, {red, 40}}, 1);
    dbsignaltest::addPhase(early, 13 + offset, lamps, {{red, 33}, {green, 37 + int(netId)}, {yellow, 4}}, 2);
    dbsignaltest::addPhase(late, 14 + offset, QString(), {}, 1);
    return controller;
}

// Keeps the order of the list, so a comparison with the result checks the order of the phases as
// well as their ids.
QList<long> phaseIds(const QList<SignalPhase*>& phases)
{
    QList<long> ids;
    for (const SignalPhase* phase : phases)
        ids.append(phase->mId);
    return ids;
}

// Everything of one network: the controller above, a controller without plans
// (8+offset), lamps 5 (controller model), 6 (on a lane connector, no phase) and 9 (on a
// lane the network lacks), crosswalk lamps 30+offset and 31+offset (its phase unknown).
struct NetworkSignals
{
    long netId = 0;
    // Shifts the ids of controllers, plans, phases and crosswalk lamps. Lamp ids and lane ids are
    // not shifted, so both networks use the same ones.
    long offset = 0;
    // Both controllers are owned by this object and released in its destructor. The lamps below
    // only point at phases inside the first one.
    SignalController* controller = nullptr;
    SignalController* bare = nullptr;
    SignalLamp lamps[3];
    std::unique_ptr<CrossWalkSignalLamp> crossLamps[2];

    NetworkSignals(long net, long idOffset) : netId(net), offset(idOffset)
    {
        controller = makeController(net, idOffset);
        bare = new SignalController;
        bare->mId = 8 + idOffset;
        bare->mName = QStringLiteral("空%1").arg(net);
        // Relies on plans() putting the early plan first although it was added last; the early
        // plan is the one with the two phases taken next.
        SignalPlan* early = controller->plans().first();
        SignalPhase* first = early->getPhases().at(0);
        SignalPhase* second = early->getPhases().at(1);

        lamps[0].signalLampID = 5;
        lamps[0].name = QStringLiteral("灯%1").arg(net);
        lamps[0].laneID = 1;
        lamps[0].signalPhase = first;
        // The main phase is also the first entry of the list. For network 1 the list is stored as
        // the text 12,13.
        lamps[0].phases = {first, second};
        lamps[0].TrafficLightId = int(controller->mId);
        lamps[0].x = 10.25 + net;
        lamps[0].y = -3.5;
        lamps[0].z = 0.75;
        lamps[1].signalLampID = 6;
        lamps[1].name = QStringLiteral("连接灯");
        lamps[1].laneID = 1;
        // A second lane makes this a lamp on a connector from lane 1 to lane 2, so the network
        // needs both lanes. It has no phase, which tests the values stored for a missing one.
        lamps[1].toLaneID = 2;
        lamps[1].x = 1;
        lamps[2].signalLampID = 9;
        // No lane 99 is added to either network. The lamp can still be written and its id is
        // listed, but reading it gives null.
        lamps[2].laneID = 99;
        lamps[2].signalPhase = first;
        lamps[2].TrafficLightId = int(controller->mId);

        crossLamps[0] = std::make_unique<CrossWalkSignalLamp>();
        crossLamps[0]->id = 30 + idOffset;
        crossLamps[0]->name = QStringLiteral("人行灯%1").arg(net);
        crossLamps[0]->signalPhase = second;
        // The list runs opposite to the order in the plan, 13 before 12 in network 1, so a reader
        // that sorted the phases would give another list.
        crossLamps[0]->phases = {second, first};
        crossLamps[0]->trafficLightId = int(controller->mId);
        crossLamps[0]->crossWalkId = 40 + net;
        crossLamps[0]->pos = QPointF(1.5 * double(net), -2.25);
        crossLamps[0]->direction = QVector2D(0.6f, 0.8f);
        crossLamps[1] = std::make_unique<CrossWalkSignalLamp>();
        crossLamps[1]->id = 31 + idOffset;
        crossLamps[1]->crossWalkId = 41;
        // This phase belongs to no plan and is therefore not written. The lamp's row then names
        // phase 999, which the database does not hold, and the reader has to refuse the lamp.
        auto* foreign = new SignalPhase;
        foreign->mId = 999;
        crossLamps[1]->signalPhase = foreign;
    }
    ~NetworkSignals()
    {
        // No controller holds this phase, so it is deleted by hand. The destructor's body runs
        // before the members are destroyed, so the lamp still exists and its pointer can be read.
        delete crossLamps[1]->signalPhase;
        destroyController(controller);
        destroyController(bare);
    }

    // Each writer call stands to the left of &&, so it runs even when an earlier one failed and
    // one failure does not hide the next. With ownTransaction false the caller has to begin and
    // commit; with true each record is written in a transaction of its own.
    bool write(QSqlDatabase& db, bool ownTransaction)
    {
        bool ok = SignalStoreV6(db, netId, 6).insertController(controller, ownTransaction).recorded();
        ok = SignalStoreV6(db, netId, 6).insertController(bare, ownTransaction).recorded() && ok;
        for (SignalLamp& lamp : lamps)
            ok = SignalStoreV6(db, netId, 6).insertLamp(&lamp, ownTransaction).recorded() && ok;
        for (auto& lamp : crossLamps)
            ok = SignalStoreV6(db, netId, 6).insertCrossWalkLamp(lamp.get(), ownTransaction).recorded() && ok;
        return ok;
    }

    // Reads the network back in the loader's order and compares.
    void readAndCompare(QSqlDatabase& db)
    {
        SCOPED_TRACE(QStringLiteral("network %1").arg(netId).toStdString());
        QList<long> ids{-1};
        EXPECT_TRUE(SignalStoreV6(db, netId, 6).controllerIds(ids).recorded());
        EXPECT_EQ(ids, (QList<long>{-1, 7 + offset, 8 + offset})); // appended, not cleared
        // An id without a row gives null. The smart pointer only matters if the reader returns an
        // object after all.
        std::unique_ptr<SignalController> noRow(SignalStoreV6(db, netId, 6).controller(1000).recorded());
        EXPECT_EQ(noRow, nullptr);
        // Controllers have to be read before the lamps, because a lamp's phase is looked up among
        // the loaded controllers. The reader also enters the object in gNet's table, so the test
        // keeps a plain pointer and resetSignalNet clears up later.
        SignalController* read = SignalStoreV6(db, netId, 6).controller(7 + offset).recorded();
        ASSERT_NE(read, nullptr);
        expectSameController(*controller, *read);
        SignalController* readBare = SignalStoreV6(db, netId, 6).controller(8 + offset).recorded();
        ASSERT_NE(readBare, nullptr);
        expectSameController(*bare, *readBare);
        EXPECT_EQ(gNet.mhSignalController.value(7 + offset), read);
        EXPECT_EQ(gNet.mhSignalController.value(8 + offset), readBare);

        // The readers of ids append to the list, so it has to be emptied before the next kind is
        // read.
        ids.clear();
        EXPECT_TRUE(SignalStoreV6(db, netId, 6).lampIds(ids).recorded());
        EXPECT_EQ(ids, (QList<long>{5, 6, 9}));
        std::unique_ptr<SignalLamp> lamp(SignalStoreV6(db, netId, 6).lamp(5).recorded());
        ASSERT_NE(lamp, nullptr);
        dbcompare::expectSameSignalLamp(lamps[0], *lamp);
        ASSERT_NE(lamp->signalPhase, nullptr);
        EXPECT_EQ(lamp->signalPhase->plan()->controller, read); // the loaded phase, not a copy
        std::unique_ptr<SignalLamp> connectorLamp(SignalStoreV6(db, netId, 6).lamp(6).recorded());
        ASSERT_NE(connectorLamp, nullptr);
        dbcompare::expectSameSignalLamp(lamps[1], *connectorLamp);
        // Lamp 9 was listed above, so its row exists; null comes from its missing lane.
        std::unique_ptr<SignalLamp> offLane(SignalStoreV6(db, netId, 6).lamp(9).recorded());
        EXPECT_EQ(offLane, nullptr);

        ids.clear();
        EXPECT_TRUE(SignalStoreV6(db, netId, 6).crossWalkLampIds(ids).recorded());
        EXPECT_EQ(ids, (QList<long>{30 + offset, 31 + offset}));
        std::unique_ptr<CrossWalkSignalLamp> cross(SignalStoreV6(db, netId, 6).crossWalkLamp(30 + offset).recorded());
        ASSERT_NE(cross, nullptr);
        dbcompare::expectSameCrossWalkLamp(*crossLamps[0], *cross);
        // The same holds for a crosswalk lamp: the id is listed, but phase 999 cannot be found, so
        // no lamp is returned.
        std::unique_ptr<CrossWalkSignalLamp> unknownPhase(
            SignalStoreV6(db, netId, 6).crossWalkLamp(31 + offset).recorded());
        EXPECT_EQ(unknownPhase, nullptr);
    }
};

// Writes network 1 inside the caller's transaction and network 2 with each writer's own
// transaction (ids shifted by net2Offset), then reads each back on its own.
void roundTripTwoSignalNetworks(QSqlDatabase& db, long net2Offset)
{
    // Lanes 1 and 2 serve the ordinary lamp and the connector lamp. Lane 99 stays absent, as the
    // third lamp requires.
    addLanes(db, 1, {1, 2});
    addLanes(db, 2, {1, 2});
    NetworkSignals first(1, 0);
    NetworkSignals second(2, net2Offset);
    // The commit has to come before network 2 is written, because those writers begin transactions
    // of their own on the same connection and an open one would be in their way.
    ASSERT_TRUE(db.transaction());
    EXPECT_TRUE(first.write(db, false));
    ASSERT_TRUE(db.commit());
    EXPECT_TRUE(second.write(db, true));
    // Failures are collected in two separate lists, one in DBTools and one in DBTools_V6, so both
    // have to be empty.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());

    // Colour serial numbers restart for every phase.
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(
        QStringLiteral("select serialNumber from SignalColor where NetId = 1 order by signalPhaseID, serialNumber")));
    QList<int> serials;
    while (query.next())
        serials.append(query.value(0).toInt());
    // Phases 12 and 13 have three intervals each and phase 14 has none, which gives 1, 2, 3 twice.
    // A counter running on through the plan would give 1 to 6.
    EXPECT_EQ(serials, (QList<int>{1, 2, 3, 1, 2, 3}));
    // A lamp without a phase: -1 and an empty phase list.
    EXPECT_EQ(scalar(db, QStringLiteral("select signalPhaseID from SignalLamp where NetId = 2 and signalLampID = 6"))
                  .toLongLong(),
              -1);
    // QString() compares equal to an empty text and to a null one, so either form in the column is
    // accepted.
    EXPECT_EQ(scalar(db, QStringLiteral("select signalPhaseIDs from SignalLamp where NetId = 2 and signalLampID = 6"))
                  .toString(),
              QString());
    EXPECT_EQ(scalar(db, QStringLiteral("select signalPhaseIDs from SignalLamp where NetId = 1 and signalLampID = 5"))
                  .toString(),
              QStringLiteral("12,13"));
    // Position blob: two big-endian doubles.
    QByteArray expectedPos;
    {
        // The expected bytes come from Qt's own stream format for a point: two doubles of 8 bytes,
        // 16 in all. The inner block ends the stream before the bytes are used.
        QDataStream stream(&expectedPos, QIODevice::WriteOnly);
        stream << QPointF(1.5, -2.25);
    }
    EXPECT_EQ(scalar(db, QStringLiteral("select pos from CrossWalkTrafficLight where netId = 1")).toByteArray(),
              expectedPos);
    EXPECT_EQ(expectedPos.size(), 16);

    // Each network read on its own, as the loader does.
    first.readAndCompare(db);
    // Network 1's controllers have to leave gNet before network 2 is read. When both networks use
    // the same ids, a lamp of network 2 could otherwise be joined to a phase of network 1.
    resetSignalNet();
    second.readAndCompare(db);
    resetSignalNet();
}

// Gives each test a new SQLite database with networks 1 and 2 and the signal tables. No lanes are
// added, so a test that reads lamps adds its own.
class DbV6Signals : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6signals"));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a closed
        // connection.
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
        addSignalUpgradeTables(mDb);
        // A table that was not made (a full disk) would have the reader ask through a dialog.
        ASSERT_FALSE(HasFailure()) << "the fixture's tables were not all made";
    }
    // gNet outlives the test, and the readers put controllers into it. Without this, the next test
    // would find phases of a database that is no longer in use.
    void TearDown() override { resetSignalNet(); }

    // Returns the first value of the result as a number, so it also serves to read a single column
    // and not just count(*).
    int count(const QString& statement) { return scalar(mDb, statement).toInt(); }
    // SQLite refuses to begin a transaction while another is open on the connection, so a writer
    // that forgot to end its own makes this false. The rollback ends the trial transaction again.
    bool connectionUsable()
    {
        // No transaction left open by a writer.
        return mDb.transaction() && mDb.rollback();
    }

    QSqlDatabase mDb;
};

} // namespace dbv6signals

using namespace dbv6signals;

// With an offset of 100, network 2 gets controllers 107 and 108, plans 120 and 121, phases 112 to
// 114 and crosswalk lamps 130 and 131.
TEST_F(DbV6Signals, TwoNetworksRoundTripOnAnUpgradedFile)
{
    // The tables the upgrade creates are keyed by record id alone: the second network
    // takes other controller, plan, phase and crosswalk-lamp ids (lamp ids stay the same).
    roundTripTwoSignalNetworks(mDb, 100);
}

// A null controller counts as success, not as failure, and the writer must not leave a transaction
// open on that path.
TEST_F(DbV6Signals, NullControllerWritesNothing)
{
    EXPECT_TRUE(SignalStoreV6(mDb, 1, 6).insertController(nullptr, true).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TrafficLight")), 0);
    EXPECT_TRUE(connectionUsable());
}

// A row that takes the id of a plan or a phase makes the writer fail at that row.
struct SignalWriterFailure
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* blocker;
    // Both counts include the blocking row itself when it lies in the table concerned.
    int controllerRowsInCallersTransaction; // rows left for the caller to decide
    int planRowsInCallersTransaction;
};

// GoogleTest finds this function through the type of its argument and uses it to print the
// parameter. Without it, messages would show the raw bytes of the struct.
void PrintTo(const SignalWriterFailure& failure, std::ostream* os)
{
    *os << failure.name;
}

class DbV6SignalsFailingWriter : public DbV6Signals, public ::testing::WithParamInterface<SignalWriterFailure>
{};

// Runs the same failing write twice, first with the writer's own transaction and then inside one
// opened here. The second run can repeat the failure because the first left the blocking row in
// place and nothing else.
TEST_P(DbV6SignalsFailingWriter, FailureIsRecordedAndOwnTransactionRollsBack)
{
    const SignalWriterFailure& failure = GetParam();
    exec(mDb, QString::fromLatin1(failure.blocker));
    // Counted after the blocking row went in, so an unchanged count later means that the writer's
    // rows are gone and the blocking row is still there.
    const int blockedPlans = count(QStringLiteral("select count(*) from SignalPlan"));
    const int blockedPhases = count(QStringLiteral("select count(*) from NweSignalPhase"));
    const int blockedLights = count(QStringLiteral("select count(*) from TrafficLight"));
    std::unique_ptr<SignalController, void (*)(SignalController*)> controller(makeController(1, 0), destroyController);

    // Own transaction: nothing of the controller stays.
    EXPECT_FALSE(SignalStoreV6(mDb, 1, 6).insertController(controller.get(), true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TrafficLight")), blockedLights);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SignalPlan")), blockedPlans);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NweSignalPhase")), blockedPhases);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SignalColor")), 0);
    EXPECT_TRUE(connectionUsable());

    // The caller's transaction: reported as failure, the caller decides.
    DBTools::mlCallDbResult.clear();
    ASSERT_TRUE(mDb.transaction());
    EXPECT_FALSE(SignalStoreV6(mDb, 1, 6).insertController(controller.get(), false).recorded());
    // The list was emptied before this attempt, so a message here belongs to the second failure
    // and not to the first.
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TrafficLight")), failure.controllerRowsInCallersTransaction);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SignalPlan")), failure.planRowsInCallersTransaction);
    // Takes back whatever the failed writer left in the caller's transaction.
    ASSERT_TRUE(mDb.rollback());
}

// Plan 20 is written before plan 21. With light 7 taken, both plans still go in: 1 light, 2 plans.
// With plan 21 taken, plan 20 joins the blocking row: 2 plans. With phase 13 taken, the writer
// stops inside plan 20 and does not reach plan 21: 1 plan.
INSTANTIATE_TEST_SUITE_P(
    Rows, DbV6SignalsFailingWriter,
    ::testing::Values(
        // Plans are written after a failed controller row.
        SignalWriterFailure{"controller", "insert into TrafficLight(TrafficLightId, name, netId) values(7, 'x', 1)", 1,
                            2},
        SignalWriterFailure{"plan",
                            "insert into SignalPlan(SignalPlanId, name, cycle, startTime, endTime, TrafficLightId, "
                            "phasedifference, netId) values(21, 'x', 1, 0, 1, 3, 0, 1)",
                            1, 2},
        SignalWriterFailure{"phase",
                            "insert into NweSignalPhase(NweSignalPhaseId, name, SignalPlanId, netId) "
                            "values(13, 'x', 99, 1)",
                            1, 1}),
    [](const ::testing::TestParamInfo<SignalWriterFailure>& info) { return std::string(info.param.name); });

// Each lamp is written once with success and once more with its id already taken. The second write
// must report the failure, end its transaction and leave the first row as the only one.
TEST_F(DbV6Signals, FailedLampsWithOwnTransactionRollBack)
{
    addLanes(mDb, 1, {1});
    SignalLamp lamp;
    lamp.signalLampID = 5;
    lamp.laneID = 1;
    ASSERT_TRUE(SignalStoreV6(mDb, 1, 6).insertLamp(&lamp, true).recorded());
    lamp.name = QStringLiteral("again");
    EXPECT_FALSE(SignalStoreV6(mDb, 1, 6).insertLamp(&lamp, true).recorded());
    // Lamp writers report to the list in DBTools_V6, while the controller failures above are
    // looked for in the one in DBTools.
    EXPECT_FALSE(DBTools_V6::mlCallDbResult.isEmpty());
    EXPECT_TRUE(connectionUsable());
    EXPECT_EQ(count(QStringLiteral("select count(*) from SignalLamp")), 1);

    CrossWalkSignalLamp cross;
    cross.id = 3;
    ASSERT_TRUE(SignalStoreV6(mDb, 1, 6).insertCrossWalkLamp(&cross, true).recorded());
    // A crosswalk lamp without a phase is stored with -1, as the column does not accept null.
    EXPECT_EQ(count(QStringLiteral("select signalPhaseId from CrossWalkTrafficLight")), -1);
    DBTools_V6::mlCallDbResult.clear();
    // Network 2 fails as well, because the upgraded table's key is the lamp id alone: id 3 is
    // taken for the whole file, not just for network 1.
    EXPECT_FALSE(SignalStoreV6(mDb, 2, 6).insertCrossWalkLamp(&cross, true).recorded());
    EXPECT_FALSE(DBTools_V6::mlCallDbResult.isEmpty());
    EXPECT_TRUE(connectionUsable());
    EXPECT_EQ(count(QStringLiteral("select count(*) from CrossWalkTrafficLight")), 1);
}

// The lamp rows are inserted by hand, since the writer would not produce these forms: a list with
// a blank and an unknown id, a row without the controller columns, and a main phase that does not
// exist.
TEST_F(DbV6Signals, PhaseListsSkipUnknownIdsAndGroupLampsJoinTheirPhase)
{
    std::unique_ptr<SignalController, void (*)(SignalController*)> source(makeController(1, 0), destroyController);
    ASSERT_TRUE(SignalStoreV6(mDb, 1, 6).insertController(source.get(), true).recorded());
    addLanes(mDb, 1, {1});
    // Lamp 4 has a blank before 13 and names phase 99, which does not exist. The reader has to
    // trim the first and leave out the second, giving 12 and 13.
    exec(mDb,
         QStringLiteral("insert into SignalLamp(NetId, signalLampID, signalPhaseID, name, laneID, toLaneID, x, y, "
                        "z, TrafficLightId, signalPhaseIDs) values(1, 4, 12, 'a', 1, 0, 0, 0, 0, 7, '12, 13,99')"));
    // Lamp 8 follows the older group model: its row has no controller and no phase list, only the
    // phase id 12.
    exec(mDb, QStringLiteral("insert into SignalLamp(NetId, signalLampID, signalPhaseID, name, laneID, toLaneID, x, y, "
                             "z) values(1, 8, 12, 'b', 1, 0, 0, 0, 0)"));
    // Lamp 10 has the unknown main phase 77 but lists the existing phase 12.
    exec(mDb, QStringLiteral("insert into SignalLamp(NetId, signalLampID, signalPhaseID, name, laneID, toLaneID, x, y, "
                             "z, TrafficLightId, signalPhaseIDs) values(1, 10, 77, 'c', 1, 0, 0, 0, 0, 7, '12')"));

    SignalController* first = SignalStoreV6(mDb, 1, 6).controller(7).recorded();
    ASSERT_NE(first, nullptr);
    // Reading it again replaces the entry of gNet's table.
    SignalController* controller = SignalStoreV6(mDb, 1, 6).controller(7).recorded();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(gNet.mhSignalController.value(7), controller);
    // gNet now holds the second object, so resetSignalNet would no longer reach the first one. It
    // is released before any lamp is read, so no lamp can point into it.
    destroyController(first);

    std::unique_ptr<SignalLamp> listed(SignalStoreV6(mDb, 1, 6).lamp(4).recorded());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(phaseIds(listed->phases), (QList<long>{12, 13}));

    // Taken before lamp 8 is read, so that the change this reading makes to the phase can be seen.
    SignalPhase* phase = controller->plans().first()->getPhases().first();
    ASSERT_EQ(phase->mId, 12);
    // Still the text makeController gave. Lamp 4 has been read by now and uses phase 12, yet it
    // was not added, because its row follows the controller model.
    EXPECT_EQ(phase->lsignalLampsId, QStringLiteral("5"));
    // Reading a lamp of the group model also changes its phase: the lamp's id is appended to the
    // phase's lamp list, so 5 becomes 5,8.
    std::unique_ptr<SignalLamp> groupLamp(SignalStoreV6(mDb, 1, 6).lamp(8).recorded());
    ASSERT_NE(groupLamp, nullptr);
    // The row names no controller; 7 is the controller that owns phase 12.
    EXPECT_EQ(groupLamp->TrafficLightId, 7);
    EXPECT_EQ(groupLamp->signalPhase, phase);
    EXPECT_EQ(groupLamp->phases, QList<SignalPhase*>{phase});
    EXPECT_EQ(phase->lsignalLampsId, QStringLiteral("5,8"));

    // The controller model without its phase loaded: no phase and no phase list.
    std::unique_ptr<SignalLamp> orphan(SignalStoreV6(mDb, 1, 6).lamp(10).recorded());
    // The lamp itself is still returned. Its list names a phase that is loaded, but without the
    // main phase the list is dropped too.
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->TrafficLightId, 7);
    EXPECT_EQ(orphan->signalPhase, nullptr);
    EXPECT_TRUE(orphan->phases.isEmpty());

    // A missing controller leaves gNet alone.
    EXPECT_EQ(SignalStoreV6(mDb, 1, 6).controller(70).recorded(), nullptr);
    // Only controller 7 is in the table, so the failed lookup of 70 added no empty entry.
    EXPECT_EQ(gNet.mhSignalController.size(), 1);
    // Network 2 sees none of it.
    QList<long> ids;
    // Both readers append to the same list, so one check at the end covers controllers and lamps.
    SignalStoreV6(mDb, 2, 6).controllerIds(ids).recorded();
    SignalStoreV6(mDb, 2, 6).lampIds(ids).recorded();
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(SignalStoreV6(mDb, 2, 6).lamp(4).recorded(), nullptr);
}

// Crosswalk lights of a network: one made without a phase yet is read with its controller and no
// phase, one with a phase list keeps the listed phases, one naming a phase the file lacks is not
// read; network 2 sees none of them.
TEST_F(DbV6Signals, CrosswalkLightsWithoutAPhaseAreReadWithTheirController)
{
    std::unique_ptr<SignalController, void (*)(SignalController*)> source(makeController(1, 0), destroyController);
    ASSERT_TRUE(SignalStoreV6(mDb, 1, 6).insertController(source.get(), true).recorded());
    SignalController* controller = SignalStoreV6(mDb, 1, 6).controller(7).recorded();
    ASSERT_NE(controller, nullptr);
    // The phases are taken from the loaded controller and not from source. The reader finds its
    // phases in gNet as well, so the pointers can be compared directly below.
    SignalPhase* p12 = gNet.getSignalPhaseById(12);
    SignalPhase* p13 = gNet.getSignalPhaseById(13);
    ASSERT_TRUE(p12 && p13);
    struct Case
    {
        long id;
        SignalPhase* phase;
        QList<SignalPhase*> phases;
        int controllerId;
        // Whether the reader is expected to return this lamp.
        bool read;
    };
    // Serves only to give the stored row a phase id that the database does not have.
    auto* unknown = new SignalPhase;
    unknown->mId = 999;
    // Having no phase differs from naming one that is gone: lamps 50 and 51 have none and are
    // read, lamp 53 names 999 and is refused. Lamp 51 also shows that a list is kept, in its own
    // order, when there is no main phase.
    const Case cases[] = {
        {50, nullptr, {}, 7, true},         // new from the light dialog
        {51, nullptr, {p13, p12}, 7, true}, // given phases in the phase editor only
        {52, p12, {p12}, 7, true},
        {53, unknown, {}, 7, false}, // its phase is gone
    };
    for (const Case& c : cases) {
        CrossWalkSignalLamp lamp;
        lamp.id = c.id;
        lamp.name = QStringLiteral("灯%1").arg(c.id);
        lamp.signalPhase = c.phase;
        lamp.phases = c.phases;
        lamp.trafficLightId = c.controllerId;
        lamp.crossWalkId = 40;
        lamp.pos = QPointF(2.5, -1);
        lamp.direction = QVector2D(1, 0);
        ASSERT_TRUE(SignalStoreV6(mDb, 1, 6).insertCrossWalkLamp(&lamp, true).recorded());
    }
    // Needed only while the rows are written. The second loop leaves case 53 before it looks at
    // c.phase, so the deleted object is not used again.
    delete unknown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The rows were written through SignalStoreV6 directly and are read through the store that
        // NetworkStores gives for the network, so the two ways must agree on format and network.
        std::unique_ptr<CrossWalkSignalLamp> read(NetworkStores(mDb, 1).signalStore().crossWalkLamp(c.id).recorded());
        if (!c.read) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->name, QStringLiteral("灯%1").arg(c.id));
        EXPECT_EQ(read->trafficLightId, c.controllerId);
        // Compares pointers: the lamp has to refer to the phase object of the loaded controller,
        // not to a copy with the same id.
        EXPECT_EQ(read->signalPhase, c.phase);
        EXPECT_EQ(read->phases, c.phases);
        EXPECT_EQ(read->crossWalkId, 40);
        EXPECT_EQ(read->pos, QPointF(2.5, -1));
        EXPECT_EQ(read->direction, QVector2D(1, 0));
    }
    QList<long> ids;
    EXPECT_TRUE(NetworkStores(mDb, 2).signalStore().crossWalkLampIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    // Lamp 50 exists in network 1, so null here shows that a lookup by id is also limited to the
    // network.
    EXPECT_EQ(NetworkStores(mDb, 2).signalStore().crossWalkLamp(50).recorded(), nullptr);
}

// Reading such a file must give one phase, the one inserted first, and the colour interval must
// reach it once.
TEST_F(DbV6Signals, RepeatedPhaseIdKeepsTheFirstPhase)
{
    // An older file whose phase table has no key may hold a phase id twice.
    exec(mDb, QStringLiteral("drop table NweSignalPhase"));
    // Phase ids have no primary key in this table, which is what allows id 12 to be inserted twice
    // below.
    exec(mDb, QStringLiteral("CREATE TABLE NweSignalPhase (NweSignalPhaseId INTEGER, name VARCHAR(32), lsignalLampsId "
                             "VARCHAR NULL, SignalPlanId INTEGER, netId Bigint not null default 0)"));
    exec(mDb, QStringLiteral("insert into TrafficLight(TrafficLightId, name, netId) values(7, 't', 1)"));
    exec(mDb, QStringLiteral("insert into SignalPlan(SignalPlanId, name, cycle, startTime, endTime, TrafficLightId, "
                             "phasedifference, netId) values(20, 'p', 60, 0, 100, 7, 0, 1)"));
    for (const char* name : {"first", "second"}) {
        exec(mDb, QStringLiteral("insert into NweSignalPhase(NweSignalPhaseId, name, SignalPlanId, netId) "
                                 "values(12, '%1', 20, 1)")
                      .arg(QLatin1String(name)));
    }
    // Both phase rows match this single colour row. A reader that handled the repeated id twice
    // could add the interval a second time.
    exec(mDb, QStringLiteral("insert into SignalColor(NetId, signalPhaseID, serialNumber, color, timeLength) "
                             "values(1, 12, 1, 'x', 9)"));
    SignalController* controller = SignalStoreV6(mDb, 1, 6).controller(7).recorded();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->plans().size(), 1);
    const QList<SignalPhase*> phases = controller->plans().first()->getPhases();
    ASSERT_EQ(phases.size(), 1);
    EXPECT_EQ(phases.first()->name, QStringLiteral("first"));
    EXPECT_EQ(phases.first()->listColor().size(), 1);
}

// Converts a group of the older model twice and checks how its fields map: timeLength becomes the
// cycle, the group's end time the plan's, and each phase's serialNumber its phaseNumber.
TEST_F(DbV6Signals, SignalGroupsBecomeControllersWithNewIds)
{
    exec(mDb, QStringLiteral("insert into SignalGroup(NetId, signalGroupID, name, timeLength, startTime, endTime) "
                             "values(1, 3, 'g', 100, 0, 3600)"));
    exec(mDb, QStringLiteral("insert into SignalPhase(NetId, signalPhaseID, signalGroupID, serialNumber, name) "
                             "values(1, 31, 3, 1, 'p1')"));
    exec(mDb, QStringLiteral("insert into SignalPhase(NetId, signalPhaseID, signalGroupID, serialNumber, name) "
                             "values(1, 32, 3, 2, 'p2')"));
    // The same group id in network 2 belongs to that network only.
    exec(mDb, QStringLiteral("insert into SignalPhase(NetId, signalPhaseID, signalGroupID, serialNumber, name) "
                             "values(2, 33, 3, 1, 'other')"));
    // The interval with serial number 2 is inserted before number 1, so the expected order of 47
    // and then 3 depends on sorting by serialNumber.
    exec(mDb, QStringLiteral("insert into SignalColor(NetId, signalPhaseID, serialNumber, color, timeLength) "
                             "values(1, 31, 2, '黄', 3)"));
    exec(mDb, QStringLiteral("insert into SignalColor(NetId, signalPhaseID, serialNumber, color, timeLength) "
                             "values(1, 31, 1, '绿', 47)"));
    QList<long> ids;
    EXPECT_TRUE(SignalStoreV6(mDb, 1, 6).groupIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{3});

    // A converted controller is not entered in gNet's table, so the test owns it and has to
    // release it. Converting the same group again draws a new id, which is why a and b differ.
    std::unique_ptr<SignalController, void (*)(SignalController*)> a(SignalStoreV6(mDb, 1, 6).convertedGroup(3).recorded(),
                                                                     destroyController);
    std::unique_ptr<SignalController, void (*)(SignalController*)> b(SignalStoreV6(mDb, 1, 6).convertedGroup(3).recorded(),
                                                                     destroyController);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->mId, b->mId);
    // The controller is named after its new id; the group's name g is not used for it.
    EXPECT_EQ(a->mName, QString::number(a->mId));
    EXPECT_TRUE(gNet.mhSignalController.isEmpty());
    ASSERT_EQ(a->plans().size(), 1);
    SignalPlan* plan = a->plans().first();
    EXPECT_EQ(plan->cycle(), 100);
    EXPECT_EQ(plan->endTime(), 3600);
    EXPECT_EQ(plan->phasedifference(), 0); // no such column in this table
    EXPECT_EQ(plan->trafficLightId, a->mId);
    // Phases 31 and 32 only. Phase 33 has the same group id but belongs to network 2.
    ASSERT_EQ(plan->getPhases().size(), 2);
    EXPECT_EQ(plan->getPhases().at(0)->phaseNumber, 1);
    EXPECT_EQ(plan->getPhases().at(1)->phaseNumber, 2);
    const QList<Online::ColorInterval> colors = plan->getPhases().at(0)->listColor();
    ASSERT_EQ(colors.size(), 2);
    EXPECT_EQ(colors.at(0).interval, 47);
    EXPECT_EQ(colors.at(1).interval, 3);
    // The ids were drawn for this network, in memory until a save writes them.
    EXPECT_GT(DbIdTables::counted().value(1).value(QStringLiteral("TrafficLight")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from IDGenerater where NetId = 1 and TableName = 'TrafficLight'")),
              0);

    // A group without a row: a controller without plans.
    std::unique_ptr<SignalController, void (*)(SignalController*)> empty(SignalStoreV6(mDb, 2, 6).convertedGroup(3).recorded(),
                                                                         destroyController);
    // Network 2 has a phase with group id 3 but no group row, and the phase alone must not produce
    // a plan.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->plans().isEmpty());
}

// Without the table IDGenerater no controller id can be drawn. The conversion then has to give
// null and tell the user once.
TEST_F(DbV6Signals, FailedIdAllocationOfAGroupIsShownAndGivesNull)
{
    // Has to exist before the failing call, so that the request for a dialog is recorded here.
    SignalDialogRecorder dialogs;
    exec(mDb, QStringLiteral("drop table IDGenerater"));
    EXPECT_EQ(SignalStoreV6(mDb, 1, 6).convertedGroup(3).recorded(), nullptr);
    const QList<KovaDialogRequest> requests = dialogs.requests();
    // Exactly one request is expected, and the check has to be fatal because first() must not be
    // called on an empty list.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, KovaDialogRequest::Critical);
    EXPECT_EQ(requests.first().title, QStringLiteral("错误信息"));
    EXPECT_EQ(requests.first().text, QStringLiteral("在获取获取信号机ID时发生错误！"));
}

// ------------------------------------------------------------------------------------
// PostgreSQL
// ------------------------------------------------------------------------------------

namespace dbv6signals {

class DbV6SignalsPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6SignalsPostgres() : PostgresV6Test(QStringLiteral("dbv6signals_pg")) {}
    // The controllers read back belong to the test.
    void TearDown() override { resetSignalNet(); }
};

} // namespace dbv6signals

// An offset of 0 gives both networks the same controller, plan, phase and crosswalk-lamp ids. This
// works only where the keys include the network, unlike those of the upgraded SQLite tables.
TEST_F(DbV6SignalsPostgres, TwoNetworksWithTheSameIdsRoundTrip)
{
    roundTripTwoSignalNetworks(db(), 0);
}

// PostgreSQL rejects further statements after an error until the transaction is rolled back, so
// the later queries and the second insert also show that the writer ended its transaction.
TEST_F(DbV6SignalsPostgres, FailedControllerWithOwnTransactionLeavesNothing)
{
    // Phase 13 is the second phase of plan 20, so the controller and that plan have already been
    // inserted when the writer fails, and the rollback has something to undo.
    exec(db(), QStringLiteral("insert into NweSignalPhase(NweSignalPhaseId, name, SignalPlanId, netId) "
                              "values(13, 'x', 99, 1)"));
    std::unique_ptr<SignalController, void (*)(SignalController*)> controller(makeController(1, 0), destroyController);
    EXPECT_FALSE(SignalStoreV6(db(), 1, 6).insertController(controller.get(), true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from TrafficLight")).toInt(), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from SignalPlan")).toInt(), 0);
    // The connection is usable afterwards, and the same controller in network 2 is fine.
    EXPECT_TRUE(SignalStoreV6(db(), 2, 6).insertController(controller.get(), true).recorded());
    // Two phases with three intervals each make 6 rows. The blocking phase 13 belongs to network 1
    // and does not stand in the way of phase 13 in network 2.
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from SignalColor where NetId = 2")).toInt(), 6);
}
