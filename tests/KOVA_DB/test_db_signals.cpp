// Signal control writers and readers of DBTools on a fresh copy of the schema-5 template
// (the round trips every back end shares are in test_db_roundtrips_facilities): the main
// line round trip; failed rows that are recorded, fail the write and roll back an own
// transaction; the readers' rules for phase lists, lamps of the group model and crosswalk
// lamps of the older form (also read on a loader thread); the conversion of signal
// groups; and the hand-over of a schema-6 file.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <memory>
#include <mutex>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DbSchema.h"
#include "IdTable.h"
#include "KovaDialogService.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalStore.h"
#include "SignalStoreV5.h"
#include "SpecialWords.h"
#include "TrafficLightMainline.h"
#include "test_db_core_support.h"
#include "test_db_record_compare.h"
#include "test_db_signals_support.h"

namespace dbsignals {

using dbcompare::expectSameController;
using dbcoretest::exec;
using dbcoretest::scalar;
using dbsignaltest::addPhase;
using dbsignaltest::destroyController;
using dbsignaltest::resetSignalNet;
using dbsignaltest::SignalDialogRecorder;

using dbsignaltest::makeSignalController;

// Each test gets a fresh copy of the schema-5 template opened as gDB and an empty gNet.
class DbSignalsTest : public kovatest::Test
{
protected:
    // The template copy must be on disk before it is opened. The fatal assertions here also end
    // the test: when one fails in SetUp, GoogleTest skips the test body and goes on to TearDown.
    void SetUp() override
    {
        mPath = kovatest::tempRoot() + QStringLiteral("/signals.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }

    void TearDown() override { resetSignalNet(); }

    // Reads the first value of the result as an int. A value that cannot be converted gives 0, as
    // QVariant::toInt does.
    int count(const QString& statement) { return scalar(gDB, statement).toInt(); }
    // Probes by starting a transaction: SQLite refuses a second one on the same connection, so
    // success means none was open. The rollback ends the probe and leaves the connection as it was
    // found.
    bool noTransactionLeftOpen() { return gDB.transaction() && gDB.rollback(); }

    // Writes controller id and reads it back into gNet's controller table.
    SignalController* loadController(long id)
    {
        // The deleter is a plain function, so its pointer type is part of the unique_ptr type and
        // the function itself is passed to the constructor. The written controller is freed on
        // return; the caller gets the separate object that the store read back.
        std::unique_ptr<SignalController, void (*)(SignalController*)> written(makeSignalController(id),
                                                                               destroyController);
        // This check cannot be fatal, because the ASSERT macros need a function returning void.
        // The flag true makes the store run its own transaction, and recorded() passes failures to
        // DBTools::mlCallDbResult and returns the plain value.
        EXPECT_TRUE(NetworkStores(gDB, 0).signalStore().insertController(written.get(), true).recorded());
        return NetworkStores(gDB, 0).signalStore().controller(id).recorded();
    }

    // Lamps need this row: a SignalLamp whose lane is missing from the table reads as null.
    void addLaneRow(long laneId)
    {
        exec(gDB,
             QStringLiteral("insert into Lane(LaneID, LinkID, SerialNumber, Width) values(%1, 1, 1, 3.5)").arg(laneId));
    }

    QString mPath;
};

// Controller 7 is stored first and stays as the baseline. Controller 8 is then spoilt at one level
// at a time (plan, phase, colour step), so a failure at each depth has to reach the answer of the
// whole write.
TEST_F(DbSignalsTest, FailedPlanPhaseOrColourRowIsRecordedAndFailsTheWrite)
{
    std::unique_ptr<SignalController, void (*)(SignalController*)> first(makeSignalController(7), destroyController);
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertController(first.get(), true).recorded());
    // A colour step of a negative length is refused by the file.
    exec(gDB, "create trigger refuseColor before insert on SignalColor when new.timeLength < 0 "
              "begin select raise(abort, 'negative colour step'); end");

    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so the table needs no
        // std::function.
        void (*spoil)(SignalController*);
    };
    // Ids 70 and 73 already belong to a plan and a phase of controller 7 and collide with its
    // rows. The third case keeps its ids distinct and adds a step of length -1, which the trigger
    // refuses.
    const Case cases[] = {
        {"plan id taken", [](SignalController* c) { c->plans().at(0)->mId = 70; }},
        {"phase id taken", [](SignalController* c) { c->plans().at(1)->phaseList().at(0)->mId = 73; }},
        {"colour refused",
         [](SignalController* c) { c->plans().at(1)->phaseList().at(1)->appendColor(QStringLiteral("红"), -1); }},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // Emptied for each case, so that last() further down belongs to this write and not to the
        // case before.
        DBTools::mlCallDbResult.clear();
        // A new controller for each case keeps one spoiled value from leaking into the next. Id 8
        // can be used again because the previous attempt was rolled back.
        std::unique_ptr<SignalController, void (*)(SignalController*)> spoilt(makeSignalController(8),
                                                                              destroyController);
        item.spoil(spoilt.get());
        EXPECT_FALSE(NetworkStores(gDB, 0).signalStore().insertController(spoilt.get(), true).recorded());
        // Fatal, because last() must not be called on an empty list.
        ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
        EXPECT_FALSE(DBTools::mlCallDbResult.last().errorText.isEmpty());
        // Own transaction: nothing of the failed controller remains.
        EXPECT_EQ(count("select count(*) from TrafficLight"), 1);
        // The 2 plans, 3 phases and 6 colour steps are those of controller 7; a leftover row of
        // controller 8 would raise one of these counts.
        EXPECT_EQ(count("select count(*) from SignalPlan"), 2);
        EXPECT_EQ(count("select count(*) from NweSignalPhase"), 3);
        EXPECT_EQ(count("select count(*) from SignalColor"), 6);
        EXPECT_TRUE(noTransactionLeftOpen());
    }

