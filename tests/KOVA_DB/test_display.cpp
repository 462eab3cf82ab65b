// Network display configuration: defaults, ramp look-ups, live colours, route colours,
// the JSON object (export then parse, and the fall-back rules for members of the wrong
// type), reading the stored row, and the stored form of both schema layouts against the
// checked-in copy of what earlier versions wrote.
#include <gtest/gtest.h>

#include <ostream>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <memory>
#include <mutex>

#include "DBTools.h"
#include "DbWords.h"
#include "KovaTestSupport.h"
#include "NetDisplayConfig.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "SettingsStore.h"
#include "SettingsStoreV5.h"
#include "SettingsStoreV6.h"
#include "SpecialWords.h"
#include "VehicleType.h"
#include "test_db_v6_support.h"

namespace {

// The export stores maps as JSON text inside a string member, so reading one takes a second parse.
// A missing member or one that is not a string turns into empty text and then an empty object, so
// the caller's key checks fail instead of the helper.
QJsonObject nested(const QJsonObject& obj, const char* member)
{
    return QJsonDocument::fromJson(obj.value(QLatin1String(member)).toString().toUtf8()).object();
}

// Builds the text form in which map-valued members travel, without spaces or line breaks. The
// parse tests use it to hand-craft such members, and the stored row test uses it for the text of
// the whole object.
QString compact(const QJsonObject& obj)
{
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// These words are the suffixes of the per-type member names such as mLink_DiyWidth_LinkType_匝道.
// They are plain UTF-8 bytes, so they go through QString::fromUtf8 before being joined to a
// prefix.
const char* const kRoadTypes[] = {"城市主干道", "城市次干道", "城市支路",   "高速路",       "城市快速路",
                                  "匝道",       "公交专用道", "非机动车道", "机非共享车道", "人行道"};

// A vehicle-type table for the duration of one test.
class WithVehicleTypes : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // The vehicle-type table is global and guarded by this mutex, so filling it takes the
        // exclusive lock. The guard ends with SetUp, which leaves the test body free to call code
        // that locks the table itself.
        std::unique_lock<std::shared_mutex> guard(VehicleType::mlock);
        // Code 1 becomes 小客车 and code 2 becomes 公交车. Other tests spell these two names out in
        // their colour maps, so a change here has to be made there too.
        for (int code = 1; code <= 2; ++code) {
            VehicleType t;
            t.vehicleTypeCode = code;
            t.vehicleTypeName = code == 1 ? QStringLiteral("小客车") : QStringLiteral("公交车");
            ghVehicleType.insert(code, t);
        }
    }
};

// Pins the two-step start: a constructed object has scale 0, hidden ids and empty maps, and init()
// brings the usable defaults. Code that skips init() would work with empty ramps.
TEST(DisplayConfig, ConstructionLeavesEverythingEmptyUntilInit)
{
    NetDisplayConfig c;
    EXPECT_TRUE(c.detailVisible);
    EXPECT_EQ(c.scale, 0);
    EXPECT_FALSE(c.link.id.shown);
    EXPECT_TRUE(c.link.custom.typeColors.isEmpty());
    c.init();
    EXPECT_EQ(c.scale, 1.0);
    EXPECT_TRUE(c.link.id.shown);
    EXPECT_EQ(c.link.id.fontSize, 5);
    EXPECT_EQ(c.vehicle.id.fontSize, 1);
    EXPECT_EQ(c.link.id.color, QStringLiteral("#ffffff"));
    EXPECT_EQ(c.link.custom.colorRule, QStringLiteral("按道路类型"));
    EXPECT_EQ(c.connector.custom.widthRule, QStringLiteral("按道路类型"));
    EXPECT_EQ(c.vehicle.colorRule, QStringLiteral("按车辆类型"));
    EXPECT_DOUBLE_EQ(c.facilities.vertexRadius, 0.6);
    EXPECT_TRUE(c.connector.midLines);
    EXPECT_FALSE(c.facilities.dataCollectors);
    EXPECT_TRUE(c.facilities.roadWorkZoneSigns);
    EXPECT_FALSE(c.vehicleInteractionShown.load());
    EXPECT_EQ(c.link.custom.typeColors.size(), 10);
    EXPECT_EQ(c.link.custom.typeColors.value(QStringLiteral("人行道")), QStringLiteral("#e44a4e"));
    // Links and connectors start from equal maps, and the three speed ramps start from equal
    // breakpoints. QMap compares by content, so each of these lines checks keys and colours
    // together.
    EXPECT_EQ(c.connector.custom.typeColors, c.link.custom.typeColors);
    EXPECT_EQ(c.link.custom.averageSpeedColors, c.link.custom.limitSpeedColors);
    EXPECT_EQ(c.vehicle.speedColors, c.link.custom.limitSpeedColors);
    // QMap returns its keys in ascending order, so this one comparison fixes the number of
    // breakpoints and their values.
    EXPECT_EQ(c.link.custom.queueLengthColors.keys(), QList<double>({0, 10, 40, 80, 150}));
}

TEST(DisplayConfig, InitKeepsForeignEntriesAndRestoresDefaults)
{
    NetDisplayConfig c;
    c.init();
    // Each map gets one key that init() does not know (山路, 99) and one changed default (匝道, 15),
    // so that the second init() can be seen treating them differently.
    c.link.custom.typeColors.insert(QStringLiteral("山路"), QStringLiteral("#123456"));
    c.link.custom.typeColors[QStringLiteral("匝道")] = QStringLiteral("#000001");
    c.link.custom.limitSpeedColors.insert(99, QStringLiteral("#abcdef"));
    c.link.custom.limitSpeedColors[15] = QStringLiteral("#000002");
    c.link.hidden = true;
    // Running init() again has to write the defaults key by key into the existing maps. Clearing
    // the maps first would lose 山路 and 99, while skipping keys already present would leave #000001
    // and #000002 in place.
    c.init();
    EXPECT_EQ(c.link.custom.typeColors.value(QStringLiteral("山路")), QStringLiteral("#123456"));
    EXPECT_EQ(c.link.custom.typeColors.value(QStringLiteral("匝道")), QStringLiteral("#3c4a4e"));
    EXPECT_EQ(c.link.custom.limitSpeedColors.value(99), QStringLiteral("#abcdef"));
    EXPECT_EQ(c.link.custom.limitSpeedColors.value(15), QStringLiteral("#5AB923"));
    EXPECT_FALSE(c.link.hidden);
}

TEST(DisplayConfig, EnglishVocabularyGivesEnglishTypeKeys)
{
    // Both flags belong to a global object, so they are set just around init() and put back to
    // false before the checks. Left on, they would carry English words into later tests of the
    // same process.
    gSpecialWords.setDbIsEnglish(true);
    gSpecialWords.setLangIsNotZh(true);
    NetDisplayConfig c;
    c.init();
    gSpecialWords.setDbIsEnglish(false);
    gSpecialWords.setLangIsNotZh(false);
    EXPECT_TRUE(c.link.custom.typeColors.contains(QStringLiteral("Ramp")));
    EXPECT_FALSE(c.link.custom.typeColors.contains(QStringLiteral("匝道")));
    // The export runs after the flags are back to false and still has to give the Ramp member. The
    // suffix therefore has to come from the word held in the map, not from the vocabulary in force
    // at export time.
    const QJsonObject colors = nested(c.exportJsonObj(), "linkTypeColorObj");
    EXPECT_TRUE(colors.contains(QStringLiteral("mLink_DiyColor_LinkType_Ramp")));
}

