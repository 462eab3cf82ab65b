// The signal control scheme window opened from its action: controllers, plans and phases made,
// edited and removed through its tables and the phase editor; plan windows kept contiguous;
// phases rebalanced to the cycle; lamps left without a phase leave the scene; the run lock; the
// result saved and read back from the file.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "CreatSignalControlScheme.h"
#include "KovaCutTexts.h"
#include "KovaSimuGlobals.h"
#include "KovaTableViewCheck.h"
#include "KovaTestRunSettings.h"
#include "RunController.h"
#include "SignalPhase.h"
#include "SignalPhaseEditor.h"
#include "SignalPhaseItemDelegate.h"
#include "SignalPhaseTableModel.h"
#include "SignalPlan.h"
#include "SignalWindowFixture.h"
#include "SimuRun.h"
#include "SpecialWords.h"
#include "Ui_KOVAClass.h"
#include <QImage>
#include <QPainter>

namespace {

using signalwintest::SignalWindowFixture;

// Drives the scheme window through its widgets, found by object name on each call, so the helpers
// hold no widget between steps. open() comes first in the tests, because the other helpers work on
// the window it returns. From there a test picks a controller, then a plan, then a phase, since
// each table shows what belongs to the choice in the one before. Results are read both from the
// tables and from the records behind them in gpScene, which must agree.
class SignalSchemeTest : public SignalWindowFixture
{
protected:
    // Goes through the action as the menu does. The tests also call it after the window was
    // closed, to show it again and see what it lists then.
    CreatSignalControlScheme* open()
    {
        mpWindow->form().action_signalControlScheme->trigger();
        return mpWindow->signalControlSchemeWindow();
    }
    CreatSignalControlScheme* scheme() const { return mpWindow->signalControlSchemeWindow(); }
    // tableView holds the controllers, tableView_2 the plans of the chosen controller and
    // tableView_3 the phases of the chosen plan. findChild() gives null for an unknown name, so
    // renaming a widget in the form means changing the names here too.
    QTableView* table(const char* name) const { return scheme()->findChild<QTableView*>(QLatin1String(name)); }
    // pushButton adds a controller and pushButton_2 removes one; _3 and _4 do the same for plans;
    // _5 opens the phase editor, _6 removes a phase and _7 is the window's OK.
    // QPushButton::click() does nothing on a disabled button, which the run lock test relies on.
    void click(const char* name) { scheme()->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // Selects the cell and clicks it as a user does.
    void clickCell(const char* tableName, int row, int column = 0)
    {
        QTableView* view = table(tableName);
        const QModelIndex index = view->model()->index(row, column);
        view->setCurrentIndex(index);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        // Changing the selection from code does not emit clicked(), so it is emitted by hand to
        // reach the slots that listen for a click.
        emit view->clicked(index);
    }
    // An index outside the model is invalid and its data() converts to an empty string, so a
    // missing row shows up as a text mismatch and not as a crash.
    QString cell(const char* tableName, int row, int column) const
    {
        return table(tableName)->model()->index(row, column).data().toString();
    }
    // Edits a cell through the table's delegate as a user's double click does.
    void editCell(const char* tableName, int row, int column, const std::function<void(QWidget*)>& fill)
    {
        QTableView* view = table(tableName);
        const QModelIndex index = view->model()->index(row, column);
        QStyleOptionViewItem option;
        // The delegate is called directly in the order a view uses: create, fill from the model,
        // change, write back. No view opened this editor, so no view will close it and it is
        // deleted below.
        QWidget* editor = view->itemDelegate()->createEditor(view->viewport(), option, index);
        // ASSERT leaves this helper only. The calling test runs on and sees the cell unchanged.
        ASSERT_NE(editor, nullptr);
        view->itemDelegate()->setEditorData(editor, index);
        fill(editor);
        view->itemDelegate()->setModelData(editor, view->model(), index);
        delete editor;
    }
    // The phase editor for a new phase of a new plan of a new controller, as the window opens it.
    void openNewPhase(SignalPlan*& plan, SignalPhaseEditor*& editor)
    {
        open();
        click("pushButton");
        click("pushButton_3");
        // The plan just added is already the current one, so the phase button needs no click on
        // the plan table first.
        plan = scheme()->currentPlan();
        // The results come back through references because ASSERT needs a void function. When it
        // fails here, editor keeps the null the caller gave it, which is why the callers assert on
        // editor right after the call.
        ASSERT_NE(plan, nullptr);
        click("pushButton_5");
        ASSERT_TRUE(scheme()->phaseEditor()->isVisible());
        editor = scheme()->phaseEditor();
    }
    // A new phase through the editor with the given durations (green, yellow, red).
    void addPhase(const QList<int>& seconds)
    {
        click("pushButton_5");
        SignalPhaseEditor* editor = scheme()->phaseEditor();
        ASSERT_TRUE(editor->isVisible());
        QStandardItemModel* colours = editor->colorModel();
        auto* add = editor->findChild<QToolButton*>(QStringLiteral("btnAdd"));
        while (colours->rowCount() < seconds.size())
            add->click();
        for (int row = 0; row < seconds.size(); ++row)
            colours->setData(colours->index(row, 1), QString::number(seconds.at(row)), Qt::EditRole);
        editor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    }
};

// The window at the size it opens with shows every heading and the names of the sample's
// controller, plan and phases whole: the room of each table goes to the columns that need it.
TEST_F(SignalSchemeTest, TheTablesShowTheirHeadingsAndNamesWholeAtTheWindowsSize)
{
    CreatSignalControlScheme* window = open();
    // Column widths are settled when the window is laid out on screen, so texts measured before it
    // is exposed would be judged against the wrong widths.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    clickCell("tableView", 0);
    clickCell("tableView_2", 0);
    // Lets the layout and resize events caused by filling the plan and phase tables run before the
    // texts are measured.
    QCoreApplication::processEvents();
    // With no phase row the check below would pass without having looked at a single phase name.
    ASSERT_GT(table("tableView_3")->model()->rowCount(), 0);
    // The phases' colour column is drawn as bars; their lamp list grows with the lamps.
    EXPECT_EQ(kovatest::cutTableTexts(window, {QStringLiteral("tableView_3:2"), QStringLiteral("tableView_3:3")})
                  .toStdString(),
              "");
}

TEST_F(SignalSchemeTest, PlansOfANewControllerFollowEachOtherAndDeletingKeepsThemContiguous)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(scheme()->isVisible());
    const int controllers = gpScene->mlTrafficLight.size();
    EXPECT_EQ(table("tableView")->model()->rowCount(), controllers);

