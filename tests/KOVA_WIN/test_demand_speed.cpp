// The reduced-speed area editor on the crossroads in a main window: areas made through the network
// interface, opened from the view (Ctrl+E), their intervals and slowed vehicle types edited
// through the tables, confirmed, saved, read back from the reopened file and undone; the checks
// that refuse a save; a new area copied to further lanes of its link.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "GLane.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdTable.h"
#include "KOVA.h"
#include "NetFileController.h"
#include "KovaInterface.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "LaneSignalLampTableModel.h"
#include "Link.h"
#include "MainWindowTestSupport.h"
#include "NetInterface.h"
#include "OneOper.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedAreaEditor.h"
#include "KovaTableViewCheck.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedIntervalTableModel.h"
#include "ReduceSpeedVehiType.h"
#include "ReduceSpeedVehiTypeTableModel.h"
#include "VehicleType.h"

namespace test_demand_speed {

// Looks a widget up by its object name. A null window or an unknown name records a failure and
// returns null, but EXPECT does not end the test, so a caller that uses the result at once relies
// on the name matching.
template <typename T> T* speedChild(QWidget* window, const char* name)
{
    T* child = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Presses Ctrl plus the key on the view with nothing selected, so that the request falls on the
// item put into mpCurrentItem here. The events are processed before returning, so work the key has
// queued is done when the caller looks at the editor.
void speedKeyOnItem(QGraphicsItem* item, Qt::Key key)
{
    gpScene->clearSelection();
    gpView->mpCurrentItem = item;
    QTest::keyClick(gpView, key, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

// Plain values of one interval, with no pointers into the records, so that a list taken before the
// file is reopened can still be compared afterwards.
struct IntervalRow
{
    long start;
    long end;
    QList<long> codes;
};

// Copies the area's intervals in their list order, with the type codes in theirs, so a comparison
// also notices a changed order. Speeds and ids are not part of the copy.
QList<IntervalRow> intervalRows(const ReduceSpeedArea* area)
{
    QList<IntervalRow> rows;
    for (const ReduceSpeedInterval* interval : area->intervals) {
        IntervalRow row{interval->startTime, interval->endTime, {}};
        for (const ReduceSpeedVehiType* type : interval->vehiTypes)
            row.codes << type->vehicleTypeCode;
        rows << row;
    }
    return rows;
}

// Opens the crossroads in a main window before each test and picks a link and a vehicle type to
// build areas from. Boxes go to the scripted dialogs, whose record of requests messages() reads.
class DemandSpeedTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // Installed before the main window is built, so that a box raised during construction or
        // while the network opens already goes to the script.
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        mFile = QStringLiteral("demand-speed-%1.kova").arg(::testing::UnitTest::GetInstance()->random_seed());
        // A fatal failure inside the helper returns from the helper alone; the wrapper ends
        // SetUp() as well.
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(mFile));
        mPath = kovatest::tempRoot() + QLatin1Char('/') + mFile;
        // The tests put areas on lane indexes 0 and 1, so the link needs at least two lanes. The
        // first one that fits is taken.
        for (GLink* link : qAsConst(gpScene->mlGLink))
            if (link->mlGLane.size() >= 2) {
                mLink = link;
                break;
            }
        ASSERT_NE(mLink, nullptr);
        ASSERT_FALSE(ghVehicleType.isEmpty());
        // Which type comes first does not matter, because the tests compare with this code or with
        // what the editor shows, not with a fixed number.
        mCode = ghVehicleType.keys().first();
    }
    void TearDown() override
    {
        // The window goes first, while the scripted dialogs are still installed for anything it
        // asks on closing. The service pointer is cleared before the fixture destroys mDialogs, so
        // it does not dangle.
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
    }

    // Creates an area through the network interface on a lane counted from 0. With an interval it
    // gets seconds 1 to 3600 and one vehicle type at speed 30 with deviation 5; without one it
    // resembles an area just drawn. Returns null, with a recorded failure, when creation fails.
    GReduceSpeedArea* makeArea(int laneIndex, bool withInterval)
    {
        Online::DynaReduceSpeedAreaParam param;
        param.name = QStringLiteral("施工限速");
        param.location = 20;
        param.areaLength = 30;
        param.roadId = mLink->mpLink->linkID;
        param.laneNumber = laneIndex;
        param.toLaneNumber = -1;
        if (withInterval) {
            Online::DynaReduceSpeedIntervalParam interval;
            interval.startTime = 1;
            interval.endTime = 3600;
            Online::DynaReduceSpeedVehiTypeParam type;
            type.vehicleTypeCode = mCode;
            type.avgSpeed = 30;
            type.speedSD = 5;
            interval.mlReduceSpeedVehicleTypeParam << type;
            param.mlReduceSpeedIntervalParam << interval;
        }
        IReduceSpeedArea* area = gpKovaInterface->netInterface()->createReduceSpeedArea(param);
        EXPECT_NE(area, nullptr);
        return area ? GReduceSpeedArea::iToGReduceSpeedArea(area) : nullptr;
    }
    // Gives the message boxes asked so far as "title|text", in order. Other dialog requests are
    // skipped, and the list grows until mDialogs.clear() is called.
    QStringList messages() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.isMessageBox())
                texts << request.title + QLatin1Char('|') + request.text;
        return texts;
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mFile;
    QString mPath;
    GLink* mLink = nullptr;
    long mCode = 0;
};