    // In the caller's transaction the rows after a failure are still written, the answer
    // is false and the caller decides.
    std::unique_ptr<SignalController, void (*)(SignalController*)> spoilt(makeSignalController(8), destroyController);
    // Only the first plan is spoilt. Plan 81 and phase 84 keep free ids, so their rows show
    // whether the writing went on after the refusal.
    spoilt->plans().at(0)->mId = 70;
    ASSERT_TRUE(gDB.transaction());
    // The flag false makes the store work inside the transaction opened above, neither starting
    // nor ending one.
    EXPECT_FALSE(NetworkStores(gDB, 0).signalStore().insertController(spoilt.get(), false).recorded());
    EXPECT_EQ(count("select count(*) from NweSignalPhase where NweSignalPhaseId = 84"), 1);
    EXPECT_EQ(count("select count(*) from SignalPlan where SignalPlanId = 81"), 1);
    // The rollback succeeds only if the store left the caller's transaction open. After it, the
    // rows counted above and the row of controller 8 are gone.
    ASSERT_TRUE(gDB.rollback());
    EXPECT_EQ(count("select count(*) from TrafficLight where TrafficLightId = 8"), 0);
}

// Lamp rows name phases by id and the reader looks them up in gNet, so the controller with its
// phases is loaded before a lamp is read.
TEST_F(DbSignalsTest, LampPhaseListsAndTheGroupModel)
{
    SignalController* controller = loadController(7);
    ASSERT_NE(controller, nullptr);
    SignalPhase* p72 = gNet.getSignalPhaseById(72);
    SignalPhase* p73 = gNet.getSignalPhaseById(73);
    ASSERT_TRUE(p72 && p73);
    addLaneRow(501);

    // A listed id naming a loaded phase among unknown ones, with blanks around the ids.
    exec(gDB, "insert into SignalLamp(signalLampID, signalPhaseID, name, laneID, toLaneID, x, y, z, "
              "TrafficLightId, signalPhaseIDs) values(13, 72, 'x', 501, 0, 0, 0, 0, 7, '72, 99 ,73')");
    // The lamp returned by the reader belongs to the caller, hence the unique_ptr.
    std::unique_ptr<SignalLamp> listed(NetworkStores(gDB, 0).signalStore().lamp(13).recorded());
    ASSERT_NE(listed, nullptr);
    // From '72, 99 ,73' the id 99 matches no loaded phase and is dropped without failing the read;
    // the other two keep their order in the text.
    EXPECT_EQ(listed->phases, (QList<SignalPhase*>{p72, p73}));

    // A lamp of the group model (controller id 0) joins its phase: "5" becomes "5,8".
    exec(gDB, "insert into SignalLamp(signalLampID, signalPhaseID, name, laneID, toLaneID, x, y, z, "
              "TrafficLightId) values(8, 72, 'g', 501, 0, 0, 0, 0, 0)");
    std::unique_ptr<SignalLamp> group(NetworkStores(gDB, 0).signalStore().lamp(8).recorded());
    ASSERT_NE(group, nullptr);
    // The row stores 0 here; the 7 comes from the controller that phase 72 belongs to.
    EXPECT_EQ(group->TrafficLightId, 7);
    EXPECT_EQ(group->signalPhase, p72);
    EXPECT_EQ(group->phases, QList<SignalPhase*>{p72});
    // Lamp 13 was read earlier with the same phase but is not in this list: its row has a
    // controller id, so reading it left the phase's list alone.
    EXPECT_EQ(p72->lsignalLampsId, QStringLiteral("5,8"));

    // A lamp whose lane row is missing reads as null, though its id is listed.
    exec(gDB, "insert into SignalLamp(signalLampID, signalPhaseID, name, laneID, toLaneID, x, y, z) "
              "values(14, 72, 'gone', 999, 0, 0, 0, 0)");
    // Null here means the lamp was left out, so callers must test the pointer even for an id that
    // lampIds returned.
    EXPECT_EQ(NetworkStores(gDB, 0).signalStore().lamp(14).recorded(), nullptr);
    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 0).signalStore().lampIds(ids).recorded());
    // The ids come in ascending order although row 13 was inserted before row 8, and lamp 14 is
    // listed without a look at its lane.
    EXPECT_EQ(ids, (QList<long>{8, 13, 14}));
}

