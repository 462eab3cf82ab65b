// The collector, queue counter and travel-time detector windows on the crossroads in a main
// window: opened with Ctrl+E and Ctrl+I on a selected detector, edited through their fields, saved
// with one undo step each (undone through the window), saved into the network file and read back;
// new detectors placed through the editors' openings; a distance past the lane's end refused with
// the window left open; cancelled new detectors taken out of the scene again; every detector kind's
// items and rows through a save and a reopen, kind by kind from the kinds' rows.
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include "DBTools.h"
#include "DetectorItemKinds.h"
#include "DetectorKind.h"
#include "DetectorKindFiles.h"
#include "ElemEditFixture.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "IdTable.h"
#include "KovaTestRecordDump.h"
#include "NetItemType.h"
#include "VehicleDetector.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDrivInfoCollecterEditor.h"
#include "VehicleDrivInfoCollecterProperties.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleQueueCounterEditor.h"
#include "VehicleQueueCounterProperties.h"
#include "VehicleTravelDetector.h"
#include "VehicleTravelDetectorEditor.h"
#include "VehicleTravelDetectorProperties.h"

namespace {

using elemedittest::ElemEditFixture;

// Flattens the record into one bar-separated string, so a single comparison covers nine fields.
// The distance goes in with six significant digits, so two distances that differ only further down
// give the same dump; a test that cares must compare the distance itself.
QString collectorDump(const VehicleDrivInfoCollector& r)
{
    // Each arg() call fills the lowest-numbered marker still left, so the order of the calls is
    // the order of the columns.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(r.collecterID)
        .arg(r.name)
        .arg(r.roadID)
        .arg(r.laneNumber)
        .arg(r.toLaneNumber)
        .arg(QString::number(r.distance, 'g', 6))
        .arg(r.startTime)
        .arg(r.endTime)
        .arg(r.dataInterval);
}

// Speeds and lengths are dumped in the record's own units, pixels and pixels per second, not in
// the metres and km/h that the window shows. Dumps are therefore comparable whatever the network's
// scale is.
QString queueCounterDump(const VehicleQueueCounter& r)
{
    return QStringList{QString::number(r.queueCounterID),
                       r.name,
                       QString::number(r.roadID),
                       QString::number(r.laneNumber),
                       QString::number(r.toLaneNumber),
                       QString::number(r.distance, 'g', 6),
                       QString::number(r.speedLowLimit, 'g', 6),
                       QString::number(r.speedUpLimit, 'g', 6),
                       QString::number(r.maxDistInterval, 'g', 6),
                       QString::number(r.maxQueueLength, 'g', 6),
                       QString::number(r.startTime),
                       QString::number(r.endTime),
                       QString::number(r.dataInterval),
                       QString::number(r.countInterval)}
        .join(QLatin1Char('|'));
}

// A travel detector is two scene items, a start and an end, described by one set of fields, so the
// dump holds both ends and can be taken from either item's record.
QString travelDump(const VehicleTravelDetector& r)
{
    return QStringList{QString::number(r.detectorId),
                       r.name,
                       QString::number(r.startRoadId),
                       QString::number(r.start_laneNumber),
                       QString::number(r.startDist, 'g', 6),
                       QString::number(r.teminalRoadId),
                       QString::number(r.teminalDist, 'g', 6),
                       QString::number(r.startTime),
                       QString::number(r.endTime),
                       QString::number(r.dataInterval)}
        .join(QLatin1Char('|'));
}

class DetectorWindowsTest : public ElemEditFixture
{
protected:
    // value(0) yields a null pointer for an empty list where at(0) would be out of range, so a
    // network without such a detector can be reported by ASSERT_NE in the test that asked for it.
    static GVehicleDrivInfoCollector* firstCollector() { return gpScene->mlGVehicleDrivInfoCollector.value(0); }
    static GVehicleQueueCounter* firstCounter() { return gpScene->mlGVehicleQueueCounter.value(0); }
    static GVehicleTravelDetector* firstTravelDetector() { return gpScene->mlGVehicleTravelDetector.value(0); }
    // Used to find a collector again after an undo or a reopen, when the item may be another
    // object than the one the test started with. A null result means no collector has that id.
    static GVehicleDrivInfoCollector* collectorById(long id) { return gpScene->findGVehicleDrivInfoCollectorByID(id); }
    // A point of the lane's centre line the given pixels from its start.
    static QPointF pointAlong(GLane* lane, double pixels)
    {
        const QList<QPointF>& line = *lane->centerPoints();
        const QLineF first(line.at(0), line.at(1));
        return first.pointAt(pixels / first.length());
    }
};

TEST_F(DetectorWindowsTest, CollectorEditedWithCtrlEIsUndoneAndSurvivesSaveAndReopen)
{
    GVehicleDrivInfoCollector* collector = firstCollector();
    ASSERT_NE(collector, nullptr);
    const long id = collector->record()->collecterID;
    // Taken before the window opens, so the comparison after Cancel would also catch a change made
    // by merely opening it.
    const QString before = collectorDump(*collector->record());
    ctrlKeyOn(collector, Qt::Key_E);
    VehicleDrivInfoCollecterEditor* editor = mWindow->vehicleDrivInfoCollecterEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("采集器编辑"));
    EXPECT_EQ(text(editor, "lblID"), QString::number(id));
    EXPECT_EQ(text(editor, "lblToLaneNumber"), QStringLiteral("无")) << "a collector on a link says it has no target lane";
    EXPECT_EQ(text(editor, "leDistance"), QString::number(collector->record()->distance, 'g', 6));

