// The toll plaza's toll lanes and toll decision points saved with the network (inside one
// transaction, as the saver does), read back as a reopened network would, and compared; a save
// that fails midway leaves the rows of the previous save; stored rows whose road or toll lane is
// gone are skipped and the rest loads.
#include <QSqlQuery>

#include "TollPlazaFixture.h"
#include "TollStationModelNet.h"

namespace toll_persistence_test {
using namespace tolltest;

// Compares the toll data in memory before a save with what a load brings back. Tests fill the
// global stores through addTollLane() and addDecisionPoint(), take value snapshots with lanes()
// and decisionPoints(), then call save() and reopen() and compare. save() wraps the model's
// writeTo() in one transaction, so a refused insert has to undo the rows written before it. Some
// tests change the database by SQL between the steps, to make a write fail or to leave a row
// pointing at a road that does not exist.
class TollPersistenceTest : public TollPlazaFixture
{
protected:
    // Saves the model's data as the saver does; false when the save failed (rolled back).
    bool save()
    {
        if (!gDB.transaction())
            return false;
        // A model object made on the spot is enough, because the data to write is in the global
        // stores and not in the model.
        TollStationModelNet model;
        const bool ok = model.writeTo(gDB);
        // The comma expression rolls back and then yields false, whatever the rollback returns.
        // After a good write the result is that of the commit.
        return ok ? gDB.commit() : (gDB.rollback(), false);
    }
    // Forgets everything and reads it back from the file.
    void reopen()
    {
        TollStationModelNet model;
        ASSERT_TRUE(model.loadFrom(gDB));
    }
    static bool exec(const QString& statement)
    {
        QSqlQuery query(gDB);
        return query.exec(statement);
    }

    // Makes and registers a decision point with one route for each toll lane. Ids are derived from
    // the point's: point 5 with toll lane 7 gets route 507 and vehicle distribution 50. The list
    // must not be empty, because the ETC entry uses its first toll lane.
    std::shared_ptr<TollDecisionPoint> addDecisionPoint(qint64 id, const QList<qint64>& tollLanes)
    {
        auto point = std::make_shared<TollDecisionPoint>();
        point->id = id;
        // The quotation marks would end a string literal pasted into an SQL statement, so they
        // also test how the name is passed to the database.
        point->name = QStringLiteral("before the plaza 'north'");
        point->linkID = approach()->id();
        point->location = 50.25;
        for (qint64 lane : tollLanes) {
            auto routing = std::make_shared<TollRouting>();
            routing->id = id * 100 + lane;
            routing->tollDeciPointID = id;
            routing->tollLaneID = lane;
            routing->proportion = 0.5;
            auto link = std::make_shared<TollRoutingLink>();
            *link = {routing->id, approach()->id(), 1, 1};
            // The last number is 1 for the first link and 2 for the second, so links that come
            // back in another order would show.
            routing->links = {link,
                              std::make_shared<TollRoutingLink>(TollRoutingLink{routing->id, plaza()->id(), 1, 2})};
            // The connector and lane ids are fixed numbers that are not looked up in the network;
            // they only have to come back unchanged.
            routing->laneConnectors = {
                std::make_shared<TollRoutingLaneConnector>(TollRoutingLaneConnector{routing->id, 9, 11, 12})};
            point->routings.append(routing);
        }
        StaticPathVehicleDis dis;
        dis.id = id * 10;
        dis.tollDeciPointID = id;
        dis.startTime = 100;
        dis.endTime = 200;
        dis.vehicleCode = 1;
        for (qint64 lane : tollLanes)
            dis.details.append({dis.id, id * 100 + lane, 1, lane, 0.25});
        point->vehicleDisList = {dis};
        point->etcConfigs = {{id, 0, 100, 200, id * 100 + tollLanes.first(), 1, tollLanes.first(), 0.8}};
        TollDecisionPoints::registerPoint(point);
        return point;
    }

