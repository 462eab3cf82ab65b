// The application interface and its GUI interface as plug-ins and scripts see them: published
// by the main window, handing out its menus, tool bars and actions by name, configuration
// copies, the worker key, the model framework made once, and tool bars and docks on request.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <functional>

#include "GraphicsView.h"
#include "GuiInterfaceApp.h"
#include "IKovaModel.h"
#include "KOVA.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterfaceApp.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestSupport.h"
#include "KovaWinEntry.h"
#include "KovaWinGlobals.h"
#include "ModelManager.h"
#include "SimuInterfaceApp.h"

namespace {
// Answers every message box with Yes and keeps what it was asked.
class RecordingDialogs : public KovaDialogService
{
public:
    // Keeps the service that was active before, so that the destructor can put it back. Nested
    // instances therefore have to end in the reverse order of their creation.
    RecordingDialogs() { mpPrevious = setInstance(this); }
    ~RecordingDialogs() override { setInstance(mpPrevious); }
    QList<KovaDialogRequest> requests;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        // Stored before answering, so the size of the list tells how many boxes were really asked
        // for.
        requests << request;
        KovaDialogAnswer answer;
        answer.button = QMessageBox::Yes;
        return answer;
    }

private:
    KovaDialogService* mpPrevious = nullptr;
};

class AppInterfaceTest : public kovatest::Test
{
protected:
    // Runs also after a failed ASSERT, which only leaves the test body, and ahead of the base
    // fixture's destructor. A test that never built a window deletes null, which does nothing.
    ~AppInterfaceTest() override { delete mWindow; }

    // Overwrites mWindow without deleting the former window. A test that builds more than once has
    // to delete the window and clear the pointer in between, as the worker key test does.
    KOVA* build(const QJsonObject& config = QJsonObject())
    {
        mWindow = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), true, config);
        return mWindow;
    }
    // Reads the global afresh on each call and dereferences it unchecked, so build() has to come
    // first.
    GuiInterface* gui() { return gpKovaInterface->guiInterface(); }

    KOVA* mWindow = nullptr;
};
} // namespace

TEST_F(AppInterfaceTest, TheWindowPublishesOneInterfaceWithItsThreeParts)
{
    // Has to stand before build(): it pins down that both accessors answer null, not a stale
    // interface, while no window exists.
    EXPECT_EQ(kovariIFace(), nullptr) << "nothing before the window";
    EXPECT_EQ(kvrIFace(), nullptr);
    KOVA* window = build();
    ASSERT_NE(gpKovaInterface, nullptr);
    EXPECT_EQ(kovariIFace(), gpKovaInterface);
    EXPECT_EQ(kvrIFace(), gpKovaInterface);
    EXPECT_NE(qobject_cast<KovaInterfaceApp*>(gpKovaInterface), nullptr);
    EXPECT_NE(dynamic_cast<GuiInterfaceApp*>(gpKovaInterface->guiInterface()), nullptr);
    EXPECT_NE(dynamic_cast<SimuInterfaceApp*>(gpKovaInterface->simuInterface()), nullptr);
    EXPECT_EQ(gui()->mainWindow(), window);

    // The addresses are kept to show that a further initData() leaves the three parts in place.
    // Pointers that a plug-in fetched earlier would dangle if the call made new ones.
    GuiInterface* first = gpKovaInterface->guiInterface();
    SimuInterface* firstSimu = gpKovaInterface->simuInterface();
    NetInterface* firstNet = gpKovaInterface->netInterface();
    gpKovaInterface->initData();
    EXPECT_EQ(gpKovaInterface->guiInterface(), first);
    EXPECT_EQ(gpKovaInterface->simuInterface(), firstSimu);
    EXPECT_EQ(gpKovaInterface->netInterface(), firstNet);

    KovaPlugin plugin(QStringLiteral("current"));
    kovatest::usePlugin(&plugin);
    EXPECT_EQ(kovariPlugin(), &plugin);
    EXPECT_EQ(kvrPlugin(), &plugin);
    // The plug-in lives on the stack, so the current one is cleared before it goes out of scope.
    kovatest::usePlugin(nullptr);
}

TEST_F(AppInterfaceTest, InitDataCreatesTheModelFrameworkOnce)
{
    build();
    // Building the window alone makes no registry; it appears with the explicit initData() below.
    ASSERT_EQ(gpModelManager, nullptr);
    gpKovaInterface->initData();
    ModelManager* manager = gpModelManager;
    IKovaModel* pubModel = gpPubModel;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(pubModel, nullptr);
    // The second call has to find the framework and keep it. New objects would show up as changed
    // addresses.
    gpKovaInterface->initData();
    EXPECT_EQ(gpModelManager, manager);
    EXPECT_EQ(gpPubModel, pubModel);
}

