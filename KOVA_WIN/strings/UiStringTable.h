// The window library's user texts: message-box titles and texts, window titles, column headings
// and progress steps, addressed by index (UiStringTable[UiText::PromptTitle] is the usual message-box title).
// Built once while the library is loaded, each entry translated in the context "QObject" with
// whatever translator is installed then (none in a normal start, so the Chinese source texts);
// never written afterwards, so any thread may read it. Indexes without a text hold an empty string.
#pragma once
#include <QString>

#include "KovaWinGlobal.h"

constexpr int kUiStringTableSize = 764;

extern KOVA_WIN_EXPORT const QString UiStringTable[kUiStringTableSize];

// Names of the indexes the library reads by name, in index order; the comment gives the text at
// the index. Several texts are held at more than one index (the titles "提示信息", "是", "否"):
// each caller keeps the index it has always read. The pedestrian dialogs name theirs in
// PedestrianEditorSupport::Text.
namespace UiText {
enum Index : int {
    BusResultEditTitle = 27,           // "编辑公交运行结果"
    BusResultNoData = 29,              // "所选文件夹没有公交运行数据"
    ChooseResultFolder = 30,           // "选择仿真结果文件夹"
    PromptTitle = 31,                  // "提示信息"
    BusResultChartTitle = 32,          // "公交运行图表"
    SavePicture = 33,                  // "保存图片"
    ErrorTitle = 35,                   // "错误信息"
    ChartRenamePromptTitle = 48,       // "提示信息"
    ChartNameTakenAskRename = 49,      // "名为"%1"的数据项已存在, 是否重命名"
    ChartInputPromptTitle = 50,        // "输入提示"
    ChartRename = 51,                  // "重命名"
    ChooseNetwork = 82,                // "选择路网"
    EvaluationIntervalTitle = 100,     // "集计数据间隔设置"
    EvaluationPromptTitle = 101,       // "提示信息"
    EvaluationErrorTitle = 105,        // "错误信息"
    PedestrianRectArea = 186,          // "矩形行人面域" (the area kinds follow in the order of their type codes)
    PedestrianPathMiddlePoint = 194,   // "行人路径必经点" (then the path's start and end point)
    Yes = 209,                         // "是"
    No = 210,                          // "否"
    SystemLog = 256,                   // "系统日志"
    PluginPromptTitle = 319,           // "提示信息"
    PluginDefaultSet = 320,            // "插件"%1"已设为默认插件，请重启KOVA RI！"
    PluginDefaultSetFailed = 321,      // "设置默认插件失败"
    PluginFileFilter = 322,            // "插件 (*.dll)"
    PluginOpenFile = 323,              // "打开文件"
    PluginFileFilters = 324,           // "插件 (*.dll);;其它 (*.*)"
    PluginDefaultOutsideInstall = 325, // "默认插件所在位置不在当前KOVA RI安装路径下，请重新设置"
    PluginYes = 326,                   // "是"
    PluginNo = 327,                    // "否"
    PluginDefaultCleared = 328,        // "已取消默认设置，请重启KOVA RI！"
    Plugin3DDescription = 329,         // "KOVA RI同步三维展示"
    PluginEmissionsDescription = 333,  // "排放"
    SimuBaseInfoTitle = 451,           // "仿真基本信息"
    MinutesSeconds = 452,              // "%1分%2秒"
    SimuConfigTitle = 453,             // "仿真参数配置"
    StatusBarFont = 455,               // "宋体"
    ScaleCaption = 456,                // "放大倍数 "
    ScaleCaptionTip = 457,             // "当前放大倍数"
    ScaleEditTip = 458,                // "放大倍数"
    MouseCaption = 459,                // "鼠标位置"
    MouseEditTip = 460,                // "显示鼠标所处位置坐标"
    RunInfoCaption = 461,              // "仿真进度 "
    RunInfoEditWhatsThis = 462,        // "显示仿真基本信息"
    RunInfoEditTip = 463,              // "仿真基本信息"
    PluginLoadFailed = 464,            // "加载插件失败"
    UserHandbook = 480,                // "用户使用说明书"
    CppApiHandbook = 481,              // "C++ API使用说明书"
    PythonApiHandbook = 482,           // "Python API使用说明书"
    FileMissing = 483,                 // "%1不存在！"
    NoPdfReader = 484,                 // "系统未安装PDF阅读器!"
    Ok = 719,                          // "确定"
    Cancel = 720,                      // "取消"
};
} // namespace UiText

// The last name above lies inside the table.
static_assert(UiText::Cancel < kUiStringTableSize, "a named index lies past the end of the UI string table");
