// The main window's form: the characteristic actions, menus and tool bars by object name with
// their texts, shortcuts and states, their places, and the scrolling menu style.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "KOVA.h"
#include "KovaTestSupport.h"
#include "MenuScrollableProxyStyle.h"

namespace {

class MainWindowFormTest : public kovatest::Test
{
protected:
    void SetUp() override { mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject()); }
    void TearDown() override { delete mWindow; }

    template <typename T> T* find(const char* name) const { return mWindow->findChild<T*>(QLatin1String(name)); }

    KOVA* mWindow = nullptr;
};

struct ActionCase
{
    const char* name;
    const char* text;
    const char* shortcut; // empty: none
    bool enabled;         // after construction
    bool checkable;
};

TEST_F(MainWindowFormTest, CharacteristicActionsHaveTheirTextsShortcutsAndStates)
{
    const ActionCase cases[] = {
        {"actionNewFile", "新建", "Ctrl+N", true, false},
        {"actionExit", "退出", "Ctrl+X", true, false},
        {"actionSaveOther", "另存为", "Ctrl+Shift+S", true, false}, // the constructor enables it
        {"actionCopy", "复制", "Ctrl+C", false, false},
        {"actionCloseAll", "关闭所有", "Ctrl+Shift+W", false, false},
        {"actionExpToPostgreSql", "导出到 PostgreSql", "", true, false},
        {"actionPause", "暂停", "", false, false},
        {"actionStop", "停止仿真运算", "", false, false},
        {"actionCalcDistance", "测距", "", true, true},
        {"actionToolSimu", "仿真", "", true, true},
        {"actionSwitchPedestrian", "行人", "", false, true},
        {"actionQueueRegionArea", "扶梯", "", true, true},
        {"actionHelpAbout", "版权声明", "", true, false},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* a = find<QAction>(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(c.shortcut)));
        EXPECT_EQ(a->isEnabled(), c.enabled);
        EXPECT_EQ(a->isCheckable(), c.checkable);
    }
    EXPECT_EQ(find<QAction>("actionDrivInfoCollecter")->toolTip(), QStringLiteral("数据采集器"));
    EXPECT_EQ(find<QAction>("actionLayer")->toolTip(), QStringLiteral("图层"));
    EXPECT_EQ(find<QAction>("actionBusLine")->toolTip(), QStringLiteral("公交线路")); // the text serves
    EXPECT_TRUE(find<QAction>("actionToolFile")->isChecked());
}

TEST_F(MainWindowFormTest, MenuBarHoldsTheThirteenMenusInOrder)
{
    QStringList titles;
    for (QAction* a : mWindow->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"文件", "编辑", "查看", "路网", "车辆与行人", "路径", "信控", "模型", "仿真", "3D",
                                   "评价", "插件", "帮助"}));
    EXPECT_TRUE(find<QMenu>("menu3D")->actions().isEmpty());
}

QStringList entryNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* a : actions)
        names << (a->isSeparator() ? QStringLiteral("|") : a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

TEST_F(MainWindowFormTest, MenusAndToolBarsHoldTheirEntriesInOrder)
{
    EXPECT_EQ(entryNames(find<QMenu>("fileMenu")->actions()),
              QStringList({"actionNewFile", "actionOpenFile", "actionOpenTheDir", "menuRecentOpen", "|", "actionClose",
                           "|", "actionSave", "actionSaveOther", "actionUpdateToDB6", "actionExpToPostgreSql", "|",
                           "actionExit"}));
    EXPECT_EQ(entryNames(find<QMenu>("menuRecentOpen")->actions()), QStringList({"|", "actionClearRecent"}));
    // The constructor takes "信号灯组管理" out of the signal menu.
    EXPECT_EQ(entryNames(find<QMenu>("signalMenu")->actions()),
              QStringList({"action_signalControlScheme", "actionSignalLamp"}));
    EXPECT_EQ(entryNames(find<QToolBar>("simuToolBar")->actions()),
              QStringList({"actionRun", "actionStepSimu", "actionPause", "actionStop"}));
    EXPECT_EQ(find<QToolBar>("systemToolBar")->windowTitle(), QStringLiteral("路网基本参数"));
    // Actions the form places nowhere.
    for (const char* name : {"actionCopy", "actionPaste", "actionCloseAll", "actionPluginManager"})
        EXPECT_TRUE(find<QAction>(name)->associatedWidgets().size() == 0) << name;
}

TEST_F(MainWindowFormTest, PedestrianToolBarStartsTheSecondRow)
{
    EXPECT_TRUE(mWindow->toolBarBreak(find<QToolBar>("pedestrianToolBar")));
    EXPECT_FALSE(mWindow->toolBarBreak(find<QToolBar>("simuToolBar")));
    EXPECT_EQ(mWindow->toolBarArea(find<QToolBar>("pedestrianToolBar")), Qt::TopToolBarArea);
}

TEST(MainWindowFormNames, FormNamesOnlyAnUnnamedWindow)
{
    QMainWindow unnamed;
    Ui_KOVAClass form1;
    form1.setupUi(&unnamed);
    EXPECT_EQ(unnamed.objectName(), QStringLiteral("KOVAClass"));
    EXPECT_EQ(unnamed.windowTitle(), QStringLiteral("KOVA"));

    QMainWindow named;
    named.setObjectName(QStringLiteral("mine"));
    Ui_KOVAClass form2;
    form2.setupUi(&named);
    EXPECT_EQ(named.objectName(), QStringLiteral("mine"));
}

TEST(MenuScrollableProxyStyleTest, AnswersTheMenuScrollHints)
{
    MenuScrollableProxyStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_Scrollable), 1);
    EXPECT_EQ(style.styleHint(QStyle::SH_ScrollBar_MiddleClickAbsolutePosition), 1);
    EXPECT_EQ(style.styleHint(QStyle::SH_ScrollBar_LeftClickAbsolutePosition), 1);
    EXPECT_EQ(style.styleHint(QStyle::SH_ScrollBar_ScrollWhenPointerLeavesControl), 0);
    QProxyStyle plain;
    EXPECT_EQ(style.styleHint(QStyle::SH_Menu_SubMenuPopupDelay), plain.styleHint(QStyle::SH_Menu_SubMenuPopupDelay));
}

} // namespace
