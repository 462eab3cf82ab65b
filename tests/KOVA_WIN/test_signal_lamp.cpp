// The lamp window: an existing lamp opened from the view is moved, renamed and given to another
// controller (one undo step that takes it all back, the file holds the change after a save and a
// reopen); new lamps on a lane are copied to the checked lanes of its link with fresh ids; the
// distance, controller and id-failure rules.
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include "CreatSignalLamp.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsView.h"
#include "IdTable.h"
#include "KovaInterface.h"
#include "KovaTestRecordDump.h"
#include "Lane.h"
#include "LaneSignalLampTableModel.h"
#include "NetInterface.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalWindowFixture.h"
#include "ViewRequests.h"

namespace {

using signalwintest::SignalWindowFixture;

// Fixture for editing a lamp that already exists. Its helpers look the window and its widgets up
// anew on each call, because the window does not exist until the view's first edit request, so
// nothing found earlier is kept here.
class SignalLampWindowTest : public SignalWindowFixture
{
protected:
    CreatSignalLamp* window() const { return mpWindow->signalLampWindow(); }
    // Finds a child of the lamp window by object name and type. The result is null when the window
    // has not been made yet, and also when no child has both that name and that type, so a caller
    // that dereferences it at once relies on an earlier check of window().
    template <typename T> T* widget(const char* name) const
    {
        return window() ? window()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // Clicks through QPushButton::click(), which needs no visible window or mouse position. A
    // missing button ends this helper with a recorded failure that carries the button's name.
    void click(const char* name)
    {
        auto* button = widget<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Collects the comma-separated lamp id list of each phase, over all plans of the controller.
    // Callers split the texts at the commas and compare whole entries, so that lamp 1 is not found
    // in a phase that lists "11,12".
    static QStringList phaseLampTexts(SignalController* controller)
    {
        QStringList texts;
        for (SignalPlan* plan : controller->plans())
            for (SignalPhase* phase : plan->getPhases())
                texts << phase->lsignalLampsId;
        return texts;
    }
};

// The order matters here: the edit is saved first, then undone in memory, then the file is
// reopened. Memory holds the old values by then, so the edited values found after the reopen can
// have come from nothing but the file.
TEST_F(SignalLampWindowTest, EditingALampFromTheViewIsOneUndoStepAndReachesTheFileAtSave)
{
    // The test leans on what the sample network's first lamp is: it sits on a lane connector and
    // has at least one phase. Another first lamp would fail the checks below without any change in
    // the window.
    GSignalLamp* lamp = gpScene->mlGSignalLamp.first();
    SignalLamp* record = lamp->signalLamp();
    const long id = record->signalLampID;
    // A copy by value. The record behind the pointer is the live one that the window edits, so the
    // old values have to be kept apart to be compared after the undo.
    const SignalLamp before = *record;
    ASSERT_FALSE(before.phases.isEmpty());
    SignalController* oldController = gpScene->findTrafficLightById(before.TrafficLightId);
    ASSERT_NE(oldController, nullptr);
    // All phase lists are joined with commas and split again: "4,12" and "7" become the entries 4,
    // 12 and 7, and the lamp's id must be one of them.
    ASSERT_TRUE(
        phaseLampTexts(oldController).join(QLatin1Char(',')).split(QLatin1Char(',')).contains(QString::number(id)));
    // The second controller has to exist before the window opens, so that the box can offer it. It
    // is also made before the undo steps are counted, which keeps its creation out of the count.
    gpKovaInterface->netInterface()->createSignalController(QStringLiteral("second"));
    SignalController* newController = gpScene->findTrafficLightByName(QStringLiteral("second"));
    ASSERT_NE(newController, nullptr);

    wintest::editFromView(mpWindow->view(), lamp);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(widget<QLineEdit>("lineEdit")->text(), QString::number(id));
    EXPECT_EQ(window()->laneTable()->rowCount(), 0) << "a lamp on a lane connector lists no lanes";
    EXPECT_TRUE(widget<QLineEdit>("lineEdit_4")->text().contains(QLatin1Char('-')));
    // Taken after the opening and before the first change, so the difference checked later is what
    // the save button added.
    const int operations = gpScene->mlOneOper.size();

    // lineEdit_3 holds the lamp's name, comboBox the controller by its name, and lineEdit_5 the
    // distance to the lane's end in metres. All three change in one go, to show that they end up
    // in a single undo step.
    widget<QLineEdit>("lineEdit_3")->setText(QStringLiteral("moved lamp"));
    widget<QComboBox>("comboBox")->setCurrentText(newController->mName);
    widget<QLineEdit>("lineEdit_5")->setText(QStringLiteral("1"));
    click("pushButton");

    EXPECT_FALSE(window()->isVisible());
    // Fatal on purpose: the next line reads the last entry of the list, and the single undo
    // further down is expected to take back the whole edit.
    ASSERT_EQ(gpScene->mlOneOper.size(), operations + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("编辑信号灯"));
    EXPECT_EQ(record->name, QStringLiteral("moved lamp"));
    EXPECT_EQ(record->TrafficLightId, newController->mId);
    // The phases belong to the old controller, so the change of controller must cut the tie
    // everywhere it is kept: in the lamp's phase list, in its phase pointer, and in the id lists
    // of the old controller's phases.
    EXPECT_TRUE(record->phases.isEmpty());
    EXPECT_EQ(record->signalPhase, nullptr);
    for (const QString& text : phaseLampTexts(oldController))
        EXPECT_FALSE(text.split(QLatin1Char(',')).contains(QString::number(id))) << text.toStdString();
    // distToEnd() answers in scene units, and the network's scale turns them into metres. The
    // typed 1 must therefore come back as 1.0.
    const double metresToEnd = lamp->distToEnd() * gNet.config()->scale;
    EXPECT_NEAR(metresToEnd, 1.0, 1e-6);

    // The edited values are copied before the undo writes the old ones back into the same record.
    // They are what the reopened file is compared with.
    const SignalLamp edited = *record;
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_TRUE(undoLast());
    EXPECT_EQ(record->name, before.name);
    EXPECT_EQ(record->TrafficLightId, before.TrafficLightId);
    // The lists hold phase pointers, so equality here means that the undo brings back the same
    // phase objects and not new ones with equal ids.
    EXPECT_EQ(record->phases, before.phases);
    EXPECT_DOUBLE_EQ(record->x, before.x);
    EXPECT_DOUBLE_EQ(record->y, before.y);
    EXPECT_TRUE(
        phaseLampTexts(oldController).join(QLatin1Char(',')).split(QLatin1Char(',')).contains(QString::number(id)));

    // The file holds the saved edit, field by field.
    ASSERT_NO_FATAL_FAILURE(reopen());
    // The lamp is looked up again by its id. The lamp and record pointers from before the reopen
    // belong to the network that was replaced and must not be used from here on.
    GSignalLamp* reopened = gpScene->findGSignalLampById(id);
    ASSERT_NE(reopened, nullptr);
    const SignalLamp* stored = reopened->signalLamp();
    EXPECT_EQ(stored->name, edited.name);
    EXPECT_EQ(stored->TrafficLightId, edited.TrafficLightId);
    EXPECT_EQ(stored->laneID, edited.laneID);
    EXPECT_EQ(stored->toLaneID, edited.toLaneID);
    EXPECT_TRUE(stored->phases.isEmpty());
    // The position has gone through the file, so it is compared with a small tolerance, while the
    // undo above has to restore it to the last digits.
    EXPECT_NEAR(stored->x, edited.x, 1e-6);
    EXPECT_NEAR(stored->y, edited.y, 1e-6);
}

} // namespace

namespace {

using signalwintest::SignalWindowFixture;

// Fixture for placing new lamps. One lamp window serves a whole test: it is made once, closed, and
// opened again for the lane or lane connector that the test picks.
class SignalLampCopyTest : public SignalWindowFixture
{
protected:
    // Opens the window for a new lamp halfway along the first segment of the lane's centre line:
    // points (0,0) and (10,0) give (5,0). It needs at least one lamp in the scene, a valid lane
    // index and a centre line of two points or more. The returned window is the one the main
    // window holds, so a second call gives the same window opened anew.
    CreatSignalLamp* openOnLaneOf(GLink* link, int laneIndex)
    {
        // The window is made by the first request of the view, as a user's double click does.
        wintest::editFromView(mpWindow->view(), gpScene->mlGSignalLamp.first());
        CreatSignalLamp* window = mpWindow->signalLampWindow();
        // Ends the edit of the existing lamp, which served just to get the window made. What
        // follows is then an opening for a new lamp.
        window->closeWindow();
        GLane* lane = link->mlGLane.at(laneIndex);
        const QList<QPointF> line = lane->centerBreakPoints();
        window->openWindow(lane, (line.at(0) + line.at(1)) / 2, 0);
        return window;
    }
    // Gives the first link in scene order that has enough lanes, or null when there is none, so
    // callers check the result before they use it.
    static GLink* linkWithLanes(int atLeast)
    {
        for (GLink* link : gpScene->mlGLink)
            if (link->mlGLane.size() >= atLeast)
                return link;
        return nullptr;
    }
};

// Both cases run on the same link and take their lamps away again at the end, so the second one
// starts from the same lamps as the first. The lane clicked is the second one, because a window
// that simply ticked the first row would pass with lane 0.
TEST_F(SignalLampCopyTest, CheckedLanesGetOneLampEachWithFreshIdsAndOneUndoStepEach)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const int laneCount = link->mlGLane.size();
    struct Case
    {
        const char* what;
        bool selectAll;
        // Serves three checks: the number of new lamps, the number of new undo steps, and the
        // number of undos needed to get back.
        int expectedLamps;
    };
    const Case cases[] = {{"the clicked lane only", false, 1}, {"every lane through 全选", true, laneCount}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatSignalLamp* window = openOnLaneOf(link, 1);
        ASSERT_TRUE(window->isVisible());
        LaneSignalLampTableModel* table = window->laneTable();
        ASSERT_EQ(table->rowCount(), laneCount);
        // Just the row of the clicked lane is ticked when the window opens; the other lanes are
        // the user's choice.
        for (int row = 0; row < laneCount; ++row)
            EXPECT_EQ(table->rows().at(row).checked, row == 1) << row;
        // 49 is 1 + 16 + 32: selectable, user checkable and enabled. The editable bit, 2, is
        // absent, so the cell offers a check box but no text editor.
        EXPECT_EQ(int(table->flags(table->index(0, 1))), 49);
        // The id is drawn when the window opens and is shown before anything is saved. It also
        // serves as the suggested name, which the test leaves as it is.
        const long shownId = window->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text().toLong();
        EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("lineEdit_3"))->text(), QString::number(shownId));
        if (c.selectAll)
            window->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->click();
        window->findChild<QLineEdit*>(QStringLiteral("lineEdit_5"))->setText(QStringLiteral("2"));
        // Counted right before the save. New lamps and undo steps are expected at the ends of
        // their lists, so these two numbers are also the indexes of the first new entries.
        const int lamps = gpScene->mlGSignalLamp.size();
        const int operations = gpScene->mlOneOper.size();
        window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(gpScene->mlGSignalLamp.size(), lamps + c.expectedLamps);
        ASSERT_EQ(gpScene->mlOneOper.size(), operations + c.expectedLamps);
        QSet<long> ids;
        for (int i = lamps; i < gpScene->mlGSignalLamp.size(); ++i) {
            GSignalLamp* lamp = gpScene->mlGSignalLamp.at(i);
            ids.insert(lamp->id());
            // The copies share the name in the window, which is the shown id. A second lamp with a
            // different id therefore still carries the first one's id as its name.
            EXPECT_EQ(lamp->signalLamp()->name, QString::number(shownId));
            // A lamp on a plain lane leads to no other lane, which the record expresses as 0.
            // Lamps on lane connectors carry the id of the lane they lead to instead.
            EXPECT_EQ(lamp->signalLamp()->toLaneID, 0);
            // The test leaves the controller as the window offers it, and the scene's first
            // controller is what the lamps must get.
            EXPECT_EQ(lamp->groupId(), gpScene->mlTrafficLight.first()->mId);
            EXPECT_NEAR(lamp->distToEnd() * gNet.config()->scale, 2.0, 1e-6);
            // Pairs each lamp with its own undo step: with 7 lamps and 4 steps before the save,
            // the lamp at index 8 belongs to the step at 4 + 8 - 7 = 5.
            EXPECT_EQ(gpScene->mlOneOper.at(operations + i - lamps)->msName, QStringLiteral("新建信号灯"));
        }
        // The shown id must be used by one of the lamps. The set drops duplicates, so its size
        // equals the number of lamps only if no two of them share an id.
        EXPECT_TRUE(ids.contains(shownId));
        EXPECT_EQ(ids.size(), c.expectedLamps);
        // Undo takes the new lamps away one step at a time.
        for (int i = 0; i < c.expectedLamps; ++i)
            ASSERT_TRUE(undoLast());
        EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps);
    }
}

