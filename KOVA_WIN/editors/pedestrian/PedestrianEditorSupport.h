// What the pedestrian dialogs share: their texts from the window library's string table, the
// refusal of changes while a simulation runs, the id draw whose failure refuses the new object,
// and the fields that show a stored number rounded to what the field can hold while keeping the
// stored number when the user leaves the field untouched. GUI thread.
#pragma once
#include <QString>
#include <QStringList>

#include "KovaWinGlobal.h"

class QAbstractSpinBox;
class QDoubleSpinBox;
class QFrame;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace PedestrianEditorSupport {

// Indexes of UiStringTable.
enum Text {
    RegionEditTitle = 699,       // "行人面域编辑"
    RegionIdCaption = 700,       // "行人面域编号"
    RegionNameCaption = 701,     // "行人面域名称"
    SideWalkEditTitle = 702,     // "人行道编辑"
    SideWalkIdCaption = 703,     // "人行道编号"
    SideWalkNameCaption = 704,   // "人行道名称"
    SideWalkWidthCaption = 705,  // "人行道宽度"
    CrossWalkEditTitle = 706,    // "人行横道编辑"
    CrossWalkIdCaption = 707,    // "人行横道编号"
    CrossWalkNameCaption = 708,  // "人行横道名称"
    CrossWalkWidthCaption = 709, // "人行横道宽度"
    ChangeColour = 710,          // "修改颜色"
    ClickToChangeColour = 711,   // "点击修改颜色"
    IntervalSecondsFull = 712,   // "时间段（秒）"
    PedestrianCount = 713,       // "行人数"
    Composition = 714,           // "行人组成"
    SerialNumber = 715,          // "序号"
    PathId = 716,                // "路径编号"
    PathWeight = 717,            // "分配比重"
    StartPointConfig = 718,      // "行人发生点配置"
    Ok = 719,                    // "确定"
    Cancel = 720,                // "取消"
    BadInterval = 722,           // "时间段参数不合法！请重新设置！"
    TooManyPerSecond = 723,      // "行人生成超过10人/s! 请重新设置！"
    DecisionPointConfig = 724,   // "行人决策点配置"
    IntervalSeconds = 726,       // "时间段(秒)"
    StartSeconds = 727,          // "开始时间(秒)"
    EndSeconds = 728,            // "结束时间(秒)"
    LocalPathId = 729,           // "局部路径编号"
    Weight = 730,                // "比重"
    TypeEditTitle = 731,         // "行人类型编辑"
    TypeCodeHeader = 732,        // "行人类型编号"
    TypeNameHeader = 733,        // "行人类型名称"
    RunningNoChange = 735,       // "仿真进行中, 不可修改！"
    CompositionEditTitle = 736,  // "行人组成编辑"
    CompositionCodeHeader = 737, // "行人组成编号"
    CompositionNameHeader = 738, // "行人组成名称"
    DuplicateTypes = 739,        // "行人组成中包含重复的类型！"
    ModelParamTitle = 740,       // "行人模型参数"
    TypeCodeColumn = 741,        // "行人类型编码"
    TypeNameColumn = 742,        // "行人类型名称"
    ShareColumn = 743,           // "占比"
    StairTitle = 745,            // "行人扶梯属性配置"
    Warning = 748,               // "警告"
    PathCannotReach = 749,       // "当前路径无法到达该区域！"
    SelfIntersecting = 750,      // "不能添加自相交的多边形区域"
};
KOVA_WIN_EXPORT QString text(Text index);

// A warning box "警告" over the parent.
KOVA_WIN_EXPORT void warn(QWidget* parent, const QString& message);

// True, after the notice "仿真进行中, 不可修改！", while a simulation runs or is paused: the
// pedestrian dialogs store nothing then, and the confirm that asked counts as no change.
KOVA_WIN_EXPORT bool refusedDuringRun(QWidget* parent);

// The next id of the table for a new object; false, after an error box, when none could be drawn
// (the object is then not made).
KOVA_WIN_EXPORT bool drawId(const QString& table, long& id);

// A push button with its object name (the slots bind by it), not a default button.
KOVA_WIN_EXPORT QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// A table with its object name, its column headers and the selection mode.
KOVA_WIN_EXPORT QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers, int selectionMode);
// A framed bar with the title centred, the head of the pedestrian dialogs.
KOVA_WIN_EXPORT QFrame* titleBar(QWidget* parent, const QString& title);

// Seconds as typed (text) to whole milliseconds, rounded to the nearest.
KOVA_WIN_EXPORT int secondsToMs(const QString& seconds);

// A field that shows a stored number: the field shows it as well as it can (rounded, clamped to
// its range) and answers the stored number while the user left the field as shown, else the
// field's value.
class KOVA_WIN_EXPORT ShownValue
{
public:
    void show(QDoubleSpinBox* box, double stored, double scale = 1.0);
    void show(QSpinBox* box, double stored, double scale = 1.0);
    double value() const;

private:
    QAbstractSpinBox* mpBox = nullptr;
    double mrStored = 0;
    double mrScale = 1.0;
    double mrShown = 0;
};

} // namespace PedestrianEditorSupport
