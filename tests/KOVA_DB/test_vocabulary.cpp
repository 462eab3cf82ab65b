// Bilingual vocabulary: current forms under the two flags, both translation
// directions, the word variables and the library's fixed text table.
#include <gtest/gtest.h>

#include <ostream>

#include "DbWords.h"
#include "KovaTestSupport.h"
#include "SpecialWords.h"

namespace {

// One row of the forward lookup: the two flags, then the UTF-8 word to look up and the text that
// must come back. Rows are brace-initialised by position, so reordering the two bool members would
// silently swap the flags in the table below.
struct GetWordCase
{
    bool dbIsEnglish;
    bool langIsNotZh;
    const char* word;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. The word is shown as hex to keep the output ASCII, cut to 12 digits, which is 6 bytes or
// two Chinese characters: 红 under two true flags prints dbEn_langEn_e7baa2.
void PrintTo(const GetWordCase& c, std::ostream* os)
{
    *os << (c.dbIsEnglish ? "dbEn" : "dbZh") << "_" << (c.langIsNotZh ? "langEn" : "langZh") << "_"
        << QByteArray(c.word).toHex().left(12).constData();
}

class VocabularyGetWord : public kovatest::TestWithParam<GetWordCase>
{};

// Translation needs both flags; with either one off the Chinese word comes back as it is. The
// lookups read the flags directly, so no initVars() call is needed here.
TEST_P(VocabularyGetWord, CurrentFormFollowsBothFlags)
{
    const GetWordCase& c = GetParam();
    SpecialWords words;
    words.setDbIsEnglish(c.dbIsEnglish);
    words.setLangIsNotZh(c.langIsNotZh);
    // Taken before the lookups because reading a missing key through a Qt map's operator[] would
    // insert it. The rows whose word is not in the table would show such growth.
    const int sizeBefore = words.words.size();
    EXPECT_EQ(words.getWord(QString::fromUtf8(c.word)), QString::fromUtf8(c.expected));
    EXPECT_EQ(words.trZhToEn(QString::fromUtf8(c.word)), QString::fromUtf8(c.expected));
    EXPECT_EQ(words.words.size(), sizeBefore) << "a lookup must not add to the table";
}

// The first four rows take one word through all four flag combinations, and only true with true
// gives MotorizedLane. A word the table lacks must come back unchanged, whatever the flags.
INSTANTIATE_TEST_SUITE_P(Table, VocabularyGetWord,
                         ::testing::Values(GetWordCase{false, false, "机动车道", "机动车道"},
                                           GetWordCase{true, true, "机动车道", "MotorizedLane"},
                                           GetWordCase{true, false, "机动车道", "机动车道"},
                                           GetWordCase{false, true, "机动车道", "机动车道"},
                                           GetWordCase{true, true, "高速公路", "Freeway"},
                                           GetWordCase{true, true, "红", "Red"}, GetWordCase{true, true, "否", "No"},
                                           GetWordCase{true, true, "不在表里", "不在表里"},
                                           GetWordCase{false, false, "不在表里", "不在表里"}));

struct ReverseCase
{
    bool langIsNotZh;
    const char* english;
    const char* expected;
};

void PrintTo(const ReverseCase& c, std::ostream* os)
{
    *os << (c.langIsNotZh ? "langEn_" : "langZh_") << c.english;
}

class VocabularyReverse : public kovatest::TestWithParam<ReverseCase>
{};

// Several Chinese keys can share one English word, so the reverse lookup needs a fixed choice: the
// smallest key. With langIsNotZh set, the English word is returned untranslated.
TEST_P(VocabularyReverse, EnglishWordGivesSmallestChineseKey)
{
    const ReverseCase& c = GetParam();
    SpecialWords words;
    words.setLangIsNotZh(c.langIsNotZh);
    words.setDbIsEnglish(true); // plays no part in the reverse direction
    EXPECT_EQ(words.trEnToZh(QString::fromUtf8(c.english)), QString::fromUtf8(c.expected));
}

// Blue and freeway come back as given; the second shows that matching is case-sensitive, since
// Freeway is found. The last row repeats Freeway with the language flag on and expects no
// translation.
INSTANTIATE_TEST_SUITE_P(
    Table, VocabularyReverse,
    ::testing::Values(ReverseCase{false, "Freeway", "高速公路"}, ReverseCase{false, "ArterialRoad", "城市主干道"},
                      ReverseCase{false, "SecondaryRoad", "城市次干道"}, ReverseCase{false, "MixedLane", "机非共享"},
                      ReverseCase{false, "Plane", "大型飞机"}, ReverseCase{false, "Helicopter", "小型飞机"},
                      ReverseCase{false, "MotorizedLane", "机动车道"}, ReverseCase{false, "Green", "绿"},
                      ReverseCase{false, "Blue", "Blue"}, ReverseCase{false, "freeway", "freeway"},
                      ReverseCase{true, "Freeway", "Freeway"}));

TEST(Vocabulary, TableHoldsFortySevenDistinctKeys)
{
    SpecialWords words;
    // 47 pairs with distinct keys; two are inserted a second time, which adds nothing.
    EXPECT_EQ(words.words.size(), 47);
    // This key contains 机动车道, which has an entry of its own, so the two must stay separate.
    EXPECT_EQ(words.words.value(QStringLiteral("非机动车道")), QStringLiteral("NonMotorizedLane"));
    EXPECT_EQ(words.words.value(QStringLiteral("公交专用道")), QStringLiteral("BusLane"));
}

// The setters change only the flags. The word variables keep their earlier text until initVars()
// fills them again, so callers must set both flags first and then call it.
TEST(Vocabulary, WordVariablesChangeOnlyThroughInitVars)
{
    SpecialWords words;
    EXPECT_EQ(words.lanes.mMotorizedLane, QStringLiteral("机动车道"));
    EXPECT_EQ(words.answers.mNo, QStringLiteral("否"));
    words.setLangIsNotZh(true);
    words.setDbIsEnglish(true);
    EXPECT_EQ(words.lanes.mMotorizedLane, QStringLiteral("机动车道"));
    words.initVars();
    EXPECT_EQ(words.lanes.mMotorizedLane, QStringLiteral("MotorizedLane"));
    EXPECT_EQ(words.roads.mFreeway, QStringLiteral("Freeway"));
    // Both freeway variables become the same English word, so their text no longer tells them
    // apart.
    EXPECT_EQ(words.roads.mFreewayAlt, QStringLiteral("Freeway"));
    EXPECT_EQ(words.facilities.mStandardDetector, QStringLiteral("StandardDetector"));
    EXPECT_EQ(words.colours.mWhite, QStringLiteral("White"));
}

TEST(Vocabulary, CopyKeepsFlagsAndVariables)
{
    SpecialWords words;
    words.setLangIsNotZh(true);
    words.setDbIsEnglish(true);
    words.initVars();
    // initVars() is not called on the copy, so Red below can only come from the copied variables.
    SpecialWords copy(words);
    EXPECT_TRUE(copy.dbIsEnglish);
    EXPECT_TRUE(copy.langIsNotZh);
    EXPECT_EQ(copy.colours.mRed, QStringLiteral("Red"));
    SpecialWords assigned;
    assigned = copy;
    // Assignment is checked through a lookup: had either flag been lost, 黄 would come back instead
    // of Yellow.
    EXPECT_EQ(assigned.getWord(QStringLiteral("黄")), QStringLiteral("Yellow"));
}

// Reads the shared global, so it holds only while no earlier test in the same process has changed
// it. The tests above work on local objects for that reason or to that effect.
TEST(Vocabulary, GlobalStartsChinese)
{
    EXPECT_FALSE(gSpecialWords.dbIsEnglish);
    EXPECT_FALSE(gSpecialWords.langIsNotZh);
    EXPECT_EQ(gSpecialWords.answers.mDefault, QStringLiteral("默认"));
}

TEST(Vocabulary, DbWordsHoldTheUntranslatedTexts)
{
    // No translator is installed in tests, so every text is its source text.
    const DbWords& w = gDbWords;
    EXPECT_EQ(w.productName, QStringLiteral("KOVA RI微观交通仿真软件"));
    EXPECT_EQ(w.internationalEdition, QStringLiteral("v2.2.0 国际化版本"));
    // The trailing newline is part of the text and is compared too.
    EXPECT_EQ(w.releaseHistoryHeader, QStringLiteral("版本名称,版本时间,更新内容\n"));
    EXPECT_EQ(w.releaseEntryName, QStringLiteral("KOVA RI微观交通仿真软件_V2.2.0"));
    // Compared as one list, so the order here must match the expected list: the default name
    // first, then man, woman, elder and child.
    const QStringList names = {w.defaultName, w.pedestrianMan, w.pedestrianWoman, w.pedestrianElder, w.pedestrianChild};
    EXPECT_EQ(names, QStringList({QStringLiteral("默认"), QStringLiteral("男士"), QStringLiteral("女士"),
                                  QStringLiteral("老人"), QStringLiteral("儿童")}));
    EXPECT_EQ(w.laneIdError, QStringLiteral("在获取车道ID时发生错误！"));
    EXPECT_EQ(w.errorTitle, QStringLiteral("错误信息"));
    EXPECT_EQ(w.colorByRoadType, QStringLiteral("按道路类型"));
    EXPECT_EQ(w.colorByVehicleType, QStringLiteral("按车辆类型"));
}

} // namespace