// "所属相位" lists the phases of the chosen controller: a new lamp, copied to two lanes, joins the
// chosen phase; an edited lamp opens with its phase chosen, keeps it when the user changes nothing
// else and takes another one when chosen. The file holds each lamp's phase after a save.
TEST_F(SignalLampCopyTest, TheChosenPhaseIsTheLampsPhaseInTheFile)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    SignalController* controller = gpScene->mlTrafficLight.first();
    // Gathered over all plans in plan order. The indexes in the cases below point into this list,
    // and at least two phases are needed so that a lamp can change from one to the other.
    QList<SignalPhase*> phases;
    for (SignalPlan* plan : controller->plans())
        phases += plan->getPhases();
    ASSERT_GE(phases.size(), 2);
    // Picks a phase by the id stored with the entry, not by its text. An index of -1 would mean
    // that the window does not offer the phase. The assertion returns from the lambda, which
    // therefore has to return nothing.
    const auto choose = [](CreatSignalLamp* window, long phaseId) {
        QComboBox* choice = window->phaseChoice();
        const int index = choice->findData(QVariant::fromValue(phaseId));
        ASSERT_GE(index, 0) << phaseId;
        choice->setCurrentIndex(index);
    };

    // New lamps on two lanes with the second phase.
    CreatSignalLamp* window = openOnLaneOf(link, 0);
    QComboBox* choice = window->phaseChoice();
    EXPECT_EQ(choice->itemText(0), QStringLiteral("无"));
    EXPECT_EQ(choice->count(), phases.size() + 1) << "无 and every phase of the controller";
    // Ticks all rows through the model. The link may have more than two lanes, so the number of
    // new lamps is compared with the link's lane count and not with 2.
    window->laneTable()->setAllChecked(true);
    choose(window, phases.at(1)->id());
    const int lamps = gpScene->mlGSignalLamp.size();
    window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    ASSERT_EQ(gpScene->mlGSignalLamp.size(), lamps + link->mlGLane.size());
    // Ids are kept and not pointers, because the lamps are looked up again after the reopen.
    QList<long> made;
    for (int i = lamps; i < gpScene->mlGSignalLamp.size(); ++i)
        made << gpScene->mlGSignalLamp.at(i)->id();

    struct Case
    {
        const char* what;
        int lamp;        // index into made
        int choosePhase; // index into phases, -1: leave the choice as it opens
        int expected;    // index into phases
    };
    // Both lamps start in the second phase. Each case takes a lamp of its own, so the change made
    // in one cannot alter what the other opens with: the first lamp stays in phase 1, the second
    // goes from phase 1 to phase 0.
    const Case cases[] = {
        {"an edit that changes nothing else keeps the phase", 0, -1, 1},
        {"an edit that chooses another phase moves the lamp to it", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GSignalLamp* lamp = gpScene->findGSignalLampById(made.at(c.lamp));
        ASSERT_NE(lamp, nullptr);
        // The edit request has to reuse the window made at the start of the test, since that same
        // pointer is read right after it.
        wintest::editFromView(mpWindow->view(), lamp);
        EXPECT_EQ(window->phaseChoice()->currentData().toLongLong(), phases.at(1)->id()) << "opens with its phase";
        if (c.choosePhase >= 0)
            choose(window, phases.at(c.choosePhase)->id());
        window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
        EXPECT_EQ(lamp->signalLamp()->signalPhase, phases.at(c.expected));
    }

    // Built from ids before the save, because the phases in the list are replaced by the reopen.
    // It states the outcome of the two cases: the first lamp in the second phase, the second lamp
    // in the first.
    const QMap<long, long> expected{{made.at(0), phases.at(1)->id()}, {made.at(1), phases.at(0)->id()}};
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        GSignalLamp* lamp = gpScene->findGSignalLampById(it.key());
        ASSERT_NE(lamp, nullptr) << it.key();
        ASSERT_NE(lamp->signalLamp()->signalPhase, nullptr) << it.key();
        EXPECT_EQ(lamp->signalLamp()->signalPhase->id(), it.value()) << it.key();
        // The tie is checked from both ends: the lamp points to its phase, and that phase's own
        // list names the lamp as a whole entry.
        EXPECT_TRUE(lamp->signalLamp()
                        ->signalPhase->lsignalLampsId.split(QLatin1Char(','))
                        .contains(QString::number(it.key())));
    }
}

