// The roadside parking drawing tool and the region editor along the user's path: right-button
// drags along a lane in a view make a region that stays only on OK, refusals are one box each,
// existing regions keep or renew their stalls with one undo step each, the end handles resize a
// region while the tool is active, and an edited region is saved, reopened and compared.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QSqlError>
#include <QTableWidget>
#include <functional>

#include "CopyTools.h"
#include "GMapToolEditRoadside.h"
#include "GVertex.h"
#include "KovaTestRecordDump.h"
#include "LaneStrip.h"
#include "NetItemType.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "OneOper.h"
#include "ParkingEditingFixture.h"
#include "ParkingRegionEditor.h"
#include "RemovalStore.h"

namespace parking_region_editing_test {

// Drives the parking region editor through its own child widgets, found by object name, and checks
// the outcome in four places: the region's record, the items in the scene, the undo list and the
// database file. The fixture's region() lies on lane index 0 and holds six stalls of 6 m, while
// new regions are made on lane index 1. Stall identities are the main evidence, since they tell a
// kept stall from a renewed one that looks the same. Scene, undo list and database are globals
// shared by the steps of a test, so counts are taken just before the action they judge. After a
// save and reopen, regions are fetched again by id and pointers from before it are left alone.
class ParkingRegionEditingTest : public parkingtest::ParkingEditingFixture
{
protected:
    // Gives null when the editor has no line edit of that object name, and the tests use the
    // result unchecked, so renaming a widget in the editor ends in a null dereference here instead
    // of a failed expectation.
    static QLineEdit* field(ParkingRegionEditor* editor, const char* name)
    {
        return editor->findChild<QLineEdit*>(QLatin1String(name));
    }
    static QComboBox* list(ParkingRegionEditor* editor, const char* name)
    {
        return editor->findChild<QComboBox*>(QLatin1String(name));
    }
    // Keeps the order of the box, so a comparison with a list also fixes the order in which the
    // choices are offered.
    static QStringList texts(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Chooses by the value stored with the entry, not by its text or position. The ASSERT leaves
    // this helper alone: the calling test is marked failed but runs on with the former choice.
    static void select(QComboBox* box, int value)
    {
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << value;
        box->setCurrentIndex(index);
    }
    // Collects the numbers by value in the region's order, so the list stays valid for comparison
    // after an edit has replaced the stalls themselves.
    static QList<qint64> identities(GParkingRegion* r)
    {
        QList<qint64> ids;
        for (const auto& stall : r->record()->stalls)
            ids << stall->identity;
        return ids;
    }
    // An in-lane region on lane 2 from 70 to 110 m.
    Online::ParkingLot::DynaParkingRegion inLaneRegion()
    {
        // parkingStalls is left empty; a test that needs stalls at known places appends them
        // itself.
        Online::ParkingLot::DynaParkingRegion inLane;
        inLane.name = "in lane";
        inLane.roadId = street()->id();
        // Lanes count from 0 in the record, while the editor shows them from 1: index 1 appears
        // there as "2".
        inLane.laneNumber = 1;
        inLane.location = 70;
        inLane.length = 40;
        inLane.parkingStallPos = 0;
        inLane.arrangeType = 4;
        inLane.findParkingStallStrategy = 0;
        return inLane;
    }
    // A region of 31 m on lane 2 drawn from downstream to upstream; the editor shows it.
    GParkingRegion* drawNewRegion(GMapToolEditRoadside& tool)
    {
        // Pressed at 60 and released at 29, against the direction of the lane, so the callers also
        // see that the start becomes the smaller of the two distances.
        drag(tool, onLane(street(), 1, 60), onLane(street(), 1, 29));
        // Null means that the drag opened no editor. The region is not in the scene yet and Cancel
        // destroys it, so a caller that cancels has to watch the pointer.
        return tool.editor()->isVisible() ? tool.editor()->region() : nullptr;
    }
};

// Follows one region through its whole life: held by the editor, added to the scene by OK, and
// removed by a single undo.
TEST_F(ParkingRegionEditingTest, DrawnRegionEntersTheSceneOnOkWithItsStallsAndUndoTakesItBack)
{
    GMapToolEditRoadside tool;
    GParkingRegion* made = drawNewRegion(tool);
    ASSERT_TRUE(made);
    ParkingRegionEditor* editor = tool.editor();
    EXPECT_TRUE(editor->isNew());
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(made)) << "the editor decides whether it stays";
    // A reference into the live record, not a copy: the name read after the save is the edited one
    // although r is bound before it.
    const ParkingRegion& r = *made->record();
    EXPECT_EQ(r.name, QString::number(r.ID));
    EXPECT_EQ(r.linkID, street()->id());
    EXPECT_EQ(r.laneNumber, 1);
    // The tolerances leave room for the drag, which goes through view positions and need not hit
    // 29 and 60 exactly.
    EXPECT_NEAR(r.location, 29, 0.1) << "the start is the smaller distance";
    EXPECT_NEAR(r.length, 31, 0.2);
    EXPECT_EQ(field(editor, "laneNo")->text(), QStringLiteral("2"));
    EXPECT_EQ(texts(list(editor, "parkingStallPos")), (QStringList{"车道内", "车道左侧"}));
    EXPECT_EQ(texts(list(editor, "arrangeType")), QStringList{"平行式"});
    QTableWidget* stalls = editor->stallTable();
    ASSERT_EQ(stalls->rowCount(), 1);
    // The vehicle type is kept as user data of the first cell; the later columns are the stall
    // count, the length and the width.
    EXPECT_EQ(stalls->item(0, 0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(stalls->item(0, 1)->text(), QStringLiteral("5")) << "31 m hold five stalls of 6 m";
    EXPECT_EQ(stalls->item(0, 2)->text(), QStringLiteral("6"));
    EXPECT_EQ(stalls->item(0, 3)->text(), QStringLiteral("2.5"));

    // Counted while the editor still holds the unsaved region, so the five stalls found afterwards
    // are those that OK brought in.
    const int before = sceneItems<GParkingStall>().size();
    field(editor, "parkingGarageName")->setText("north kerb");
    click(editor, "btnSave");
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(gpScene->mlCustomerItem.contains(made));
    EXPECT_EQ(regionById(r.ID), made);
    EXPECT_EQ(r.name, QStringLiteral("north kerb"));
    ASSERT_EQ(r.stalls.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.stalls.at(i)->ID, i + 1);
        // The first stall begins 0.1 m into the region and the rest follow every 6 m. With a start
        // of 29 that gives 29.1, 35.1, 41.1, 47.1 and 53.1, and the last one ends at 59.1, before
        // the region's end at 60.
        EXPECT_NEAR(r.stalls.at(i)->location, r.location + 0.1 + 6 * i, 1e-9);
        EXPECT_GT(r.stalls.at(i)->identity, 0);
    }
    EXPECT_EQ(sceneItems<GParkingStall>().size(), before + 5);
    EXPECT_EQ(editor->defaults().name, QStringLiteral("north kerb")) << "the next new region starts from it";
    // Guards the next line, because last() on an empty list is undefined.
    ASSERT_FALSE(gpScene->mlOneOper.isEmpty());
    const OneOper* step = gpScene->mlOneOper.last();
    EXPECT_EQ(step->msName, QStringLiteral("新建停车区域"));
    ASSERT_EQ(step->mlModifiedItem.size(), 1);
    EXPECT_EQ(step->mlModifiedItem.first()->miOperType, int(ModifiedItem::Added));
    EXPECT_EQ(step->mlModifiedItem.first()->mId, r.ID);

    // Copied before the undo, because r refers into the region that the undo takes out of the
    // scene. After it, made serves as an address to search for and is not dereferenced.
    const qint64 id = r.ID;
    CopyTools tools;
    ASSERT_TRUE(tools.restoreIncrement());
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(made));
    EXPECT_FALSE(regionById(id));
    EXPECT_EQ(sceneItems<GParkingStall>().size(), before);
}

TEST_F(ParkingRegionEditingTest, DrawingRefusalsAndAReleaseInsideARegion)
{
    // Occupies 70 to 110 m. The drags in the table stay between 20 and 60 m and so clear of it;
    // the last drag of the test is the one that ends inside.
    IParkingRegion* existing = net()->createParkingRegion(inLaneRegion());
    ASSERT_TRUE(existing);

    struct Case
    {
        // Names the row in failure messages, as all rows share the same expectations.
        const char* what;
        QPointF from, to;
        Qt::MouseButton button;
        QStringList boxes;
        bool opens;
    };
    // The two lengths lie 0.2 m on either side of the 8 m limit: 50 - 42.2 = 7.8 is refused with a
    // box, 50 - 41.8 = 8.2 opens the editor. The drag to the other lane covers 30 m, so its length
    // cannot be the reason that nothing opens. A wrong button, lane or press point is passed over
    // silently, without a box.
    const Case cases[] = {
        {"left drag", onLane(street(), 1, 60), onLane(street(), 1, 30), Qt::LeftButton, {}, false},
        {"7.8 m",
         onLane(street(), 1, 50),
         onLane(street(), 1, 42.2),
         Qt::RightButton,
         {"一个停车区域长度不能小于8m"},
         false},
        {"released on another lane", onLane(street(), 1, 50), onLane(street(), 0, 20), Qt::RightButton, {}, false},
        {"pressed off the road",
         onLane(street(), 1, 50) + QPointF(0, -30),
         onLane(street(), 1, 20),
         Qt::RightButton,
         {},
         false},
        {"8.2 m", onLane(street(), 1, 50), onLane(street(), 1, 41.8), Qt::RightButton, {}, true},
    };
    for (const Case& c : cases) {
        // A new tool for each row, so an editor opened by one row cannot make the next one look
        // visible.
        GMapToolEditRoadside tool;
        drag(tool, c.from, c.to, c.button);
        EXPECT_EQ(takeBoxes(), c.boxes) << c.what;
        EXPECT_EQ(tool.editor()->isVisible(), c.opens) << c.what;
        if (c.opens)
            EXPECT_TRUE(tool.editor()->isNew()) << c.what;
    }

    // A release inside a region opens it, whatever the press point.
    GMapToolEditRoadside tool;
    // Counted after the loop, so that what the rows above did with the store does not enter the
    // comparison.
    const int regions = int(roadsideParkingGarageStore().garages().size());
    // The press at 130 is outside the existing region and the release at 90 is inside. The drag is
    // 40 m long, enough for a new region, so the unchanged count shows that opening the existing
    // one takes precedence.
    drag(tool, onLane(street(), 1, 130), onLane(street(), 1, 90));
    ASSERT_TRUE(tool.editor()->isVisible());
    EXPECT_FALSE(tool.editor()->isNew());
    // The interface pointer is cast to the item type so that both sides compare as the same kind
    // of pointer.
    EXPECT_EQ(tool.editor()->region(), dynamic_cast<GParkingRegion*>(existing));
    EXPECT_EQ(int(roadsideParkingGarageStore().garages().size()), regions);
    EXPECT_TRUE(takeBoxes().isEmpty());
}

// A region stores its place as a distance along the lane, so shifting the link must leave location
// and length alone while the handles, which have scene positions, move.
TEST_F(ParkingRegionEditingTest, AMovedLinkTakesItsRegionsAlongUnchanged)
{
    IParkingRegion* made = net()->createParkingRegion(inLaneRegion());
    ASSERT_TRUE(made);
    GParkingRegion* region = regionById(made->id());
    ASSERT_TRUE(region);
    const double location = region->record()->location;
    const double length = region->record()->length;

    // Moved as the view's drag finishes a move, the network interface moves links and an undo does.
    CopyTools tools;
    tools.moveGLink(GLink::iToGLink(street()), QPointF(30, 40), true);
    EXPECT_NEAR(region->record()->location, location, 1e-6) << "the region keeps its place on the lane";
    EXPECT_NEAR(region->record()->length, length, 1e-6);
    // Read after the move, so the handle is measured against the lane where it now lies; the
    // points from before would give a wrong distance.
    const QList<QPointF> centre = GLink::iToGLink(street())->mlGLane.at(1)->centerBreakPoints();
    // The distance along the centre line is in scene units and location is in metres, hence the
    // division by the scale.
    EXPECT_NEAR(gGeometryTools.distToFirstPoint(region->startHandle()->scenePos(), centre),
                location / lanestrip::sceneScale(), 1e-6)
        << "its handles follow the moved lane";
}

// The exchange record carries the region's attraction along: a region made from the copy of another
// (a script's way of cloning one) and saved holds the attraction of the region it was copied from.
TEST_F(ParkingRegionEditingTest, ARegionMadeFromACopyKeepsTheAttractionOfItsOrigin)
{
    IParkingRegion* made = net()->createParkingRegion(inLaneRegion());
    ASSERT_TRUE(made);
    // Set on the record directly, since inLaneRegion() gives no attraction; the value can
    // therefore reach the copy through dynaParkingRegion() alone.
    regionById(made->id())->record()->attract = 7;

    Online::ParkingLot::DynaParkingRegion copy = made->dynaParkingRegion();
    EXPECT_EQ(copy.attract, 7);
    // Moves the copy to 115 to 155 m, clear of its origin at 70 to 110 m.
    copy.location += 45;
    IParkingRegion* cloned = net()->createParkingRegion(copy);
    ASSERT_TRUE(cloned);
    // The id is what survives the reopen; the clone is looked up by it afterwards.
    const long clonedId = cloned->id();
    EXPECT_EQ(regionById(clonedId)->record()->attract, 7);

    saveAndReopen();
    GParkingRegion* back = regionById(clonedId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->record()->attract, 7);
}

// Each row starts a new editor on the same region, makes one kind of bad entry and saves. Since a
// refusal changes nothing, the rows do not depend on each other and the values taken before the
// loop hold for all of them.
TEST_F(ParkingRegionEditingTest, RefusedInputIsOneBoxAndChangesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(ParkingRegionEditor*)> edit;
        QString box;
    };
    // A local copy that the lambda can capture by value, without capturing the test object.
    const long car = mStreet.carType;
    // The first row breaks three rules at once and expects their messages joined in a single box.
    // The length rule adds up count times length over the stalls: seven of 6 m need 42 m, more
    // than the region has, and the six present need 36 m, which a length of 35.9 m no longer
    // holds.
    const Case cases[] = {
        {"no stall rows, no speed, no opening hours",
         [](ParkingRegionEditor* e) {
             e->stallTable()->setRowCount(0);
             field(e, "parkingSpeed")->setText("0");
             field(e, "startTimeEdit")->setText("100");
             field(e, "endTimeEdit")->setText("100");
         },
         "车位规格参数不能为空泊车速度不能小于等于0！运营时间结束时间不能小于等于开始时间！"},
        {"a row without width", [](ParkingRegionEditor* e) { e->stallTable()->item(0, 3)->setText(""); },
         "车位宽度不能为空！"},
        {"a vehicle type twice, once with no stall",
         [car](ParkingRegionEditor* e) {
             // Appends a second row at index 1, which is then given the type of row 0. Its count
             // of 0 shows that the duplicate check looks at rows that would add no stall too.
             e->addItemDetail();
             e->stallTable()->item(1, 0)->setData(Qt::UserRole, int(car));
             e->stallTable()->item(1, 1)->setText("0");
         },
         "车位规格，车位类型不能重复!"},
        {"one stall more than fits", [](ParkingRegionEditor* e) { e->stallTable()->item(0, 1)->setText("7"); },
         "车位规格，所有车位长度总和大于停车区域长度请修改后重试!"},
        {"stalls longer than a shortened region", [](ParkingRegionEditor* e) { field(e, "length")->setText("35.9"); },
         "车位规格，所有车位长度总和大于停车区域长度请修改后重试!"},
    };
    // A copy by value, so the comparisons in the loop do not read the live record on both sides.
    const ParkingRegion before = *region()->record();
    const QList<qint64> ids = identities(region());
    const int steps = gpScene->mlOneOper.size();
    for (const Case& c : cases) {
        ParkingRegionEditor editor;
        ASSERT_TRUE(editor.editRegion(region(), false));
        c.edit(&editor);
        click(&editor, "btnSave");
        EXPECT_EQ(takeBoxes(), QStringList{c.box}) << c.what;
        // The editor stays open after a refusal, so the entries can be corrected and saved again.
        EXPECT_TRUE(editor.isVisible()) << c.what;
        EXPECT_EQ(region()->record()->length, before.length) << c.what;
        EXPECT_EQ(region()->record()->parkingSpeed, before.parkingSpeed) << c.what;
        EXPECT_EQ(identities(region()), ids) << c.what;
        EXPECT_EQ(gpScene->mlOneOper.size(), steps) << c.what;
    }

