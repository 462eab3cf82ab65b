// The toll lane tool and the toll lane dialog along the user's path: a right-button drag on a
// plaza lane opens the dialog on a new toll lane, OK completes it (regions spread over the
// stretch, copies on ticked lanes, ids by lane, undo steps), the save and a reopen keep it; the
// tool's and the dialog's refusals, one box each; cancelling; undoing an edit; the list window.
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <functional>

#include "CopyTools.h"
#include "GTollPoint.h"
#include "OneOper.h"
#include "TollEditingFixture.h"
#include "TollLaneEditor.h"
#include "TollLaneListWin.h"
#include "TollMapTools.h"

namespace toll_lane_editing_test {
using namespace tolltest;

// Drives the toll lane tool and its dialog with simulated mouse events and widget edits, then
// reads the outcome from four places: the records in TollStations, the scene items, the undo steps
// in gpScene->mlOneOper and the message boxes collected by takeBoxes. A test first opens the
// dialog by a drag or by editTollLane, then changes fields or model cells, and finally clicks OK
// or closes the window. Records may be compared only after that last step, because a new toll lane
// joins the station at OK. The tool is created per test and gives access to the dialog, so it must
// live as long as the dialog is used.
class TollLaneEditing : public TollEditingFixture
{
public:
    TollLaneEditor* editor() { return mTool->editor(); }
    // findChild gives null unless a child has both this object name and type T. Callers
    // dereference the result at once, so the strings used here must match the dialog's object
    // names exactly.
    template <typename T> T* field(const char* name) { return editor()->findChild<T*>(QLatin1String(name)); }
    QSharedPointer<TollLane> addLane(int index, int tollType) { return addTollLane(index, tollType); }

protected:
    void SetUp() override
    {
        TollEditingFixture::SetUp();
        mTool = std::make_unique<GMapToolEdit>();
    }
    void TearDown() override
    {
        // The view's current tool may be mTool itself, so it is unset while the object still
        // exists; otherwise the view would keep a pointer to a destroyed tool.
        if (mView->mapTool())
            mView->unsetMapTool(mView->mapTool());
        // The tool goes before the base fixture is torn down, the reverse of the order in SetUp.
        mTool.reset();
        TollEditingFixture::TearDown();
    }
    void clickOk() { field<QPushButton>("btnSave")->click(); }
    // Draws from `from` to `to` metres along plaza lane `index`.
    void draw(int index, double from, double to)
    {
        rightDrag(*mTool, onLane(plaza(), index, from), onLane(plaza(), index, to));
    }
    // The list is a snapshot that does not follow later additions, but its shared pointers lead to
    // the live records, so a test can hold one and see what an edit does to it.
    QList<QSharedPointer<TollLane>> stationLanes() const { return TollStations::allTollLanes().toList(); }

