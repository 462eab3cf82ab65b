// Arterials: the list opened from its action adds, renames and removes arterials at once; the
// settings window adds controllers with the phase, time-window and connectivity checks (which
// leave the network's routings as they were), stores one entry per row at "确定", keeps later
// entries when one entry's phases are gone; "《《" deletes the stored entries at once while the rows
// stay, so that "确定" stores them again and "取消" leaves none. Saved and reopened through the main
// window.
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include "EditMainline.h"
#include "EditMainlineAdministration.h"
#include "EditMainlineAdministrationWidgets.h"
#include "GLane.h"
#include "GLink.h"
#include "GRouting.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalWindowFixture.h"
#include "TrafficLightMainline.h"
#include "Ui_KOVAClass.h"

namespace {

using signalwintest::SignalWindowFixture;

// Drives the arterial windows as a user would, through the menu action, table clicks and buttons
// found by object name. The usual order is newArterial, then choosePlan, then a click on the
// settings window's "pushButton_3", which adds the chosen controller as a row.
class SignalMainlineTest : public SignalWindowFixture
{
protected:
    EditMainline* openList()
    {
        // The action is triggered before the window is asked for, so the list is already open when
        // it is returned.
        mpWindow->form().action_EditMainline->trigger();
        return mpWindow->mainlineWindow();
    }
    // Leaves exactly one cell selected, which the list's edit and delete buttons need. Selecting
    // from code does not make the view emit clicked, so the signal is emitted by hand for the
    // handlers that listen to it.
    static void selectCell(QTableView* view, int row, int column = 0)
    {
        const QModelIndex index = view->model()->index(row, column);
        view->setCurrentIndex(index);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        emit view->clicked(index);
    }
    // The widget passed in decides which button is meant, because the windows reuse object names:
    // "pushButton_3" adds an arterial in the list, adds a controller in the settings window and
    // deletes the row in a row widget. The result is null when no child has both the type and the
    // name, and the callers use it directly.
    template <typename T> static T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    // A new arterial through the list, opened in the settings window.
    EditMainlineAdministration* newArterial()
    {
        EditMainline* list = openList();
        child<QPushButton>(list, "pushButton_3")->click();
        // The new arterial is appended, so it is the last row. The row count must be read after
        // the click on the add button.
        selectCell(list->table(), list->model()->rowCount() - 1);
        child<QPushButton>(list, "pushButton_4")->click();
        return list->administration();
    }
    // Chooses the controller's first plan on the left of the settings window.
    static void choosePlan(EditMainlineAdministration* admin, long controllerId)
    {
        // Column 0 holds the controller's id as text. Clicking a controller fills "tableView_2"
        // with its plans, so the controller has to be chosen before the plan. The controller must
        // still be listed on the left; one that was already added as a row has left that table and
        // would not be found.
        QTableView* controllers = child<QTableView>(admin, "tableView");
        for (int row = 0; row < controllers->model()->rowCount(); ++row) {
            if (controllers->model()->index(row, 0).data().toString().toLong() == controllerId)
                selectCell(controllers, row);
        }
        selectCell(child<QTableView>(admin, "tableView_2"), 0);
    }
    // A second controller whose plan has the given window and one phase; the phase's lamps stand
    // on the given lane connectors (from-lane id, to-lane id).
    static SignalController* secondController(int start, int end, const QList<QPair<long, long>>& lampPlaces,
                                              bool withPhase = true)
    {
        NetInterface* net = gpKovaInterface->netInterface();
        ISignalController* controller = net->createSignalController(QStringLiteral("second"));
        // The two colour intervals below, 30 and 30, add up to the 60 given here. start and end
        // are the plan's window, which the settings window compares with that of the rows already
        // added.
        ISignalPlan* plan = net->createSignalPlan(controller, QStringLiteral("p"), 60, 0, start, end);
        if (withPhase) {
            ISignalPhase* phase = net->createSignalPlanSignalPhase(
                plan, QStringLiteral("ph"), {{QStringLiteral("G"), 30}, {QStringLiteral("R"), 30}});
            // With no places the phase exists but has no lamp, so it has no approach link and the
            // connectivity check has nothing to reach.
            for (const auto& place : lampPlaces)
                net->createSignalLamp(phase, QStringLiteral("l"), place.first, place.second, 0.5);
        }
        // The cast goes from the interface to the program's own class, whose plans and mId the
        // tests read; it gives null if the object is of another class.
        return dynamic_cast<SignalController*>(controller);
    }
};

TEST_F(SignalMainlineTest, TheListAddsRenamesAndRemovesArterialsAtOnce)
{
    // The opened network may already hold arterials, so the counts are compared with this number.
    // It is also the row index of the arterial added next.
    const int before = gpScene->mlTrafficLightMainline.size();
    EditMainline* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), before);
    child<QPushButton>(list, "pushButton_3")->click();
    ASSERT_EQ(gpScene->mlTrafficLightMainline.size(), before + 1);
    TrafficLightMainline* added = gpScene->mlTrafficLightMainline.last();
    EXPECT_EQ(list->model()->index(before, 0).data().toString(), QString::number(added->id));
    EXPECT_EQ(added->name, QString::number(added->id));
    // The id column is fixed; only the name in column 1 is written by the test.
    EXPECT_FALSE(list->model()->flags(list->model()->index(before, 0)) & Qt::ItemIsEditable);
    // The edit reaches the arterial directly, with no confirming button in between.
    list->model()->setData(list->model()->index(before, 1), QStringLiteral("main street"), Qt::EditRole);
    EXPECT_EQ(added->name, QStringLiteral("main street"));

    // Two cells or none selected: edit and delete do nothing.
    list->table()->selectionModel()->clearSelection();
    child<QPushButton>(list, "pushButton_5")->click();
    EXPECT_EQ(gpScene->mlTrafficLightMainline.size(), before + 1);
    // Even a list with one arterial has an id cell and a name cell, so selecting all gives at
    // least two cells.
    list->table()->selectAll();
    child<QPushButton>(list, "pushButton_5")->click();
    EXPECT_EQ(gpScene->mlTrafficLightMainline.size(), before + 1);
    child<QPushButton>(list, "pushButton_2")->click(); // cancel keeps the renaming
    EXPECT_EQ(added->name, QStringLiteral("main street"));

    // A fatal assertion inside a helper only leaves that helper; the macro makes the test stop
    // here as well.
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    ASSERT_EQ(gpScene->mlTrafficLightMainline.size(), before + 1);
    // After reopening, the arterial is looked up in the scene again instead of through the pointer
    // taken before the save.
    EXPECT_EQ(gpScene->mlTrafficLightMainline.last()->name, QStringLiteral("main street"));
    list = openList();
    selectCell(list->table(), before);
    child<QPushButton>(list, "pushButton_5")->click();
    EXPECT_EQ(gpScene->mlTrafficLightMainline.size(), before);
    EXPECT_EQ(list->model()->rowCount(), before);
}

