// Start of the window library through the scripting factory, KovariFactory::build: its steps in
// their order (seen from a recording plug-in and a stand-in cluster library), the workspace as
// base folder, the configuration the window gets, and the cluster library looked for in the base
// folder only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLibrary>
#include <QMainWindow>
#include <QPointer>
#include <QSaveFile>

#include <memory>

#include "FileHelper.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestSupport.h"
#include "KovaWinEntry.h"
#include "ModelManager.h"
#include "RunContext.h"

namespace {
// What the application looked like when the factory initialised the plug-in; the events list
// outlives the plug-in, which the window's plug-in manager owns once it is registered.
class RecordingPlugin : public KovaPlugin
{
public:
    explicit RecordingPlugin(QStringList& events) : KovaPlugin(QStringLiteral("recordingPlugin")), mEvents(events) {}
    void init() override
    {
        QMainWindow* window = gpKovaInterface ? gpKovaInterface->guiInterface()->mainWindow() : nullptr;
        mEvents << QStringLiteral("init base=%1 steps=%2 models=%3 window=%4 visible=%5 current=%6")
                       .arg(FileHelper::appDir())
                       .arg(RunContext::pluginCallsBySteps() ? 1 : 0)
                       .arg(gpModelManager ? 1 : 0)
                       .arg(window ? 1 : 0)
                       .arg(window && window->isVisible() ? 1 : 0)
                       .arg(gpKovaPlugin == this ? 1 : 0);
    }

private:
    QStringList& mEvents;
};

class FactoryTest : public kovatest::Test
{
protected:
    ~FactoryTest() override
    {
        delete mWindow.data();
        QDir::setCurrent(mStartFolder);
    }

    QMainWindow* build(KovaPlugin* plugin, const QJsonObject& config)
    {
        mWindow = KovariFactory().build(plugin, config);
        return mWindow.data();
    }

    // A fresh folder below the test's private folder.
    static QString folder(const QString& name)
    {
        const QString path = kovatest::tempRoot() + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    static void placeCluster(const QString& library, const QString& inFolder)
    {
        const QString target = inFolder + QLatin1Char('/') + QFileInfo(KovaWinEntry::clusterLibraryPath()).fileName();
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(library, target)) << qPrintable(library);
    }

    // The events the cluster library recorded since the last call: they are taken, as the
    // library stays loaded when the test runs again in the same process.
    static QStringList clusterEvents(const QString& library)
    {
        QLibrary loaded(library);
        auto events = reinterpret_cast<QStringList* (*)()>(loaded.resolve("testClusterEvents"));
        if (!events)
            return QStringList{QStringLiteral("not loaded")};
        const QStringList taken = *events();
        events()->clear();
        return taken;
    }

    QPointer<QMainWindow> mWindow;
    const QString mStartFolder = QDir::currentPath();
};
} // namespace

