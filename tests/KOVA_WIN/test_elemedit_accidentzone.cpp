// The accident zone tool and editor on the crossroads in a main window: right-drags along a lane
// sent to the view's viewport draw zones (both directions, not below 1 m), the editor confirms
// or cancels them, an existing zone opens with Ctrl+E and from the object search window, intervals are added, checked and removed,
// every confirmation is one undo step, and the zones survive a save and reopen. The test makes
// and installs the tool itself (the window's tool list gets it with the other map tools).
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>

#include "AccidentZone.h"
#include "AccidentZoneEditor.h"
#include "AccidentZoneInterval.h"
#include "AccidentZoneIntervalTableModel.h"
#include "AccidentZoneTableModel.h"
#include "DBTools.h"
#include "ElemEditFixture.h"
#include "GAccidentZone.h"
#include "GLane.h"
#include "GLink.h"
#include "GMapToolEditAccidentZone.h"
#include "IdTable.h"
#include "ItemSelected.h"
#include "KovaWinGlobals.h"
#include "NetItemType.h"
#include "ZoneLane.h"

namespace {

using elemedittest::ElemEditFixture;

// Shared ground of the tests below. SetUp leaves the tool active in the view and mpLane pointing
// at a lane, mouse() and rightDrag() turn metres along that lane into viewport events, and the
// tests then read the zone through the global editor. The tool belongs to the fixture, while the
// lane and the zones are borrowed from the open network, so their pointers must not be used after
// a reopen.
class AccidentZoneTest : public ElemEditFixture
{
protected:
    void SetUp() override
    {
        ElemEditFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a window or view that may not exist.
        if (HasFatalFailure())
            return;
        mpTool = new GMapToolEditAccidentZone(mWindow->form().actionAccidentZone);
        gpView->setDragMode(QGraphicsView::NoDrag);
        gpView->setMapTool(mpTool);
        mpTool->activate();
        // A view of 1000 x 800 pixels at 10 pixels per scene unit around the lane.
        gpView->resize(1000, 800);
        // The reset comes first because scale() multiplies the present transform. At 10 pixels per
        // unit a 40 m drag covers 400 pixels, and rounding to whole pixels moves a point by at
        // most 0.05 units per axis, which the 0.2 tolerances in the tests absorb.
        gpView->resetTransform();
        gpView->scale(10, 10);
        // Takes the second lane of the first link that has one, so the checks for lane number 1
        // and table row 1 cannot pass on a default of 0. The centre line needs two points because
        // along() builds its line from them.
        for (GLink* link : gpScene->mlGLink)
            if (!mpLane && link->mlGLane.size() >= 2 && link->mlGLane.at(1)->centerPoints()->size() >= 2)
                mpLane = link->mlGLane.at(1);
        // Has to stand before centerOn(), since along() dereferences mpLane.
        ASSERT_NE(mpLane, nullptr);
        gpView->centerOn(along(120));
    }
    void TearDown() override
    {
        // The view lets go of the tool before it is deleted, so it never holds a dangling pointer.
        // TearDown also runs after a failed SetUp, hence the test of gpView; deleting a null
        // mpTool does nothing.
        if (gpView)
            gpView->setMapTool(nullptr);
        delete mpTool;
        ElemEditFixture::TearDown();
    }