// The table is rebuilt without the columns TrafficLightId and signalPhaseIDs. Both writer and
// reader must cope with that: the writer leaves the two values out and the reader derives them
// from the lamp's phase.
TEST_F(DbSignalsTest, LampTableWithoutControllerColumnsReadsTheGroupModel)
{
    ASSERT_NE(loadController(7), nullptr);
    SignalPhase* p73 = gNet.getSignalPhaseById(73);
    addLaneRow(501);
    exec(gDB, "drop table SignalLamp");
    exec(gDB, "create table SignalLamp (signalLampID Bigint not null primary key, signalPhaseID Bigint not null, "
              "name Varchar(32) not null, laneID Bigint not null, toLaneID Bigint null, x Numeric(12,2) not null, "
              "y Numeric(12,2) not null, z Numeric(12,2) not null)");
    SignalLamp lamp;
    lamp.signalLampID = 21;
    lamp.name = QStringLiteral("旧灯");
    lamp.signalPhase = p73;
    // Neither this list nor the controller id below has a column in the rebuilt table. The read
    // lamp can get them back only through phase 73.
    lamp.phases = {p73};
    lamp.TrafficLightId = 7;
    lamp.laneID = 501;
    // On failure the message shows how many failed statements were recorded.
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertLamp(&lamp, true).recorded())
        << DBTools::mlCallDbResult.size();
    std::unique_ptr<SignalLamp> read(NetworkStores(gDB, 0).signalStore().lamp(21).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TrafficLightId, 7);
    EXPECT_EQ(read->phases, QList<SignalPhase*>{p73});
    // The phase's list was empty, so the id stands alone with no leading comma; compare "5,8" for
    // a phase that already had a lamp.
    EXPECT_EQ(p73->lsignalLampsId, QStringLiteral("21"));
}

// Two kinds of rows are read here. One with a controller id keeps its own id and uses its phase
// list; one with controller id 0 is converted while it is read, which changes both the lamp and
// the phase in memory.
TEST_F(DbSignalsTest, CrossWalkLampPhaseListsAndTheOlderForm)
{
    ASSERT_NE(loadController(7), nullptr);
    SignalPhase* p72 = gNet.getSignalPhaseById(72); // lamp list "5"
    SignalPhase* p73 = gNet.getSignalPhaseById(73); // lamp list empty
    ASSERT_TRUE(p72 && p73);

    // Rows written with plain SQL, with the blobs of this lamp.
    CrossWalkSignalLamp lamp;
    // This lamp is never stored itself; it only supplies valid blobs for the position and
    // direction columns of the rows below.
    lamp.pos = QPointF(12.5, -7.25);
    lamp.direction = QVector2D(0.6f, -0.8f);
    // Ids "3 , 5"-style: blanks around the ids, in text order.
    QSqlQuery insert(gDB);
    // Prepared once and executed for each row with new bindings, since the blobs cannot be written
    // into the statement text as the plain values can.
    insert.prepare("insert into CrossWalkTrafficLight(crossWalkTrafficLightId, name, signalPhaseId, crossWalkId, pos, "
                   "direction, trafficLightId, signalPhaseIDs) values(:id, 'b', :phase, 40, :pos, :dir, :light, :ids)");
    const auto addRow = [&](long id, long phase, int light, const QString& phaseIds) {
        // QVariant has no constructor for long, so the ids are widened to qlonglong to make the
        // call unambiguous.
        insert.bindValue(":id", qlonglong(id));
        insert.bindValue(":phase", qlonglong(phase));
        insert.bindValue(":pos", lamp.posToBlob());
        insert.bindValue(":dir", lamp.directionToBlob());
        insert.bindValue(":light", light);
        insert.bindValue(":ids", phaseIds);
        EXPECT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    };
    addRow(32, 72, 7, QStringLiteral("73 , 72"));
    std::unique_ptr<CrossWalkSignalLamp> blanks(NetworkStores(gDB, 0).signalStore().crossWalkLamp(32).recorded());
    ASSERT_NE(blanks, nullptr);
    // The order follows the text "73 , 72", not the numbers and not the row's own signalPhaseId,
    // which is 72.
    EXPECT_EQ(blanks->phases, (QList<SignalPhase*>{p73, p72}));

    // The older form (controller id 0) gets a new lamp id above the stored ones, its
    // phase's controller and the phase alone; the id joins the phase's lamp list.
    addRow(33, 72, 0, QString());
    // Lamp 34 hangs on phase 73, whose lamp list is still empty, to cover the joining without a
    // comma.
    addRow(34, 73, 0, QString());
    exec(gDB, "update IDGenerater set ID = 100 where TableName = 'SignalLamp'");
    std::unique_ptr<CrossWalkSignalLamp> older(NetworkStores(gDB, 0).signalStore().crossWalkLamp(33).recorded());
    ASSERT_NE(older, nullptr);
    // The allocator row was set to 100 beforehand, so a value above 100 must be a newly drawn id
    // and cannot be the stored 33.
    EXPECT_GT(older->id, 100);
    EXPECT_EQ(older->trafficLightId, 7);
    EXPECT_EQ(older->phases, QList<SignalPhase*>{p72});
    EXPECT_EQ(p72->lsignalLampsId, QStringLiteral("5,%1").arg(older->id));
    std::unique_ptr<CrossWalkSignalLamp> olderEmpty(NetworkStores(gDB, 0).signalStore().crossWalkLamp(34).recorded());
    ASSERT_NE(olderEmpty, nullptr);
    // Each converted lamp draws an id of its own.
    EXPECT_NE(olderEmpty->id, older->id);
    EXPECT_EQ(p73->lsignalLampsId, QString::number(olderEmpty->id));

    // A lamp whose phase is not loaded, and a missing row, read as null.
    addRow(35, 999, 7, QStringLiteral("72"));
    // Phase 72 in the list is loaded, but that does not help: the row's own phase 999 decides
    // whether the lamp can be read.
    EXPECT_EQ(NetworkStores(gDB, 0).signalStore().crossWalkLamp(35).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).signalStore().crossWalkLamp(36).recorded(), nullptr);

    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 0).signalStore().crossWalkLampIds(ids).recorded());
    // Lamps 33 and 34 are still listed under their stored ids. The ids drawn during the conversion
    // exist only in the lamp objects and the phase lists, not in this table.
    EXPECT_EQ(ids, (QList<long>{32, 33, 34, 35}));
    // A failing id list is reported.
    DBTools::mlCallDbResult.clear();
    exec(gDB, "drop table CrossWalkTrafficLight");
    // Cleared first, so that the empty list below shows that the failed call added nothing.
    ids.clear();
    EXPECT_FALSE(NetworkStores(gDB, 0).signalStore().crossWalkLampIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
}