    // The edges that pass: a speed of 0.0001 m/s and stalls exactly as long as the region.
    ParkingRegionEditor editor;
    ASSERT_TRUE(editor.editRegion(region(), false));
    field(&editor, "parkingSpeed")->setText("0.0001");
    // Six stalls of 6 m make exactly 36 m, so the sum may equal the length and is refused only
    // above it.
    field(&editor, "length")->setText("36");
    click(&editor, "btnSave");
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_DOUBLE_EQ(region()->record()->parkingSpeed, 0.0001);
    EXPECT_DOUBLE_EQ(region()->record()->length, 36);
    EXPECT_EQ(identities(region()), ids) << "the stall table was not touched";
}

// Two edits of the same region, each taken back by one undo: a new arrangement changes the stalls
// in place, a new width replaces them.
TEST_F(ParkingRegionEditingTest, ExistingRegionKeepsOrRenewsItsStallsAndUndoRestoresThem)
{
    const QList<qint64> ids = identities(region());
    // Plain numbers taken before the edit, as the record's own stalls are changed by it.
    QList<double> locations;
    for (const auto& stall : region()->record()->stalls)
        locations << stall->location;
    CopyTools tools;
    {
        ParkingRegionEditor editor;
        ASSERT_TRUE(editor.editRegion(region(), false));
        EXPECT_EQ(texts(list(&editor, "parkingStallPos")), (QStringList{"车道内", "车道右侧"}))
            << "lane 1 of two: the right side only";
        // The value 1 stands for the right side, the second entry of the list above.
        EXPECT_EQ(list(&editor, "parkingStallPos")->currentData().toInt(), 1);
        EXPECT_EQ(texts(list(&editor, "arrangeType")).size(), 5);
        select(list(&editor, "arrangeType"), parkingstall::Perpendicular);
        click(&editor, "btnSave");
    }
    EXPECT_EQ(identities(region()), ids) << "an untouched stall table keeps the stalls";
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(region()->record()->stalls.at(i)->parkingStallArrangeType, parkingstall::Perpendicular);
        EXPECT_NEAR(region()->record()->stalls.at(i)->location, locations.at(i), 1e-6) << "same place in the region";
    }
    // The undo that follows takes back the latest step, so this makes sure that it is the edit
    // just saved.
    ASSERT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("修改停车区域"));
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, int(ModifiedItem::Modified));
    ASSERT_TRUE(tools.restoreIncrement());
    EXPECT_EQ(region()->record()->arrangeType, parkingstall::Parallel);
    EXPECT_EQ(identities(region()), ids);
    for (const auto& stall : region()->record()->stalls)
        EXPECT_EQ(stall->parkingStallArrangeType, parkingstall::Parallel);

    {
        ParkingRegionEditor editor;
        ASSERT_TRUE(editor.editRegion(region(), false));
        // A difference of 0.01 m from the former 2.5 is already enough to renew the stalls.
        editor.stallTable()->item(0, 3)->setText("2.51");
        click(&editor, "btnSave");
    }
    const QList<qint64> renewed = identities(region());
    // Stops the test if the count differs, as equal sizes are what the scene count below relies
    // on.
    ASSERT_EQ(renewed.size(), ids.size());
    for (qint64 id : renewed)
        EXPECT_FALSE(ids.contains(id)) << "a changed width renews every stall";
    // The former items must have left the scene when the new ones came; if both remained, the
    // count would be twice as large.
    EXPECT_EQ(sceneItems<GParkingStall>().size(), ids.size());
    ASSERT_TRUE(tools.restoreIncrement());
    EXPECT_EQ(identities(region()), ids) << "undo brings the former stalls back";
    QList<qint64> inScene;
    for (GParkingStall* stall : sceneItems<GParkingStall>())
        inScene << stall->record()->identity;
    // The scene need not list its items in the order of the region, so both lists are sorted and
    // compared as sets of identities.
    std::sort(inScene.begin(), inScene.end());
    QList<qint64> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(inScene, sorted);
    EXPECT_EQ(region()->stallItems().size(), ids.size());
    EXPECT_DOUBLE_EQ(region()->record()->stalls.first()->parkingStallWidth, 2.5);
}

