// The vertex editor, the display options window and the vehicle detector editor on the
// crossroads in a main window: opened the user's way (Ctrl+E on a vertex or a detector, the
// display options action), edited through their widgets, and the network saved and reopened.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include "DisplayConfigurationEditor.h"
#include "ElemEditFixture.h"
#include "FileHelper.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicleDetector.h"
#include "GVertex.h"
#include "Link.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "SignalController.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "VehicleDetector.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDetectorTableModel.h"
#include "VehicleType.h"
#include "Vertex.h"
#include "VertexEditor.h"
#include "VertexEditorTableModel.h"

namespace {

using elemedittest::ElemEditFixture;

// Exercises the vertex editor, the display options window and the vehicle detector editor through
// their widgets on a loaded network. The tests prepare scene objects or settings, open the window
// with a key or an action, edit, and close it by saving or discarding. They then compare the
// records behind the scene items, or the settings, with what was typed. Lengths and elevations are
// shown in metres but stored in pixels, so the expected values pass through the network's scale.
// Several tests also save and reopen the network; the scene is then searched again by id, since
// earlier item pointers belong to the scene before.
class ElementWindowsTest : public ElemEditFixture
{
protected:
    // Takes the first link in scene order that is long enough, or null when there is none, so
    // callers assert on the result before using it.
    static GLink* linkWithVertices(int atLeast)
    {
        for (GLink* link : gpScene->mlGLink)
            if (link->mlGVertex.size() >= atLeast)
                return link;
        return nullptr;
    }
};

// Follows the elevations both ways: pixels times scale on show, metres divided by scale on save.
// With scale 0.5 a stored 10 shows as 5, and a typed 1.5 is stored as 3.
TEST_F(ElementWindowsTest, VertexEditorShowsMetresAndWritesTheElevationsOfTheWholeLink)
{
    GLink* link = linkWithVertices(2);
    ASSERT_NE(link, nullptr);
    const long linkId = link->id();
    // Set on the record before the window opens, because the table is filled from the records at
    // that moment.
    link->mlGVertex.first()->vertex()->z = 10;
    gNet.config()->scale = 0.5;
    // Opened from the last vertex, while the rows are expected to begin with the first: the table
    // covers the whole link whichever vertex was used.
    ctrlKeyOn(link->mlGVertex.last(), Qt::Key_E);
    VertexEditor* editor = mWindow->vertexEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("顶点编辑(路段编号:%1)").arg(linkId));
    VertexEditorTableModel* model = editor->tableModel();
    ASSERT_EQ(model->rowCount(), link->mlGVertex.size());
    EXPECT_EQ(model->item(0, 0)->text(), QStringLiteral("1"));
    // The running number is for reading; its cell is disabled.
    EXPECT_FALSE(model->item(0, 0)->isEnabled());
    EXPECT_EQ(model->item(0, 1)->text(), QString::number(link->mlGVertex.first()->vertex()->vertexID));
    EXPECT_EQ(model->item(0, 2)->text(), QStringLiteral("5")) << "10 pixels at 0.5 m per pixel";
    auto* diy = widget<QCheckBox>(editor, "boxDiyZ");
    // The box means the opposite of the link's flag: checked when the elevations are not
    // automatic.
    EXPECT_EQ(diy->isChecked(), !link->mpLink->mbAutoZ);

    // Saving unchanged writes the same elevations back.
    click(editor, "btnSave");
    EXPECT_FALSE(editor->isVisible());
    // The shown 5 divided by 0.5 gives 10 again, so showing and saving without an edit loses
    // nothing.
    EXPECT_DOUBLE_EQ(link->mlGVertex.first()->vertex()->z, 10);

    // The save closed the window, so it is opened again. The widget and model pointers fetched
    // above stay in use, because the same window is shown once more.
    ctrlKeyOn(link->mlGVertex.first(), Qt::Key_E);
    diy->setChecked(true);
    for (int row = 0; row < model->rowCount(); ++row)
        model->item(row, 2)->setText(QString::number(row + 1.5));
    click(editor, "btnSave");
    // Checking the box has to clear the automatic flag, not just allow the typed values.
    EXPECT_FALSE(link->mpLink->mbAutoZ);
    for (int i = 0; i < link->mlGVertex.size(); ++i)
        EXPECT_DOUBLE_EQ(link->mpLink->mlVertex.at(i)->z, (i + 1.5) / 0.5) << i;
    // Put back before the save. The expectations after reopening still divide by 0.5, because they
    // compare the pixel values already written, 3, 5, 7 and so on.
    gNet.config()->scale = 1;

