// The emissions model's GUI along the user's path: the tool bar, menu and switch as the registry
// builds them and their run-time enabling; the base settings window that writes the emission
// classes when confirmed; the line-chart and heat-map windows; and evaluation areas drawn with the
// area tool (synthesized right-button events) over the crossroads, named in the area window,
// refused when their name is taken, saved with the network and read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QToolBar>

#include "DBTools.h"
#include "EmissionsBaseConfigEditior.h"
#include "EmissionsHeatMapConfigEditior.h"
#include "EmissionsLineChartConfigEditior.h"
#include "EmissionsModelGui.h"
#include "EmissionsRealTimeChartWidget.h"
#include "EmissionsRunChartEditor.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "EmissionsVehiTypeTableModel.h"
#include "EvaluateAreaEditor.h"
#include "GEvaluateArea.h"
#include "GMapToolEditEvaluateArea.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "IModelSimu.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaModelRunFixture.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "SimuInterface.h"
#include "SimulateConfiguration.h"

namespace emissions_gui_test {
namespace {

class FakeGui : public GuiInterface
{
public:
    FakeGui()
    {
        // The switch menu carries a fixed object name and is made a child of the plugin menu, so
        // it can be found below that menu by name.
        mSwitches.setObjectName(QStringLiteral("menuActiveModel"));
        mPlugins.addMenu(&mSwitches);
        // Setting a parent without flags would reset the window flags and turn the popup menu into
        // a plain child widget, so its own flags are passed on.
        mSwitches.setParent(&mPlugins, mSwitches.windowFlags());
    }
    QMainWindow* mainWindow() override { return &mWindow; }
    // The main window creates and owns the bar and gives it the name as its window title, which is
    // how a test below finds it again.
    QToolBar* addToolBar(const QString& name) override { return mWindow.addToolBar(name); }
    QMenu* netMenu() override { return &mNet; }
    QMenu* viewMenu() override { return &mView; }
    QMenu* pluginMenu() override { return &mPlugins; }
    QMainWindow mWindow;
    // The order matters: mSwitches is a child of mPlugins but also a member. Declared last, it is
    // destroyed first and leaves its parent, which would otherwise try to delete it.
    QMenu mNet, mView, mPlugins, mSwitches;
};

// Host that hands the models the fake windows and a configuration a test can fill. Left alone,
// mConfig is empty, so a key that is looked up counts as absent.
class FakeHost : public KovaInterface
{
public:
    GuiInterface* guiInterface() override { return &mGui; }
    QJsonObject config() override { return mConfig; }
    FakeGui mGui;
    QJsonObject mConfig;
};

// Flattens a menu into texts in their shown order, with "|" for a separator and the title for a
// submenu, so that positions can be checked with plain list calls.
QStringList titles(QMenu& menu)
{
    QStringList list;
    for (QAction* action : menu.actions())
        list << (action->isSeparator() ? QStringLiteral("|")
                 : action->menu()      ? action->menu()->title()
                                       : action->text());
    return list;
}

// Fixture that lets a real ModelManager build the models into the fake host and picks out the
// emissions model and its GUI. It replaces process-wide globals and the set of active models, and
// TearDown puts them back.
class EmissionsModelGuiTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSavedActive = kovatest::runSettings().modelsActived;
        // Two models are active, so that switching the emissions off leaves one key in the stored
        // list and not an empty text.
        kovatest::runSettings().modelsActived = {QStringLiteral("junctionModel"), QStringLiteral("emissionsModel")};
        mHost.mGui.mNet.addAction(QStringLiteral("open"));
        // The separator must be there before the models are added: the test checks that the
        // emissions menu is placed in front of it.
        mHost.mGui.mNet.addSeparator();
        mHost.mGui.mNet.addAction(QStringLiteral("close"));
        mPrevious = gpKovaInterface;
        // The host is installed before the models are added, because they build their menus and
        // tool bars into it.
        gpKovaInterface = &mHost;
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        mModel = gpModelManager->findModel(ModelTypes::emissionsModel);
        ASSERT_TRUE(mModel);
        mGui = dynamic_cast<EmissionsModelGui*>(mModel->modelGui());
        ASSERT_TRUE(mGui);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp. The manager is deleted
        // while the global still points to the host its models were built into; the host itself, a
        // member, goes last.
        delete gpModelManager;
        gpModelManager = nullptr;
        gpKovaInterface = mPrevious;
        kovatest::runSettings().modelsActived = mSavedActive;
    }