// Converting an older lamp draws an id and changes a phase in gNet, so a loader thread only reads
// the row. The lamp is put aside until completePendingLamps runs on the thread of gDB.
TEST_F(DbSignalsTest, OlderCrossWalkLampReadOnALoaderThreadWaitsForGdbThread)
{
    ASSERT_NE(loadController(7), nullptr);
    SignalPhase* p72 = gNet.getSignalPhaseById(72);
    // Its controller id is left at the default, so both rows written from this one object are read
    // back in the older form.
    CrossWalkSignalLamp stored;
    stored.id = 33;
    stored.signalPhase = p72;
    stored.crossWalkId = 40;
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertCrossWalkLamp(&stored, true).recorded());
    stored.id = 34;
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertCrossWalkLamp(&stored, true).recorded());
    exec(gDB, "update IDGenerater set ID = 100 where TableName = 'SignalLamp'");
    // Taken before the worker runs, to show later that the allocator row did not move.
    const int idRow = count("select ID from IDGenerater where TableName = 'SignalLamp'");

    // Filled by the worker and read here only after finish() has succeeded, so the two threads do
    // not touch these pointers at the same time.
    CrossWalkSignalLamp* kept = nullptr;
    CrossWalkSignalLamp* dropped = nullptr;
    auto* worker = new kovatest::WorkerThread([&] {
        // A Qt SQL connection may be used only in the thread that created it, so the worker opens
        // its own and removes it again before it ends.
        QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
        if (clone.isOpen()) {
            kept = NetworkStores(clone, 0).signalStore().crossWalkLamp(33).recorded();
            dropped = NetworkStores(clone, 0).signalStore().crossWalkLamp(34).recorded();
        }
        DBTools::removeThreadConnection(clone);
    });
    worker->start();
    ASSERT_TRUE(worker->finish(30000));
    delete worker;
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    // Takes over the lamp for the rest of the test, while the checks go on through the raw
    // pointer.
    std::unique_ptr<CrossWalkSignalLamp> owner(kept);
    // The worker drew no id: the lamp is as stored and the allocator untouched.
    EXPECT_EQ(kept->id, 33);
    // Without completion the lamp has no phase list yet, and the list of phase 72 still reads "5".
    EXPECT_TRUE(kept->phases.isEmpty());
    EXPECT_EQ(p72->lsignalLampsId, QStringLiteral("5"));
    EXPECT_EQ(count("select ID from IDGenerater where TableName = 'SignalLamp'"), idRow);

    // A lamp destroyed before completion is skipped.
    delete dropped;
    // Two lamps were waiting and one has been deleted, so the answer is 1. This store object is
    // not the one that read them: the waiting lamps are kept outside a single store.
    EXPECT_EQ(SignalStoreV5(gDB, 0, 5).completePendingLamps().recorded(), 1);
    EXPECT_GT(kept->id, 100);
    EXPECT_EQ(kept->trafficLightId, 7);
    EXPECT_EQ(kept->phases, QList<SignalPhase*>{p72});
    EXPECT_EQ(p72->lsignalLampsId, QStringLiteral("5,%1").arg(kept->id));
    // A completed lamp leaves the waiting list, so a second call finds nothing and cannot draw
    // another id for it.
    EXPECT_EQ(SignalStoreV5(gDB, 0, 5).completePendingLamps().recorded(), 0);
}