    click("pushButton");
    // A new controller waits in pendingControllers() and is not in gpScene->mlTrafficLight until
    // OK is pressed. The table shows it below the listed ones, at row number controllers.
    ASSERT_EQ(scheme()->pendingControllers().size(), 1);
    SignalController* controller = scheme()->pendingControllers().first();
    EXPECT_EQ(controller->mName, QString::number(controller->mId));
    for (int i = 0; i < 3; ++i)
        click("pushButton_3");
    ASSERT_EQ(controller->plans().size(), 3);
    struct Window
    {
        int start;
        int end;
    };
    // A start is the previous end plus 1 and an end is the previous end plus 3600: after 3600
    // comes 3601 to 7200, then 7201 to 10800. The first plan has nothing before it and starts at
    // 0, not 1.
    const Window made[] = {{0, 3600}, {3601, 7200}, {7201, 10800}};
    for (int i = 0; i < 3; ++i) {
        SignalPlan* plan = controller->plans().at(i);
        EXPECT_EQ(plan->startTime(), made[i].start) << i;
        EXPECT_EQ(plan->endTime(), made[i].end) << i;
        EXPECT_EQ(plan->cycle(), 60);
        EXPECT_EQ(plan->mName, QString::number(plan->mId));
        // In the plan table column 3 is the phase difference, 4 the start and 5 the end.
        EXPECT_EQ(cell("tableView_2", i, 4), QString::number(made[i].start));
    }

    // The end of the first plan moves the start of the second, in the table and the record.
    editCell("tableView_2", 0, 5, [](QWidget* e) { static_cast<QLineEdit*>(e)->setText(QStringLiteral("4000")); });
    // The windows hold whole seconds and must neither overlap nor leave a gap, so an end of 4000
    // puts the next start at 4001.
    EXPECT_EQ(controller->plans().at(0)->endTime(), 4000);
    EXPECT_EQ(controller->plans().at(1)->startTime(), 4001);
    EXPECT_EQ(cell("tableView_2", 1, 4), QStringLiteral("4001"));
    // The phase difference can go up to the cycle shown in the row.
    QStyleOptionViewItem option;
    QWidget* spin =
        table("tableView_2")
            ->itemDelegate()
            ->createEditor(table("tableView_2")->viewport(), option, table("tableView_2")->model()->index(0, 3));
    EXPECT_EQ(static_cast<QSpinBox*>(spin)->maximum(), 60);
    delete spin;

