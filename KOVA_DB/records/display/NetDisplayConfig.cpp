/*
 * Holds a network's display settings, turns breakpoint tables into colours and widths, and moves
 * the settings to and from a JSON object. One visitor pairs the plain fields with their member
 * names and serves both directions, while ramps and type tables travel as nested objects written
 * as text. Live speeds and queue lengths sit in tables with their own locks, filled separately
 * from the settings. The live colour rules in force are published as an atomic bit mask, which
 * init(), copy() and parseJsonObj() renew as their last step.
 */
#include "NetDisplayConfig.h"

#include <QColor>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cmath>
#include <limits>
#include <mutex>
#include <random>

#include "DbWords.h"
#include "SpecialWords.h"
#include "VehicleType.h"

namespace {
// Member conversions of the JSON object: a member of the wrong type gives the
// fall-back value of its field type.
bool ndcJsonBool(const QJsonValue& v)
{
    return v.isBool() ? v.toBool() : false;
}

// JSON numbers are doubles, so the value must be whole and within int range: 5.0 gives 5, while
// 5.5 and 3e9 give 0. The test comes before the cast because converting an out-of-range double to
// int is undefined.
int ndcJsonInt(const QJsonValue& v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(d);
}

QString ndcJsonString(const QJsonValue& v)
{
    return v.isString() ? v.toString() : QString();
}

double ndcJsonDouble(const QJsonValue& v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

// A serialised member: a string holding a compact JSON object; anything else is empty.
QJsonObject ndcNestedObject(const QJsonObject& obj, const QString& member)
{
    const QJsonValue v = obj.value(member);
    // A missing member reads as undefined, which is no string either, so absent and malformed
    // members both end as an empty object.
    if (!v.isString())
        return QJsonObject();
    const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString ndcCompact(const QJsonObject& obj)
{
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
}

// Breakpoints as text: shortest general notation, at most six significant digits.
QString ndcBreakpointKey(double breakpoint)
{
    // 15 becomes "15" and 1234567 becomes "1.23457e+06". Breakpoints that agree to six digits
    // share one key, and the larger one, inserted later, is kept.
    return QString::number(breakpoint, 'g', 6);
}

double ndcBreakpointFromKey(const QString& key)
{
    bool ok = false;
    // Both this conversion and QString::number() use the C locale, so the keys do not depend on
    // the user's decimal sign. Text that is no number counts as breakpoint 0.
    const double d = key.toDouble(&ok);
    return ok ? d : 0.0;
}

QJsonObject ndcColorRampObj(const QMap<double, QString>& ramp)
{
    // The object sorts its keys as text, with "15" before "5"; numeric order returns when the keys
    // go back into a QMap.
    QJsonObject o;
    for (auto it = ramp.constBegin(); it != ramp.constEnd(); ++it)
        o.insert(ndcBreakpointKey(it.key()), it.value());
    return o;
}

QJsonObject ndcNumberRampObj(const QMap<double, double>& ramp)
{
    QJsonObject o;
    for (auto it = ramp.constBegin(); it != ramp.constEnd(); ++it)
        o.insert(ndcBreakpointKey(it.key()), it.value());
    return o;
}

void ndcParseColorRamp(const QJsonObject& o, QMap<double, QString>& ramp)
{
    // An absent, unreadable or empty object keeps the present ramp, so incomplete input cannot
    // wipe the defaults. Otherwise the object replaces the ramp whole, because merging would mix
    // old breakpoints with new ones.
    if (o.isEmpty())
        return;
    ramp.clear();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        ramp.insert(ndcBreakpointFromKey(it.key()), ndcJsonString(it.value()));
}

void ndcParseNumberRamp(const QJsonObject& o, QMap<double, double>& ramp)
{
    // Follows the same rule as the colour ramp: nothing to read means nothing changes.
    if (o.isEmpty())
        return;
    ramp.clear();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        ramp.insert(ndcBreakpointFromKey(it.key()), ndcJsonDouble(it.value()));
}

// Type colours and widths: one member per key of the colour map, prefixed.
void ndcTypeObjs(const QMap<QString, QString>& colors, const QMap<QString, double>& widths, const QString& colorPrefix,
                 const QString& widthPrefix, QJsonObject& colorObj, QJsonObject& widthObj)
{
    // The colour map decides which types are written: a width whose type has no colour is left
    // out, and a colour without a width gets width 0.
    for (auto it = colors.constBegin(); it != colors.constEnd(); ++it) {
        colorObj.insert(colorPrefix + it.key(), it.value());
        widthObj.insert(widthPrefix + it.key(), widths.value(it.key(), 0.0));
    }
}

// Only types already in the colour map are taken; neither map is emptied.
void ndcParseTypeObjs(const QJsonObject& colorObj, const QJsonObject& widthObj, const QString& colorPrefix,
                      const QString& widthPrefix, QMap<QString, QString>& colors, QMap<QString, double>& widths)
{
    // Writing through it.value() leaves the iteration over colors intact, and the insertion below
    // goes into the other map. Colour and width are looked up separately, so an object with one of
    // them changes just that one.
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        const QString colorKey = colorPrefix + it.key();
        if (colorObj.contains(colorKey))
            it.value() = ndcJsonString(colorObj.value(colorKey));
        const QString widthKey = widthPrefix + it.key();
        if (widthObj.contains(widthKey))
            widths.insert(it.key(), ndcJsonDouble(widthObj.value(widthKey)));
    }
}

// The type name follows the prefix to form a member's key. The prefixes belong to the stored
// format: after a change here, types stored under the former prefix would no longer be found.
const QString kNdcLinkColorPrefix = QStringLiteral("mLink_DiyColor_LinkType_");
const QString kNdcLinkWidthPrefix = QStringLiteral("mLink_DiyWidth_LinkType_");
const QString kNdcConnColorPrefix = QStringLiteral("mConn_DiyColor_ConnType_");
const QString kNdcConnWidthPrefix = QStringLiteral("mConn_DiyWidth_ConnType_");
const QString kNdcVehicleColorPrefix = QStringLiteral("mVehicle_DiyColor_VehicleType_");
// The plain settings, each stored under a JSON member of its own: the visitor sees the member's
// name and the field, from the same list for copying out and reading in.
template <typename Road, typename Visit> void ndcVisitRoad(const char* kind, Road& road, Visit&& visit)
{
    // The kind replaces %1, so "Link" turns the first name into "mbLink_DiyColor_DispOrNot" and
    // "Conn" gives the connectors' counterpart.
    const QString k = QLatin1String(kind);
    visit(QStringLiteral("mb%1_DiyColor_DispOrNot").arg(k), road.colorShown);
    visit(QStringLiteral("mb%1_DiyWidth_DispOrNot").arg(k), road.widthShown);
    visit(QStringLiteral("m%1_DiyColor_CurrRule").arg(k), road.colorRule);
    visit(QStringLiteral("m%1_DiyWidth_CurrRule").arg(k), road.widthRule);
    visit(QStringLiteral("mb%1_DiyColor_LimitSpeed_Interpolation_DispOrNot").arg(k), road.limitSpeedColorsInterpolated);
    visit(QStringLiteral("mb%1_DiyWidth_LimitSpeed_Interpolation_DispOrNot").arg(k), road.limitSpeedWidthsInterpolated);
    visit(QStringLiteral("mb%1_DiyColor_AvgSpeed_Interpolation_DispOrNot").arg(k), road.averageSpeedColorsInterpolated);
    visit(QStringLiteral("mb%1_DiyColor_QueueLength_Interpolation_DispOrNot").arg(k),
          road.queueLengthColorsInterpolated);
}

template <typename Label, typename Visit> void ndcVisitLabel(const QString& name, Label& label, Visit&& visit)
{
    // The name already contains its kind: "Link_Id" gives "mbLink_Id_DispOrNot",
    // "mLink_Id_FontSize" and "mLink_Id_Color".
    visit(QStringLiteral("mb%1_DispOrNot").arg(name), label.shown);
    visit(QStringLiteral("m%1_FontSize").arg(name), label.fontSize);
    visit(QStringLiteral("m%1_Color").arg(name), label.color);
}

// Config is NetDisplayConfig or its const form.
template <typename Config, typename Visit> void ndcVisitPlainFields(Config& c, Visit&& visit)
{
    // auto& follows the constness of c, so export passes read-only fields and parsing passes
    // writable ones. The visitor is handed on as an lvalue, not forwarded, because it is called
    // again after each nested list. A new plain setting listed here is both saved and read.
    auto& link = c.link;
    visit(QStringLiteral("mbLink_HideOrNot"), link.hidden);
    ndcVisitLabel(QStringLiteral("Link_Id"), link.id, visit);
    ndcVisitLabel(QStringLiteral("Link_Name"), link.name, visit);
    visit(QStringLiteral("mbLane_MidLine_DispOrNot"), link.laneMidLines);
    visit(QStringLiteral("mbLink_StopLine_DispOrNot"), link.stopLines);
    visit(QStringLiteral("mbLink_SideLine_DispOrNot"), link.sideLines);
    visit(QStringLiteral("mbLink_MidLine_DispOrNot"), link.midLines);
    visit(QStringLiteral("mbLane_Virtual_DispOrNot"), link.virtualLanes);
    visit(QStringLiteral("mbLane_Arrow_DispOrNot"), link.laneArrows);
    ndcVisitRoad("Link", link.custom, visit);

    auto& connector = c.connector;
    visit(QStringLiteral("mbConn_HideOrNot"), connector.hidden);
    ndcVisitLabel(QStringLiteral("Conn_Id"), connector.id, visit);
    ndcVisitLabel(QStringLiteral("Conn_Name"), connector.name, visit);
    visit(QStringLiteral("mbConn_MidLine_DispOrNot"), connector.midLines);
    ndcVisitRoad("Conn", connector.custom, visit);

    auto& vehicle = c.vehicle;
    visit(QStringLiteral("mbVehicle_HideOrNot"), vehicle.hidden);
    ndcVisitLabel(QStringLiteral("Vehicle_Id"), vehicle.id, visit);
    visit(QStringLiteral("mbVehicle_DiyColor_DispOrNot"), vehicle.colorShown);
    visit(QStringLiteral("mVehicle_DiyColor_CurrRule"), vehicle.colorRule);
    visit(QStringLiteral("mbVehicle_DiyColor_Speed_Interpolation_DispOrNot"), vehicle.speedColorsInterpolated);

    auto& facilities = c.facilities;
    visit(QStringLiteral("mVertex_Radius"), facilities.vertexRadius);
    visit(QStringLiteral("mbSL_Id_DispOrNot"), facilities.signalLampIds);
    visit(QStringLiteral("mbSL_Simu_DispOrNot"), facilities.signalLamps);
    visit(QStringLiteral("mbRS_Simu_DispOrNot"), facilities.reducedSpeedAreas);
    visit(QStringLiteral("mbDC_Simu_DispOrNot"), facilities.dataCollectors);
    visit(QStringLiteral("mbQC_Simu_DispOrNot"), facilities.queueCounters);
    visit(QStringLiteral("mbTC_Simu_DispOrNot"), facilities.travelDetectors);
    visit(QStringLiteral("mbBusS_Simu_DispOrNot"), facilities.busStations);
    visit(QStringLiteral("mbBusLane_Simu_DispOrNot"), facilities.busLanes);
    visit(QStringLiteral("mbTollLane_Simu_DispOrNot"), facilities.tollLanes);
    visit(QStringLiteral("mbTollLaneLab_Simu_DispOrNot"), facilities.tollLaneLabels);
    visit(QStringLiteral("mbTollPoint_Simu_DispOrNot"), facilities.tollPoints);
    visit(QStringLiteral("mbRoadWorkZoneLogo_DispOrNot"), facilities.roadWorkZoneSigns);
}

// The field's C++ type picks the overload, so the settings decide the conversion and not the JSON:
// the number 1 read into a bool field gives false. A field of a further type needs an overload of
// its own.
void ndcReadField(const QJsonValue& v, bool& out)
{
    out = ndcJsonBool(v);
}

void ndcReadField(const QJsonValue& v, int& out)
{
    out = ndcJsonInt(v);
}

void ndcReadField(const QJsonValue& v, QString& out)
{
    out = ndcJsonString(v);
}

void ndcReadField(const QJsonValue& v, double& out)
{
    out = ndcJsonDouble(v);
}

// The flag behind this key is accessed with load() and store(), so it is handled beside the
// visitor, which works on plain references.
const QString kNdcInteractionKey = QStringLiteral("mbVehicle_Simu_Interaction_DispOrNot");

// The ramps and type tables of links or connectors, each a nested object stored as text.
void ndcExportRoad(const QString& kind, const QString& colorPrefix, const QString& widthPrefix,
                   const RoadColouring& road, QJsonObject& obj)
{
    QJsonObject typeColorObj, typeWidthObj;
    // ndcNestedObject() accepts string members alone, so each table must go through ndcCompact()
    // or it would read back as empty.
    ndcTypeObjs(road.typeColors, road.typeWidths, colorPrefix, widthPrefix, typeColorObj, typeWidthObj);
    obj.insert(kind + QStringLiteral("TypeColorObj"), ndcCompact(typeColorObj));
    obj.insert(kind + QStringLiteral("TypeWidthObj"), ndcCompact(typeWidthObj));
    obj.insert(kind + QStringLiteral("LimitSpeedColorObj"), ndcCompact(ndcColorRampObj(road.limitSpeedColors)));
    obj.insert(kind + QStringLiteral("LimitSpeedWidthObj"), ndcCompact(ndcNumberRampObj(road.limitSpeedWidths)));
    obj.insert(kind + QStringLiteral("AvgSpeedColorObj"), ndcCompact(ndcColorRampObj(road.averageSpeedColors)));
    obj.insert(kind + QStringLiteral("QueueLengthColorObj"), ndcCompact(ndcColorRampObj(road.queueLengthColors)));
}

void ndcParseRoad(const QString& kind, const QString& colorPrefix, const QString& widthPrefix, const QJsonObject& obj,
                  RoadColouring& road)
{
    // The member names must match those in ndcExportRoad() letter for letter. Type tables are
    // merged into the types already held, whereas the ramps below are replaced whole.
    ndcParseTypeObjs(ndcNestedObject(obj, kind + QStringLiteral("TypeColorObj")),
                     ndcNestedObject(obj, kind + QStringLiteral("TypeWidthObj")), colorPrefix, widthPrefix,
                     road.typeColors, road.typeWidths);
    ndcParseColorRamp(ndcNestedObject(obj, kind + QStringLiteral("LimitSpeedColorObj")), road.limitSpeedColors);
    ndcParseNumberRamp(ndcNestedObject(obj, kind + QStringLiteral("LimitSpeedWidthObj")), road.limitSpeedWidths);
    ndcParseColorRamp(ndcNestedObject(obj, kind + QStringLiteral("AvgSpeedColorObj")), road.averageSpeedColors);
    ndcParseColorRamp(ndcNestedObject(obj, kind + QStringLiteral("QueueLengthColorObj")), road.queueLengthColors);
}

// The switches, rules and interpolation of a road colouring as a new network has them.
void ndcDefaultRoadSwitches(RoadColouring& road)
{
    // The tables are left alone, which lets initConnector() call this after it has copied the
    // links' tables.
    road.colorShown = false;
    road.widthShown = false;
    road.colorRule = gDbWords.colorByRoadType;
    road.widthRule = gDbWords.colorByRoadType;
    road.limitSpeedColorsInterpolated = true;
    road.limitSpeedWidthsInterpolated = true;
    road.averageSpeedColorsInterpolated = true;
    road.queueLengthColorsInterpolated = true;
}

// A live value's colour on its ramp, as "#" and six lower-case hex digits.
QString ndcLiveColor(const QMap<double, QString>& ramp, bool interpolate, const LiveValues& values, int id)
{
    // An id without a live value counts as 0. The trip through QColor gives stored colours such as
    // "#00813E" the same lower-case form as mixed ones, and an empty ramp gives "#000000".
    return QColor(NetDisplayConfig::interpHtmlColor(ramp, values.value(id), interpolate)).name();
}
} // namespace

void LiveValues::replace(const QHash<int, double>& values)
{
    // The whole table changes under the exclusive lock, so a reader meets either the old or the
    // new one. Several value() calls in a row can still straddle a change; snapshot() gives one
    // consistent set.
    std::unique_lock<std::shared_mutex> guard(mLock);
    mValues = values;
}

QHash<int, double> LiveValues::snapshot() const
{
    std::shared_lock<std::shared_mutex> guard(mLock);
    // QHash shares its data until one side changes, so the copy is cheap and the lock is held
    // briefly.
    return mValues;
}

double LiveValues::value(int id) const
{
    std::shared_lock<std::shared_mutex> guard(mLock);
    return mValues.value(id, 0.0);
}

NetDisplayConfig::NetDisplayConfig(QObject* parent) : QObject(parent) {}

NetDisplayConfig::~NetDisplayConfig() = default;

void NetDisplayConfig::init()
{
    backgroundMapPos = QPointF(0, 0);
    centerPos = QPointF(0, 0);
    scale = 1.0;
    // The links come first because initConnector() copies link.custom and initVehicle() copies its
    // speed limit ramp; in another order both would take over stale or empty tables.
    initLink();
    initConnector();
    initVehicle();
    initNetElement();
    publishLiveColouring();
}

NetDisplayConfig::LiveColouring NetDisplayConfig::liveColouring() const
{
    // A single load makes all four flags come from the same publication. Bits 1 and 2 stand for
    // the links, 4 and 8 for the connectors: a mask of 6 means links by queue length and
    // connectors by average speed.
    const quint8 bits = mLiveColouring.load(std::memory_order_acquire);
    LiveColouring live;
    live.linkAverageSpeed = bits & 1;
    live.linkQueueLength = bits & 2;
    live.connectorAverageSpeed = bits & 4;
    live.connectorQueueLength = bits & 8;
    return live;
}

// Code that changes colorShown or colorRule of the links or connectors must call this afterwards,
// since liveColouring() reads the mask and not the settings.
void NetDisplayConfig::publishLiveColouring()
{
    // The rule names as the window's lists and the items' painting compare them.
    const QString byAverageSpeed = QObject::tr("按道路平均速度");
    const QString byQueueLength = QObject::tr("按道路排队长度");
    // The mask is built in a local and stored at once, so no reader sees it half made. A colouring
    // that is switched off leaves its bits at 0 whatever its rule.
    quint8 bits = 0;
    if (link.custom.colorShown) {
        bits |= link.custom.colorRule == byAverageSpeed ? 1 : 0;
        bits |= link.custom.colorRule == byQueueLength ? 2 : 0;
    }
    if (connector.custom.colorShown) {
        bits |= connector.custom.colorRule == byAverageSpeed ? 4 : 0;
        bits |= connector.custom.colorRule == byQueueLength ? 8 : 0;
    }
    // The release store pairs with the acquire load in liveColouring().
    mLiveColouring.store(bits, std::memory_order_release);
}

void NetDisplayConfig::initLink()
{
    link.hidden = false;
    link.id = {true, 5, QStringLiteral("#ffffff")};
    link.name = {false, 5, QStringLiteral("#ffffff")};
    link.laneMidLines = false;
    link.stopLines = true;
    link.sideLines = true;
    link.midLines = true;
    link.virtualLanes = false;
    link.laneArrows = true;
    ndcDefaultRoadSwitches(link.custom);
    initLinkDiyColorAndWidth();
    // The radius belongs to the facilities but is set here; initNetElement() leaves it alone.
    facilities.vertexRadius = 0.6;
}

// insert() overwrites equal keys and removes nothing, so further road types, and further
// breakpoints in the ramps filled by insert(), survive a repeated init().
void NetDisplayConfig::initLinkDiyColorAndWidth()
{
    static const struct
    {
        const char* word;
        const char* color;
    } kRoadTypes[] = {
        {"城市主干道", "#000000"},   {"城市次干道", "#000000"}, {"城市支路", "#909fa2"},   {"高速路", "#3c4a4e"},
        {"城市快速路", "#9fced1"},   {"匝道", "#3c4a4e"},       {"公交专用道", "#664a78"}, {"非机动车道", "#79878b"},
        {"机非共享车道", "#8e9da0"}, {"人行道", "#e44a4e"},
    };
    RoadColouring& custom = link.custom;
    for (const auto& row : kRoadTypes) {
        // The map is keyed by what getWord() returns, not by the literal, so a lookup must use
        // that same word.
        const QString key = gSpecialWords.getWord(QString::fromUtf8(row.word));
        custom.typeColors.insert(key, QString::fromLatin1(row.color));
        custom.typeWidths.insert(key, 3.5);
    }
    custom.limitSpeedColors.insert(0, QStringLiteral("#00813E"));
    custom.limitSpeedColors.insert(15, QStringLiteral("#5AB923"));
    custom.limitSpeedColors.insert(20, QStringLiteral("#FAD91B"));
    custom.limitSpeedColors.insert(30, QStringLiteral("#FFA001"));
    custom.limitSpeedColors.insert(40, QStringLiteral("#FF0100"));
    custom.limitSpeedWidths.insert(0, 0.0);
    custom.limitSpeedWidths.insert(40, 3.5);
    // This is a copy by value: later changes to the speed limit ramp do not reach the average
    // speed ramp.
    custom.averageSpeedColors = custom.limitSpeedColors;
    custom.queueLengthColors.insert(0, QStringLiteral("#00813E"));
    custom.queueLengthColors.insert(10, QStringLiteral("#5AB923"));
    custom.queueLengthColors.insert(40, QStringLiteral("#FAD91B"));
    custom.queueLengthColors.insert(80, QStringLiteral("#FFA001"));
    custom.queueLengthColors.insert(150, QStringLiteral("#FF0100"));
}

void NetDisplayConfig::initConnector()
{
    connector.hidden = false;
    connector.id = {true, 5, QStringLiteral("#ffffff")};
    connector.name = {false, 5, QStringLiteral("#ffffff")};
    connector.midLines = true;
    // The connectors start from the links' tables.
    connector.custom = link.custom;
    // The copy above also brought the links' switches and rules, so the defaults are set after it.
    ndcDefaultRoadSwitches(connector.custom);
}

// The type colours are not filled here; parseJsonObj() builds them from the known vehicle types.
void NetDisplayConfig::initVehicle()
{
    vehicle.hidden = false;
    vehicle.id = {false, 1, QStringLiteral("#ffffff")};
    vehicle.colorShown = false;
    vehicle.colorRule = gDbWords.colorByVehicleType;
    vehicle.speedColors = link.custom.limitSpeedColors;
    vehicle.speedColorsInterpolated = true;
}

void NetDisplayConfig::initNetElement()
{
    facilities.signalLampIds = true;
    facilities.signalLamps = true;
    facilities.reducedSpeedAreas = true;
    facilities.dataCollectors = false;
    facilities.queueCounters = false;
    facilities.travelDetectors = false;
    facilities.busStations = true;
    facilities.busLanes = false;
    // This flag lies outside facilities, so assigning facilities does not carry it and copy()
    // transfers it by itself.
    vehicleInteractionShown.store(false);
    facilities.tollLanes = true;
    facilities.tollLaneLabels = true;
    facilities.tollPoints = true;
    facilities.roadWorkZoneSigns = true;
}

void NetDisplayConfig::copy(const NetDisplayConfig& other)
{
    if (&other == this)
        return;
    // A QObject cannot be assigned, so the settings are copied one by one and a new one must be
    // added here. The live values and the routing colours stay those of this object.
    backgroundMapPos = other.backgroundMapPos;
    centerPos = other.centerPos;
    scale = other.scale;
    link = other.link;
    connector = other.connector;
    vehicle = other.vehicle;
    facilities = other.facilities;
    vehicleInteractionShown.store(other.vehicleInteractionShown.load());
    // The mask depends on the rules just copied, so it is computed again.
    publishLiveColouring();
}

QString NetDisplayConfig::interpHtmlColor(const QMap<double, QString>& ramp, double value, bool interpolate)
{
    if (ramp.isEmpty())
        return QString();
    // The two clamps leave a value strictly between the first and last breakpoints. That is why
    // upperBound() below cannot return the end and hi - 1 cannot step before the beginning. A ramp
    // with one breakpoint is answered here for any real number.
    if (value <= ramp.firstKey())
        return ramp.first();
    if (value >= ramp.lastKey())
        return ramp.last();
    auto hi = ramp.upperBound(value); // first breakpoint above the value
    auto lo = hi - 1;                 // largest breakpoint not above it
    // Without interpolation the ramp is a staircase: each breakpoint's colour holds up to the next
    // breakpoint. The stored text is returned unchanged, in whatever case it was written.
    if (lo.key() == value || !interpolate)
        return lo.value();
    // With the default speed limit ramp, 17 lies between 15 (#5AB923) and 20 (#FAD91B), so t = 2 /
    // 5 = 0.4. Red goes from 90 to 90 + 160 * 0.4 = 154, green from 185 to 198 and blue from 35 to
    // 32, which gives "#9ac620".
    const double t = (value - lo.key()) / (hi.key() - lo.key());
    const QColor a(lo.value());
    const QColor b(hi.value());
    // The components are fractions from 0 to 1, mixed and then rounded to 0 to 255; the bound
    // keeps rounding from leaving the range QColor accepts.
    auto mix = [t](double x, double y) { return qBound(0, qRound((x + (y - x) * t) * 255.0), 255); };
    const QColor mixed(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                       mix(a.alphaF(), b.alphaF()));
    return mixed.name();
}

// Clamps and searches as interpHtmlColor() does, with 0 for an empty ramp. On the default width
// ramp, from 0 at 0 to 3.5 at 40, a value of 20 gives 1.75 with interpolation and 0 without.
double NetDisplayConfig::interpNumber(const QMap<double, double>& ramp, double value, bool interpolate)
{
    if (ramp.isEmpty())
        return 0.0;
    if (value <= ramp.firstKey())
        return ramp.first();
    if (value >= ramp.lastKey())
        return ramp.last();
    auto hi = ramp.upperBound(value);
    auto lo = hi - 1;
    if (lo.key() == value || !interpolate)
        return lo.value();
    const double t = (value - lo.key()) / (hi.key() - lo.key());
    return lo.value() + (hi.value() - lo.value()) * t;
}

// Only the live value is read under a lock. The ramp and its switch are plain data, so the caller
// must keep them from changing during the call.
QString NetDisplayConfig::getLinkDiyColorByAvgSpeed(int linkId) const
{
    return ndcLiveColor(link.custom.averageSpeedColors, link.custom.averageSpeedColorsInterpolated, linkAvgSpeed,
                        linkId);
}

QString NetDisplayConfig::getLinkDiyColorByQueueLength(int linkId) const
{
    return ndcLiveColor(link.custom.queueLengthColors, link.custom.queueLengthColorsInterpolated, linkQueueLength,
                        linkId);
}

// Connectors have live tables of their own, so a link and a connector with the same id do not
// clash.
QString NetDisplayConfig::getConDiyColorByAvgSpeed(int connId) const
{
    return ndcLiveColor(connector.custom.averageSpeedColors, connector.custom.averageSpeedColorsInterpolated,
                        conAvgSpeed, connId);
}

QString NetDisplayConfig::getConDiyColorByQueueLength(int connId) const
{
    return ndcLiveColor(connector.custom.queueLengthColors, connector.custom.queueLengthColorsInterpolated,
                        conQueueLength, connId);
}

void NetDisplayConfig::generateVehicleDiyColorByRoutingIds(const QList<int>& routingIds)
{
    // Holds the colours that may not be handed out: four fixed ones, then each colour drawn below,
    // so two positions in the list cannot get the same one.
    QStringList inUse = {QStringLiteral("#ff0000"), QStringLiteral("#ffff00"), QStringLiteral("#ffffff"),
                         QStringLiteral("#a0a0a4")};
    // Fixed seed: the same routes get the same colours in every run.
    std::seed_seq seed{1};
    // The standard fixes this generator's sequence for a given seed, so it is the same on each
    // platform. Colours go by position in the list: the same ids in another order get different
    // colours.
    std::mt19937 generator(seed);
    QStringList fresh;
    while (fresh.size() < routingIds.size()) {
        const quint32 drawn = static_cast<quint32>(generator());
        // The mask keeps the low 24 bits as red, green and blue. A draw of 0x12ff0000 becomes
        // "#ff0000", which is in use, so the loop draws again.
        const QString name = QColor(static_cast<QRgb>(drawn & 0xffffffu)).name();
        if (inUse.contains(name))
            continue;
        fresh.append(name);
        inUse.append(name);
    }
    // There is one fresh colour per id, so at(i) stays in range. An id listed twice ends with its
    // later colour, and routes not in the list keep the colours they had.
    for (int i = 0; i < routingIds.size(); ++i)
        routingColors.insert(routingIds.at(i), fresh.at(i));
}

QString NetDisplayConfig::getVehicleDiyColorByRoutingId(int routingId) const
{
    // A route without a generated colour gives an empty string.
    return routingColors.value(routingId);
}

// backgroundMapPos, centerPos, scale, the live values and the routing colours are not part of the
// exported object.
QJsonObject NetDisplayConfig::exportJsonObj() const
{
    QJsonObject obj;
    // The method is const, so the visitor receives const fields; the generic lambda keeps each
    // field's type and the matching JSON value is made from it.
    ndcVisitPlainFields(*this, [&obj](const QString& key, const auto& field) { obj.insert(key, field); });
    obj.insert(kNdcInteractionKey, vehicleInteractionShown.load());
    ndcExportRoad(QStringLiteral("link"), kNdcLinkColorPrefix, kNdcLinkWidthPrefix, link.custom, obj);
    ndcExportRoad(QStringLiteral("conn"), kNdcConnColorPrefix, kNdcConnWidthPrefix, connector.custom, obj);
    QJsonObject vehicleTypeColorObj;
    for (auto it = vehicle.typeColors.constBegin(); it != vehicle.typeColors.constEnd(); ++it)
        vehicleTypeColorObj.insert(kNdcVehicleColorPrefix + it.key(), it.value());
    obj.insert(QStringLiteral("vehicleTypeColorObj"), ndcCompact(vehicleTypeColorObj));
    obj.insert(QStringLiteral("vehicleSpeedColorObj"), ndcCompact(ndcColorRampObj(vehicle.speedColors)));
    return obj;
}

// Reads over the present settings: an absent plain member leaves its field alone, while one of the
// wrong type sets the fall-back value. A caller who wants defaults for absent members must run
// init() first.
void NetDisplayConfig::parseJsonObj(const QJsonObject& obj)
{
    ndcVisitPlainFields(*this, [&obj](const QString& key, auto& field) {
        if (obj.contains(key))
            ndcReadField(obj.value(key), field);
    });
    if (obj.contains(kNdcInteractionKey))
        vehicleInteractionShown.store(ndcJsonBool(obj.value(kNdcInteractionKey)));
    ndcParseRoad(QStringLiteral("link"), kNdcLinkColorPrefix, kNdcLinkWidthPrefix, obj, link.custom);
    ndcParseRoad(QStringLiteral("conn"), kNdcConnColorPrefix, kNdcConnWidthPrefix, obj, connector.custom);

    const QJsonObject vehicleTypeColorObj = ndcNestedObject(obj, QStringLiteral("vehicleTypeColorObj"));
    // Clearing drops the names of types that are no longer known; without any stored colours those
    // entries stay.
    if (!vehicleTypeColorObj.isEmpty())
        vehicle.typeColors.clear();
    {
        // The shared lock covers the walk over the global type table and ends with this scope,
        // before the remaining parsing.
        std::shared_lock<std::shared_mutex> guard(VehicleType::mlock);
        for (auto it = ghVehicleType.constBegin(); it != ghVehicleType.constEnd(); ++it) {
            const QString name = it.value().vehicleTypeName;
            const QString member = kNdcVehicleColorPrefix + name;
            // The known vehicle types decide the entries, not the JSON: a stored colour for an
            // unknown type is ignored, and a known type without a stored colour becomes white,
            // even if it had another colour before.
            vehicle.typeColors.insert(name, vehicleTypeColorObj.contains(member)
                                                ? ndcJsonString(vehicleTypeColorObj.value(member))
                                                : QStringLiteral("#FFFFFF"));
        }
    }
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("vehicleSpeedColorObj")), vehicle.speedColors);
    // The link and connector rules may have changed above, so the mask is renewed once they are
    // all read.
    publishLiveColouring();
}