// A click on a lane connector names its two lanes as the lane table numbers lanes, from 1, and
// the table lists the connector's lane connectors to copy the lamp to: the clicked one checked,
// "全选" all of them; each checked one gets a lamp between its own two lanes.
TEST_F(SignalLampCopyTest, ALampOnALaneConnectorIsCopiedToTheCheckedLaneConnectors)
{
    // Gets the window made and closed as openOnLaneOf() does. That helper opens on lanes, so the
    // opening on a lane connector is written out further down.
    wintest::editFromView(mpWindow->view(), gpScene->mlGSignalLamp.first());
    CreatSignalLamp* window = mpWindow->signalLampWindow();
    window->closeWindow();
    ASSERT_FALSE(gpScene->mlGConnector.isEmpty());
    GConnector* connector = gpScene->mlGConnector.first();
    const QList<GLaneConnector*> all = connector->gLaneConnectors();
    ASSERT_GE(all.size(), 2);
    // Builds the expected text from the serial numbers of the two lane records: a connector from
    // lane 2 to lane 1 reads "2-1". If an end is not a lane or has no record the text is empty.
    const auto label = [](GLaneConnector* lc) {
        auto* from = dynamic_cast<GLane*>(lc->fromLane());
        auto* to = dynamic_cast<GLane*>(lc->toLane());
        return (from && to && from->laneRecord() && to->laneRecord())
                   ? QStringLiteral("%1-%2").arg(from->laneRecord()->serialNumber).arg(to->laneRecord()->serialNumber)
                   : QString();
    };
    const auto openOn = [window](GLaneConnector* lc) {
        const QList<QPointF> line = lc->centerBreakPoints();
        window->openWindow(lc, (line.at(0) + line.at(1)) / 2, 0);
    };

    struct Case
    {
        const char* what;
        // An index into the list of lane connectors, and at the same time the table row expected
        // to be ticked, because the table lists the connectors in that order.
        int clicked;
        bool selectAll;
    };
    const Case cases[] = {{"the clicked lane connector only", 1, false}, {"every one through 全选", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openOn(all.at(c.clicked));
        EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("lineEdit_4"))->text(), label(all.at(c.clicked)));
        LaneSignalLampTableModel* table = window->laneTable();
        ASSERT_EQ(table->rowCount(), all.size());
        for (int row = 0; row < all.size(); ++row) {
            EXPECT_EQ(table->index(row, 0).data().toString(), label(all.at(row)));
            EXPECT_EQ(table->rows().at(row).checked, row == c.clicked);
        }
        EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->isEnabled());
        if (c.selectAll)
            window->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->click();
        // The lamps of the first case stay in the scene, so each case counts afresh before its own
        // save.
        const int lamps = gpScene->mlGSignalLamp.size();
        window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
        const int expected = c.selectAll ? all.size() : 1;
        ASSERT_EQ(gpScene->mlGSignalLamp.size(), lamps + expected);
        for (int i = lamps; i < gpScene->mlGSignalLamp.size(); ++i) {
            GSignalLamp* lamp = gpScene->mlGSignalLamp.at(i);
            // Each new lamp is checked against the connector it sits on, so no order among the
            // copies is assumed. A copy that kept the clicked connector's lanes would fail on the
            // other connectors.
            auto* on = dynamic_cast<GLaneConnector*>(lamp->laneObject());
            ASSERT_NE(on, nullptr);
            EXPECT_TRUE(all.contains(on));
            EXPECT_EQ(lamp->signalLamp()->laneID, on->fromLane()->id());
            EXPECT_EQ(lamp->signalLamp()->toLaneID, on->toLane()->id());
            // The record keeps the two lane numbers besides the two ids. Put together they must
            // give the same text as the table row.
            EXPECT_EQ(
                QStringLiteral("%1-%2").arg(lamp->signalLamp()->fromLaneNumber).arg(lamp->signalLamp()->toLaneNumber),
                label(on));
        }
        // With a single lamp its place is known, so it must be on the clicked connector and not
        // just on one of the list. The cast gives both sides of the comparison the same pointer
        // type.
        if (!c.selectAll)
            EXPECT_EQ(gpScene->mlGSignalLamp.last()->laneObject(), static_cast<ILaneObject*>(all.at(c.clicked)));
    }
}