// One look-up on the black to red ramp: the position, whether to blend between breakpoints, and
// the colour text wanted.
struct RampCase
{
    double value;
    bool interpolate;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter, for
// example 5_interpolated. Without it the struct would be shown as raw bytes.
void PrintTo(const RampCase& c, std::ostream* os)
{
    *os << c.value << (c.interpolate ? "_interpolated" : "_stepped");
}

class DisplayColorRamp : public kovatest::TestWithParam<RampCase>
{};

// Only the red channel changes along this ramp, so the results can be worked out by hand. At 5 it
// is half of 255, 127.5, rounded to 128 or hex 80; at 2.5 it is 63.75, rounded to 64 or hex 40.
TEST_P(DisplayColorRamp, BlackToRed)
{
    const QMap<double, QString> ramp{{0, QStringLiteral("#000000")}, {10, QStringLiteral("#ff0000")}};
    const RampCase& c = GetParam();
    EXPECT_EQ(NetDisplayConfig::interpHtmlColor(ramp, c.value, c.interpolate), QString::fromUtf8(c.expected));
}

// Besides the blended points, the table covers both ends: -5 stays at the first colour and 12 at
// the last, with no extrapolation. Stepped, 5 takes the colour of the breakpoint below it, which
// is 0.
INSTANTIATE_TEST_SUITE_P(Table, DisplayColorRamp,
                         ::testing::Values(RampCase{5, true, "#800000"}, RampCase{-5, true, "#000000"},
                                           RampCase{10, true, "#ff0000"}, RampCase{12, true, "#ff0000"},
                                           RampCase{5, false, "#000000"}, RampCase{2.5, true, "#400000"},
                                           RampCase{0, true, "#000000"}));

TEST(DisplayRamps, DefaultRampStepsAndSpecialCases)
{
    NetDisplayConfig c;
    c.init();
    // The default breakpoints are 0, 15, 20, 30 and 40. A stepped 25 falls back to the entry at
    // 20, while 30 already belongs to its own entry, so a breakpoint counts as part of the
    // interval it opens.
    EXPECT_EQ(NetDisplayConfig::interpHtmlColor(c.link.custom.limitSpeedColors, 25, false), QStringLiteral("#FAD91B"));
    EXPECT_EQ(NetDisplayConfig::interpHtmlColor(c.link.custom.limitSpeedColors, 30, false), QStringLiteral("#FFA001"));
    // Hitting a breakpoint exactly has to give the stored colour in blended mode too. The
    // comparison is case-sensitive, so the capitals of the stored text matter.
    EXPECT_EQ(NetDisplayConfig::interpHtmlColor(c.link.custom.limitSpeedColors, 30, true), QStringLiteral("#FFA001"));
    // An empty ramp has no colour to offer and gives an empty string, which callers must be ready
    // for.
    EXPECT_EQ(NetDisplayConfig::interpHtmlColor({}, 3, true), QString());
    // A ramp with one point has no segment to blend over, so values below, on and above that point
    // all get its colour.
    const QMap<double, QString> one{{7, QStringLiteral("#ABCDEF")}};
    for (double v : {-100.0, 7.0, 100.0})
        EXPECT_EQ(NetDisplayConfig::interpHtmlColor(one, v, true), QStringLiteral("#ABCDEF"));

    // The blended 1.75 lies halfway between the 0.0 that the stepped look-up gives for 20 and the
    // 3.5 that 80 gets. Numbers follow the same rules as colours: step down, blend, or hold the
    // last value.
    EXPECT_DOUBLE_EQ(NetDisplayConfig::interpNumber(c.link.custom.limitSpeedWidths, 20, true), 1.75);
    EXPECT_DOUBLE_EQ(NetDisplayConfig::interpNumber(c.link.custom.limitSpeedWidths, 20, false), 0.0);
    EXPECT_DOUBLE_EQ(NetDisplayConfig::interpNumber(c.link.custom.limitSpeedWidths, 80, true), 3.5);
    // For widths the answer to an empty ramp is 0.0, the counterpart of the empty string for
    // colours.
    EXPECT_DOUBLE_EQ(NetDisplayConfig::interpNumber({}, 80, true), 0.0);
}

TEST(DisplayLiveColors, ColoursFromLiveValuesWithoutAddingEntries)
{
    NetDisplayConfig c;
    c.init();
    // Id 42 has no live speed yet and still has to get a colour, without the caller checking
    // first.
    EXPECT_EQ(c.getLinkDiyColorByAvgSpeed(42), QStringLiteral("#00813e"));
    // The look-up must not leave an entry behind, as operator[] on a non-const QMap would. Such an
    // entry would pass for a measured speed later on.
    EXPECT_FALSE(c.linkAvgSpeed.snapshot().contains(42));
    c.linkAvgSpeed.replace({{42, 40.0}});
    // The speed of 40 sits exactly on the last default breakpoint, so the colour of that entry is
    // expected without blending.
    EXPECT_EQ(c.getLinkDiyColorByAvgSpeed(42), QStringLiteral("#ff0100"));
    // A queue of 500 lies beyond the last breakpoint, 150, and so gets the last colour of the
    // ramp.
    c.conQueueLength.replace({{7, 500.0}});
    EXPECT_EQ(c.getConDiyColorByQueueLength(7), QStringLiteral("#ff0100"));
    // Connector 7 has a queue length but no average speed. The two live tables must stay separate,
    // so the speed colour is the one for an id without a value.
    EXPECT_EQ(c.getConDiyColorByAvgSpeed(7), QStringLiteral("#00813e"));
    c.linkQueueLength.replace({{1, 5.0}});
    // With blending off, the queue of 5 lies between the breakpoints 0 and 10 and takes the colour
    // at 0. With blending on, a mixture of the two colours would come out.
    c.link.custom.queueLengthColorsInterpolated = false;
    EXPECT_EQ(c.getLinkDiyColorByQueueLength(1), QStringLiteral("#00813e"));
    // The assignment replaces the whole ramp, so this invalid text is the only colour left to
    // find. The live colour has to come out as black, which is what an invalid QColor gives as its
    // name, and not as the stored text.
    c.link.custom.averageSpeedColors = {{0, QStringLiteral("not a colour")}};
    EXPECT_EQ(c.getLinkDiyColorByAvgSpeed(42), QStringLiteral("#000000"));
}

TEST(DisplayRouteColors, DistinctStableAndNotReserved)
{
    NetDisplayConfig c;
    // An entry made before the generation, for an id outside the generated list, has to survive
    // it. It is read back further down.
    c.routingColors.insert(99, QStringLiteral("#010101"));
    c.generateVehicleDiyColorByRoutingIds({5, 6, 7});
    const QStringList first = {c.getVehicleDiyColorByRoutingId(5), c.getVehicleDiyColorByRoutingId(6),
                               c.getVehicleDiyColorByRoutingId(7)};
    // The set drops repeated texts, so a size of 3 proves that the three colours differ from each
    // other.
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), 3);
    for (const QString& color : first) {
        // Seven characters are the # and six hex digits. Together with the lower-case check this
        // fixes one spelling, which the comparison with the lower-case reserved colours below
        // relies on.
        EXPECT_EQ(color.size(), 7);
        EXPECT_EQ(color, color.toLower());
        for (const char* reserved : {"#ff0000", "#ffff00", "#ffffff", "#a0a0a4"})
            EXPECT_NE(color, QLatin1String(reserved));
    }
    EXPECT_EQ(c.getVehicleDiyColorByRoutingId(99), QStringLiteral("#010101"));
    // Id 1 was never given to the generator. Asking for it returns an empty string and does not
    // create a colour on the fly.
    EXPECT_EQ(c.getVehicleDiyColorByRoutingId(1), QString());

    // A second object with the ids 1, 2, 3 has to give its first id the colour that 5 got and its
    // third the colour that 7 got. Colours thus follow the position in the list, not the id, and
    // the extra entry for 99 in the first object does not shift them.
    NetDisplayConfig other;
    other.generateVehicleDiyColorByRoutingIds({1, 2, 3});
    EXPECT_EQ(other.getVehicleDiyColorByRoutingId(1), first.at(0));
    EXPECT_EQ(other.getVehicleDiyColorByRoutingId(3), first.at(2));
}