TEST_F(SignalMainlineTest, ControllersAreAddedInOrderStoredAtOkAndShownAgain)
{
    // The network's own first controller, with the first phase of its first plan, is the reference
    // that the second controller has to match.
    SignalController* first = gpScene->mlTrafficLight.first();
    SignalPhase* firstUp = first->plans().first()->getPhases().first();
    // The second controller's lamp stands on the same lane connector as one of the first's.
    GSignalLamp* shared = nullptr;
    // Takes the first lamp that firstUp controls; the test on shared keeps later matches from
    // replacing it.
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
        if (!shared && lamp->signalLamp()->phases.contains(firstUp))
            shared = lamp;
    ASSERT_NE(shared, nullptr);
    // 0 to 86400 is a whole day in seconds and agrees with the first controller's plan. The shared
    // lane connector gives both phases a common approach link, so the connectivity check passes
    // too.
    SignalController* second =
        secondController(0, 86400, {{shared->signalLamp()->laneID, shared->signalLamp()->toLaneID}});
    // Counted before any controller is added, so that routings left behind by the connectivity
    // check would show up as a difference.
    const int routings = gpScene->mlGRouting.size();

    EditMainlineAdministration* admin = newArterial();
    TrafficLightMainline* arterial = admin->mainline();
    ASSERT_NE(arterial, nullptr);
    QTableView* controllers = child<QTableView>(admin, "tableView");
    const int listed = controllers->model()->rowCount();
    choosePlan(admin, first->mId);
    // Emptied so that a failing assertion below prints only the warnings raised by this click.
    mDialogs.mlAsked.clear();
    child<QPushButton>(admin, "pushButton_3")->click();
    ASSERT_EQ(admin->rows().size(), 1) << mDialogs.mlAsked.join(QLatin1Char(';')).toStdString();
    // An added controller leaves the left table and its plans are cleared, so the next one has to
    // be chosen afresh.
    EXPECT_EQ(controllers->model()->rowCount(), listed - 1);
    EXPECT_EQ(child<QTableView>(admin, "tableView_2")->model()->rowCount(), 0);
    EditMainlineAdministrationWidgets* row = admin->rows().first();
    // Both directions start with the plan's first phase.
    EXPECT_EQ(row->upPhaseId, firstUp->mId);
    EXPECT_EQ(row->downPhaseId, firstUp->mId);
    // Row 0 of the small table is the up direction and row 1 the down direction; column 0 holds
    // the colour string and column 1 the distance, which starts at 300.
    EXPECT_EQ(row->model()->cellText(0, 1), QStringLiteral("300"));
    EXPECT_EQ(row->model()->cellText(0, 0), firstUp->signalColorInStr());
    // A row the user adds shows the controller's id and name centred, wrapped at word boundaries.
    for (const char* name : {"textEdit", "textEdit_2"}) {
        auto* text = child<QTextEdit>(row, name);
        EXPECT_TRUE(text->alignment() & Qt::AlignHCenter) << name;
        EXPECT_EQ(text->wordWrapMode(), QTextOption::WordWrap) << name;
    }
    EXPECT_EQ(row->idText(), QString::number(first->mId));

    choosePlan(admin, second->mId);
    child<QPushButton>(admin, "pushButton_3")->click();
    ASSERT_EQ(admin->rows().size(), 2) << mDialogs.mlAsked.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(gpScene->mlGRouting.size(), routings) << "the check leaves the routings as they were";
    // Cell (1, 1) is the down distance of the second controller. It ends up in distance_2 as 450,
    // while distance keeps the default 300.
    admin->rows().at(1)->model()->setData(admin->rows().at(1)->model()->index(1, 1), QStringLiteral("450"),
                                          Qt::EditRole);
    // Until this click on "确定" the rows exist only in the window; it writes them to the arterial
    // in row order.
    child<QPushButton>(admin, "pushButton")->click();
    ASSERT_EQ(arterial->mainlines.size(), 2);
    EXPECT_EQ(arterial->mainlines.at(0)->TrafficLightId, first->mId);
    EXPECT_EQ(arterial->mainlines.at(0)->SignalPlanId, first->plans().first()->mId);
    EXPECT_EQ(arterial->mainlines.at(1)->TrafficLightId, second->mId);
    EXPECT_EQ(arterial->mainlines.at(1)->distance, 300);
    EXPECT_EQ(arterial->mainlines.at(1)->distance_2, 450);

    // Saved and reopened, the arterial shows its rows in stored order.
    const int arterialId = arterial->id;
    // Ids are copied before the network is reopened, because the checks after it look objects up
    // by id and not through the earlier pointers.
    const long secondPhaseId = second->plans().first()->getPhases().first()->mId;
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    TrafficLightMainline* stored = gpScene->findTrafficLightMainlineById(arterialId);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->mainlines.size(), 2);
    EXPECT_EQ(stored->mainlines.at(1)->distance_2, 450);
    EXPECT_EQ(stored->mainlines.at(1)->SignalPhaseId, secondPhaseId);
    // The same settings window is used again, so it must be pointed at the reloaded arterial
    // before openWindow builds the rows from its entries.
    admin->setMainline(stored);
    admin->openWindow();
    ASSERT_EQ(admin->rows().size(), 2);
    EXPECT_EQ(admin->rows().at(1)->model()->cellText(1, 1), QStringLiteral("450"));
    EXPECT_FALSE(child<QTextEdit>(admin->rows().at(1), "textEdit")->alignment() & Qt::AlignHCenter)
        << "rows read back keep the default alignment";
    // Both controllers of the arterial are shown as rows, so the left table lists two fewer than
    // the network has.
    EXPECT_EQ(child<QTableView>(admin, "tableView")->model()->rowCount(), gpScene->mlTrafficLight.size() - 2);
}

