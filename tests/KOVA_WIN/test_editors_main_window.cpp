// The network editors in the main window: built with it, the display action opens the display
// editor with the window's settings, a connector opened for editing reaches the connector editor,
// and all of them go with the window. The item editor registry: one opener per item kind and
// purpose, reached from the view's Ctrl+E and Ctrl+I. The editors' OK and Cancel buttons
// sit in a button box with the accept and reject roles, keeping their texts and names.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>

#include "AccidentZoneEditor.h"
#include "BusStationEditor.h"
#include "ConnectorEditor.h"
#include "CreateCrossWalkSignalLamp.h"
#include "CustomInputDialog.h"
#include "DB6NetSelectorWindow.h"
#include "DecisionPointEditor.h"
#include "DisplayConfigurationEditor.h"
#include "EditMainlineAdministration.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "GuideArrowEditor.h"
#include "ItemEditorRegistry.h"
#include "KOVA.h"
#include "KovaButtonBoxCheck.h"
#include "KovaTestSupport.h"
#include "LinkEditor.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"
#include "NetItemType.h"
#include "NetTextOperatorWin.h"
#include "NetworkSettings.h"
#include "ParkingDeciEditor.h"
#include "ParkingRegionEditor.h"
#include "PassagewayParamEditor.h"
#include "ReduceSpeedAreaEditor.h"
#include "SignalLampEditor.h"
#include "SimulateConfigurationEditor.h"
#include "TollDeciEditors.h"
#include "TollLaneEditor.h"
#include "ValueRatioConfigerDialog.h"
#include "VehicleConsEditor.h"
#include "VehicleDetectorEditor.h"
#include "VehicleDrivInfoCollecterEditor.h"
#include "VehicleQueueCounterEditor.h"
#include "VehicleTravelDetectorEditor.h"
#include "VehicleTypeEditor.h"
#include "VertexEditor.h"

namespace {

// Checks how the editors are tied to the main window, how the registry picks an opener for an
// item, and how confirm and cancel buttons are held. The fixture makes a complete window before a
// test and deletes it afterwards; its tests reach editors through the window's accessors, through
// the two global editor pointers or by making separate instances. The registry is also tried
// alone: openers are added first, then called directly, then reached through a view's signals for
// as long as a context object lives. The button tests run tables of windows, finding most buttons
// by object name.
class MainWindowEditorsTest : public kovatest::Test
{
protected:
    void SetUp() override { mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject()); }
    // Deleting a null pointer does nothing, so a test may delete the window itself as long as it
    // sets mWindow to null.
    void TearDown() override { delete mWindow; }

    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowEditorsTest, TheWindowBuildsItsEditorsAndReleasesThem)
{
    ASSERT_NE(gpLinkEditor, nullptr);
    ASSERT_NE(gpConnectorEditor, nullptr);
    ASSERT_NE(mWindow->mpNetDisplayEditor, nullptr);
    EXPECT_FALSE(gpLinkEditor->isVisible());

    // Set before the action is triggered: the check box has to show the value that the open
    // network's settings hold at that moment.
    NetworkSettings::ofOpenNetwork().display.connector.hidden = true;
    auto* display = mWindow->findChild<QAction*>(QStringLiteral("actionElementDisplay"));
    ASSERT_NE(display, nullptr);
    // trigger runs the connected slots before it returns, so the editor must be visible in the
    // next statement.
    display->trigger();
    EXPECT_TRUE(mWindow->mpNetDisplayEditor->isVisible());
    EXPECT_TRUE(mWindow->mpNetDisplayEditor->findChild<QCheckBox*>(QStringLiteral("boxHideConn"))->isChecked());
    mWindow->mpNetDisplayEditor->btnCancle_clicked();

    delete mWindow;
    // Keeps TearDown from deleting the window a second time.
    mWindow = nullptr;
    // The window's destruction must also reset the global pointers, as a pointer left behind would
    // lead to a deleted editor.
    EXPECT_EQ(gpLinkEditor, nullptr);
    EXPECT_EQ(gpConnectorEditor, nullptr);
}