    // Cancel leaves the record untouched and records nothing.
    const int operations = gpScene->mlOneOper.size();
    setText(editor, "leName", QStringLiteral("thrown away"));
    click(editor, "btnCancel");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(collectorDump(*collector->record()), before);
    EXPECT_EQ(gpScene->mlOneOper.size(), operations);

    // Lengths are shown with six significant digits and read back from the field.
    collector->record()->distance = 123.4567891;
    // The distance was just written straight into the record, without an operation, so this later
    // snapshot and not the first one is what the undo has to bring back.
    const QString opened = collectorDump(*collector->record());
    ctrlKeyOn(collector, Qt::Key_E);
    setText(editor, "leName", QStringLiteral("north count"));
    setText(editor, "leStartTime", QStringLiteral("60"));
    setText(editor, "leEndTime", QStringLiteral("30"));       // no order rule
    setText(editor, "leDataInterval", QStringLiteral("abc")); // not a number: 0
    click(editor, "btnSave");
    EXPECT_FALSE(editor->isVisible());
    // Four fields were typed into, yet the whole save has to count as one operation, so that one
    // undo takes all of it back.
    EXPECT_EQ(gpScene->mlOneOper.size(), operations + 1);
    EXPECT_EQ(lastOperation(), QStringLiteral("更新采集器"));
    const VehicleDrivInfoCollector* record = collector->record();
    EXPECT_EQ(record->name, QStringLiteral("north count"));
    // The distance field was not typed into. Opening wrote 123.4567891 into it as "123.457" and
    // saving parsed that text, so a save rounds even a length nobody edited.
    EXPECT_DOUBLE_EQ(record->distance, 123.457) << "six significant digits";
    EXPECT_EQ(record->startTime, 60);
    EXPECT_EQ(record->endTime, 30);
    EXPECT_EQ(record->dataInterval, 0);
    EXPECT_EQ(record->toLaneNumber, 0);

    undo();
    // Checked apart from the dump because the dump cannot tell: 123.4567891 and 123.457 both print
    // as 123.457. The full value coming back shows that undo restores the stored record and not
    // the text of the field.
    EXPECT_DOUBLE_EQ(collectorById(id)->record()->distance, 123.4567891) << "the record as it was at opening";
    EXPECT_EQ(collectorDump(*collectorById(id)->record()), opened);

    // The same edit with Return, then saved into the file and read back.
    ctrlKeyOn(collectorById(id), Qt::Key_E);
    setText(editor, "leName", QStringLiteral("kept"));
    setText(editor, "leStartTime", QStringLiteral("5"));
    pressKey(editor, Qt::Key_Return);
    // The expected state is read from the live record after the save, so the comparison after the
    // reopen also covers the fields that were not typed into, such as the rounded distance.
    const QString edited = collectorDump(*collectorById(id)->record());
    saveNetwork();
    reopen();
    // The reopen loads the network anew, so the collector has to be looked up by id again; the
    // assertion stops the test before the lines below use a null pointer.
    ASSERT_NE(collectorById(id), nullptr);
    EXPECT_EQ(collectorDump(*collectorById(id)->record()), edited);
    EXPECT_EQ(collectorById(id)->record()->name, QStringLiteral("kept"));
}

