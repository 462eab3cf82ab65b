// The road-work-zone model's GUI along the user's path over the crossroads: the switch "施工改扩建"
// and its "__models_actived" text, the actions off during a run; a zone dragged with its tool
// (synthesized right-button events) and confirmed in its editor with the editor's refusals, saved
// and read back, its edit undone, cancelled or refused for want of an id; a reconstruction passage dragged from a
// zone on the innermost lane to the opposite link, its editor's refusals, the borrowed lane and its
// return by undo; the opening parameters recalculated in their window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <functional>
#include <memory>

#include "CopyTools.h"
#include "DBTools.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GMapToolEditReconstruction.h"
#include "GMapToolEditRoadWorkZone.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GeometryTools.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "IdTable.h"
#include "KovaModelGuiHost.h"
#include "KovaModelRunFixture.h"
#include "KovaTestRunSettings.h"
#include "LimitedZone.h"
#include "ModelManager.h"
#include "NetworkStores.h"
#include "OneOper.h"
#include "PassagewayParamEditor.h"
#include "Reconstruction.h"
#include "ReconstructionEditor.h"
#include "RoadWorkZone.h"
#include "RoadWorkZoneEditor.h"
#include "RoadWorkZoneModelGui.h"
#include "RoadWorkZoneTableModel.h"
#include "ZoneLane.h"
#include "ZoneStore.h"

namespace road_work_zone_gui_test {

// Builds the network and the GUI around the road work zone model and offers the helpers that draw,
// fill and confirm a zone. A subclass chooses the active models through startKeys, which works
// because SetUp runs after construction, when the override is in place.
class RoadWorkZoneGuiFixture : public kovatest::ModelRunFixture
{
protected:
    // The active keys the test starts with ("__models_actived" as read at start-up).
    virtual QSet<QString> startKeys() const { return {QStringLiteral("roadWorkZoneModel")}; }

    void SetUp() override
    {
        mSavedKeys = kovatest::runSettings().modelsActived;
        // Has to be set before the base's SetUp, as the keys are read at start-up; setting them
        // later would leave the model's state as the former keys had it.
        kovatest::runSettings().modelsActived = startKeys();
        ModelRunFixture::SetUp();
        // A failed ASSERT in the base's SetUp returns from that method only. Without this check
        // the code would go on with a network that may not have been built.
        if (HasFatalFailure())
            return;
        mGui = std::make_unique<kovatest::ModelGuiScope>();
        // Looked up before init, and kept for the whole test. In the switch test, whose keys lack
        // this model, the lookup succeeds here, yet by the time the test asks again the model is
        // no longer found.
        mModel = gpModelManager->findModel(ModelTypes::roadWorkZoneModel);
        ASSERT_TRUE(mModel);
        mModel->modelGui()->init(true);
        mZoneGui = dynamic_cast<RoadWorkZoneModelGui*>(mModel->modelGui());
        ASSERT_TRUE(mZoneGui);
        mLink = GLink::iToGLink(mBuilt.entryLinks.first());
        // The tests rely on two lanes: index 0 as the one away from the road's axis and index 1 as
        // the innermost, next to the opposite link.
        ASSERT_TRUE(mLink && mLink->mlGLane.size() == 2);
    }
    // The network goes first while the GUI still exists, then the GUI, and the saved keys return
    // last so that nothing torn down before sees a changed set. After a SetUp that stopped early
    // the pointer is null and resetting it does nothing.
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        mGui.reset();
        kovatest::runSettings().modelsActived = mSavedKeys;
    }