TEST_F(SignalMainlineTest, AddingIsRefusedWithTheRuleItBreaks)
{
    SignalController* first = gpScene->mlTrafficLight.first();
    // The fields describe the second controller and whether its plan is chosen. The first
    // controller is always added before it, so the time-window and connectivity checks have a row
    // to compare with.
    struct Case
    {
        const char* what;
        int start;
        int end;
        bool withPhase;
        bool lampOnSharedConnector;
        bool choosePlan;
        const char* message;
    };
    // Each case is set up to meet the rule in its message. In the time-window case, for example, 0
    // to 3600 differs from the first plan's window while the phase and the shared lamp are in
    // place. With no lamp it is the up direction that is reported.
    const Case cases[] = {
        {"no plan chosen", 0, 86400, true, true, false, "未选择信控方案！"},
        {"a plan without phases", 0, 86400, false, false, true, "该信控方案无相位！"},
        {"another time window", 0, 3600, true, true, true, "信控方案时间不一致！"},
        {"no lamp to reach", 0, 86400, true, false, true, "上行不相连！"},
    };
    GSignalLamp* shared = gpScene->mlGSignalLamp.first();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The controllers of earlier cases stay in the network under the same name, which does no
        // harm because choosePlan goes by id.
        SignalController* second = secondController(
            c.start, c.end,
            c.lampOnSharedConnector
                ? QList<QPair<long, long>>{{shared->signalLamp()->laneID, shared->signalLamp()->toLaneID}}
                : QList<QPair<long, long>>{},
            c.withPhase);
        EditMainlineAdministration* admin = newArterial();
        choosePlan(admin, first->mId);
        child<QPushButton>(admin, "pushButton_3")->click();
        ASSERT_EQ(admin->rows().size(), 1);
        if (c.choosePlan)
            choosePlan(admin, second->mId);
        else {
            // A click that leaves no cell selected forgets the plan.
            QTableView* plans = child<QTableView>(admin, "tableView_2");
            plans->clearSelection();
            // clearSelection does not emit clicked, so the click on empty space is imitated with
            // an invalid index.
            emit plans->clicked(QModelIndex());
        }
        mDialogs.mlAsked.clear();
        child<QPushButton>(admin, "pushButton_3")->click();
        // Comparing the whole list also proves that only one warning came up. An entry is the
        // title and the text joined by "|".
        EXPECT_EQ(mDialogs.mlAsked, QStringList{QStringLiteral("警告|") + QString::fromUtf8(c.message)});
        EXPECT_EQ(admin->rows().size(), 1);
        admin->close();
    }
}

