// The 3D plug-in as the model registry makes it: type 9 only once a main window exists, with its
// network and simulation parts handed to the framework and released once; the holder whose
// copies share their parts; the library's "unload" export; the combo-box index convention.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibrary>
#include <QPointer>
#include <QProcess>
#include <QToolBar>

#include "KovaPlatform.h"
#include "KovaPlugin.h"
#include "KovaTestModelNet.h"
#include "Traffic3DFixture.h"
#include "VynGui.h"
#include "VynTraffic3D.h"

namespace traffic3d_plugin_test {

using traffic3d_test::Traffic3DFixture;

class HeadlessModels : public kovatest::ModelNetFixture
{
};

TEST_F(HeadlessModels, WithoutAMainWindowThereIsNoThreeDModel)
{
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::kova3DModel), nullptr);
    EXPECT_NE(gpModelManager->findModel(ModelTypes::toolsModel), nullptr);
}

// The view-menu entry "3D" can be checked only when "__showtoolbar_emission" is true; the 3D tool
// bar is shown at start whatever the value says.
TEST_F(Traffic3DFixture, TheViewEntryCanBeCheckedOnlyWhenTheToolBarValueIsTrue)
{
    const QJsonObject saved = kovatest::testHost().config();
    for (bool value : {false, true}) {
        kovatest::testHost().setConfigProperty(QStringLiteral("__showtoolbar_emission"), value);
        releaseModels();
        createModels();
        mPlugin = dynamic_cast<VynTraffic3DPlugin*>(gpModelManager->findModel(ModelTypes::kova3DModel));
        ASSERT_TRUE(mPlugin);
        QAction* entry = nullptr;
        for (QAction* action : mGui->host().mGui.mView.actions())
            if (action->text() == QStringLiteral("3D"))
                entry = action; // the last made
        ASSERT_TRUE(entry) << value;
        EXPECT_EQ(entry->isCheckable(), value);
        ASSERT_TRUE(mPlugin->toolBar());
        EXPECT_FALSE(mPlugin->toolBar()->isHidden()) << value;
    }
    kovatest::testHost().setConfig(saved);
}

TEST_F(Traffic3DFixture, TheRegistryMakesThePluginTypeNineWithItsTwoParts)
{
    EXPECT_EQ(mPlugin->type(), ModelTypes::kova3DModel);
    EXPECT_EQ(mPlugin->modelGui(), nullptr);
    EXPECT_EQ(mPlugin->modelNet(), static_cast<IModelNet*>(mPlugin->vynNet()));
    EXPECT_EQ(mPlugin->modelSimu(), static_cast<IModelSimu*>(mPlugin->vynSimulator()));
    EXPECT_EQ(gpModelManager->activeSimu(ModelTypes::kova3DModel), mPlugin->modelSimu());
    EXPECT_EQ(mPlugin->vynSimulator()->vynNet(), mPlugin->vynNet());

    gpModelManager->activeModel(ModelTypes::kova3DModel, false);
    EXPECT_FALSE(mPlugin->isActive());
    EXPECT_EQ(gpModelManager->activeSimu(ModelTypes::kova3DModel), nullptr);
    gpModelManager->activeModel(ModelTypes::kova3DModel, true);
    EXPECT_TRUE(mPlugin->isActive());

    QPointer<VynNet> net(mPlugin->vynNet());
    mPlugin->unload();
    EXPECT_TRUE(net.isNull());
    EXPECT_EQ(mPlugin->modelNet(), nullptr);
    mPlugin->unload(); // a second unload does nothing
    gpModelManager->activeModel(ModelTypes::kova3DModel, false); // nothing refers to the parts any more
}

TEST(VynTraffic3DHolder, ADefaultHolderOwnsFreshPartsThatItsCopiesShare)
{
    QPointer<VynNet> net;
    {
        VynTraffic3D holder;
        EXPECT_EQ(holder.vynGui(), nullptr);
        ASSERT_TRUE(holder.vynNet());
        ASSERT_TRUE(holder.vynSimulatior());
        EXPECT_EQ(holder.vynSimulatior()->vynNet(), holder.vynNet());
        net = holder.vynNet();
        {
            VynTraffic3D copy = holder;
            copy.setLibMySelf(QStringLiteral("lib.so"));
            EXPECT_EQ(copy.vynNet(), holder.vynNet());
            EXPECT_EQ(copy.vynSimulatior(), holder.vynSimulatior());
        }
        EXPECT_FALSE(net.isNull()); // the copy's end destroys nothing
        EXPECT_TRUE(holder.libMySelf().isEmpty());
    }
    EXPECT_TRUE(net.isNull()); // the last holder's end destroys the parts once
}

TEST(VynGuiParts, ActionsOfTwoMenusAreListedOnce)
{
    VynGui gui; // no main window: nothing is created
    EXPECT_EQ(gui.createMenu(QStringLiteral("m"), QStringLiteral("M")), nullptr);
    EXPECT_TRUE(gui.actions().isEmpty());
}

class RecordingPlugin : public KovaPlugin
{
public:
    explicit RecordingPlugin(QStringList* log) : mLog(log) {}
    ~RecordingPlugin() override { *mLog << QStringLiteral("destroyed"); }
    void unload() override { *mLog << QStringLiteral("unload"); }
    QStringList* mLog;
};

TEST(Traffic3DExports, UnloadUnloadsThePluginThenDestroysIt)
{
    QLibrary library(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                     KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_MODEL")));
    ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
    using UnloadFn = void (*)(KovaPlugin*);
    auto unload = reinterpret_cast<UnloadFn>(library.resolve("unload"));
    ASSERT_TRUE(unload);
    QStringList log;
    unload(new RecordingPlugin(&log));
    EXPECT_EQ(log, (QStringList{QStringLiteral("unload"), QStringLiteral("destroyed")}));
    unload(nullptr); // ignored
}

TEST(Traffic3DExports, ComboBoxIndexConvention)
{
    EXPECT_EQ(VynTraffic3DPlugin::booltoint(true), 0);
    EXPECT_EQ(VynTraffic3DPlugin::booltoint(false), 1);
    EXPECT_EQ(VynNet::boolToint(true), 1);
}

// The 3D display flag follows an external viewer's process while it runs, and a control text
// turns it on only when it reads exactly "disp3d" up to its first NUL byte.
TEST_F(Traffic3DFixture, TheDisplayFlagFollowsTheViewerProcessAndTheControlText)
{
    QProcess* viewer = mPlugin->viewerProcess();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->parent(), nullptr);
    mPlugin->vynSimulator()->setDisp3d(false);
    viewer->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2")});
    ASSERT_TRUE(viewer->waitForStarted());
    EXPECT_TRUE(mPlugin->vynSimulator()->isDisp3d()) << "while the viewer runs";
    ASSERT_TRUE(viewer->waitForFinished());
    EXPECT_FALSE(mPlugin->vynSimulator()->isDisp3d()) << "once it ended";

    struct Case
    {
        QByteArray bytes;
        bool on;
    };
    const Case cases[] = {
        {QByteArray("disp3d"), true},  {QByteArray("disp3d\0and more", 15), true},
        {QByteArray("DISP3D"), false}, {QByteArray("disp3d "), false},
        {QByteArray(), false},         {QByteArray("\0disp3d", 7), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VynTraffic3DPlugin::isDisplayCommand(VynTraffic3DPlugin::controlText(c.bytes)), c.on)
            << c.bytes.toHex().constData();
    EXPECT_TRUE(mPlugin->getSharedContral3dInfo().isEmpty()) << "no segment is made";
}

} // namespace traffic3d_plugin_test