    FakeHost mHost;
    KovaInterface* mPrevious = nullptr;
    QSet<QString> mSavedActive;
    IKovaModel* mModel = nullptr;
    EmissionsModelGui* mGui = nullptr;
};

// Follows one GUI through its states, each section building on the one before: entries as built,
// model switched off and on, a run started and stopped, windows opened, and at last the tool bar
// hidden.
TEST_F(EmissionsModelGuiTest, MenuToolBarSwitchAndRunEnabling)
{
    QStringList names;
    for (QAction* a : mGui->menu()->actions())
        names << a->objectName();
    EXPECT_EQ(names,
              (QStringList{"actionBaseConfigs", "actionLineConfigs", "actionHeatMapConfigs", "actionEvaluateArea",
                           "actionEmissionRealTimeChart", "actionEmissionResult", "actionEmissionTraCal"}));
    QStringList onBar;
    for (QAction* a : mGui->toolBar()->actions())
        onBar << a->objectName();
    EXPECT_EQ(onBar, (QStringList{"actionEvaluateArea", "actionEmissionRealTimeChart"}));
    EXPECT_EQ(mGui->toolBar()->windowTitle(), QStringLiteral("排放"));
    EXPECT_EQ(mGui->action(QStringLiteral("actionEmissionTraCal"))->text(), QStringLiteral("排放结果(轨迹重计算)"));
    EXPECT_FALSE(mGui->action(QStringLiteral("actionHeatMapConfigs"))->icon().isNull());
    EXPECT_TRUE(mGui->action(QStringLiteral("actionBaseConfigs"))->icon().isNull());
    EXPECT_EQ(emissionsState().areaAction, mGui->action(QStringLiteral("actionEvaluateArea")));
    // The menu has seven entries. The missing one is the live charts, the same entry that stays
    // enabled during a run further down.
    EXPECT_EQ(mGui->actions().size(), 6) << "all but the live charts";

    // "排放" stands in front of the network menu's first separator; one separator more at its end.
    const QStringList net = titles(mHost.mGui.mNet);
    const int separator = net.indexOf(QStringLiteral("|"));
    // At least 1, so that there is an entry in front of the separator for the next check to find.
    ASSERT_GE(separator, 1);
    EXPECT_TRUE(net.mid(0, separator).contains(QStringLiteral("排放")));
    // One separator comes from SetUp and one from the emissions menu. The check is a lower bound,
    // as it leaves room for separators from other models.
    EXPECT_GE(net.count(QStringLiteral("|")), 2) << "a separator appended after the menu's own";
    EXPECT_TRUE(titles(mHost.mGui.mView).contains(QStringLiteral("排放")));

    // The switch writes "__models_actived" in the fixed order of the model keys.
    ASSERT_TRUE(mGui->switchEntry());
    EXPECT_TRUE(mGui->switchEntry()->isChecked());
    // Unchecking is all the test does: the disabled menu and bar, the model that can no longer be
    // found and the rewritten configuration all follow from the switch.
    mGui->switchEntry()->setChecked(false);
    EXPECT_FALSE(mGui->menu()->isEnabled());
    EXPECT_FALSE(mGui->toolBar()->isEnabled());
    EXPECT_FALSE(gpModelManager->findModel(ModelTypes::emissionsModel));
    EXPECT_EQ(ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString(),
              QStringLiteral("junctionModel"));
    mGui->switchEntry()->setChecked(true);
    EXPECT_TRUE(mGui->menu()->isEnabled());
    // The very same object comes back, so switching a model off hides it from findModel without
    // destroying it. mModel and mGui stay valid throughout.
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::emissionsModel), mModel);
    EXPECT_EQ(ModelManager::readConfig().value(QStringLiteral("__models_actived")).toString(),
              QStringLiteral("emissionsModel, junctionModel"));

    // A run (here one without emissions) disables all but the live charts; its end enables them.
    bool keepOn = true;
    // The simulation part is called directly, so nothing is simulated. The matching afterStop has
    // to follow, as it is what enables the entries again.
    mModel->modelSimu()->beforeStart(keepOn);
    for (QAction* a : mGui->menu()->actions())
        EXPECT_EQ(a->isEnabled(), a->objectName() == QLatin1String("actionEmissionRealTimeChart"))
            << a->objectName().toStdString();
    mModel->modelSimu()->afterStop();
    for (QAction* a : mGui->menu()->actions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // The menu entries open their windows.
    mGui->action(QStringLiteral("actionLineConfigs"))->trigger();
    EXPECT_TRUE(mGui->lineChartConfigEditor()->isVisible());
    mGui->lineChartConfigEditor()->close();
    mGui->action(QStringLiteral("actionEmissionTraCal"))->trigger();
    EXPECT_TRUE(mGui->trajectoryChartEditor()->isVisible());
    mGui->trajectoryChartEditor()->close();
    // The live charts belong to the network read: the next read (an open, a new network or what
    // 文件 → 关闭 leaves) closes their window.
    mGui->action(QStringLiteral("actionEmissionRealTimeChart"))->trigger();
    // Without this the check after the next read could pass on a window that had never opened.
    ASSERT_TRUE(mGui->realTimeChart()->isVisible());
    mModel->modelNet()->afterLoadNet();
    EXPECT_FALSE(mGui->realTimeChart()->isVisible());

    // Hiding the tool bar is remembered.
    mHost.mGui.mWindow.show();
    mGui->toolBar()->setVisible(false);
    // The fallback is true, so a missing key fails this check; it passes only if false was really
    // stored.
    EXPECT_FALSE(ModelManager::readConfig().value(QStringLiteral("__showtoolbar_emission")).toBool(true));
}