// An edit of an existing region (its values and, through a changed width, new stalls) taken back
// by one undo of kind 2: the saved file holds the records it held before the edit.
TEST_F(ParkingRegionEditingTest, UndoOfARegionEditSavesTheRecordsAsBeforeTheEdit)
{
    struct Case
    {
        const char* what;
        std::function<void(ParkingRegionEditor&)> edit;
    };
    const Case cases[] = {
        {"values", [](ParkingRegionEditor& e) { select(list(&e, "arrangeType"), parkingstall::Perpendicular); }},
        {"renewed stalls", [](ParkingRegionEditor& e) { e.stallTable()->item(0, 3)->setText("2.75"); }},
    };
    const QString file = gDB.databaseName();
    // These two are left out of every dump, so a difference in them counts neither as the edit nor
    // as a failed undo.
    const QStringList skip{QStringLiteral("IDGenerater"), QStringLiteral("Logger")};
    // Written once before the first dump, so the reference comes from the same write step as the
    // later dumps and a difference between them stems from the edit.
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .removalStore()
                    .removeNetData(true, NetworkDatabase::netRowOwners())
                    .recorded()); // the save's write step
    const QStringList before = recorddump::dumpDatabaseFile(file, skip);
    ASSERT_FALSE(before.isEmpty());
    CopyTools tools;
    // The second case starts from what the undo of the first restored, which is why one reference
    // dump serves both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GParkingRegion* edited = region();
        ASSERT_TRUE(edited);
        {
            ParkingRegionEditor editor;
            ASSERT_TRUE(editor.editRegion(edited, false));
            c.edit(editor);
            click(&editor, "btnSave");
        }
        ASSERT_TRUE(
            NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
        // Without this the comparison after the undo would also pass if the edit had never been
        // written.
        EXPECT_NE(recorddump::dumpDatabaseFile(file, skip), before) << "the edit reached the file";
        ASSERT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, int(ModifiedItem::Modified));
        ASSERT_TRUE(tools.restoreIncrement());
        ASSERT_TRUE(
            NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
        recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(file, skip), QString::fromLatin1(c.what));
    }
}

