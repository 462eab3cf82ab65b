// The UI string table: characteristic entries keep their exact texts (blanks, line breaks, quotes
// and placeholders included) at their indexes, and a translator installed after load changes none.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "KovaTestSupport.h"
#include "UiStringTable.h"

namespace {

struct UiTextCase
{
    int index;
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
    for (const UiTextCase& c : kUiTexts)
        EXPECT_EQ(UiStringTable[c.index], QString::fromUtf8(c.text)) << "index " << c.index;
    EXPECT_EQ(kUiStringTableSize, 764);
}

TEST(UiStringTable, PlaceholdersAreLeftToTheCaller)
{
    EXPECT_EQ(UiStringTable[320].arg(QStringLiteral("X")), QStringLiteral("插件\"X\"已设为默认插件，请重启KOVA RI！"));
    EXPECT_TRUE(UiStringTable[290].contains(QStringLiteral("%1")) && UiStringTable[290].contains(QStringLiteral("%2")));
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
        return QString();
    }
    bool isEmpty() const override { return false; }
};

TEST(UiStringTable, TranslatorInstalledAfterLoadChangesNothing)
{
    EnglishTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    const QString now = QCoreApplication::translate("QObject", "提示信息");
    const QString inTable = UiStringTable[31];
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(now, QStringLiteral("Notice"));
    EXPECT_EQ(inTable, QStringLiteral("提示信息"));
}

} // namespace