// The view-menu entries of the parking and emissions tool bars: checkable only when their
// configuration value is true (absent counts as true, a value that is no bool as false); the bars'
// visibility at start stays the host's. An entry that cannot be checked hides its bar when
// triggered. The toll bar's entry is checkable in every case and its bar starts as configured.
TEST(ModelToolBarEntries, TheConfigurationDecidesWhetherTheEntryCanBeChecked)
{
    // One configuration value per case, written under all three tool bar keys.
    const struct
    {
        const char* name;
        QJsonValue value; // undefined: the key is absent
        bool checkable;
    } cases[] = {{"absent", QJsonValue(QJsonValue::Undefined), true},
                 {"true", QJsonValue(true), true},
                 {"false", QJsonValue(false), false},
                 {"the text true", QJsonValue(QStringLiteral("true")), false}};
    const QSet<QString> saved = kovatest::runSettings().modelsActived;
    for (const auto& c : cases) {
        // A new host for each case, so that no menu entry, bar or configuration value is left from
        // the case before.
        FakeHost host;
        for (const char* key : {"__showtoolbar_parking", "__showtoolbar_emission", "__showtoolbar_junction"})
            if (!c.value.isUndefined())
                host.mConfig.insert(QLatin1String(key), c.value);
        KovaInterface* previous = gpKovaInterface;
        gpKovaInterface = &host;
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        // Looks up a view menu entry by its text; null means there is none, which the assertions
        // below catch before it is used.
        auto entry = [&host](const QString& text) -> QAction* {
            for (QAction* a : host.mGui.mView.actions())
                if (a->text() == text)
                    return a;
            return nullptr;
        };
        // Bars are told apart by their window title, the name they were created with.
        auto bar = [&host](const QString& title) -> QToolBar* {
            for (QToolBar* b : host.mGui.mWindow.findChildren<QToolBar*>())
                if (b->windowTitle() == title)
                    return b;
            return nullptr;
        };
        for (const QString& title : {QStringLiteral("停车场"), QStringLiteral("排放")}) {
            QAction* view = entry(title);
            QToolBar* toolBar = bar(title);
            ASSERT_TRUE(view && toolBar) << c.name << " " << title.toStdString();
            EXPECT_EQ(view->isCheckable(), c.checkable) << c.name << " " << title.toStdString();
            // isHidden and not isVisible: the main window is never shown here, so isVisible would
            // be false for every bar, while isHidden tells whether the bar itself was hidden.
            EXPECT_FALSE(toolBar->isHidden()) << c.name << " " << title.toStdString() << ": the host's";
            if (!c.checkable) {
                view->trigger();
                EXPECT_TRUE(toolBar->isHidden()) << c.name << " " << title.toStdString();
            }
        }
        QAction* toll = entry(QStringLiteral("收费站"));
        ASSERT_TRUE(toll) << c.name;
        EXPECT_TRUE(toll->isCheckable()) << c.name;
        // The toll bar starts hidden only for a real false. The text "true" is no bool, so its bar
        // is shown, although the same value makes the two other entries uncheckable.
        EXPECT_EQ(bar(QStringLiteral("收费站"))->isHidden(), c.value.isBool() && !c.value.toBool()) << c.name;
        // The models go before the host that holds their menus and bars, which leaves scope at the
        // end of this pass.
        delete gpModelManager;
        gpModelManager = nullptr;
        gpKovaInterface = previous;
    }
    kovatest::runSettings().modelsActived = saved;
}