    // Turns a distance along a lane into the scene point on its centre line, so that tests can
    // give drags in metres, independent of where the link lies in the scene.
    static QPointF along(GLane* lane, double metres)
    {
        return gGeometryTools.pointOnLine(*lane->centerPoints(), metres);
    }
    // Finds a widget by its type and object name. A wrong name or type gives null, which the
    // helpers then dereference, so renaming a field in a form means changing its name here as
    // well.
    template <typename W> static W* child(QWidget* window, const char* name)
    {
        return window->findChild<W*>(QLatin1String(name));
    }
    static void setText(QWidget* window, const char* name, const QString& text)
    {
        child<QLineEdit>(window, name)->setText(text);
    }
    RoadWorkZoneEditor* zoneEditor() const { return gpRoadWorkZoneEditor; }
    // The zone editor's form as a valid zone: 40 km/h, 0 to 3600 s, upstream transition and buffer
    // of 10 m each, the work area as drawn (or workLength), a downstream transition of 10 m.
    void fillValidZoneForm(const QString& workLength = QString())
    {
        // Only these fields are written: the zone's name, the lane choice and, without an
        // argument, the work length stay as they are. Caution and termination lengths are zero on
        // purpose, as the valid form shows that these two parts may be missing.
        const struct
        {
            const char* name;
            const char* text;
        } fields[] = {{"leLimitSpeed", "40"},
                      {"leStartTime", "0"},
                      {"leEndTime", "3600"},
                      {"leUpCautionLength", "0"},
                      {"leUpTransitionLength", "10"},
                      {"leUpBufferLength", "10"},
                      {"leDownTransitionLength", "10"},
                      {"leDownTerminationLength", "0"}};
        for (const auto& f : fields)
            setText(zoneEditor(), f.name, QLatin1String(f.text));
        if (!workLength.isEmpty())
            setText(zoneEditor(), "leWZLength", workLength);
    }
    // A zone drawn on the lane of the entry link from..to metres and confirmed in the editor.
    GRoadWorkZone* confirmedZone(int lane, double from, double to)
    {
        // Draws with the tool, fills the form and presses save, as a user would. The result is
        // null both when the editor did not open and when the save was refused, so a caller's
        // single ASSERT covers the whole way.
        mGui->rightDrag(mZoneGui->zoneTool(), along(mLink->mlGLane.at(lane), from), along(mLink->mlGLane.at(lane), to));
        if (!zoneEditor()->isVisible() || !zoneEditor()->item())
            return nullptr;
        // Taken before the save, because the editor closes with it and need not hold the item
        // afterwards.
        GRoadWorkZone* zone = zoneEditor()->item();
        fillValidZoneForm();
        child<QPushButton>(zoneEditor(), "btnSave")->click();
        return gpScene->mlCustomerItem.contains(zone) ? zone : nullptr;
    }
    // The same polyline within a micrometre.
    static bool samePoints(const QList<QPointF>& a, const QList<QPointF>& b)
    {
        // Points are compared in order, pair by pair, so the same line drawn the other way round
        // counts as different. The tolerance is there because coordinates that were changed and
        // restored may differ in their last digits.
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (QLineF(a.at(i), b.at(i)).length() > 1e-6)
                return false;
        return true;
    }
    int operationCount() const { return gpScene->mlOneOper.size(); }
    QString lastOperation() const
    {
        // An empty undo list gives an empty name, so that a comparison fails normally instead of
        // asking an empty list for its last element.
        return gpScene->mlOneOper.isEmpty() ? QString() : gpScene->mlOneOper.last()->msName;
    }

    QSet<QString> mSavedKeys;
    std::unique_ptr<kovatest::ModelGuiScope> mGui;
    // The model, its GUI and the link are borrowed pointers that the fixture never deletes; they
    // are good only between SetUp and TearDown.
    IKovaModel* mModel = nullptr;
    RoadWorkZoneModelGui* mZoneGui = nullptr;
    GLink* mLink = nullptr;
};

// --- Switch and actions ---

class RoadWorkZoneSwitchTest : public RoadWorkZoneGuiFixture
{
protected:
    QSet<QString> startKeys() const override
    {
        // Two other models are active, one before and one after this model in the written order,
        // so that the test can see where its key is put and that the others keep theirs.
        return {QStringLiteral("pedestrianModel"), QStringLiteral("emissionsModel")};
    }
};

TEST_F(RoadWorkZoneSwitchTest, SwitchFollowsAndRewritesTheActiveModelsAndRunsDisableTheActions)
{
    kovatest::ModelGuiInterface& gui = mGui->host().mGui;
    QStringList names;
    // Joining name and text lets one comparison check both together with the order and the number
    // of the actions.
    for (QAction* a : mZoneGui->actions())
        names << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(names, (QStringList{"actionRoadWorkZone=临时施工区", "actionReconstruction=创建借道施工"}));
    EXPECT_EQ(gui.subMenu("netTrafficControlMenu")->actions(), mZoneGui->actions());
    EXPECT_FALSE(mZoneGui->actions().first()->icon().isNull());

    QAction* entry = mZoneGui->switchEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("施工改扩建"));
    EXPECT_EQ(gui.switches()->actions(), QList<QAction*>{entry});
    EXPECT_FALSE(entry->isChecked());
    for (QAction* a : mZoneGui->actions())
        EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(gpModelManager->findModel(ModelTypes::roadWorkZoneModel));

    // Triggering a checkable action toggles it and emits its signal, just as a click in the menu
    // does, while setChecked would not emit triggered.
    entry->trigger(); // ticks it
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::roadWorkZoneModel), mModel);
    // The key appears between the two others and not at the end, so the text follows a fixed order
    // of the models. The active keys are a QSet, whose own order could not be relied on for this.
    EXPECT_EQ(ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString(),
              QStringLiteral("pedestrianModel, roadWorkZoneModel, emissionsModel"));
    for (QAction* a : mZoneGui->actions())
        EXPECT_TRUE(a->isEnabled());

    // Starts as true and has to stay so: the model may switch its actions off, but must not use
    // the flag to stop the run.
    bool keepOn = true;
    mModel->modelSimu()->beforeStart(keepOn);
    EXPECT_TRUE(keepOn);
    for (QAction* a : mZoneGui->actions())
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    mModel->modelSimu()->afterStop();
    for (QAction* a : mZoneGui->actions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    entry->trigger(); // unticks it
    EXPECT_FALSE(gpModelManager->findModel(ModelTypes::roadWorkZoneModel));
    EXPECT_EQ(ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString(),
              QStringLiteral("pedestrianModel, emissionsModel"));
    EXPECT_FALSE(kovatest::runSettings().modelsActived.contains(QStringLiteral("roadWorkZoneModel")));
}