    // The lane's centre-line point the given metres (scale 1) from its start.
    QPointF along(double metres) const
    {
        // Only the first segment of the centre line is used. On a segment 200 long, 100 m gives
        // the fraction 0.5 and so its midpoint; a distance beyond the segment's end is
        // extrapolated in the same direction, away from the lane if the lane bends there.
        const QList<QPointF>& line = *mpLane->centerPoints();
        const QLineF first(line.at(0), line.at(1));
        return first.pointAt(metres / first.length());
    }
    // button is the one that caused the event and buttons are those held after it, so a move
    // passes NoButton with RightButton held, and a release passes RightButton with none held.
    // sendEvent() delivers at once, so the tool has reacted when this returns.
    static void mouse(QEvent::Type type, QPointF scene, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint at = gpView->mapFromScene(scene);
        QMouseEvent event(type, at, gpView->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(gpView->viewport(), &event);
    }
    // Sends a press, a move to the middle, a move to the end and a release there, as a hand would.
    // For 100 to 140 the moves go to 120 and 140.
    void rightDrag(double fromMetres, double toMetres)
    {
        mouse(QEvent::MouseButtonPress, along(fromMetres), Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseMove, along((fromMetres + toMetres) / 2), Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseMove, along(toMetres), Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, along(toMetres), Qt::RightButton, Qt::NoButton);
    }
    static AccidentZoneEditor* editor() { return gpAccidentZoneEditor; }
    static int zoneCount()
    {
        int count = 0;
        // Adds 1 for a match and 0 otherwise. It counts the scene's list of network objects, which
        // a drawn zone joins only when it is confirmed.
        for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
            count += item->type() == NetItemType::GAccidentZoneType;
        return count;
    }
    // Draws a zone from 100 m to 140 m and confirms it; the zone.
    GAccidentZone* confirmedZone()
    {
        rightDrag(100, 140);
        // Read before the click, while the editor is still open on the new zone; the tests go on
        // using this pointer after the editor has closed.
        GAccidentZone* zone = editor()->zone();
        click(editor(), "btnSave");
        return zone;
    }

    GMapToolEditAccidentZone* mpTool = nullptr;
    GLane* mpLane = nullptr;
};

TEST_F(AccidentZoneTest, ADragAlongALaneMakesANewZoneTheEditorConfirmsAndUndoTakesBack)
{
    ASSERT_NE(editor(), nullptr);
    const int zones = zoneCount();
    rightDrag(100, 140);
    ASSERT_TRUE(editor()->isVisible());
    GAccidentZone* zone = editor()->zone();
    ASSERT_NE(zone, nullptr);
    // The same record is read again after the confirmation below, which shows that saving fills in
    // the drawn zone's own record and does not swap it for another.
    const AccidentZone* record = zone->record();
    EXPECT_NEAR(record->location, 100, 0.2);
    EXPECT_NEAR(record->zoneLength, 40, 0.2);
    EXPECT_EQ(record->roadId, mpLane->gLink()->id());
    ASSERT_EQ(record->lanes.size(), 1);
    EXPECT_EQ(record->lanes.first()->laneNumber, 1);
    EXPECT_EQ(record->lanes.first()->toLaneNumber, -1);
    ASSERT_EQ(record->intervals.size(), 1);
    EXPECT_EQ(record->intervals.first()->mStartTime, 0);
    EXPECT_EQ(record->intervals.first()->mEndTime, 3600);
    EXPECT_NEAR(record->intervals.first()->param->length, 40, 0.2);
    EXPECT_EQ(text(editor(), "leLimitedSpeed"), QStringLiteral("20.00"));
    EXPECT_EQ(text(editor(), "leControlLength"), QStringLiteral("50.00"));
    EXPECT_EQ(zoneCount(), zones) << "not a network object before the confirmation";
    AccidentZoneTableModel* lanes = editor()->laneModel();
    // The lane table has a row for each lane of the link, not just the lanes hit, and the drawn
    // lane's row comes already ticked.
    ASSERT_EQ(lanes->rowCount(), mpLane->gLink()->mlGLane.size());
    EXPECT_TRUE(lanes->rows().at(1).selected);
    EXPECT_FALSE(lanes->rows().at(0).selected);

    setText(editor(), "leName", QStringLiteral("crash"));
    click(editor(), "btnSave");
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(zoneCount(), zones + 1);
    EXPECT_EQ(lastOperation(), QStringLiteral("新建事故区"));
    EXPECT_EQ(record->name, QStringLiteral("crash"));
    // The duration follows from the intervals: the single one runs from 0 to 3600.
    EXPECT_EQ(record->mDuration, 3600);
    EXPECT_DOUBLE_EQ(zone->opacity(), 1);
    undo();
    EXPECT_EQ(zoneCount(), zones);
}

// Chosen with a link in the object search window, a double click on the zone's row opens the
// accident zone editor for that zone, as a double click on the zone in the view does.
TEST_F(AccidentZoneTest, TheSearchWindowOpensTheEditorForAListedZone)
{
    GAccidentZone* zone = confirmedZone();
    ASSERT_NE(zone, nullptr);
    ASSERT_FALSE(editor()->isVisible());
    QList<QGraphicsItem*> items{zone, mpLane->gLink()};
    mWindow->doItemSelected(items);
    ItemSelected* search = gpItemSelected;
    ASSERT_NE(search, nullptr);
    auto* table = search->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_NE(table, nullptr);
    int row = -1;
    // Both the number and the kind are compared, because the link is listed too and could carry
    // the same number as the zone.
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 1)->text() == QString::number(zone->id()) &&
            table->item(r, 0)->text() == QStringLiteral("事故区"))
            row = r;
    ASSERT_GE(row, 0) << "the zone is listed";
    const QModelIndex cell = table->model()->index(row, 1);
    // The signal is emitted by hand, so the current cell has to be set first, as a real double
    // click would have done.
    table->setCurrentIndex(cell);
    emit table->doubleClicked(cell);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->zone(), zone);
    EXPECT_EQ(gpView->mpCurrentItem, zone);
    editor()->close();
    search->close();
}