    saveNetwork();
    reopen();
    // Found by its number, the one thing kept from before the reopening; the old link pointer is
    // not used again.
    GLink* reopened = gpScene->findGLinkByLinkID(linkId);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->mpLink->mbAutoZ);
    for (int i = 0; i < reopened->mpLink->mlVertex.size(); ++i)
        EXPECT_DOUBLE_EQ(reopened->mpLink->mlVertex.at(i)->z, (i + 1.5) / 0.5) << i;

    // Opening on another link replaces the title's link number; cancel changes nothing.
    GLink* other = nullptr;
    // Any other link with a vertex will do; the loop has no break, so the last match is taken.
    for (GLink* candidate : gpScene->mlGLink)
        if (candidate->id() != linkId && !candidate->mlGVertex.isEmpty())
            other = candidate;
    ASSERT_NE(other, nullptr);
    ctrlKeyOn(reopened->mlGVertex.first(), Qt::Key_E);
    // Pressed while the window is still open on the first link, so the switch happens without a
    // close in between.
    ctrlKeyOn(other->mlGVertex.first(), Qt::Key_E);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("顶点编辑(路段编号:%1)").arg(other->id()));
    // Read before the edit, so that the typed 77 can be shown to have left no trace after the
    // cancel.
    const double z = other->mpLink->mlVertex.first()->z;
    editor->tableModel()->item(0, 2)->setText(QStringLiteral("77"));
    click(editor, "btnCancel");
    EXPECT_DOUBLE_EQ(other->mpLink->mlVertex.first()->z, z);
}

// Saving with an imported point list that does not match the vertices gives a warning and leaves
// that list as it was, but still writes the elevations to the vertex records.
TEST_F(ElementWindowsTest, VertexEditorWarnsAboutImportedPointListsOfAnotherLength)
{
    GLink* link = linkWithVertices(2);
    ASSERT_NE(link, nullptr);
    // A centre line of one point fewer than the link has vertices.
    QJsonArray data;
    // The bound leaves out the last vertex: a link of 2 vertices gets 1 point. Asking for at least
    // two vertices above keeps the list from being empty.
    for (int i = 0; i + 1 < link->mlGVertex.size(); ++i)
        data.append(QJsonObject{{QStringLiteral("x"), i}, {QStringLiteral("y"), 0}});
    link->mpLink->centerLinePointsJson = QJsonObject{{QStringLiteral("data"), data}};
    // A copy to compare with after the save; QJsonObject has value semantics, so later changes to
    // the link's object do not reach it.
    const QJsonObject centre = link->mpLink->centerLinePointsJson;
    ctrlKeyOn(link->mlGVertex.first(), Qt::Key_E);
    VertexEditor* editor = mWindow->vertexEditor();
    editor->tableModel()->item(0, 2)->setText(QStringLiteral("3"));
    click(editor, "btnSave");
    EXPECT_TRUE(messages().contains(QStringLiteral("外部导入数据与路段数据不一致")));
    EXPECT_EQ(link->mpLink->centerLinePointsJson, centre);
    // The typed 3 is expected back as 3 pixels, which holds at a scale of 1.
    EXPECT_DOUBLE_EQ(link->mpLink->mlVertex.first()->z, 3) << "the vertex records change all the same";
}

TEST_F(ElementWindowsTest, DisplayOptionsSaveWritesTheSwitchesAndEscapeDiscards)
{
    // Starting values opposite to what is set in the window below, so that a write, or a missing
    // one, can be told apart.
    NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds = true;
    NetworkSettings::ofOpenNetwork().display.facilities.dataCollectors = false;
    NetworkSettings::ofOpenNetwork().display.vehicleInteractionShown = false;
    mWindow->form().actionDispConfig->trigger();
    DisplayConfigurationEditor* window = mWindow->displayConfigurationEditor();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("图型显示选项"));
    EXPECT_EQ(window->parentWidget(), mWindow);
    auto* ids = widget<QCheckBox>(window, "boxSL_Id_DispOrNot");
    auto* collectors = widget<QCheckBox>(window, "cbxDC_Simu_DispOrNot");
    auto* interaction = widget<QCheckBox>(window, "cbxVehicle_InteractionStatus_DispOrNot");
    EXPECT_TRUE(ids->isChecked());
    EXPECT_FALSE(collectors->isChecked());

    ids->setChecked(false);
    collectors->setChecked(true);
    pressKey(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds) << "Escape writes nothing";

    // Both boxes were changed before Escape. The window was hidden and not destroyed, so it must
    // load the settings again on opening or the discarded edits would still show.
    mWindow->form().actionDispConfig->trigger();
    EXPECT_TRUE(ids->isChecked()) << "the next opening shows the stored state";
    ids->setChecked(false);
    collectors->setChecked(true);
    interaction->setChecked(true);
    click(window, "btnSave");
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds);
    EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.facilities.dataCollectors);
    EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.vehicleInteractionShown.load());

    saveNetwork();
    // Memory is turned back to the opposite values after the save, so the values checked after
    // reopening can come from the file alone.
    NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds = true;
    NetworkSettings::ofOpenNetwork().display.facilities.dataCollectors = false;
    reopen();
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds);
    EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.facilities.dataCollectors);
}