TEST_F(DetectorWindowsTest, CollectorPropertiesShowTheEditorsValuesReadOnly)
{
    GVehicleDrivInfoCollector* collector = firstCollector();
    ASSERT_NE(collector, nullptr);
    ctrlKeyOn(collector, Qt::Key_I);
    VehicleDrivInfoCollecterProperties* window = mWindow->vehicleDrivInfoCollecterProperties();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("采集器属性"));
    EXPECT_EQ(text(window, "lblID"), QString::number(collector->record()->collecterID));
    EXPECT_EQ(text(window, "leName"), collector->record()->name);
    EXPECT_EQ(text(window, "leStartTime"), QString::number(collector->record()->startTime));
    // The field's name is streamed into the failure text, since the line alone would not tell
    // which of the five fields was editable.
    for (const char* name : {"leName", "leDistance", "leStartTime", "leEndTime", "leDataInterval"})
        EXPECT_TRUE(widget<QLineEdit>(window, name)->isReadOnly()) << name;
    // Read-only fields are half of the rule; the properties window must not even contain a save
    // button by that name.
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("btnSave")), nullptr);
    click(window, "btnCancel");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DetectorWindowsTest, NewCollectorOnALaneTakesTheTemplateAndRefusesADistancePastTheLane)
{
    GLane* lane = firstCollector()->gLane();
    ASSERT_NE(lane, nullptr);
    VehicleDrivInfoCollecterEditor* editor = mWindow->vehicleDrivInfoCollecterEditor();
    const int collectors = gpScene->mlGVehicleDrivInfoCollector.size();

    // The template: the collector with the largest id, or the one copied with Ctrl+C once.
    GVehicleDrivInfoCollector* largest = nullptr;
    // A linear search that makes no assumption about the list being sorted by id.
    for (GVehicleDrivInfoCollector* c : gpScene->mlGVehicleDrivInfoCollector)
        if (!largest || c->record()->collecterID > largest->record()->collecterID)
            largest = c;
    // The copied collector must be a different one from the largest, or the two template rules
    // could not be told apart. When the first is the largest the second is taken, so the network
    // needs at least two collectors.
    GVehicleDrivInfoCollector* copied =
        firstCollector() == largest ? gpScene->mlGVehicleDrivInfoCollector.at(1) : firstCollector();
    // Two different start times mark the two possible sources: 11 in the new window means the
    // copied collector was used, 22 the one with the largest id.
    copied->record()->startTime = 11;
    largest->record()->startTime = 22;
    gpView->mpCopyItem = copied;
    editor->openWindow(pointAlong(lane, 10), lane);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(text(editor, "leStartTime"), QStringLiteral("11"));
    EXPECT_EQ(gpView->mpCopyItem, nullptr) << "the copy mark is used once";
    EXPECT_EQ(text(editor, "leName"), text(editor, "lblID")) << "a new collector is named by its id";
    // Records and windows count lanes one higher than GLane::number(), so lane number 0 is shown
    // and stored as 1.
    EXPECT_EQ(text(editor, "lblLaneNumber"), QString::number(lane->number() + 1));
    EXPECT_EQ(text(editor, "lblToLaneNumber"), QStringLiteral("无")) << "on a link: no target lane, and it says so";
    EXPECT_EQ(text(editor, "leDistance"), QStringLiteral("10"));

    // A distance the lane does not reach: a warning, the window stays, nothing is made.
    const int operations = gpScene->mlOneOper.size();
    // The distance grows with the number of centre points, so a line of two points asks for
    // 200000, far more than the drawn lane is meant to have.
    setText(editor, "leDistance", QString::number(lane->centerPoints()->size() * 100000.0));
    click(editor, "btnSave");
    EXPECT_TRUE(editor->isVisible());
    // Exactly one message also shows that opening the window and reading the template raised none.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(gpScene->mlGVehicleDrivInfoCollector.size(), collectors);
    EXPECT_EQ(gpScene->mlOneOper.size(), operations);

    setText(editor, "leDistance", QStringLiteral("20"));
    // The id is read from the label while the window is still open, as it is the only handle the
    // test has on the collector about to be made.
    const long id = text(editor, "lblID").toLong();
    click(editor, "btnSave");
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(gpScene->mlGVehicleDrivInfoCollector.size(), collectors + 1);
    GVehicleDrivInfoCollector* made = collectorById(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->record()->toLaneNumber, 0);
    EXPECT_EQ(made->record()->laneNumber, lane->number() + 1);
    EXPECT_DOUBLE_EQ(made->record()->distance, 20);
    EXPECT_EQ(lastOperation(), QStringLiteral("新建采集器"));

    // The next one takes the largest id's times; the new one holds the largest id now.
    editor->openWindow(pointAlong(lane, 5), lane);
    // No copy mark is left by now, so the template is the largest id. A 22 here would mean that
    // the earlier largest collector was still used instead of the one just saved.
    EXPECT_EQ(text(editor, "leStartTime"), QStringLiteral("11")) << "the collector just made copied the template";
    click(editor, "btnCancel");
    EXPECT_EQ(gpScene->mlGVehicleDrivInfoCollector.size(), collectors + 1)
        << "a cancelled new collector leaves nothing";

    // A single undo has to remove the saved collector, which also shows that the cancelled window
    // after it put no operation of its own on the list.
    undo();
    EXPECT_EQ(collectorById(id), nullptr);
    EXPECT_EQ(gpScene->mlGVehicleDrivInfoCollector.size(), collectors);
}

