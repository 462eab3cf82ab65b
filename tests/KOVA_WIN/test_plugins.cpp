// The plug-in manager against real libraries: the example plug-in of examples/plugin (listed,
// loaded, registered by name, chosen as current, kept as default, released) and the bad test
// libraries (each refusal), the base-folder check of the default plug-in, and replacement of a
// plug-in by a later one of the same name.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

#include "CustomerGui.h"
#include "CustomerNet.h"
#include "CustomerSimulator.h"
#include "FileHelper.h"
#include "KovaPlugin.h"
#include "KovaScriptedDialogs.h"
#include "PluginManager.h"
#include "PluginTestSupport.h"
#include "UiStringTable.h"

namespace {

using kovatest::copyLibrary;
using kovatest::freshFolder;
using kovatest::probeLogOf;
using kovatest::testPluginPath;

// Fixture for the tests that work on one manager. Members are destroyed in reverse order of
// declaration, so mManager goes first, while the plug-in host and the scripted dialogs it may
// still reach are alive. Keep mManager last.
class PluginManagerTest : public kovatest::Test
{
protected:
    void SetUp() override { KovaDialogService::setInstance(&mDialogs); }

    // Asks the plug-in for its own record of callbacks. The address of the local list goes in as
    // the argument and the plug-in writes through it, so the list must outlive the call; it is
    // returned by value.
    QStringList calls(KovaPlugin* plugin)
    {
        QStringList list;
        plugin->callMethod(QStringLiteral("calls"), {&list});
        return list;
    }

    // Answers the dialogs in place of a user and records what was asked, so a test can also prove
    // that nothing was asked.
    KovaScriptedDialogs mDialogs;
    kovatest::PluginHost mHost;
    PluginManager mManager;
};

TEST_F(PluginManagerTest, ExamplePluginIsListedLoadedCalledAndReleased)
{
    const QString folder = freshFolder(kovatest::baseDir() + QStringLiteral("kovaplugins"));
    const QString path = copyLibrary(kovatest::examplePluginPath(), folder, QStringLiteral("KovaExamplePlugin.so"));

    mManager.listCppPlugins(folder);
    // Files are listed under their base name, here KovaExamplePlugin for KovaExamplePlugin.so. The
    // table of loaded plug-ins is keyed by the name the plug-in gives itself; the two only happen
    // to agree in this test.
    ASSERT_EQ(mManager.mhPluginFile.keys(), QStringList{QStringLiteral("KovaExamplePlugin")});
    EXPECT_EQ(mManager.mhPluginFile.value(QStringLiteral("KovaExamplePlugin")), path);

    // Loading by path registers the plug-in but does not make it current. The overload taking a
    // folder and a name, used further down, is the one that sets gpKovaPlugin.
    KovaPlugin* plugin = mManager.loadCppPlugin(path);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(gpKovaPlugin, nullptr) << "the caller stores the loaded plug-in";
    EXPECT_EQ(plugin->name(), QStringLiteral("KovaExamplePlugin"));
    EXPECT_EQ(plugin->pluginFileBaseName(), QStringLiteral("KovaExamplePlugin"));
    EXPECT_EQ(plugin->kovariDir(), FileHelper::appDir());
    EXPECT_EQ(plugin->kovariConfig(), mHost.mConfig);
    ASSERT_TRUE(mManager.pluginTable().contains(QStringLiteral("KovaExamplePlugin")));
    const CppPluginInfo info = mManager.pluginTable().value(QStringLiteral("KovaExamplePlugin"));
    EXPECT_EQ(info.plugin, plugin);
    EXPECT_EQ(info.baseName, QStringLiteral("KovaExamplePlugin"));
    EXPECT_EQ(info.fileName, path);

    // Its menu joined the main window's menu bar.
    QPointer<QMenu> menu = mHost.mGui.mWindow.menuBar()->findChild<QMenu*>(QStringLiteral("menuKovaExamplePlugin"));
    // QPointer turns null when the QMenu is deleted. That is what lets the check after
    // releasePlugins ask about the menu without touching freed memory.
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu->title(), QStringLiteral("示例插件"));
    EXPECT_TRUE(mHost.mGui.mWindow.menuBar()->actions().contains(menu->menuAction()));
    ASSERT_NE(plugin->customerGui(), nullptr);
    EXPECT_EQ(plugin->customerGui()->menus(), QList<QMenu*>{menu.data()});