// --- Windows and the area tool over the crossroads (centre at scene point (412, 412), scale 1) ---

constexpr double kCentre = 412;

// Fixture for the windows and the area tool on a loaded crossroads network. Tests draw with
// drag(), which feeds synthesized events to the tool; the tool makes an area and opens its editor,
// and clickOk() confirms it. Results are read from the scene, the shared emissionsState(), the
// database and the recorded dialogs.
class EmissionsWindowsTest : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, since the scene used below comes from it.
        ModelRunFixture::SetUp();
        // The settings are shared by the whole process, so each test starts from the defaults.
        EmissionsConfigFile::resetSettings();
        KovaDialogService::setInstance(&mDialogs);
        mView = std::make_unique<GraphicsView>(nullptr);
        mView->setScene(gpScene->scene());
        mView->resize(400, 300);
        // Centred at scale 1, one pixel is one scene unit and the 400 by 300 view shows X 212 to
        // 612 and Y 262 to 562. Corners given in whole units survive the trip through pixels
        // unchanged.
        mView->centerOn(kCentre, kCentre);
        // The tool is not handed a view, so the global is set before the tool is built.
        gpView = mView.get();
        mTool = std::make_unique<GMapToolEditEvaluateArea>(true);
        // An action has to be checkable before it can be checked.
        mAction.setCheckable(true);
        mAction.setChecked(true);
        mTool->setAction(&mAction);
    }
    void TearDown() override
    {
        // Taken down in reverse: the tool, then the view, and the base last, because the view
        // still shows the base's scene.
        mTool.reset();
        gpView = nullptr;
        mView.reset();
        KovaDialogService::setInstance(nullptr);
        EmissionsConfigFile::resetSettings();
        QFile::remove(emissionsState().configFile.path); // the next test's models read the defaults
        ModelRunFixture::TearDown();
    }
    // Calls the tool's handlers directly, without passing through the view's own event handling.
    // The scene point is turned into view pixels, as a real mouse event would carry it.
    void mouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, mView->mapFromScene(scenePoint), button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            mTool->mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            mTool->mouseMoveEvent(&event);
        else
            mTool->mouseReleaseEvent(&event);
    }
    // One complete right-button drag. The stop halfway makes the tool resize a rectangle it has
    // already begun, and the moves list the right button as held without naming it as their cause.
    void drag(QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }
    EvaluateAreaEditor* editor() { return mTool->editor(); }
    // Clicks the real button, so that whatever is connected to it runs.
    void clickOk() { editor()->buttonBox()->button(QDialogButtonBox::Ok)->click(); }
    // Counts the area items on the scene, by which a test notices a drawing that was left behind
    // or taken off.
    int areaItems() const
    {
        int n = 0;
        for (QGraphicsItem* item : gpScene->scene()->items())
            n += item->type() == GEvaluateArea::Type;
        return n;
    }
    // Gives the first column of the first row. A failed statement or an empty result gives -1, so
    // that it cannot be taken for a count of 0.
    static int rows(const QString& statement)
    {
        QSqlQuery query(gDB);
        return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
    }
    // The rows carry their text in a check box set as the item's widget, so the search goes by the
    // box's label. It returns null when no label matches, which callers assert before using the
    // box.
    static QCheckBox* rowBox(QListWidget* list, const QString& text)
    {
        for (int i = 0; i < list->count(); ++i)
            if (auto* box = qobject_cast<QCheckBox*>(list->itemWidget(list->item(i))); box && box->text() == text)
                return box;
        return nullptr;
    }
    IModelNet* emissionsNet() const { return gpModelManager->findModel(ModelTypes::emissionsModel)->modelNet(); }

    KovaScriptedDialogs mDialogs;
    std::unique_ptr<GraphicsView> mView;
    std::unique_ptr<GMapToolEditEvaluateArea> mTool;
    QAction mAction;
};