// Runs one area through edit, undo, a second edit, save and reopen. The undo in the middle takes
// the first edit back, so what reaches the file comes from the second edit.
TEST_F(DemandSpeedTest, AnAreaEditedFromTheViewIsSavedReopenedAndUndone)
{
    GReduceSpeedArea* area = makeArea(0, true);
    ASSERT_NE(area, nullptr);
    // Kept as a number because the area is looked up again by id once the file has been reopened.
    const long id = area->record()->reduceSpeedAreaID;
    speedKeyOnItem(area, Qt::Key_E);
    ReduceSpeedAreaEditor* editor = mWindow->reduceSpeedAreaEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(speedChild<QLabel>(editor, "lblID")->text().toLong(), id);
    EXPECT_EQ(speedChild<QLabel>(editor, "lblAreaLength")->text(), QStringLiteral("30"));
    EXPECT_FALSE(speedChild<QTableView>(editor, "tvLane")->parentWidget()->isEnabled()); // not new
    ASSERT_EQ(editor->intervalModel()->rowCount(), 1);
    ASSERT_EQ(editor->vehiTypeModel()->rowCount(), 1);
    EXPECT_EQ(kovatest::viewRows(editor, "tvTimeInterval"), 1); // shown, not only held
    EXPECT_EQ(kovatest::tablesNotShowingTheirRows(editor), QString());
    // A new interval follows the last one and starts with the shown types and speeds.
    editor->vehiTypeModel()->item(0, 1)->setText(QStringLiteral("25"));
    // The speed was changed from 30 to 25 before this click, so the new interval has to take the
    // value now in the table, not the one the area was created with.
    speedChild<QPushButton>(editor, "btnAddInterval")->click();
    ASSERT_EQ(editor->intervalModel()->rowCount(), 2);
    // The first interval ends at 3600, so the new one starts at 3601. Its end of 3700 makes it 100
    // seconds long, counting both ends.
    EXPECT_EQ(editor->intervalModel()->item(1, 0)->text(), QStringLiteral("3601"));
    EXPECT_EQ(editor->intervalModel()->item(1, 1)->text(), QStringLiteral("3700"));
    EXPECT_EQ(kovatest::viewRows(editor, "tvTimeInterval"), 2);
    EXPECT_EQ(kovatest::tablesNotShowingTheirRows(editor), QString());
    speedChild<QLineEdit>(editor, "leName")->setText(QStringLiteral("学校"));
    // Counted just before the save, so the increase of one below belongs to the save and not to
    // creating the area.
    const int opers = gpScene->mlOneOper.size();
    speedChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(gpScene->mlOneOper.size(), opers + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("限速区编辑"));
    ASSERT_EQ(area->record()->intervals.size(), 2);
    // The first interval has 25 because it was typed there, the second because it was copied from
    // the shown types when it was added.
    EXPECT_DOUBLE_EQ(area->record()->intervals.first()->vehiTypes.first()->avgSpeed, 25.0);
    EXPECT_DOUBLE_EQ(area->record()->intervals.last()->vehiTypes.first()->avgSpeed, 25.0);

    // Undo: the area as it was when the window opened.
    QTest::keyClick(gpView, Qt::Key_Backspace, Qt::ControlModifier);
    // One undo takes back the whole save: the added interval, the name and the typed speed
    // together.
    ASSERT_EQ(area->record()->intervals.size(), 1);
    EXPECT_EQ(area->record()->name, QStringLiteral("施工限速"));
    EXPECT_DOUBLE_EQ(area->record()->intervals.first()->vehiTypes.first()->avgSpeed, 30.0);

    speedKeyOnItem(area, Qt::Key_E);
    speedChild<QPushButton>(editor, "btnAddInterval")->click();
    speedChild<QLineEdit>(editor, "leName")->setText(QStringLiteral("学校"));
    speedChild<QPushButton>(editor, "btnSave")->click();
    // Taken after the save has written the record and before the reopen, so it holds what the file
    // should give back: two intervals with their type codes.
    const QList<IntervalRow> saved = intervalRows(area->record());
    mWindow->form().actionSave->trigger();
    // The slot is called by its name, and the returned true says that it was found and called, not
    // that the file opened. The lookup by id below covers that.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    GReduceSpeedArea* reopened = gpScene->findGReduceSpeedAreaByID(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->record()->name, QStringLiteral("学校"));
    const QList<IntervalRow> read = intervalRows(reopened->record());
    // Fatal, because the loop uses the same index in both lists and would read past the end of a
    // shorter one.
    ASSERT_EQ(read.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(read[i].start, saved[i].start);
        EXPECT_EQ(read[i].end, saved[i].end);
        EXPECT_EQ(read[i].codes, saved[i].codes);
    }

    // The reopened area's editor shows its intervals; deleting one leaves the table showing the rest.
    speedKeyOnItem(reopened, Qt::Key_E);
    editor = mWindow->reduceSpeedAreaEditor();
    EXPECT_EQ(kovatest::viewRows(editor, "tvTimeInterval"), saved.size());
    auto* intervals = speedChild<QTableView>(editor, "tvTimeInterval");
    intervals->selectionModel()->setCurrentIndex(editor->intervalModel()->index(1, 0),
                                                 QItemSelectionModel::ClearAndSelect);
    speedChild<QPushButton>(editor, "btnRemoveInterval")->click();
    // The area came back with two intervals, so one row is left after the second was made current
    // and removed.
    EXPECT_EQ(editor->intervalModel()->rowCount(), saved.size() - 1);
    EXPECT_EQ(kovatest::tablesNotShowingTheirRows(editor), QString());
    speedChild<QPushButton>(editor, "btnCancel")->click();
}