    // The host's network and simulation callbacks reach it.
    ASSERT_NE(plugin->customerNet(), nullptr);
    ASSERT_NE(plugin->customerSimulator(), nullptr);
    plugin->customerNet()->beforeLoadNet();
    plugin->customerNet()->afterLoadNet();
    // Starts as false so that the true expected below can only have been written by the plug-in
    // through the reference.
    bool keepOn = false;
    plugin->customerSimulator()->beforeStart(keepOn);
    EXPECT_TRUE(keepOn);
    plugin->customerSimulator()->afterStart();
    plugin->customerSimulator()->afterOneStep();
    plugin->customerSimulator()->afterOneStep();
    plugin->customerSimulator()->afterStop();
    // The two afterOneStep calls are missing from this list on purpose: the plug-in does not log
    // steps but counts them, and the count is read separately as 2.
    EXPECT_EQ(calls(plugin),
              (QStringList{"init", "beforeLoadNet", "afterLoadNet", "beforeStart", "afterStart", "afterStop"}));
    long steps = 0;
    plugin->callMethod(QStringLiteral("stepCount"), {&steps});
    EXPECT_EQ(steps, 2);

    // Chosen as current through the folder and the name.
    mManager.loadCppPlugin(folder, QStringLiteral("KovaExamplePlugin"));
    EXPECT_EQ(gpKovaPlugin, plugin) << "already registered: not loaded again, but chosen";
    EXPECT_EQ(mManager.pluginTable().size(), 1);

    // From here on plugin and info.plugin must not be used. The test looks only at the table, the
    // guarded menu pointer and the global, which has to be null again.
    mManager.releasePlugins();
    EXPECT_TRUE(mManager.pluginTable().isEmpty());
    EXPECT_TRUE(menu.isNull()) << "unloading takes the plug-in's menu away";
    EXPECT_EQ(gpKovaPlugin, nullptr);
}

TEST_F(PluginManagerTest, DefaultPluginIsKeptInTheUserSettingsAndLoadedFromThere)
{
    // The folder lies below the base folder because loadCppDefaultPlugin refuses a stored path
    // outside it; a folder elsewhere would make the second half of this test fail.
    const QString folder = freshFolder(kovatest::baseDir() + QStringLiteral("kovaplugins"));
    const QString path = copyLibrary(kovatest::examplePluginPath(), folder, QStringLiteral("KovaExamplePlugin.so"));
    mManager.listCppPlugins(folder);

    // Only a listed base name can become the default, so listCppPlugins has to run first. A
    // refused name returns false and leaves the stored setting untouched; an accepted one stores
    // the full path, not the name.
    EXPECT_FALSE(mManager.setDefaultPlugin(QStringLiteral("NotListed")));
    EXPECT_TRUE(kovatest::storedDefaultPlugin().isEmpty());
    ASSERT_TRUE(mManager.setDefaultPlugin(QStringLiteral("KovaExamplePlugin")));
    EXPECT_EQ(kovatest::storedDefaultPlugin(), path);

    // The next start loads it as the current plug-in.
    PluginManager next;
    // This second manager has listed no folder, so the path it loads can come only from the stored
    // setting. Unlike loading by path, loading the default also makes the plug-in current.
    KovaPlugin* plugin = next.loadCppDefaultPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(gpKovaPlugin, plugin);
    EXPECT_EQ(plugin->name(), QStringLiteral("KovaExamplePlugin"));
    EXPECT_TRUE(mDialogs.asked().isEmpty());
    next.releasePlugins();
}