// A main line keeps its entries as a JSON array in one text column. The test first writes and
// reads entries through the store, then plants texts with plain SQL that the writer would not
// produce.
TEST_F(DbSignalsTest, MainLineRoundTripAndItsEdgeCases)
{
    TrafficLightMainline line;
    line.id = 4;
    line.name = QStringLiteral("干线");
    line.addMainlines({20, 2, 21, 22, 150, 160});
    // The distances -1 and 0 check that a negative value and a zero are stored like other numbers.
    line.addMainlines({30, 3, 31, 32, -1, 0});
    TrafficLightMainline empty;
    empty.id = 5;
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertMainline(&line, true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertMainline(&empty, true).recorded());
    // A null main line is accepted as nothing to write and answers true.
    EXPECT_TRUE(NetworkStores(gDB, 0).signalStore().insertMainline(nullptr, true).recorded());
    EXPECT_EQ(scalar(gDB, "select Mainlines from SignalMainLine where SignalMainLineId = 5").toString(),
              QStringLiteral("[]"));
    const QString stored = scalar(gDB, "select Mainlines from SignalMainLine where SignalMainLineId = 4").toString();
    // The JSON is written in compact form, without blanks between its parts.
    EXPECT_FALSE(stored.contains(QLatin1Char(' ')));
    EXPECT_TRUE(stored.contains(QStringLiteral("\"SignalPhaseId_2\":22")));
    // The same id twice is a failed statement, rolled back.
    DBTools::mlCallDbResult.clear();
    EXPECT_FALSE(NetworkStores(gDB, 0).signalStore().insertMainline(&line, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(noTransactionLeftOpen());

    std::unique_ptr<TrafficLightMainline> read(NetworkStores(gDB, 0).signalStore().mainline(4).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, 4);
    EXPECT_EQ(read->name, line.name);
    // Fatal, because the loop below indexes both lists up to 2.
    ASSERT_EQ(read->mainlines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The entries are pointers to separate objects in each list, so they are compared field by
        // field.
        const Mainline* a = line.mainlines.at(i);
        const Mainline* b = read->mainlines.at(i);
        EXPECT_EQ(b->SignalPlanId, a->SignalPlanId);
        EXPECT_EQ(b->TrafficLightId, a->TrafficLightId);
        EXPECT_EQ(b->SignalPhaseId, a->SignalPhaseId);
        EXPECT_EQ(b->SignalPhaseId_2, a->SignalPhaseId_2);
        EXPECT_EQ(b->distance, a->distance);
        EXPECT_EQ(b->distance_2, a->distance_2);
    }

    // Distances are truncated; elements that are not objects are skipped; a text that
    // is no array gives no entries; a missing row an empty record.
    exec(gDB, "insert into SignalMainLine(SignalMainLineId, name, Mainlines) values(6, 'm', "
              "'[{\"distance\":12.9,\"distance_2\":-3.7,\"SignalPlanId\":1,\"TrafficLightId\":2,"
              "\"SignalPhaseId\":3,\"SignalPhaseId_2\":4}, 5, \"x\"]')");
    exec(gDB, "insert into SignalMainLine(SignalMainLineId, name, Mainlines) values(7, 'n', '{\"a\":1}')");
    std::unique_ptr<TrafficLightMainline> odd(NetworkStores(gDB, 0).signalStore().mainline(6).recorded());
    // The array holds three elements; the number 5 and the text "x" are passed over and only the
    // object becomes an entry.
    ASSERT_EQ(odd->mainlines.size(), 1);
    EXPECT_EQ(odd->mainlines.first()->distance, 12);
    // The cut goes towards zero: -3.7 becomes -3, where rounding down would give -4.
    EXPECT_EQ(odd->mainlines.first()->distance_2, -3);
    EXPECT_EQ(odd->mainlines.first()->SignalPhaseId_2, 4);
    std::unique_ptr<TrafficLightMainline> notArray(NetworkStores(gDB, 0).signalStore().mainline(7).recorded());
    EXPECT_EQ(notArray->id, 7);
    EXPECT_TRUE(notArray->mainlines.isEmpty());
    std::unique_ptr<TrafficLightMainline> missing(NetworkStores(gDB, 0).signalStore().mainline(8).recorded());
    // Unlike the lamp readers, this one returns an object even when the row is missing, so a
    // caller has to look at the id, which is 0, and not at the pointer.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->id, 0);
    EXPECT_TRUE(missing->name.isEmpty());
    EXPECT_TRUE(missing->mainlines.isEmpty());

    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 0).signalStore().mainlineIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{4, 5, 6, 7}));
}

