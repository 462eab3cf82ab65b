#include "Ui_KOVAClass.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

#include <initializer_list>

namespace {

using FormAction = QAction* Ui_KOVAClass::*;
using FormMenu = QMenu* Ui_KOVAClass::*;
using FormToolBar = QToolBar* Ui_KOVAClass::*;

const char* const kFormContext = "KOVAClass";
const char* const kFormImagePrefix = ":/Resources/images/images/";

enum FormActionState { FormEnabled = 0, FormDisabled = 1, FormCheckable = 2, FormChecked = 4 };

// One action of the form: object name, source text (Chinese), icon file below the image prefix,
// shortcut, tool tip (when it differs from the text) and initial state.
struct FormActionRow
{
    FormAction member;
    const char* name;
    const char* text;
    const char* icon;
    const char* shortcut;
    const char* toolTip;
    int state;
};

#define KOVA_FORM_ACTION(m) &Ui_KOVAClass::m, #m
#define KOVA_TR(s) QT_TRANSLATE_NOOP("KOVAClass", s)

// Every action in member (creation) order.
const FormActionRow kFormActions[] = {
    {KOVA_FORM_ACTION(actionNewFile), KOVA_TR("新建"), "newFile.svg", KOVA_TR("Ctrl+N"), nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionOpenFile), KOVA_TR("打开"), "KOVA-icons_02.gif", KOVA_TR("Ctrl+O"), nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCopy), KOVA_TR("复制"), nullptr, KOVA_TR("Ctrl+C"), nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionOpenRecently), KOVA_TR("打开最近常用"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionClose), KOVA_TR("关闭"), nullptr, KOVA_TR("Ctrl+W"), nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCloseAll), KOVA_TR("关闭所有"), nullptr, KOVA_TR("Ctrl+Shift+W"), nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionSave), KOVA_TR("保存"), "KOVA-icons_03.gif", KOVA_TR("Ctrl+S"), nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSaveOther), KOVA_TR("另存为"), nullptr, KOVA_TR("Ctrl+Shift+S"), nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionFromGIS), KOVA_TR("输入GIS网络"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionToGIS), KOVA_TR("输出GIS网络"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionExit), KOVA_TR("退出"), nullptr, KOVA_TR("Ctrl+X"), nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPaste), KOVA_TR("粘贴"), nullptr, KOVA_TR("Ctrl+V"), nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionImportBaseMap), KOVA_TR("导入底图"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSaveConfig), KOVA_TR("保存设置"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionLoadConfig), KOVA_TR("加载设置"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(action3DSet), KOVA_TR("3D设置"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionNetEditor), KOVA_TR("路网编辑"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionEditConfig), KOVA_TR("基本参数"), "KOVA-icons_26.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionAddVertex), KOVA_TR("设置断点"), "KOVA-icons_13.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCreateGLink), KOVA_TR("新建路段"), "KOVA-icons_12.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCreateConnector), KOVA_TR("建连接段"), "KOVA-icons_14.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCalculateScale), KOVA_TR("比例尺"), "KOVA-icons_31.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSelectRectangle), KOVA_TR("框选"), "KOVA-icons_07.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionZoomIn), KOVA_TR("放大"), "KOVA-icons_08.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionZoomOut), KOVA_TR("缩小"), "KOVA-icons_09.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionZoomFullExtent), KOVA_TR("全屏"), "KOVA-icons_10.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionNullGMapTool), KOVA_TR("取消工具"), "KOVA-icons_11.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPan), KOVA_TR("位移"), "KOVA-icons_06.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionNewRoute), KOVA_TR("新建路径"), "KOVA-icons_16.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionNewDeciPoint), KOVA_TR("决策点"), "KOVA-icons_15.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionDeleteRoute), KOVA_TR("删除路径"), "KOVA-icons_17.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionRun), KOVA_TR("仿真运算"), "KOVA-icons_28.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionStop), KOVA_TR("停止仿真运算"), "KOVA-icons_30.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionNewDeparturePoint), KOVA_TR("发车点"), "KOVA-icons_20.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPause), KOVA_TR("暂停"), "KOVA-icons_29.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionRunInfo), KOVA_TR("仿真运行基本信息"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(action), KOVA_TR("信号灯组"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSignalGroup), KOVA_TR("信号灯组管理"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSignalLamp), KOVA_TR("信号灯"), "KOVA-icons_21.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionVehicleType), KOVA_TR("车辆类型"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionVehicleConstitutent), KOVA_TR("车型组成"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionChangeLaneParam), KOVA_TR("变道模型参数"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionTracingParam), KOVA_TR("跟驰模型参数"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionDrivInfoCollecter), KOVA_TR("采集器"), "KOVA-icons_22.gif", nullptr, KOVA_TR("数据采集器"),
     FormEnabled},
    {KOVA_FORM_ACTION(actionQueueCounter), KOVA_TR("排队计数器"), "KOVA-icons_23.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionTravelDetector), KOVA_TR("行程时间检测器"), "KOVA-icons_24.gif", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionSimuConfig), KOVA_TR("仿真参数设置"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionReduceSpeedArea), KOVA_TR("编辑减速区"), "KOVA-icons_25.gif", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionBusStation), KOVA_TR("公交站点"), "KOVA-icons_18.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionBusLine), KOVA_TR("公交线路"), "KOVA-icons_19.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSelectAllGLink), KOVA_TR("全选路段"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSelectAllGConnector), KOVA_TR("全选连接段"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSelectAllGBusLine), KOVA_TR("全选公交线路"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSelectAllGDeciPoint), KOVA_TR("全选决策点"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSelectAllGBusStation), KOVA_TR("全选公交站点"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionHelpAbout), KOVA_TR("版权声明"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionDispConfig), KOVA_TR("图型显示选项"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCalcDistance), KOVA_TR("测距"), "KOVA-icons_27.gif", nullptr, nullptr, FormCheckable},
    {KOVA_FORM_ACTION(actionEvaluation), KOVA_TR("评价参数设置"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionVehiDistributeModel), KOVA_TR("发车分布"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCutGLink), KOVA_TR("打断路段"), "KOVA-icons_34.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPluginManager), KOVA_TR("插件管理"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionUserHandbook), KOVA_TR("用户使用说明书"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionExpNetStruct), KOVA_TR("输出路网结构"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionGudeArrowEditor), KOVA_TR("导向箭头编辑"), "guideArrow.svg", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionVehiQueueChart), KOVA_TR("排队计数器结果"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionVehiTravelChart), KOVA_TR("行程时间及延误结果"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionVehiDrivinfoChart), KOVA_TR("数据采集器结果"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionBusLineChart), KOVA_TR("公交运行结果"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionDetectorEditor), KOVA_TR("检测器"), "KOVA-icons_36.gif", nullptr, nullptr, FormEnabled},
    // Each entry is named as the handbook it opens is titled.
    {KOVA_FORM_ACTION(actionApiHandbook), KOVA_TR("C++ API使用说明书"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPyApiHandBook), KOVA_TR("Python API使用说明书"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionExpToPostgreSql), KOVA_TR("导出到 PostgreSql"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionUpdateToDB6), KOVA_TR("升级路网到DB6"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionCreateSnapshot), KOVA_TR("生成快照"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionLoadSnapshot), KOVA_TR("加载快照"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionAccidentZone), KOVA_TR("事故区"), "editAccidentZone.gif", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSetInteractionRelationship), KOVA_TR("冲突关系设置"), nullptr, nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionConfigInteractionParam), KOVA_TR("冲突参数设置"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionInteractionSetting), KOVA_TR("冲突关系设置"), "interactionIcon.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionRectPdArea), KOVA_TR("矩形面域"), "pedestrianAreas/rect.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionEllipsePdArea), KOVA_TR("椭圆面域"), "pedestrianAreas/ellipse.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionTrianglePdArea), KOVA_TR("三角形面域"), "pedestrianAreas/triangle.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionFanShapePdArea), KOVA_TR("扇形面域"), "pedestrianAreas/fanShape.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionPolygonArea), KOVA_TR("多边形面域"), "pedestrianAreas/polygon.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionSideWalk), KOVA_TR("人行道"), "pedestrianAreas/sideWalk.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionCrossWalk), KOVA_TR("人行横道"), "pedestrianAreas/crossWalk.svg", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianGenerator), KOVA_TR("行人发生点"), "pedestrianAreas/pedestrianGenerator.svg",
     nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianPath), KOVA_TR("行人路径"), "pedestrianAreas/pedestrianPath.svg", nullptr,
     nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianPathEndPoint), KOVA_TR("行人终点"), "pedestrianAreas/pedestrianPathEndPoint.svg",
     nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianType), KOVA_TR("行人类型"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianComposition), KOVA_TR("行人组成"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianDistributeModel), KOVA_TR("行人生成分布"), nullptr, nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionQueueRegionArea), KOVA_TR("扶梯"), "pedestrianAreas/queueRegion.png", nullptr, nullptr,
     FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianDecisionPoint), KOVA_TR("行人决策点"),
     "pedestrianAreas/pedestrianDecisionPoint.png", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionClearRecent), KOVA_TR("清除所有记录"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionOpenTheDir), KOVA_TR("打开所在文件夹"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionElementDisplay), KOVA_TR("可视化工具"), "colorPalette.svg", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionVehicleTrace), KOVA_TR("车辆轨迹输出"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionLampColor), KOVA_TR("信号灯灯态输出"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionStepSimu), KOVA_TR("单步仿真"), "stepsimu2.png", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionLogWidget), KOVA_TR("日志窗口"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionHeatMapSTC), KOVA_TR("时空拥堵热力图结果"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionLayer), KOVA_TR("图层窗口"), "pedestrianAreas/layer.png", nullptr, KOVA_TR("图层"),
     FormEnabled},
    {KOVA_FORM_ACTION(action_signalControlScheme), KOVA_TR("信号机"), nullptr, nullptr, KOVA_TR("新建信控方案"),
     FormEnabled},
    {KOVA_FORM_ACTION(actionOperBack), KOVA_TR("撤回"), "operback.png", nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionToolFile), KOVA_TR("文件"), nullptr, nullptr, nullptr, FormCheckable | FormChecked},
    {KOVA_FORM_ACTION(actionToolOperInfo), KOVA_TR("回撤"), nullptr, nullptr, nullptr, FormCheckable | FormChecked},
    {KOVA_FORM_ACTION(actionToolOper), KOVA_TR("场景操作"), nullptr, nullptr, nullptr, FormCheckable | FormChecked},
    {KOVA_FORM_ACTION(actionToolNetEdit), KOVA_TR("基础路网编辑"), nullptr, nullptr, nullptr,
     FormCheckable | FormChecked},
    {KOVA_FORM_ACTION(actionToolPedestrian), KOVA_TR("行人"), nullptr, nullptr, nullptr, FormCheckable | FormChecked},
    {KOVA_FORM_ACTION(actionToolNetConfig), KOVA_TR("路网基础参数"), nullptr, nullptr, nullptr,
     FormCheckable | FormChecked},
    {KOVA_FORM_ACTION(actionToolSimu), KOVA_TR("仿真"), nullptr, nullptr, nullptr, FormCheckable | FormChecked},
    {KOVA_FORM_ACTION(action_EditMainline), KOVA_TR("编辑干线"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianModelParam), KOVA_TR("行人模型参数"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionSwitchBIM3D), KOVA_TR("BIM+3D"), nullptr, nullptr, nullptr, FormDisabled | FormCheckable},
    {KOVA_FORM_ACTION(actionSwitchPedestrian), KOVA_TR("行人"), nullptr, nullptr, nullptr,
     FormDisabled | FormCheckable},
    {KOVA_FORM_ACTION(actionSwitchParking), KOVA_TR("停车场"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionSwitchRoadWorkZone), KOVA_TR("施工改扩建"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionSwitchJunction), KOVA_TR("节点设置及动态可视化"), nullptr, nullptr, nullptr, FormDisabled},
    {KOVA_FORM_ACTION(actionSwitchEmissions), KOVA_TR("排放"), nullptr, nullptr, nullptr, FormEnabled},
    {KOVA_FORM_ACTION(actionPedestrianTravelChart), KOVA_TR("行人行程时间及延误结果"), nullptr, nullptr, nullptr,
     FormEnabled},
};