// Each bad library: whether listing accepts it and what loading it prints.
struct BadLibraryCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* label;
    // Its first character is read to choose the branch, so this must never be a null pointer.
    const char* library; // test library base name; empty: a text file named like a library
    bool listed;
    // Compared in full for real libraries, trailing space and newline included. The text-file case
    // leaves it null, because there only the start of the message is checked.
    const char* printedAfterLoadLine; // what follows "loadLib: <path>\n" on standard output
};

class BadLibraryTest : public kovatest::TestWithParam<BadLibraryCase>
{};

// Puts each case into a folder as Bad.so, then checks listing and loading apart from each other:
// loading is tried even when listing has refused the file, and must fail without leaving a table
// entry or a current plug-in.
TEST_P(BadLibraryTest, IsRefusedWithItsOwnText)
{
    const BadLibraryCase& c = GetParam();
    // A library that does not load is named to the user.
    KovaScriptedDialogs dialogs;
    KovaDialogService* previous = KovaDialogService::setInstance(&dialogs);
    // Puts the former dialog service back on every way out, a failed ASSERT included. Its place
    // matters: declared after dialogs and before host and manager, it runs once those two are gone
    // but before dialogs is destroyed, so the service never points to a dead object.
    struct Restore
    {
        KovaDialogService* previous;
        ~Restore() { KovaDialogService::setInstance(previous); }
    } restore{previous};
    kovatest::PluginHost host;
    PluginManager manager;
    const QString folder = freshFolder(kovatest::tempRoot() + QStringLiteral("/bad"));
    QString path;
    if (*c.library) {
        path = copyLibrary(testPluginPath(QString::fromUtf8(c.library)), folder, QStringLiteral("Bad.so"));
    } else {
        path = folder + QStringLiteral("/Bad.so");
        QFile text(path);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("this is not a library\n");
    }

    manager.listCppPlugins(folder);
    EXPECT_EQ(manager.mhPluginFile.contains(QStringLiteral("Bad")), c.listed);

    // Capture starts after listing, so that only what the load prints is compared. GoogleTest
    // allows one capture of standard output at a time, so each start needs its matching
    // GetCapturedStdout.
    testing::internal::CaptureStdout();
    KovaPlugin* plugin = manager.loadCppPlugin(path);
    const QString printed = QString::fromUtf8(testing::internal::GetCapturedStdout().c_str());
    EXPECT_EQ(plugin, nullptr);
    EXPECT_TRUE(manager.pluginTable().isEmpty());
    EXPECT_EQ(gpKovaPlugin, nullptr);
    const QString loadLine = QStringLiteral("loadLib: ") + path + QLatin1Char('\n');
    ASSERT_TRUE(printed.startsWith(loadLine)) << qPrintable(printed);
    const QString rest = printed.mid(loadLine.size());
    // A real library must print exactly the text of its case. For the text file the prefix is 11
    // characters long, so a size above 12 demands at least two more: a bare newline after the
    // prefix would not do, some reason has to follow.
    if (*c.library)
        EXPECT_EQ(rest, QString::fromUtf8(c.printedAfterLoadLine));
    else
        EXPECT_TRUE(rest.startsWith(QStringLiteral("loadLib 失败！")) && rest.size() > 12) << qPrintable(rest);
    // Only the text file brings up a dialog. The test libraries are refused on standard output at
    // most.
    EXPECT_EQ(dialogs.asked().size(), *c.library ? 0 : 1);
}

// NullFactory and NoFactory are listed and still fail to load, so being listed does not promise a
// usable factory. The file that is no library at all is refused at both stages.
const BadLibraryCase kBadLibraries[] = {
    {"NoExports", "KovaNoExports", false, ""},
    {"NullFactory", "KovaNullFactory", true, "loadLib 失败! \n"},
    {"NoFactory", "KovaNoFactory", true, ""},
    {"TextFile", "", false, nullptr},
};