TEST_F(AppInterfaceTest, DestroyingTheInterfaceReleasesTheModelsOnlyWhenTheRegistryExists)
{
    KOVA* window = build();
    // A second interface over the same window, without parts of its own.
    IKovaModel standIn;
    // Puts a composite in place while there is still no registry, the one combination in which the
    // destructor must not touch it.
    kovatest::useModels(&standIn);
    // Created and destroyed in one statement, so that what changes in the globals is the work of
    // the constructor and destructor alone. The published interface stays as it is.
    delete new KovaInterfaceApp(window, nullptr, nullptr, nullptr);
    EXPECT_EQ(gpPubModel, &standIn) << "no registry: the composite is left alone";
    kovatest::useModels(nullptr);

    gpKovaInterface->initData();
    ASSERT_NE(gpModelManager, nullptr);
    // The same statement as above, now with a registry present: this time both globals have to end
    // up null.
    delete new KovaInterfaceApp(window, nullptr, nullptr, nullptr);
    EXPECT_EQ(gpModelManager, nullptr);
    EXPECT_EQ(gpPubModel, nullptr);
}

TEST_F(AppInterfaceTest, TheViewAndEveryApplicationInterfaceShareTheWindowsOneGuiInterface)
{
    KOVA* window = build();
    GuiInterface* windowGui = window->guiInterface();
    ASSERT_NE(windowGui, nullptr);
    EXPECT_EQ(gui(), windowGui);
    EXPECT_EQ(window->view()->app(), windowGui) << "the view asks the same adapter";
    // A second application interface over the window borrows the GUI interface: destroying it
    // leaves the view's and the published interface's GUI answering.
    delete new KovaInterfaceApp(window, dynamic_cast<GuiInterfaceApp*>(windowGui), nullptr, nullptr);
    // Asked after the borrowing interface is gone. Had it deleted the GUI interface, the view
    // would now hold a dangling pointer.
    EXPECT_EQ(window->view()->app()->actionRun(), window->form().actionRun);
    EXPECT_EQ(gui()->mainWindow(), window);
    // The adapter's stored command is the window's: both faces see the same one.
    gui()->setActionTriggered(window->form().actionPan);
    EXPECT_EQ(window->actionTriggered(), window->form().actionPan);
    EXPECT_EQ(window->view()->app()->actionTriggered(), window->form().actionPan);
}