// Each case types one bad input into the same area, expects a single box and a window that stays
// open, then cancels and restores the times for the next case.
TEST_F(DemandSpeedTest, SavingIsRefusedForBadTimesAndRepeatedTypes)
{
    GReduceSpeedArea* area = makeArea(0, true);
    ASSERT_NE(area, nullptr);
    struct Case
    {
        const char* what;
        QString start;
        QString end;
        bool repeatType;
        // Title and text joined by a bar, in the form messages() returns.
        QString message;
    };
    // Text that is not a number is refused with the same message as 0. Equal times are refused
    // too: 600 to 600 gets the message about the start being later than the end.
    const Case cases[] = {
        {"start 0", QStringLiteral("0"), QStringLiteral("3600"), false, QStringLiteral("错误|开始时间小于1！")},
        {"letters", QStringLiteral("x"), QStringLiteral("3600"), false, QStringLiteral("错误|开始时间小于1！")},
        {"start = end", QStringLiteral("600"), QStringLiteral("600"), false,
         QStringLiteral("错误|开始时间大于结束时间！")},
        {"repeated type", QStringLiteral("1"), QStringLiteral("3600"), true,
         QStringLiteral("错误信息|限速车型不可重复！")},
    };
    for (const Case& c : cases) {
        // Forgets the boxes of the previous case, so that the comparison below sees this case's
        // box alone.
        mDialogs.clear();
        speedKeyOnItem(area, Qt::Key_E);
        ReduceSpeedAreaEditor* editor = mWindow->reduceSpeedAreaEditor();
        editor->intervalModel()->setData(editor->intervalModel()->index(0, 0), c.start);
        editor->intervalModel()->setData(editor->intervalModel()->index(0, 1), c.end);
        // The times of this case are valid, 1 to 3600, so the time checks pass and the repeated
        // type is what stops the save. The added row is given the text of the first row to make
        // the repeat.
        if (c.repeatType) {
            speedChild<QPushButton>(editor, "btnAddVehiType")->click();
            editor->vehiTypeModel()->item(1, 0)->setText(editor->vehiTypeModel()->item(0, 0)->text());
        }
        speedChild<QPushButton>(editor, "btnSave")->click();
        EXPECT_EQ(messages(), QStringList(c.message)) << c.what;
        EXPECT_TRUE(editor->isVisible()) << c.what;
        // Interval times reach the record as they are typed; Cancel does not take them back.
        speedChild<QPushButton>(editor, "btnCancel")->click();
        // Restored by hand so that the next case starts from a valid interval.
        area->record()->intervals.first()->startTime = 1;
        area->record()->intervals.first()->endTime = 3600;
    }
}