// A file older than the stall identity holds none in its stall rows (the column is missing, or
// it holds -1 or 0). Opened, every stall has an identity of its own in memory while the file stays
// as it was; two regions renewed by an edit each and both edits undone get their own stalls back
// (an undo finds the stall items by identity), and the save writes the identities drawn at the
// open, which the reopened file shows.
TEST_F(ParkingRegionEditingTest, StallsOfAnOlderFileAreToldApartByAnUndoAndSavedWithTheIdentityOfTheOpen)
{
    Online::ParkingLot::DynaParkingRegion inLane = inLaneRegion();
    inLane.stallLength = 6;
    inLane.stallWidth = 2.5;
    // Places four stalls at 70.1, 76.1, 82.1 and 88.1, all inside the region's 70 to 110 m.
    for (int i = 0; i < 4; ++i)
        inLane.parkingStalls.append({0, static_cast<int>(mStreet.carType), 70.1 + 6 * i});
    IParkingRegion* second = net()->createParkingRegion(inLane);
    ASSERT_TRUE(second);
    // Both ids are read before the reopen and kept for the whole test, since the regions are
    // loaded anew several times.
    const QList<qint64> regionIds{region()->record()->ID, static_cast<qint64>(second->id())};
    saveAndReopen();

    using Stalls = QList<QPair<qint64, double>>; // identity and location, in the region's order
    // Pairs each identity with its place, so a comparison also fails when the right identities
    // come back on the wrong stalls.
    const auto stallsOf = [](GParkingRegion* r) {
        Stalls out;
        for (const auto& s : r->record()->stalls)
            out.append({s->identity, s->location});
        return out;
    };
    // Runs one statement and gives the first column of its first row. A statement without rows,
    // such as an update, gives an invalid QVariant. A failure is recorded but does not stop the
    // test, as an ASSERT cannot be used where a value is returned.
    const auto sql = [](const QString& statement) {
        QSqlQuery q(gDB);
        const bool ok = q.exec(statement);
        EXPECT_TRUE(ok) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    };
    struct Case
    {
        const char* what;
        const char* makeOlder;
    };
    // The order matters: the updates of the later cases need the column that the first one drops,
    // so they depend on the save at the end of that round having written it again.
    const Case cases[] = {
        {"no identity column", "alter table ParkingStall drop column identity"},
        {"identity -1", "update ParkingStall set identity = -1"},
        {"identity 0", "update ParkingStall set identity = 0"},
    };
    const QString file = gDB.databaseName();
    CopyTools tools;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(QString::fromLatin1(c.makeOlder));
        // Dumped after the file was made older and before it is opened, and with no table skipped,
        // so any write by the open shows.
        const QStringList older = recorddump::dumpDatabaseFile(file, {});
        gpPubModel->modelNet()->afterLoadNet(); // the open
        recorddump::expectSameDump(older, recorddump::dumpDatabaseFile(file, {}),
                                   QStringLiteral("the open writes nothing"));
        // Collected anew in each round, because every open draws its own identities.
        QList<Stalls> opened;
        QSet<qint64> identities;
        int stallCount = 0;
        for (qint64 id : regionIds) {
            GParkingRegion* r = regionById(id);
            ASSERT_TRUE(r);
            opened.append(stallsOf(r));
            for (const auto& s : opened.last()) {
                EXPECT_GT(s.first, 0) << "an identity drawn at the open";
                identities.insert(s.first);
            }
            stallCount += opened.last().size();
        }
        EXPECT_EQ(opened.at(0).size(), 6);
        EXPECT_EQ(opened.at(1).size(), 4);
        // Six and four stalls must give ten different identities; one shared within a region or
        // between the two would make the set smaller.
        EXPECT_EQ(identities.size(), stallCount) << "no two stalls share one";

        // Both regions are edited before anything is undone, so two steps are pending and each
        // undo has to find the stalls of its own region.
        for (qint64 id : regionIds) {
            ParkingRegionEditor editor;
            ASSERT_TRUE(editor.editRegion(regionById(id), false));
            editor.stallTable()->item(0, 3)->setText("2.6"); // a changed width renews the stalls
            click(&editor, "btnSave");
            for (const auto& s : stallsOf(regionById(id)))
                EXPECT_FALSE(identities.contains(s.first));
        }
        // The steps come back in reverse order: the second region first, then the first.
        ASSERT_TRUE(tools.restoreIncrement());
        ASSERT_TRUE(tools.restoreIncrement());
        for (int i = 0; i < regionIds.size(); ++i) {
            GParkingRegion* r = regionById(regionIds.at(i));
            EXPECT_EQ(stallsOf(r), opened.at(i)) << "undo brings the region's own stalls back";
            ASSERT_EQ(r->stallItems().size(), opened.at(i).size());
            // Checks the link from the item back to its region, which a matching record alone
            // would not show.
            for (GParkingStall* item : r->stallItems())
                EXPECT_EQ(item->regionItem(), r);
        }
        EXPECT_EQ(sceneItems<GParkingStall>().size(), stallCount);

        saveAndReopen();
        // Needs the identity column to exist again, and counts the rows that still hold -1, 0 or
        // another value below 1.
        EXPECT_EQ(sql(QStringLiteral("select count(*) from ParkingStall where identity < 1")).toInt(), 0);
        for (int i = 0; i < regionIds.size(); ++i) {
            GParkingRegion* r = regionById(regionIds.at(i));
            ASSERT_TRUE(r);
            EXPECT_EQ(stallsOf(r), opened.at(i)) << "saved with the identities of the open";
            // The width from before the edits, not the 2.6 that was undone.
            EXPECT_DOUBLE_EQ(r->record()->stalls.first()->parkingStallWidth, 2.5);
        }
    }
}