TEST(DisplayJson, FreshExportHasTheDocumentedMembers)
{
    NetDisplayConfig c;
    c.init();
    const QJsonObject obj = c.exportJsonObj();
    // The count equals the number of rows in kMemberCases. A new persisted setting needs this
    // number raised and a row added there, otherwise its mapping goes unchecked.
    EXPECT_EQ(obj.size(), 72);
    // Maps are exported as strings holding compact JSON, not as nested objects, and the parser
    // expects the same form.
    EXPECT_TRUE(obj.value(QStringLiteral("linkLimitSpeedColorObj")).isString());
    const QString limitText = obj.value(QStringLiteral("linkLimitSpeedColorObj")).toString();
    EXPECT_FALSE(limitText.contains(QLatin1Char(' ')));
    EXPECT_FALSE(limitText.contains(QLatin1Char('\n')));
    // QJsonObject sorts its keys as text. Here that agrees with numeric order because the keys
    // after 0 all have two digits; with a key such as 5 the order would differ.
    EXPECT_EQ(nested(obj, "linkLimitSpeedColorObj").keys(),
              QStringList({QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("30"),
                           QStringLiteral("40")}));
    const QJsonObject widths = nested(obj, "linkTypeWidthObj");
    // The size check and the loop work together: ten entries, and each of the ten words found,
    // leave no room for an unexpected key.
    EXPECT_EQ(widths.size(), 10);
    for (const char* word : kRoadTypes)
        EXPECT_EQ(widths.value(QStringLiteral("mLink_DiyWidth_LinkType_") + QString::fromUtf8(word)).toDouble(), 3.5)
            << word;
    EXPECT_EQ(nested(obj, "linkTypeColorObj").value(QStringLiteral("mLink_DiyColor_LinkType_城市支路")).toString(),
              QStringLiteral("#909fa2"));
    EXPECT_EQ(obj.value(QStringLiteral("mLink_Id_FontSize")).toInt(), 5);
    EXPECT_EQ(obj.value(QStringLiteral("mVehicle_DiyColor_CurrRule")).toString(), QStringLiteral("按车辆类型"));
    EXPECT_EQ(obj.value(QStringLiteral("mVertex_Radius")).toDouble(), 0.6);
    // The default of true makes this check strict: a member that is missing or not a bool would
    // read as true and fail.
    EXPECT_FALSE(obj.value(QStringLiteral("mbVehicle_Simu_Interaction_DispOrNot")).toBool(true));
    // The scale is part of the view and has a column of its own in the stored row, and simuRunning
    // is run state. Neither may slip into the object.
    EXPECT_FALSE(obj.contains(QStringLiteral("scale")));
    EXPECT_FALSE(obj.contains(QStringLiteral("simuRunning")));
}

// One setting changed and the JSON member that must carry it.
struct MemberCase
{
    // The name must match the exported member exactly, since the test compares it with the key
    // that changed.
    const char* member;
    // A plain function pointer is enough because the lambdas below capture nothing, and it keeps
    // the struct a simple aggregate that can be listed in a constant table.
    void (*change)(NetDisplayConfig&);
};

// Shows the member name as the parameter, so a failure points straight at the row of the table.
void PrintTo(const MemberCase& c, std::ostream* os)
{
    *os << c.member;
}