TEST_F(SignalMainlineTest, AnEntryWithoutPhasesStaysEmptyAndTheLaterEntriesAreKept)
{
    SignalController* first = gpScene->mlTrafficLight.first();
    SignalPhase* up = first->plans().first()->getPhases().first();
    // Used only to get an arterial and its settings window. The window is closed so that the
    // entries can be put into the arterial directly and read by the next openWindow.
    EditMainlineAdministration* admin = newArterial();
    TrafficLightMainline* arterial = admin->mainline();
    admin->close();
    Mainline gone;
    // The controller does exist; only the phase ids lead nowhere.
    gone.TrafficLightId = int(first->mId);
    gone.SignalPhaseId = 987654; // a phase removed since
    gone.SignalPhaseId_2 = 987654;
    Mainline kept;
    kept.TrafficLightId = int(first->mId);
    kept.SignalPlanId = int(first->plans().first()->mId);
    kept.SignalPhaseId = int(up->mId);
    kept.SignalPhaseId_2 = int(up->mId);
    kept.distance = 120;
    kept.distance_2 = 130;
    arterial->addMainlines(gone);
    arterial->addMainlines(kept);

    // "取消" alone: the entries stay.
    admin->openWindow();
    ASSERT_EQ(admin->rows().size(), 2);
    // The entry still takes a row, so row numbers match entry numbers, but it shows no controller
    // id although its controller could be found.
    EXPECT_TRUE(admin->rows().at(0)->idText().isEmpty());
    EXPECT_EQ(admin->rows().at(1)->model()->cellText(0, 1), QStringLiteral("120"));
    child<QPushButton>(admin, "pushButton_2")->click();
    EXPECT_EQ(arterial->mainlines.size(), 2);

    // "确定" drops the empty row and keeps the later entry.
    admin->openWindow();
    child<QPushButton>(admin, "pushButton")->click();
    // "确定" rebuilds the stored entries from the rows and skips those without phases, so two
    // entries become one.
    ASSERT_EQ(arterial->mainlines.size(), 1);
    EXPECT_EQ(arterial->mainlines.first()->SignalPhaseId, up->mId);
    EXPECT_EQ(arterial->mainlines.first()->distance, 120);
    EXPECT_EQ(arterial->mainlines.first()->distance_2, 130);

    // An empty row can be deleted.
    arterial->addMainlines(gone);
    admin->openWindow();
    ASSERT_EQ(admin->rows().size(), 2);
    // The search starts at the row widget, so this is the row's own delete button and not the
    // window's add button. Row 1 is the empty one, since the entry was appended after the kept
    // one.
    child<QPushButton>(admin->rows().at(1), "pushButton_3")->click();
    EXPECT_EQ(admin->rows().size(), 1);
}