    std::unique_ptr<GMapToolEdit> mTool;
};

TEST_F(TollLaneEditing, ADrawnTollLaneIsCompletedInTheDialogCopiedToTickedLanesSavedAndReopened)
{
    draw(1, 330, 300); // drawn backwards: the stretch starts at the smaller distance
    ASSERT_TRUE(editor()->isVisible());
    ASSERT_TRUE(editor()->isNew());
    EXPECT_EQ(field<QLineEdit>("edt_link_id")->text(), QString::number(plaza()->id()));
    // doubleSpinBox holds the start and dsp_dist the length: the smaller of 330 and 300 is 300,
    // and the distance between them is 30.
    EXPECT_NEAR(field<QDoubleSpinBox>("doubleSpinBox")->value(), 300, 0.01);
    EXPECT_NEAR(field<QDoubleSpinBox>("dsp_dist")->value(), 30, 0.01);
    EXPECT_TRUE(stationLanes().isEmpty()) << "the station takes the toll lane at OK only";

    // Two regions of 8 m, the second electronic; copied to plaza lane 4 (ticked) as well.
    field<QSpinBox>("spb_region_count")->setValue(2);
    ASSERT_EQ(editor()->rows().size(), 2);
    // Rows of this model are regions counted from 0. Of the columns set in these tests, 2 is the
    // toll type, 3 the id of the time distribution set and 4 the enabled flag.
    editor()->tableModel()->setData(editor()->tableModel()->index(1, 2), TollType::Electronic, Qt::EditRole);
    TollLaneSelectLaneModel* lanes = editor()->selectModel();
    ASSERT_EQ(lanes->rowCount(), 4);
    // isLaneTicked counts lanes from 1, while model rows and laneNumber count from 0. The lane
    // drawn with index 1 is therefore lane 2 here, and row 3, ticked below, gives a copy with
    // laneNumber 3.
    EXPECT_TRUE(lanes->isLaneTicked(2)) << "the drawn lane is ticked";
    lanes->setData(lanes->index(3, 1), Qt::Checked, Qt::CheckStateRole);
    // Read just before OK, so that the later difference counts only the undo steps OK adds.
    const int operations = gpScene->mlOneOper.size();
    clickOk();
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_FALSE(editor()->isVisible());

    const auto lanesNow = stationLanes();
    ASSERT_EQ(lanesNow.size(), 2);
    // The order of the station's list is not relied on: the drawn toll lane is the one with lane
    // number 1, and the other must be the copy.
    const auto drawn = lanesNow.at(0)->laneNumber == 1 ? lanesNow.at(0) : lanesNow.at(1);
    const auto copy = drawn == lanesNow.at(0) ? lanesNow.at(1) : lanesNow.at(0);
    EXPECT_EQ(copy->laneNumber, 3);
    EXPECT_LT(drawn->ID, copy->ID) << "the lower lane number gets the first id";
    for (const auto& lane : {drawn, copy}) {
        EXPECT_EQ(lane->NAME, QString::number(lane->ID));
        ASSERT_EQ(lane->tollPoints.size(), 2);
        // Gap (30 - 2 x 8) / 2 = 7 m before each region: 307 and 322.
        EXPECT_NEAR(lane->tollPoints.at(0)->location, 307, 0.01);
        EXPECT_NEAR(lane->tollPoints.at(1)->location, 322, 0.01);
        EXPECT_EQ(lane->tollPoints.at(1)->tollType, TollType::Electronic);
        for (const auto& p : lane->tollPoints) {
            // Points of the copy must name the copy, not the toll lane they were copied from, and
            // each needs an identity of its own row.
            EXPECT_EQ(p->tollLaneId, lane->ID);
            EXPECT_GT(p->identity, 0);
        }
    }
    // One undo step per toll lane: the drawn one and one copy make two.
    ASSERT_EQ(gpScene->mlOneOper.size(), operations + 2);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("新建收费车道"));
    // Steps and ids run in different orders: the drawn toll lane has the lower id, yet its step
    // comes after that of the copy.
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->mId, drawn->ID) << "the drawn lane last";
    EXPECT_EQ(sceneItems<GTollLane>().size(), 2);
    EXPECT_EQ(sceneItems<GTollPoint>().size(), 4);

    // Saved and reopened: the same toll lanes and points.
    const TollLane before = *drawn;
    // The value copy in before and the shared pointer copy keep the old data alive across the
    // reopen, whatever happens to the station's own list.
    saveAndReopen();
    const QSharedPointer<TollLane> back = TollStations::findTollLane(before.ID);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->NAME, before.NAME);
    EXPECT_EQ(back->laneID, before.laneID);
    // The narrow tolerance demands that positions are stored as full doubles; text rounded to a
    // few digits would fail here.
    EXPECT_NEAR(back->location, before.location, 1e-9);
    EXPECT_NEAR(back->length, before.length, 1e-9);
    ASSERT_EQ(back->tollPoints.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back->tollPoints.at(i)->identity, before.tollPoints.at(i)->identity);
        EXPECT_EQ(back->tollPoints.at(i)->tollType, before.tollPoints.at(i)->tollType);
        EXPECT_NEAR(back->tollPoints.at(i)->location, before.tollPoints.at(i)->location, 1e-9);
    }
    EXPECT_TRUE(TollStations::findTollLane(copy->ID));
}