    // A plain copy of a toll lane's values, so a snapshot stays as it was when the store is loaded
    // anew. Numbers are compared exactly, without a tolerance.
    struct LaneView
    {
        qint64 id, road, laneId, disId, start, end;
        int laneNumber;
        double location, length;
        QList<QVector<double>> points; // type, location, length, service set, enabled
        bool operator==(const LaneView& o) const
        {
            return id == o.id && road == o.road && laneId == o.laneId && disId == o.disId && start == o.start &&
                   end == o.end && laneNumber == o.laneNumber && location == o.location && length == o.length &&
                   points == o.points;
        }
    };
    static QList<LaneView> lanes()
    {
        QList<LaneView> out;
        for (const auto& l : TollStations::allTollLanes()) {
            LaneView v{l->ID,        l->roadID,     l->laneID,   l->limitSpeedDisId, l->startSimSec,
                       l->endSimSec, l->laneNumber, l->location, l->length,          {}};
            for (const auto& p : l->tollPoints)
                v.points.append(
                    {double(p->tollType), p->location, p->length, double(p->timeDisId), double(p->enabled)});
            out.append(v);
        }
        // Sorted by id, so the order in which the store hands out toll lanes does not affect the
        // comparison.
        std::sort(out.begin(), out.end(), [](const LaneView& a, const LaneView& b) { return a.id < b.id; });
        return out;
    }
    // Puts a decision point and its lists into one string, so a failed comparison prints the
    // values that differ. The lists are taken in their stored order, so a changed order counts as
    // a difference. arg() writes a double with six significant digits, which is the precision of
    // this comparison.
    static QString describe(const TollDecisionPoint& p)
    {
        QString s = QStringLiteral("%1|%2|%3|%4").arg(p.id).arg(p.name).arg(p.linkID).arg(p.location);
        for (const auto& r : p.routings) {
            s += QStringLiteral(" R%1,%2,%3,%4").arg(r->id).arg(r->tollLaneID).arg(r->tollStationID).arg(r->proportion);
            for (const auto& l : r->links)
                s += QStringLiteral(" L%1,%2,%3").arg(l->linkID).arg(l->num1).arg(l->num2);
            for (const auto& c : r->laneConnectors)
                s += QStringLiteral(" C%1,%2,%3").arg(c->connID).arg(c->laneID1).arg(c->laneID2);
        }
        for (const auto& v : p.vehicleDisList) {
            s += QStringLiteral(" V%1,%2,%3,%4,%5")
                     .arg(v.id)
                     .arg(v.routingID)
                     .arg(v.startTime)
                     .arg(v.endTime)
                     .arg(v.vehicleCode);
            for (const auto& d : v.details)
                s += QStringLiteral(" D%1,%2,%3").arg(d.tollRoutingID).arg(d.tollLaneID).arg(d.prop);
        }
        for (const auto& e : p.etcConfigs)
            s += QStringLiteral(" E%1,%2,%3,%4,%5")
                     .arg(e.routingID)
                     .arg(e.startTime)
                     .arg(e.endTime)
                     .arg(e.tollLaneID)
                     .arg(e.etcRatio);
        return s;
    }
    static QStringList decisionPoints()
    {
        QStringList out;
        for (const auto& p : tollDecisionStore().points)
            out.append(describe(*p));
        // Sorted as text, which is enough because both sides of a comparison are sorted the same
        // way.
        out.sort();
        return out;
    }
};

TEST_F(TollPersistenceTest, SavedTollLanesAndDecisionPointsReopenUnchanged)
{
    const auto manual = addTollLane(0, TollType::Manual);
    const auto etc = addTollLane(2, TollType::Electronic);
    etc->startSimSec = 60;
    etc->endSimSec = 3600;
    etc->location = 301.234567; // bound, not formatted: every digit comes back
    // A copy of the first point, so the changes below leave the original alone. It gets its own
    // number, and its identity is reset so that it does not share the first point's.
    auto second = QSharedPointer<TollPoint>::create(*etc->tollPoints.first());
    second->ID = 2;
    second->identity = 0;
    second->location = kPointStart + 10;
    second->tollType = TollType::Both;
    etc->tollPoints.append(second);
    addDecisionPoint(5, {manual->ID, etc->ID});

    // Both snapshots are taken before the save, because reopen() replaces what the stores hold.
    const QList<LaneView> savedLanes = lanes();
    const QStringList savedPoints = decisionPoints();
    ASSERT_TRUE(save());
    reopen();
    EXPECT_TRUE(lanes() == savedLanes);
    EXPECT_EQ(decisionPoints(), savedPoints);

    // A second save of the same data changes nothing.
    ASSERT_TRUE(save());
    reopen();
    EXPECT_EQ(decisionPoints(), savedPoints);
    EXPECT_TRUE(lanes() == savedLanes);
}

TEST_F(TollPersistenceTest, AFailedSaveLeavesThePreviousRows)
{
    const auto manual = addTollLane(0, TollType::Manual);
    addDecisionPoint(5, {manual->ID});
    ASSERT_TRUE(save());
    const QStringList before = decisionPoints();

    // Two changes are pending when the save fails, a new toll lane and a new name; neither may
    // reach the file.
    addTollLane(1, TollType::Electronic);
    tollDecisionStore().points.value(5)->name = QStringLiteral("renamed");
    // Only inserts into the route table are refused, so writes to other tables can already have
    // succeeded when the save fails and must be rolled back.
    ASSERT_TRUE(exec(QStringLiteral(
        "create trigger refuse_routes before insert on TollRouting begin select raise(abort, 'refused'); end")));
    EXPECT_FALSE(save());
    ASSERT_TRUE(exec(QStringLiteral("drop trigger refuse_routes")));

    // Memory still holds the refused changes, so only a fresh load shows what the file kept.
    reopen();
    EXPECT_EQ(decisionPoints(), before);
    EXPECT_EQ(lanes().size(), 1) << "neither the new toll lane nor the renamed point was kept";
}

TEST_F(TollPersistenceTest, RemovedDecisionPointRowsGoAtTheSaveUnlessRestored)
{
    const auto manual = addTollLane(0, TollType::Manual);
    addDecisionPoint(5, {manual->ID});
    // The returned pointer keeps the point alive after it is unregistered, so that it can be
    // restored.
    const auto kept = addDecisionPoint(6, {manual->ID});
    ASSERT_TRUE(save());

    ASSERT_TRUE(TollDecisionPoints::unregisterPoint(5));
    ASSERT_TRUE(TollDecisionPoints::unregisterPoint(6));
    // Restoring must also withdraw the pending removal, or the save would delete the rows of point
    // 6 along with those of point 5.
    TollDecisionPoints::restorePoint(kept); // undone before the save
    ASSERT_TRUE(save());
    reopen();
    EXPECT_FALSE(tollDecisionStore().points.contains(5));
    EXPECT_TRUE(tollDecisionStore().points.contains(6));
    // The table is asked directly, because route rows left behind without their point would not
    // show among the loaded points.
    QSqlQuery rows(gDB);
    ASSERT_TRUE(rows.exec(QStringLiteral("select count(*) from TollRouting where tollDeciPointID = 5")) && rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0);
}

TEST_F(TollPersistenceTest, RowsWhoseRoadOrTollLaneIsGoneAreSkipped)
{
    const auto manual = addTollLane(0, TollType::Manual);
    const auto etc = addTollLane(2, TollType::Electronic);
    addDecisionPoint(5, {manual->ID, etc->ID});
    // Changed after registration, which still reaches the save because the store shares this
    // object. The point is therefore written with the unknown link and dropped only at the load.
    addDecisionPoint(6, {manual->ID})->linkID = 987654; // on a link the network lacks
    ASSERT_TRUE(save());
    // Changed in the file only, after the save, so the toll lane in memory was valid when it was
    // written.
    ASSERT_TRUE(exec(QStringLiteral("update TollLane set roadID = 987654 where ID = %1").arg(etc->ID)));

    reopen();
    ASSERT_EQ(lanes().size(), 1);
    EXPECT_EQ(lanes().first().id, manual->ID);
    // Point 6 goes because of its link, while point 5 stays although one of its two toll lanes is
    // gone.
    ASSERT_EQ(tollDecisionStore().points.size(), 1);
    const auto point = tollDecisionStore().points.value(5);
    ASSERT_TRUE(point);
    ASSERT_EQ(point->routings.size(), 1) << "the route to the skipped toll lane is dropped";
    EXPECT_EQ(point->routings.first()->tollLaneID, manual->ID);
}

} // namespace toll_persistence_test