    // Deleting the middle plan hands its start to the next one.
    clickCell("tableView_2", 1);
    click("pushButton_4");
    // Before the deletion the plans ran 0 to 4000, 4001 to 7200 and 7201 to 10800. The last one
    // now starts at 4001 and keeps its end, so the gap closes from the later side.
    ASSERT_EQ(controller->plans().size(), 2);
    EXPECT_EQ(controller->plans().at(1)->startTime(), 4001);
    EXPECT_EQ(controller->plans().at(1)->endTime(), 10800);
    // Deleting the last plan moves nothing.
    clickCell("tableView_2", 1);
    click("pushButton_4");
    ASSERT_EQ(controller->plans().size(), 1);
    EXPECT_EQ(controller->plans().at(0)->startTime(), 0);
    EXPECT_EQ(controller->plans().at(0)->endTime(), 4000);
    // A non-number end reads as 0: the next plan runs 1..3600.
    clickCell("tableView", controllers);
    // Written straight to the model, so no line edit stands between the text and the code that
    // reads it.
    QStandardItemModel* plans = static_cast<QStandardItemModel*>(table("tableView_2")->model());
    plans->setData(plans->index(0, 5), QStringLiteral("x"), Qt::EditRole);
    click("pushButton_3");
    // The usual rule with a previous end of 0: the start is 0 + 1 and the end 0 + 3600.
    EXPECT_EQ(controller->plans().last()->startTime(), 1);
    EXPECT_EQ(controller->plans().last()->endTime(), 3600);

