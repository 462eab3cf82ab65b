// The toll decision point tool, its creation window and the decision point dialog along the
// user's path: a right click on the approach names and places a point (one per link), the dialog
// edits the ETC shares and vehicle-type shares of the pseudo path on a copy written back at OK,
// refuses duplicate vehicle types with one box, and the save and a reopen keep the settings; the
// static paths of the network's own route decision points with their flow intervals; the point's
// plug-in view of the same settings.
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cmath>

#include "DBTools.h"

#include "IDecisionPoint.h"
#include "IRouting.h"
#include "ITollRouting.h"
#include "IdTable.h"
#include "NetInterface.h"
#include "OneOper.h"
#include "TollDeciEditors.h"
#include "TollDeciTableModels.h"
#include "TollEditingFixture.h"
#include "TollMapTools.h"
#include "TollStaticPaths.h"

namespace toll_decision_editing_test {
using namespace tolltest;

// Drives the toll decision point tool, its dialog and its scene item with synthesized clicks and
// model edits, then follows the settings outwards. Edits stay in the dialog's copy until btnSave
// is clicked, which puts them in the item's record; from there they are read through the plug-in
// view and, after saveAndReopen, from the store. Most tests start from plazaWithRoutes, whose four
// lanes fix the default shares they expect. After a reopen the record or item is looked up again
// instead of using the earlier one.
class TollDecisionEditing : public TollEditingFixture
{
protected:
    void SetUp() override
    {
        TollEditingFixture::SetUp();
        // Built after the base set-up and released before the base tear-down, so the view and the
        // network interface outlive the tool.
        mTool = std::make_unique<GMapToolEditPoint>();
    }
    void TearDown() override
    {
        // The base class makes the same check, but by then mTool has been destroyed. Taking the
        // tool off here keeps the view from being left with a deleted one.
        if (mView->mapTool())
            mView->unsetMapTool(mView->mapTool());
        mTool.reset();
        TollEditingFixture::TearDown();
    }
    // Four toll lanes across the plaza (manual, manual, ETC, both) and a decision point on the
    // approach with a toll route to each, saved and reopened so that they have items.
    GTollDecisionPoint* plazaWithRoutes()
    {
        // The tests depend on this order of types. It gives rows 0 to 3 of the ETC table the
        // default shares 0, 0, 1 and 0.5, and row 3, the lane for both kinds, is the one whose
        // share they edit.
        for (int i = 0; i < 4; ++i)
            addTollLane(i, i < 2 ? TollType::Manual : i == 2 ? TollType::Electronic : TollType::Both);
        saveAndReopen();
        ITollDecisionPoint* point = net()->createTollDecisionPoint(approach(), 50, QStringLiteral("choice"));
        EXPECT_TRUE(point);
        for (ITollLane* lane : net()->tollLanes())
            EXPECT_TRUE(net()->createTollRouting(point, lane));
        // Null when the point could not be made or is of another class, which is why each caller
        // asserts the result before using it.
        return dynamic_cast<GTollDecisionPoint*>(point);
    }

    std::unique_ptr<GMapToolEditPoint> mTool;
};

TEST_F(TollDecisionEditing, ARightClickNamesAndPlacesOnePointPerLinkKeptBySaveAndReopen)
{
    TollDeciCreateEditor* creator = mTool->editor();
    rightClick(*mTool, onLane(approach(), 0, 60));
    ASSERT_TRUE(creator->isVisible());
    // The id is already shown while the store is still empty. It serves below as the key of the
    // stored point and as the number in its default name.
    const QString id = creator->findChild<QLineEdit*>(QStringLiteral("edtDeciPointID"))->text();
    ASSERT_GT(id.toLongLong(), 0);
    EXPECT_EQ(creator->findChild<QLineEdit*>(QStringLiteral("edtDeciPointName"))->text(),
              QStringLiteral("收费决策点%1").arg(id));
    EXPECT_TRUE(tollDecisionStore().points.isEmpty()) << "nothing before OK";
    creator->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_FALSE(creator->isVisible());
    ASSERT_EQ(tollDecisionStore().points.size(), 1);
    const auto point = tollDecisionStore().points.value(id.toLongLong());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->linkID, approach()->id());
    // The click was at 60 m along a lane, while the stored location is measured for the link,
    // hence the half metre of tolerance.
    EXPECT_NEAR(point->location, 60, 0.5);
    ASSERT_EQ(sceneItems<GTollDecisionPoint>().size(), 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("新建收费决策点"));
    // While the tool is the view's, the arrow is 12 m, else 4 m.
    const double small = QLineF(point->x, point->y, sceneItems<GTollDecisionPoint>().first()->polygon().at(1).x(),
                                sceneItems<GTollDecisionPoint>().first()->polygon().at(1).y())
                             .length();
    mView->setMapTool(mTool.get());
    const double large = QLineF(point->x, point->y, sceneItems<GTollDecisionPoint>().first()->polygon().at(1).x(),
                                sceneItems<GTollDecisionPoint>().first()->polygon().at(1).y())
                             .length();
    // The expected ratio is 12 / 4 = 3. Asking for more than 2.5 leaves room for inexact vertices,
    // and a ratio does not depend on the scene's unit.
    EXPECT_GT(large, 2.5 * small);