// "《《" deletes every stored entry of the arterial at once; the rows stay on screen. "确定" then
// stores the rows again, "取消" leaves the arterial without entries, also in the saved file.
TEST_F(SignalMainlineTest, ClearDeletesTheStoredEntriesAndTheRowsStay)
{
    SignalController* first = gpScene->mlTrafficLight.first();
    SignalPhase* up = first->plans().first()->getPhases().first();
    EditMainlineAdministration* admin = newArterial();
    TrafficLightMainline* arterial = admin->mainline();
    admin->close();
    Mainline entry;
    entry.TrafficLightId = int(first->mId);
    entry.SignalPlanId = int(first->plans().first()->mId);
    entry.SignalPhaseId = int(up->mId);
    entry.SignalPhaseId_2 = int(up->mId);
    entry.distance = 250;
    entry.distance_2 = 260;
    arterial->addMainlines(entry);
    // Copied now, because the arterial is searched by id after the network is reopened.
    const long arterialId = arterial->id;

    struct Case
    {
        const char* then;
        const char* button;
        int entriesAfter;
    };
    // The order matters. "确定" stores the entry again, which gives the second pass its one row;
    // with "取消" first, the next openWindow would have no entry to show.
    const Case cases[] = {{"确定", "pushButton", 1}, {"取消", "pushButton_2", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then);
        admin->openWindow();
        ASSERT_EQ(admin->rows().size(), 1);
        child<QPushButton>(admin, "pushButton_4")->click();
        EXPECT_TRUE(arterial->mainlines.isEmpty()) << "all entries go at once";
        ASSERT_EQ(admin->rows().size(), 1) << "the rows stay on screen";
        EXPECT_EQ(admin->rows().first()->idText(), QString::number(first->mId));
        // The row holds its own values, so 250 is still there after the stored entry is gone, and
        // "确定" can write it back.
        EXPECT_EQ(admin->rows().first()->model()->cellText(0, 1), QStringLiteral("250"));
        EXPECT_TRUE(admin->isVisible());
        child<QPushButton>(admin, c.button)->click();
        ASSERT_EQ(arterial->mainlines.size(), c.entriesAfter);
        if (c.entriesAfter == 1) {
            EXPECT_EQ(arterial->mainlines.first()->SignalPhaseId, up->mId);
            EXPECT_EQ(arterial->mainlines.first()->distance, 250);
            EXPECT_EQ(arterial->mainlines.first()->distance_2, 260);
        }
    }

    // The arterial without entries is saved so and comes back so.
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    TrafficLightMainline* back = nullptr;
    // Searching by id tells an arterial that came back empty from one that was not saved at all,
    // which would leave back null.
    for (TrafficLightMainline* each : gpScene->mlTrafficLightMainline)
        if (each->id == arterialId)
            back = each;
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->mainlines.isEmpty());
}