// One story in order: the second area needs the name taken by the first, the renaming needs both,
// and the reading back compares with the number of roads noted at the start.
TEST_F(EmissionsWindowsTest, AreaDrawnNamedRefusedSavedAndReadBack)
{
    // Drawn from bottom-right to top-left: the corners are normalised, the name is the id.
    drag(QPointF(kCentre + 30, kCentre + 30), QPointF(kCentre - 30, kCentre - 30));
    GEvaluateArea* area = mTool->currentArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->id(), 1) << "the first area of an empty network";
    EXPECT_EQ(area->fromPoint(), QPointF(kCentre - 30, kCentre - 30));
    EXPECT_EQ(area->toPoint(), QPointF(kCentre + 30, kCentre + 30));
    // From 382 to 442 is 60 wide.
    EXPECT_EQ(area->imageWidth(), 60);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("排放评价区域编辑"));
    EXPECT_EQ(editor()->nameEdit()->text(), QStringLiteral("1"));
    // Kept for two later checks: the editor lists one row per road, and the area read back must
    // cover as many.
    const int roads = area->linkIds().size() + area->connectIds().size();
    EXPECT_GT(area->linkIds().size(), 0);
    EXPECT_GT(area->connectIds().size(), 0);
    ASSERT_EQ(editor()->objectModel()->rowCount(), roads);
    EXPECT_EQ(editor()->objectModel()->item(0, 0)->text(), QStringLiteral("路段"));
    EXPECT_TRUE(emissionsState().areas.isEmpty()) << "registered only when confirmed";
    editor()->nameEdit()->setText(QStringLiteral("路口"));
    clickOk();
    EXPECT_FALSE(editor()->isVisible());
    // The registry holds the drawn object itself, not a copy, so the name read next from area is
    // the registered one.
    ASSERT_EQ(emissionsState().areas.value(1), area);
    EXPECT_EQ(area->name(), QStringLiteral("路口"));

    // A second area may not take that name; Return is OK, the window stays; an empty name is the id.
    drag(QPointF(kCentre - 100, kCentre - 10), QPointF(kCentre - 60, kCentre + 10));
    GEvaluateArea* second = mTool->currentArea();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id(), 2);
    editor()->nameEdit()->setText(QStringLiteral("路口"));
    // Empties the record of dialogs, so that the size of 1 below counts this refusal alone.
    mDialogs.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor(), &enter);
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("警告"));
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("排放评价区域名称不能重复!"));
    EXPECT_TRUE(editor()->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(editor(), &escape);
    EXPECT_TRUE(editor()->isVisible()) << "Escape does nothing";
    editor()->nameEdit()->clear();
    clickOk();
    ASSERT_EQ(emissionsState().areas.size(), 2);
    EXPECT_EQ(second->name(), QStringLiteral("2"));

    // Renaming an existing area to its own name is accepted.
    editor()->openWindow(area, false);
    clickOk();
    EXPECT_EQ(area->name(), QStringLiteral("路口"));
    EXPECT_TRUE(mDialogs.asked().size() == 1) << "no second refusal";

    // Saved with the network and read back.
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
    EXPECT_EQ(rows(QStringLiteral("select count(*) from EvaluateArea")), 2);
    // This fills the registry again from the database. From here on the areas are looked up there
    // and not through area and second, which date from before the read.
    emissionsNet()->afterLoadNet();
    ASSERT_EQ(emissionsState().areas.size(), 2);
    EXPECT_EQ(emissionsState().areas.value(1)->name(), QStringLiteral("路口"));
    EXPECT_EQ(emissionsState().areas.value(1)->linkIds().size() + emissionsState().areas.value(1)->connectIds().size(),
              roads);
}