// --- Road work zone ---

using RoadWorkZoneToolTest = RoadWorkZoneGuiFixture;

struct RefusedForm
{
    const char* name;
    // Makes a single thing wrong in a form that is otherwise valid. It gets the editor for the
    // fields and the lane model for the check boxes, so each case uses the one it needs.
    std::function<void(QWidget*, RoadWorkZoneTableModel*)> spoil;
    const char* message;
};

// The editor opened on a drawn zone shows every length and value whole, also one of four digits
// and a decimal, and holds its whole form (the sketch beside the fields too).
TEST_F(RoadWorkZoneToolTest, TheEditorShowsEveryValueWhole)
{
    GLane* lane = mLink->mlGLane.at(0);
    mGui->rightDrag(mZoneGui->zoneTool(), along(lane, 120), along(lane, 170));
    ASSERT_TRUE(zoneEditor()->isVisible());
    // Lets the pending show and layout events run; before that the fields may still have sizes
    // from before the layout, and the widths measured below would say nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLineEdit>(zoneEditor(), "leLength")->text(), QStringLiteral("50.0"));
    for (const char* name :
         {"leLength", "leLimitSpeed", "leStartTime", "leEndTime", "leUpCautionLength", "leUpTransitionLength",
          "leUpBufferLength", "leWZLength", "leDownTransitionLength", "leDownTerminationLength"}) {
        SCOPED_TRACE(name);
        auto* field = child<QLineEdit>(zoneEditor(), name);
        field->setText(QStringLiteral("1000.0"));
        QStyleOptionFrame option;
        option.initFrom(field);
        // Asks the style for the part of the field that is left for text, as the frame and padding
        // take some of the widget's width. Four pixels on top of the text's own width keep the
        // last digit from being clipped.
        const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        EXPECT_GE(text.width(), field->fontMetrics().horizontalAdvance(field->text()) + 4) << text.width();
    }
    // The sketch is drawn wide enough for its longest label and stands whole in the window.
    auto* sketch = child<QLabel>(zoneEditor(), "label_26");
    ASSERT_FALSE(sketch->pixmap(Qt::ReturnByValue).isNull());
    // The required width is tied to the label in the current font, so the check also holds on a
    // machine with a wider font. Both the pixmap and its place are checked, since a sketch that is
    // large enough could still be cut off by the window.
    EXPECT_GE(sketch->pixmap(Qt::ReturnByValue).width(), 168 + sketch->fontMetrics().horizontalAdvance(QStringLiteral("上游过渡区")));
    EXPECT_TRUE(
        zoneEditor()->rect().contains(QRect(sketch->mapTo(zoneEditor(), QPoint(0, 0)), sketch->pixmap(Qt::ReturnByValue).size())));
    EXPECT_GE(zoneEditor()->width(), zoneEditor()->minimumSizeHint().width());
    EXPECT_GE(zoneEditor()->height(), zoneEditor()->minimumSizeHint().height());
    child<QPushButton>(zoneEditor(), "btnClose")->click();
}