// "全选" copies the lamp to every lane of the link, and the file holds each of them after a save.
TEST_F(SignalLampCopyTest, LampsCopiedToEveryLaneAreAllInTheFileAfterASave)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const int laneCount = link->mlGLane.size();
    // Kept because the reopen replaces the link object, while its id finds the same link in the
    // new network.
    const long linkId = link->id();
    CreatSignalLamp* window = openOnLaneOf(link, 0);
    window->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->click(); // 全选
    const int lamps = gpScene->mlGSignalLamp.size();
    window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    ASSERT_EQ(gpScene->mlGSignalLamp.size(), lamps + laneCount);
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    // The total shows lamps lost or doubled by the save. The set below counts a lane once, however
    // many lamps it has, and shows that no lane went without.
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps + laneCount);
    QSet<long> lanes;
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
        for (GLane* lane : gpScene->findGLinkByLinkID(linkId)->mlGLane)
            if (lamp->signalLamp()->laneID == lane->id())
                lanes.insert(lane->id());
    EXPECT_EQ(lanes.size(), laneCount);
}

// The user's way through the window: the mouse ticks the lanes' check boxes in the table (and, on a
// second lamp, "全选"), "确定" places the lamps, the network is saved and opened again: every ticked
// lane has its lamp in the file.
TEST_F(SignalLampCopyTest, LanesTickedWithTheMouseAllHaveTheirLampAfterSaveAndReopen)
{
    // Three lanes are preferred because the first row is already ticked at opening: three lanes
    // leave two boxes for the mouse, two lanes leave one.
    GLink* link = linkWithLanes(3);
    if (!link)
        link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const long linkId = link->id();
    const int laneCount = link->mlGLane.size();
    struct Case
    {
        const char* what;
        bool selectAll; // "全选" clicked, else every box ticked by itself
    };
    // The second round works on the network that the first one saved and reopened, which is why
    // the link is fetched again by its id at the start of each round.
    for (const Case c : {Case{"each box ticked", false}, Case{"全选 clicked", true}}) {
        SCOPED_TRACE(c.what);
        link = gpScene->findGLinkByLinkID(linkId);
        ASSERT_NE(link, nullptr);
        // Lamps already on each lane are counted first, since the first round's lamps are still
        // there in the second. A lane that had none goes from 0 to 1 and then from 1 to 2.
        QMap<long, int> lampsBeforeOnLane;
        for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
            lampsBeforeOnLane[lamp->signalLamp()->laneID] += 1;
        const int lampsBefore = gpScene->mlGSignalLamp.size();
        CreatSignalLamp* window = openOnLaneOf(link, 0);
        window->show();
        // The clicks below use positions on the screen, so the table must be shown and laid out
        // before its cells are measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* view = window->findChild<QTableView*>(QStringLiteral("tableView"));
        ASSERT_NE(view, nullptr);
        if (c.selectAll) {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("pushButton_3")), Qt::LeftButton);
        } else {
            // Starts at row 1: the lane at row 0 was clicked to open the window and is ticked
            // already, and another click on its box would untick it.
            for (int row = 1; row < laneCount; ++row) {
                // Asks the style where it draws the check box inside the cell. The option needs
                // the cell's rectangle and the check indicator feature for that, and the click
                // then goes to the middle of the box and not of the cell.
                const QModelIndex cell = view->model()->index(row, 1);
                QStyleOptionViewItem option;
                option.initFrom(view->viewport());
                option.rect = view->visualRect(cell);
                option.features |= QStyleOptionViewItem::HasCheckIndicator;
                const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
            }
        }
        for (int row = 0; row < laneCount; ++row)
            EXPECT_TRUE(window->laneTable()->rows().at(row).checked) << row;
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
        // If the window stays open, the failure message lists the dialogs shown so far, which tell
        // why the save was turned down.
        ASSERT_FALSE(window->isVisible()) << mDialogs.mlAsked.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(gpScene->mlGSignalLamp.size(), lampsBefore + laneCount);
        ASSERT_NO_FATAL_FAILURE(save());
        ASSERT_NO_FATAL_FAILURE(reopen());
        EXPECT_EQ(gpScene->mlGSignalLamp.size(), lampsBefore + laneCount);
        QMap<long, int> lampsOnLane;
        for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
            lampsOnLane[lamp->signalLamp()->laneID] += 1;
        // Each lane must have exactly one lamp more than before. The total alone would not notice
        // one lane with two new lamps beside another with none. value() gives 0 for a lane that is
        // not in the map.
        for (GLane* lane : gpScene->findGLinkByLinkID(linkId)->mlGLane)
            EXPECT_EQ(lampsOnLane.value(lane->id()), lampsBeforeOnLane.value(lane->id()) + 1) << lane->id();
    }
}