    // A second click on the same link does nothing, silently; the left button neither.
    rightClick(*mTool, onLane(approach(), 1, 120));
    EXPECT_FALSE(creator->isVisible());
    // The plaza link has no decision point yet, so the button is the one reason left for nothing
    // to open.
    mouse(*mTool, QEvent::MouseButtonRelease, onLane(plaza(), 0, 100), Qt::LeftButton);
    EXPECT_FALSE(creator->isVisible());
    EXPECT_TRUE(takeBoxes().isEmpty());

    saveAndReopen();
    ASSERT_EQ(tollDecisionStore().points.size(), 1);
    const auto back = tollDecisionStore().points.value(id.toLongLong());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("收费决策点%1").arg(id));
    // Far tighter than the tolerance for the click: a save and reopen must not shift the point.
    EXPECT_NEAR(back->location, point->location, 1e-6);
}

TEST_F(TollDecisionEditing, TheDialogEditsTheSharesOnACopyAndOkWritesThemForTheSave)
{
    GTollDecisionPoint* item = plazaWithRoutes();
    ASSERT_TRUE(item);
    TollDeciEditor editor;
    editor.openDecisionPoint(item);
    ASSERT_TRUE(editor.isVisible());
    const qint64 period = TollStaticPaths::simulationPeriod();
    // No static path here: the pseudo path "---" over the whole period with all four routes.
    EXPECT_EQ(editor.selectedPath(), 0);
    EXPECT_EQ(editor.pathModel()->index(0, 0).data().toString(), QStringLiteral("---"));
    EXPECT_EQ(editor.intervalModel()->index(0, 1).data().toLongLong(), period);
    ETCSetTableModel* etc = editor.etcModel();
    ASSERT_EQ(etc->rowCount(), 4);
    const double defaults[] = {0.0, 0.0, 1.0, 0.5}; // by the toll lanes' points
    for (int row = 0; row < 4; ++row)
        EXPECT_DOUBLE_EQ(etc->rows().at(row).etcRatio, defaults[row]) << row;
    EXPECT_EQ(etc->index(2, 3).data().toString(), QStringLiteral("ETC"));

    // Shares outside 0..1 cannot be entered.
    EXPECT_FALSE(etc->setData(etc->index(3, 4), 1.5, Qt::EditRole));
    EXPECT_FALSE(etc->setData(etc->index(3, 4), -0.1, Qt::EditRole));
    EXPECT_TRUE(etc->setData(etc->index(3, 4), 0.8, Qt::EditRole));
    // The new row starts with vehicle type 1 and a share of 1.0 for each lane, which is what the
    // untouched lane still holds after OK.
    editor.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    VeichleDisTableModel* vehicles = editor.vehicleModel();
    ASSERT_EQ(vehicles->rowCount(), 1);
    // One column for the vehicle type and one for each toll lane: 1 + 4 = 5. Column 1 thus belongs
    // to row 0 of the ETC table, and a share set there arrives in details.at(0).
    ASSERT_EQ(vehicles->columnCount(), 5);
    EXPECT_EQ(vehicles->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("收费车道编号%1").arg(etc->rows().at(0).tollLaneID));
    // Unlike the ETC shares, these may exceed 1: 3.0 is accepted beside lanes that keep 1.0.
    EXPECT_TRUE(vehicles->setData(vehicles->index(0, 1), 3.0, Qt::EditRole));
    editor.findChild<QLineEdit*>(QStringLiteral("edtDeciPointName"))->setText(QStringLiteral("renamed"));
    EXPECT_TRUE(item->record()->etcConfigs.isEmpty()) << "the item changes at OK only";
    editor.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_FALSE(editor.isVisible());

    // Taken by value, so the comparison after the reopen does not depend on the item still holding
    // this record.
    const TollDecisionPoint written = *item->record();
    EXPECT_EQ(written.name, QStringLiteral("renamed"));
    ASSERT_EQ(written.etcConfigs.size(), 4);
    EXPECT_DOUBLE_EQ(written.etcConfigs.at(3).etcRatio, 0.8);
    ASSERT_EQ(written.vehicleDisList.size(), 1);
    EXPECT_EQ(written.vehicleDisList.first().vehicleCode, 1);
    ASSERT_EQ(written.vehicleDisList.first().details.size(), 4);
    EXPECT_DOUBLE_EQ(written.vehicleDisList.first().details.at(0).prop, 3.0);
    EXPECT_DOUBLE_EQ(written.vehicleDisList.first().details.at(1).prop, 1.0);

    // The plug-in view: one entry without static path over (0, period) with the same shares.
    const auto infos = item->tollDisInfoList();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.first().pIRouting, nullptr);
    ASSERT_EQ(infos.first().disTollInfoList.size(), 1);
    const auto& interval = infos.first().disTollInfoList.first();
    EXPECT_EQ(interval.startTime, 0);
    EXPECT_EQ(interval.endTime, period);
    EXPECT_EQ(interval.ectTollInfoList.size(), 4);
    ASSERT_EQ(interval.vehicleDisInfoList.size(), 1);
    EXPECT_DOUBLE_EQ(interval.vehicleDisInfoList.first().list.at(0).prop, 3.0);

    saveAndReopen();
    const auto back = tollDecisionStore().points.value(written.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("renamed"));
    ASSERT_EQ(back->etcConfigs.size(), 4);
    ASSERT_EQ(back->vehicleDisList.size(), 1);
    EXPECT_EQ(back->vehicleDisList.first().details.size(), 4);
    // Found by toll lane id, because the order in which rows are read back is not relied on. If no
    // row matches, the share stays 0 and the check below fails.
    double share = 0;
    for (const auto& e : back->etcConfigs)
        if (e.tollLaneID == written.etcConfigs.at(3).tollLaneID)
            share = e.etcRatio;
    EXPECT_DOUBLE_EQ(share, 0.8);
}