TEST_F(RoadWorkZoneToolTest, ZoneDrawnAndConfirmedIsStoredAndEveryRefusalSaysWhy)
{
    GLane* lane = mLink->mlGLane.at(0);
    // Drawn from 160 m back to 120 m. The zone must still start at the smaller distance and have a
    // positive length, so location is 120 and zoneLength 40, whatever the direction of the drag.
    mGui->rightDrag(mZoneGui->zoneTool(), along(lane, 160), along(lane, 120)); // against the lane
    ASSERT_TRUE(zoneEditor()->isVisible());
    GRoadWorkZone* zone = zoneEditor()->item();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zoneEditor()->isNew());
    RoadWorkZone* record = zone->record();
    EXPECT_NEAR(record->location, 120, 1.0);
    EXPECT_NEAR(record->zoneLength, 40, 1.0);
    EXPECT_EQ(record->name, QString::number(record->roadWorkZoneId));
    ASSERT_EQ(record->lanes.size(), 1);
    EXPECT_EQ(record->lanes.first()->laneNumber, 0);
    EXPECT_EQ(record->lanes.first()->toLaneNumber, -1);
    EXPECT_EQ(child<QLabel>(zoneEditor(), "lblID")->text(), QString::number(record->roadWorkZoneId));
    RoadWorkZoneTableModel* lanes = zoneEditor()->laneModel();
    // One row for each lane of the link: column 0 has the number, column 1 the check box, and the
    // lane that was drawn on is ticked already.
    ASSERT_EQ(lanes->rowCount(), 2);
    EXPECT_EQ(lanes->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("车道序号"));
    EXPECT_EQ(lanes->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("选择"));
    EXPECT_EQ(lanes->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(zone)) << "a customer item only once confirmed";

    const auto edit = [](const char* name, const char* text) {
        // The two texts are captured by value as pointers to string literals, which live as long
        // as the program, so the returned function can be stored in the table and called later.
        return [name, text](QWidget* w, RoadWorkZoneTableModel*) {
            child<QLineEdit>(w, name)->setText(QLatin1String(text));
        };
    };
    // Each case gives the message for one fault. For the one near the start, the zone begins at
    // 120 m and has 10 m of transition and 95 m of buffer before it, so it would reach back to 15
    // m, under the 20 m required. An end time of 0.5 passes the test for zero but is still not
    // accepted as later than the start at 0.
    const RefusedForm refused[] = {
        {"speed", edit("leLimitSpeed", "0"), "限速小于等于0"},
        {"empty speed", edit("leLimitSpeed", ""), "限速小于等于0"},
        {"start", edit("leStartTime", "-1"), "施工开始时间小于0"},
        {"end", edit("leEndTime", "0"), "施工结束时间小于等于0"},
        {"caution", edit("leUpCautionLength", "-1"), "警示区长度小于0"},
        {"up transition", edit("leUpTransitionLength", "-0.5"), "上游过渡区长度小于0"},
        {"buffer", edit("leUpBufferLength", "-1"), "缓冲区长度小于0"},
        {"work", edit("leWZLength", "0"), "工作区长度小于等于0"},
        {"down transition", edit("leDownTransitionLength", "-1"), "下游过渡区长度小于0"},
        {"termination", edit("leDownTerminationLength", "-1"), "终止区长度小于0"},
        {"no lane",
         [](QWidget*, RoadWorkZoneTableModel* m) { m->setData(m->index(0, 1), Qt::Unchecked, Qt::CheckStateRole); },
         "至少要选择一条车道"},
        {"near the start", edit("leUpBufferLength", "95"), "施工区距离路段起点或终点小于20m"},
        {"near the end", edit("leWZLength", "160"), "施工区距离路段起点或终点小于20m"},
        {"fraction end", edit("leEndTime", "0.5"), "结束时间大于等于开始时间"},
        {"equal times",
         [](QWidget* w, RoadWorkZoneTableModel*) {
             child<QLineEdit>(w, "leStartTime")->setText(QStringLiteral("100"));
             child<QLineEdit>(w, "leEndTime")->setText(QStringLiteral("100"));
         },
         "结束时间大于等于开始时间"},
    };
    for (const RefusedForm& c : refused) {
        // Restores a valid form before each case, with the work length and the lane's tick
        // included, because earlier cases spoil those too. Otherwise a leftover fault could be
        // reported in place of the one under test.
        fillValidZoneForm(QStringLiteral("40"));
        lanes->setData(lanes->index(0, 1), Qt::Checked, Qt::CheckStateRole);
        c.spoil(zoneEditor(), lanes);
        mGui->dialogs().clear();
        child<QPushButton>(zoneEditor(), "btnSave")->click();
        // Comparing the whole list demands exactly one message: the save has to stop at the first
        // fault it finds and not report several.
        EXPECT_EQ(mGui->askedTexts(), QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_TRUE(zoneEditor()->isVisible()) << c.name;
        EXPECT_FALSE(gpScene->mlCustomerItem.contains(zone)) << c.name;
    }
    EXPECT_EQ(operationCount(), 0) << "a refused save records no undo step";

    // Both lanes: said, and saved anyway; back to the one lane for the rest.
    fillValidZoneForm(QStringLiteral("40"));
    lanes->setData(lanes->index(1, 1), Qt::Checked, Qt::CheckStateRole);
    mGui->dialogs().clear();
    child<QPushButton>(zoneEditor(), "btnSave")->click();
    // A warning and not a refusal: unlike the messages above, it is followed by the save, and the
    // zone is in the scene afterwards with both lanes.
    EXPECT_EQ(mGui->askedTexts(), QStringList{"所有车道均施工，施工区无效，建议借道"});
    ASSERT_TRUE(gpScene->mlCustomerItem.contains(zone));
    EXPECT_FALSE(zoneEditor()->isVisible());
    EXPECT_EQ(record->lanes.size(), 2);
    EXPECT_EQ(lastOperation(), QStringLiteral("新建施工区"));
    // The form takes km/h and the record keeps m/s, so 40 becomes about 11.11. Reopening the
    // editor below must turn it back into 40.0.
    EXPECT_DOUBLE_EQ(record->limitSpeed, 40 / 3.6);
    EXPECT_DOUBLE_EQ(record->upTransitionLength, 10);
    // The two flags follow the lengths: the transition has 10 m and shows its sign, while the
    // caution part has 0 m and shows none.
    EXPECT_TRUE(record->dispUpTransitionLogo);
    EXPECT_FALSE(record->dispUpCautionLogo);
    EXPECT_EQ(record->duration, 3600);

    // Opened again by the view's edit request (twice: the second request while the editor is open
    // replaces the editor's copy of the zone): edited, with its copy in the undo step.
    emit mGui->view()->forCustomerObjectEditor(zone);
    emit mGui->view()->forCustomerObjectEditor(zone);
    ASSERT_TRUE(zoneEditor()->isVisible());
    EXPECT_FALSE(zoneEditor()->isNew());
    EXPECT_EQ(child<QLineEdit>(zoneEditor(), "leLimitSpeed")->text(), QStringLiteral("40.0"));
    lanes->setData(lanes->index(1, 1), Qt::Unchecked, Qt::CheckStateRole);
    setText(zoneEditor(), "leName", QStringLiteral("东进口施工"));
    setText(zoneEditor(), "leStartTime", QStringLiteral("5"));
    child<QPushButton>(zoneEditor(), "btnSave")->click();
    EXPECT_EQ(lastOperation(), QStringLiteral("施工区编辑"));
    ASSERT_TRUE(gpScene->mlOneOper.last()->mlModifiedItem.first()->savedCopy());
    // The copy has to hold the zone as it was before the edit, with two lanes, though the record
    // itself is down to one by now. Had the second edit request left a copy with later values,
    // undo would bring back the wrong state.
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->savedCopyAs<RoadWorkZone>()->lanes.size(), 2);
    EXPECT_EQ(record->lanes.size(), 1);
    EXPECT_EQ(record->startTime, 5);
    // The record keeps a start and a duration, not an end. Moving the start to 5 with the end left
    // at 3600 therefore shortens the duration to 3595, and the item's own start stamp is the same
    // 5 s in milliseconds.
    EXPECT_EQ(record->duration, 3595);
    EXPECT_EQ(zone->mSimuStartStamp, 5000);
    // A zone that starts later than 0 is drawn half transparent; when undo sets the start back to
    // 0 it has to become opaque again.
    EXPECT_DOUBLE_EQ(zone->opacity(), 0.5);

    // Saved into the network file and read back.
    ASSERT_TRUE(zone->insertRecord(gDB));
    // The zone is read back into an object of its own, which this pointer owns, so the comparisons
    // below test what was stored and not the record still in memory.
    std::unique_ptr<RoadWorkZone> back(
        NetworkStores(gDB, gNet.id()).zoneStore().roadWorkZone(record->roadWorkZoneId).recorded());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, QStringLiteral("东进口施工"));
    EXPECT_NEAR(back->location, record->location, 1e-6);
    EXPECT_NEAR(back->zoneLength, 40, 1e-6);
    EXPECT_NEAR(back->limitSpeed, 40 / 3.6, 0.01);
    EXPECT_NEAR(back->upTransitionLength, 10, 1e-6);
    EXPECT_NEAR(back->downTransitionLength, 10, 1e-6);
    EXPECT_TRUE(back->dispUpTransitionLogo);
    EXPECT_EQ(back->startTime, 5);
    EXPECT_EQ(back->duration, 3595);
    ASSERT_EQ(back->lanes.size(), 1);
    EXPECT_EQ(back->lanes.first()->laneNumber, 0);

    // Undo takes the edit back.
    CopyTools tools;
    // Takes back the last step alone, the edit. The zone stays in the scene as it was first saved,
    // with two lanes and its id as the name.
    ASSERT_TRUE(tools.restoreIncrement());
    EXPECT_EQ(record->name, QString::number(record->roadWorkZoneId));
    EXPECT_EQ(record->lanes.size(), 2);
    EXPECT_EQ(record->startTime, 0);
    EXPECT_EQ(record->duration, 3600);
    EXPECT_DOUBLE_EQ(zone->opacity(), 1.0);
}