TEST_F(ElementWindowsTest, DisplayOptionsWidenTwoBoxesForAnotherLanguage)
{
    // The configuration is global, so it is copied here and put back at the end for the tests that
    // follow.
    const QJsonObject saved = gJsonConfig;
    // Must be set before the window is constructed, since the width is checked right after
    // construction with no other call in between.
    gJsonConfig.insert(QStringLiteral("__language"), QStringLiteral("en"));
    DisplayConfigurationEditor wide(nullptr);
    EXPECT_GE(wide.findChild<QCheckBox*>(QStringLiteral("cbxSL_Simu_DispOrNot"))->minimumWidth(), 250);
    EXPECT_GE(wide.findChild<QCheckBox*>(QStringLiteral("cbxRS_Simu_DispOrNot"))->minimumWidth(), 250);
    gJsonConfig.insert(QStringLiteral("__language"), QStringLiteral("zh_CN"));
    DisplayConfigurationEditor designed(nullptr);
    // With the Chinese setting the box stays below 250, which shows that the widening depends on
    // the language.
    EXPECT_LT(designed.findChild<QCheckBox*>(QStringLiteral("cbxSL_Simu_DispOrNot"))->minimumWidth(), 250);
    // The checks above do not end the test when they fail, so this line is reached in that case
    // too.
    gJsonConfig = saved;
}

// Adds a way to hand the editor a detector that counts as new, and a lookup for a signal plan to
// attach it to.
class VehicleDetectorEditorTest : public ElemEditFixture
{
protected:
    // What the detector tool makes on the first lane of the first link: the record and the item,
    // handed to the editor as new.
    GVehicleDetector* placeDetector(long id)
    {
        GLink* link = gpScene->mlGLink.first();
        auto* record = new VehicleDetector();
        record->vehicleDetectorId = id;
        record->name = QString::number(id);
        record->roadId = link->id();
        record->laneNumber = 1;
        record->distToTerminal = 30;
        auto* item = new GVehicleDetector(record);
        item->setFlags(QGraphicsItem::ItemIsMovable);
        // The true marks the item as new. That decides what a cancel does: a new detector is
        // dropped, while one opened later with Ctrl+E stays.
        mWindow->vehicleDetectorEditor()->openWindow(item, true);
        return item;
    }
    // Skips controllers without plans and gives null when no controller has one.
    static SignalPlan* firstPlan()
    {
        for (SignalController* controller : gpScene->mlTrafficLight)
            if (!controller->plans().isEmpty())
                return controller->plans().first();
        return nullptr;
    }
};

TEST_F(VehicleDetectorEditorTest, ANewDetectorIsKeptBySaveAndDroppedByCancelOrTheFrame)
{
    VehicleDetectorEditor* editor = mWindow->vehicleDetectorEditor();
    enum class Close { Cancel, Frame, Save };
    // The enumerators count from 0, so the rounds use the ids 7000, 7001 and 7002 and do not meet
    // each other's detectors.
    for (Close how : {Close::Cancel, Close::Frame, Close::Save}) {
        SCOPED_TRACE(int(how));
        GVehicleDetector* item = placeDetector(7000 + int(how));
        ASSERT_TRUE(editor->isVisible());
        // The record holds pixels and the field shows metres, with at most 6 significant digits as
        // in the number format used here.
        EXPECT_EQ(text(editor, "leLength"), QString::number(item->record()->length * gNet.config()->scale, 'g', 6));
        EXPECT_TRUE(widget<QRadioButton>(editor, "radioButton1")->isChecked());
        if (how == Close::Save)
            click(editor, "btnSave");
        else if (how == Close::Cancel)
            click(editor, "btnCancel");
        else
            editor->close();
        EXPECT_FALSE(editor->isVisible());
        // After a cancel or a close the pointer is just compared with the list and not followed,
        // so the check also works when the item no longer exists.
        EXPECT_EQ(gpScene->mlGVehicleDetector.contains(item), how == Close::Save);
    }
}