TEST_F(DetectorWindowsTest, NoCollectorIdMeansAnErrorBoxAndNoWindow)
{
    GLane* lane = firstCollector()->gLane();
    ASSERT_NE(lane, nullptr);
    VehicleDrivInfoCollecterEditor* editor = mWindow->vehicleDrivInfoCollecterEditor();
    // Makes the drawing of a new id fail on purpose. The switch is static and outlives the test,
    // so it is set back right after the one call that needs it and before any assertion can end
    // the test early.
    IdTable::failDrawForTest(1);
    editor->openWindow(pointAlong(lane, 10), lane);
    IdTable::failDrawForTest(0);
    EXPECT_FALSE(editor->isVisible());
    // last() needs a list that is not empty, so this must stop the test when no dialog was asked.
    ASSERT_FALSE(mDialogs.asked().isEmpty());
    EXPECT_EQ(mDialogs.asked().last().title, QStringLiteral("错误信息"));
    EXPECT_EQ(mDialogs.asked().last().text, QStringLiteral("在获取检测器ID时发生错误！"));
}

TEST_F(DetectorWindowsTest, NewCollectorOnALaneConnectorStoresTheConnectorAndBothLanes)
{
    // The loops run to their end, but the null check keeps the first lane connector found. Two
    // centre points are required because the window is opened at the second one.
    GLaneConnector* laneConnector = nullptr;
    for (GConnector* connector : gpScene->mlGConnector)
        for (GLaneConnector* lc : connector->gLaneConnectors())
            if (!laneConnector && lc->centerPoints().size() >= 2)
                laneConnector = lc;
    ASSERT_NE(laneConnector, nullptr);
    VehicleDrivInfoCollecterEditor* editor = mWindow->vehicleDrivInfoCollecterEditor();
    const QVector<QPointF>& line = laneConnector->centerPoints();
    // The second argument's type decides the case: a lane connector here, a lane in the tests
    // above. The road is then the connector, and the target lane is a number instead of the word
    // for none.
    editor->openWindow(line.at(1), laneConnector);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(text(editor, "lblRoadID"), QString::number(laneConnector->gConnector()->id()));
    EXPECT_EQ(text(editor, "lblLaneNumber"), QString::number(laneConnector->fromGLane()->number() + 1));
    EXPECT_EQ(text(editor, "lblToLaneNumber"), QString::number(laneConnector->toGLane()->number() + 1));
    const long id = text(editor, "lblID").toLong();
    // Half a unit from the start is short enough to fit even a short connector, so the refusal of
    // distances past the end does not come into play.
    setText(editor, "leDistance", QStringLiteral("0.5"));
    click(editor, "btnSave");
    GVehicleDrivInfoCollector* made = collectorById(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->record()->roadID, laneConnector->gConnector()->id());
    EXPECT_EQ(made->record()->toLaneNumber, laneConnector->toGLane()->number() + 1);
    // The record holds only numbers; this checks that the scene item was also attached to the very
    // lane connector that was clicked.
    EXPECT_EQ(made->gLaneConnector(), laneConnector);
}