TEST_F(TollLaneEditing, TheToolRefusesWithOneBoxAndOpensAnExistingTollLaneInsteadOfASecond)
{
    struct Case
    {
        const char* what;
        int fromLane, toLane;
        double from, to;
        QString box;
    };
    // The first case is 30 m long, so only the change of lane can refuse it. The second stays on
    // one lane, where 307.9 - 300 = 7.9 m falls short of the 8 m minimum.
    const Case cases[] = {
        {"across two lanes", 0, 1, 300, 330, QStringLiteral("收费站两点必须在同一条收费车道上才能创建。")},
        {"7.9 m", 0, 0, 300, 307.9, QStringLiteral("收费车道起点到收费车道终点长度不能小于8m。")},
    };
    for (const Case& c : cases) {
        rightDrag(*mTool, onLane(plaza(), c.fromLane, c.from), onLane(plaza(), c.toLane, c.to));
        // Comparing with a list of one text fails on a missing box, on a second box and on a wrong
        // text alike. Taking the boxes also empties the collection, so the next check starts from
        // none.
        EXPECT_EQ(takeBoxes(), QStringList{c.box}) << c.what;
        EXPECT_FALSE(editor()->isVisible()) << c.what;
    }
    // 8.05 m is long enough.
    draw(0, 300, 308.05);
    EXPECT_TRUE(takeBoxes().isEmpty());
    ASSERT_TRUE(editor()->isVisible());
    // OK puts this toll lane into the station, which the refusal below depends on; while the
    // dialog is merely open the station has no record of it.
    clickOk();
    ASSERT_EQ(stationLanes().size(), 1);

    // A second toll lane on the same lane is refused; a release inside the existing one opens it.
    draw(0, 350, 380);
    // The stretch from 350 to 380 does not overlap the existing one from 300 to 308.05, so the
    // refusal is per lane and not per overlap.
    EXPECT_EQ(takeBoxes(), QStringList{QStringLiteral("当前车道已存在收费车道不能够重复创建。")});
    EXPECT_FALSE(editor()->isVisible());
    // The left button does nothing.
    mouse(*mTool, QEvent::MouseButtonPress, onLane(plaza(), 1, 300), Qt::LeftButton);
    // Lane 1 is still free and 30 m is long enough, so the button is what differs from a drag that
    // would open the dialog.
    mouse(*mTool, QEvent::MouseButtonRelease, onLane(plaza(), 1, 330), Qt::LeftButton);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(takeBoxes().isEmpty());
}