TEST_F(RoadWorkZoneToolTest, CancelledAndUnallocatedZonesLeaveNothing)
{
    GLane* lane = mLink->mlGLane.at(0);
    // The number of items before any drag is the measure for the whole test: cancelled and failed
    // drags must bring the scene back to it, with no drawn shape left over.
    const int items = gpScene->items().size();
    mGui->rightDrag(mZoneGui->zoneTool(), along(lane, 100), along(lane, 140));
    ASSERT_TRUE(zoneEditor()->isVisible());
    child<QPushButton>(zoneEditor(), "btnClose")->click();
    EXPECT_FALSE(zoneEditor()->isVisible());
    EXPECT_EQ(gpScene->items().size(), items);
    EXPECT_TRUE(gpScene->mlFutureCustomerItem.isEmpty()) << "a cancelled zone does not come back after a run";
    EXPECT_EQ(operationCount(), 0);

    // A drag under 1 m, or from one lane to the other, makes nothing and says nothing.
    mGui->rightDrag(mZoneGui->zoneTool(), along(lane, 100), along(lane, 100.5));
    mGui->rightDrag(mZoneGui->zoneTool(), along(lane, 100), along(mLink->mlGLane.at(1), 140));
    EXPECT_FALSE(zoneEditor()->isVisible());
    EXPECT_TRUE(mGui->askedTexts().isEmpty());

    // A failed id allocation makes nothing and says so.
    IdTable::failDrawForTest(1);
    mGui->rightDrag(mZoneGui->zoneTool(), along(lane, 100), along(lane, 140));
    // Switched off directly after the drag, since the switch belongs to the IdTable class and not
    // to this test, and would otherwise reach beyond the one drag meant to fail.
    IdTable::failDrawForTest(0);
    EXPECT_FALSE(zoneEditor()->isVisible());
    EXPECT_EQ(mGui->askedTexts(), QStringList{"在获取施工区ID时发生错误"});
    EXPECT_EQ(gpScene->items().size(), items);
}