TEST_F(DetectorWindowsTest, QueueCounterEditConvertsUnitsAndIsUndone)
{
    // With a scale of 1, metres and pixels are equal and a forgotten conversion would go
    // unnoticed; 0.5 makes the two differ by a factor of two.
    gNet.config()->scale = 0.5; // metres per pixel
    GVehicleQueueCounter* counter = firstCounter();
    ASSERT_NE(counter, nullptr);
    const long id = counter->record()->queueCounterID;
    const QString before = queueCounterDump(*counter->record());
    ctrlKeyOn(counter, Qt::Key_E);
    VehicleQueueCounterEditor* editor = mWindow->vehicleQueueCounterEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("编辑排队计数器"));
    EXPECT_EQ(text(editor, "leMaxQueueLength"), QString::number(counter->record()->maxQueueLength * 0.5, 'g', 6));
    setText(editor, "leLowSpeed", QStringLiteral("36"));
    setText(editor, "leMaxDistInterval", QStringLiteral("30"));
    setText(editor, "leCountInterval", QStringLiteral("2"));
    click(editor, "btnSave");
    EXPECT_DOUBLE_EQ(counter->record()->speedLowLimit, 20.0) << "36 km/h is 10 m/s, 20 px/s at 0.5 m/px";
    // Lengths are divided by the scale on saving: 30 m at 0.5 m per pixel is 60 pixels.
    EXPECT_DOUBLE_EQ(counter->record()->maxDistInterval, 60.0);
    // The count interval is stored as typed; neither the scale nor the speed factor applies to it.
    EXPECT_EQ(counter->record()->countInterval, 2);
    EXPECT_EQ(lastOperation(), QStringLiteral("更新排队计数器"));
    undo();
    EXPECT_EQ(queueCounterDump(*gpScene->findGVehicleQueueCounterByID(id)->record()), before);

    // The properties window shows the same values, read-only, under its title.
    ctrlKeyOn(gpScene->findGVehicleQueueCounterByID(id), Qt::Key_I);
    VehicleQueueCounterProperties* properties = mWindow->vehicleQueueCounterProperties();
    ASSERT_TRUE(properties->isVisible());
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("排除计数器属性"));
    // The inverse of the conversion on saving: a stored 20 px/s times 0.5 is 10 m/s, and times 3.6
    // is 36 km/h.
    EXPECT_EQ(text(properties, "leLowSpeed"), QString::number(counter->record()->speedLowLimit * 3.6 * 0.5, 'g', 6));
    EXPECT_TRUE(widget<QLineEdit>(properties, "leLowSpeed")->isReadOnly());
    // The configuration hangs on a global, so the scale is put back for whatever runs next in this
    // process.
    gNet.config()->scale = 1;
}