// Three rules in turn: the distance field corrects its text while it is edited, an overlong
// distance is dealt with at the save, and a save without a controller is refused.
TEST_F(SignalLampCopyTest, DistanceAndControllerRules)
{
    GLink* link = linkWithLanes(1);
    ASSERT_NE(link, nullptr);
    CreatSignalLamp* window = openOnLaneOf(link, 0);
    auto* dist = window->findChild<QLineEdit*>(QStringLiteral("lineEdit_5"));
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // Zero and negative distances become 0.001, which keeps the distance above zero; 5 passes
    // through as typed.
    for (const Case& c : {Case{"0", "0.001"}, Case{"-3", "0.001"}, Case{"5", "5"}}) {
        // The whole text as an edit commits it (typing "-3" key by key would edit "-" first).
        dist->setText(QString::fromUtf8(c.typed));
        // QLineEdit sends this signal for a user's edits and not for setText(), so the test has to
        // send it for the correction to run.
        emit dist->textEdited(dist->text());
        EXPECT_EQ(dist->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // A distance beyond the lane's length puts the lamp on the lane's first point.
    dist->setText(QStringLiteral("100000"));
    const int lamps = gpScene->mlGSignalLamp.size();
    window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    ASSERT_EQ(gpScene->mlGSignalLamp.size(), lamps + 1);
    // The distance is measured back from the lane's end, so the far limit is the lane's start, the
    // first point of its centre line.
    const QPointF first = link->mlGLane.first()->centerBreakPoints().first();
    EXPECT_NEAR(gpScene->mlGSignalLamp.last()->signalLamp()->x, first.x(), 1e-6);
    EXPECT_NEAR(gpScene->mlGSignalLamp.last()->signalLamp()->y, first.y(), 1e-6);

    // Without a controller chosen nothing is saved.
    window = openOnLaneOf(link, 0);
    // Index -1 leaves the box with nothing selected, the state of a network that has no controller
    // to offer.
    window->findChild<QComboBox*>(QStringLiteral("comboBox"))->setCurrentIndex(-1);
    // Both records are emptied first, so that what is compared below comes from this one click.
    mDialogs.mlAsked.clear();
    mDialogs.mlRequests.clear();
    window->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    // A warning with its OK, not a question with a lone "否"; it names the menu that makes one.
    EXPECT_EQ(mDialogs.mlAsked, QStringList{QStringLiteral(
                                    "提示信息|请选择信号机。还没有信号机时，先在菜单“信控 → 信号机”中新建一个。")});
    ASSERT_EQ(mDialogs.mlRequests.size(), 1);
    EXPECT_EQ(mDialogs.mlRequests.first().kind, KovaDialogRequest::Warning);
    EXPECT_EQ(mDialogs.mlRequests.first().buttons, QMessageBox::Ok);
    // Still the one lamp placed above: the refused save adds none and leaves the window open, so
    // the user can choose a controller and try again.
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps + 1);
    EXPECT_TRUE(window->isVisible());
}

} // namespace