TEST_F(ParkingRegionEditingTest, CancelDropsANewRegionAndAStallOpensItsRegion)
{
    GMapToolEditRoadside tool;
    // A QPointer turns null when its object is destroyed, so the test can ask for that without
    // touching freed memory.
    QPointer<GParkingRegion> made = drawNewRegion(tool);
    ASSERT_TRUE(made);
    // Taken while the editor holds the new region, which is not among the items yet, so Cancel
    // must leave the number as it is.
    const int items = gpScene->mlCustomerItem.size();
    const int steps = gpScene->mlOneOper.size();
    click(tool.editor(), "btnCancel");
    EXPECT_TRUE(made.isNull()) << "a new region never saved is destroyed";
    EXPECT_EQ(gpScene->mlCustomerItem.size(), items);
    EXPECT_EQ(gpScene->mlOneOper.size(), steps);
    // Just the fixture's region is left in the store; the cancelled one must not stay registered
    // there.
    EXPECT_EQ(roadsideParkingGarageStore().garages().size(), 1u);

    // Sent with a stall, not the region, as the item to edit: the tool has to go from the stall to
    // the region that holds it.
    emit mView->forCustomerObjectEditor(region()->stallItems().first());
    ASSERT_TRUE(tool.editor()->isVisible());
    EXPECT_EQ(tool.editor()->region(), region());
    EXPECT_FALSE(tool.editor()->isNew());
    click(tool.editor(), "btnCancel");
    EXPECT_TRUE(gpScene->mlCustomerItem.contains(region())) << "cancelling an existing region changes nothing";
}