TEST_F(AppInterfaceTest, WorkerKeyIsANumberHeldInAString)
{
    struct Case
    {
        const char* name;
        QJsonValue value; // undefined: the key is absent
        int key;
    };
    // Only a string is read as a number: "7" gives 7, while the JSON number 7 gives 0, just as
    // letters do. A null value and a missing key both give -1, which keeps "no key" apart from
    // "unreadable key".
    const Case cases[] = {
        {"string 7", QJsonValue(QStringLiteral("7")), 7},  {"number 7", QJsonValue(7), 0},
        {"letters", QJsonValue(QStringLiteral("abc")), 0}, {"null", QJsonValue(QJsonValue::Null), -1},
        {"absent", QJsonValue(QJsonValue::Undefined), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject config{{QStringLiteral("__simuafterload"), false}};
        // Null and undefined part ways here: the null case inserts the key with a null value, the
        // undefined case leaves the key out.
        if (!c.value.isUndefined())
            config.insert(QStringLiteral("__workerkey"), c.value);
        build(config);
        EXPECT_EQ(gpKovaInterface->workerKey(), c.key);
        // The window goes before the next case builds its own, and the cleared pointer keeps the
        // fixture's destructor from deleting the last one twice.
        delete mWindow;
        mWindow = nullptr;
    }
}

TEST_F(AppInterfaceTest, ConfigIsACopyAndSetConfigPropertyIgnoresInvalidValues)
{
    build(QJsonObject{{QStringLiteral("__kept"), QStringLiteral("old")}});
    const QJsonObject before = gpKovaInterface->config();
    gpKovaInterface->setConfigProperty(QStringLiteral("__new"), 5);
    EXPECT_EQ(gpKovaInterface->config().value(QStringLiteral("__new")), QJsonValue(5));
    EXPECT_FALSE(before.contains(QStringLiteral("__new"))) << "a copy taken before does not change";

    // An invalid QVariant is tried on a key that exists and on one that does not: it must neither
    // overwrite the old value nor create an entry.
    gpKovaInterface->setConfigProperty(QStringLiteral("__kept"), QVariant());
    gpKovaInterface->setConfigProperty(QStringLiteral("__absent"), QVariant());
    EXPECT_EQ(gpKovaInterface->config().value(QStringLiteral("__kept")).toString(), QStringLiteral("old"));
    EXPECT_FALSE(gpKovaInterface->config().contains(QStringLiteral("__absent")));
}

TEST_F(AppInterfaceTest, MenusToolBarsAndActionsAreTheWindowsByName)
{
    KOVA* window = build();
    using Getter = std::function<QObject*()>;
    struct Case
    {
        const char* objectName;
        // The getters return menus, tool bars and actions; the common QObject pointer lets them
        // share one table, and each is called only inside the loop, under its own trace.
        Getter get;
    };
    const Case cases[] = {
        {"fileMenu", [&] { return gui()->fileMenu(); }},
        {"netMenu", [&] { return gui()->netMenu(); }},
        {"simuMenu", [&] { return gui()->simuMenu(); }},
        {"pluginMenu", [&] { return gui()->pluginMenu(); }},
        {"fileToolBar", [&] { return gui()->fileToolBar(); }},
        {"netToolBar", [&] { return gui()->netToolBar(); }},
        {"simuToolBar", [&] { return gui()->simuToolBar(); }},
        {"actionOpenFile", [&] { return gui()->actionOpenFile(); }},
        {"actionRun", [&] { return gui()->actionRun(); }},
        {"actionPause", [&] { return gui()->actionPause(); }},
        {"actionStop", [&] { return gui()->actionStop(); }},
        {"actionSimuConfig", [&] { return gui()->actionSimuConfig(); }},
        {"actionPluginManager", [&] { return gui()->actionPluginManager(); }},
        // The pedestrian commands are the window's too.
        {"actionPedestrianModelParam", [&] { return gui()->actionPedestrianModelParam(); }},
        {"actionRectPdArea", [&] { return gui()->actionRectPdArea(); }},
        {"actionCrossWalk", [&] { return gui()->actionCrossWalk(); }},
        {"actionPedestrianPath", [&] { return gui()->actionPedestrianPath(); }},
        {"actionLayer", [&] { return gui()->actionLayer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectName);
        QObject* found = c.get();
        // An ASSERT, because the next check dereferences the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->objectName(), QLatin1String(c.objectName));
        // The name alone would also fit a lookalike object, so the address is compared with the
        // window's own child.
        EXPECT_EQ(found, window->findChild<QObject*>(QLatin1String(c.objectName)));
    }
    EXPECT_EQ(gui()->menuBar(), window->menuBar());
    EXPECT_EQ(gui()->statusBar(), window->statusBar());
    EXPECT_EQ(gui()->mainTabWidget(), window->tabWidget());
}

TEST_F(AppInterfaceTest, ToolBarsDocksAndTheLastTriggeredAction)
{
    KOVA* window = build();
    QToolBar* first = gui()->addToolBar(QStringLiteral("pluginTools"));
    QToolBar* second = gui()->addToolBar(QStringLiteral("pluginTools"));
    ASSERT_NE(first, nullptr);
    // A name already in use is no obstacle: each call makes a bar of its own.
    EXPECT_NE(first, second);
    for (QToolBar* bar : {first, second}) {
        EXPECT_EQ(bar->objectName(), QStringLiteral("pluginTools"));
        // The given name becomes the object name and not the title, unlike QMainWindow's own
        // addToolBar() with a string.
        EXPECT_TRUE(bar->windowTitle().isEmpty());
        EXPECT_EQ(bar->parent(), window);
        EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea);
    }
    QToolBar* inserted = gui()->insertToolBar(first, QStringLiteral("inFront"));
    EXPECT_EQ(window->toolBarArea(inserted), Qt::TopToolBarArea);
    EXPECT_EQ(inserted->objectName(), QStringLiteral("inFront"));
    EXPECT_EQ(inserted->parent(), window);

    // Both docks are children of the window, which deletes them. Removing one from the layout does
    // not delete it, so it can still be asked for its area afterwards.
    auto* kept = new QDockWidget(window);
    auto* removed = new QDockWidget(window);
    gui()->addDockWidgetToMainWindow(Qt::LeftDockWidgetArea, kept);
    gui()->addDockWidgetToMainWindow(Qt::RightDockWidgetArea, removed);
    EXPECT_EQ(window->dockWidgetArea(kept), Qt::LeftDockWidgetArea);
    gui()->removeDockWidgetFromMainWindow(removed);
    EXPECT_EQ(window->dockWidgetArea(removed), Qt::NoDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(kept), Qt::LeftDockWidgetArea);

    // Null until something is stored; after that the latest action replaces the one before it.
    EXPECT_EQ(gui()->actionTriggered(), nullptr);
    gui()->setActionTriggered(gui()->actionRun());
    gui()->setActionTriggered(gui()->actionStop());
    EXPECT_EQ(gui()->actionTriggered(), gui()->actionStop());
}

TEST_F(AppInterfaceTest, GeometryFollowsTheWindow)
{
    KOVA* window = build();
    window->setGeometry(40, 60, 900, 700);
    // Compared with x() and y() and not with 40 and 60, because setGeometry() places the area
    // inside the frame while x() and y() include the frame. Width and height leave the frame out,
    // so the plain numbers hold.
    EXPECT_EQ(gui()->winX(), window->x());
    EXPECT_EQ(gui()->winY(), window->y());
    EXPECT_EQ(gui()->winWidth(), 900);
    EXPECT_EQ(gui()->winHeight(), 700);
    // A second round with other values shows that the numbers are read from the window at each
    // call and not remembered.
    window->move(120, 30);
    window->resize(800, 500);
    EXPECT_EQ(gui()->winX(), window->x());
    EXPECT_EQ(gui()->winY(), window->y());
    EXPECT_EQ(gui()->winWidth(), 800);
    EXPECT_EQ(gui()->winHeight(), 500);
    gScreenScaling = 1.25;
    EXPECT_EQ(gui()->screenScaling(), 1.25);
}

TEST_F(AppInterfaceTest, MessageBoxOnlyOnceTheViewExists)
{
    build();
    // Being local to the test, it restores the former service before the fixture deletes the
    // window.
    RecordingDialogs dialogs;
    GraphicsView* view = gpView;
    // Only the global is cleared; the view itself lives on and is put back below. Without it the
    // call returns 0 and no box is asked for.
    gpView = nullptr;
    EXPECT_EQ(gui()->execCustomMessageBox(QStringLiteral("提示信息"), QStringLiteral("text"),
                                          QMessageBox::Yes | QMessageBox::No),
              0);
    EXPECT_TRUE(dialogs.requests.isEmpty());
    gpView = view;
    EXPECT_EQ(gui()->execCustomMessageBox(QStringLiteral("提示信息"), QStringLiteral("是否保存数据"),
                                          QMessageBox::Yes | QMessageBox::No),
              int(QMessageBox::Yes));
    // One request after two calls confirms that the first asked nothing, and guards the first()
    // calls below against an empty list.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.first().title, QStringLiteral("提示信息"));
    EXPECT_EQ(dialogs.requests.first().text, QStringLiteral("是否保存数据"));
    EXPECT_EQ(dialogs.requests.first().buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST_F(AppInterfaceTest, PluginsHandedOverInMemoryAreRegisteredAndReleasedThroughTheWindow)
{
    build(QJsonObject{{QStringLiteral("__marker"), QStringLiteral("window")}});
    // Records its unloading in a flag that outlives it: the window's plug-in manager owns it.
    struct UnloadingPlugin : KovaPlugin
    {
        explicit UnloadingPlugin(bool& unloaded) : KovaPlugin(QStringLiteral("inMemory")), mUnloaded(unloaded) {}
        void unload() override { mUnloaded = true; }
        bool& mUnloaded;
    };
    bool unloaded = false;
    auto* plugin = new UnloadingPlugin(unloaded);
    ASSERT_TRUE(gpKovaInterface->loadPluginFromMem(plugin));
    EXPECT_EQ(gpKovaPlugin, plugin);
    // The marker was given to the window alone, so reading it through the plug-in shows that the
    // plug-in sees the window's configuration.
    EXPECT_EQ(plugin->kovariConfig().value(QStringLiteral("__marker")).toString(), QStringLiteral("window"));

    gpKovaInterface->releasePlugins();
    // From here on only the flag is read, not the plug-in, whose owner has just released it.
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(gpKovaPlugin, nullptr);
}