// --- Reconstruction ---

class ReconstructionToolTest : public RoadWorkZoneGuiFixture
{
protected:
    // The centre of the opposite link's innermost lane beside the entry link's innermost lane, that
    // many metres along the entry link (the two links meet at the road's axis).
    QPointF oppositeOf(double metres) const
    {
        // Mirrors the lane's centre across the road's axis, which is the link's left edge. A
        // centre 1.75 m from the axis is moved by twice that and lands 1.75 m beyond it, on the
        // opposite link. This works only where the two links lie side by side along the axis.
        const QPointF centre = along(mLink->mlGLane.at(1), metres);
        const QPointF axis = gGeometryTools.pointOnLine(mLink->leftBreakPoints(), metres);
        return centre + 2 * (axis - centre);
    }
    ReconstructionEditor* editor() const { return gpReconstructionEditor; }
};

TEST_F(ReconstructionToolTest, PassageBorrowsTheOppositeLaneAndUndoGivesItBack)
{
    GRoadWorkZone* zone = confirmedZone(1, 120, 160);
    ASSERT_TRUE(zone);
    ASSERT_TRUE(zone->isContainedInnermostLane());
    // A copy of the lane's points before anything is borrowed. Later checks compare with it to
    // show that refusals leave the lane alone, that the save moves it and that undo returns it.
    const QList<QPointF> laneBefore = mLink->mlGLane.at(1)->centerBreakPoints();
    const int stepsBefore = operationCount();

    // Released on the zone's own link: refused without a word.
    GMapToolEditReconstruction* tool = mZoneGui->reconstructionTool();
    mGui->rightDrag(tool, along(mLink->mlGLane.at(1), 140), along(mLink->mlGLane.at(0), 140));
    EXPECT_FALSE(editor()->isVisible());
    mGui->rightDrag(tool, along(mLink->mlGLane.at(1), 140), oppositeOf(140));
    ASSERT_TRUE(editor()->isVisible());
    GReconstruction* passage = editor()->item();
    ASSERT_TRUE(passage);
    Reconstruction* record = passage->record();
    EXPECT_EQ(record->roadWorkZoneId, zone->id());
    EXPECT_NEAR(record->V, 40, 1e-9);
    // 1600 is the square of the zone's 40 km/h, so the value comes to about 83.99. The parameter
    // window's test uses the same form with other numbers.
    EXPECT_NEAR(record->R, 1600 / (0.15 * 127), 1e-9);
    EXPECT_NEAR(record->Dn, 3.5, 1e-9);
    EXPECT_NEAR(record->Dc, 0, 0.01);
    EXPECT_GT(record->passagewayLength, 30);
    ASSERT_TRUE(tool->limitedZoneItem());
    EXPECT_EQ(record->limitedZoneId, tool->limitedZoneItem()->id());
    // The limited zone is in the scene as soon as the drag ends, before the passage is saved, so
    // cancelling the editor has to remove it too.
    EXPECT_TRUE(gpScene->mlCustomerItem.contains(tool->limitedZoneItem()));
    EXPECT_EQ(child<QLineEdit>(editor(), "leBorrowedLaneNum")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(editor(), "leLimitedSpeed")->text(), QStringLiteral("40.00"));

    // The link has two lanes in each direction, so borrowing 2 would leave the opposite traffic
    // none. An opening of 140 m is longer than the 120 m of link in front of the drawn zone, and
    // its start would fall off the link.
    const struct
    {
        const char* field;
        const char* text;
        const char* message;
    } refused[] = {
        {"leBorrowedLaneNum", "", "借道数小于1"},           {"leBorrowedLaneNum", "2", "借道数大于或等于对向车道数"},
        {"leDuration", "0", "持续时间不能小于等于0"},       {"lePassagewayLength", "140", "保通开口起点超出路段"},
        {"lePassagewayLimitedSpeed", "0", "限速小于等于0"}, {"lePassagewayLength", "0", "保通开口长度小于等于0"},
    };
    const QString length = child<QLineEdit>(editor(), "lePassagewayLength")->text();
    for (const auto& c : refused) {
        // Writes the passage's own values back into the form, so that each case has one wrong
        // field and nothing remains of the case before. It also shows that a refused save did not
        // write the spoilt value into the record.
        editor()->fillUi(true);
        setText(editor(), c.field, QLatin1String(c.text));
        mGui->dialogs().clear();
        child<QPushButton>(editor(), "btnSave")->click();
        EXPECT_EQ(mGui->askedTexts(), QStringList{QString::fromUtf8(c.message)}) << c.field << " " << c.text;
        EXPECT_TRUE(editor()->isVisible());
    }
    EXPECT_EQ(operationCount(), stepsBefore);
    EXPECT_TRUE(samePoints(mLink->mlGLane.at(1)->centerBreakPoints(), laneBefore));

    editor()->fillUi(true);
    EXPECT_EQ(child<QLineEdit>(editor(), "lePassagewayLength")->text(), length);
    mGui->dialogs().clear();
    child<QPushButton>(editor(), "btnSave")->click();
    EXPECT_TRUE(mGui->askedTexts().isEmpty());
    EXPECT_FALSE(editor()->isVisible());
    // Borrowing the lane, the limited zone and the passage count as a single step, so that one
    // undo later takes back everything the save did.
    EXPECT_EQ(operationCount(), stepsBefore + 1);
    EXPECT_EQ(lastOperation(), QStringLiteral("新建改扩建"));
    EXPECT_EQ(passage->sourceZone(), zone);
    EXPECT_FALSE(samePoints(mLink->mlGLane.at(1)->centerBreakPoints(), laneBefore))
        << "the innermost lane leads over the opposite link";
    ASSERT_TRUE(passage->borrowedRoadWorkZone());

    // Opened on the saved passage, asked again while open, and closed: the passage is as it was.
    const double savedLength = record->passagewayLength;
    emit mGui->view()->forCustomerObjectEditor(passage);
    emit mGui->view()->forCustomerObjectEditor(passage);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->item(), passage);
    // Closing means something else here than for a new passage: the saved one stays in the scene,
    // with its length unchanged and no undo step added.
    child<QPushButton>(editor(), "btnClose")->click();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(gpScene->mlCustomerItem.contains(passage));
    EXPECT_DOUBLE_EQ(record->passagewayLength, savedLength);
    EXPECT_EQ(operationCount(), stepsBefore + 1);

    // Undo takes the passage back and the lane returns.
    CopyTools tools;
    ASSERT_TRUE(tools.restoreIncrement());
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(passage));
    EXPECT_TRUE(samePoints(mLink->mlGLane.at(1)->centerBreakPoints(), laneBefore));
}