TEST_F(TollDecisionEditing, DuplicateVehicleTypesAreRefusedWithOneBoxAndCancelChangesNothing)
{
    GTollDecisionPoint* item = plazaWithRoutes();
    ASSERT_TRUE(item);
    const qint64 period = TollStaticPaths::simulationPeriod();
    TollDeciEditor editor;
    editor.openDecisionPoint(item);
    auto* add = editor.findChild<QPushButton*>(QStringLiteral("btnAdd"));
    add->click();
    add->click(); // two rows of vehicle type 1
    editor.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    const QStringList boxes = takeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    // The message names path 0 and the interval from 0 to the period, as the two rows belong to
    // the pseudo path.
    EXPECT_EQ(boxes.first(),
              QStringLiteral("静态路径【0】时间段【0-%1】在车型对车道选择的分布中:存在重复车型的设置，请修改后尝试。")
                  .arg(period));
    // A refusal leaves the window open with its edits and writes nothing to the record, so the
    // user can correct the row and press OK again.
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(item->record()->vehicleDisList.isEmpty());

    // The second row takes another vehicle type: accepted.
    editor.vehicleModel()->setData(editor.vehicleModel()->index(1, 0), 2, Qt::EditRole);
    // Saved from the same window as before: changing one cell of the refused table is enough.
    editor.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(item->record()->vehicleDisList.size(), 2);

    // Deleting the last rows of the interval and pressing OK removes its distributions.
    TollDeciEditor again;
    again.openDecisionPoint(item);
    ASSERT_EQ(again.vehicleModel()->rowCount(), 2);
    auto* tables = again.findChild<QTableView*>(QStringLiteral("tabViewVeichleDis"));
    auto* del = again.findChild<QPushButton*>(QStringLiteral("btnDel"));
    for (int i = 0; i < 2; ++i) {
        // The button deletes the current row. Row 0 is picked both times, since the remaining row
        // moves up after the first deletion; row 1 would no longer exist.
        tables->setCurrentIndex(again.vehicleModel()->index(0, 1));
        del->click();
    }
    EXPECT_EQ(item->record()->vehicleDisList.size(), 2) << "not before OK";
    again.closeWindow();
    EXPECT_EQ(item->record()->vehicleDisList.size(), 2) << "cancelled";
    TollDeciEditor third;
    // The cancelled window changed its own copy, so this one starts from the record and shows the
    // two rows again.
    third.openDecisionPoint(item);
    for (int i = 0; i < 2; ++i) {
        third.findChild<QTableView*>(QStringLiteral("tabViewVeichleDis"))
            ->setCurrentIndex(third.vehicleModel()->index(0, 1));
        third.findChild<QPushButton*>(QStringLiteral("btnDel"))->click();
    }
    third.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_TRUE(item->record()->vehicleDisList.isEmpty());
}

