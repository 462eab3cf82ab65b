// The UI string table: characteristic entries keep their exact texts (blanks, line breaks, quotes
// and placeholders included) at their indexes, and a translator installed after load changes none.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "KovaTestSupport.h"
#include "UiStringTable.h"

namespace {

// Ties a text to its plain number in the table. The number is what callers use, so an entry
// inserted or dropped in the middle would shift those after it and show up here as wrong texts.
struct UiTextCase
{
    int index;
    // UTF-8 bytes, turned into a QString with fromUtf8() before comparing, so blanks and line
    // breaks count as well.
    const char* text;
};

// Hand-picked entries: first and last, shared titles at separate indexes, texts with quotes,
// placeholders, line breaks and leading or trailing blanks, and an index without a text.
const UiTextCase kUiTexts[] = {
    {0, "新建事故区"},
    {31, "提示信息"},
    {48, "提示信息"},
    {49, "名为\"%1\"的数据项已存在, 是否重命名"},
    {82, "选择路网"},
    {256, "系统日志"},
    {290, "%1 是旧版本，升级后保存到：\n%2"},
    {320, "插件\"%1\"已设为默认插件，请重启KOVA RI！"},
    {324, "插件 (*.dll);;其它 (*.*)"},
    {325, "默认插件所在位置不在当前KOVA RI安装路径下，请重新设置"},
    {456, "放大倍数 "},
    {495, "路段ID,路段名称,宽度(m),内点序列,左侧折点序列,右侧折点序列\n"},
    {512, "\n过程信息：\n"},
    {631, " 车均控制延误为 "},
    {719, "确定"},
    {763, "结束时间(s)"},
    {2, ""},
};

TEST(UiStringTable, CharacteristicEntriesKeepTheirTextsAndIndexes)
{
    // EXPECT and not ASSERT, so that one run reports all wrong entries. A row of failures starting
    // at some index points to a shift and not to a changed text.
    for (const UiTextCase& c : kUiTexts)
        EXPECT_EQ(UiStringTable[c.index], QString::fromUtf8(c.text)) << "index " << c.index;
    // Entries run from 0 to 763, the last one listed above. A text added at the end leaves the
    // others alone but still has to change this number.
    EXPECT_EQ(kUiStringTableSize, 764);
}

TEST(UiStringTable, PlaceholdersAreLeftToTheCaller)
{
    // arg() returns a new string and leaves the entry as it is, so the placeholder is there again
    // for the next caller.
    EXPECT_EQ(UiStringTable[320].arg(QStringLiteral("X")), QStringLiteral("插件\"X\"已设为默认插件，请重启KOVA RI！"));
    EXPECT_TRUE(UiStringTable[290].contains(QStringLiteral("%1")) && UiStringTable[290].contains(QStringLiteral("%2")));
}

// Every named index: the text the callers that read it by name have always shown.
struct NamedTextCase
{
    // The enum value serves directly as the index into the table.
    UiText::Index index;
    // An enum value prints as a bare number, so the name is kept as text for the failure message.
    const char* name;
    const char* text;
};

// Names that share a text, such as Yes and PluginYes, have a row each, so a change to one is
// noticed even while the other still holds the text. A new name needs its own row here, as nothing
// checks that the list is complete.
const NamedTextCase kNamedTexts[] = {
    {UiText::BusResultEditTitle, "BusResultEditTitle", "编辑公交运行结果"},
    {UiText::BusResultNoData, "BusResultNoData", "所选文件夹没有公交运行数据"},
    {UiText::ChooseResultFolder, "ChooseResultFolder", "选择仿真结果文件夹"},
    {UiText::PromptTitle, "PromptTitle", "提示信息"},
    {UiText::BusResultChartTitle, "BusResultChartTitle", "公交运行图表"},
    {UiText::SavePicture, "SavePicture", "保存图片"},
    {UiText::ErrorTitle, "ErrorTitle", "错误信息"},
    {UiText::ChartRenamePromptTitle, "ChartRenamePromptTitle", "提示信息"},
    {UiText::ChartNameTakenAskRename, "ChartNameTakenAskRename", "名为\"%1\"的数据项已存在, 是否重命名"},
    {UiText::ChartInputPromptTitle, "ChartInputPromptTitle", "输入提示"},
    {UiText::ChartRename, "ChartRename", "重命名"},
    {UiText::ChooseNetwork, "ChooseNetwork", "选择路网"},
    {UiText::EvaluationIntervalTitle, "EvaluationIntervalTitle", "集计数据间隔设置"},
    {UiText::EvaluationPromptTitle, "EvaluationPromptTitle", "提示信息"},
    {UiText::EvaluationErrorTitle, "EvaluationErrorTitle", "错误信息"},
    {UiText::PedestrianRectArea, "PedestrianRectArea", "矩形行人面域"},
    {UiText::PedestrianPathMiddlePoint, "PedestrianPathMiddlePoint", "行人路径必经点"},
    {UiText::Yes, "Yes", "是"},
    {UiText::No, "No", "否"},
    {UiText::SystemLog, "SystemLog", "系统日志"},
    {UiText::PluginPromptTitle, "PluginPromptTitle", "提示信息"},
    {UiText::PluginDefaultSet, "PluginDefaultSet", "插件\"%1\"已设为默认插件，请重启KOVA RI！"},
    {UiText::PluginDefaultSetFailed, "PluginDefaultSetFailed", "设置默认插件失败"},
    {UiText::PluginFileFilter, "PluginFileFilter", "插件 (*.dll)"},
    {UiText::PluginOpenFile, "PluginOpenFile", "打开文件"},
    {UiText::PluginFileFilters, "PluginFileFilters", "插件 (*.dll);;其它 (*.*)"},
    {UiText::PluginDefaultOutsideInstall, "PluginDefaultOutsideInstall",
     "默认插件所在位置不在当前KOVA RI安装路径下，请重新设置"},
    {UiText::PluginYes, "PluginYes", "是"},
    {UiText::PluginNo, "PluginNo", "否"},
    {UiText::PluginDefaultCleared, "PluginDefaultCleared", "已取消默认设置，请重启KOVA RI！"},
    {UiText::Plugin3DDescription, "Plugin3DDescription", "KOVA RI同步三维展示"},
    {UiText::PluginEmissionsDescription, "PluginEmissionsDescription", "排放"},
    {UiText::SimuBaseInfoTitle, "SimuBaseInfoTitle", "仿真基本信息"},
    {UiText::MinutesSeconds, "MinutesSeconds", "%1分%2秒"},
    {UiText::SimuConfigTitle, "SimuConfigTitle", "仿真参数配置"},
    {UiText::StatusBarFont, "StatusBarFont", "宋体"},
    {UiText::ScaleCaption, "ScaleCaption", "放大倍数 "},
    {UiText::ScaleCaptionTip, "ScaleCaptionTip", "当前放大倍数"},
    {UiText::ScaleEditTip, "ScaleEditTip", "放大倍数"},
    {UiText::MouseCaption, "MouseCaption", "鼠标位置"},
    {UiText::MouseEditTip, "MouseEditTip", "显示鼠标所处位置坐标"},
    {UiText::RunInfoCaption, "RunInfoCaption", "仿真进度 "},
    {UiText::RunInfoEditWhatsThis, "RunInfoEditWhatsThis", "显示仿真基本信息"},
    {UiText::RunInfoEditTip, "RunInfoEditTip", "仿真基本信息"},
    {UiText::PluginLoadFailed, "PluginLoadFailed", "加载插件失败"},
    {UiText::UserHandbook, "UserHandbook", "用户使用说明书"},
    {UiText::CppApiHandbook, "CppApiHandbook", "C++ API使用说明书"},
    {UiText::PythonApiHandbook, "PythonApiHandbook", "Python API使用说明书"},
    {UiText::FileMissing, "FileMissing", "%1不存在！"},
    {UiText::NoPdfReader, "NoPdfReader", "系统未安装PDF阅读器!"},
    {UiText::Ok, "Ok", "确定"},
    {UiText::Cancel, "Cancel", "取消"},
};

TEST(UiStringTable, NamedIndexesHoldTheTextsTheirNamesSay)
{
    // The index is cast to int so that the message shows the number next to the name.
    for (const NamedTextCase& c : kNamedTexts)
        EXPECT_EQ(UiStringTable[c.index], QString::fromUtf8(c.text)) << c.name << " (index " << int(c.index) << ")";
}

// Answers every text of the context "QObject" with an English word.
class EnglishTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (QByteArray(context) == "QObject" && QString::fromUtf8(sourceText) == QStringLiteral("提示信息"))
            return QStringLiteral("Notice");
        // A null string tells Qt that this translator has no answer, and the source text is used
        // in its place.
        return QString();
    }
    // A QTranslator that has loaded no file counts as empty, and installTranslator() reports false
    // for an empty one. This override lets the assertion in the test below hold.
    bool isEmpty() const override { return false; }
};

TEST(UiStringTable, TranslatorInstalledAfterLoadChangesNothing)
{
    EnglishTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // Proves that the translator is active at this moment. Without it, an unchanged table could
    // just mean that the translator never worked.
    const QString now = QCoreApplication::translate("QObject", "提示信息");
    // Index 31 holds the very text the translator would replace, so a table that translated on
    // reading would give "Notice" here.
    const QString inTable = UiStringTable[31];
    // Both results are copied first and compared after the removal, so the translator is in force
    // for these two reads and no longer.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(now, QStringLiteral("Notice"));
    EXPECT_EQ(inTable, QStringLiteral("提示信息"));
}

} // namespace