TEST_F(ReconstructionToolTest, CancelledPassageAndAFailedBorrowingRecordNothing)
{
    GRoadWorkZone* zone = confirmedZone(1, 120, 160);
    ASSERT_TRUE(zone);
    const int stepsBefore = operationCount();
    const QList<QPointF> laneBefore = mLink->mlGLane.at(1)->centerBreakPoints();
    GMapToolEditReconstruction* tool = mZoneGui->reconstructionTool();

    mGui->rightDrag(tool, along(mLink->mlGLane.at(1), 140), oppositeOf(140));
    ASSERT_TRUE(editor()->isVisible());
    // Both pointers are taken before the close. Afterwards they serve only as values to look for
    // in the lists and are not dereferenced, as the items may be gone.
    GReconstruction* passage = editor()->item();
    GLimitedZone* limited = tool->limitedZoneItem();
    child<QPushButton>(editor(), "btnClose")->click();
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(passage));
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(limited));
    EXPECT_FALSE(gpScene->mlRemovedCustomerItem.contains(passage));
    EXPECT_EQ(operationCount(), stepsBefore);

    // A passage that lost its limited zone cannot borrow: said, and nothing is kept.
    mGui->rightDrag(tool, along(mLink->mlGLane.at(1), 140), oppositeOf(140));
    ASSERT_TRUE(editor()->isVisible());
    passage = editor()->item();
    // Breaks the passage in a way the form cannot show, so the save passes the checks of the
    // fields and fails at the borrowing itself. In contrast to a refused field, this closes the
    // editor and drops the passage.
    passage->setLimitedZone(nullptr);
    mGui->dialogs().clear();
    child<QPushButton>(editor(), "btnSave")->click();
    EXPECT_EQ(mGui->askedTexts(), QStringList{"借道失败"});
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(operationCount(), stepsBefore) << "no undo step for a passage that did not borrow";
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(passage));
    EXPECT_TRUE(samePoints(mLink->mlGLane.at(1)->centerBreakPoints(), laneBefore));
}