TEST_F(MainWindowEditorsTest, EveryKindWithAWindowHasOneEntryForEachPurpose)
{
    using T = NetItemType;
    const ItemEditorRegistry& registry = mWindow->itemEditors();
    // The kinds come as vectors, in which a repeated entry would still show. The sets made from
    // them drop repeats, so equal sizes prove that no kind is listed twice.
    const std::vector<int> editorKinds = registry.kinds(ItemEditorRegistry::Purpose::Editor);
    const std::vector<int> propertyKinds = registry.kinds(ItemEditorRegistry::Purpose::Properties);
    const QSet<int> editors(editorKinds.begin(), editorKinds.end());
    const QSet<int> properties(propertyKinds.begin(), propertyKinds.end());
    EXPECT_EQ(size_t(editors.size()), editorKinds.size()) << "each kind registered once";
    EXPECT_EQ(size_t(properties.size()), propertyKinds.size()) << "each kind registered once";
    // Compared as whole sets, so a missing opener and an unexpected one both fail. A kind that
    // gains or loses an editor window has to be changed here too.
    const QSet<int> expectedEditors = {
        T::GDeparturePointType, T::GDecisionType, T::GSignalLampType, T::GCrossWalkTrafficLightType, T::GConnectorType,
        T::GLinkType, T::GVehicleDrivInfoCollecterType, T::GVehicleQueueCounterType, T::GVehicleTravelDetectorType,
        T::GVehicleDetectorType, T::GVertexType, T::GReduceSpeedAreaType, T::GBusStationType, T::GBusLineType,
        T::GPedestrianPathStartPointType, T::GPedestrianDecisionPointType,
        // the eight pedestrian area kinds share the region editor (the stair its own)
        T::GRectPedestrianAreaType, T::GEllipsePedestrianAreaType, T::GTrianglePedestrianAreaType,
        T::GFanShapePedestrianAreaType, T::GPolygonPedestrianAreaType, T::GSideWalkPedestrianAreaType,
        T::GCrossWalkPedestrianAreaType, T::GStairRegionAreaType,
        65571, // the pedestrian travel detector
        T::GGuideArrowType};
    // Fewer kinds have a properties window. The vehicle kind appears here but not among the
    // editors, so neither set contains the other.
    const QSet<int> expectedProperties = {T::GConnectorType,
                                          T::GLinkType,
                                          T::GBusLineType,
                                          T::GDecisionType,
                                          T::GVehicleType,
                                          T::GVehicleDrivInfoCollecterType,
                                          T::GVehicleQueueCounterType,
                                          T::GVehicleTravelDetectorType};
    EXPECT_EQ(editors, expectedEditors);
    EXPECT_EQ(properties, expectedProperties);
}

