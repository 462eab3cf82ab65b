// The library's table of user texts: every entry present, each name on its own text.
#include <gtest/gtest.h>

#include "NetWords.h"

TEST(NetWords, EveryEntryHoldsAText)
{
    for (int i = 0; i < NetWord::Count; ++i)
        EXPECT_FALSE(gNetWords[i].isEmpty()) << "entry " << i;
}

TEST(NetWords, NamesReachTheirTexts)
{
    // Entries spread over the table, so that a text left out or put twice shifts one of them.
    struct Case
    {
        NetWord::Id id;
        const char* text;
    };
    const Case cases[] = {
        {NetWord::BusLineDefaultApplication, "公交"},
        {NetWord::HintTitle, "提示信息"},
        {NetWord::ViewHintTitle, "提示信息"},
        {NetWord::UndoMoveVertex, "断点移动"},
        {NetWord::UndoRemoveLink, "移除路段"},
        {NetWord::UndoRemoveConnector, "移除连接段"},
        {NetWord::UndoRemoveGuideArrow, "移除导向箭头"},
        {NetWord::UndoRemoveBusLine, "移除公交线路"},
        {NetWord::UndoRemoveReconstruction, "移除改扩建"},
        {NetWord::UndoCopyNet, "复制路网"},
        {NetWord::NetInterfaceErrorTitle, "错误信息"},
        {NetWord::QueueCounterOnConnectorIdError, "在获取排队计数器ID时发生错误！"},
        {NetWord::GuideArrowIdError, "获取导向箭头ID时发生错误"},
        {NetWord::LimitedZoneLabel, "限行:%1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gNetWords[c.id], QString::fromUtf8(c.text)) << c.text;
}

TEST(NetWords, PlaceholdersAreFilledWithArg)
{
    EXPECT_EQ(gNetWords[NetWord::StatusMousePosition].arg(3).arg(4), QStringLiteral("鼠标位置 :3, 4"));
    EXPECT_EQ(gNetWords[NetWord::RoadWorkZoneLabel].arg(12), QStringLiteral("施:12"));
}