// One menu: object name, title and the menu it hangs in (null: a menu of the menu bar).
struct FormMenuRow
{
    FormMenu member;
    const char* name;
    const char* title;
    FormMenu parent;
};

#define KOVA_FORM_MENU(m) &Ui_KOVAClass::m, #m

// Every menu in member (creation) order; a sub-menu follows the menu it hangs in.
const FormMenuRow kFormMenus[] = {
    {KOVA_FORM_MENU(fileMenu), KOVA_TR("文件"), nullptr},
    {KOVA_FORM_MENU(menuRecentOpen), KOVA_TR("最近打开"), &Ui_KOVAClass::fileMenu},
    {KOVA_FORM_MENU(editorMenu), KOVA_TR("编辑"), nullptr},
    {KOVA_FORM_MENU(viewMenu), KOVA_TR("查看"), nullptr},
    {KOVA_FORM_MENU(menuSelectAll), KOVA_TR("全选工具"), &Ui_KOVAClass::viewMenu},
    {KOVA_FORM_MENU(simuMenu), KOVA_TR("仿真"), nullptr},
    {KOVA_FORM_MENU(aboutMenu), KOVA_TR("帮助"), nullptr},
    {KOVA_FORM_MENU(signalMenu), KOVA_TR("信控"), nullptr},
    {KOVA_FORM_MENU(netMenu), KOVA_TR("路网"), nullptr},
    {KOVA_FORM_MENU(netRoadMenu), KOVA_TR("道路与连接段"), &Ui_KOVAClass::netMenu},
    {KOVA_FORM_MENU(netPedestrianMenu), KOVA_TR("行人面域"), &Ui_KOVAClass::netMenu},
    {KOVA_FORM_MENU(netAssistMenu), KOVA_TR("辅助信息建模"), &Ui_KOVAClass::netMenu},
    {KOVA_FORM_MENU(netTrafficControlMenu), KOVA_TR("交通管控"), &Ui_KOVAClass::netMenu},
    {KOVA_FORM_MENU(netBusMenu), KOVA_TR("公交系统"), &Ui_KOVAClass::netMenu},
    {KOVA_FORM_MENU(vehicleMenu), KOVA_TR("车辆与行人"), nullptr},
    {KOVA_FORM_MENU(modelParamMenu), KOVA_TR("模型"), nullptr},
    {KOVA_FORM_MENU(interactionMenu), KOVA_TR("冲突模型"), &Ui_KOVAClass::modelParamMenu},
    {KOVA_FORM_MENU(evalMenu), KOVA_TR("评价"), nullptr},
    {KOVA_FORM_MENU(menu3D), KOVA_TR("3D"), nullptr},
    {KOVA_FORM_MENU(pluginMenu), KOVA_TR("插件"), nullptr},
    {KOVA_FORM_MENU(menuSwitchPlugin), KOVA_TR("切换插件"), &Ui_KOVAClass::pluginMenu},
    {KOVA_FORM_MENU(menuActiveModel), KOVA_TR("模型开关"), &Ui_KOVAClass::pluginMenu},
    {KOVA_FORM_MENU(menuRouting), KOVA_TR("路径"), nullptr},
    {KOVA_FORM_MENU(menuRoutingStatic), KOVA_TR("静态路径"), &Ui_KOVAClass::menuRouting},
    {KOVA_FORM_MENU(menuRoutingPedestrian), KOVA_TR("行人路径"), &Ui_KOVAClass::menuRouting},
};