// A stored group has a cycle, a time window and phases but no controller. Reading it builds a
// controller and one plan with newly drawn ids, while the phases keep theirs.
TEST_F(DbSignalsTest, SignalGroupBecomesAControllerWithOnePlan)
{
    // The colour column holds words as the vocabulary translates them, so the rows are written
    // with the translated forms and the reader turns them back.
    const QString red = gSpecialWords.trZhToEn(QStringLiteral("红"));
    const QString green = gSpecialWords.trZhToEn(QStringLiteral("绿"));
    exec(gDB, "insert into SignalGroup(signalGroupID, name, timeLength, startTime, endTime) "
              "values(3, '老信号组', 90, 0, 7200)");
    exec(gDB, "insert into SignalGroup(signalGroupID, name, timeLength, startTime, endTime) "
              "values(4, 'late', 80, 4000, 7200)");
    exec(gDB, "insert into SignalPhase(signalPhaseID, signalGroupID, serialNumber, name) values(301, 3, 1, 'a')");
    exec(gDB, "insert into SignalPhase(signalPhaseID, signalGroupID, serialNumber, name) values(302, 3, 2, 'b')");
    // Step 2 is inserted before step 1, so the order checked below must come from serialNumber and
    // not from the order of insertion.
    exec(gDB, QStringLiteral("insert into SignalColor(signalPhaseID, serialNumber, color, timeLength) "
                             "values(301, 2, '%1', 40), (301, 1, '%2', 50)")
                  .arg(red, green));
    QList<long> groups;
    EXPECT_TRUE(NetworkStores(gDB, 0).signalStore().groupIds(groups).recorded());
    EXPECT_EQ(groups, (QList<long>{3, 4}));

    SignalController* converted = NetworkStores(gDB, 0).signalStore().group(3).recorded();
    ASSERT_NE(converted, nullptr);
    // The controller is named after its new id; the group's own name goes to the plan.
    EXPECT_EQ(converted->mName, QString::number(converted->mId));
    ASSERT_EQ(converted->plans().size(), 1);
    const SignalPlan* plan = converted->plans().first();
    EXPECT_NE(plan->mId, 0);
    EXPECT_EQ(plan->mName, QStringLiteral("老信号组"));
    EXPECT_EQ(plan->cycle(), 90);
    EXPECT_EQ(plan->startTime(), 0);
    EXPECT_EQ(plan->endTime(), 7200);
    EXPECT_EQ(plan->phasedifference(), 0);
    EXPECT_EQ(plan->trafficLightId, converted->mId);
    ASSERT_EQ(plan->phaseList().size(), 2);
    EXPECT_EQ(plan->phaseList()[0]->mId, 301);
    EXPECT_EQ(plan->phaseList()[0]->phaseNumber, 1);
    EXPECT_EQ(plan->phaseList()[1]->phaseNumber, 2);
    const QList<Online::ColorInterval> colors = plan->phaseList()[0]->listColor();
    ASSERT_EQ(colors.size(), 2);
    // Serial number 1 is the green step of 50, followed by red with 40; together they fill the
    // cycle of 90.
    EXPECT_EQ(colors[0].color, gSpecialWords.trEnToZh(green));
    EXPECT_EQ(colors[0].interval, 50);
    EXPECT_EQ(colors[1].interval, 40);
    // With at least one phase the controller is entered in gNet under its new id, so it is not
    // destroyed here by hand.
    EXPECT_EQ(gNet.mhSignalController.value(converted->mId), converted);

    // A group starting after the default end keeps its window; each conversion takes new ids.
    SignalController* late = NetworkStores(gDB, 0).signalStore().group(4).recorded();
    ASSERT_NE(late, nullptr);
    EXPECT_NE(late->mId, converted->mId);
    // The default window runs from 0 to 3600, as the missing group below shows. A start of 4000
    // lies beyond that end and must still be taken over unchanged.
    EXPECT_EQ(late->plans().first()->startTime(), 4000);
    EXPECT_EQ(late->plans().first()->endTime(), 7200);
    EXPECT_FALSE(gNet.mhSignalController.contains(late->mId)); // no phase, not entered
    // This controller is not in gNet's table, so the test has to free it itself.
    destroyController(late);

    // A missing group: the default plan, not entered either.
    SignalController* missing = NetworkStores(gDB, 0).signalStore().group(9).recorded();
    // A missing group is not answered with null: the result is a controller whose single plan has
    // the default cycle 60 and window 0 to 3600.
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(missing->plans().size(), 1);
    EXPECT_EQ(missing->plans().first()->cycle(), 60);
    EXPECT_EQ(missing->plans().first()->startTime(), 0);
    EXPECT_EQ(missing->plans().first()->endTime(), 3600);
    EXPECT_FALSE(gNet.mhSignalController.contains(missing->mId));
    destroyController(missing);
}