TEST_F(DetectorWindowsTest, JustMadeQueueCounterLeavesWithAnyCloseButSave)
{
    GVehicleQueueCounter* model = firstCounter();
    ASSERT_NE(model, nullptr);
    VehicleQueueCounterEditor* editor = mWindow->vehicleQueueCounterEditor();
    enum class Close { Cancel, Escape, Frame, Save };
    for (Close how : {Close::Cancel, Close::Escape, Close::Frame, Close::Save}) {
        SCOPED_TRACE(int(how));
        // What the queue counter tool does: the record and the item, in the scene, handed over.
        auto* record = new VehicleQueueCounter(*model->record());
        // The rounds use the ids 90000 to 90003, so a counter left by one round cannot be mistaken
        // for that of another.
        record->queueCounterID = 90000 + int(how);
        record->name = QString::number(record->queueCounterID);
        auto* item = new GVehicleQueueCounter(record);
        gpScene->addItem(item);
        const int operations = gpScene->mlOneOper.size();
        // The second argument marks the counter as just made, which is why closing without saving
        // takes it out of the scene instead of merely dropping the edits.
        editor->openWindow(item, true);
        ASSERT_TRUE(editor->isVisible());
        switch (how) {
        case Close::Cancel:
            click(editor, "btnCancel");
            break;
        case Close::Escape:
            pressKey(editor, Qt::Key_Escape);
            break;
        case Close::Frame:
            editor->close();
            break;
        case Close::Save:
            click(editor, "btnSave");
            break;
        }
        EXPECT_FALSE(editor->isVisible());
        // One operation is expected in all four cases. Cancelling a just made counter is recorded
        // as a removal, unlike cancelling the edit of an existing detector, which records nothing.
        ASSERT_EQ(gpScene->mlOneOper.size(), operations + 1);
        if (how == Close::Save) {
            EXPECT_EQ(lastOperation(), QStringLiteral("新建排队计数器"));
            EXPECT_TRUE(gpScene->mlGVehicleQueueCounter.contains(item));
            EXPECT_TRUE(item->flags() & QGraphicsItem::ItemIsMovable);
        } else {
            EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, ModifiedItem::Removed);
            EXPECT_FALSE(gpScene->mlGVehicleQueueCounter.contains(item));
            // Either being hidden or being out of the scene counts as gone. The item is still read
            // here, so the removal must not delete it; the recorded operation refers to removed
            // items.
            EXPECT_FALSE(item->isVisible() && item->scene());
        }
    }
}

TEST_F(DetectorWindowsTest, TravelDetectorEditUndoPropertiesAndSavedFile)
{
    GVehicleTravelDetector* detector = firstTravelDetector();
    ASSERT_NE(detector, nullptr);
    const long id = detector->record()->detectorId;
    const QString before = travelDump(*detector->record());
    ctrlKeyOn(detector, Qt::Key_E);
    VehicleTravelDetectorEditor* editor = mWindow->vehicleTravelDetectorEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(text(editor, "lblStart_laneNumber"), QString()) << "a start on a link shows no lane numbers";
    setText(editor, "leName", QStringLiteral("through"));
    setText(editor, "leStartDistance", QStringLiteral("60"));
    setText(editor, "leDataInterval", QStringLiteral("120"));
    click(editor, "btnSave");
    EXPECT_EQ(lastOperation(), QStringLiteral("行程时间检测器编辑"));
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, ModifiedItem::Modified);
    EXPECT_EQ(detector->record()->start_laneNumber, 0);
    EXPECT_DOUBLE_EQ(detector->record()->startDist, 60);
    undo();
    // The lookup returns a list because one id stands for two items. value(0) turns an empty list
    // into a null pointer for the assertion below.
    GVehicleTravelDetector* restored = gpScene->findGVehicleTravelDetectorById(id).value(0);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(travelDump(*restored->record()), before);

    ctrlKeyOn(restored, Qt::Key_I);
    VehicleTravelDetectorProperties* properties = mWindow->vehicleTravelDetectorProperties();
    ASSERT_TRUE(properties->isVisible());
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("行程时间检测器属性"));
    EXPECT_EQ(text(properties, "lblStart_laneNumber"), QString::number(restored->record()->start_laneNumber))
        << "the properties window shows the lane numbers of a link start too";
    EXPECT_EQ(text(properties, "leStartDistance"), QString::number(restored->record()->startDist, 'g', 6));
    properties->close();

    ctrlKeyOn(restored, Qt::Key_E);
    setText(editor, "leName", QStringLiteral("through"));
    setText(editor, "leEndTime", QStringLiteral("1800"));
    click(editor, "btnSave");
    const QString edited = travelDump(*restored->record());
    saveNetwork();
    reopen();
    const QList<GVehicleTravelDetector*> pair = gpScene->findGVehicleTravelDetectorById(id);
    // Both the start and the end item have to be built again from the one saved detector.
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(travelDump(*pair.first()->record()), edited);
}