TEST_F(FactoryTest, BuildRunsItsStepsInOrder)
{
    const QString workspace = folder(QStringLiteral("workspace_steps"));
    placeCluster(QStringLiteral(KOVA_TEST_CLUSTER_OBJECT), workspace);
    const QString clusterFile = workspace + QLatin1Char('/') + QFileInfo(KovaWinEntry::clusterLibraryPath()).fileName();
    RunContext::setPluginCallsBySteps(false);

    QStringList events;
    auto* plugin = new RecordingPlugin(events); // owned by the window once registered
    QJsonObject config;
    config.insert(QStringLiteral("__workspace"), QString(workspace).replace(QLatin1Char('/'), QLatin1Char('\\')));
    QMainWindow* window = build(plugin, config);
    ASSERT_NE(window, nullptr);

    // The workspace became the base folder before the window was built; the plug-in was
    // initialised with the window in place and the step switch set, before its registration
    // and before the models.
    EXPECT_EQ(FileHelper::appDir(), workspace + QLatin1Char('/'));
    EXPECT_EQ(
        events,
        QStringList{QStringLiteral("init base=%1/ steps=1 models=0 window=1 visible=0 current=0").arg(workspace)});
    // Then registered and current, with the window's configuration.
    EXPECT_EQ(gpKovaPlugin, plugin);
    EXPECT_EQ(plugin->kovariConfig(), config);
    // Then the models; the cluster library came after them and before the window was shown.
    EXPECT_NE(gpModelManager, nullptr);
    EXPECT_NE(gpPubModel, nullptr);
    EXPECT_EQ(clusterEvents(clusterFile),
              (QStringList{QStringLiteral("classFactory"), QStringLiteral("init models=1 window=1 visible=0")}));
    EXPECT_NE(gpKovaCluster, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(static_cast<KOVA*>(window)->config(), config) << "the configuration is taken as given";
}

TEST_F(FactoryTest, WorkspaceBecomesTheBaseFolderWithForwardSlashesAndOneTrailingSlash)
{
    struct Case
    {
        QString workspace;
        QString folder;
    };
    const Case cases[] = {
        {QStringLiteral("C:\\kovari\\work"), QStringLiteral("C:/kovari/work/")},
        {QStringLiteral("/srv/kovari/work/"), QStringLiteral("/srv/kovari/work/")},
        {QStringLiteral("D:\\mixed/work\\"), QStringLiteral("D:/mixed/work/")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KovaWinEntry::workspaceFolder(c.workspace), c.folder) << qPrintable(c.workspace);
}

TEST_F(FactoryTest, WithoutAWorkspaceTheBaseFolderStaysAndAnEmptyConfigurationStaysEmpty)
{
    // A configuration file the window must not read.
    const QString base = FileHelper::appDir();
    QSaveFile file(base + QStringLiteral("config.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"__marker": "from the file"})");
    ASSERT_TRUE(file.commit());

    QMainWindow* window = build(nullptr, QJsonObject());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FileHelper::appDir(), base);
    EXPECT_TRUE(static_cast<KOVA*>(window)->config().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FactoryTest, WithoutAPluginTheCurrentPluginStaysAsItWas)
{
    KovaPlugin earlier(QStringLiteral("earlier"));
    kovatest::usePlugin(&earlier);
    QJsonObject config;
    config.insert(QStringLiteral("__simuafterload"), false);
    ASSERT_NE(build(nullptr, config), nullptr);
    EXPECT_EQ(gpKovaPlugin, &earlier);
    kovatest::usePlugin(nullptr);
}

TEST_F(FactoryTest, ClusterLibraryIsLookedForInTheBaseFolderOnly)
{
    // Each case copies the stand-in to its own path: a loaded library stays loaded.
    struct Case
    {
        const char* name;
        QString library; // copied into the base folder; empty: none there
        bool inWorkingFolder;
        bool cluster;
    };
    const Case cases[] = {
        {"object", QStringLiteral(KOVA_TEST_CLUSTER_OBJECT), false, true},
        {"null", QStringLiteral(KOVA_TEST_CLUSTER_NULL), false, false},
        {"notalibrary", QString(), false, false},
        {"workingfolder", QStringLiteral(KOVA_TEST_CLUSTER_OBJECT), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = folder(QStringLiteral("clusterbase_%1").arg(QLatin1String(c.name)));
        FileHelper::setBaseDirPath(base + QLatin1Char('/'));
        if (c.inWorkingFolder) {
            const QString working = folder(QStringLiteral("clusterwork_%1").arg(QLatin1String(c.name)));
            placeCluster(c.library, working);
            ASSERT_TRUE(QDir::setCurrent(working));
        } else if (!c.library.isEmpty()) {
            placeCluster(c.library, base);
        } else {
            QSaveFile garbage(KovaWinEntry::clusterLibraryPath());
            ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
            garbage.write("not a shared library");
            ASSERT_TRUE(garbage.commit());
        }
        gpKovaCluster = nullptr;
        KovaWinEntry::loadClusterLibrary();
        EXPECT_EQ(gpKovaCluster != nullptr, c.cluster);
        if (c.cluster) {
            EXPECT_EQ(
                clusterEvents(KovaWinEntry::clusterLibraryPath()),
                (QStringList{QStringLiteral("classFactory"), QStringLiteral("init models=0 window=0 visible=0")}));
        }
        QDir::setCurrent(mStartFolder);
        gpKovaCluster = nullptr;
    }
}