// Unlike the older crosswalk lamps, a group is converted on the loader thread at once. The second
// half removes the allocator table and checks that the user is told.
TEST_F(DbSignalsTest, SignalGroupOnALoaderThreadAndAFailedAllocation)
{
    exec(gDB, "insert into SignalGroup(signalGroupID, name, timeLength, startTime, endTime) "
              "values(3, 'g', 90, 0, 7200)");
    exec(gDB, "insert into SignalPhase(signalPhaseID, signalGroupID, serialNumber, name) values(301, 3, 1, 'a')");
    // Collects the dialog requests, so the test can count and compare them.
    SignalDialogRecorder dialogs;

    // A loader thread draws the ids through its own connection to the same database.
    SignalController* threaded = nullptr;
    auto* worker = new kovatest::WorkerThread([&] {
        QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
        if (clone.isOpen())
            threaded = NetworkStores(clone, 0).signalStore().group(3).recorded();
        DBTools::removeThreadConnection(clone);
    });
    worker->start();
    ASSERT_TRUE(worker->finish(30000));
    delete worker;
    ASSERT_NE(threaded, nullptr);
    EXPECT_TRUE(dialogs.requests().isEmpty());
    long next = 0;
    // Drawing on gDB gives an id above the one the worker used, so both connections count in the
    // same allocator row and cannot hand out the same id.
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("TrafficLight"), next).recorded());
    EXPECT_GT(next, threaded->mId);

    // Without an allocator the conversion is refused and said so.
    exec(gDB, "drop table IDGenerater");
    // Emptied along with the dropped table, so that nothing kept in these two containers plays a
    // part in the refusal below.
    DBTools::mhId.clear();
    DBTools::mhNetMaxId.clear();
    EXPECT_EQ(NetworkStores(gDB, 0).signalStore().group(3).recorded(), nullptr);
    const QList<KovaDialogRequest> requests = dialogs.requests();
    // Exactly one message is expected for the whole conversion, and the fatal check guards the
    // first() calls that follow.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, KovaDialogRequest::Critical);
    EXPECT_EQ(requests.first().title, QObject::tr("错误信息"));
    EXPECT_EQ(requests.first().text, QObject::tr("在获取获取信号机ID时发生错误！"));
}

// The schema-3 template (English stored words) holds the same signal tables: the same
// round trip, colour words stored as the vocabulary writes them and read back unchanged.
TEST_F(DbSignalsTest, RoundTripOnTheInternationalTemplate)
{
    // The order matters: Qt wants no QSqlDatabase handle left when a connection is removed, so gDB
    // is closed and reset first. Only then is the default connection name free for the next file.
    gDB.close();
    gDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    const QString path = kovatest::tempRoot() + QStringLiteral("/signals3.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::International), path, &error))
        << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    // Makes sure that the rest really runs against schema 3 and not against the file opened in
    // SetUp.
    ASSERT_EQ(DBTools::selectDbVersion(gDB), 3);

    std::unique_ptr<SignalController, void (*)(SignalController*)> written(makeSignalController(7), destroyController);
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertController(written.get(), true).recorded());
    EXPECT_EQ(scalar(gDB, "select color from SignalColor where signalPhaseID = 72 and serialNumber = 1").toString(),
              gSpecialWords.trZhToEn(QStringLiteral("绿")));
    SignalController* readController = NetworkStores(gDB, 0).signalStore().controller(7).recorded();
    ASSERT_NE(readController, nullptr);
    // Both controllers are alive at this point: the written one is held by the unique_ptr, the
    // read one is a separate object built from the rows.
    expectSameController(*written, *readController);

    addLaneRow(501);
    SignalLamp lamp;
    lamp.signalLampID = 11;
    lamp.signalPhase = gNet.getSignalPhaseById(72);
    lamp.phases = {lamp.signalPhase};
    lamp.TrafficLightId = 7;
    lamp.laneID = 501;
    ASSERT_TRUE(NetworkStores(gDB, 0).signalStore().insertLamp(&lamp, true).recorded());
    std::unique_ptr<SignalLamp> read(NetworkStores(gDB, 0).signalStore().lamp(11).recorded());
    ASSERT_NE(read, nullptr);
    // This compares pointers: the reader must find the phase objects already loaded in gNet and
    // not create copies.
    EXPECT_EQ(read->phases, lamp.phases);
}