TEST_F(TollDecisionEditing, StaticPathsOfTheNetworksRoutesCarryTheirFlowIntervalsAndKeepTheSharesApart)
{
    GTollDecisionPoint* item = plazaWithRoutes();
    ASSERT_TRUE(item);
    // A route decision point before the toll decision point, whose route runs through the plaza in
    // two flow intervals; and one on the plaza whose route misses the approach: no static path.
    IDecisionPoint* upstream = net()->createDecisionPoint(approach(), 20, QStringLiteral("upstream"));
    ASSERT_TRUE(upstream);
    IRouting* through = net()->createDeciRouting(upstream, {approach(), plaza(), exitLink()});
    ASSERT_TRUE(through);
    // Gives the route one flow interval for each end time. Only ends are passed, and each start
    // follows from the end before: {1800, 3600} yields (1, 1800) and (1801, 3600), while {3600}
    // yields (1, 3600).
    auto setIntervals = [&](const QList<long>& ends) {
        _DecisionPoint point;
        point.deciPointID = upstream->id();
        point.deciPointName = upstream->name();
        QList<_RoutingFLowRatio> ratios;
        for (long end : ends) {
            _RoutingFLowRatio ratio;
            ratio.routingID = through->id();
            ratio.endDateTime = end;
            ratio.ratio = 1;
            ratios.append(ratio);
        }
        // A failed ASSERT inside a lambda leaves the lambda, not the test; the failure is still
        // recorded.
        ASSERT_TRUE(net()->updateDecipointPoint(point, ratios));
    };
    setIntervals({1800, 3600});
    IDecisionPoint* onPlaza = net()->createDecisionPoint(plaza(), 100, QStringLiteral("on the plaza"));
    ASSERT_TRUE(onPlaza);
    // This route starts on the plaza link and never touches the approach, where the toll decision
    // point stands, so the dialog must not list it.
    ASSERT_TRUE(net()->createDeciRouting(onPlaza, {plaza(), exitLink()}));
    const QPair<qint64, qint64> first(1, 1800), second(1801, 3600);

    TollDeciEditor editor;
    editor.openDecisionPoint(item);
    ASSERT_EQ(editor.pathModel()->rowCount(), 1) << "only the route through the plaza";
    EXPECT_EQ(editor.pathModel()->index(0, 0).data().toLongLong(), through->id());
    EXPECT_EQ(editor.selectedPath(), through->id());
    ASSERT_EQ(editor.intervalModel()->rowCount(), 2);
    EXPECT_EQ(editor.selectedInterval(), first);
    // Counts the toll routes that are in a scene at the moment; one without a scene is not drawn.
    const auto shown = [&] {
        int n = 0;
        for (GTollRouter* route : item->routeItems())
            n += route->scene() != nullptr;
        return n;
    };
    EXPECT_EQ(shown(), 1) << "the first toll route on the path is shown";
    ETCSetTableModel* etc = editor.etcModel();
    ASSERT_EQ(etc->rowCount(), 4);
    // The table holds the rows of the selected path and interval, not those of the whole record.
    for (const StaticPathToTollEtcConfig& row : etc->rows()) {
        EXPECT_EQ(row.routingID, through->id());
        EXPECT_EQ(qMakePair(row.startTime, row.endTime), first);
    }

    // A row of the ETC table picks its toll lane in the scene.
    editor.tvEctSetClicked(etc->index(2, 0));
    // The comparison runs over all toll lanes, so it also requires that the lanes of the other
    // rows are not selected.
    for (GTollLane* lane : sceneItems<GTollLane>())
        EXPECT_EQ(lane->isSelected(), lane->record()->ID == etc->rows().at(2).tollLaneID);

    // Each interval keeps its own shares.
    ASSERT_TRUE(etc->setData(etc->index(3, 4), 0.8, Qt::EditRole));
    editor.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    ASSERT_EQ(editor.vehicleModel()->rowCount(), 1);
    // Column 0 is the vehicle type, so column 2 is the second lane; the 4.0 is looked for in
    // details.at(1) later.
    ASSERT_TRUE(editor.vehicleModel()->setData(editor.vehicleModel()->index(0, 2), 4.0, Qt::EditRole));
    // Switching the interval refills the same table models, so `etc` stays usable and now shows
    // the second interval.
    editor.tvSPTimeItemClicked(editor.intervalModel()->index(1, 0));
    EXPECT_EQ(editor.selectedInterval(), second);
    EXPECT_DOUBLE_EQ(etc->rows().at(3).etcRatio, 0.5) << "the default of the mixed lane";
    EXPECT_EQ(editor.vehicleModel()->rowCount(), 0);
    ASSERT_TRUE(etc->setData(etc->index(3, 4), 0.3, Qt::EditRole));
    editor.tvSPTimeItemClicked(editor.intervalModel()->index(0, 0));
    // The 0.8 is back although OK has not been pressed: the dialog keeps the edits of an interval
    // while another one is shown.
    EXPECT_DOUBLE_EQ(etc->rows().at(3).etcRatio, 0.8);
    EXPECT_EQ(editor.vehicleModel()->rowCount(), 1);
    editor.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_TRUE(takeBoxes().isEmpty());

    // What the record, the plug-in view and the reopened rows hold: per interval its own entries.
    auto mixedShare = [](const TollDecisionPoint& point, qint64 tollLaneId, QPair<qint64, qint64> interval) {
        double share = -1;
        int n = 0;
        for (const auto& e : point.etcConfigs)
            if (e.tollLaneID == tollLaneId && qMakePair(e.startTime, e.endTime) == interval) {
                share = e.etcRatio;
                ++n;
            }
        return n == 1 ? share : -double(n);
    };
    const qint64 mixedLane = etc->rows().at(3).tollLaneID;
    auto expectSettings = [&](const TollDecisionPoint& point, const char* what) {
        // Four lanes in two intervals make 4 x 2 = 8 entries. Lanes whose share was not edited are
        // written too.
        EXPECT_EQ(point.etcConfigs.size(), 8) << what;
        for (const auto& e : point.etcConfigs)
            EXPECT_EQ(e.routingID, through->id()) << what;
        EXPECT_DOUBLE_EQ(mixedShare(point, mixedLane, first), 0.8) << what;
        EXPECT_DOUBLE_EQ(mixedShare(point, mixedLane, second), 0.3) << what;
        // Vehicle types were entered for the first interval alone, and the second gets no empty
        // distribution of its own.
        ASSERT_EQ(point.vehicleDisList.size(), 1) << what;
        EXPECT_EQ(point.vehicleDisList.first().routingID, through->id()) << what;
        EXPECT_EQ(qMakePair(point.vehicleDisList.first().startTime, point.vehicleDisList.first().endTime), first)
            << what;
        ASSERT_EQ(point.vehicleDisList.first().details.size(), 4) << what;
        EXPECT_DOUBLE_EQ(point.vehicleDisList.first().details.at(1).prop, 4.0) << what;
    };
    expectSettings(*item->record(), "at OK");
    const auto infos = item->tollDisInfoList();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.first().pIRouting, through);
    ASSERT_EQ(infos.first().disTollInfoList.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& interval = infos.first().disTollInfoList.at(i);
        // The times are cast to qint64 so that the pair has the same type as `first` and `second`.
        EXPECT_EQ(qMakePair(qint64(interval.startTime), qint64(interval.endTime)), i == 0 ? first : second);
        ASSERT_EQ(interval.ectTollInfoList.size(), 4) << i;
        EXPECT_DOUBLE_EQ(interval.ectTollInfoList.at(3).etcRatio, i == 0 ? 0.8 : 0.3);
        EXPECT_EQ(interval.vehicleDisInfoList.size(), i == 0 ? 1 : 0);
    }
    // Read before the reopen, because the toll rows are loaded again there and the record is then
    // looked up by this id.
    const qint64 pointId = item->record()->id;
    saveAndReopen();
    ASSERT_TRUE(tollDecisionStore().points.value(pointId));
    expectSettings(*tollDecisionStore().points.value(pointId), "reopened");

    // The route's flow now has one interval: the settings of the two old ones are dropped at OK.
    setIntervals({3600});
    // The item is taken from the scene again. value(0) gives null for an empty list, which the
    // next line catches.
    GTollDecisionPoint* reopened = sceneItems<GTollDecisionPoint>().value(0);
    ASSERT_TRUE(reopened);
    TollDeciEditor again;
    again.openDecisionPoint(reopened);
    ASSERT_EQ(again.intervalModel()->rowCount(), 1);
    // (1, 3600) equals neither old interval, so no stored share applies and the mixed lane starts
    // at its default of 0.5 again.
    EXPECT_EQ(again.selectedInterval(), qMakePair(qint64(1), qint64(3600)));
    ASSERT_EQ(again.etcModel()->rowCount(), 4);
    EXPECT_DOUBLE_EQ(again.etcModel()->rows().at(3).etcRatio, 0.5);
    EXPECT_EQ(again.vehicleModel()->rowCount(), 0);
    again.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    const TollDecisionPoint& now = *reopened->record();
    // One interval is left, so 4 x 1 = 4 entries; with the old ones kept there would be 12.
    EXPECT_EQ(now.etcConfigs.size(), 4);
    for (const auto& e : now.etcConfigs)
        EXPECT_EQ(qMakePair(e.startTime, e.endTime), qMakePair(qint64(1), qint64(3600)));
    EXPECT_TRUE(now.vehicleDisList.isEmpty());
}