// Covers a new area from its opening to its save: it takes intervals from a template, offers the
// lanes of its link, and a ticked lane gets an area of its own.
TEST_F(DemandSpeedTest, ANewAreaIsCopiedToTheTickedLanesOfItsLink)
{
    // Made before the drawn area so that its id is lower; the template is chosen by id.
    GReduceSpeedArea* existing = makeArea(0, true);
    ASSERT_NE(existing, nullptr);
    // Opening through the view and cancelling yields the editor object, which is then opened
    // directly with openWindow() for the new area.
    speedKeyOnItem(existing, Qt::Key_E);
    ReduceSpeedAreaEditor* editor = mWindow->reduceSpeedAreaEditor();
    speedChild<QPushButton>(editor, "btnCancel")->click();

    // As the map tool hands a just-drawn area over: no intervals yet.
    GReduceSpeedArea* drawn = makeArea(1, false);
    ASSERT_NE(drawn, nullptr);
    // Counted after the drawn area has joined the scene, so the one extra area expected after the
    // save is the copy.
    const int areas = gpScene->mlGReduceSpeedArea.size();
    const int opers = gpScene->mlOneOper.size();
    editor->openWindow(drawn, true);
    EXPECT_TRUE(speedChild<QTableView>(editor, "tvLane")->parentWidget()->isEnabled());
    // The template is the area with the second-highest id: the existing one, with fresh ids.
    ASSERT_EQ(editor->intervalModel()->rowCount(), 1);
    EXPECT_EQ(drawn->record()->intervals.size(), 1);
    EXPECT_NE(drawn->record()->intervals.first()->intervalID, existing->record()->intervals.first()->intervalID);
    LaneSignalLampTableModel* lanes = editor->laneModel();
    ASSERT_EQ(lanes->rowCount(), mLink->mlGLane.size());
    EXPECT_FALSE(lanes->rows().at(0).checked);
    EXPECT_TRUE(lanes->rows().at(1).checked); // its own lane
    lanes->setData(lanes->index(0, 1), Qt::Checked, Qt::CheckStateRole);
    speedChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(gpScene->mlGReduceSpeedArea.size(), areas + 1);
    EXPECT_EQ(gpScene->mlOneOper.size(), opers + 2); // the copy, then the area itself
    // The old count is the index of the first area added since, which is the copy.
    const ReduceSpeedArea* copy = gpScene->mlGReduceSpeedArea.at(areas)->record();
    // The copy is named after its own id and does not take over a name from the drawn area.
    EXPECT_EQ(copy->name, QString::number(copy->reduceSpeedAreaID));
    // The lane table counts from 0 and the record from 1, so the ticked row 0 becomes lane number
    // 1.
    EXPECT_EQ(copy->laneNumber, 1);
    EXPECT_EQ(copy->toLaneNumber, 0);
    EXPECT_EQ(copy->roadID, mLink->mpLink->linkID);
    ASSERT_EQ(copy->intervals.size(), 1);
    EXPECT_NE(copy->intervals.first()->intervalID, drawn->record()->intervals.first()->intervalID);
    EXPECT_EQ(copy->intervals.first()->vehiTypes.size(), drawn->record()->intervals.first()->vehiTypes.size());

    // A drawn area closed without OK leaves the scene again.
    GReduceSpeedArea* dropped = makeArea(0, false);
    editor->openWindow(dropped, true);
    speedChild<QPushButton>(editor, "btnCancel")->click();
    EXPECT_FALSE(gpScene->mlGReduceSpeedArea.contains(dropped));
}