// Each change must move exactly one setting off its init() value. Flags are negated, font sizes go
// up by one, ramps gain a breakpoint at 77, and type maps change a known word because the parser
// drops unknown ones. Rule members also take #abcdef: the test needs a different string, not a
// valid rule.
const MemberCase kMemberCases[] = {
    {"mbLink_HideOrNot", [](NetDisplayConfig& c) { c.link.hidden = !c.link.hidden; }},
    {"mbLink_Id_DispOrNot", [](NetDisplayConfig& c) { c.link.id.shown = !c.link.id.shown; }},
    {"mLink_Id_FontSize", [](NetDisplayConfig& c) { c.link.id.fontSize += 1; }},
    {"mLink_Id_Color", [](NetDisplayConfig& c) { c.link.id.color = QStringLiteral("#abcdef"); }},
    {"mbLink_Name_DispOrNot", [](NetDisplayConfig& c) { c.link.name.shown = !c.link.name.shown; }},
    {"mLink_Name_FontSize", [](NetDisplayConfig& c) { c.link.name.fontSize += 1; }},
    {"mLink_Name_Color", [](NetDisplayConfig& c) { c.link.name.color = QStringLiteral("#abcdef"); }},
    {"mbLane_MidLine_DispOrNot", [](NetDisplayConfig& c) { c.link.laneMidLines = !c.link.laneMidLines; }},
    {"mbLink_StopLine_DispOrNot", [](NetDisplayConfig& c) { c.link.stopLines = !c.link.stopLines; }},
    {"mbLink_SideLine_DispOrNot", [](NetDisplayConfig& c) { c.link.sideLines = !c.link.sideLines; }},
    {"mbLink_MidLine_DispOrNot", [](NetDisplayConfig& c) { c.link.midLines = !c.link.midLines; }},
    {"mbLane_Virtual_DispOrNot", [](NetDisplayConfig& c) { c.link.virtualLanes = !c.link.virtualLanes; }},
    {"mbLane_Arrow_DispOrNot", [](NetDisplayConfig& c) { c.link.laneArrows = !c.link.laneArrows; }},
    {"mbLink_DiyColor_DispOrNot", [](NetDisplayConfig& c) { c.link.custom.colorShown = !c.link.custom.colorShown; }},
    {"mbLink_DiyWidth_DispOrNot", [](NetDisplayConfig& c) { c.link.custom.widthShown = !c.link.custom.widthShown; }},
    {"mLink_DiyColor_CurrRule", [](NetDisplayConfig& c) { c.link.custom.colorRule = QStringLiteral("#abcdef"); }},
    {"mLink_DiyWidth_CurrRule", [](NetDisplayConfig& c) { c.link.custom.widthRule = QStringLiteral("#abcdef"); }},
    {"mbLink_DiyColor_LimitSpeed_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         c.link.custom.limitSpeedColorsInterpolated = !c.link.custom.limitSpeedColorsInterpolated;
     }},
    {"mbLink_DiyWidth_LimitSpeed_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         c.link.custom.limitSpeedWidthsInterpolated = !c.link.custom.limitSpeedWidthsInterpolated;
     }},
    {"mbLink_DiyColor_AvgSpeed_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         c.link.custom.averageSpeedColorsInterpolated = !c.link.custom.averageSpeedColorsInterpolated;
     }},
    {"mbLink_DiyColor_QueueLength_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         c.link.custom.queueLengthColorsInterpolated = !c.link.custom.queueLengthColorsInterpolated;
     }},
    {"linkTypeColorObj",
     [](NetDisplayConfig& c) { c.link.custom.typeColors[QStringLiteral("匝道")] = QStringLiteral("#abcdef"); }},
    {"linkTypeWidthObj", [](NetDisplayConfig& c) { c.link.custom.typeWidths[QStringLiteral("匝道")] = 1.25; }},
    {"linkLimitSpeedColorObj",
     [](NetDisplayConfig& c) { c.link.custom.limitSpeedColors.insert(77, QStringLiteral("#abcdef")); }},
    {"linkLimitSpeedWidthObj", [](NetDisplayConfig& c) { c.link.custom.limitSpeedWidths.insert(77, 1.25); }},
    {"linkAvgSpeedColorObj",
     [](NetDisplayConfig& c) { c.link.custom.averageSpeedColors.insert(77, QStringLiteral("#abcdef")); }},
    {"linkQueueLengthColorObj",
     [](NetDisplayConfig& c) { c.link.custom.queueLengthColors.insert(77, QStringLiteral("#abcdef")); }},
    {"mbConn_Id_DispOrNot", [](NetDisplayConfig& c) { c.connector.id.shown = !c.connector.id.shown; }},
    {"mConn_Id_FontSize", [](NetDisplayConfig& c) { c.connector.id.fontSize += 1; }},
    {"mConn_Id_Color", [](NetDisplayConfig& c) { c.connector.id.color = QStringLiteral("#abcdef"); }},
    {"mbConn_Name_DispOrNot", [](NetDisplayConfig& c) { c.connector.name.shown = !c.connector.name.shown; }},
    {"mConn_Name_FontSize", [](NetDisplayConfig& c) { c.connector.name.fontSize += 1; }},
    {"mConn_Name_Color", [](NetDisplayConfig& c) { c.connector.name.color = QStringLiteral("#abcdef"); }},
    {"mbConn_HideOrNot", [](NetDisplayConfig& c) { c.connector.hidden = !c.connector.hidden; }},
    {"mbConn_MidLine_DispOrNot", [](NetDisplayConfig& c) { c.connector.midLines = !c.connector.midLines; }},
    {"mbConn_DiyColor_DispOrNot",
     [](NetDisplayConfig& c) { c.connector.custom.colorShown = !c.connector.custom.colorShown; }},
    {"mbConn_DiyWidth_DispOrNot",
     [](NetDisplayConfig& c) { c.connector.custom.widthShown = !c.connector.custom.widthShown; }},
    {"mConn_DiyColor_CurrRule", [](NetDisplayConfig& c) { c.connector.custom.colorRule = QStringLiteral("#abcdef"); }},
    {"mConn_DiyWidth_CurrRule", [](NetDisplayConfig& c) { c.connector.custom.widthRule = QStringLiteral("#abcdef"); }},
    {"mbConn_DiyColor_LimitSpeed_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         // The connector rows repeat the link rows on connector.custom. A connector member wired
         // to link.custom would export the same value before and after the change, and the list of
         // changed members would come out empty.
         c.connector.custom.limitSpeedColorsInterpolated = !c.connector.custom.limitSpeedColorsInterpolated;
     }},
    {"mbConn_DiyWidth_LimitSpeed_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         c.connector.custom.limitSpeedWidthsInterpolated = !c.connector.custom.limitSpeedWidthsInterpolated;
     }},
    {"mbConn_DiyColor_AvgSpeed_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         c.connector.custom.averageSpeedColorsInterpolated = !c.connector.custom.averageSpeedColorsInterpolated;
     }},
    {"mbConn_DiyColor_QueueLength_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) {
         c.connector.custom.queueLengthColorsInterpolated = !c.connector.custom.queueLengthColorsInterpolated;
     }},
    {"connTypeColorObj",
     [](NetDisplayConfig& c) { c.connector.custom.typeColors[QStringLiteral("匝道")] = QStringLiteral("#abcdef"); }},
    {"connTypeWidthObj", [](NetDisplayConfig& c) { c.connector.custom.typeWidths[QStringLiteral("匝道")] = 1.25; }},
    {"connLimitSpeedColorObj",
     [](NetDisplayConfig& c) { c.connector.custom.limitSpeedColors.insert(77, QStringLiteral("#abcdef")); }},
    {"connLimitSpeedWidthObj", [](NetDisplayConfig& c) { c.connector.custom.limitSpeedWidths.insert(77, 1.25); }},
    {"connAvgSpeedColorObj",
     [](NetDisplayConfig& c) { c.connector.custom.averageSpeedColors.insert(77, QStringLiteral("#abcdef")); }},
    {"connQueueLengthColorObj",
     [](NetDisplayConfig& c) { c.connector.custom.queueLengthColors.insert(77, QStringLiteral("#abcdef")); }},
    {"mbVehicle_HideOrNot", [](NetDisplayConfig& c) { c.vehicle.hidden = !c.vehicle.hidden; }},
    {"mbVehicle_Id_DispOrNot", [](NetDisplayConfig& c) { c.vehicle.id.shown = !c.vehicle.id.shown; }},
    {"mVehicle_Id_FontSize", [](NetDisplayConfig& c) { c.vehicle.id.fontSize += 1; }},
    {"mVehicle_Id_Color", [](NetDisplayConfig& c) { c.vehicle.id.color = QStringLiteral("#abcdef"); }},
    {"mbVehicle_DiyColor_DispOrNot", [](NetDisplayConfig& c) { c.vehicle.colorShown = !c.vehicle.colorShown; }},
    {"mVehicle_DiyColor_CurrRule", [](NetDisplayConfig& c) { c.vehicle.colorRule = QStringLiteral("#abcdef"); }},
    {"mbVehicle_DiyColor_Speed_Interpolation_DispOrNot",
     [](NetDisplayConfig& c) { c.vehicle.speedColorsInterpolated = !c.vehicle.speedColorsInterpolated; }},
    {"vehicleTypeColorObj",
     [](NetDisplayConfig& c) { c.vehicle.typeColors[QStringLiteral("小客车")] = QStringLiteral("#abcdef"); }},
    {"vehicleSpeedColorObj", [](NetDisplayConfig& c) { c.vehicle.speedColors.insert(77, QStringLiteral("#abcdef")); }},
    {"mVertex_Radius", [](NetDisplayConfig& c) { c.facilities.vertexRadius += 0.5; }},
    {"mbSL_Id_DispOrNot", [](NetDisplayConfig& c) { c.facilities.signalLampIds = !c.facilities.signalLampIds; }},
    {"mbSL_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.signalLamps = !c.facilities.signalLamps; }},
    {"mbRS_Simu_DispOrNot",
     [](NetDisplayConfig& c) { c.facilities.reducedSpeedAreas = !c.facilities.reducedSpeedAreas; }},
    {"mbDC_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.dataCollectors = !c.facilities.dataCollectors; }},
    {"mbQC_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.queueCounters = !c.facilities.queueCounters; }},
    {"mbTC_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.travelDetectors = !c.facilities.travelDetectors; }},
    {"mbBusS_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.busStations = !c.facilities.busStations; }},
    {"mbBusLane_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.busLanes = !c.facilities.busLanes; }},
    {"mbTollLane_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.tollLanes = !c.facilities.tollLanes; }},
    {"mbTollLaneLab_Simu_DispOrNot",
     [](NetDisplayConfig& c) { c.facilities.tollLaneLabels = !c.facilities.tollLaneLabels; }},
    {"mbTollPoint_Simu_DispOrNot", [](NetDisplayConfig& c) { c.facilities.tollPoints = !c.facilities.tollPoints; }},
    {"mbRoadWorkZoneLogo_DispOrNot",
     [](NetDisplayConfig& c) { c.facilities.roadWorkZoneSigns = !c.facilities.roadWorkZoneSigns; }},
    {"mbVehicle_Simu_Interaction_DispOrNot",
     [](NetDisplayConfig& c) { c.vehicleInteractionShown.store(!c.vehicleInteractionShown.load()); }},
};

// WithVehicleTypes already derives from a test class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second test base.
class DisplayMember : public WithVehicleTypes, public ::testing::WithParamInterface<MemberCase>
{};

// Each setting is written under its own member and nowhere else, and read back from it into
// the same setting: a setting mapped to a neighbour's member fails here.
TEST_P(DisplayMember, EachSettingHasItsOwnMember)
{
    NetDisplayConfig c;
    c.init();
    // Both types of the table get a colour up front, because parsing fills in white for a known
    // type without one. With a type left out, the reread object would gain an entry and the final
    // comparison would fail.
    c.vehicle.typeColors = {{QStringLiteral("小客车"), QStringLiteral("#000000")},
                            {QStringLiteral("公交车"), QStringLiteral("#000000")}};
    const QJsonObject before = c.exportJsonObj();
    GetParam().change(c);
    const QJsonObject after = c.exportJsonObj();
    QStringList changed;
    // Walks the members of the second export and notes those whose value differs. A change inside
    // a map shows up as a change of the outer string member, so maps need no special treatment.
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    EXPECT_EQ(changed, QStringList{QLatin1String(GetParam().member)});
    // The loop cannot see a member that vanished from the second export. Comparing the key lists
    // closes that gap.
    EXPECT_EQ(after.keys(), before.keys());

    NetDisplayConfig reread;
    reread.init();
    reread.parseJsonObj(after);
    // Comparing whole objects also catches a value that was read into the wrong setting, since
    // that setting would then be exported changed.
    EXPECT_EQ(reread.exportJsonObj(), after);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayMember, ::testing::ValuesIn(kMemberCases));

TEST(DisplayJson, BreakpointsUseShortestGeneralNotation)
{
    // No init() here: the ramp is assigned by hand, and the other settings do not matter for this
    // check.
    NetDisplayConfig c;
    c.link.custom.queueLengthColors = {
        {0, QStringLiteral("#000000")}, {0.5, QStringLiteral("#111111")}, {1234567, QStringLiteral("#222222")}};
    const QStringList keys = nested(c.exportJsonObj(), "linkQueueLengthColorObj").keys();
    EXPECT_TRUE(keys.contains(QStringLiteral("0")));
    EXPECT_TRUE(keys.contains(QStringLiteral("0.5")));
    // Keys are written with six significant digits, so 1234567 becomes 1.23457e+06, which reads
    // back as 1234570. Whole numbers carry no decimal point, hence 0 and not 0.0.
    EXPECT_TRUE(keys.contains(QStringLiteral("1.23457e+06")));
}

TEST_F(WithVehicleTypes, ExportThenParseRoundTrip)
{
    NetDisplayConfig source;
    source.init();
    // The values cover each kind of field, namely flag, integer, number, text, type map and ramp,
    // spread over links, connectors, vehicles and facilities.
    source.link.hidden = true;
    source.link.id.fontSize = 9;
    source.link.name.color = QStringLiteral("#123abc");
    source.connector.custom.colorRule = QStringLiteral("按道路限速");
    source.facilities.vertexRadius = 1.25;
    source.vehicleInteractionShown = true;
    source.facilities.tollPoints = false;
    source.link.custom.typeColors[QStringLiteral("匝道")] = QStringLiteral("#010203");
    source.connector.custom.typeWidths[QStringLiteral("人行道")] = 1.5;
    // The ramps get fewer breakpoints than the defaults, and at other positions. If parsing merged
    // instead of replacing, default entries would remain in the target and the map comparisons
    // would fail.
    source.link.custom.limitSpeedColors = {{5, QStringLiteral("#aaaaaa")}, {60, QStringLiteral("#bbbbbb")}};
    source.link.custom.limitSpeedWidths = {{10, 2.0}};
    source.vehicle.speedColors = {{0.5, QStringLiteral("#cccccc")}};
    source.connector.custom.queueLengthColors = {{3, QStringLiteral("#dddddd")}};
    // These are exactly the two types of the table. Parsing rebuilds this map from the table, so a
    // name outside it would not come back.
    source.vehicle.typeColors = {{QStringLiteral("小客车"), QStringLiteral("#00ff00")},
                                 {QStringLiteral("公交车"), QStringLiteral("#0000ff")}};
    // Not persisted:
    source.centerPos = QPointF(3, 4);
    source.routingColors.insert(1, QStringLiteral("#eeeeee"));

    NetDisplayConfig target;
    // The target starts with the default maps, so equality afterwards shows that parsing both
    // brought the new values in and took the old breakpoints out.
    target.init();
    target.parseJsonObj(source.exportJsonObj());
    EXPECT_TRUE(target.link.hidden);
    EXPECT_EQ(target.link.id.fontSize, 9);
    EXPECT_EQ(target.link.name.color, QStringLiteral("#123abc"));
    EXPECT_EQ(target.connector.custom.colorRule, QStringLiteral("按道路限速"));
    EXPECT_DOUBLE_EQ(target.facilities.vertexRadius, 1.25);
    EXPECT_TRUE(target.vehicleInteractionShown.load());
    EXPECT_FALSE(target.facilities.tollPoints);
    EXPECT_EQ(target.link.custom.typeColors, source.link.custom.typeColors);
    EXPECT_EQ(target.connector.custom.typeWidths, source.connector.custom.typeWidths);
    EXPECT_EQ(target.link.custom.limitSpeedColors, source.link.custom.limitSpeedColors);
    EXPECT_EQ(target.link.custom.limitSpeedWidths, source.link.custom.limitSpeedWidths);
    EXPECT_EQ(target.vehicle.speedColors, source.vehicle.speedColors);
    EXPECT_EQ(target.connector.custom.queueLengthColors, source.connector.custom.queueLengthColors);
    EXPECT_EQ(target.vehicle.typeColors, source.vehicle.typeColors);
    // The centre and the route colours are not part of the JSON object, so the target keeps its
    // own: the origin and an empty map.
    EXPECT_EQ(target.centerPos, QPointF(0, 0));
    EXPECT_TRUE(target.routingColors.isEmpty());
    // Exporting the parsed instance gives the same object.
    EXPECT_EQ(target.exportJsonObj(), source.exportJsonObj());
}

struct FallbackCase
{
    const char* member;
    QJsonValue value;
};

// The member name alone is not unique, as mLink_Id_FontSize appears twice, so the JSON type is
// added as its enum number: 2 for the number 5.5 and 3 for the string.
void PrintTo(const FallbackCase& c, std::ostream* os)
{
    *os << c.member << "_" << static_cast<int>(c.value.type());
}

class DisplayWrongType : public kovatest::TestWithParam<FallbackCase>
{};

// A member of the wrong type gives its field type's fall-back: false, 0 or "".
TEST_P(DisplayWrongType, FallsBack)
{
    // Starting from init() matters: a font size of 5, for example, has to drop to 0, so a parser
    // that just ignored the bad value would be caught.
    NetDisplayConfig c;
    c.init();
    c.parseJsonObj(QJsonObject{{QLatin1String(GetParam().member), GetParam().value}});
    const QJsonObject back = c.exportJsonObj();
    const QJsonValue v = back.value(QLatin1String(GetParam().member));
    // The export writes each setting in its own type, so the type found here tells which fall-back
    // to expect, and the table needs no column for it.
    if (v.isBool())
        EXPECT_FALSE(v.toBool());
    else if (v.isDouble())
        EXPECT_EQ(v.toDouble(), 0.0);
    else
        EXPECT_EQ(v.toString(), QString());
}

// Values are not converted, even when they look close: the text 5 is no integer, the number 1 is
// no bool, and 16777215 is no colour text. The number 5.5 gives 0 as well, because an integer
// field takes whole numbers and does not round.
INSTANTIATE_TEST_SUITE_P(Table, DisplayWrongType,
                         ::testing::Values(FallbackCase{"mLink_Id_FontSize", QJsonValue(5.5)},
                                           FallbackCase{"mLink_Id_FontSize", QJsonValue(QStringLiteral("5"))},
                                           FallbackCase{"mConn_Name_FontSize", QJsonValue(true)},
                                           FallbackCase{"mbLink_Id_DispOrNot", QJsonValue(1)},
                                           FallbackCase{"mbSL_Simu_DispOrNot", QJsonValue(QStringLiteral("true"))},
                                           FallbackCase{"mbVehicle_Simu_Interaction_DispOrNot",
                                                        QJsonValue(QJsonArray{true})},
                                           FallbackCase{"mLink_Id_Color", QJsonValue(16777215)},
                                           FallbackCase{"mLink_DiyColor_CurrRule", QJsonValue(QJsonValue::Null)},
                                           FallbackCase{"mVertex_Radius", QJsonValue(QStringLiteral("0.6"))}));

TEST(DisplayJson, AbsentMembersLeaveFieldsAlone)
{
    NetDisplayConfig c;
    c.init();
    // The font size of 11 is neither the default 5 nor the fall-back 0, so a parser that reset or
    // cleared absent members would show. The hidden id differs from its default of true in the
    // same way.
    c.link.id.fontSize = 11;
    c.link.id.shown = false;
    // Parsing is a merge over the present state: the object names one member, and just that
    // setting may move.
    c.parseJsonObj(QJsonObject{{QStringLiteral("mLink_Name_FontSize"), 7}});
    EXPECT_EQ(c.link.id.fontSize, 11);
    EXPECT_FALSE(c.link.id.shown);
    EXPECT_EQ(c.link.name.fontSize, 7);
}

TEST(DisplayJson, RampsAreReplacedOnlyByNonEmptyObjects)
{
    NetDisplayConfig c;
    c.init();
    // The five members take different paths: a usable ramp, an empty object, text that is not
    // JSON, a width ramp with a bad key and a bad value, and a colour given as a number.
    c.parseJsonObj(QJsonObject{
        {QStringLiteral("linkLimitSpeedColorObj"),
         compact(QJsonObject{{QStringLiteral("60"), QStringLiteral("#ff00ff")}})},
        {QStringLiteral("linkAvgSpeedColorObj"), compact(QJsonObject{})},
        {QStringLiteral("linkQueueLengthColorObj"), QStringLiteral("not json")},
        {QStringLiteral("linkLimitSpeedWidthObj"),
         compact(QJsonObject{{QStringLiteral("abc"), 2.5}, {QStringLiteral("30"), QStringLiteral("wide")}})},
        {QStringLiteral("vehicleSpeedColorObj"), compact(QJsonObject{{QStringLiteral("10"), 42}})}});
    // A single valid breakpoint replaces all five defaults. The extra parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(c.link.custom.limitSpeedColors, (QMap<double, QString>{{60, QStringLiteral("#ff00ff")}}));
    // An empty object and unreadable text both count as no ramp, so the five default breakpoints
    // stay.
    EXPECT_EQ(c.link.custom.averageSpeedColors.size(), 5);
    EXPECT_EQ(c.link.custom.queueLengthColors.size(), 5);
    // Bad entries are converted, not skipped: the key abc becomes breakpoint 0 and keeps its width
    // 2.5, while the text wide at 30 becomes width 0.0. One line down, the number 42 leaves an
    // empty colour at breakpoint 10.
    EXPECT_EQ(c.link.custom.limitSpeedWidths, (QMap<double, double>{{0, 2.5}, {30, 0.0}}));
    EXPECT_EQ(c.vehicle.speedColors, (QMap<double, QString>{{10, QString()}}));
}

TEST(DisplayJson, TypeMembersOnlyForKnownTypesAndNestedObjectsAreEmpty)
{
    NetDisplayConfig c;
    c.init();
    // 山路 is no known road type, and the known type 匝道 gets a number where a colour text belongs.
    // The two cases must end differently: the first is dropped, the second is stored as an empty
    // colour.
    QJsonObject colors{{QStringLiteral("mLink_DiyColor_LinkType_山路"), QStringLiteral("#111111")},
                       {QStringLiteral("mLink_DiyColor_LinkType_匝道"), 7}};
    QJsonObject widths{{QStringLiteral("mLink_DiyWidth_LinkType_人行道"), 2.0},
                       {QStringLiteral("mLink_DiyWidth_LinkType_山路"), 9.0}};
    c.parseJsonObj(
        QJsonObject{{QStringLiteral("linkTypeColorObj"), compact(colors)},
                    {QStringLiteral("linkTypeWidthObj"), compact(widths)},
                    // a nested JSON object instead of a string counts as empty
                    {QStringLiteral("connTypeColorObj"),
                     QJsonObject{{QStringLiteral("mConn_DiyColor_ConnType_匝道"), QStringLiteral("#222222")}}}});
    EXPECT_FALSE(c.link.custom.typeColors.contains(QStringLiteral("山路")));
    EXPECT_FALSE(c.link.custom.typeWidths.contains(QStringLiteral("山路")));
    EXPECT_EQ(c.link.custom.typeColors.value(QStringLiteral("匝道")), QString());
    EXPECT_DOUBLE_EQ(c.link.custom.typeWidths.value(QStringLiteral("人行道")), 2.0);
    // Still ten entries: the unknown word added none, and the bad value for 匝道 emptied that
    // entry's colour without removing it.
    EXPECT_EQ(c.link.custom.typeColors.size(), 10);
    // The connector map came as a real JSON object. Read as a string that gives empty text, so the
    // member counts as empty and the default colour stays, although the object inside held a valid
    // one.
    EXPECT_EQ(c.connector.custom.typeColors.value(QStringLiteral("匝道")), QStringLiteral("#3c4a4e"));
}

TEST_F(WithVehicleTypes, EveryKnownVehicleTypeGetsAColour)
{
    NetDisplayConfig c;
    c.init();
    // A name that is not in the vehicle-type table. It tells the two paths apart: it stays when
    // the member is absent and goes when the member is present.
    c.vehicle.typeColors.insert(QStringLiteral("旧类型"), QStringLiteral("#333333"));
    // Without the member: every type white, other entries stay.
    c.parseJsonObj(QJsonObject());
    EXPECT_EQ(c.vehicle.typeColors.value(QStringLiteral("小客车")), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(c.vehicle.typeColors.value(QStringLiteral("公交车")), QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(c.vehicle.typeColors.contains(QStringLiteral("旧类型")));
    // With members: the map is rebuilt from the table.
    const QJsonObject colors{{QStringLiteral("mVehicle_DiyColor_VehicleType_公交车"), QStringLiteral("#0000ff")},
                             {QStringLiteral("mVehicle_DiyColor_VehicleType_飞船"), QStringLiteral("#ff00ff")}};
    // One known type is given a colour, the other is left out, and 飞船 is not in the table at all.
    c.parseJsonObj(QJsonObject{{QStringLiteral("vehicleTypeColorObj"), compact(colors)}});
    // Exactly two entries remain, one for each type in the table: 公交车 with the given blue and 小客车
    // filled in with white. Both 旧类型 from before and 飞船 from the text are gone.
    EXPECT_EQ(c.vehicle.typeColors.size(), 2);
    EXPECT_EQ(c.vehicle.typeColors.value(QStringLiteral("公交车")), QStringLiteral("#0000ff"));
    EXPECT_EQ(c.vehicle.typeColors.value(QStringLiteral("小客车")), QStringLiteral("#FFFFFF"));
}

TEST(DisplayCopy, TakesPersistedFieldsAndViewButNotRunState)
{
    NetDisplayConfig a;
    a.init();
    a.centerPos = QPointF(5, 6);
    a.scale = 2.5;
    a.facilities.busStations = false;
    a.vehicleInteractionShown = true;
    a.link.custom.limitSpeedColors = {{1, QStringLiteral("#000000")}};
    // From here on the source gets state that belongs to one running instance: the run flag, the
    // detail flag, route colours and live speeds. The copy must leave the target's own values for
    // these alone.
    a.simuRunning = true;
    a.detailVisible = false;
    a.routingColors.insert(3, QStringLiteral("#111111"));
    a.linkAvgSpeed.replace({{1, 2.0}});

    NetDisplayConfig b;
    // The target starts from known defaults, so a field that copy() passes over can be told from
    // one it has taken.
    b.init();
    b.copy(a);
    EXPECT_EQ(b.centerPos, QPointF(5, 6));
    EXPECT_EQ(b.scale, 2.5);
    EXPECT_FALSE(b.facilities.busStations);
    EXPECT_TRUE(b.vehicleInteractionShown.load());
    EXPECT_EQ(b.link.custom.limitSpeedColors.size(), 1);
    EXPECT_FALSE(b.simuRunning);
    EXPECT_TRUE(b.detailVisible);
    EXPECT_TRUE(b.routingColors.isEmpty());
    EXPECT_TRUE(b.linkAvgSpeed.snapshot().isEmpty());
    // The export covers the persisted settings, so this one comparison catches a persisted field
    // that copy() forgets, without listing them here. The view is not exported and is checked
    // separately above.
    EXPECT_EQ(b.exportJsonObj(), a.exportJsonObj());
}

// Gives each test an SQLite file with just the display table, so that reading a row can be tested
// without a full network file.
class DisplayStoredRow : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // The connection has a name of its own and so leaves Qt's default connection untouched.
        // TearDown has to remove it under the same name.
        mDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("display_row"));
        mDb.setDatabaseName(kovatest::tempRoot() + QStringLiteral("/display.db"));
        ASSERT_TRUE(mDb.open());
        QSqlQuery q(mDb);
        // The database file keeps its fixed name from one test to the next, so a table left by an
        // earlier test is dropped before the new one is created.
        ASSERT_TRUE(q.exec(QStringLiteral("drop table if exists NetDisplayConfig")));
        // The column order matters: the insert in the test below gives its values by position, as
        // background x and y, centre x and y, scale and then the object text.
        ASSERT_TRUE(q.exec(QStringLiteral("create table NetDisplayConfig (backgroundmapposx Numeric, "
                                          "backgroundmapposy Numeric, centerx Numeric, centery Numeric, "
                                          "scale Numeric, otherAttrsJson Text)")));
    }
    void TearDown() override
    {
        // The order is needed by Qt: close the connection, let go of the member handle, then
        // remove the connection by name. Removing it while a handle or query is still alive makes
        // Qt warn that it is in use.
        mDb.close();
        mDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("display_row"));
    }
    QSqlDatabase mDb;
};

TEST_F(DisplayStoredRow, NoRowGivesTheDefaults)
{
    NetDisplayConfig c;
    // The centre and scale are set to odd values first, so the test shows that a read without a
    // row resets the object and does not merely leave it alone.
    c.centerPos = QPointF(9, 9);
    c.scale = 7;
    // A missing row counts as success, not as an error. The stores object is a temporary that
    // lives to the end of this expression, so the store it hands out is used within the same
    // expression.
    EXPECT_TRUE(NetworkStores(mDb, 0, NetworkFile::ofOpenNetwork().schemaVersion())
                    .settingsStore()
                    .selectNetDisplayConfig(c)
                    .recorded());
    EXPECT_EQ(c.centerPos, QPointF(0, 0));
    EXPECT_EQ(c.scale, 1.0);
    EXPECT_TRUE(c.link.id.shown);
}

TEST_F(DisplayStoredRow, RowGivesViewAndObject)
{
    NetDisplayConfig stored;
    stored.init();
    stored.link.id.fontSize = 12;
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("insert into NetDisplayConfig values (1.5, 2.5, 100, -50, 0.75, :json)"));
    // Binding the text avoids quoting the JSON by hand. The view values are literals, all exactly
    // representable in binary, so plain equality is enough below.
    q.bindValue(QStringLiteral(":json"), compact(stored.exportJsonObj()));
    ASSERT_TRUE(q.exec());

    NetDisplayConfig c;
    EXPECT_TRUE(NetworkStores(mDb, 0, NetworkFile::ofOpenNetwork().schemaVersion())
                    .settingsStore()
                    .selectNetDisplayConfig(c)
                    .recorded());
    EXPECT_EQ(c.backgroundMapPos, QPointF(1.5, 2.5));
    EXPECT_EQ(c.centerPos, QPointF(100, -50));
    EXPECT_EQ(c.scale, 0.75);
    EXPECT_EQ(c.link.id.fontSize, 12);

    // A damaged object text leaves the defaults of init().
    ASSERT_TRUE(q.exec(QStringLiteral("update NetDisplayConfig set otherAttrsJson = '{broken'")));
    // The same object is read into again while it still holds the font size 12. Getting 5 back
    // shows that the read starts with the defaults and does not keep what was there before.
    EXPECT_TRUE(NetworkStores(mDb, 0, NetworkFile::ofOpenNetwork().schemaVersion())
                    .settingsStore()
                    .selectNetDisplayConfig(c)
                    .recorded());
    EXPECT_EQ(c.link.id.fontSize, 5);
    // The view comes from columns of its own, so the scale in the row still counts although the
    // object text is damaged.
    EXPECT_EQ(c.scale, 0.75);
}

// Every stored setting away from its default, each to a value of its own, with run state that
// must stay out of the stored form.
void changeEverySetting(NetDisplayConfig& c)
{
    // init() comes first so that the type maps hold their ten entries; the edits below change one
    // entry in each. Ramps and vehicle colours are assigned whole instead and lose their defaults.
    c.init();
    c.link.hidden = true;
    c.link.id.shown = false;
    c.link.id.fontSize = 11;
    // The colours count upwards through the function, from #010101 to #151515, so a mixed-up pair
    // of settings shows in the stored text. The fixture files hold these same values, so changing
    // one here breaks the comparison with them.
    c.link.id.color = QStringLiteral("#010101");
    c.link.name.shown = true;
    c.link.name.fontSize = 12;
    c.link.name.color = QStringLiteral("#020202");
    c.link.laneMidLines = true;
    c.link.stopLines = false;
    c.link.sideLines = false;
    c.link.midLines = false;
    c.link.virtualLanes = true;
    c.link.laneArrows = false;
    c.link.custom.colorShown = true;
    c.link.custom.widthShown = true;
    c.link.custom.colorRule = QStringLiteral("按道路排队长度");
    c.link.custom.widthRule = QStringLiteral("按道路限速");
    c.link.custom.typeColors[QStringLiteral("匝道")] = QStringLiteral("#030303");
    c.link.custom.typeWidths[QStringLiteral("匝道")] = 2.25;
    // The breakpoint 62.5 brings a fraction into the stored keys, and further down 0.125 and
    // 1234567 do so for a small value and for the exponent form.
    c.link.custom.limitSpeedColors = {{5, QStringLiteral("#040404")}, {62.5, QStringLiteral("#050505")}};
    c.link.custom.limitSpeedColorsInterpolated = false;
    c.link.custom.limitSpeedWidths = {{7, 1.5}, {90, 4.75}};
    c.link.custom.limitSpeedWidthsInterpolated = false;
    c.link.custom.averageSpeedColors = {{8, QStringLiteral("#060606")}};
    c.link.custom.averageSpeedColorsInterpolated = false;
    c.link.custom.queueLengthColors = {{9, QStringLiteral("#070707")}, {1234567, QStringLiteral("#080808")}};
    c.link.custom.queueLengthColorsInterpolated = false;

    c.connector.hidden = true;
    c.connector.id.shown = false;
    c.connector.id.fontSize = 13;
    c.connector.id.color = QStringLiteral("#090909");
    c.connector.name.shown = true;
    c.connector.name.fontSize = 14;
    c.connector.name.color = QStringLiteral("#0a0a0a");
    c.connector.midLines = false;
    c.connector.custom.colorShown = true;
    c.connector.custom.widthShown = true;
    c.connector.custom.colorRule = QStringLiteral("按道路平均速度");
    c.connector.custom.widthRule = QStringLiteral("按道路限速");
    c.connector.custom.typeColors[QStringLiteral("人行道")] = QStringLiteral("#0b0b0b");
    c.connector.custom.typeWidths[QStringLiteral("人行道")] = 0.5;
    c.connector.custom.limitSpeedColors = {{10, QStringLiteral("#0c0c0c")}};
    c.connector.custom.limitSpeedColorsInterpolated = false;
    c.connector.custom.limitSpeedWidths = {{11, 2.5}};
    c.connector.custom.limitSpeedWidthsInterpolated = false;
    // The entries are listed out of order on purpose of the check's input alone: QMap sorts by
    // number and the JSON object sorts by key text, so the order written here has no effect on the
    // stored form.
    c.connector.custom.averageSpeedColors = {{12, QStringLiteral("#0d0d0d")}, {0.125, QStringLiteral("#0e0e0e")}};
    c.connector.custom.averageSpeedColorsInterpolated = false;
    c.connector.custom.queueLengthColors = {{13, QStringLiteral("#0f0f0f")}};
    c.connector.custom.queueLengthColorsInterpolated = false;

    c.vehicle.hidden = true;
    c.vehicle.id.shown = true;
    c.vehicle.id.fontSize = 3;
    c.vehicle.id.color = QStringLiteral("#101010");
    c.vehicle.colorShown = true;
    c.vehicle.colorRule = QStringLiteral("按车辆速度");
    // Only names from the WithVehicleTypes table come back when the row is read, so callers that
    // reread the settings need that fixture.
    c.vehicle.typeColors = {{QStringLiteral("小客车"), QStringLiteral("#111111")},
                            {QStringLiteral("公交车"), QStringLiteral("#121212")}};
    c.vehicle.speedColors = {{14, QStringLiteral("#131313")}, {70, QStringLiteral("#141414")}};
    c.vehicle.speedColorsInterpolated = false;

    c.facilities.vertexRadius = 1.75;
    c.facilities.signalLampIds = false;
    c.facilities.signalLamps = false;
    c.facilities.reducedSpeedAreas = false;
    c.facilities.dataCollectors = true;
    c.facilities.queueCounters = true;
    c.facilities.travelDetectors = true;
    c.facilities.busStations = false;
    c.facilities.busLanes = true;
    c.vehicleInteractionShown = true;
    c.facilities.tollLanes = false;
    c.facilities.tollLaneLabels = false;
    c.facilities.tollPoints = false;
    c.facilities.roadWorkZoneSigns = false;

    // Run state, never stored.
    c.simuRunning = true;
    c.detailVisible = false;
    c.routingColors.insert(4, QStringLiteral("#151515"));
    c.linkAvgSpeed.replace({{1, 30.0}});
    c.conQueueLength.replace({{2, 40.0}});
}

// A schema layout of the display row: one network per file (schema 5) or a row per network.
struct StoredLayout
{
    const char* name; // of the fixture file too
    // Decides both how the fixture builds its database and which store class it uses: above 5 the
    // V6 store, otherwise the V5 store.
    int schema;
    // The network whose row is written and read. The fixture adds this network to the database for
    // the newer layout, and the older layout runs with 0.
    long netId;
};

void PrintTo(const StoredLayout& layout, std::ostream* os)
{
    *os << layout.name;
}

class DisplayStoredForm : public WithVehicleTypes, public ::testing::WithParamInterface<StoredLayout>
{
protected:
    void SetUp() override
    {
        // This override hides the base version, so the vehicle types have to be filled in
        // explicitly. Without them the vehicle colours would not survive the reread.
        WithVehicleTypes::SetUp();
        if (GetParam().schema > 5) {
            mDb = dbv6test::createSqliteV6(QStringLiteral("display_form"));
            ASSERT_TRUE(mDb.isOpen());
            // The network is created before its display settings are saved, since this layout
            // keeps a row per network.
            dbv6test::addNetworks(mDb, {GetParam().netId});
            return;
        }
        // QFile::copy does not overwrite an existing file, so a fresh UUID in the name keeps
        // repeated runs from colliding.
        const QString path = kovatest::tempRoot() +
                             QStringLiteral("/display-form-%1.kova").arg(QUuid::createUuid().toString(QUuid::Id128));
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/Resources/EmptyNet/EmptyNet/EmptyNet_V4_V2.1.1"), path));
        // A file copied out of Qt resources is read-only. Without write permission SQLite could
        // open it but the save would fail.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        mDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("display_form"));
        mDb.setDatabaseName(path);
        ASSERT_TRUE(mDb.open());
    }
    void TearDown() override
    {
        // Both branches of SetUp use the same connection name, so one clean-up serves both. The
        // handle is dropped before the connection is removed, and the base fixture is taken down
        // last.
        mDb.close();
        mDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("display_form"));
        WithVehicleTypes::TearDown();
    }
    // Builds a new store on each call, so the save, the read and the second save share nothing but
    // the database. A value kept in a store object cannot hide a fault in what was written.
    std::unique_ptr<SettingsStore> store()
    {
        const StoredLayout& layout = GetParam();
        if (layout.schema > 5)
            return std::make_unique<SettingsStoreV6>(mDb, layout.netId, layout.schema);
        return std::make_unique<SettingsStoreV5>(mDb, layout.netId, layout.schema);
    }
    // The stored rows, one line per column in the table's order.
    QString storedRows()
    {
        // Reads the table directly and not through the store, so the check sees the raw columns. A
        // line looks like scale=0.75. All rows are collected, so a second row left by a repeated
        // save would show as well.
        QSqlQuery q(mDb);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(q.exec(QStringLiteral("select * from NetDisplayConfig")));
        QString text;
        while (q.next()) {
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i)
                text += record.fieldName(i) + QLatin1Char('=') + record.value(i).toString() + QLatin1Char('\n');
        }
        return text;
    }
    QSqlDatabase mDb;
};

// Loads the expected text for a layout. The file is opened without text mode, so line ends are not
// translated and must be plain line feeds to match storedRows(). If it cannot be opened, the test
// fails and the text is empty.
QString storedFormFixture(const char* name)
{
    QFile file(kovatest::fixturesDir() + QStringLiteral("/display/") + QLatin1String(name) + QStringLiteral(".txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// What files written by earlier versions hold: the row of the display settings, its JSON
// object included, byte for byte, and the same row again after reading it back and saving.
TEST_P(DisplayStoredForm, RowsMatchTheFormEarlierVersionsWrote)
{
    NetDisplayConfig display;
    changeEverySetting(display);
    // The points are the background position and the centre, in that order. Their values, like the
    // scale, are exact in binary, so their text form is short and stable.
    ASSERT_TRUE(
        store()->saveNetDisplayConfig(display, QPointF(1.5, -2.25), QPointF(300, 400.125), 0.75, true).recorded());
    // Both sides become std::string so that GoogleTest prints a mismatch as readable text.
    const std::string expected = storedFormFixture(GetParam().name).toStdString();
    EXPECT_EQ(storedRows().toStdString(), expected);

    NetDisplayConfig reread;
    ASSERT_TRUE(store()->selectNetDisplayConfig(reread).recorded());
    // The exports are compared, not the maps, because the breakpoint 1234567 comes back as
    // 1234570. Both are written as 1.23457e+06, so the text agrees.
    EXPECT_EQ(reread.exportJsonObj(), display.exportJsonObj());
    // The second save takes its view from the object just read, so an error in reading the
    // position or scale columns would change the row and fail the last comparison.
    ASSERT_TRUE(store()
                    ->saveNetDisplayConfig(reread, reread.backgroundMapPos, reread.centerPos, reread.scale, true)
                    .recorded());
    EXPECT_EQ(storedRows().toStdString(), expected);
}

// The names pick the fixture files schema5.txt and schema6.txt. A new layout needs a row here, a
// file of that name, and a store class for its schema number in store().
INSTANTIATE_TEST_SUITE_P(Layouts, DisplayStoredForm,
                         ::testing::Values(StoredLayout{"schema5", 5, 0}, StoredLayout{"schema6", 6, 3}));

} // namespace