TEST_F(VehicleDetectorEditorTest, PlanPhaseTypeAndVehicleTypesAreSavedIntoTheFile)
{
    SignalPlan* plan = firstPlan();
    ASSERT_NE(plan, nullptr);
    ASSERT_FALSE(plan->getPhases().isEmpty());
    GVehicleDetector* item = placeDetector(7100);
    VehicleDetectorEditor* editor = mWindow->vehicleDetectorEditor();
    auto* groups = widget<QComboBox>(editor, "cmbSignalGroupName");
    auto* phases = widget<QComboBox>(editor, "cmbPhaseNumber");
    // Choosing the plan refills the phase box, so the phase has to be picked after it.
    groups->setCurrentText(plan->name());
    EXPECT_EQ(phases->count(), plan->getPhases().size());
    // The last phase differs from the first one whenever the plan has more than one, so a choice
    // that was not saved would show.
    phases->setCurrentIndex(phases->count() - 1);
    // Taken from the text, because the record stores the phase number and not the position in the
    // box.
    const int phase = phases->currentText().toInt();
    setText(editor, "leName", QStringLiteral("stop line"));
    setText(editor, "leLength", QStringLiteral("2.5"));
    setText(editor, "leDist", QStringLiteral("12"));
    setText(editor, "leMaxGTime", QStringLiteral("90"));
    widget<QRadioButton>(editor, "radioButton2")->setChecked(true);
    VehicleDetectorTableModel* types = editor->tableModel();
    ASSERT_GT(types->rowCount(), 0);
    const qint32 code = types->rows().first().code;
    // Column 2 carries the check mark and accepts it; the next line shows that column 1 refuses an
    // edit.
    EXPECT_TRUE(types->setData(types->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(types->setData(types->index(0, 1), QStringLiteral("x"), Qt::EditRole));
    click(editor, "btnSave");
    const VehicleDetector* record = item->record();
    EXPECT_EQ(record->signalGroupID, plan->id());
    EXPECT_EQ(record->phaseNumber, phase);
    EXPECT_EQ(record->name, QStringLiteral("stop line"));
    // The typed 2.5 metres are stored in pixels, so at a scale of 0.5 the record would hold 5.
    EXPECT_DOUBLE_EQ(record->length, 2.5 / gNet.config()->scale);
    EXPECT_EQ(record->maxGreen, 90);
    // The second radio button is stored as this text, which is also what the reopened file has to
    // give.
    EXPECT_EQ(record->type, QStringLiteral("脉冲检测器"));
    // One type was ticked, so one is stored. Fatal, because the next line reads the first entry.
    ASSERT_EQ(record->vehicleTypes.size(), 1);
    EXPECT_EQ(record->vehicleTypes.first().vehicleTypeCode, code);

    // The existing detector opens with Ctrl+E showing what was saved.
    ctrlKeyOn(item, Qt::Key_E);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(groups->currentText(), plan->name());
    EXPECT_EQ(phases->currentText(), QString::number(phase));
    EXPECT_TRUE(widget<QRadioButton>(editor, "radioButton2")->isChecked());
    // The ticks are rebuilt from the record's vehicle types when the window opens.
    EXPECT_TRUE(types->rows().first().checked);
    click(editor, "btnCancel");
    EXPECT_TRUE(gpScene->mlGVehicleDetector.contains(item)) << "cancelling an existing detector keeps it";

    saveNetwork();
    reopen();
    const GVehicleDetector* reopened = nullptr;
    // The scene was rebuilt from the file, so the detector is looked up by its id 7100 and the old
    // item is left alone.
    for (GVehicleDetector* d : gpScene->mlGVehicleDetector)
        if (d->record()->vehicleDetectorId == 7100)
            reopened = d;
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->record()->name, QStringLiteral("stop line"));
    EXPECT_EQ(reopened->record()->phaseNumber, phase);
    EXPECT_EQ(reopened->record()->type, QStringLiteral("脉冲检测器"));
    EXPECT_EQ(reopened->record()->maxGreen, 90);
}

} // namespace
