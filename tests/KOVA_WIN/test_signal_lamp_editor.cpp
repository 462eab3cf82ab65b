// The group and phase lamp window on the crossroads copy: a new lamp on a lane with a chosen
// phase placed on every checked lane of its link, joined to the phase and kept by save and reopen;
// crosswalk mode, where checking a direction shows its arrow and saving places the lights of the
// checked directions with ids of the lamps' table; a refused direction named; the empty window
// asks for a group and phase; its keys and the language rule. Also the crosswalk-light row of the
// object search window, the display options' refresh of the lights' id labels, and the design
// sizes of the crosswalk and conflict-rule windows divided by the screen scaling.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>

#include <functional>
#include <memory>

#include "ConfigInteractionParamDialog.h"
#include "CreateCrossWalkSignalLamp.h"
#include "CrossWalkSignalLamp.h"
#include "CrossWalkSignalLampTableModel.h"
#include "DBTools.h"
#include "DisplayConfigurationEditor.h"
#include "EffectiveDistMarkItem.h"
#include "ElemEditFixture.h"
#include "FileHelper.h"
#include "GLane.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GraphicsView.h"
#include "IdTable.h"
#include "InteractionModelParameterProvider.h"
#include "InteractionRelationshipSettingDialog.h"
#include "ItemSelected.h"
#include "KovaDbGlobals.h"
#include "KovaWinGlobals.h"
#include "LaneSignalLampTableModel.h"
#include "LayerManager.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalLampEditor.h"
#include "SignalLampPlacing.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "ValueRatioConfigerDialog.h"

namespace signal_lamp_editor_test {

using elemedittest::ElemEditFixture;

// Fixture for the group and phase lamp window. Its tests share one phase chosen in SetUp() and one
// editor, and they find widgets by object name through the helpers of the base fixture.
class SignalLampEditorTest : public ElemEditFixture
{
protected:
    // Takes the second phase of the first plan, so that a window falling back to the first phase
    // would be noticed. The base set-up has to run first, as it provides the network read here. A
    // failed assertion in SetUp() keeps the test body from running.
    void SetUp() override
    {
        ElemEditFixture::SetUp();
        ASSERT_FALSE(gpScene->mlTrafficLight.isEmpty());
        SignalController* controller = gpScene->mlTrafficLight.first();
        ASSERT_FALSE(controller->plans().isEmpty());
        mpPlan = controller->plans().first();
        ASSERT_GE(mpPlan->getPhases().size(), 2);
        mpPhase = mpPlan->getPhases().at(1);
    }
    // The tests use the result without a null check. The search window test goes through
    // signalLampEditor() instead, because there the window has to come from the double click.
    SignalLampEditor* editor() { return mWindow->signalLampEditorMade(); }
    // Puts a crosswalk 14 units long into the scene by hand. It has to be entered in three places:
    // the network's list, the graphics scene, which owns the item from then on, and the layer
    // manager.
    TGraphicsCrossWalkItem* placeCrossWalk()
    {
        auto* walk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(14, 0)));
        walk->setPosition({380, 340}, UnitOfMeasure::Default);
        gpScene->mlCrossWalkRegion.append(walk);
        gpScene->scene()->addItem(walk);
        gpLayerManager->regionItemAdded(walk, false);
        return walk;
    }
    // Gives the first lane of the link with the most lanes, the earlier link on a tie, or null
    // when there are no links or the link has no lanes. Many lanes make the copying to checked
    // lanes worth testing.
    static GLane* laneOfWidestLink()
    {
        GLink* widest = nullptr;
        for (GLink* link : gpScene->mlGLink)
            if (!widest || link->mlGLane.size() > widest->mlGLane.size())
                widest = link;
        return widest && !widest->mlGLane.isEmpty() ? widest->mlGLane.first() : nullptr;
    }
    // A cell without an item counts as an empty text, so the list has one entry for each row and
    // can be compared as a whole.
    static QStringList column(QTableWidget* table, int col)
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << (table->item(row, col) ? table->item(row, col)->text() : QString());
        return texts;
    }
    // Ids outlast a reopen and phase pointers do not, so comparisons across a reopen go through
    // this helper.
    static QList<long> phaseIds(const QList<SignalPhase*>& phases)
    {
        QList<long> ids;
        for (const SignalPhase* phase : phases)
            ids << phase->mId;
        return ids;
    }
    // The group, which is a signal plan, comes before the phase, because the phase table lists the
    // phases of the chosen group.
    void choosePhase()
    {
        ASSERT_TRUE(editor()->selectGroup(int(mpPlan->mId)));
        ASSERT_TRUE(editor()->selectPhase(int(mpPhase->mId)));
    }

    // Both pointers belong to the network opened in SetUp(). After a reopen they must not be used;
    // tests that go on from there take the ids first.
    SignalPlan* mpPlan = nullptr;
    SignalPhase* mpPhase = nullptr;
};