TEST(ItemEditorRegistryTest, OneOpenerPerKindAndPurposeReachedFromTheViewWhileItsContextLives)
{
    using P = ItemEditorRegistry::Purpose;
    using T = NetItemType;
    GraphicsView view(nullptr);
    ItemEditorRegistry registry;
    QList<QString> opened;
    // The typed form of add: the opener receives the item as the class named in the template
    // argument, not as a plain QGraphicsItem.
    ASSERT_TRUE(
        registry.add<QGraphicsRectItem>(P::Editor, T::GLinkType, [&](QGraphicsRectItem*) { opened << "edit"; }));
    EXPECT_FALSE(registry.add<QGraphicsRectItem>(P::Editor, T::GLinkType, [&](QGraphicsRectItem*) { opened << "2"; }))
        << "a second editor for the kind is refused";
    // The connector kind is still free, but it shares the call with the link kind, which is taken.
    // The open call on the connector further down proves that no half of the family was
    // registered.
    EXPECT_FALSE(registry.add(P::Editor, {T::GConnectorType, T::GLinkType}, [&](QGraphicsItem*) { opened << "3"; }))
        << "a family that holds a registered kind is refused whole";
    EXPECT_FALSE(registry.add(P::Properties, {T::GLinkType}, {})) << "no opener";
    EXPECT_FALSE(registry.add(P::Properties, {}, [](QGraphicsItem*) {})) << "no kind";
    // The link kind already has an editor, but purposes are kept apart, so it can have a
    // properties opener too. The refused call without an opener has not occupied the place either.
    ASSERT_TRUE(registry.add(P::Properties, {T::GLinkType}, [&](QGraphicsItem*) { opened << "show"; }));
    // One opener serves two kinds. It notes the type number of the item it receives, which shows
    // that the item itself is passed through.
    ASSERT_TRUE(registry.add(P::Editor, {T::GVertexType, T::GDecisionType},
                             [&](QGraphicsItem* item) { opened << QString::number(item->type()); }));

    // Items of a kind: the rectangle item stands for any class, the kind is what it says.
    struct Kind : QGraphicsRectItem
    {
        // The number given here is what type() reports, so the registry can be tested without
        // building real network items. These objects live on the stack and belong to no scene.
        explicit Kind(int kind) : kind(kind) {}
        int type() const override { return kind; }
        int kind;
    } link(T::GLinkType), connector(T::GConnectorType), decision(T::GDecisionType);
    EXPECT_TRUE(registry.open(P::Editor, &link));
    EXPECT_FALSE(registry.open(P::Editor, &connector)) << "nothing registered for the kind";
    EXPECT_FALSE(registry.open(P::Editor, nullptr));
    EXPECT_TRUE(registry.open(P::Editor, &decision));
    // Four calls leave two notes, in the order of the calls: the connector has no opener, and a
    // null item is refused without running one.
    EXPECT_EQ(opened, (QList<QString>{"edit", QString::number(T::GDecisionType)}));
    // A vector comparison, so the order counts: the link kind first, then the two kinds of the
    // family as they were listed. The connector is absent because its family was refused.
    EXPECT_EQ(registry.kinds(P::Editor), (std::vector<int>{T::GLinkType, T::GVertexType, T::GDecisionType}));

    opened.clear();
    // Held by a smart pointer so that it can be destroyed in the middle of the test, while the
    // view and the registry live on.
    auto context = std::make_unique<QObject>();
    registry.connectView(&view, context.get());
    // Four signals give two notes. The connector has no editor and the decision point has no
    // properties opener, so those two signals pass without effect. "show" before "edit" also
    // proves that the two signals are not mixed up.
    emit view.forItemProperties(&link);
    emit view.forItemEditor(&link);
    emit view.forItemEditor(&connector);
    emit view.forItemProperties(&decision);
    EXPECT_EQ(opened, (QList<QString>{"show", "edit"}));
    // Qt drops a connection when its context object is destroyed. The same signal on the same
    // item, which added a note before, must now add none.
    context.reset();
    emit view.forItemEditor(&link);
    EXPECT_EQ(opened.size(), 2) << "the connections end with their context";
}