TEST_F(TollLaneEditing, TheDialogRefusesBadInputWithOneBoxPerAttemptAndKeepsTheInput)
{
    struct Case
    {
        const char* what;
        // Enters the bad values into the open dialog. The fixture comes in as a parameter, so the
        // lambdas capture nothing and the table can be const data.
        std::function<void(TollLaneEditing&)> enter;
        QString box;
    };
    // Each case is meant to break one rule and satisfy the rest, so that exactly one box appears.
    // In the case with start 580, the drawn length of 30 is kept, which puts the end at 580 + 30 =
    // 610, past the end of the link.
    const Case cases[] = {
        {"regions longer than the stretch",
         [](TollLaneEditing& t) {
             // Five regions of 8 m need 40 m, half a metre more than the 39.5 m entered here. The
             // stretch itself would still end at 339.5, within the link.
             t.field<QDoubleSpinBox>("dsp_dist")->setValue(39.5);
             t.field<QSpinBox>("spb_region_count")->setValue(5);
         },
         QStringLiteral("收费区域总长度大于收费通道长度请重新设置!")},
        {"a manual region whose set is gone",
         [](TollLaneEditing& t) {
             // 999 is an id for which no set exists. The box counts regions from 1, so row 0 is
             // reported as number 1.
             t.editor()->tableModel()->setData(t.editor()->tableModel()->index(0, 3), 999, Qt::EditRole);
         },
         QStringLiteral("收费区域:编号[1]的停车时间分布设置有误请修改后尝试.")},
        {"no enabled region",
         [](TollLaneEditing& t) {
             // A drawn toll lane has a single region here, so switching off row 0 leaves none
             // enabled.
             t.editor()->tableModel()->setData(t.editor()->tableModel()->index(0, 4), false, Qt::EditRole);
         },
         QStringLiteral("至少启用一个收费区域!")},
        {"a window ending before it starts",
         [](TollLaneEditing& t) {
             // spinBox is the start of the time window and spinBox_2 its end; 100 against 99 is
             // the smallest step in the wrong order.
             t.field<QSpinBox>("spinBox")->setValue(100);
             t.field<QSpinBox>("spinBox_2")->setValue(99);
         },
         QStringLiteral("仿真作用起始时间必须小于终止时间!")},
        {"an end beyond the link", [](TollLaneEditing& t) { t.field<QDoubleSpinBox>("doubleSpinBox")->setValue(580); },
         QStringLiteral("根据起点位置和长度计算，收费车道终点超出当前车道长度!")},
        {"a ticked lane holding a toll lane",
         [](TollLaneEditing& t) {
             // The toll lane is added to lane index 2 while the dialog is already open, so the
             // check at OK has to look at the station as it is then, not as it was when the dialog
             // opened.
             t.addLane(2, TollType::Manual);
             t.editor()->selectModel()->setData(t.editor()->selectModel()->index(2, 1), Qt::Checked,
                                                Qt::CheckStateRole);
         },
         QStringLiteral("一车道只能创建一个收费车道!")},
    };
    for (const Case& c : cases) {
        draw(0, 300, 330);
        ASSERT_TRUE(editor()->isVisible()) << c.what;
        // The set every region names must exist for the other checks.
        editor()->tableModel()->setData(editor()->tableModel()->index(0, 3), kSetId, Qt::EditRole);
        c.enter(*this);
        // Counted after the case has run, because the last case adds a toll lane itself; the
        // refused OK must not add another.
        const int before = stationLanes().size();
        clickOk();
        EXPECT_EQ(takeBoxes(), QStringList{c.box}) << c.what;
        EXPECT_TRUE(editor()->isVisible()) << c.what;
        EXPECT_EQ(stationLanes().size(), before) << c.what;
        // Closing discards the drawn toll lane, so the next round can draw on lane 0 again without
        // meeting the refusal of a second one.
        editor()->closeWindow();
        // Needed for the toll lane that the last case put into the station directly; the refused
        // ones never got there.
        TollStations::clear();
    }
    EXPECT_TRUE(sceneItems<GTollLane>().isEmpty()) << "every cancelled new toll lane left the scene";

    // An electronic region needs no set; start and end equal are accepted.
    draw(0, 300, 330);
    editor()->tableModel()->setData(editor()->tableModel()->index(0, 2), TollType::Electronic, Qt::EditRole);
    editor()->tableModel()->setData(editor()->tableModel()->index(0, 3), 999, Qt::EditRole);
    field<QSpinBox>("spinBox")->setValue(50);
    field<QSpinBox>("spinBox_2")->setValue(50);
    clickOk();
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_EQ(stationLanes().size(), 1);
}