// Covers the ways a drawing ends without an area, each measured against the number of area items
// at the start.
TEST_F(EmissionsWindowsTest, DrawingsThatMakeNoArea)
{
    const int before = areaItems();
    struct Case
    {
        const char* what;
        QPointF from, to;
    };
    const Case cases[] = {
        {"a right click without a drag", {kCentre, kCentre}, {kCentre, kCentre}},
        {"a rectangle over empty ground", {-900, -900}, {-800, -800}},
    };
    for (const Case& c : cases) {
        // The cases fail for different reasons: the first has no size, while the second is 100 by
        // 100 but meets no road.
        drag(c.from, c.to);
        EXPECT_FALSE(mTool->currentArea()) << c.what;
        EXPECT_FALSE(editor()->isVisible()) << c.what;
        EXPECT_EQ(areaItems(), before) << c.what;
    }
    // The left button draws nothing; cancelling a new area's window takes it off the scene.
    mouse(QEvent::MouseButtonPress, QPointF(kCentre, kCentre), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(areaItems(), before);
    drag(QPointF(kCentre - 30, kCentre - 30), QPointF(kCentre + 30, kCentre + 30));
    ASSERT_TRUE(editor()->isVisible());
    // The item is on the scene as soon as the drag ends, before anything is confirmed, so Cancel
    // has to take it off again.
    EXPECT_EQ(areaItems(), before + 1);
    editor()->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(areaItems(), before);
    EXPECT_TRUE(emissionsState().areas.isEmpty());
    drag(QPointF(kCentre - 30, kCentre - 30), QPointF(kCentre + 30, kCentre + 30));
    // The cancelled drawing did not use up its id: the next one gets 1 again.
    EXPECT_EQ(mTool->currentArea()->id(), 1) << "a discarded drawing leaves no gap";
    clickOk();
}

// Goes through the settings window twice. The first showing is cancelled and the second confirmed,
// which separates what is written on showing from what waits for OK.
TEST_F(EmissionsWindowsTest, BaseSettingsWriteTheClassesWhenConfirmed)
{
    auto* area = new GEvaluateArea(4);
    area->setName(QStringLiteral("甲"));
    area->setCorners(QPointF(kCentre - 30, kCentre - 30), QPointF(kCentre + 30, kCentre + 30));
    // The roads are collected after the corners are set, as it is the rectangle that decides which
    // ones belong to the area.
    area->collectRoads();
    gpScene->addCustomerItem(area);
    emissionsState().areas.insert(4, area);
    // A vehicle type the class table does not know yet.
    const long added = VehicleType::maxVehicleTypeCode(ghVehicleType) + 1;
    // A copy of an existing type with another code and name, so that its remaining fields hold
    // usable values. Its code is one above the highest, so it cannot clash.
    VehicleType fresh = ghVehicleType.value(ghVehicleType.keys().first());
    fresh.vehicleTypeCode = added;
    fresh.vehicleTypeName = QStringLiteral("新车型");
    ghVehicleType.insert(added, fresh);

    EmissionsBaseConfigEditior window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("排放实时计算基础参数"));
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("groupBox"))->isEnabled()) << "calculation off";
    EmissionsVehiTypeTableModel* model = window.tableModel();
    ASSERT_EQ(model->rowCount(), ghVehicleType.size());
    // The type with the highest code stands last. Column 2 is the emission class, and an unknown
    // type starts in the one without emissions.
    EXPECT_EQ(model->item(model->rowCount() - 1, 2)->text(), QStringLiteral("无排放/绿色车型"));
    const QString rowOf = QStringLiteral("select EmVehicle from EmissionVehicle where vehicleTypeCode=%1").arg(added);
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(rowOf) && query.next()) << "the new type's row is written at once";
    window.close(); // cancelled
    ghVehicleType.remove(added);

    // Each showing brings the table in line with ghVehicleType both ways: a type added before the
    // first showing gained a row, and the one removed since then loses its row in the window and
    // in the database.
    window.show();
    EXPECT_EQ(model->rowCount(), ghVehicleType.size()) << "a removed type loses its row";
    ASSERT_TRUE(query.exec(rowOf));
    EXPECT_FALSE(query.next());
    // The user turns the calculation on, gives the first type "SUV", drops it and the area.
    window.findChild<QCheckBox*>(QStringLiteral("isOpen"))->setChecked(true);
    EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("groupBox"))->isEnabled());
    // Columns 0 and 1 are code and name. The code finds the type in the state and the database
    // afterwards, the name finds its box in the list.
    const long first = model->item(0, 0)->text().toLong();
    model->item(0, 2)->setText(QStringLiteral("SUV"));
    const QString firstName = model->item(0, 1)->text();
    ASSERT_TRUE(rowBox(window.vehicleTypeList(), firstName));
    rowBox(window.vehicleTypeList(), firstName)->setChecked(false);
    ASSERT_TRUE(rowBox(window.areaList(), QStringLiteral("甲")));
    rowBox(window.areaList(), QStringLiteral("甲"))->setChecked(false);
    window.clickOk();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(emissionsState().openEmissions);
    EXPECT_EQ(emissionsState().vehicles.value(first).emissionClass, QStringLiteral("SUV"));
    // Class and selection are stored apart: the type keeps its new class SUV in vehicles although
    // it is no longer among the types to be calculated.
    EXPECT_FALSE(emissionsState().vehicleTypes.contains(first));
    EXPECT_EQ(emissionsState().vehicleTypes.size(), ghVehicleType.size() - 1);
    // A deselected area is only marked, not removed.
    EXPECT_FALSE(area->evaluated());
    ASSERT_TRUE(
        query.exec(QStringLiteral("select EmVehicle from EmissionVehicle where vehicleTypeCode=%1").arg(first)) &&
        query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("SUV")) << "written when confirmed";
    // Still one row per type, so confirming changed the existing row and did not add a second one.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from EmissionVehicle")), ghVehicleType.size());
    QFile file(emissionsState().configFile.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A missing key would read as false, so this passes only if true was written to the file.
    EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("gbOpenEmissions")).toBool());
}