// Gives nearly every field a value of its own, so that two fields swapped on the way to the file
// or back would show up in the comparison.
TEST_F(ParkingRegionEditingTest, EditedRegionIsSavedReopenedAndEqual)
{
    GMapToolEditRoadside tool;
    GParkingRegion* made = drawNewRegion(tool);
    ASSERT_TRUE(made);
    ParkingRegionEditor* e = tool.editor();
    // Holds both kinds of quotation mark, which would break or shorten the name if it went into a
    // statement without being escaped or bound.
    field(e, "parkingGarageName")->setText("O'Brien \"lane\"");
    // Strategy 3 is the one that uses the three attractions for first, middle and last stalls, so
    // it has to be chosen before their fields are checked and filled.
    select(list(e, "findStallStrategy"), 3);
    EXPECT_TRUE(field(e, "firstParkingStall")->isEnabled());
    field(e, "firstParkingStall")->setText("3");
    field(e, "middleParkingStall")->setText("5");
    field(e, "lastParkingStall")->setText("7");
    field(e, "parkingSpeed")->setText("3.5");
    field(e, "parkingJoinGap")->setText("4.25");
    select(list(e, "parkingType"), parkingstall::ReverseInForwardOut);
    field(e, "meanValue")->setText("2.5");
    field(e, "variance")->setText("0.5");
    field(e, "attractionEdit")->setText("9");
    field(e, "startTimeEdit")->setText("100");
    field(e, "endTimeEdit")->setText("2000");
    // Chooses the charge by duration, stored as chargeType 1. The radio button switches which fee
    // field is enabled, and the price is taken from that one.
    e->findChild<QRadioButton*>("feeDurationRadio")->setChecked(true);
    EXPECT_TRUE(field(e, "feeDurationEdit")->isEnabled());
    EXPECT_FALSE(field(e, "feeTimesEdit")->isEnabled());
    field(e, "feeDurationEdit")->setText("12.5");
    // Four stalls of 6 m need 24 m and fit into the 31 m drawn. Changing the count from 5 also
    // makes the number found after the reopen differ from the default filling.
    e->stallTable()->item(0, 1)->setText("4");
    click(e, "btnSave");
    ASSERT_TRUE(takeBoxes().isEmpty());
    // Copied by value before the reopen, as the region behind made is not used again after it.
    const ParkingRegion saved = *made->record();
    QList<QPair<qint64, double>> stalls;
    for (const auto& s : saved.stalls)
        stalls.append({s->identity, s->location});

    saveAndReopen();
    GParkingRegion* back = regionById(saved.ID);
    ASSERT_TRUE(back);
    const ParkingRegion& b = *back->record();
    EXPECT_EQ(b.name, saved.name);
    EXPECT_EQ(b.linkID, saved.linkID);
    EXPECT_EQ(b.laneNumber, 1);
    // Compared exactly, so the file has to give back the same double, without rounding to the
    // digits shown in the editor.
    EXPECT_EQ(b.location, saved.location);
    EXPECT_EQ(b.length, saved.length);
    EXPECT_EQ(b.findParkingStallStrategy, 3);
    EXPECT_EQ(b.firstAttract, 3);
    EXPECT_EQ(b.midAttract, 5);
    EXPECT_EQ(b.lastAttract, 7);
    EXPECT_EQ(b.parkingSpeed, 3.5);
    EXPECT_EQ(b.joinGap, 4.25);
    EXPECT_EQ(b.parkingType, parkingstall::ReverseInForwardOut);
    EXPECT_EQ(b.menaValue, 2.5);
    EXPECT_EQ(b.variance, 0.5);
    EXPECT_EQ(b.attract, 9);
    EXPECT_EQ(b.startTime, 100);
    EXPECT_EQ(b.endTime, 2000);
    EXPECT_EQ(b.chargeType, 1);
    EXPECT_EQ(b.price, 12.5);
    QList<QPair<qint64, double>> backStalls;
    for (const auto& s : b.stalls)
        backStalls.append({s->identity, s->location});
    EXPECT_EQ(backStalls, stalls);
    EXPECT_EQ(back->stallItems().size(), 4);

    // The reopened region opens with what was saved.
    ParkingRegionEditor again;
    ASSERT_TRUE(again.editRegion(back, false));
    // Shown with two decimals although 12.5 was typed. The price goes to the field of the saved
    // charge, while the other one shows 15.
    EXPECT_EQ(field(&again, "feeDurationEdit")->text(), QStringLiteral("12.50"));
    EXPECT_EQ(field(&again, "feeTimesEdit")->text(), QStringLiteral("15"));
    EXPECT_EQ(again.stallTable()->item(0, 1)->text(), QStringLiteral("4"));
}