TEST_F(TollLaneEditing, CancellingKeepsRecordsAndTheNextNewTollLaneTakesTheLastRegions)
{
    draw(0, 300, 340);
    field<QSpinBox>("spb_region_count")->setValue(3);
    // The pointer is fetched once and used again after the dialog has been closed and reopened,
    // which requires the editor to keep the same model object.
    auto* model = editor()->tableModel();
    for (int row = 0; row < 3; ++row)
        model->setData(model->index(row, 3), kSetId, Qt::EditRole);
    // Rows 1 and 2 get different types, so the later check on the next new toll lane also notices
    // regions taken over in the wrong order.
    model->setData(model->index(1, 2), TollType::Electronic, Qt::EditRole);
    model->setData(model->index(2, 2), TollType::Both, Qt::EditRole);
    clickOk();
    ASSERT_EQ(stationLanes().size(), 1);
    const auto lane = stationLanes().first();
    // Kept as a plain number because the edit below works on the shared point itself.
    const qint64 firstIdentity = lane->tollPoints.first()->identity;

    // Editing: changed types keep the points; cancelling changes nothing.
    GTollLane* item = sceneItems<GTollLane>().value(0);
    // The first edit changes only the name and is then closed without OK, so the record must still
    // carry its id as the name.
    ASSERT_TRUE(editor()->editTollLane(item, nullptr, false));
    field<QLineEdit>("edt_name")->setText(QStringLiteral("renamed"));
    editor()->closeWindow();
    EXPECT_EQ(lane->NAME, QString::number(lane->ID));
    ASSERT_TRUE(editor()->editTollLane(item, nullptr, false));
    // A flag alone leaves number, lengths and positions of the regions as they are, so OK must
    // update the existing points and not build new ones.
    model->setData(model->index(0, 4), false, Qt::EditRole);
    clickOk();
    // lane was fetched before the edit, so this also shows that OK changes the existing record in
    // place and does not put another in the station.
    EXPECT_FALSE(lane->tollPoints.first()->enabled);
    EXPECT_EQ(lane->tollPoints.first()->identity, firstIdentity) << "no length changed: the same points";
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("修改收费车道"));
    // The step of an edit has to carry the state from before the change, since an undo has nothing
    // else in the step to put back.
    ASSERT_TRUE(gpScene->mlOneOper.last()->mlModifiedItem.first()->savedCopy());

    // The next new toll lane starts with three regions of the same types.
    draw(1, 300, 340);
    ASSERT_TRUE(editor()->isNew());
    EXPECT_EQ(field<QSpinBox>("spb_region_count")->value(), 3);
    ASSERT_EQ(editor()->rows().size(), 3);
    EXPECT_EQ(editor()->rows().at(1).tollType, TollType::Electronic);
    EXPECT_EQ(editor()->rows().at(2).tollType, TollType::Both);
    // This toll lane was drawn but never confirmed, so both the scene and the station must fall
    // back to the one from the start of the test.
    editor()->closeWindow();
    EXPECT_EQ(sceneItems<GTollLane>().size(), 1) << "the cancelled one left the scene";
    EXPECT_EQ(stationLanes().size(), 1);
}

// The values of a toll lane with copies of its points (a TollLane copy shares them).
TollLane detached(const TollLane& lane)
{
    TollLane copy = lane;
    // Clearing drops only the references of the copy; the original keeps its points. New ones are
    // then made from the values, since an edit that changes points in place would otherwise change
    // the expected values along with the actual ones.
    copy.tollPoints.clear();
    for (const auto& p : lane.tollPoints)
        copy.tollPoints.append(QSharedPointer<TollPoint>::create(*p));
    return copy;
}