// Each window is filled in through its controls, found by object name, and the stored settings are
// read back. The line chart window is also closed once without OK, to show that this stores
// nothing.
TEST_F(EmissionsWindowsTest, LineChartAndHeatMapWindowsStoreTheirControlsOnOk)
{
    EmissionsLineChartConfigEditior line;
    line.show();
    const int accuracy = gpKovaInterface->simuInterface()->simuAccuracy();
    // The accuracy is a divisor in the next check, so zero has to be ruled out first.
    ASSERT_GT(accuracy, 0);
    // 1000 / accuracy is the length of a step in milliseconds, in whole numbers: an accuracy of 5
    // gives 200 and a minimum of 400.
    EXPECT_EQ(line.intervalBox()->minimum(), 2 * (1000 / accuracy)) << "two steps";
    line.findChild<QCheckBox*>(QStringLiteral("isOpen"))->setChecked(true);
    line.intervalBox()->setValue(3000);
    // The box for PM2.5 is named with an underscore, unlike the gas itself.
    for (const char* gas : {"CO", "CO2", "THC", "PM2_5"})
        line.findChild<QCheckBox*>(QLatin1String(gas))->setChecked(false);
    line.close(); // cancelled: nothing stored, the controls show the settings again
    EXPECT_FALSE(emissionsState().lineChart.isOpen);
    EXPECT_EQ(line.intervalBox()->value(), 1000);
    line.show();
    line.findChild<QCheckBox*>(QStringLiteral("isOpen"))->setChecked(true);
    line.intervalBox()->setValue(3000);
    // CO2 is not unchecked this time. Its place in the stored list below shows that closing the
    // window had checked its box again; otherwise only NOx would be left.
    for (const char* gas : {"CO", "THC", "PM2_5"})
        line.findChild<QCheckBox*>(QLatin1String(gas))->setChecked(false);
    line.clickOk();
    EXPECT_TRUE(emissionsState().lineChart.isOpen);
    EXPECT_EQ(emissionsState().lineChart.cf, 3000);
    EXPECT_EQ(emissionsState().lineChart.gasSelect, (QStringList{"CO2", "NOx"}));

    EmissionsHeatMapConfigEditior heat;
    EXPECT_EQ(EmissionsHeatMapConfigEditior::legendTexts(), (QStringList{"1.00kg", "0.50kg", "0.00kg"}));
    heat.show();
    heat.findChild<QCheckBox*>(QStringLiteral("checkBoxHeatMap"))->setChecked(true);
    heat.findChild<QAbstractButton*>(QStringLiteral("rbtnsimEnd"))->setChecked(true);
    heat.findChild<QAbstractButton*>(QStringLiteral("rbtnNOx"))->setChecked(true);
    heat.findChild<QSpinBox*>(QStringLiteral("sBoxRadius"))->setValue(7);
    // Grabbing renders the window into a picture at once, so the painting code runs without
    // waiting for a paint event. The picture itself is not compared.
    heat.grab(); // the legend paints
    heat.clickOk();
    EXPECT_TRUE(emissionsState().heatMap.isOpen);
    // Choosing the button rbtnsimEnd is stored as mode 1.
    EXPECT_EQ(emissionsState().heatMap.mode, 1);
    EXPECT_EQ(emissionsState().heatMap.gasType, QStringLiteral("NOx"));
    EXPECT_EQ(emissionsState().heatMap.radius, 7);
    EXPECT_FALSE(heat.isVisible());
}

} // namespace
} // namespace emissions_gui_test