// The window is opened twice at the same point, first saved without a phase and then with one, so
// the two results differ by nothing but the choice of the phase.
TEST_F(SignalLampEditorTest, LampsOfTheChosenPhaseGoOnTheCheckedLanesAndAreKeptBySave)
{
    GLane* lane = laneOfWidestLink();
    ASSERT_NE(lane, nullptr);
    GLink* link = lane->gLink();
    ASSERT_GE(link->mlGLane.size(), 2);
    const QList<QPointF> line = lane->centerBreakPoints();
    const QPointF point = (line.at(0) + line.at(1)) / 2;
    const int lampsBefore = gpScene->mlGSignalLamp.size();
    const int operationsBefore = gpScene->mlOneOper.size();

    // Without a phase nothing is placed.
    editor()->openWindow(lane, point, 0);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("新建信号灯"));
    EXPECT_EQ(text(editor(), "lblTitle"), QStringLiteral("新 建 信 号 灯"));
    EXPECT_EQ(text(editor(), "lblLaneID"), QString::number(lane->id()));
    const QString shownId = text(editor(), "lblSignalLampID");
    EXPECT_FALSE(shownId.isEmpty());
    EXPECT_EQ(text(editor(), "leName"), shownId);
    // The group table is expected to list the plans of all controllers, in controller order and
    // then plan order, and not just those of one controller.
    QStringList planIds;
    for (SignalController* controller : gpScene->mlTrafficLight)
        for (SignalPlan* plan : controller->plans())
            planIds << QString::number(plan->mId);
    EXPECT_EQ(column(widget<QTableWidget>(editor(), "twSignalGroup"), 0), planIds) << "every controller's plans";
    ASSERT_EQ(editor()->laneTable()->rowCount(), link->mlGLane.size());
    int checked = 0;
    // A ticked row adds 1 and an unticked one 0, so the sum is the number of ticked lanes.
    for (const LaneSignalLamp& row : editor()->laneTable()->rows())
        checked += row.checked;
    EXPECT_EQ(checked, 1) << "the clicked lane";
    // On a lane, a save without a phase closes the window and places nothing. In crosswalk mode
    // the same click leaves the window open, as the crosswalk test below checks.
    click(editor(), "btnSave");
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lampsBefore);

    // With a phase, one lamp per checked lane, each of the phase's controller and in its lamp list.
    editor()->openWindow(lane, point, 0);
    // Read from the second opening, since this is the id that the first of the new lamps has to
    // carry.
    const long firstId = text(editor(), "lblSignalLampID").toLong();
    choosePhase();
    EXPECT_EQ(text(editor(), "lblGroupID"), QString::number(mpPlan->mId));
    QStringList phaseTexts;
    for (long id : phaseIds(mpPlan->getPhases()))
        phaseTexts << QString::number(id);
    EXPECT_EQ(column(widget<QTableWidget>(editor(), "twSignalPhase"), 0), phaseTexts);
    EXPECT_EQ(text(editor(), "lblSignalPhaseID"), QString::number(mpPhase->mId));
    // The chosen phase is at index 1 of its plan and shows as number 2.
    EXPECT_EQ(text(editor(), "lblSignalPhaseNumber"), QStringLiteral("2"));
    setText(editor(), "leName", QStringLiteral("入口灯"));
    editor()->laneTable()->setAllChecked(true);
    click(editor(), "btnSave");
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(text(editor(), "lblSignalLampID").isEmpty()) << "the used id is not offered again";
    ASSERT_EQ(gpScene->mlGSignalLamp.size(), lampsBefore + link->mlGLane.size());
    // Each lamp is an undo step of its own: three checked lanes make three steps.
    EXPECT_EQ(gpScene->mlOneOper.size(), operationsBefore + link->mlGLane.size());
    EXPECT_EQ(lastOperation(), QStringLiteral("新建信号灯"));
    QList<long> newIds;
    // New lamps are expected at the end of the scene's list, from the old count on.
    for (int i = lampsBefore; i < gpScene->mlGSignalLamp.size(); ++i) {
        SignalLamp* record = gpScene->mlGSignalLamp.at(i)->signalLamp();
        newIds << record->signalLampID;
        EXPECT_EQ(record->name, QStringLiteral("入口灯"));
        EXPECT_EQ(record->TrafficLightId, int(mpPlan->controller->mId));
        // The tie between lamp and phase is kept in three places that have to agree: the lamp's
        // phase pointer, its phase list, and the id list of the phase.
        EXPECT_EQ(record->signalPhase, mpPhase);
        EXPECT_EQ(phaseIds(record->phases), QList<long>{mpPhase->mId});
        EXPECT_TRUE(mpPhase->lsignalLampsId.split(QLatin1Char(',')).contains(QString::number(record->signalLampID)));
    }
    EXPECT_EQ(newIds.first(), firstId);

    const long phaseId = mpPhase->mId; // the reopen replaces the phase
    saveNetwork();
    reopen();
    // The file is read back lamp by lamp, so a phase lost on one of the copies is reported with
    // that lamp's id.
    for (long id : newIds) {
        GSignalLamp* lamp = gpScene->findGSignalLampById(id);
        ASSERT_NE(lamp, nullptr) << id;
        EXPECT_EQ(phaseIds(lamp->signalLamp()->phases), QList<long>{phaseId}) << id;
    }
}