TEST_F(TollLaneEditing, UndoingAnEditBringsBackTheRegionsTheirItemsAndTheirRows)
{
    draw(0, 300, 330);
    field<QSpinBox>("spb_region_count")->setValue(2);
    auto* model = editor()->tableModel();
    // Manual regions need a set that exists, or OK would refuse and leave no toll lane to edit.
    for (int row = 0; row < 2; ++row)
        model->setData(model->index(row, 3), kSetId, Qt::EditRole);
    clickOk();
    ASSERT_EQ(stationLanes().size(), 1);
    saveAndReopen(); // edited as a reopened network's toll lane
    const TollLane before = detached(*stationLanes().first());
    ASSERT_EQ(before.tollPoints.size(), 2);

    // The toll lane as it was: record, point rows, and one shown item per point that shares its
    // row and lies on the lane.
    auto expectAsBefore = [&](const char* what, const char* when) {
        // Looked up by id each time, because an undo or a reopen may have put a different object
        // in place of the earlier record.
        const QSharedPointer<TollLane> lane = TollStations::findTollLane(before.ID);
        ASSERT_TRUE(lane) << what << when;
        EXPECT_NEAR(lane->location, before.location, 1e-6) << what << when;
        EXPECT_NEAR(lane->length, before.length, 1e-6) << what << when;
        EXPECT_EQ(lane->tollLaneLength, before.tollLaneLength) << what << when;
        // A failed ASSERT leaves only this lambda, not the test. It stands before the loop so that
        // neither list is indexed past its end.
        ASSERT_EQ(lane->tollPoints.size(), before.tollPoints.size()) << what << when;
        for (int i = 0; i < before.tollPoints.size(); ++i) {
            const TollPoint& p = *lane->tollPoints.at(i);
            const TollPoint& b = *before.tollPoints.at(i);
            EXPECT_EQ(p.identity, b.identity) << what << when << " point " << i;
            EXPECT_EQ(p.ID, b.ID) << what << when << " point " << i;
            EXPECT_NEAR(p.location, b.location, 1e-6) << what << when << " point " << i;
            EXPECT_EQ(p.length, b.length) << what << when << " point " << i;
            EXPECT_EQ(p.tollType, b.tollType) << what << when << " point " << i;
            EXPECT_EQ(p.enabled, b.enabled) << what << when << " point " << i;
            EXPECT_EQ(p.timeDisId, b.timeDisId) << what << when << " point " << i;
        }
        const QList<GTollLane*> laneItems = sceneItems<GTollLane>();
        ASSERT_EQ(laneItems.size(), 1) << what << when;
        GTollLane* item = laneItems.first();
        EXPECT_EQ(item->record(), lane) << what << when;
        ASSERT_EQ(item->pointItems().size(), lane->tollPoints.size()) << what << when;
        // Counts the points of the whole scene and not just those the item lists. After undoing
        // the case with three regions, a forgotten third item would give 3 against 2.
        EXPECT_EQ(sceneItems<GTollPoint>().size(), lane->tollPoints.size()) << what << when << ": no stale item shown";
        for (int i = 0; i < lane->tollPoints.size(); ++i) {
            GTollPoint* point = item->pointItems().at(i);
            // Shared pointers compare by object, so an item holding an equal copy of the point
            // fails; later edits of the record would not reach such an item.
            EXPECT_EQ(point->record(), lane->tollPoints.at(i)) << what << when << " point " << i;
            EXPECT_TRUE(point->isVisible()) << what << when << " point " << i;
            EXPECT_EQ(point->parentItem(), item->parentItem()) << what << when << " point " << i;
            EXPECT_FALSE(point->outline().isEmpty()) << what << when << " point " << i;
        }
    };

    struct Case
    {
        const char* what;
        std::function<void(TollLaneEditing&)> edit;
        bool newPoints; // the edit rebuilds the points
    };
    const Case cases[] = {
        {"three regions",
         [](TollLaneEditing& t) {
             // Three regions of 8 m take 24 m and still fit the 30 m stretch.
             t.field<QSpinBox>("spb_region_count")->setValue(3);
             // Row 2 is new and gets the set id too, since OK refuses a manual region whose set
             // does not exist.
             t.editor()->tableModel()->setData(t.editor()->tableModel()->index(2, 3), kSetId, Qt::EditRole);
         },
         true},
        {"a shorter stretch further on",
         [](TollLaneEditing& t) {
             // The stretch becomes 320 to 340. With two regions of 8 m the gap is (20 - 2 x 8) / 2
             // = 2 m, which puts them at 322 and 332.
             t.field<QDoubleSpinBox>("doubleSpinBox")->setValue(320);
             t.field<QDoubleSpinBox>("dsp_dist")->setValue(20);
         },
         true},
        {"types and enabled flags only",
         [](TollLaneEditing& t) {
             // Row 0 changes its type and row 1 its flag; no length or count changes, so the
             // points keep their identities.
             auto* rows = t.editor()->tableModel();
             rows->setData(rows->index(0, 2), TollType::Electronic, Qt::EditRole);
             rows->setData(rows->index(1, 4), false, Qt::EditRole);
         },
         false},
    };
    for (const Case& c : cases) {
        // Fetched anew in each round, because the round before ended with a reopen. That reopen
        // also means each case starts from the restored state.
        GTollLane* item = sceneItems<GTollLane>().value(0);
        ASSERT_TRUE(item) << c.what;
        ASSERT_TRUE(editor()->editTollLane(item, nullptr, false)) << c.what;
        c.edit(*this);
        const int operations = gpScene->mlOneOper.size();
        clickOk();
        ASSERT_TRUE(takeBoxes().isEmpty()) << c.what;
        ASSERT_EQ(gpScene->mlOneOper.size(), operations + 1) << c.what;
        EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("修改收费车道")) << c.what;
        const TollLane& edited = *item->record();
        // Rebuilt points draw new identities, which shows that the undo has to bring back old rows
        // and not merely old values. In the other case the changed type proves that the edit took
        // effect.
        if (c.newPoints)
            EXPECT_NE(edited.tollPoints.first()->identity, before.tollPoints.first()->identity) << c.what;
        else
            EXPECT_EQ(edited.tollPoints.first()->tollType, TollType::Electronic) << c.what;

        // Saved with the edit, then undone: the next save writes the old rows again.
        {
            // Writes the edited state to the database within one transaction, so the rows on disk
            // differ from those the undo must restore.
            TollStationModelNet model;
            ASSERT_TRUE(gDB.transaction());
            ASSERT_TRUE(model.writeTo(gDB));
            ASSERT_TRUE(gDB.commit());
        }
        CopyTools tools;
        ASSERT_TRUE(tools.restoreIncrement()) << c.what;
        // Checked first in memory and then after a save and reopen: an undo that repaired only the
        // records and items would pass here and fail the second time.
        expectAsBefore(c.what, " after the undo");
        saveAndReopen();
        expectAsBefore(c.what, " saved and reopened");
    }
}

