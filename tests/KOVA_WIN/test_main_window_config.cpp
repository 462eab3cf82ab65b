// config.json at start-up: the file made with its defaults when missing, each key read into the
// simulation settings, the tool bars and the recent files, mistyped values, and the window
// configuration changed by scripts.
#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QMenu>
#include <QToolBar>

#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "MainWindowTestSupport.h"
#include "ModelManager.h"
#include "RecentNetFiles.h"

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, MissingConfigFileIsCreatedWithDefaultsAndChangesNothingInMemory)
{
    ASSERT_FALSE(QFile::exists(configPath()));
    KOVA* w = build();
    const QJsonObject created = readConfigFile();
    EXPECT_EQ(created.size(), 15);
    EXPECT_TRUE(created.value("__recentopen").toArray().isEmpty());
    EXPECT_FALSE(created.value("__recordtrace").toBool(true));
    EXPECT_FALSE(created.value("__recordsignallampstatus").toBool(true));
    EXPECT_TRUE(created.value("__tracedirpath").toString().endsWith("/SimuResult"));
    EXPECT_TRUE(created.value("__signallampstatusdirpath").toString().endsWith("/SimuResult"));
    // Both headers are whole CSV header lines of the output dialogs' columns.
    const QString traceHeader = created.value("__traceheader").toString();
    EXPECT_TRUE(traceHeader.startsWith("时间(ms),车辆ID,")) << traceHeader.toStdString();
    EXPECT_TRUE(traceHeader.endsWith("\n"));
    const QString lampHeader = created.value("__signallampstatusheader").toString();
    EXPECT_TRUE(lampHeader.contains("信号灯ID")) << lampHeader.toStdString();
    EXPECT_TRUE(lampHeader.endsWith("\n"));
    for (const char* key :
         {"__showtoolbar_file", "__showtoolbar_operinfo", "__showtoolbar_oper", "__showtoolbar_netedit",
          "__showtoolbar_pedestrian", "__showtoolbar_netconfig", "__showtoolbar_simu"})
        EXPECT_TRUE(created.value(key).toBool()) << key;
    QStringList models = created.value("__models_actived").toString().split(", ");
    models.sort();
    EXPECT_EQ(models, QStringList({"emissionsModel", "junctionModel", "kova3DModel", "parkingGarage", "pedestrianModel",
                                   "roadWorkZoneModel"}));
    // The defaults take effect at the next start.
    EXPECT_TRUE(kovatest::runSettings().traceDirPath.isEmpty());
    EXPECT_FALSE(w->form().simuToolBar->isHidden());
}

TEST_F(MainWindowTest, PresentKeysAreReadIntoSettingsToolBarsAndRecentFiles)
{
    const QString existing = kovatest::tempRoot() + "/recent.kova";
    QFile(existing).open(QIODevice::WriteOnly);
    const QString folder = kovatest::tempRoot() + "/traces";
    QDir().mkpath(folder);
    writeConfigFile(QJsonObject{
        {"__recentopen", QJsonArray{QJsonObject{{"__netfilepath", kovatest::tempRoot() + "/gone.kova"}},
                                    QJsonObject{{"__netfilepath", existing}}}},
        {"__recordtrace", true},
        {"__tracedirpath", folder},
        {"__traceheader", "a,b\n"},
        {"__signallampstatusdirpath", ""}, // the current folder: taken
        {"__showtoolbar_file", false},
        {"__showtoolbar_simu", "true"}, // not a JSON bool: false
        {"__models_actived", " pedestrianModel , ,emissionsModel"},
    });
    kovatest::runSettings().signalLampStatusDirPath = "before";
    KOVA* w = build();

    EXPECT_TRUE(kovatest::runSettings().recordTrace);
    EXPECT_EQ(kovatest::runSettings().traceDirPath, folder);
    EXPECT_EQ(kovatest::runSettings().traceHeader, "a,b\n");
    EXPECT_TRUE(kovatest::runSettings().signalLampStatusDirPath.isEmpty());
    EXPECT_EQ(kovatest::runSettings().modelsActived, QSet<QString>({"pedestrianModel", "emissionsModel"}));
    EXPECT_TRUE(w->form().fileToolBar->isHidden());
    EXPECT_FALSE(w->form().actionToolFile->isChecked());
    EXPECT_TRUE(w->form().simuToolBar->isHidden());
    EXPECT_FALSE(w->form().netToolBar->isHidden()); // absent key: form state

    // One entry, for the file that exists, in front of the separator; it is the new anchor.
    const QList<QAction*> entries = w->form().menuRecentOpen->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0)->text(), existing);
    EXPECT_TRUE(entries.at(1)->isSeparator());
    EXPECT_EQ(w->recentNetFiles().entries().keys(), QStringList({existing}));
    EXPECT_EQ(w->recentNetFiles().anchor(), entries.at(0));
    // The file is read, not rewritten.
    EXPECT_EQ(readConfigFile().value("__recentopen").toArray().size(), 2);
}

TEST_F(MainWindowTest, MissingFolderAndInvalidDocumentLeaveSettingsAsTheyWere)
{
    writeConfigFile(QJsonObject{{"__tracedirpath", kovatest::tempRoot() + "/no-such-folder"}});
    kovatest::runSettings().traceDirPath = "kept";
    build();
    EXPECT_EQ(kovatest::runSettings().traceDirPath, "kept");
    delete mpWindow;
    mpWindow = nullptr;

    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not json");
    file.close();
    kovatest::runSettings().modelsActived.clear();
    build();
    // Every key counts as absent: the default folder, header and model set.
    EXPECT_TRUE(kovatest::runSettings().traceDirPath.endsWith("/SimuResult"));
    EXPECT_TRUE(kovatest::runSettings().traceHeader.contains("车辆ID"));
    EXPECT_EQ(kovatest::runSettings().modelsActived.size(), 6);
}

TEST_F(MainWindowTest, SetConfigPropertyReplacesOnlyWithAValidValue)
{
    KOVA* w = build(QJsonObject{{"__simuafterload", "yes"}});
    w->setConfigProperty("__simuafterload", QVariant());
    EXPECT_EQ(w->config().value("__simuafterload").toString(), "yes");
    w->setConfigProperty("__simuafterload", true);
    EXPECT_TRUE(w->config().value("__simuafterload").isBool());
    EXPECT_TRUE(w->config().value("__simuafterload").toBool());
    w->setConfigProperty("__accemultiples", 100);
    EXPECT_EQ(w->config().value("__accemultiples").toInt(), 100);
    EXPECT_FALSE(readConfigFile().contains("__accemultiples")); // memory only
}

} // namespace

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, AToolBarHiddenInOneSessionStaysHiddenInTheNext)
{
    gpModelManager = new ModelManager(); // the registry writes config.json
    KOVA* w = build();
    w->show();
    w->form().actionToolNetEdit->trigger(); // the user hides the network editing tools
    ASSERT_FALSE(w->form().netToolBar->isVisible());
    delete mpWindow;
    mpWindow = nullptr;

    w = build(); // the next start
    w->show();
    EXPECT_FALSE(w->form().netToolBar->isVisible());
    EXPECT_FALSE(w->form().actionToolNetEdit->isChecked());
    EXPECT_TRUE(w->form().fileToolBar->isVisible());
    EXPECT_FALSE(readConfigFile().value("__showtoolbar_netedit").toBool(true));
}

} // namespace