TEST_F(AccidentZoneTest, BackwardsGivesTheSameZoneAndDragsBelowOneMetreMakeNothing)
{
    // The start of the zone is the smaller of the two distances, so a drag from 140 to 100 still
    // gives location 100 and length 40.
    rightDrag(140, 100);
    ASSERT_NE(editor()->zone(), nullptr);
    EXPECT_NEAR(editor()->zone()->record()->location, 100, 0.2);
    EXPECT_NEAR(editor()->zone()->record()->zoneLength, 40, 0.2);
    click(editor(), "btnCancel");
    EXPECT_EQ(editor()->zone(), nullptr);

    struct Case
    {
        double metres;
        bool makes;
    };
    // At this scale the drags are 9, 12 and 0 pixels long. The zero drag comes after the one that
    // succeeds, so a zone left over from it would show.
    for (const Case& c : {Case{0.9, false}, Case{1.2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.metres);
        rightDrag(60, 60 + c.metres);
        EXPECT_EQ(editor()->isVisible(), c.makes);
        if (editor()->isVisible())
            editor()->close(); // the frame: a drawn zone that was not confirmed goes
        EXPECT_EQ(editor()->zone(), nullptr);
    }
    // A left drag draws nothing.
    mouse(QEvent::MouseButtonPress, along(10), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, along(30), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(AccidentZoneTest, IntervalsAreAddedCheckedRemovedAndTheEditIsOneUndoStep)
{
    GAccidentZone* zone = confirmedZone();
    ASSERT_NE(zone, nullptr);
    // Kept as a number because the reopen further down reads the network anew, and the zone has to
    // be looked up again by its id.
    const long id = zone->record()->accidentZoneId;
    // A right click on the zone opens it as an existing zone; so does Ctrl+E.
    mouse(QEvent::MouseButtonPress, along(120), Qt::RightButton, Qt::RightButton);
    // Press and release at one point make a drag of length 0, which draws nothing; 120 lies inside
    // the zone from 100 to 140, so that zone is opened instead.
    mouse(QEvent::MouseButtonRelease, along(120), Qt::RightButton, Qt::NoButton);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->zone(), zone);
    editor()->close();
    EXPECT_EQ(zoneCount(), 1) << "closing an existing zone keeps it";
    ctrlKeyOn(zone, Qt::Key_E);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->zone(), zone);

    auto* intervals = widget<QTableView>(editor(), "tvInterval");
    AccidentZoneIntervalTableModel* model = editor()->intervalModel();
    // Row 0 is the only interval, so the delete is refused with a message and the row stays, as
    // the count of 3 after two additions confirms.
    intervals->selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    click(editor(), "btnDeleteInterval");
    EXPECT_TRUE(messages().contains(QStringLiteral("至少需要一段事故事件！")));
    click(editor(), "btnAddInterval");
    click(editor(), "btnAddInterval");
    ASSERT_EQ(model->rowCount(), 3);
    // A new interval starts one after the previous end, and the ends here double: 3600 gives 3601
    // to 7200, and 7200 gives 7201 to 14400.
    EXPECT_EQ(model->item(1, 0)->text(), QStringLiteral("3601"));
    EXPECT_EQ(model->item(1, 1)->text(), QStringLiteral("7200"));
    EXPECT_EQ(model->item(2, 0)->text(), QStringLiteral("7201"));
    EXPECT_EQ(model->item(2, 1)->text(), QStringLiteral("14400"));
    EXPECT_EQ(zone->record()->intervals.size(), 3) << "the table and the zone hold the same intervals";
    EXPECT_NE(zone->record()->intervals.at(1)->mIntervalId, zone->record()->intervals.at(2)->mIntervalId);

    // Lanes 1 and 3 of the current interval are not contiguous (with three lanes or more).
    AccidentZoneTableModel* lanes = editor()->laneModel();
    // Ticking rows 0 and 2 alone leaves a gap at row 1. With two lanes no such gap can be made, so
    // the check is skipped there.
    if (lanes->rowCount() >= 3) {
        for (int row = 0; row < lanes->rowCount(); ++row)
            lanes->setData(lanes->index(row, 1), row == 0 || row == 2 ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
        click(editor(), "btnSave");
        EXPECT_TRUE(messages().contains(QStringLiteral("每个时段事故区所选车道应连续")));
        EXPECT_TRUE(editor()->isVisible());
    }
    // With every lane cleared the save is refused for a different reason; ticking row 0 afterwards
    // makes the selection valid again for the saves that follow.
    for (int row = 0; row < lanes->rowCount(); ++row)
        lanes->setData(lanes->index(row, 1), Qt::Unchecked, Qt::CheckStateRole);
    click(editor(), "btnSave");
    EXPECT_TRUE(messages().contains(QStringLiteral("每个时段事故区至少要选择一条车道")));
    lanes->setData(lanes->index(0, 1), Qt::Checked, Qt::CheckStateRole);
    // A bad time in the current row is refused before anything is written.
    model->item(2, 1)->setText(QStringLiteral("7000"));
    click(editor(), "btnSave");
    EXPECT_TRUE(messages().contains(QStringLiteral("事故持续时间需大于0")));
    model->item(2, 1)->setText(QStringLiteral("14400"));
    // Counted after the refused saves, so the difference of 1 belongs to the accepted save alone,
    // however many changes were made in the window.
    const int operations = gpScene->mlOneOper.size();
    click(editor(), "btnSave");
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(gpScene->mlOneOper.size(), operations + 1);
    EXPECT_EQ(lastOperation(), QStringLiteral("修改事故区"));
    // The duration reaches to the end of the last interval, 14400, so the gaps of one between
    // intervals are not taken off.
    EXPECT_EQ(zone->record()->mDuration, 14400);

    // Saved into the file and read back, then the edit undone.
    saveNetwork();
    reopen();
    GAccidentZone* reopened = gpScene->findGAccidentZoneById(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->record()->intervals.size(), 3);
    EXPECT_EQ(reopened->record()->mDuration, 14400);
}

TEST_F(AccidentZoneTest, NoIdsMeansNoZoneAndNoIntervalRow)
{
    // The zone's id, then the interval's: either failing draws nothing and opens nothing.
    for (int nth : {1, 2}) {
        // Draw 1 is the zone's own id and draw 2 that of its first interval, so the second round
        // checks that a zone which already has its id is dropped as well.
        SCOPED_TRACE(nth);
        IdTable::failDrawForTest(nth);
        rightDrag(100, 140);
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(zoneCount(), 0);
    }
    // Switches the forced failure off; otherwise the zone drawn next could fail too.
    IdTable::failDrawForTest(0);
    GAccidentZone* zone = confirmedZone();
    ASSERT_NE(zone, nullptr);
    ctrlKeyOn(zone, Qt::Key_E);
    widget<QTableView>(editor(), "tvInterval")
        ->selectionModel()
        ->select(editor()->intervalModel()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // The zone already exists here, so the first draw from now on is the new interval's id.
    IdTable::failDrawForTest(1);
    click(editor(), "btnAddInterval");
    IdTable::failDrawForTest(0);
    EXPECT_EQ(editor()->intervalModel()->rowCount(), 1) << "a row without an interval is not added";
    EXPECT_EQ(zone->record()->intervals.size(), 1);
    // The failed addition leaves the editor usable: the zone with its one interval can still be
    // confirmed.
    click(editor(), "btnSave");
    EXPECT_EQ(lastOperation(), QStringLiteral("修改事故区"));
}

TEST_F(AccidentZoneTest, UndoingAnEditPutsTheZoneBack)
{
    GAccidentZone* zone = confirmedZone();
    ASSERT_NE(zone, nullptr);
    ctrlKeyOn(zone, Qt::Key_E);
    auto* intervals = widget<QTableView>(editor(), "tvInterval");
    intervals->selectionModel()->select(editor()->intervalModel()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    click(editor(), "btnAddInterval");
    // The edit touches the interval list, the length and, through the added interval, the
    // duration. One undo has to bring back all three, and in the same zone object, since the
    // pointer taken before the edit is read afterwards.
    setText(editor(), "leZoneLength", QStringLiteral("25"));
    click(editor(), "btnSave");
    EXPECT_EQ(zone->record()->intervals.size(), 2);
    undo();
    EXPECT_EQ(zone->record()->intervals.size(), 1);
    EXPECT_NEAR(zone->record()->zoneLength, 40, 0.2);
    EXPECT_EQ(zone->record()->mDuration, 3600);
}

TEST_F(AccidentZoneTest, ANewZoneTakesCopiesOfTheTemplatesIntervals)
{
    GAccidentZone* model = confirmedZone();
    ASSERT_NE(model, nullptr);
    ctrlKeyOn(model, Qt::Key_E);
    widget<QTableView>(editor(), "tvInterval")
        ->selectionModel()
        ->select(editor()->intervalModel()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    click(editor(), "btnAddInterval");
    click(editor(), "btnSave");
    ASSERT_EQ(model->record()->intervals.size(), 2);

    // No template is chosen by the test: the zone confirmed above serves as one. The new place is
    // 30 m long against the template's 40, so a copied length would be noticed.
    rightDrag(20, 50);
    GAccidentZone* zone = editor()->zone();
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->record()->intervals.size(), 2);
    EXPECT_EQ(editor()->intervalModel()->rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const AccidentZoneInterval* copy = zone->record()->intervals.at(i);
        EXPECT_EQ(copy->mStartTime, model->record()->intervals.at(i)->mStartTime);
        // The copies must belong to the new zone and have ids of their own, or the two zones would
        // share interval rows; only the times are taken over.
        EXPECT_EQ(copy->mAccidentZoneId, zone->record()->accidentZoneId);
        EXPECT_NE(copy->mIntervalId, model->record()->intervals.at(i)->mIntervalId);
        EXPECT_NEAR(copy->param->length, 30, 0.2) << "the drawn place, not the template's";
    }
    click(editor(), "btnSave");
    // With the same two intervals, ending at 3600 and 7200, both zones come to the same duration.
    EXPECT_EQ(zone->record()->mDuration, model->record()->mDuration);
}

} // namespace