TEST_F(MainWindowEditorsTest, EditorsKeepTheirOkAndCancelButtonsInAButtonBox)
{
    // These windows come from the main window's own accessors and are looked at without being
    // opened. The crosswalk lamp window names its buttons differently from the others.
    const struct
    {
        const char* editor;
        QWidget* window;
        const char* ok;
        const char* cancel;
    } cases[] = {
        {"vertex", mWindow->vertexEditor(), "btnSave", "btnCancel"},
        {"queue counter", mWindow->vehicleQueueCounterEditor(), "btnSave", "btnCancel"},
        {"travel detector", mWindow->vehicleTravelDetectorEditor(), "btnSave", "btnCancel"},
        {"driving information collector", mWindow->vehicleDrivInfoCollecterEditor(), "btnSave", "btnCancel"},
        {"vehicle detector", mWindow->vehicleDetectorEditor(), "btnSave", "btnCancel"},
        {"guide arrow", mWindow->guideArrowEditor(), "btnSave", "btnCancel"},
        {"decision point", mWindow->decisionPointEditor(), "btnSave", "btnCancel"},
        {"signal lamp", mWindow->signalLampEditorMade(), "btnSave", "btnCancel"},
        {"crosswalk lamp", mWindow->crossWalkLampWindowMade(), "okPushButton", "cancelPushButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        ASSERT_NE(c.window, nullptr);
        // Runs the same checks for both buttons; the role in the pair also selects the text that
        // is expected.
        for (const auto& button : {std::make_pair(c.ok, QDialogButtonBox::AcceptRole),
                                   std::make_pair(c.cancel, QDialogButtonBox::RejectRole)}) {
            auto* found = c.window->findChild<QPushButton*>(QLatin1String(button.first));
            ASSERT_NE(found, nullptr) << button.first;
            EXPECT_EQ(found->text(),
                      button.second == QDialogButtonBox::AcceptRole ? QStringLiteral("确定") : QStringLiteral("取消"));
            // The parent of a button added to a QDialogButtonBox is the box itself, so a button
            // placed in an ordinary layout fails this cast.
            auto* box = qobject_cast<QDialogButtonBox*>(found->parentWidget());
            ASSERT_NE(box, nullptr) << button.first << " is in a button box";
            // Being a child of the box is not enough: buttonRole gives InvalidRole for a button
            // that was never added to it, so this also proves that the box manages the button.
            EXPECT_EQ(box->buttonRole(found), button.second) << button.first;
        }
    }
}

// The windows whose confirm and cancel buttons were laid out by hand: each pair sits in one button
// box in the roles its texts say, keeps its order on screen and its default state, cancel still
// closes the window and confirm still stores what it stored.
TEST_F(MainWindowEditorsTest, WindowsKeepConfirmAndCancelInAButtonBoxAndCancelStillCloses)
{
    // Confirm's effect where the window stores into a global of its own: changes the shown
    // window, returns the check that confirm stored the change.
    using Confirmed = std::function<std::function<void()>(QWidget*)>;
    // Works in two halves around the click on confirm. The first remembers the stored switch and
    // flips the check box in the shown window, and the second, returned as a function, checks that
    // the stored value has changed.
    const Confirmed displaySwitches = [](QWidget* window) -> std::function<void()> {
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("cbxQC_Simu_DispOrNot"));
        // Without the check box there is nothing to flip, so the returned function reports the
        // failure when it is run instead of a null pointer being used here.
        if (!box)
            return [] { ADD_FAILURE() << "no queue counter switch"; };
        const bool before = NetworkSettings::ofOpenNetwork().display.facilities.queueCounters;
        box->setChecked(!before);
        // Captures the old value by copy, because the locals of the outer function are gone when
        // this runs. After the check it puts the setting back, so the flipped switch does not stay
        // for later tests.
        return [before] {
            EXPECT_NE(NetworkSettings::ofOpenNetwork().display.facilities.queueCounters, before) << "saved by confirm";
            NetworkSettings::ofOpenNetwork().display.facilities.queueCounters = before;
        };
    };
    const struct
    {
        const char* window;
        // A factory rather than a window, so a window is built when its row is reached and
        // destroyed before the next one is made.
        std::function<QWidget*()> make;
        const char* ok;
        const char* okText;
        const char* cancel;
        // Used by the rows that leave the text out. The display options row names its own, because
        // its button says 关闭 instead.
        const char* cancelText = "取消";
        // Empty in the rows without a check of their own; those windows are tested for their
        // buttons and for cancel alone.
        Confirmed confirmed = {};
    } cases[] = {
        {"connector", [] { return new ConnectorEditor; }, "btnSave", "确定", "btnClose"},
        {"vehicle type", [] { return new VehicleTypeEditor; }, "btnSave", "确定", "btnCancel"},
        {"vehicle composition", [] { return new VehicleConsEditor; }, "btnSave", "确定", "btnCancel"},
        {"bus station", [] { return new BusStationEditor; }, "btnSave", "确定", "btnCancel"},
        {"reduced speed area", [] { return new ReduceSpeedAreaEditor; }, "btnSave", "确定", "btnCancel"},
        {"accident zone", [] { return new AccidentZoneEditor; }, "btnSave", "确认", "btnCancel"},
        {"net display", [] { return new NetDisplayEditor; }, "btnSure", "确定", "btnCancle"},
        {"simulation settings", [] { return new SimulateConfigurationEditor; }, "btnSave", "确定", "btnCancel"},
        {"network selector", [] { return new DB6NetSelectorWindow; }, "btnSure", "确定", "btnCancel"},
        {"value ratios", [] { return new ValueRatioConfigerDialog; }, "saveButton", "保存", "cancelButton"},
        {"input dialog", [] { return new CustomInputDialog(CustomInputDialog::TextInput); }, nullptr, "确定", nullptr},
        {"model form: net text", [] { return new NetTextOperatorWin; }, "btnOk", "确定", "btnCancle"},
        {"model form: passageway", [] { return new PassagewayParamEditor; }, "btnSave", "确定", "btnClose"},
        {"toll lane", [] { return new TollLaneEditor; }, "btnSave", "确定", "btnCancel"},
        {"new toll decision point", [] { return new TollDeciCreateEditor; }, "btnSave", "确定", "btnCancel"},
        {"toll decision point", [] { return new TollDeciEditor; }, "btnSave", "确定", "btnCancel"},
        {"parking region", [] { return new ParkingRegionEditor; }, "btnSave", "确定", "btnCancel"},
        {"parking decision point", [] { return new ParkingDeciEditor; }, "btnSave", "确定", "btnCancel"},
        {"display options", [] { return new DisplayConfigurationEditor; }, "btnSave", "保存", "btnClose", "关闭",
         displaySwitches},
        // Its rows hold buttons of the same names: the window's own are found first (the
        // arterial tests find them so with rows shown and check what confirm stores).
        {"arterial", [] { return new EditMainlineAdministration; }, "pushButton", "确定", "pushButton_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> window(c.make());
        // Given a size and shown before the checks, so that the layout has placed the buttons when
        // their order on screen is compared.
        window->resize(900, 600);
        window->show();
        // The input dialog's buttons have no names: they are the box's buttons in their roles.
        auto* box = c.ok ? nullptr : window->findChild<QDialogButtonBox*>();
        // Without names, the first button of the box is taken as confirm and the second as cancel.
        // value() gives null for a missing index, so a box with too few buttons ends in the ASSERT
        // below rather than in an invalid access.
        QPushButton* ok = c.ok  ? window->findChild<QPushButton*>(QLatin1String(c.ok))
                          : box ? qobject_cast<QPushButton*>(box->buttons().value(0))
                                : nullptr;
        QPushButton* cancel = c.cancel ? window->findChild<QPushButton*>(QLatin1String(c.cancel))
                              : box    ? qobject_cast<QPushButton*>(box->buttons().value(1))
                                       : nullptr;
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        // The texts are stored as plain char literals with Chinese characters, so they are decoded
        // as UTF-8 before the comparison.
        kovatest::expectConfirmCancelBox(window.get(), ok, cancel, QString::fromUtf8(c.okText),
                                         QString::fromUtf8(c.cancelText));
        // Cancel comes first: it hides the window, and the confirm part below then needs to show
        // the same object again.
        cancel->click();
        EXPECT_FALSE(window->isVisible()) << "cancel closes the window";
        if (c.confirmed) {
            window->show();
            // The order matters: the change is made in the shown window, confirm is clicked, and
            // the returned function then looks at the stored value. Running it before the click
            // would still find the old one.
            const std::function<void()> stored = c.confirmed(window.get());
            ok->click();
            EXPECT_FALSE(window->isVisible()) << "confirm closes the window";
            stored();
        }
    }
}

// The arterial window makes its confirm and cancel buttons first (so that a look-up by name finds
// them before its rows' buttons of the same names); Tab still reaches them after the form.
TEST(ArterialWindowTest, ConfirmAndCancelComeLastInTheTabOrder)
{
    // The window is not shown: the focus chain exists as soon as its widgets have been built.
    EditMainlineAdministration window;
    QStringList order;
    // The chain is a ring that leads back to the window, which ends the loop. Widgets that do not
    // take focus by Tab are left out, and so are those without an object name.
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
            order << w->objectName();
    // Qt puts widgets into the chain in the order they are made, which would place the two confirm
    // and cancel buttons early. Finding them at the end shows that the tab order was set
    // explicitly, with confirm before cancel.
    EXPECT_EQ(order,
              (QStringList{"tableView", "tableView_2", "pushButton_3", "pushButton_4", "pushButton", "pushButton_2"}));
}

} // namespace