TEST_F(TollDecisionEditing, PlugInSharesReplaceTheRecordsOnesUntilAnIdCannotBeDrawn)
{
    GTollDecisionPoint* item = plazaWithRoutes();
    ASSERT_TRUE(item);
    const QList<ITollRouting*> routes = item->routings();
    ASSERT_EQ(routes.size(), 4);
    Online::TollStation::DynaTollDisInfo info;
    Online::TollStation::DynaRoutingDisTollInfo window;
    window.startTime = 0;
    window.endTime = 1800;
    // A share for a single route, although the point has four: the record must then hold one
    // entry, which shows that the list is replaced and not merged.
    window.ectTollInfoList.append({routes.at(2)->id(), routes.at(2)->tollLaneId(), 1.0});
    for (int type : {1, 2}) {
        Online::TollStation::DynaVehicleTollDisInfo vehicle;
        vehicle.vehicleType = type;
        for (ITollRouting* r : routes)
            vehicle.list.append({r->id(), r->tollLaneId(), double(type)});
        window.vehicleDisInfoList.append(vehicle);
    }
    info.disTollInfoList.append(window);
    item->updateTollDisInfoList({info});
    const TollDecisionPoint& record = *item->record();
    ASSERT_EQ(record.etcConfigs.size(), 1);
    ASSERT_EQ(record.vehicleDisList.size(), 2);
    // Each vehicle type's distribution draws its own id, and its details carry that id to point
    // back to it.
    EXPECT_NE(record.vehicleDisList.at(0).id, record.vehicleDisList.at(1).id);
    EXPECT_EQ(record.vehicleDisList.at(1).details.size(), 4);
    EXPECT_EQ(record.vehicleDisList.at(1).details.first().staticPathVehicleDisID, record.vehicleDisList.at(1).id);

    // The second vehicle type's id cannot be drawn: the first one stays, the rest is not made.
    IdTable::failDrawForTest(2);
    // The first draw succeeds and the second fails, so one of the two vehicle types is made. The
    // same info is passed as before, so the missing entry can come only from the failed draw.
    item->updateTollDisInfoList({info});
    // Put back before the checks: the setting belongs to no object of this test, so later draws
    // could still be affected by it.
    IdTable::failDrawForTest(0);
    EXPECT_EQ(record.etcConfigs.size(), 1);
    EXPECT_EQ(record.vehicleDisList.size(), 1);
}