// The label names the case, as in Plugins/BadLibraryTest.IsRefusedWithItsOwnText/NullFactory,
// which keeps test filters valid when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Plugins, BadLibraryTest, testing::ValuesIn(kBadLibraries),
                         [](const testing::TestParamInfo<BadLibraryCase>& info) { return info.param.label; });

// Listing drops the library without a version but accepts the unchecked one. That one is refused
// only after its init has run, so the manager has to undo the load: the log must end with unload
// and destroy, and neither the table nor gpKovaPlugin may keep it.
TEST_F(PluginManagerTest, LibraryWithoutVersionIsNotListedAndUncheckedPluginIsDestroyed)
{
    const QString folder = freshFolder(kovatest::tempRoot() + QStringLiteral("/lib"));
    copyLibrary(testPluginPath(QStringLiteral("KovaNoVersion")), folder, QStringLiteral("NoVersion.so"));
    const QString unchecked =
        copyLibrary(testPluginPath(QStringLiteral("KovaProbeUnchecked")), folder, QStringLiteral("Unchecked.so"));
    mManager.listCppPlugins(folder);
    EXPECT_EQ(mManager.mhPluginFile.keys(), QStringList{QStringLiteral("Unchecked")});

    testing::internal::CaptureStdout();
    EXPECT_EQ(mManager.loadCppPlugin(unchecked), nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    // Searched for rather than compared whole, since the load prints other lines around it.
    EXPECT_NE(printed.find("      gpKovaPlugin->isChecked():false\n"), std::string::npos) << printed;
    EXPECT_TRUE(mManager.pluginTable().isEmpty());
    EXPECT_EQ(probeLogOf(unchecked), (QStringList{"init KovaProbeUnchecked", "current-in-init",
                                                  "unload KovaProbeUnchecked", "destroy KovaProbeUnchecked"}));
    EXPECT_EQ(gpKovaPlugin, nullptr);
}

// Two rules for clashing base names: a.so at the top beats sub/a.so, and of d.so and d.x.so, which
// both have the base name d, the later file name wins. The library copied is the same each time,
// so only place and name can decide.
TEST_F(PluginManagerTest, ListingPrefersTopLevelFilesAndTheLastNameOfABaseName)
{
    const QString folder = freshFolder(kovatest::tempRoot() + QStringLiteral("/list"));
    const QString probe = testPluginPath(QStringLiteral("KovaProbe"));
    const QString top = copyLibrary(probe, folder, QStringLiteral("a.so"));
    copyLibrary(probe, folder + QStringLiteral("/sub"), QStringLiteral("a.so"));
    const QString onlyInSub = copyLibrary(probe, folder + QStringLiteral("/sub"), QStringLiteral("b.so"));
    copyLibrary(probe, folder + QStringLiteral("/sub/deeper"), QStringLiteral("c.so"));
    const QString later = copyLibrary(probe, folder, QStringLiteral("d.so"));
    const QString laterName = copyLibrary(probe, folder, QStringLiteral("d.x.so"));
    Q_UNUSED(later)

    mManager.listCppPlugins(folder);
    EXPECT_EQ(mManager.mhPluginFile.value(QStringLiteral("a")), top);
    // Compared by canonical path, so the test does not depend on how listing spells the path of a
    // file in a sub-folder.
    EXPECT_EQ(QFileInfo(mManager.mhPluginFile.value(QStringLiteral("b"))).canonicalFilePath(),
              QFileInfo(onlyInSub).canonicalFilePath());
    EXPECT_EQ(mManager.mhPluginFile.value(QStringLiteral("d")), laterName);
    EXPECT_FALSE(mManager.mhPluginFile.contains(QStringLiteral("c"))) << "only one level of sub-folders";
}

TEST_F(PluginManagerTest, PluginReplacedByOneOfTheSameNameIsUnloaded)
{
    // The same library is copied to two files because opening one file twice would hand back the
    // image already loaded. Both copies report the name KovaProbe, which makes them compete for
    // one table entry.
    const QString folder = freshFolder(kovatest::tempRoot() + QStringLiteral("/same"));
    const QString first = copyLibrary(testPluginPath(QStringLiteral("KovaProbe")), folder, QStringLiteral("a.so"));
    const QString second = copyLibrary(testPluginPath(QStringLiteral("KovaProbe")), folder, QStringLiteral("b.so"));

    KovaPlugin* one = mManager.loadCppPlugin(first);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(probeLogOf(first), (QStringList{"init KovaProbe", "current-in-init"}));
    // After this load the first plug-in has been destroyed, so one is a dangling pointer. The
    // checks below read the log kept for the first file instead.
    KovaPlugin* two = mManager.loadCppPlugin(second);
    ASSERT_NE(two, nullptr);

    EXPECT_EQ(probeLogOf(first),
              (QStringList{"init KovaProbe", "current-in-init", "unload KovaProbe", "destroy KovaProbe"}));
    ASSERT_EQ(mManager.pluginTable().size(), 1);
    EXPECT_EQ(mManager.pluginTable().first().plugin, two);
    EXPECT_EQ(mManager.pluginTable().first().fileName, second);

    mManager.releasePlugins();
    // Compare with the log of the replaced plug-in above: releasePlugins adds current-in-unload
    // between unload and destroy, which replacement does not.
    EXPECT_EQ(probeLogOf(second), (QStringList{"init KovaProbe", "current-in-init", "unload KovaProbe",
                                               "current-in-unload", "destroy KovaProbe"}));
}

// Registering from memory differs from loading by path in two ways: the plug-in becomes current at
// once, and a second one of the same name is refused instead of replacing the first. The refused
// object lives on the stack and stays with the test.
TEST_F(PluginManagerTest, PluginsFromMemoryAreRegisteredOnceAndReleasedOneByOne)
{
    auto* first = new KovaPlugin(QStringLiteral("Scripted"));
    KovaPlugin second(QStringLiteral("Scripted"));
    ASSERT_TRUE(mManager.loadCppPluginFromMem(first));
    EXPECT_EQ(gpKovaPlugin, first);
    EXPECT_EQ(first->kovariDir(), FileHelper::appDir());
    EXPECT_FALSE(mManager.loadCppPluginFromMem(&second));
    EXPECT_EQ(gpKovaPlugin, first);
    const CppPluginInfo info = mManager.pluginTable().value(QStringLiteral("Scripted"));
    // There is no file behind the plug-in, so its name stands in for both the base name and the
    // file name.
    EXPECT_EQ(info.baseName, QStringLiteral("Scripted"));
    EXPECT_EQ(info.fileName, QStringLiteral("Scripted"));

    EXPECT_FALSE(mManager.releasePlugin(QStringLiteral("Unknown")));
    // Releasing the current plug-in by name must also clear the global pointer. first is not used
    // after this.
    EXPECT_TRUE(mManager.releasePlugin(QStringLiteral("Scripted")));
    EXPECT_EQ(gpKovaPlugin, nullptr);
    EXPECT_TRUE(mManager.pluginTable().isEmpty());
}

// The default plug-in path must lie inside the base folder once both are resolved.
struct BaseFolderCase
{
    const char* label;
    const char* path; // below the process's private folder; "<base>" is the base folder
    // Strictly inside: the base folder's own path counts as false.
    bool inside;
};

class BaseFolderTest : public kovatest::TestWithParam<BaseFolderCase>
{};

TEST_P(BaseFolderTest, DefaultPluginPathMustLieInsideTheBaseFolder)
{
    const BaseFolderCase& c = GetParam();
    const QString root = kovatest::tempRoot();
    const QString base = kovatest::baseDir(); // "<root>/base/"
    QDir().mkpath(base + QStringLiteral("kovaplugins"));
    QDir().mkpath(root + QStringLiteral("/base2"));
    QDir().mkpath(root + QStringLiteral("/outside"));
    // The link's target comes first, its name second: base/linkout leads out of the base folder,
    // and linkin below leads into it. QFile::link does not overwrite, so each case needs a private
    // folder without the links of the case before.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside"), base + QStringLiteral("linkout")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("kovaplugins"), root + QStringLiteral("/linkin")));
    for (const QString& file : {base + QStringLiteral("kovaplugins/p.so"), root + QStringLiteral("/base2/p.so"),
                                root + QStringLiteral("/outside/p.so")}) {
        // Opening for writing creates an empty file. The paths outside thus exist, and their
        // refusal is about where they lie, not about a missing file.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The placeholder is replaced wherever it stands. In the BaseTextInTheMiddle case the real
    // base path therefore ends up after /nowhere, which a mere search for the base text would
    // accept.
    const QString path = QString::fromUtf8(c.path).replace(QStringLiteral("<root>"), root);
    // Paths are judged after resolving: kovaplugins/../../outside/p.so and linkout/p.so both end
    // in outside, while linkin/missing.so ends in base/kovaplugins although the file does not
    // exist. base2 begins with the same characters as base, so comparing text without the closing
    // slash would let it in.
    EXPECT_EQ(PluginManager::isInsideBaseFolder(path), c.inside) << qPrintable(path);

    // Loading the default: outside is warned about and forgotten; inside but missing is kept.
    kovatest::PluginHost host;
    KovaScriptedDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    // Written straight into the settings, because setDefaultPlugin takes only listed names and
    // could not store these paths.
    kovatest::storeDefaultPlugin(path);
    PluginManager manager;
    EXPECT_EQ(manager.loadCppDefaultPlugin(), nullptr);
    // The load returns null in both branches, so the dialogs and the stored value are what tell a
    // refused place from a file that merely failed to load.
    if (c.inside) {
        EXPECT_TRUE(dialogs.asked().isEmpty());
        EXPECT_EQ(kovatest::storedDefaultPlugin(), path);
    } else {
        ASSERT_EQ(dialogs.asked().size(), 1);
        EXPECT_EQ(dialogs.asked().first().kind, KovaDialogRequest::Warning);
        EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("提示信息"));
        EXPECT_EQ(dialogs.asked().first().text,
                  QStringLiteral("默认插件所在位置不在当前KOVA RI安装路径下，请重新设置"));
        EXPECT_EQ(dialogs.asked().first().parent, host.guiInterface()->mainWindow());
        EXPECT_TRUE(kovatest::storedDefaultPlugin().isEmpty());
    }
}

// The files exist except where said; p.so of the inside cases is not a library, so loading fails.
const BaseFolderCase kBaseFolderCases[] = {
    {"Inside", "<root>/base/kovaplugins/missing.so", true},
    {"InsideThroughLinkToIt", "<root>/linkin/missing.so", true},
    {"SiblingWithSamePrefix", "<root>/base2/p.so", false},
    {"DotDotOut", "<root>/base/kovaplugins/../../outside/p.so", false},
    {"SymlinkOut", "<root>/base/linkout/p.so", false},
    {"BaseTextInTheMiddle", "/nowhere<root>/base/kovaplugins/p.so", false},
    {"BaseFolderItself", "<root>/base", false},
};

INSTANTIATE_TEST_SUITE_P(Plugins, BaseFolderTest, testing::ValuesIn(kBaseFolderCases),
                         [](const testing::TestParamInfo<BaseFolderCase>& info) { return info.param.label; });

TEST_F(PluginManagerTest, EmptyBaseFolderAcceptsNoDefaultPlugin)
{
    const QString folder = freshFolder(kovatest::tempRoot() + QStringLiteral("/anywhere"));
    const QString path = copyLibrary(testPluginPath(QStringLiteral("KovaProbe")), folder, QStringLiteral("p.so"));
    FileHelper::setBaseDirPath(QString());
    EXPECT_FALSE(PluginManager::isInsideBaseFolder(path));
    kovatest::storeDefaultPlugin(path);
    EXPECT_EQ(mManager.loadCppDefaultPlugin(), nullptr);
    EXPECT_EQ(gpKovaPlugin, nullptr);
    // The probe library logs its init as soon as it is loaded, so an empty log shows that the
    // refusal came before the file was opened.
    EXPECT_EQ(probeLogOf(path), QStringList()) << "nothing was loaded";
    EXPECT_EQ(kovatest::storedDefaultPlugin(), path) << "nothing to judge against: the value is kept";
    EXPECT_TRUE(mDialogs.asked().isEmpty());
}

TEST_F(PluginManagerTest, FolderAndNameChooseTheDefaultAmongRegisteredPlugins)
{
    const QString folder = freshFolder(kovatest::tempRoot() + QStringLiteral("/choose"));
    const QString probe = copyLibrary(testPluginPath(QStringLiteral("KovaProbe")), folder, QStringLiteral("probe.so"));
    const QString example = copyLibrary(kovatest::examplePluginPath(), folder, QStringLiteral("example.so"));

    // No default stored: the entry with the greatest name becomes current.
    mManager.loadCppPlugin(folder, QStringLiteral("probe"));
    // The plug-in loaded last does not win here: KovaExamplePlugin sorts before KovaProbe, so
    // KovaProbe is current even after this call.
    mManager.loadCppPlugin(folder, QStringLiteral("example"));
    ASSERT_EQ(mManager.pluginTable().keys(), (QStringList{"KovaExamplePlugin", "KovaProbe"}));
    EXPECT_EQ(gpKovaPlugin, mManager.pluginTable().value(QStringLiteral("KovaProbe")).plugin);

    // A stored default picks its plug-in by file base name; an empty name loads nothing.
    kovatest::storeDefaultPlugin(example);
    // The stored file is example.so, whose base name example differs from the plug-in's name
    // KovaExamplePlugin. The match therefore has to go through the base name kept in the table
    // entry.
    mManager.loadCppPlugin(folder, QString());
    EXPECT_EQ(gpKovaPlugin, mManager.pluginTable().value(QStringLiteral("KovaExamplePlugin")).plugin);
    EXPECT_EQ(mManager.pluginTable().size(), 2);
    Q_UNUSED(probe)
    mManager.releasePlugins();
}

} // namespace