TEST_F(DetectorWindowsTest, JustPlacedTravelDetectorIsPairedOnSaveOrRemovedOnCancel)
{
    GVehicleTravelDetector* model = firstTravelDetector();
    ASSERT_NE(model, nullptr);
    VehicleTravelDetectorEditor* editor = mWindow->vehicleTravelDetectorEditor();
    // All existing detectors get 77, so it does not matter which of them serves as the template.
    // The new record starts with 1, so a 77 in the window can only have come from the template.
    for (GVehicleTravelDetector* other : gpScene->mlGVehicleTravelDetector)
        other->record()->startTime = 77;
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        // What the travel detector tool does: two items over one record, in the scene and its list.
        auto* record = new VehicleTravelDetector(*model->record());
        record->detectorId = save ? 90001 : 90000;
        record->startTime = 1;
        // The flag tells the start item from the end item; both point to the same record, so an
        // edit through either is seen by both.
        auto* start = new GVehicleTravelDetector(record, true);
        auto* end = new GVehicleTravelDetector(record, false);
        for (GVehicleTravelDetector* item : {start, end}) {
            gpScene->addItem(item);
            gpScene->mlGVehicleTravelDetector.append(item);
        }
        editor->openWindow(end, true);
        EXPECT_EQ(text(editor, "leStartTime"), QStringLiteral("77")) << "the template's start time";
        if (save)
            click(editor, "btnSave");
        else
            click(editor, "btnCancel");
        const QList<GVehicleTravelDetector*> found = gpScene->findGVehicleTravelDetectorById(record->detectorId);
        if (save) {
            EXPECT_EQ(found.size(), 2);
            // Pairing is checked in both directions, since each item holds its own pointer to the
            // other and one could be set without the other.
            EXPECT_EQ(end->partner(), start);
            EXPECT_EQ(start->partner(), end);
            EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, ModifiedItem::Added);
        } else {
            EXPECT_TRUE(found.isEmpty());
            EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, ModifiedItem::Removed);
        }
    }
}

TEST_F(DetectorWindowsTest, EditsUndoneAndCancelledLeaveTheSavedFileAsItWas)
{
    // The allocator's counters, the save stamp, the log and the view's centre change with every
    // save; the records must not.
    const QStringList volatileTables{QStringLiteral("IDGenerater"), QStringLiteral("Configuration"),
                                     QStringLiteral("Logger"), QStringLiteral("NetDisplayConfig")};
    // The baseline is a file already written by this program's own save, so differences between
    // the supplied network file and a fresh save do not show up as changes.
    saveNetwork();
    const QStringList before = recorddump::dumpDatabaseFile(mPath, volatileTables);
    // Two empty dumps would be equal and let the test pass without comparing anything.
    ASSERT_FALSE(before.isEmpty());

    // Cancelled, escaped and closed windows; edits saved and then undone, one step each.
    ctrlKeyOn(firstCollector(), Qt::Key_E);
    setText(mWindow->vehicleDrivInfoCollecterEditor(), "leName", QStringLiteral("never"));
    click(mWindow->vehicleDrivInfoCollecterEditor(), "btnCancel");
    ctrlKeyOn(firstCounter(), Qt::Key_E);
    setText(mWindow->vehicleQueueCounterEditor(), "leStartTime", QStringLiteral("99"));
    pressKey(mWindow->vehicleQueueCounterEditor(), Qt::Key_Escape);
    // Counted after the cancelled windows and before the two saved edits, so the undo loop below
    // goes back over exactly those edits.
    const int operations = gpScene->mlOneOper.size();
    ctrlKeyOn(firstCounter(), Qt::Key_E);
    setText(mWindow->vehicleQueueCounterEditor(), "leStartTime", QStringLiteral("99"));
    click(mWindow->vehicleQueueCounterEditor(), "btnSave");
    ctrlKeyOn(firstTravelDetector(), Qt::Key_E);
    setText(mWindow->vehicleTravelDetectorEditor(), "leEndTime", QStringLiteral("77"));
    click(mWindow->vehicleTravelDetectorEditor(), "btnSave");
    saveNetwork();
    // Shows that the edits did reach the file. Without this the final comparison could pass simply
    // because nothing had been written.
    EXPECT_NE(recorddump::dumpDatabaseFile(mPath, volatileTables), before);
    // The loop relies on an undo taking its operation off the list; the size must shrink or it
    // would not end.
    while (gpScene->mlOneOper.size() > operations)
        undo();
    saveNetwork();
    recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(mPath, volatileTables), QStringLiteral("undone"));
    reopen();
    saveNetwork();
    // (A decision point's position drifts in its last digits at every reopen and save, whatever
    // the editors do: it is left out of this comparison.)
    QStringList withoutPoints = volatileTables;
    withoutPoints << QStringLiteral("DecisionPoint");
    // The lookahead drops the DecisionPoint rows from the older dump, and the new dump is made
    // without that table, so both sides lack it. The bar in the pattern keeps rows of a table
    // whose name only begins the same way.
    recorddump::expectSameDump(before.filter(QRegularExpression(QStringLiteral("^(?!DecisionPoint\\|)"))),
                               recorddump::dumpDatabaseFile(mPath, withoutPoints), QStringLiteral("reopened"));
}