// One tool bar: object name and window title (the name in the tool-bar context menu).
struct FormToolBarRow
{
    FormToolBar member;
    const char* name;
    const char* title;
};

#define KOVA_FORM_TOOLBAR(m) &Ui_KOVAClass::m, #m

// The seven tool bars in member order; all in the top area, this order.
const FormToolBarRow kFormToolBars[] = {
    {KOVA_FORM_TOOLBAR(fileToolBar), KOVA_TR("文件")},
    {KOVA_FORM_TOOLBAR(operInfoToolBar), KOVA_TR("回撤")},
    {KOVA_FORM_TOOLBAR(operToolBar), KOVA_TR("场景操作")},
    {KOVA_FORM_TOOLBAR(netToolBar), KOVA_TR("基础路网编辑")},
    {KOVA_FORM_TOOLBAR(systemToolBar), KOVA_TR("路网基本参数")},
    {KOVA_FORM_TOOLBAR(simuToolBar), KOVA_TR("仿真")},
    {KOVA_FORM_TOOLBAR(pedestrianToolBar), KOVA_TR("行人")},
};

#undef KOVA_FORM_ACTION
#undef KOVA_FORM_MENU
#undef KOVA_FORM_TOOLBAR
#undef KOVA_TR

// One entry of a menu or tool bar: an action, a sub-menu or a separator.
struct FormEntry
{
    FormAction action = nullptr;
    FormMenu subMenu = nullptr;
};
FormEntry formAction(FormAction a)
{
    return FormEntry{a, nullptr};
}
FormEntry formSubMenu(FormMenu m)
{
    return FormEntry{nullptr, m};
}
const FormEntry kFormSeparator{};

