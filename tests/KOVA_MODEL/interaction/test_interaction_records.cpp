// The interaction model's value types and the provider's pure parts: crossing-point keys, the
// priority labels, the turn classes and link-type points of the initial priorities, the seeded
// draws and the JSON document of the stored parameters.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "CrossPointId.h"
#include "InteractionModelParameterProvider.h"
#include "KovaTestSupport.h"

namespace {
using Provider = InteractionModelParameterProvider;
using Pair = QPair<long, long>;

// Ids are normalised on construction: the lower pair becomes connector 1, so (20,23) with (12,15)
// is kept as 12,15 then 20,23. The two orders must be equal and hash alike, or a table keyed by
// crossing point would hold the same point twice.
TEST(CrossPointIdTest, KeyIsTheSameWhicheverConnectorComesFirst)
{
    const CrossPointId ab(Pair(20, 23), Pair(12, 15));
    const CrossPointId ba(Pair(12, 15), Pair(20, 23));
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(qHash(ab), qHash(ba));
    EXPECT_EQ(ab.toString(), QStringLiteral("12,15,20,23"));
    Pair first, second;
    ab.getPairs(first, second);
    EXPECT_EQ(first, Pair(12, 15));
    EXPECT_EQ(second, Pair(20, 23));
    // Same from-lane: the smaller to-lane is connector 1.
    EXPECT_EQ(CrossPointId(Pair(7, 9), Pair(7, 3)).toString(), QStringLiteral("7,3,7,9"));
    EXPECT_EQ(qHash(CrossPointId()), 0u);
    // Lane ids are hashed as 32-bit values: the rotation of the pair hash is on 32 bits.
    EXPECT_EQ(qHash(CrossPointId(Pair(0, 0), Pair(65536, 0))), 1u);
}

TEST(CrossPointIdTest, TextsParseOnlyAsFourIntegers)
{
    // The key column is the id's text after parsing, so "3,4,1,2" comes back sorted as "1,2,3,4".
    // Too few fields, a non-number, an empty field or a trailing comma, which opens a fifth field,
    // all give the zero id. A minus sign is accepted.
    const struct
    {
        const char* text;
        const char* key;
    } cases[] = {
        {"1,2,3,4", "1,2,3,4"}, {"3,4,1,2", "1,2,3,4"}, {"1,2,3", "0,0,0,0"},     {"1,x,3,4", "0,0,0,0"},
        {"1,2,,3", "0,0,0,0"},  {"", "0,0,0,0"},        {"-5,2,3,4", "-5,2,3,4"}, {"1,2,3,4,", "0,0,0,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrossPointId::fromString(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.key)) << c.text;
}

TEST(InteractionLabelsTest, PriorityNamesAndBack)
{
    const QString names[] = {QStringLiteral("1优先2"), QStringLiteral("1让行2"), QStringLiteral("忽略冲突"),
                             QStringLiteral("同等路权")};
    // The loop index serves as the enum value, so the order of names must follow the numbering of
    // PriorityType.
    for (int type = 0; type < 4; ++type) {
        EXPECT_EQ(Provider::getNameByPriorityType(Provider::PriorityType(type)), names[type]);
        EXPECT_EQ(Provider::getTypeByPriorityName(names[type]), type);
    }
    EXPECT_EQ(Provider::getNameByPriorityType(Provider::PriorityType(4)), QStringLiteral("未知"));
    EXPECT_EQ(Provider::getNameByPriorityType(Provider::PriorityType(-1)), QStringLiteral("未知"));
    // The two directions are not symmetrical: a value outside 0 to 3 gets the unknown label, but
    // reading that label or an empty text gives EqualRightOfWay, not the original number.
    EXPECT_EQ(Provider::getTypeByPriorityName(QString()), Provider::EqualRightOfWay);
    EXPECT_EQ(Provider::getTypeByPriorityName(QStringLiteral("未知")), Provider::EqualRightOfWay);
}

TEST(InteractionGeometryTest, TurnClassesFromClockwiseAngles)
{
    // Scene coordinates, y down: arriving eastwards, a turn to the driver's right goes south (+y).
    const QPointF o(0, 0), east(10, 0);
    // The arrival segment stays o to east, and only the end of the departing chord moves. The last
    // case leaves 1 down over 10 across, atan(0.1) = 5.71 degrees to the right, hence 354.29,
    // which is above 337.5 and so still straight.
    const struct
    {
        QPointF chordEnd;
        double angle;
        Provider::SteeringType turn;
    } cases[] = {
        {QPointF(20, 0), 0, Provider::Straight},          {QPointF(10, 10), 270, Provider::TurnRight},
        {QPointF(10, -10), 90, Provider::TurnLeft},       {QPointF(0, 0), 180, Provider::TurnAround},
        {QPointF(20, 1), 360 - 5.71, Provider::Straight},
    };
    for (const auto& c : cases) {
        // east is passed twice because it both ends the first segment and starts the second.
        const double angle = Provider::calculateClockwiseAngle(o, east, east, c.chordEnd);
        EXPECT_NEAR(angle, c.angle, 0.01) << c.chordEnd.x() << "," << c.chordEnd.y();
        EXPECT_EQ(Provider::getSteeringTypeByAngle(angle), c.turn);
    }
    // Each limit belongs to the class below it: 22.5 is still straight and 22.6 is already a left
    // turn. Straight covers both ends of the circle, up to 22.5 and above 337.5. NaN compares
    // false with every number, and the expected class for it is Straight.
    const struct
    {
        double angle;
        Provider::SteeringType turn;
    } bounds[] = {{22.5, Provider::Straight},    {22.6, Provider::TurnLeft},    {157.5, Provider::TurnLeft},
                  {157.6, Provider::TurnAround}, {202.5, Provider::TurnAround}, {202.6, Provider::TurnRight},
                  {337.5, Provider::TurnRight},  {337.6, Provider::Straight},   {std::nan(""), Provider::Straight}};
    for (const auto& b : bounds)
        EXPECT_EQ(Provider::getSteeringTypeByAngle(b.angle), b.turn) << b.angle;
    // The two calls differ only in the sign of the last y, so the answer has to flip when the
    // second segment is mirrored across the first.
    EXPECT_TRUE(Provider::onLeftSide(o, east, o, QPointF(0, 10)));
    EXPECT_FALSE(Provider::onLeftSide(o, east, o, QPointF(0, -10)));
}

TEST(InteractionGeometryTest, ScoresFromLinkTypesTurnsAndLanes)
{
    EXPECT_EQ(Provider::getPointByLinkType(QStringLiteral("城市主干道")), 7);
    EXPECT_EQ(Provider::getPointByLinkType(QStringLiteral("匝道")), 8);
    EXPECT_EQ(Provider::getPointByLinkType(QStringLiteral("高速路")), 10);
    EXPECT_EQ(Provider::getPointByLinkType(QStringLiteral("机非共享车道")), 5);
    // An unlisted type gets the middle score 6, above the 5 of the shared lane and below the 7 of
    // the arterial.
    EXPECT_EQ(Provider::getPointByLinkType(QStringLiteral("anything")), 6);
    // A straight connector of a three-lane arterial scores 733, a left turner of a two-lane ramp 802.
    EXPECT_EQ(100 * Provider::getPointByLinkType(QStringLiteral("城市主干道")) +
                  10 * Provider::getPointBySteeringType(Provider::Straight) + 3,
              733);
    // The weights 100, 10 and 1 let the link type decide first, then the turn, then the lane
    // count, as long as the lower parts stay below ten. Here 800 + 0 + 2 beats the arterial's 700
    // + 30 + 3, although the ramp's connector turns left.
    EXPECT_EQ(100 * Provider::getPointByLinkType(QStringLiteral("匝道")) +
                  10 * Provider::getPointBySteeringType(Provider::TurnLeft) + 2,
              802);
}

// A draw must not depend on the hash's order, which follows the process's hash seed: tables of
// the same values made under two seeds give the same draws after a reseed.
TEST(InteractionDrawTest, DrawsDoNotDependOnTheHashSeed)
{
    const auto drawsUnderSeed = [](int seed) {
        // The seed has to be set before the table is filled, since it shapes the order in which
        // the entries are stored.
        qSetGlobalQHashSeed(seed);
        QHash<double, int> table;
        // Twelve values from 0.5 to 3.25 with weights cycling 1, 2, 3. Quarter steps are exact in
        // binary, so the draws can be compared with plain equality.
        for (int i = 0; i < 12; ++i)
            table.insert(0.5 + 0.25 * i, 1 + i % 3);
        // Passing -1 hands the choice of seed back to Qt, so a fixed seed does not leak into later
        // tests.
        qSetGlobalQHashSeed(-1);
        Provider provider;
        // Puts each new provider at the start of the same sequence, which leaves the table's order
        // as the only difference between the two lists.
        provider.reSeedRandomGenerator();
        QList<double> draws;
        for (int i = 0; i < 200; ++i)
            draws.append(provider.generateRandomKey(table));
        return draws;
    };
    EXPECT_EQ(drawsUnderSeed(0), drawsUnderSeed(-1)); // a stable seed, then a random one
}

TEST(InteractionDrawTest, DistributionsDrawByWeightAndRestartWithTheSeed)
{
    Provider provider;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(provider.generateRandomKey({{5.0, 1}}), 5.0);
    // An empty table has nothing to draw from and yields the fallback 1.5.
    EXPECT_EQ(provider.generateRandomKey({}), 1.5);
    EXPECT_EQ(provider.generateRandomKey({{4.0, 0}}), 4.0) << "all weights 0: the last value";
    // A weight of 0 is never drawn while others have weight.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(provider.generateRandomKey({{7.0, 0}, {8.0, 2}}), 8.0);

    // The draws above have already advanced the generator, so the recorded sequence must begin
    // from a fresh reseed to be repeatable below.
    provider.reSeedRandomGenerator();
    QList<double> first;
    int ones = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const double value = provider.generateRandomKey({{1.0, 3}, {2.0, 1}});
        first.append(value);
        ones += value == 1.0;
    }
    // Weight 3 of 4 gives an expected share of 0.75. With 4000 draws the standard deviation is
    // about 0.007, so the tolerance of 0.03 is more than four of them.
    EXPECT_NEAR(double(ones) / draws, 0.75, 0.03);
    provider.reSeedRandomGenerator();
    for (int i = 0; i < draws; ++i)
        ASSERT_EQ(provider.generateRandomKey({{1.0, 3}, {2.0, 1}}), first.at(i)) << i;
}

QJsonObject parse(const char* json)
{
    // Text that is not valid JSON yields an empty object here, and readJson accepts an empty
    // object. A typo in a test's literal therefore shows up as missing content, not as a parse
    // error.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(InteractionDocumentTest, MalformedMembersFailAndNameTheMember)
{
    // The member column is the slash-separated path to the value that stopped the reading. For a
    // bad distribution entry the path ends at the distribution, not at the entry's own key.
    const struct
    {
        const char* json;
        const char* member;
    } cases[] = {
        {R"j({"allCrossPoints": {"1,2,3,4": {"interactionSolutionName": "a"}}})j",
         "allCrossPoints/1,2,3,4/priorityType"},
        {R"j({"allCrossPoints": {"1,2,3,4": {"priorityType": 1}}})j", "allCrossPoints/1,2,3,4/interactionSolutionName"},
        {R"j({"allCrossPoints": {"1,2,3,4": 5}})j", "allCrossPoints/1,2,3,4"},
        {R"j({"solutions": {"s": 1}})j", "solutions/s"},
        {R"j({"solutions": {"s": {"(1,2,3)": {}}}})j", "solutions/s/(1,2,3)"},
        {R"j({"solutions": {"s": {"(1,2)": 4}}})j", "solutions/s/(1,2)"},
        {R"j({"solutions": {"s": {"(1,2)": {"safeBrakingDist": {"2": "x"}}}}})j", "solutions/s/(1,2)/safeBrakingDist"},
        {R"j({"solutions": {"s": {"(1,2)": {"safeTimeInterval": {"2": null}}}}})j",
         "solutions/s/(1,2)/safeTimeInterval"},
    };
    for (const auto& c : cases) {
        // A new provider for each case keeps whatever a failed reading left behind out of the next
        // one.
        Provider provider;
        QString member;
        EXPECT_FALSE(provider.readJson(parse(c.json), &member)) << c.json;
        EXPECT_EQ(member, QString::fromUtf8(c.member));
    }
}

TEST(InteractionDocumentTest, ReadingAppliesTheDefaultsAndThePartsRules)
{
    Provider provider;
    ASSERT_TRUE(provider.readJson(parse(R"j({
        "allCrossPoints": {"3,4,1,2": {"priorityType": 1, "interactionSolutionName": "s"},
                           "5,6,7,8": {"priorityType": 2.5, "interactionSolutionName": "", "dontCare": true}},
        "solutions": {"s": {"(3,4)": {"patienceFactor": 2}, "3,4": {"patienceFactor": 3}, "(5,6)": {"x": 1},
                            "(7,8)": {"safeBrakingDist": {}, "safeTimeInterval": {"1.5": 2, "abc": 1}}}},
        "effectiveDistance": {"12": 4.5, "x": 2, "13": "far"}})j")));
    const auto params = provider.getInteractinRelationshipParam();
    const CrossPointId first(Pair(1, 2), Pair(3, 4));
    // The table is const, so its operator[] returns a default value for a missing key; presence
    // has to be checked separately.
    ASSERT_TRUE(params.contains(first));
    EXPECT_FALSE(params[first].dontCare);
    EXPECT_EQ(params[first].priorityType, Provider::FirstYields);
    EXPECT_EQ(params[CrossPointId(Pair(5, 6), Pair(7, 8))].priorityType, 0) << "a non-integral number reads as 0";
    EXPECT_TRUE(params[CrossPointId(Pair(5, 6), Pair(7, 8))].dontCare);

    const auto solutions = provider.getInteractionSolutions();
    EXPECT_FALSE(solutions.contains(QStringLiteral("默认"))) << "solutions given: no default solution is made";
    const Provider::Solution s = solutions.value(QStringLiteral("s"));
    EXPECT_EQ(s.keys(), (QList<Pair>{Pair(0, 0), Pair(3, 4), Pair(7, 8)})) << "(5,6) holds no known member";
    EXPECT_EQ(s[Pair(3, 4)].patienceFactor, 2.0);
    EXPECT_EQ(s[Pair(3, 4)].safeBrakingDist, (QHash<double, int>{{2.0, 1}})) << "defaults beside the factor";
    EXPECT_EQ(s[Pair(0, 0)].patienceFactor, 3.0) << "3,4 without brackets reads as (0,0)";
    // An empty object is kept as an empty distribution, while a missing member gets the default,
    // as (3,4) shows above.
    EXPECT_TRUE(s[Pair(7, 8)].safeBrakingDist.isEmpty());
    // The key "abc" is not a number and reads as 0.0 but keeps its weight 1.
    EXPECT_EQ(s[Pair(7, 8)].safeTimeInterval, (QHash<double, int>{{1.5, 2}, {0.0, 1}}));

    const QHash<long, double> distances = provider.getEffectiveDistance();
    // The same leniency applies here: the key "x" becomes 0 with its distance 2, and the text
    // "far" becomes 0.0 under key 13.
    EXPECT_EQ(distances, (QHash<long, double>{{12, 4.5}, {0, 2.0}, {13, 0.0}}));
}

TEST(InteractionDocumentTest, WrittenDocumentReadsBackWithSixSignificantDigits)
{
    Provider provider;
    ASSERT_TRUE(provider.readJson(QJsonObject())) << "an empty document makes the default solution";
    Provider::Solutions solutions = provider.getInteractionSolutions();
    ASSERT_TRUE(solutions.contains(QStringLiteral("默认")));
    InteractionDetailParam detail;
    // One value has more than six significant digits and the other is whole, to show both the
    // rounding and the short form "3".
    detail.safeBrakingDist = {{1.23456789, 2}, {3.0, 1}};
    // Left empty on purpose: it must come back empty and not be replaced by the default
    // distribution.
    detail.safeTimeInterval = {};
    detail.patienceFactor = 0.25;
    solutions[QStringLiteral("busy")].insert(Pair(1, 2), detail);
    QHash<CrossPointId, Provider::InteractionParam> params;
    params[CrossPointId(Pair(11, 12), Pair(9, 10))] = {true, Provider::IgnoreConflict, QStringLiteral("busy")};
    QJsonObject document;
    {
        // The setters act on a copy, and only the document leaves this block, so the reader below
        // can get the values from nowhere else.
        Provider writer(provider);
        // Without an open database the setters store nothing but still replace their tables.
        EXPECT_FALSE(writer.setInteractionSolutions(solutions));
        EXPECT_FALSE(writer.setInteractinRelationshipParam(params));
        EXPECT_FALSE(writer.setEffectiveDistance({{7, 3.5}}));
        writer.writeJson(document);
    }
    EXPECT_EQ(document.value("solutions")
                  .toObject()
                  .value("busy")
                  .toObject()
                  .value("(1,2)")
                  .toObject()
                  .value("safeBrakingDist")
                  .toObject()
                  .keys(),
              (QStringList{"1.23457", "3"}));

    Provider reader;
    ASSERT_TRUE(reader.readJson(document));
    const Provider::Solution busy = reader.getInteractionSolutions().value(QStringLiteral("busy"));
    // Exact equality holds because the value read is parsed from the text "1.23457", the same
    // decimal as the literal here.
    EXPECT_EQ(busy[Pair(1, 2)].safeBrakingDist, (QHash<double, int>{{1.23457, 2}, {3.0, 1}}));
    EXPECT_TRUE(busy[Pair(1, 2)].safeTimeInterval.isEmpty());
    EXPECT_EQ(busy[Pair(1, 2)].patienceFactor, 0.25);
    const auto readParams = reader.getInteractinRelationshipParam();
    // Must stop the test on failure, since the lines below dereference begin().
    ASSERT_EQ(readParams.size(), 1);
    EXPECT_TRUE(readParams.begin()->dontCare);
    EXPECT_EQ(readParams.begin()->priorityType, Provider::IgnoreConflict);
    EXPECT_EQ(readParams.begin()->interactionSolutionName, QStringLiteral("busy"));
    EXPECT_EQ(reader.getEffectiveDistance(7), 3.5);
    // A link without an entry has the distance 0.0.
    EXPECT_EQ(reader.getEffectiveDistance(8), 0.0);
}

TEST(InteractionDrawTest, ACopyContinuesTheRandomSequence)
{
    Provider provider;
    const QHash<double, int> table{{1.0, 1}, {2.0, 1}, {3.0, 1}, {4.0, 1}};
    // Moves the generator off its start, so a copy that merely began again from the seed would
    // differ from the original.
    for (int i = 0; i < 3; ++i)
        provider.generateRandomKey(table);
    Provider copy(provider);
    // The draws alternate between the two objects, so they would also disagree if both advanced
    // one shared generator. With four equal weights, ten matches by chance are about one in a
    // million.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(copy.generateRandomKey(table), provider.generateRandomKey(table)) << i;
}
} // namespace
