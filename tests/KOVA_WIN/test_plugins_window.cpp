// The plug-in manager window: the table of listed libraries with the default marked, selection,
// setting and clearing the default (answers through the dialog service), and its layout switches.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "FileHelper.h"
#include "KovaScriptedDialogs.h"
#include "KovaWinGlobals.h"
#include "PluginManager.h"
#include "PluginManagerWindow.h"
#include "PluginTestSupport.h"

namespace {

using kovatest::copyLibrary;

// Members are built before SetUp runs, so mWindow already exists when the scripted dialogs are
// installed and the plug-in folder is made. The window starts with an empty table; a test lists
// its libraries first and then calls refreshPluginTable to see them as rows.
class PluginManagerWindowTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mFolder = kovatest::freshFolder(kovatest::baseDir() + QStringLiteral("kovaplugins"));
    }

    // Lists a copy of the probe library under the name (a file of the plug-in folder).
    QString listProbe(const QString& name)
    {
        const QString path =
            copyLibrary(kovatest::testPluginPath(QStringLiteral("KovaProbe")), mFolder, name + QStringLiteral(".so"));
        // The entry goes straight into the manager's map, without a load through the window. The
        // returned path is the value a test compares with the stored default.
        mManager.mhPluginFile.insert(name, path);
        return path;
    }

    QStringList column(int c)
    {
        QStringList texts;
        QTableWidget* table = mWindow.form().twPluginList;
        for (int row = 0; row < table->rowCount(); ++row)
            texts << (table->item(row, c) ? table->item(row, c)->text() : QStringLiteral("<none>"));
        return texts;
    }

    KovaScriptedDialogs mDialogs;
    kovatest::PluginHost mHost;
    PluginManager mManager;
    // Keeps a pointer to mManager, so it must stay declared after it: members are destroyed in
    // reverse order, and the window has to go first.
    PluginManagerWindow mWindow{&mManager, nullptr};
    QString mFolder;
};

TEST_F(PluginManagerWindowTest, IsBuiltWithItsFormAndSizes)
{
    // Each side is divided by the screen scaling and cut to a whole number: a scaling of 1.5 gives
    // 666 by 400. The column widths below are expected unscaled.
    EXPECT_EQ(mWindow.size(), QSize(int(1000 / gScreenScaling), int(600 / gScreenScaling)));
    QTableWidget* table = mWindow.form().twPluginList;
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("名称"));
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("默认"));
    EXPECT_EQ(table->columnWidth(0), 200);
    EXPECT_EQ(table->columnWidth(1), 500);
    EXPECT_EQ(table->columnWidth(2), 100);
    EXPECT_TRUE(mWindow.form().btnLoad->isHidden());
    EXPECT_TRUE(mWindow.form().btnSetDefault->isEnabled());
    EXPECT_TRUE(mWindow.form().btnReomoe->isEnabled());
    EXPECT_NE(mWindow.form().btnReomoe->minimumWidth(), 200) << "Chinese interface: form width";

    mWindow.refreshPluginTable();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(mWindow.form().lblDescription->text().isEmpty());
}

TEST_F(PluginManagerWindowTest, NonChineseInterfaceWidensTheClearButton)
{
    // The language has to be in the configuration before a window is built. The fixture's window
    // was built earlier, hence a second one here.
    gJsonConfig.insert(QStringLiteral("__language"), QStringLiteral("en_US"));
    PluginManagerWindow window(&mManager, nullptr);
    EXPECT_GE(window.form().btnReomoe->minimumWidth(), 200);
}

