// The model library's word table without a translator: the texts as written, line feeds of the
// heading lines included, and equal texts held apart.
#include <gtest/gtest.h>

#include "KOVA_MODEL_Words.h"

namespace {
TEST(ModelWordsTest, TextsStandAsWrittenWithoutTranslator)
{
    const KOVA_MODEL_Words& w = gModelWords;
    const std::pair<QString, const char*> cases[] = {
        {w.mInteraction001, "1优先2"},
        {w.mInteraction005, "未知"},
        {w.mPedestrian006, "/轨迹_行人基本信息"},
        {w.mPedestrian008, "行人ID,类型,半径(m),质量(kg)\n"},
        {w.mPedestrian009, "时间(ms),行人ID,位置(m),当前速度(m/s),当前加速度(m/s^2),角度,面域ID\n"},
        {w.mPedestrian012, "统计时段,起始时间(s),结束时间(s),平均行程时间(s),平均行程距离(m),人均延误(s),行人数\n"},
        {w.mPedestrian013, "统计时段,起始时间(s),结束时间(s),行人ID,检测起始时间(s),检测结束时间(s),行程时间(s),"
                           "行程距离(m),延误(s),期望速度(m/s)\n"},
        {w.mRoadWork014, "错误信息"},
        {w.mRoadWork053, "保通计算公式"},
        {w.mToll054, "在获取 TollLane ID时发生错误！"},
        {w.mToll056, "限%1"},
        {w.mToll069, "路径已存在!"},
        {w.mToll082, "静态路径【%1】时间段【%2-%3】在车型对车道选择的分布中:存在重复车型的设置，请修改后尝试。"},
        {w.mToll107, "启用状态"},
        {w.mEmissions108, "排放"},
        {w.mEmissions127, "/排放轨迹计算基本信息.json"},
        {w.mEmissions139, "新增排放(时间步长:"},
        {w.mEmissions173, "排放轨迹计算要求数据必须包含字段:时间(ms),车辆ID,当前速度(m/s),当前加速度(m/s^2),道路ID,"
                          "路段/连接段"},
        {w.mJunction174, "节点"},
        {w.mJunction186, "警告"},
        {w.mParking190, "停车场"},
        {w.mParking195, "停车时间分布"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, QString::fromUtf8(expected)) << expected;

    EXPECT_TRUE(w.mJunction187.isEmpty());
    EXPECT_TRUE(w.mJunction188.isEmpty());
    EXPECT_TRUE(w.mJunction189.isEmpty());
}

TEST(ModelWordsTest, EqualTextsAreSeparateFields)
{
    const KOVA_MODEL_Words& w = gModelWords;
    const std::pair<const QString*, const QString*> pairs[] = {
        {&w.mRoadWork014, &w.mRoadWork035},  {&w.mRoadWork014, &w.mToll064},      {&w.mRoadWork022, &w.mRoadWork048},
        {&w.mRoadWork033, &w.mEmissions149}, {&w.mEmissions123, &w.mJunction186}, {&w.mToll096, &w.mToll100},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(a, b);
        EXPECT_EQ(*a, *b);
        EXPECT_FALSE(a->isEmpty());
    }
    EXPECT_EQ(w.mToll096, QString::fromUtf8("收费区域:编号[%1]的停车时间分布设置有误请修改后尝试."));
}
} // namespace