namespace {

using signalwintest::SignalWindowFixture;

// Fixture for the cases where nothing, or just a part, may be kept: a failing id draw and a
// cancelled edit.
class SignalLampFailureTest : public SignalWindowFixture
{
protected:
    // Makes the window on the first call through an edit of the first lamp, closes that edit at
    // once, and afterwards returns the same window as it stands, open or closed.
    CreatSignalLamp* window()
    {
        if (!mpWindow->signalLampWindow()) {
            wintest::editFromView(mpWindow->view(), gpScene->mlGSignalLamp.first());
            mpWindow->signalLampWindow()->closeWindow();
        }
        return mpWindow->signalLampWindow();
    }
};

// With the first draw failing, the window does not come up at all. With the second, the opening
// gets its id, the first lane's lamp uses it, and the draw for the second lane fails: that one
// lamp stays, and so does the window.
TEST_F(SignalLampFailureTest, AFailedIdDrawKeepsWhatWasMadeAndTellsTheUser)
{
    GLink* link = nullptr;
    for (GLink* candidate : gpScene->mlGLink)
        if (!link && candidate->mlGLane.size() >= 2)
            link = candidate;
    ASSERT_NE(link, nullptr);
    GLane* lane = link->mlGLane.first();
    const QPointF mid = (lane->centerBreakPoints().at(0) + lane->centerBreakPoints().at(1)) / 2;
    const QString failure = QStringLiteral("错误信息|在获取信号灯ID时发生错误！");
    struct Case
    {
        const char* what;
        int failAtOpen; // nth draw failing from the opening on (0: none)
        bool visible;
        int newLamps;
    };
    // Opening draws one id; saving draws one more for every lane after the first.
    const Case cases[] = {{"at opening", 1, false, 0}, {"for the second lane", 2, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int lamps = gpScene->mlGSignalLamp.size();
        mDialogs.mlAsked.clear();
        // Counting starts here, before window() may have to make the window. The edit that makes
        // it must therefore draw no id, or the failure would hit a different draw than the case
        // names.
        IdTable::failDrawForTest(c.failAtOpen);
        window()->openWindow(lane, mid, 0);
        EXPECT_EQ(window()->isVisible(), c.visible);
        if (c.visible) {
            // Ticks all lanes, so that the save goes past the first lane and reaches the draw set
            // to fail.
            window()->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->click();
            window()->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
            EXPECT_TRUE(window()->isVisible());
        }
        // Switched off before the checks, so that no later draw fails because of this case.
        IdTable::failDrawForTest(0);
        // One message even if the link has more than two lanes: the save stops at the first
        // failure and does not report it again for each lane left.
        EXPECT_EQ(mDialogs.mlAsked, QStringList{failure});
        EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps + c.newLamps);
        window()->closeWindow();
    }
}

// Compares the whole file and not just the lamp, so a trace that the cancelled edit left in
// another table would show as well.
TEST_F(SignalLampFailureTest, CancellingAnEditChangesNothingInTheFile)
{
    // The first save brings the file into the form the program writes, so that the second one
    // differs by nothing but what happened in between.
    save();
    // Each save logs itself: the log is left out of the comparison.
    const QStringList skip{QStringLiteral("Logger")};
    const QStringList before = recorddump::dumpDatabaseFile(mPath, skip);
    GSignalLamp* lamp = gpScene->mlGSignalLamp.first();
    wintest::editFromView(mpWindow->view(), lamp);
    window()->findChild<QLineEdit*>(QStringLiteral("lineEdit_3"))->setText(QStringLiteral("not kept"));
    // Name and distance both change, so that a kept name and a kept position would each show up in
    // the comparison.
    window()->findChild<QLineEdit*>(QStringLiteral("lineEdit_5"))->setText(QStringLiteral("3"));
    window()->findChild<QPushButton*>(QStringLiteral("pushButton_2"))->click();
    EXPECT_FALSE(window()->isVisible());
    save();
    recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(mPath, skip),
                               QStringLiteral("cancelled lamp edit"));
}

} // namespace