TEST_F(PluginManagerWindowTest, TableMarksTheStoredDefaultAndShowsItsDescription)
{
    // All three files are copies of one library, so the differing descriptions in column 1 follow
    // from the names alone. "Other" has none and gives an empty cell.
    const QString emissions = listProbe(QStringLiteral("EmissionsExtend"));
    listProbe(QStringLiteral("VynTraffic3DPlugin"));
    listProbe(QStringLiteral("Other"));
    kovatest::storeDefaultPlugin(emissions);

    mWindow.refreshPluginTable();
    // Rows come sorted by name, not in the order of listing: "Other" was listed last but stands
    // second.
    EXPECT_EQ(column(0), (QStringList{"EmissionsExtend", "Other", "VynTraffic3DPlugin"}));
    EXPECT_EQ(column(1), (QStringList{"排放", "", "KOVA RI同步三维展示"}));
    EXPECT_EQ(column(2), (QStringList{"是", "否", "否"}));
    EXPECT_EQ(mWindow.form().lblDescription->text(), QStringLiteral("排放"));
}

// Stored defaults that mark no row.
struct NoDefaultCase
{
    // Used as the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    bool outsideBase; // the stored file lies outside the base folder
    bool notALibrary; // the stored file fails the plug-in test
};

class PluginWindowNoDefaultTest : public PluginManagerWindowTest, public testing::WithParamInterface<NoDefaultCase>
{};

// The stored file has the same name as the listed plug-in but another path, so a match by name
// alone would wrongly mark the row.
TEST_P(PluginWindowNoDefaultTest, NoRowIsMarked)
{
    const NoDefaultCase& c = GetParam();
    listProbe(QStringLiteral("EmissionsExtend"));
    const QString folder = c.outsideBase ? kovatest::freshFolder(kovatest::tempRoot() + QStringLiteral("/elsewhere"))
                                         : kovatest::freshFolder(kovatest::baseDir() + QStringLiteral("other"));
    QString stored = folder + QStringLiteral("/EmissionsExtend.so");
    if (c.notALibrary) {
        // The file object is closed at the end of this block, which puts the text on disk before
        // the window examines the file.
        QFile text(stored);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library");
    } else {
        copyLibrary(kovatest::testPluginPath(QStringLiteral("KovaProbe")), folder,
                    QStringLiteral("EmissionsExtend.so"));
    }
    kovatest::storeDefaultPlugin(stored);

    mWindow.refreshPluginTable();
    EXPECT_EQ(column(2), QStringList{"否"});
    EXPECT_TRUE(mWindow.form().lblDescription->text().isEmpty());
    EXPECT_EQ(kovatest::storedDefaultPlugin(), stored) << "the window removes nothing";
}

// Each case breaks one condition only: the first stores a real library outside the base folder,
// the second a text file inside it.
INSTANTIATE_TEST_SUITE_P(PluginWindow, PluginWindowNoDefaultTest,
                         testing::Values(NoDefaultCase{"OutsideBaseFolder", true, false},
                                         NoDefaultCase{"NotAPlugin", false, true}),
                         [](const testing::TestParamInfo<NoDefaultCase>& info) { return info.param.label; });

TEST_F(PluginManagerWindowTest, SelectedRowBecomesTheDefaultAfterConfirmation)
{
    listProbe(QStringLiteral("EmissionsExtend"));
    const QString other = listProbe(QStringLiteral("Other"));
    mWindow.refreshPluginTable();

    // Row 1 is "Other", which has no description. Going on to row 0 shows the label being filled
    // on a change of selection.
    mWindow.form().twPluginList->selectRow(1);
    EXPECT_EQ(mWindow.selectedPluginName(), QStringLiteral("Other"));
    EXPECT_TRUE(mWindow.form().lblDescription->text().isEmpty());
    mWindow.form().twPluginList->selectRow(0);
    EXPECT_EQ(mWindow.selectedPluginName(), QStringLiteral("EmissionsExtend"));
    EXPECT_EQ(mWindow.form().lblDescription->text(), QStringLiteral("排放"));
    mWindow.form().twPluginList->selectRow(1);

    mWindow.form().btnSetDefault->click();
    EXPECT_EQ(kovatest::storedDefaultPlugin(), other);
    // The marks have moved without a call to refreshPluginTable from the test, unlike after
    // clearing the default.
    EXPECT_EQ(column(2), (QStringList{"否", "是"}));
    // Must be an ASSERT, since first() on an empty list is undefined.
    ASSERT_EQ(mDialogs.asked().size(), 1);
    const KovaDialogRequest box = mDialogs.asked().first();
    EXPECT_EQ(box.kind, KovaDialogRequest::Information);
    EXPECT_EQ(box.parent, nullptr);
    EXPECT_EQ(box.title, QStringLiteral("提示信息"));
    EXPECT_EQ(box.text, QStringLiteral("插件\"Other\"已设为默认插件，请重启KOVA RI！"));
}