// Every detector kind through the window's save and open: the crossroads' collectors, queue
// counters and travel-time detectors and a loop detector placed through its editor are saved,
// reopened and saved again. Each kind's items come back as many as they were, each kind's tables
// hold the same rows both times, and every row names the columns the kind's readers need.
TEST_F(DetectorWindowsTest, EveryKindsItemsAndRowsSurviveSaveAndReopen)
{
    // The loop detector is made by hand because the checks below need at least one item of each
    // kind.
    auto* record = new VehicleDetector();
    record->vehicleDetectorId = 7300;
    record->name = QStringLiteral("loop");
    record->roadId = gpScene->mlGLink.first()->id();
    record->laneNumber = 1;
    record->distToTerminal = 30;
    auto* loop = new GVehicleDetector(record);
    loop->setFlags(QGraphicsItem::ItemIsMovable);
    mWindow->vehicleDetectorEditor()->openWindow(loop, true);
    click(mWindow->vehicleDetectorEditor(), "btnSave");
    // The item, file and record lists must be equally long, or the loops over one list could
    // silently pass over a kind that is present in another.
    ASSERT_EQ(detectorItemKinds().size(), detectorRecordKinds().size());
    ASSERT_EQ(detectorKindFiles().size(), detectorRecordKinds().size());

    QMap<DetectorKind, int> counts;
    for (const DetectorItemKind* kind : detectorItemKinds()) {
        // Counted before the save and keyed by kind. A count of zero is refused on the next line,
        // since nothing lost out of nothing would prove nothing.
        counts[kind->kind()] = kind->count(*gpScene);
        ASSERT_GT(counts[kind->kind()], 0) << detectorRecordKind(kind->kind()).table.toStdString();
    }
    const QStringList volatileTables{QStringLiteral("IDGenerater"), QStringLiteral("Configuration"),
                                     QStringLiteral("Logger"), QStringLiteral("NetDisplayConfig")};
    saveNetwork();
    const QStringList saved = recorddump::dumpDatabaseFile(mPath, volatileTables);
    reopen();
    for (const DetectorItemKind* kind : detectorItemKinds())
        EXPECT_EQ(kind->count(*gpScene), counts[kind->kind()]) << detectorRecordKind(kind->kind()).table.toStdString();
    saveNetwork();
    const QStringList again = recorddump::dumpDatabaseFile(mPath, volatileTables);

    // Picks the rows of one table by the name and bar that a dumped row begins with. The anchor
    // and the bar make the match exact, so a table name that is the beginning of a longer one does
    // not pull in the longer one's rows.
    auto rowsOf = [](const QStringList& dump, const QString& table) {
        return dump.filter(QRegularExpression(QStringLiteral("^%1\\|").arg(QRegularExpression::escape(table))));
    };
    for (const DetectorRecordKind& kind : detectorRecordKinds()) {
        SCOPED_TRACE(kind.table.toStdString());
        const QStringList rows = rowsOf(saved, kind.table);
        ASSERT_FALSE(rows.isEmpty());
        // A dumped row carries its columns as "|column=value". Searching with the leading bar and
        // the equals sign keeps a needed column "id" from being satisfied by "|roadid="; letter
        // case is ignored.
        for (const QString& row : rows)
            for (const QString& column : kind.neededColumns)
                EXPECT_TRUE(row.contains(QStringLiteral("|%1=").arg(column), Qt::CaseInsensitive)) << row.toStdString();
        // A kind may own more tables than its main one, so the two saves are compared table by
        // table and a difference is reported under the table's name.
        for (const QString& table : kind.ownTables)
            recorddump::expectSameDump(rowsOf(saved, table), rowsOf(again, table), table);
    }
}

} // namespace