TEST_F(TollDecisionEditing, ADroppedPointMovesAlongItsOwnLinkOnlyAndShowsItsRoutesWhileSelected)
{
    GTollDecisionPoint* item = plazaWithRoutes();
    ASSERT_TRUE(item);
    ASSERT_EQ(item->scene(), gpScene->scene());
    // A route item is put into the scene to show it and taken out to hide it, so having a scene is
    // the test for being visible.
    const auto shownRoutes = [item] {
        int shown = 0;
        for (GTollRouter* router : item->routeItems())
            shown += router->scene() != nullptr;
        return shown;
    };
    item->setSelected(true);
    EXPECT_EQ(shownRoutes(), 4);
    item->setSelected(false);
    EXPECT_EQ(shownRoutes(), 0);

    // Sends a mouse event straight to the item, without a view. The position is given in scene and
    // in item coordinates so that both agree, and a release carries no pressed buttons, as Qt
    // reports it.
    const auto send = [item](QEvent::Type type, const QPointF& at) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setPos(item->mapFromScene(at));
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        gpScene->scene()->sendEvent(item, &event);
    };
    const QList<QPointF> centre = item->glink()->centerBreakPoints();
    struct Case
    {
        const char* what;
        double along;  // m along the centre line, from where the point is
        QPointF aside; // scene units off that spot
        double moves;  // m
    };
    // The cases build on each other, since each starts where the last one left the point: 50 m
    // becomes 70, then 60, and stays at 60 for the last two. Reordering them is possible because
    // `along` and `moves` are relative.
    const Case cases[] = {
        {"further along its link", 20, QPointF(), 20},
        {"back along it, dropped on a lane", -10, QPointF(0, 0.2), -10},
        {"far off its link", 5, QPointF(0, 400), 0},
        {"where it was", 0, QPointF(), 0},
    };
    for (const Case& c : cases) {
        // Read anew in each round; it is both the origin of the drop and the base of the expected
        // location.
        const double before = item->record()->location;
        send(QEvent::GraphicsSceneMousePress, item->scenePos());
        EXPECT_TRUE(item->isSelected()) << c.what;
        // No move event is sent between press and release, so the location must follow from where
        // the button is let go.
        send(QEvent::GraphicsSceneMouseRelease, gGeometryTools.pointOnLine(centre, before + c.along) + c.aside);
        EXPECT_NEAR(item->record()->location, before + c.moves, 0.05) << c.what;
        // The item returns to the centre line even when it was dropped beside it, or so far off
        // that the location did not change.
        EXPECT_LT(QLineF(item->pos(), gGeometryTools.pointOnLine(centre, item->record()->location)).length(), 1e-6)
            << c.what << ": back on the centre line";
        EXPECT_EQ(shownRoutes(), 4) << c.what;
        // The routes start 2 m beyond the point, rounded down to a whole metre: a location of 60.4
        // gives floor(62.4) = 62. They must be updated with each move, or they would still start
        // at the old place.
        for (GTollRouter* router : item->routeItems())
            EXPECT_DOUBLE_EQ(router->distToStartPoint(), std::floor(item->record()->location + 2)) << c.what;
    }
    gpScene->scene()->clearSelection();
    EXPECT_EQ(shownRoutes(), 0);
}

} // namespace toll_decision_editing_test