void fillFormMenu(Ui_KOVAClass& ui, QMenu* menu, std::initializer_list<FormEntry> entries)
{
    for (const FormEntry& e : entries) {
        if (e.action)
            menu->addAction(ui.*(e.action));
        else if (e.subMenu)
            menu->addAction((ui.*(e.subMenu))->menuAction());
        else
            menu->addSeparator();
    }
}

void fillFormToolBar(Ui_KOVAClass& ui, QToolBar* bar, std::initializer_list<FormAction> actions)
{
    for (FormAction a : actions)
        bar->addAction(ui.*a);
}

// The icon of an image file below the image prefix; a build without the picture gets no icon.
QIcon formIcon(const char* file)
{
    QIcon icon;
    const QString path = QString::fromLatin1(kFormImagePrefix) + QString::fromLatin1(file);
    if (QFile::exists(path))
        icon.addFile(path, QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

QString formText(const char* source)
{
    return QCoreApplication::translate(kFormContext, source);
}

} // namespace

void Ui_KOVAClass::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("KOVAClass"));
    window->resize(1287, 750);
    window->setWindowIcon(formIcon("KOVA-icons_00.gif"));
    // The icon theme's grid: the first tool-bar row (38 buttons) then fits a 1280 pixel window.
    window->setIconSize(QSize(22, 22));

    for (const FormActionRow& row : kFormActions) {
        QAction* a = new QAction(window);
        a->setObjectName(QString::fromLatin1(row.name));
        if (row.icon)
            a->setIcon(formIcon(row.icon));
        if (row.state & FormCheckable)
            a->setCheckable(true);
        if (row.state & FormChecked)
            a->setChecked(true);
        if (row.state & FormDisabled)
            a->setEnabled(false);
        this->*(row.member) = a;
    }

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    gridLayout_2 = new QGridLayout(centralWidget);
    gridLayout_2->setSpacing(6);
    gridLayout_2->setContentsMargins(11, 11, 11, 11);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setGeometry(QRect(0, 0, 1287, 22));
    for (const FormMenuRow& row : kFormMenus) {
        QWidget* parent = row.parent ? static_cast<QWidget*>(this->*(row.parent)) : static_cast<QWidget*>(menuBar);
        QMenu* m = new QMenu(parent);
        m->setObjectName(QString::fromLatin1(row.name));
        this->*(row.member) = m;
    }
    window->setMenuBar(menuBar);

    for (const FormToolBarRow& row : kFormToolBars) {
        QToolBar* bar = new QToolBar(window);
        bar->setObjectName(QString::fromLatin1(row.name));
        this->*(row.member) = bar;
        if (row.member == &Ui_KOVAClass::fileToolBar) {
            bar->setFloatable(true);
            window->addToolBar(Qt::TopToolBarArea, bar);
            statusBar = new QStatusBar(window);
            statusBar->setObjectName(QStringLiteral("statusBar"));
            window->setStatusBar(statusBar);
            continue;
        }
        if (row.member == &Ui_KOVAClass::pedestrianToolBar)
            window->addToolBarBreak(Qt::TopToolBarArea); // the pedestrian tools start a second row
        window->addToolBar(Qt::TopToolBarArea, bar);
    }

    for (QMenu* m : {fileMenu, editorMenu, viewMenu, netMenu, vehicleMenu, menuRouting, signalMenu, modelParamMenu,
                     simuMenu, menu3D, evalMenu, pluginMenu, aboutMenu})
        menuBar->addAction(m->menuAction());

    using U = Ui_KOVAClass;
    const FormEntry sep = kFormSeparator;
    fillFormMenu(*this, fileMenu,
                 {formAction(&U::actionNewFile), formAction(&U::actionOpenFile), formAction(&U::actionOpenTheDir),
                  formSubMenu(&U::menuRecentOpen), sep, formAction(&U::actionClose), sep, formAction(&U::actionSave),
                  formAction(&U::actionSaveOther), formAction(&U::actionUpdateToDB6),
                  formAction(&U::actionExpToPostgreSql), sep, formAction(&U::actionExit)});
    fillFormMenu(*this, menuRecentOpen, {sep, formAction(&U::actionClearRecent)});
    fillFormMenu(
        *this, editorMenu,
        {formAction(&U::actionEditConfig), formAction(&U::actionCalculateScale), formAction(&U::actionCalcDistance)});
    fillFormMenu(
        *this, viewMenu,
        {formSubMenu(&U::menuSelectAll), sep, formAction(&U::actionElementDisplay), formAction(&U::actionDispConfig),
         sep, formAction(&U::actionLayer), formAction(&U::actionLogWidget), sep, formAction(&U::actionToolFile),
         formAction(&U::actionToolOperInfo), formAction(&U::actionToolOper), formAction(&U::actionToolNetEdit),
         formAction(&U::actionToolPedestrian), formAction(&U::actionToolNetConfig), formAction(&U::actionToolSimu)});
    fillFormMenu(*this, menuSelectAll,
                 {formAction(&U::actionSelectAllGLink), formAction(&U::actionSelectAllGConnector),
                  formAction(&U::actionSelectAllGDeciPoint), formAction(&U::actionSelectAllGBusStation),
                  formAction(&U::actionSelectAllGBusLine)});
    fillFormMenu(*this, netMenu,
                 {formSubMenu(&U::netRoadMenu), formSubMenu(&U::netPedestrianMenu),
                  formSubMenu(&U::netTrafficControlMenu), formSubMenu(&U::netBusMenu), formSubMenu(&U::netAssistMenu),
                  sep, formAction(&U::actionExpNetStruct)});
    fillFormMenu(*this, netRoadMenu,
                 {formAction(&U::actionCreateGLink), formAction(&U::actionCutGLink), formAction(&U::actionAddVertex),
                  formAction(&U::actionCreateConnector)});
    fillFormMenu(*this, netPedestrianMenu,
                 {formAction(&U::actionRectPdArea), formAction(&U::actionEllipsePdArea),
                  formAction(&U::actionTrianglePdArea), formAction(&U::actionFanShapePdArea),
                  formAction(&U::actionPolygonArea), formAction(&U::actionSideWalk), formAction(&U::actionCrossWalk)});
    fillFormMenu(*this, netTrafficControlMenu,
                 {formAction(&U::actionReduceSpeedArea), formAction(&U::actionAccidentZone)});
    fillFormMenu(*this, netBusMenu, {formAction(&U::actionBusStation), formAction(&U::actionBusLine)});
    fillFormMenu(*this, netAssistMenu,
                 {formAction(&U::actionGudeArrowEditor), formAction(&U::actionDrivInfoCollecter),
                  formAction(&U::actionQueueCounter), formAction(&U::actionTravelDetector)});
    fillFormMenu(*this, vehicleMenu,
                 {formAction(&U::actionVehicleType), formAction(&U::actionVehicleConstitutent),
                  formAction(&U::actionVehiDistributeModel), formAction(&U::actionNewDeparturePoint),
                  formAction(&U::actionPedestrianType), formAction(&U::actionPedestrianComposition),
                  formAction(&U::actionPedestrianDistributeModel)});
    fillFormMenu(*this, menuRouting, {formSubMenu(&U::menuRoutingStatic), formSubMenu(&U::menuRoutingPedestrian)});
    fillFormMenu(
        *this, menuRoutingStatic,
        {formAction(&U::actionNewDeciPoint), formAction(&U::actionNewRoute), formAction(&U::actionDeleteRoute)});
    fillFormMenu(*this, menuRoutingPedestrian,
                 {formAction(&U::actionPedestrianGenerator), formAction(&U::actionPedestrianPathEndPoint),
                  formAction(&U::actionPedestrianPath), formAction(&U::actionPedestrianDecisionPoint)});
    fillFormMenu(*this, signalMenu,
                 {formAction(&U::actionSignalGroup), formAction(&U::action_signalControlScheme),
                  formAction(&U::actionSignalLamp)});
    fillFormMenu(*this, modelParamMenu,
                 {formAction(&U::actionChangeLaneParam), formAction(&U::actionTracingParam),
                  formSubMenu(&U::interactionMenu), formAction(&U::actionPedestrianModelParam)});
    fillFormMenu(*this, interactionMenu,
                 {formAction(&U::actionSetInteractionRelationship), formAction(&U::actionConfigInteractionParam)});
    fillFormMenu(*this, simuMenu,
                 {formAction(&U::actionRun), formAction(&U::actionStepSimu), formAction(&U::actionPause),
                  formAction(&U::actionStop), formAction(&U::actionSimuConfig), formAction(&U::actionRunInfo),
                  formAction(&U::actionCreateSnapshot), formAction(&U::actionLoadSnapshot)});
    fillFormMenu(*this, evalMenu,
                 {formAction(&U::actionEvaluation), formAction(&U::actionVehiQueueChart),
                  formAction(&U::actionVehiTravelChart), formAction(&U::actionPedestrianTravelChart),
                  formAction(&U::actionVehiDrivinfoChart), formAction(&U::actionBusLineChart),
                  formAction(&U::actionHeatMapSTC), formAction(&U::actionVehicleTrace),
                  formAction(&U::actionLampColor)});
    fillFormMenu(*this, pluginMenu, {formSubMenu(&U::menuSwitchPlugin), formSubMenu(&U::menuActiveModel)});
    fillFormMenu(*this, menuActiveModel, {formAction(&U::actionSwitchPedestrian)});
    fillFormMenu(*this, aboutMenu,
                 {formAction(&U::actionHelpAbout), formAction(&U::actionUserHandbook),
                  formAction(&U::actionApiHandbook), formAction(&U::actionPyApiHandBook)});

    fillFormToolBar(*this, fileToolBar, {&U::actionNewFile, &U::actionOpenFile, &U::actionSave});
    fillFormToolBar(*this, operInfoToolBar, {&U::actionOperBack});
    fillFormToolBar(*this, operToolBar,
                    {&U::actionNullGMapTool, &U::actionPan, &U::actionSelectRectangle, &U::actionZoomIn,
                     &U::actionZoomOut, &U::actionZoomFullExtent, &U::actionLayer});
    fillFormToolBar(*this, netToolBar,
                    {&U::actionCreateGLink, &U::actionCutGLink, &U::actionAddVertex, &U::actionCreateConnector,
                     &U::actionNewDeciPoint, &U::actionNewRoute, &U::actionDeleteRoute, &U::actionBusStation,
                     &U::actionBusLine, &U::actionNewDeparturePoint, &U::actionSignalLamp, &U::actionReduceSpeedArea,
                     &U::actionAccidentZone, &U::actionInteractionSetting, &U::actionGudeArrowEditor,
                     &U::actionDrivInfoCollecter, &U::actionDetectorEditor, &U::actionQueueCounter,
                     &U::actionTravelDetector});
    fillFormToolBar(*this, systemToolBar,
                    {&U::actionCalcDistance, &U::actionCalculateScale, &U::actionEditConfig, &U::actionElementDisplay});
    fillFormToolBar(*this, simuToolBar, {&U::actionRun, &U::actionStepSimu, &U::actionPause, &U::actionStop});
    fillFormToolBar(*this, pedestrianToolBar,
                    {&U::actionRectPdArea, &U::actionEllipsePdArea, &U::actionTrianglePdArea, &U::actionFanShapePdArea,
                     &U::actionPolygonArea, &U::actionSideWalk, &U::actionCrossWalk, &U::actionQueueRegionArea,
                     &U::actionPedestrianGenerator, &U::actionPedestrianPathEndPoint, &U::actionPedestrianPath,
                     &U::actionPedestrianDecisionPoint});

    retranslateUi(window);
}

void Ui_KOVAClass::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(formText("KOVA"));
    for (const FormActionRow& row : kFormActions) {
        QAction* a = this->*(row.member);
        a->setText(formText(row.text));
        if (row.toolTip)
            a->setToolTip(formText(row.toolTip));
        if (row.shortcut)
            a->setShortcut(QKeySequence(formText(row.shortcut), QKeySequence::NativeText));
    }
    for (const FormMenuRow& row : kFormMenus)
        (this->*(row.member))->setTitle(formText(row.title));
    for (const FormToolBarRow& row : kFormToolBars)
        (this->*(row.member))->setWindowTitle(formText(row.title));
}