// A schema-6 file is served by the multi-network layer (the group conversion gives null
// there); main lines keep their own statements and carry the network id.
TEST_F(DbSignalsTest, MultiNetworkFileIsHandedOver)
{
    gDB.close();
    gDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    const QString path = kovatest::tempRoot() + QStringLiteral("/signals6.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    // Network 3 gets group 30 and network 4 gets group 40, so a list that ignored the network
    // would show both.
    for (long net : {3, 4}) {
        exec(gDB, QStringLiteral("insert into SignalGroup(NetId, signalGroupID, name, timeLength, startTime, "
                                 "endTime) values(%1, %2, 'g', 90, 0, 3600)")
                      .arg(net)
                      .arg(net * 10));
    }
    QList<long> groups;
    EXPECT_TRUE(NetworkStores(gDB, 3).signalStore().groupIds(groups).recorded());
    EXPECT_EQ(groups, QList<long>{30});
    EXPECT_EQ(NetworkStores(gDB, 3).signalStore().group(30).recorded(), nullptr);

    // Creates the table when the template has none, with the netId column that the checks below
    // depend on.
    if (!DBTools::hasTable(gDB, QStringLiteral("SignalMainLine"))) {
        exec(gDB, "CREATE TABLE SignalMainLine (SignalMainLineId INTEGER, name VARCHAR(32) NOT NULL, "
                  "Mainlines VARCHAR(102400), netId Bigint not null default 0)");
    }
    TrafficLightMainline line;
    line.id = 4;
    line.addMainlines({20, 2, 21, 22, 150, 160});
    ASSERT_TRUE(NetworkStores(gDB, 3).signalStore().insertMainline(&line, true).recorded());
    // The same object is stored again under a new id, this time through the store of network 4.
    line.id = 5;
    ASSERT_TRUE(NetworkStores(gDB, 4).signalStore().insertMainline(&line, true).recorded());
    EXPECT_EQ(count("select netId from SignalMainLine where SignalMainLineId = 4"), 3);
    QList<long> lines;
    EXPECT_TRUE(NetworkStores(gDB, 4).signalStore().mainlineIds(lines).recorded());
    EXPECT_EQ(lines, QList<long>{5});
    std::unique_ptr<TrafficLightMainline> other(NetworkStores(gDB, 4).signalStore().mainline(4).recorded());
    EXPECT_EQ(other->id, 0);
}

// A store call answers the failures of its statements with its value and records them nowhere
// else: the failure list sees them only when the caller hands them on, in the order they came.
TEST_F(DbSignalsTest, StoreCallAnswersItsFailuresAndRecordsNothingElsewhere)
{
    TrafficLightMainline line;
    line.id = 4;
    line.addMainlines({20, 2, 21, 22, 150, 160});
    NetworkStores stores(gDB, 0);
    EXPECT_FALSE(stores.multiNet());
    // Asks failed() and not recorded(), which looks at the reply without handing anything on. This
    // first row makes the later inserts of the same id fail.
    ASSERT_FALSE(stores.signalStore().insertMainline(&line, true).failed());
    DBTools::mlCallDbResult.clear();

    // The reply is kept in a variable, because it carries both the value and the failures until
    // the caller decides what to do with them.
    const StoreReply<bool> refused = stores.signalStore().insertMainline(&line, true);
    EXPECT_FALSE(refused.value());
    ASSERT_TRUE(refused.failed());
    EXPECT_FALSE(refused.failures().first().statement.isEmpty());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(noTransactionLeftOpen());

    // Handing the reply on returns the same false as value() and appends its failures to the list,
    // which was empty until now.
    EXPECT_FALSE(refused.recorded());
    ASSERT_EQ(DBTools::mlCallDbResult.size(), refused.failures().size());
    EXPECT_EQ(DBTools::mlCallDbResult.first().errorText, refused.failures().first().errorText);

    // A call inside a thread's diversion of the list answers the same way; handed on, its
    // failures go to that diversion.
    QList<CallDbResult> diverted;
    {
        // While this object lives, failures recorded on this thread go to the local list; the
        // inner block ends the diversion before the final checks.
        DbFailureList::Diversion diversion(diverted);
        const StoreReply<bool> again = stores.signalStore().insertMainline(&line, true);
        EXPECT_TRUE(again.failed());
        // Still empty although the insert has failed: the diversion receives nothing until
        // recorded() is called.
        EXPECT_TRUE(diverted.isEmpty());
        again.recorded();
    }
    EXPECT_FALSE(diverted.isEmpty());
    // The size is unchanged since the first hand-over, so the diverted failures did not reach the
    // shared list as well.
    EXPECT_EQ(DBTools::mlCallDbResult.size(), refused.failures().size());
}

} // namespace dbsignals