TEST_F(PluginManagerWindowTest, SettingWithoutSelectionFailsWithAWarning)
{
    listProbe(QStringLiteral("Other"));
    // Filling the table selects no row, so the click that follows has no plug-in to store.
    mWindow.refreshPluginTable();
    mWindow.form().btnSetDefault->click();
    EXPECT_TRUE(kovatest::storedDefaultPlugin().isEmpty());
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Warning);
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("提示信息"));
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("设置默认插件失败"));
}

TEST_F(PluginManagerWindowTest, ClearingTheDefaultKeepsTheTableUntilItIsRebuilt)
{
    kovatest::storeDefaultPlugin(listProbe(QStringLiteral("EmissionsExtend")));
    mWindow.refreshPluginTable();
    // Without this mark at the start, the later check that the mark outlives the clearing would
    // prove nothing.
    ASSERT_EQ(column(2), QStringList{"是"});

    mWindow.form().btnReomoe->click();
    EXPECT_TRUE(kovatest::storedDefaultPlugin().isEmpty());
    EXPECT_TRUE(mWindow.form().lblDescription->text().isEmpty());
    // The stored default is already gone here, yet the row still shows the old mark.
    EXPECT_EQ(column(2), QStringList{"是"});
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Information);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("已取消默认设置，请重启KOVA RI！"));

    // Opening the window rebuilds the table from the stored setting, so the mark goes from "是" to
    // "否".
    mWindow.openWindow();
    EXPECT_EQ(column(2), QStringList{"否"});
    EXPECT_TRUE(mWindow.isVisible());
    EXPECT_TRUE(mWindow.isWindow());
    mWindow.form().btnClose->click();
    EXPECT_FALSE(mWindow.isVisible());
}

} // namespace

namespace {

TEST_F(PluginManagerWindowTest, HiddenLoadButtonLoadsTheChosenLibrary)
{
    // Copied without listProbe, so the manager's table can get its entry only from the load
    // itself.
    const QString library = copyLibrary(kovatest::examplePluginPath(), mFolder, QStringLiteral("KovaExamplePlugin.so"));
    // An empty path is what a file dialog returns when the user cancels.
    mDialogs.pushPath(QString());
    // The button is hidden, so the slot is called by name. invokeMethod returns false when no such
    // method exists, and on the window's own thread the call finishes before it returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow, "doLoadPlugin"));
    EXPECT_TRUE(mManager.pluginTable().isEmpty()) << "cancelled";
    mDialogs.pushPath(library);
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow, "doLoadPlugin"));
    EXPECT_TRUE(mManager.pluginTable().contains(QStringLiteral("KovaExamplePlugin")));

    // The cancelled request is recorded too, so two are expected; the first is the cancelled one.
    ASSERT_EQ(mDialogs.asked().size(), 2);
    const KovaDialogRequest request = mDialogs.asked().first();
    EXPECT_EQ(request.kind, KovaDialogRequest::OpenFile);
    EXPECT_EQ(request.title, QStringLiteral("打开文件"));
    EXPECT_EQ(request.dir, QCoreApplication::applicationDirPath() + QStringLiteral("/kovaplugins"));
    EXPECT_EQ(request.filter, QStringLiteral("插件 (*.so);;其它 (*.*)"));
    // The preselected filter has to equal one of the entries between the ";;" separators exactly.
    EXPECT_EQ(request.selectedFilter, QStringLiteral("插件 (*.so)"));
    // Releases the loaded plug-in while the window and the plug-in host still exist; the fixture's
    // members are destroyed only after the test body.
    mManager.releasePlugins();
}

} // namespace