TEST_F(TollLaneEditing, TheListShowsTollLanesByIdAndDeleteRemovesTheCurrentOne)
{
    // Added first for the smaller id although its lane index is higher, so sorting by lane would
    // show the rows in the other order.
    const auto etc = addTollLane(2, TollType::Electronic); // the smaller id
    const auto manual = addTollLane(0, TollType::Manual);
    // Set before the save, so the flag is stored and the list reads it from the reopened network.
    // It is why the column below shows ETC:0 for a toll lane that has one electronic region: only
    // enabled ones count.
    etc->tollPoints.first()->enabled = false;
    saveAndReopen(); // the items of the station's toll lanes
    TollLaneListWin list(nullptr);
    list.refreshView();
    QTableWidget* table = list.table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QString::number(etc->ID));
    EXPECT_EQ(table->item(1, 0)->text(), QString::number(manual->ID));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("0-9999999"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("ETC:0"));
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("MTC:1"));

    // A click selects the row's toll lane in the scene.
    list.itemClicked(table->model()->index(1, 0));
    // Compares in both directions: the item of row 1 must be selected and the other one must not
    // be.
    for (GTollLane* item : sceneItems<GTollLane>())
        EXPECT_EQ(item->isSelected(), item->record()->ID == table->item(1, 0)->text().toLongLong());

    // A double click opens it; OK there refreshes the list.
    list.itemDoubleClicked(table->model()->index(1, 0));
    // The pointer is tested before it is used, since the list may have no editor until a row has
    // been opened.
    ASSERT_TRUE(list.editor() && list.editor()->isVisible());
    list.editor()->findChild<QLineEdit*>(QStringLiteral("edt_name"))->setText(QStringLiteral("west"));
    list.editor()->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    // The cell is fetched again after OK and no refreshView is called here, so the new name shows
    // that the list refreshed itself.
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("west"));

    // Delete without a current row only logs; with one it removes that toll lane.
    table->setCurrentIndex(QModelIndex());
    QKeyEvent none(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so an event on the stack is fine and
    // the result can be checked on the next line.
    QApplication::sendEvent(&list, &none);
    EXPECT_EQ(table->rowCount(), 2);
    table->setCurrentCell(0, 0);
    // The id is read before the key press, because the row is gone afterwards.
    const qint64 removed = table->item(0, 0)->text().toLongLong();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&list, &del);
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_FALSE(TollStations::findTollLane(removed));
    EXPECT_EQ(tollLaneStore().pendingDeletes().size(), 1) << "its rows go at the next save";
}

} // namespace toll_lane_editing_test