TEST(SignalMainlineColours, ColourStringsParseIntoWordsAndSeconds)
{
    using D = EditMainlineAdministrationdelegate;
    // The empty piece between the two commas yields no pair, so "红27" is the third result and not
    // the fourth.
    const QList<QPair<QString, int>> parsed = D::parseColorString(QStringLiteral("绿30, 黄3,,红27"));
    ASSERT_EQ(parsed.size(), 3);
    EXPECT_EQ(parsed.at(0), qMakePair(QStringLiteral("绿"), 30));
    EXPECT_EQ(parsed.at(2), qMakePair(QStringLiteral("红"), 27));
    // A piece without digits gets 0 seconds, and a piece without a word gets an empty string;
    // neither is dropped.
    EXPECT_EQ(D::parseColorString(QStringLiteral("灰")).first(), qMakePair(QStringLiteral("灰"), 0));
    EXPECT_EQ(D::parseColorString(QStringLiteral("12")).first(), qMakePair(QString(), 12));
}

} // namespace

namespace {

using signalwintest::SignalWindowFixture;

// Adds nothing to the base fixture; it gives the route and list tests a suite name of their own.
class SignalArterialCheckTest : public SignalWindowFixture
{};

TEST_F(SignalArterialCheckTest, ARouteIsAdjacentUnlessItPassesASignalBetweenItsEnds)
{
    // A lamp on a lane connector from link A into link B.
    GSignalLamp* lamp = gpScene->mlGSignalLamp.first();
    // The lamp's from-lane lies on the link it controls, and its to-lane on the link behind it.
    GLane* fromLane = gpScene->findGLaneByLaneID(lamp->signalLamp()->laneID);
    GLane* toLane = gpScene->findGLaneByLaneID(lamp->signalLamp()->toLaneID);
    ASSERT_NE(fromLane, nullptr);
    ASSERT_NE(toLane, nullptr);
    ILink* a = fromLane->gLink();
    ILink* b = toLane->gLink();
    // route lists the links in the order they are passed, and adjacent is the answer expected for
    // that single route.
    struct Case
    {
        const char* what;
        QList<ILink*> route;
        bool adjacent;
    };
    // Only a signal met between the ends counts. In {b, a, b} the step from a to b passes the lamp
    // and a is an intermediate link, so the ends are not adjacent. In {a, b, a} the same step
    // starts at the first link, so the lamp belongs to the start of the route. {a, b} has no
    // intermediate link at all.
    const Case cases[] = {
        {"two links are always adjacent", {a, b}, true},
        {"a signal from an intermediate link into the next", {b, a, b}, false},
        {"the signal stands on the first link", {a, b, a}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditMainlineAdministration::isRoutingsAdjacent({c.route}), c.adjacent) << c.what;
    // With no route to examine, nothing stands between the ends and the answer is true.
    EXPECT_TRUE(EditMainlineAdministration::isRoutingsAdjacent({}));
    // The approach links of a phase are the from-links of its lamps' lane connectors.
    const QList<ILink*> approach =
        EditMainlineAdministration::phaseApproachLinks(int(lamp->signalLamp()->phases.first()->mId));
    EXPECT_TRUE(approach.contains(a));
    // b is where the lamp's connector leads to, so it must not be taken for an approach.
    EXPECT_FALSE(approach.contains(b));
}

TEST_F(SignalArterialCheckTest, TheListSizesItsColumnsOnResize)
{
    mpWindow->form().action_EditMainline->trigger();
    QTableView* table = mpWindow->mainlineWindow()->table();
    table->verticalScrollBar()->hide();
    // The widths are expected to follow the event's width of 300, not the table's real size, which
    // stays as it is and is passed as the old size.
    QResizeEvent resize(QSize(300, 100), table->size());
    // sendEvent delivers the event before it returns, so the widths can be read at once. The two
    // columns take 60 and 200, together 260 of the 300.
    QCoreApplication::sendEvent(table, &resize);
    EXPECT_EQ(table->columnWidth(0), 60);
    EXPECT_EQ(table->columnWidth(1), 200);
}

} // namespace