// A failed id while a new area takes its template's intervals: a critical box with the one Yes,
// the window stays hidden, and what was copied before the failure stays with the area.
TEST_F(DemandSpeedTest, AFailedIdWhileCopyingTheTemplateIsToldCriticallyAndKeepsWhatWasCopied)
{
    // This area serves as the template. With one interval and one type, copying it draws two ids,
    // the interval's and then the type's, which the cases make fail in turn.
    GReduceSpeedArea* existing = makeArea(0, true);
    ASSERT_NE(existing, nullptr);
    ASSERT_EQ(existing->record()->intervals.size(), 1);
    ASSERT_EQ(existing->record()->intervals.first()->vehiTypes.size(), 1);
    ReduceSpeedAreaEditor* editor = nullptr;
    struct Case
    {
        int failingDraw; // 1: the interval's id, 2: its vehicle type's id
        int intervalsKept;
    };
    // When draw 1 fails there is no interval yet, so 0 are kept. When draw 2 fails the interval
    // already has its id and stays, so 1 is kept.
    const Case cases[] = {{1, 0}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingDraw);
        GReduceSpeedArea* drawn = makeArea(1, false);
        ASSERT_NE(drawn, nullptr);
        if (!editor) {
            speedKeyOnItem(existing, Qt::Key_E);
            editor = mWindow->reduceSpeedAreaEditor();
            ASSERT_NE(editor, nullptr);
            speedChild<QPushButton>(editor, "btnCancel")->click();
        }
        mDialogs.clear();
        // Armed after makeArea(), which needs ids of its own, and switched off with 0 right after
        // the opening, so that the failure hits the copying and nothing later.
        IdTable::failDrawForTest(c.failingDraw);
        editor->openWindow(drawn, true);
        IdTable::failDrawForTest(0);
        // Whole requests are kept instead of texts from messages(), because the kind, the buttons
        // and the parent are checked too.
        QList<KovaDialogRequest> boxes;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.isMessageBox())
                boxes << request;
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.first().kind, KovaDialogRequest::Critical);
        EXPECT_EQ(boxes.first().title + QLatin1Char('|') + boxes.first().text,
                  QStringLiteral("错误信息|在获取减速区时间间隔ID时发生错误！"));
        EXPECT_EQ(boxes.first().buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
        EXPECT_EQ(boxes.first().parent, nullptr);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(drawn->record()->intervals.size(), c.intervalsKept);
        // Removed so that the existing area has the second-highest id again in the next round. If
        // this one stayed, it would be the template, and the second case would not find one
        // interval with one type to copy.
        gpScene->removeGReduceSpeedArea(drawn, nullptr, true);
    }
}

} // namespace test_demand_speed