    // Closed with the title bar: still pending, not listed; "确定" later adds it.
    scheme()->close();
    EXPECT_FALSE(gpScene->mlTrafficLight.contains(controller));
    open();
    EXPECT_EQ(table("tableView")->model()->rowCount(), controllers);
    click("pushButton_7");
    // OK moves the pending controllers into the scene and hides the window, while closing it by
    // the title bar does neither the one nor lose them.
    EXPECT_TRUE(gpScene->mlTrafficLight.contains(controller));
    EXPECT_TRUE(scheme()->pendingControllers().isEmpty());
    EXPECT_FALSE(scheme()->isVisible());
}

TEST_F(SignalSchemeTest, PhaseEditorRebalancesTheLastIntervalToTheCycle)
{
    SignalPlan* plan = nullptr;
    SignalPhaseEditor* editor = nullptr;
    openNewPhase(plan, editor);
    ASSERT_NE(editor, nullptr);
    QStandardItemModel* colours = editor->colorModel();
    const QString green = gSpecialWords.getWord(QStringLiteral("绿"));
    // A new phase starts with one green row as long as the whole cycle, here the 60 s a new plan
    // gets.
    ASSERT_EQ(colours->rowCount(), 1);
    EXPECT_EQ(colours->index(0, 0).data().toString(), green);
    EXPECT_EQ(colours->index(0, 1).data().toInt(), 60);
    EXPECT_EQ(kovatest::viewRows(editor, "tvLampColor"), 1); // shown, not only held
    auto* add = editor->findChild<QToolButton*>(QStringLiteral("btnAdd"));
    add->click();
    // An added row takes what the rows before it leave of the cycle: 60 - 60 = 0.
    EXPECT_EQ(colours->index(1, 1).data().toInt(), 0) << "a full cycle leaves 0";
    add->click();
    EXPECT_EQ(kovatest::viewRows(editor, "tvLampColor"), 3);
    // The phase being edited belongs to the editor until it is saved. The plan does not list it
    // yet, as the check after the answer No shows.
    SignalPhase* phase = editor->phase();
    ASSERT_NE(phase, nullptr);
    // 添加 takes the colour after the last row's, in the order the colour cell offers them.
    QStringList added;
    for (int row = 0; row < colours->rowCount(); ++row)
        added << colours->index(row, 0).data().toString();
    EXPECT_EQ(added, (QStringList{green, gSpecialWords.getWord(QStringLiteral("黄")),
                                  gSpecialWords.getWord(QStringLiteral("红"))}));
    ASSERT_EQ(phase->listColor().size(), 3);
    EXPECT_EQ(phase->listColor().at(2).color, gSpecialWords.getWord(QStringLiteral("红")));

    struct Case
    {
        int row;
        int seconds;
        QList<int> expected;
    };
    // The cases build on each other. The last row becomes the cycle less the other rows: 60 - 30 -
    // 0 = 30, then 60 - 30 - 3 = 27, then 60 - 40 - 3 = 17. An edit of the last row itself is kept
    // as typed, leaving a sum of 48. With 70 the rest would be -13 and is held at 0.
    const Case cases[] = {
        {0, 30, {30, 0, 30}}, {1, 3, {30, 3, 27}}, {0, 40, {40, 3, 17}}, {2, 5, {40, 3, 5}}, {0, 70, {70, 3, 0}},
    };
    QTableView* view = editor->findChild<QTableView*>(QStringLiteral("tvLampColor"));
    for (const Case& c : cases) {
        const QModelIndex index = colours->index(c.row, 1);
        QStyleOptionViewItem option;
        // The edit goes through the delegate as a user's would, and the spin box has to accept 70
        // although the cycle is 60.
        QWidget* spin = view->itemDelegate()->createEditor(view->viewport(), option, index);
        static_cast<QSpinBox*>(spin)->setValue(c.seconds);
        view->itemDelegate()->setModelData(spin, colours, index);
        delete spin;
        QList<int> shown;
        // The durations live twice, in the table's model and in the phase's colour list. Both are
        // read, because a rebalance that reached just one of them would show one thing and save
        // another.
        QList<int> stored;
        for (int row = 0; row < colours->rowCount(); ++row)
            shown << colours->index(row, 1).data().toInt();
        for (const Online::ColorInterval& interval : phase->listColor())
            stored << interval.interval;
        EXPECT_EQ(shown, c.expected) << c.row << " " << c.seconds;
        EXPECT_EQ(stored, c.expected) << c.row << " " << c.seconds;
        EXPECT_EQ(kovatest::tablesNotShowingTheirRows(editor), QString()) << c.row;
    }

    // A total other than the cycle asks; No keeps the editor open with nothing added.
    mDialogs.mAnswer = QMessageBox::No;
    editor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_EQ(mDialogs.mlAsked.last(), QStringLiteral("提示信息|相位总时间与信号灯组信号周期不相等，继续吗？"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(plan->getPhases().isEmpty());
    // Yes accepts the 73 s as they are, so a phase may differ from the cycle once the user agrees.
    mDialogs.mAnswer = QMessageBox::Yes;
    editor->findChild<QLineEdit*>(QStringLiteral("leSignalPhaseName"))->setText(QStringLiteral("east-west"));
    editor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_FALSE(editor->isVisible());
    // The phase window belongs to the controller window, which is in front again once it closed.
    EXPECT_EQ(editor->parentWidget(), static_cast<QWidget*>(scheme()));
    EXPECT_TRUE(editor->isWindow());
    // activeWindow() is null when no window of the application has the focus, as can happen on a
    // test machine, so the check applies just when there is one.
    if (QApplication::activeWindow())
        EXPECT_EQ(QApplication::activeWindow(), scheme()->window());
    ASSERT_EQ(plan->getPhases().size(), 1);
    EXPECT_EQ(plan->getPhases().first()->name, QStringLiteral("east-west"));
    EXPECT_EQ(table("tableView_3")->model()->rowCount(), 1);
}

// Return while a duration is being typed commits that cell only: the phase window stays open and
// adds nothing. Return on the window itself still does what 确定 does.
TEST_F(SignalSchemeTest, ReturnInAColourCellCommitsTheCellAndKeepsThePhaseWindow)
{
    SignalPlan* plan = nullptr;
    SignalPhaseEditor* editor = nullptr;
    openNewPhase(plan, editor);
    ASSERT_NE(editor, nullptr);
    QStandardItemModel* colours = editor->colorModel();
    // The second row starts at 0 because the first fills the cycle. Two rows are enough to have
    // one that rebalances and one that is rebalanced.
    editor->findChild<QToolButton*>(QStringLiteral("btnAdd"))->click();
    QTableView* view = editor->findChild<QTableView*>(QStringLiteral("tvLampColor"));

    struct Case
    {
        int row;
        int seconds;
    };
    // Chosen so that the sum stays at 60: 25 in row 0 leaves 35 for row 1, typing 35 there changes
    // nothing, and 30 in row 0 leaves 30. A Return that leaked through to the window would
    // therefore add the phase without a question.
    const Case cases[] = {{0, 25}, {1, 35}, {0, 30}};
    for (const Case& c : cases) {
        const QModelIndex index = colours->index(c.row, 1);
        view->setCurrentIndex(index);
        // Opened by the view and not by a bare createEditor(), because the view has to handle the
        // Return key for this test to mean anything.
        view->edit(index);
        // findChild() returns the first match, so a spin box left over from the round before would
        // be picked here. The end of the loop removes it for that reason.
        QSpinBox* spin = view->viewport()->findChild<QSpinBox*>();
        ASSERT_NE(spin, nullptr) << c.row;
        spin->setValue(c.seconds);
        QTest::keyClick(spin, Qt::Key_Return);
        // Qt's item delegates commit on Return through a queued call, so the model has the new
        // value only after the events have run.
        QCoreApplication::processEvents();
        EXPECT_EQ(colours->index(c.row, 1).data().toInt(), c.seconds) << "the cell took the value";
        EXPECT_TRUE(editor->isVisible()) << c.row << ": the window stays";
        EXPECT_TRUE(plan->getPhases().isEmpty()) << c.row << ": nothing added";
        EXPECT_TRUE(mDialogs.mlAsked.isEmpty()) << mDialogs.mlAsked.join(QLatin1Char(';')).toStdString();
        // The closed editor goes before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // 30 + 30 fills the 60 s cycle: Return on the window adds the phase as 确定 does.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(plan->getPhases().size(), 1);
}

TEST_F(SignalSchemeTest, DeletingAPhaseDropsItFromLampsAndRemovesLampsLeftWithoutPhase)
{
    open();
    SignalController* controller = gpScene->mlTrafficLight.first();
    ASSERT_FALSE(controller->plans().isEmpty());
    SignalPlan* plan = controller->plans().first();
    // The second phase is needed to give one lamp a phase that survives the deletion.
    ASSERT_GE(plan->getPhases().size(), 2);
    SignalPhase* first = plan->getPhases().at(0);
    SignalPhase* second = plan->getPhases().at(1);
    // One lamp of the first phase also shows the second: it stays, without the first.
    GSignalLamp* both = nullptr;
    // Ids and not pointers, because these lamps leave the scene and are looked up again after the
    // file has been reopened.
    QList<long> onlyFirst;
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp) {
        if (!lamp->signalLamp()->phases.contains(first))
            continue;
        // The first lamp found with the phase becomes the shared one. The rest are expected to go,
        // and the two checks after the loop make sure both kinds exist.
        if (!both) {
            both = lamp;
            lamp->signalLamp()->phases.append(second);
        } else {
            onlyFirst << lamp->id();
        }
    }
    ASSERT_NE(both, nullptr);
    ASSERT_FALSE(onlyFirst.isEmpty());
    // Read now, as the phase must not be touched through its pointer once it has been deleted.
    const long firstId = first->mId;
    const int lamps = gpScene->mlGSignalLamp.size();

    clickCell("tableView", 0);
    clickCell("tableView_2", 0);
    // The row is found by the id in column 0, so the test does not depend on the table showing
    // phases in the plan's order.
    int row = -1;
    for (int r = 0; r < table("tableView_3")->model()->rowCount(); ++r)
        if (cell("tableView_3", r, 0).toLong() == firstId)
            row = r;
    ASSERT_GE(row, 0);
    clickCell("tableView_3", row);
    EXPECT_EQ(scheme()->currentPhase(), first);
    click("pushButton_6");

    // Exactly one phase is left, so this relies on the sample's first plan having two.
    EXPECT_EQ(plan->getPhases().size(), 1);
    EXPECT_EQ(scheme()->currentPhase(), nullptr);
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps - onlyFirst.size());
    EXPECT_TRUE(gpScene->mlGSignalLamp.contains(both));
    EXPECT_EQ(both->signalLamp()->phases, QList<SignalPhase*>{second});
    for (long id : onlyFirst) {
        EXPECT_EQ(gpScene->findGSignalLampById(id), nullptr);
    }
    // The lamps must not sit in the list of removed lamps either: they are gone, not set aside.
    for (GSignalLamp* lamp : gpScene->mlRemovedGSignalLamp)
        EXPECT_FALSE(onlyFirst.contains(lamp->id()));

    // Saved and reopened: the file lacks the phase and its lamps.
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    // After reopen() the test works with ids and counts alone, since the pointers taken earlier
    // belong to the scene that was replaced.
    EXPECT_EQ(gpScene->findSignalPhaseById(firstId), nullptr);
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps - onlyFirst.size());
    for (long id : onlyFirst)
        EXPECT_EQ(gpScene->findGSignalLampById(id), nullptr);
}

TEST_F(SignalSchemeTest, DeletingAControllerParksItsLampsWithoutPhasesEachWithAnUndoStep)
{
    open();
    SignalController* controller = gpScene->mlTrafficLight.first();
    const long controllerId = controller->mId;
    // Gathered before the deletion, while groupId() still leads from a lamp to its controller.
    QList<GSignalLamp*> lamps;
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
        if (lamp->groupId() == controllerId)
            lamps << lamp;
    ASSERT_FALSE(lamps.isEmpty());
    const int operations = gpScene->mlOneOper.size();
    clickCell("tableView", 0);
    click("pushButton_2");
    EXPECT_EQ(gpScene->findTrafficLightById(int(controllerId)), nullptr);
    // One undo step per lamp, not one for the whole deletion: with three lamps the list grows by
    // three.
    EXPECT_EQ(gpScene->mlOneOper.size(), operations + lamps.size());
    // The lamps are out of the scene but still read through their pointers, so removing them must
    // not destroy them. They must also have let go of the phases, which went with the controller;
    // otherwise both the list and signalPhase would point to them.
    for (GSignalLamp* lamp : lamps) {
        EXPECT_FALSE(gpScene->mlGSignalLamp.contains(lamp));
        EXPECT_TRUE(lamp->signalLamp()->phases.isEmpty());
        EXPECT_EQ(lamp->signalLamp()->signalPhase, nullptr);
    }
    EXPECT_EQ(table("tableView")->model()->rowCount(), gpScene->mlTrafficLight.size());
    ASSERT_NO_FATAL_FAILURE(save());
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(gpScene->findTrafficLightById(int(controllerId)), nullptr);
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
        EXPECT_NE(lamp->groupId(), controllerId);
}

TEST_F(SignalSchemeTest, DuringARunNothingCanBeChangedAndOkSaysSo)
{
    open();
    // Sets the lock directly, without a simulation. SignalSchemeRunLockTest covers the same lock
    // with a real run.
    scheme()->setSimuRunning(true);
    const int controllers = gpScene->mlTrafficLight.size();
    // pushButton_7 is left out on purpose: OK stays enabled during a run and answers with a
    // message.
    for (const char* name :
         {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4", "pushButton_5", "pushButton_6"}) {
        EXPECT_FALSE(scheme()->findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
        scheme()->findChild<QPushButton*>(QLatin1String(name))->click();
    }
    EXPECT_EQ(table("tableView")->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(gpScene->mlTrafficLight.size(), controllers);
    // Cleared so that the count of one below belongs to OK alone.
    mDialogs.mlAsked.clear();
    click("pushButton_7");
    ASSERT_EQ(mDialogs.mlAsked.size(), 1);
    EXPECT_TRUE(mDialogs.mlAsked.first().startsWith(QStringLiteral("提示信息|")));
    scheme()->setSimuRunning(false);
    open();
    EXPECT_TRUE(scheme()->findChild<QPushButton*>(QStringLiteral("pushButton"))->isEnabled());
}

} // namespace

namespace {

using signalwintest::SignalWindowFixture;

// Adds nothing to the fixture and just gives the lamp list test a suite name of its own.
class SignalPhaseLampTest : public SignalWindowFixture
{};

TEST_F(SignalPhaseLampTest, TheLampListOffersUnusedLampsAndTiesCheckedOnesToThePhase)
{
    mpWindow->form().action_signalControlScheme->trigger();
    CreatSignalControlScheme* scheme = mpWindow->signalControlSchemeWindow();
    SignalController* controller = gpScene->mlTrafficLight.first();
    SignalPlan* plan = controller->plans().first();
    ASSERT_GE(plan->getPhases().size(), 2);
    // Same steps as clickCell() of the other fixture: select the cell, then emit clicked() by
    // hand, which selecting does not do.
    auto select = [](QTableView* view, int row) {
        const QModelIndex index = view->model()->index(row, 0);
        view->setCurrentIndex(index);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        emit view->clicked(index);
    };
    // The order matters: choosing the controller fills the plans, and choosing the plan fills the
    // phases.
    select(scheme->findChild<QTableView*>(QStringLiteral("tableView")), 0);
    select(scheme->findChild<QTableView*>(QStringLiteral("tableView_2")), 0);
    QTableView* phases = scheme->findChild<QTableView*>(QStringLiteral("tableView_3"));
    select(phases, 0);
    SignalPhase* first = plan->getPhases().at(0);
    SignalPhase* second = plan->getPhases().at(1);
    // lsignalLampsId is a list of ids joined by commas. Without SkipEmptyParts an empty list would
    // split into one empty entry and slip past the checks below.
    const QStringList firstIds = first->lsignalLampsId.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList secondIds = second->lsignalLampsId.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ASSERT_FALSE(firstIds.isEmpty());
    ASSERT_FALSE(secondIds.isEmpty());

    const QModelIndex cell = phases->model()->index(0, 3);
    QStyleOptionViewItem option;
    QWidget* editor = phases->itemDelegate()->createEditor(phases->viewport(), option, cell);
    auto* combo = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(combo, nullptr);
    auto* items = qobject_cast<QStandardItemModel*>(combo->model());
    QStringList offered;
    for (int i = 0; i < items->rowCount(); ++i)
        offered << items->item(i)->text();
    // A lamp tied to the other phase is held back, while the phase's own lamps are offered so that
    // they can be unchecked.
    for (const QString& id : secondIds)
        EXPECT_FALSE(offered.contains(id)) << "a lamp of the other phase is not offered: " << id.toStdString();
    for (const QString& id : firstIds)
        EXPECT_TRUE(offered.contains(id)) << id.toStdString();
    phases->itemDelegate()->setEditorData(editor, cell);
    // Uncheck the first lamp of the phase.
    for (int i = 0; i < items->rowCount(); ++i) {
        // The check state is compared before the item is changed, so unchecking the first lamp
        // does not disturb the comparison of the items after it.
        EXPECT_EQ(items->item(i)->checkState(),
                  firstIds.contains(items->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
        if (items->item(i)->text() == firstIds.first())
            items->item(i)->setCheckState(Qt::Unchecked);
    }
    // Writing back has to update three places: the lamp's own list of phases, the phase's id text
    // and the table cell. The checks after it look at each of them.
    phases->itemDelegate()->setModelData(editor, phases->model(), cell);
    delete editor;
    GSignalLamp* dropped = gpScene->findGSignalLampById(firstIds.first().toLong());
    ASSERT_NE(dropped, nullptr);
    EXPECT_FALSE(dropped->signalLamp()->phases.contains(first));
    EXPECT_FALSE(first->lsignalLampsId.split(QLatin1Char(',')).contains(firstIds.first()));
    EXPECT_EQ(phases->model()->index(0, 3).data().toString(), first->lsignalLampsId);
}

TEST(SignalPhaseBars, BarsShareTheWidthOfTheLongestPhaseAndZeroSumsDrawNothing)
{
    struct Case
    {
        QList<QPair<QString, int>> entries;
        // The seconds that fill the full width. With entries adding up to 60 and a total of 90 the
        // bars end at two thirds of the cell.
        double total;
        int greenUntil; // last column (px) painted green, -1 for none
    };
    const QString green = gSpecialWords.getWord(QStringLiteral("绿"));
    const QString red = gSpecialWords.getWord(QStringLiteral("红"));
    // A 124 px cell is 120 px wide once shrunk; 30 of 90 s takes 40 px.
    const Case cases[] = {
        {{{green, 30}, {red, 30}}, 90, 2 + 40 - 1},
        {{{green, 0}, {red, 0}}, 0, -1},
    };
    for (const Case& c : cases) {
        QImage image(124, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        SignalPhaseItemDelegate::paintColorBars(&painter, QRect(0, 0, 124, 30), c.entries, c.total);
        // The painter has to be finished before the image is read, so that what it drew is in the
        // pixels.
        painter.end();
        const QColor atStart = image.pixelColor(3, 2);
        // A total of 0 gives no scale to draw by, so the background must stay white.
        if (c.greenUntil < 0) {
            EXPECT_EQ(atStart, QColor(Qt::white));
            continue;
        }
        EXPECT_EQ(atStart, QColor(0, 255, 0));
        // Green covers columns 2 to 41 and red 42 to 81. The samples at 40 and 43 keep clear of
        // the border itself, so a rounding of one pixel does not fail the test.
        EXPECT_EQ(image.pixelColor(c.greenUntil - 1, 2), QColor(0, 255, 0));
        EXPECT_EQ(image.pixelColor(c.greenUntil + 2, 2), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(2 + 80 + 2, 2), QColor(Qt::white)) << "the bars end at two thirds";
    }
}

} // namespace

namespace {

using signalwintest::SignalWindowFixture;

// Tests the lock with a real simulation. The run settings are shared by the whole test program, so
// the fixture saves the four it changes and puts them back for the tests that follow.
class SignalSchemeRunLockTest : public SignalWindowFixture
{
protected:
    void SetUp() override
    {
        SignalWindowFixture::SetUp();
        mSavedInterval = kovatest::runSettings().simuTimeInterval;
        mSavedThreads = kovatest::runSettings().threadCount;
        mSavedAcce = kovatest::runSettings().acceMultiples();
        mSavedWrite = kovatest::runSettings().writeSimuResult;
        // A run with a time limit could end by itself before the test has looked at the locked
        // window.
        kovatest::runSettings().simuTimeInterval = 0; // runs until stopped
        kovatest::runSettings().threadCount = 1;
        kovatest::runSettings().setAcceMultiples(100);
        kovatest::runSettings().writeSimuResult = false;
    }
    void TearDown() override
    {
        // A test that failed halfway may leave the run going, so it is stopped while the main
        // window still exists. The settings are restored last, when nothing runs on them any more.
        if (mpWindow && mpWindow->simuRun()->isRunning())
            mpWindow->runController().doStopSimu();
        SignalWindowFixture::TearDown();
        kovatest::runSettings().simuTimeInterval = mSavedInterval;
        kovatest::runSettings().threadCount = mSavedThreads;
        kovatest::runSettings().setAcceMultiples(mSavedAcce);
        kovatest::runSettings().writeSimuResult = mSavedWrite;
    }
    // The button that adds a controller stands for the whole lock here. The window must have been
    // made, as it is used without a check.
    bool addControllerEnabled() const
    {
        return mpWindow->signalControlSchemeWindow()
            ->findChild<QPushButton*>(QStringLiteral("pushButton"))
            ->isEnabled();
    }

    int mSavedInterval = 0;
    int mSavedThreads = 1;
    int mSavedAcce = 1;
    bool mSavedWrite = false;
};

TEST_F(SignalSchemeRunLockTest, TheInputsAreReadOnlyForTheLengthOfARunWhenEverTheWindowWasMade)
{
    struct Case
    {
        const char* what;
        bool madeBeforeTheRun;
    };
    // Both orders are needed: a window that already exists has to be told that the run starts,
    // while one made during the run has to ask for the state itself.
    for (const Case& c : {Case{"made before the run", true}, Case{"made during the run", false}}) {
        SCOPED_TRACE(c.what);
        if (c.madeBeforeTheRun) {
            mpWindow->form().action_signalControlScheme->trigger();
            EXPECT_TRUE(addControllerEnabled());
        }
        mpWindow->runController().doStartSimu();
        ASSERT_TRUE(mpWindow->simuRun()->isRunning());
        mpWindow->form().action_signalControlScheme->trigger();
        EXPECT_TRUE(mpWindow->signalControlSchemeWindow()->simuRunning());
        EXPECT_FALSE(addControllerEnabled());
        mpWindow->runController().doStopSimu();
        // Read straight after doStopSimu(), so the lock must be lifted by the time that call
        // returns.
        EXPECT_FALSE(mpWindow->signalControlSchemeWindow()->simuRunning());
        EXPECT_TRUE(addControllerEnabled());
        mpWindow->signalControlSchemeWindow()->close();
        // The next case makes its window during the run: a new main window.
        if (c.madeBeforeTheRun) {
            // The old main window already has a scheme window, so just a fresh one can make it
            // during the run. The new one goes into the fixture's own pointer, where TearDown()
            // finds it, and needs a network opened before it can run.
            delete mpWindow;
            mpWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
            ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(QStringLiteral("signal-lock.kova")));
        }
    }
}

} // namespace