TEST_F(ReconstructionToolTest, OpeningParametersAreRecalculatedAndSaved)
{
    ASSERT_TRUE(confirmedZone(1, 120, 160));
    mGui->rightDrag(mZoneGui->reconstructionTool(), along(mLink->mlGLane.at(1), 140), oppositeOf(140));
    ASSERT_TRUE(editor()->isVisible());
    Reconstruction* record = editor()->item()->record();
    child<QPushButton>(editor(), "btnDetailedParamSet")->click();
    PassagewayParamEditor* params = editor()->paramEditor();
    ASSERT_TRUE(params->isVisible());
    EXPECT_EQ(child<QLineEdit>(params, "leV")->text(), QStringLiteral("40"));

    // The radius follows the design speed, side friction and superelevation at once.
    setText(params, "leV", QStringLiteral("80"));
    setText(params, "lephih", QStringLiteral("0.15"));
    setText(params, "leih", QStringLiteral("0.02"));
    EXPECT_EQ(child<QLineEdit>(params, "leR")->text(), QStringLiteral("296.434"));

    // The worked openings of one and two lanes changing over.
    const struct
    {
        int lanes;
        const char* length;
    } openings[] = {{1, "73.174"}, {2, "63.7262"}};
    for (const auto& c : openings) {
        // Set directly in the record, which the window uses when it recalculates. It is put back
        // to 1 after the loop, as the save below is expected to give the length for one lane.
        record->borrowedNum = c.lanes;
        setText(params, "lephih", QStringLiteral("0.15"));
        setText(params, "leih", QStringLiteral("0"));
        setText(params, "leR", QStringLiteral("200")); // after the fields that set it
        setText(params, "leDa", QStringLiteral("1.875"));
        setText(params, "leDn", QStringLiteral("3.75"));
        setText(params, "leDc", QStringLiteral("3"));
        child<QPushButton>(params, "btnReCalcPassagewayLength")->click();
        EXPECT_EQ(child<QLabel>(params, "lblLength")->text(), QLatin1String(c.length)) << c.lanes;
    }
    record->borrowedNum = 1;

    // Without a speed the save is refused; with one it writes the record and the editor's length.
    setText(params, "leV", QString());
    child<QPushButton>(params, "btnSave")->click();
    EXPECT_EQ(mGui->askedTexts(), QStringList{"速度小于等于0"});
    EXPECT_TRUE(params->isVisible());
    // The speed has to be entered before the radius, because it recalculates that field and would
    // overwrite the 200. With the radius fixed the speed has no effect on the length: 60 gives the
    // same 73.174 as 80 did in the loop.
    setText(params, "leV", QStringLiteral("60"));
    setText(params, "leR", QStringLiteral("200"));
    child<QPushButton>(params, "btnReCalcPassagewayLength")->click();
    child<QPushButton>(params, "btnSave")->click();
    EXPECT_FALSE(params->isVisible());
    EXPECT_NEAR(record->passagewayLength, 73.174, 1e-3);
    EXPECT_NEAR(record->R, 200, 1e-9);
    EXPECT_NEAR(record->Dc, 3, 1e-9);
    EXPECT_NEAR(record->passagewayLimitedSpeed, 60 / 3.6, 1e-9);
    // The editor underneath stayed open and must show the new values at once, rounded to two
    // decimals and with the speed in km/h, while the record holds about 16.67 m/s.
    EXPECT_EQ(child<QLineEdit>(editor(), "lePassagewayLength")->text(), QStringLiteral("73.17"));
    EXPECT_EQ(child<QLineEdit>(editor(), "lePassagewayLimitedSpeed")->text(), QStringLiteral("60.00"));
}

TEST_F(ReconstructionToolTest, AZoneOffTheInnermostLaneIsNotBypassed)
{
    // The zone lies on lane 0 and leaves the innermost lane free. The passage has to lead out of
    // the innermost lane, so the tool refuses with a message, unlike a release on the zone's own
    // link, which it ignores silently.
    GRoadWorkZone* zone = confirmedZone(0, 120, 160);
    ASSERT_TRUE(zone);
    mGui->rightDrag(mZoneGui->reconstructionTool(), along(mLink->mlGLane.at(0), 140), oppositeOf(140));
    EXPECT_EQ(mGui->askedTexts(), QStringList{"施工区未包含最内侧车道"});
    EXPECT_FALSE(editor()->isVisible());
}

} // namespace road_work_zone_gui_test