namespace {

// Loads from the top folder and one sub-folder in a single call. The library without a version is
// passed over without stopping the others, and the current plug-in is the last by name, not by
// folder.
TEST_F(PluginManagerTest, WholeFolderLoadsEveryUnregisteredPluginAndChoosesTheLast)
{
    const QString folder = freshFolder(kovatest::tempRoot() + QStringLiteral("/whole"));
    const QString probe = copyLibrary(testPluginPath(QStringLiteral("KovaProbe")), folder, QStringLiteral("probe.so"));
    copyLibrary(kovatest::examplePluginPath(), folder + QStringLiteral("/sub"), QStringLiteral("example.so"));
    copyLibrary(testPluginPath(QStringLiteral("KovaNoVersion")), folder, QStringLiteral("noversion.so"));

    testing::internal::CaptureStdout();
    mManager.loadCppPlugins(folder);
    const QString printed = QString::fromUtf8(testing::internal::GetCapturedStdout().c_str());
    EXPECT_TRUE(printed.startsWith(QStringLiteral("loadCppPlugins( ") + folder + QStringLiteral(" )......")))
        << qPrintable(printed);
    // Only the presence of this line is checked, so the order in which the files are loaded stays
    // open.
    EXPECT_TRUE(printed.contains(QStringLiteral("loadCppPlugin( ") + probe + QStringLiteral(" )......")));
    EXPECT_EQ(mManager.pluginTable().keys(), (QStringList{"KovaExamplePlugin", "KovaProbe"}));
    EXPECT_EQ(gpKovaPlugin, mManager.pluginTable().value(QStringLiteral("KovaProbe")).plugin);
    mManager.releasePlugins();
}

} // namespace