// The lamp made last, as a new lamp's opening asks it: a lamp the view remembers as its copied
// item (which the view then forgets), else of two lamps or more the one of the highest id, else
// none. Another kind of copied item stays remembered.
TEST_F(SignalLampEditorTest, TheLampMadeLastIsTheViewsCopiedLampOrTheHighestId)
{
    ASSERT_GE(gpScene->mlGSignalLamp.size(), 2);
    // The highest id is searched for, because the order of the scene's list need not follow the
    // ids.
    GSignalLamp* highest = gpScene->mlGSignalLamp.first();
    for (GSignalLamp* lamp : gpScene->mlGSignalLamp)
        if (lamp->id() > highest->id())
            highest = lamp;
    // A lamp that is not the one with the highest id, so that the two rules give different
    // answers. With two lamps or more, the last one can stand in when the first is the highest.
    GSignalLamp* other = gpScene->mlGSignalLamp.first() == highest ? gpScene->mlGSignalLamp.last()
                                                                    : gpScene->mlGSignalLamp.first();
    GraphicsView* view = gpScene->view();
    ASSERT_NE(view, nullptr);
    // A copy of the whole list. One case cuts the scene's list short, and each round puts this
    // copy back.
    const QList<GSignalLamp*> lamps = gpScene->mlGSignalLamp;
    const struct
    {
        const char* name;
        QGraphicsItem* copied;
        int lampsOnScene; // 0: all
        GSignalLamp* answer;
        // What the view remembers after the question: nothing once a lamp was the answer, but
        // still the link when a link had been copied.
        QGraphicsItem* copiedAfter;
    } cases[] = {
        {"a copied lamp", other, 0, other, nullptr},
        {"a copied link", gpScene->mlGLink.first(), 0, highest, gpScene->mlGLink.first()},
        {"nothing copied", nullptr, 0, highest, nullptr},
        {"one lamp on the scene", nullptr, 1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Set anew in each round, because asking for the lamp can clear it.
        view->mpCopyItem = c.copied;
        // With a single lamp left the highest-id rule does not apply, and the answer is null.
        if (c.lampsOnScene)
            gpScene->mlGSignalLamp = lamps.mid(0, c.lampsOnScene);
        EXPECT_EQ(editor()->createdRecently(), c.answer) << c.name;
        EXPECT_EQ(view->mpCopyItem, c.copiedAfter) << c.name;
        gpScene->mlGSignalLamp = lamps;
    }
    // Opening the window for a new lamp asks it: the copied lamp is forgotten.
    view->mpCopyItem = other;
    GLane* lane = laneOfWidestLink();
    ASSERT_NE(lane, nullptr);
    editor()->openWindow(lane, lane->centerBreakPoints().first(), 0);
    EXPECT_EQ(view->mpCopyItem, nullptr);
    editor()->close();
}

// Goes through crosswalk mode in the order a user would: tick the directions, look at the arrow,
// save too early, choose a phase, save again, and read the result back from the file.
TEST_F(SignalLampEditorTest, CrosswalkModeShowsDirectionsAndPlacesTheCheckedLightsOfThePhase)
{
    TGraphicsCrossWalkItem* walk = placeCrossWalk();
    // The point is given in the crosswalk's own coordinates and mapped to the scene, because the
    // window takes scene positions.
    const QPointF point = walk->mapToScene(QPointF(-3, 0));
    editor()->openWindow(walk, point);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_TRUE(editor()->crossWalkMode());
    // These fields describe a place on a lane, which a light on a crosswalk does not have.
    for (const char* hidden : {"lblLaneID", "lblToLaneID", "lblX", "lblY", "lblZ", "leDistance"})
        EXPECT_TRUE(editor()->findChild<QWidget*>(QLatin1String(hidden))->isHidden()) << hidden;
    CrossWalkSignalLampTableModel* directions = editor()->directionTable();
    ASSERT_NE(directions, nullptr);
    // Row 0 is the forward direction and row 1 the reverse one. The same order stands behind the
    // true and false passed to directionArrow() below.
    EXPECT_EQ(directions->data(directions->index(0, 0)).toString(), QStringLiteral("正向"));
    EXPECT_EQ(directions->data(directions->index(1, 0)).toString(), QStringLiteral("反向"));
    EXPECT_TRUE(directions->flags(directions->index(0, 1)) & Qt::ItemIsUserCheckable);
    const long shownId = text(editor(), "lblSignalLampID").toLong();

    // Checking a direction makes its cell current and draws its arrow; leaving the table removes it.
    auto* view = widget<QTableView>(editor(), "tvLane");
    // Ticks the box through the model, without the mouse. The view must follow and make that cell
    // current, which is what decides the arrow.
    ASSERT_TRUE(directions->setData(directions->index(0, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(view->currentIndex(), directions->index(0, 1));
    ASSERT_NE(editor()->directionArrow(), nullptr);
    EXPECT_EQ(editor()->directionArrow()->scene(), gpScene->scene());
    EXPECT_EQ(editor()->directionArrow()->path(), SignalLampPlacing::directionArrow(walk, true));
    // Ticking the second direction turns the arrow to it. The first one stays ticked, which is why
    // the save places two lights.
    ASSERT_TRUE(directions->setData(directions->index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(editor()->directionArrow()->path(), SignalLampPlacing::directionArrow(walk, false));
    // Clearing the current cell stands for leaving the table: with no current direction there is
    // no arrow.
    view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    EXPECT_EQ(editor()->directionArrow(), nullptr);

    // Without a phase saving does nothing; with one, both lights of that phase's controller.
    click(editor(), "btnSave");
    // The window stays open and the ticks are kept, so the same window can be saved again once a
    // phase is chosen.
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_TRUE(walk->getTrafficLightItems().isEmpty());
    choosePhase();
    click(editor(), "btnSave");
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    ASSERT_EQ(walk->getTrafficLightItems().size(), 2);
    QList<long> ids;
    // The order of the two lights is left open; it is enough that one of them carries the id shown
    // in the window.
    for (TGraphicsTrafficLightItem* light : walk->getTrafficLightItems()) {
        ids << light->id();
        EXPECT_EQ(light->lampRecord()->trafficLightId, int(mpPlan->controller->mId));
        EXPECT_EQ(light->lampRecord()->signalPhase, mpPhase);
        EXPECT_TRUE(mpPhase->lsignalLampsId.split(QLatin1Char(',')).contains(QString::number(light->id())));
    }
    EXPECT_TRUE(ids.contains(shownId));
    // Draws one more id from the lamps' table. If the lights had taken their ids elsewhere, this
    // draw could give a number they already use. It must be above both, so lamps and lights share
    // one run of ids.
    long next = 0;
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("SignalLamp"), next).recorded());
    EXPECT_GT(next, std::max(ids.at(0), ids.at(1))) << "the lights' ids come from the lamps' table";

    const long phaseId = mpPhase->mId; // the reopen replaces the phase
    saveNetwork();
    reopen();
    // Read from the scene's own list of lights, because the crosswalk pointer belongs to the
    // network before the reopen.
    ASSERT_EQ(gpScene->mlCrossWalkTrafficLight.size(), 2);
    for (TGraphicsTrafficLightItem* light : gpScene->mlCrossWalkTrafficLight) {
        EXPECT_TRUE(ids.contains(light->id()));
        EXPECT_EQ(phaseIds(light->lampRecord()->phases), QList<long>{phaseId});
    }
}

// Two parts: a direction that is already taken is refused with a message naming it, and the
// window, opened from a light, holds no choice and asks for one.
TEST_F(SignalLampEditorTest, ARefusedDirectionIsNamedAndTheEmptiedWindowAsksForAPhase)
{
    TGraphicsCrossWalkItem* walk = placeCrossWalk();
    // Puts a forward light on the crosswalk first. The forward direction ticked in the window then
    // meets a place that is occupied.
    auto* existing = SignalLampPlacing::newLightRecord(walk, 9001, QStringLiteral("已有"), 1, true);
    ASSERT_NE(walk->addTrafficLight(existing, walk->mapToScene(QPointF(-3, 0))), nullptr);
    editor()->openWindow(walk, walk->mapToScene(QPointF(2, 0)));
    editor()->directionTable()->setData(editor()->directionTable()->index(0, 1), Qt::Checked, Qt::CheckStateRole);
    choosePhase();
    click(editor(), "btnSave");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("正向信号灯未能放置在人行横道上")});
    // Still the light placed by hand: the refused one leaves nothing behind.
    EXPECT_EQ(walk->getTrafficLightItems().size(), 1);
    EXPECT_EQ(editor()->directionArrow(), nullptr) << "the arrow goes with the window";

    // Shown again from a light, the emptied window asks for a group and a phase.
    editor()->openWindow(walk->getTrafficLightItems().first());
    EXPECT_TRUE(editor()->isVisible());
    // The message about the refused direction is cleared, so that the comparison below sees just
    // what the Return key brought up.
    mDialogs.clear();
    // Return acts as a save and is turned down because no group and phase are chosen. Escape then
    // closes the window.
    pressKey(editor(), Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请选择信号灯组及信位")});
    pressKey(editor(), Qt::Key_Escape);
    EXPECT_FALSE(editor()->isVisible());
}

// The language part sets two global values, the screen scaling and the language entry, and resets
// both at the end, so that the tests that follow are not affected.
TEST_F(SignalLampEditorTest, ADistanceEditMovesTheLampPointAndTheLanguageWidensTheWindow)
{
    GLane* lane = laneOfWidestLink();
    ASSERT_NE(lane, nullptr);
    const QList<QPointF> line = lane->centerBreakPoints();
    const QPointF start = static_cast<ILaneObject*>(lane)->centerBreakPoints().first();
    editor()->openWindow(lane, (line.at(0) + line.at(1)) / 2, 0);
    auto* distance = widget<QLineEdit>(editor(), "leDistance");
    // The text is set and the signal sent by hand, since QLineEdit does not report setText() as an
    // edit. A negative distance is corrected to 0.001.
    distance->setText(QStringLiteral("-2"));
    emit distance->textEdited(distance->text());
    EXPECT_EQ(distance->text(), QStringLiteral("0.001"));
    distance->setText(QStringLiteral("100000"));
    emit distance->textEdited(distance->text());
    // The labels show six significant digits, so the expected value is formatted in the same way:
    // 123.45678 reads "123.457".
    EXPECT_EQ(text(editor(), "lblX"), QString::number(start.x(), 'g', 6)) << "longer than the lane: its start";
    EXPECT_EQ(text(editor(), "lblY"), QString::number(start.y(), 'g', 6));
    editor()->closeWindow();

    const double scaling = gScreenScaling;
    // With a scaling of 1 the design widths in the table below apply undivided.
    gScreenScaling = 1;
    struct Case
    {
        // Null means that the configuration has no language entry, which must give the same sizes
        // as Chinese.
        const char* language;
        int width;
        int groupColumn;
        int laneColumn;
    };
    for (const Case& c : {Case{"en_US", 1000, 120, 100}, Case{"zh_CN", 730, 60, 80}, Case{nullptr, 730, 60, 80}}) {
        SCOPED_TRACE(c.language ? c.language : "none");
        if (c.language)
            gJsonConfig.insert(QStringLiteral("__language"), QString::fromUtf8(c.language));
        else
            gJsonConfig.remove(QStringLiteral("__language"));
        // A new window for each language, made after the entry is set, so that none of the sizes
        // can come from the round before.
        SignalLampEditor window;
        window.openWindow(lane, (line.at(0) + line.at(1)) / 2, 0);
        // As wide as the language asks, as far as the screen's free area holds it with its frame.
        const int room =
            window.screen()->availableGeometry().width() - (window.frameGeometry().width() - window.width());
        // With 800 units free and 2 taken by the frame, the room is 798: the English window is cut
        // from 1000 to 798, and the Chinese one keeps its 730.
        EXPECT_EQ(window.width(), std::min(c.width, room));
        EXPECT_EQ(widget<QTableWidget>(&window, "twSignalGroup")->horizontalHeader()->sectionSize(0), c.groupColumn);
        EXPECT_EQ(widget<QTableView>(&window, "tvLane")->horizontalHeader()->sectionSize(0), c.laneColumn);
        window.close();
    }
    gJsonConfig.remove(QStringLiteral("__language"));
    gScreenScaling = scaling;
}

// Follows a light from the search result to the editor. The editor is not touched before the
// double click, so it has to be made by it.
TEST_F(SignalLampEditorTest, TheSearchWindowListsALightAndItsDoubleClickShowsTheLampEditor)
{
    TGraphicsCrossWalkItem* walk = placeCrossWalk();
    auto* record = SignalLampPlacing::newLightRecord(walk, 9002, QStringLiteral("北口"), 1, false);
    TGraphicsTrafficLightItem* light = walk->addTrafficLight(record, walk->mapToScene(QPointF(-3, 0)));
    ASSERT_NE(light, nullptr);
    // The search window gets the light as the selection in the scene would hand it over, and it
    // must turn it into one row of kind, id and name.
    QList<QGraphicsItem*> items{light};
    mWindow->doItemSelected(items);
    ASSERT_NE(gpItemSelected, nullptr);
    auto* table = widget<QTableWidget>(gpItemSelected, "tableWidget");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("人行横道红绿灯"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("9002"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("北口"));
    const QModelIndex cell = table->model()->index(0, 1);
    table->setCurrentIndex(cell);
    // The signal is sent directly, so the test does not depend on where the cell lies on the
    // screen.
    emit table->doubleClicked(cell);
    // Checked for null first: this getter gives the editor if there is one, and the double click
    // is what has to bring it about.
    ASSERT_NE(mWindow->signalLampEditor(), nullptr);
    EXPECT_TRUE(mWindow->signalLampEditor()->isVisible());
    EXPECT_TRUE(text(mWindow->signalLampEditor(), "lblSignalLampID").isEmpty()) << "nothing is loaded";
    mWindow->signalLampEditor()->close();
    gpItemSelected->close();
}

// The light is already in the scene when the options are saved, so its label has to be updated by
// the save and not by the making of the light.
TEST_F(SignalLampEditorTest, SavingDisplayOptionsRefreshesTheLightsIdLabels)
{
    TGraphicsCrossWalkItem* walk = placeCrossWalk();
    auto* record = SignalLampPlacing::newLightRecord(walk, 9003, QString(), 1, true);
    TGraphicsTrafficLightItem* light = walk->addTrafficLight(record, walk->mapToScene(QPointF(-3, 0)));
    ASSERT_NE(light, nullptr);
    // The setting lives in the open network's display options. It is kept here and put back at the
    // end.
    const bool shown = NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds;
    DisplayConfigurationEditor* options = mWindow->displayConfigurationEditor();
    // Off and then on: whatever the setting was at the start, at least one round changes it, and
    // both states are checked.
    for (const bool on : {false, true}) {
        options->openWindow();
        widget<QCheckBox>(options, "boxSL_Id_DispOrNot")->setChecked(on);
        click(options, "btnSave");
        EXPECT_EQ(light->hasIdLabel(), on);
    }
    NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds = shown;
}

// The sizes are those at a scaling of 2, half of the design size: the lamp editor is 730 wide at a
// scaling of 1, as the language test shows, and 365 here.
TEST_F(SignalLampEditorTest, CrosswalkAndConflictRuleWindowsDivideTheirDesignSizesByTheScaling)
{
    const double scaling = gScreenScaling;
    gScreenScaling = 2;
    // Without the language entry the windows take their default sizes; English would ask for a
    // wider lamp editor.
    gJsonConfig.remove(QStringLiteral("__language"));
    const auto provider = QSharedPointer<InteractionModelParameterProvider>::create();
    struct Case
    {
        const char* window;
        // A function and not a finished window, so that each window is made in its own round,
        // under the changed scaling. The one that needs the parameter provider captures the shared
        // pointer and so keeps it alive.
        std::function<std::unique_ptr<QWidget>()> make;
        QSize size;
    };
    const Case cases[] = {
        {"SignalLampEditor", [] { return std::make_unique<SignalLampEditor>(); }, {365, 325}},
        {"CreateCrossWalkSignalLamp", [] { return std::make_unique<CreateCrossWalkSignalLamp>(); }, {230, 120}},
        {"ConfigInteractionParamDialog", [] { return std::make_unique<ConfigInteractionParamDialog>(); }, {555, 345}},
        {"InteractionRelationshipSettingDialog",
         [provider] { return std::make_unique<InteractionRelationshipSettingDialog>(provider); },
         {303, 290}},
        {"ValueRatioConfigerDialog", [] { return std::make_unique<ValueRatioConfigerDialog>(); }, {172, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The window is not shown or opened here, so the size compared is the one its constructor
        // sets. It is destroyed at the end of the round.
        const std::unique_ptr<QWidget> window = c.make();
        EXPECT_EQ(window->size(), c.size);
    }
    gScreenScaling = scaling;
}

} // namespace signal_lamp_editor_test