// Moves the handles by setPos and reads the record straight after each move, so the steps build on
// one another: a refused handle keeps its dropped place and takes part in the next move.
TEST_F(ParkingRegionEditingTest, HandlesResizeTheRegionWhileTheToolIsActive)
{
    GMapToolEditRoadside tool;
    GVertex* start = region()->startHandle();
    GVertex* end = region()->endHandle();
    ASSERT_TRUE(start && end);
    tool.activate();
    EXPECT_TRUE(end->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_FALSE(region()->flags() & QGraphicsItem::ItemIsMovable);
    tool.deactivate();
    EXPECT_FALSE(end->flags() & QGraphicsItem::ItemIsMovable);
    tool.activate();

    QList<double> locations;
    for (const auto& stall : region()->record()->stalls)
        locations << stall->location;
    // A handle's position is relative to the region, hence the mapping from the scene. The offset
    // of 0.4 puts the handle beside the centre line, and the length still comes out as 200 - 150 =
    // 50.
    end->setPos(region()->mapFromScene(onLane(street(), 0, 200) + QPointF(0, 0.4)));
    EXPECT_NEAR(region()->record()->location, samplenets::kParkingRegionStart, 1e-6);
    EXPECT_NEAR(region()->record()->length, 50, 1e-6) << "the foot of the handle on the lane";
    for (int i = 0; i < locations.size(); ++i)
        EXPECT_NEAR(region()->record()->stalls.at(i)->location, locations.at(i), 1e-6);
    // The start dragged past the end: neither the record nor the outline changes, and the handle
    // stays where it was dropped.
    const QPolygonF outline = QPolygonF(region()->baseGeometry().toVector());
    start->setPos(region()->mapFromScene(onLane(street(), 0, 230)));
    EXPECT_NEAR(region()->record()->location, samplenets::kParkingRegionStart, 1e-6);
    EXPECT_NEAR(region()->record()->length, 50, 1e-6);
    EXPECT_EQ(QPolygonF(region()->baseGeometry().toVector()), outline);
    EXPECT_NEAR(region()->mapToScene(start->pos()).x(), onLane(street(), 0, 230).x(), 1e-6);
    // The same for an end dropped less than a metre beyond the start.
    end->setPos(region()->mapFromScene(onLane(street(), 0, 230.5)));
    EXPECT_NEAR(region()->record()->length, 50, 1e-6);
    EXPECT_NEAR(region()->mapToScene(end->pos()).x(), onLane(street(), 0, 230.5).x(), 1e-6);
    // A later move that gives a stretch takes both handles where they are.
    end->setPos(region()->mapFromScene(onLane(street(), 0, 250)));
    // The start comes from the earlier refused drop at 230, and the end from this move: 250 - 230
    // = 20.
    EXPECT_NEAR(region()->record()->location, 230, 1e-6);
    EXPECT_NEAR(region()->record()->length, 20, 1e-6);
    EXPECT_NE(QPolygonF(region()->baseGeometry().toVector()), outline);
    tool.deactivate();
}

} // namespace parking_region_editing_test
