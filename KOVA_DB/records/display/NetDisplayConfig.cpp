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
    return QString::number(breakpoint, 'g', 6);
}

double ndcBreakpointFromKey(const QString& key)
{
    bool ok = false;
    const double d = key.toDouble(&ok);
    return ok ? d : 0.0;
}

QJsonObject ndcColorRampObj(const QMap<double, QString>& ramp)
{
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
    if (o.isEmpty())
        return;
    ramp.clear();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        ramp.insert(ndcBreakpointFromKey(it.key()), ndcJsonString(it.value()));
}

void ndcParseNumberRamp(const QJsonObject& o, QMap<double, double>& ramp)
{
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
    for (auto it = colors.constBegin(); it != colors.constEnd(); ++it) {
        colorObj.insert(colorPrefix + it.key(), it.value());
        widthObj.insert(widthPrefix + it.key(), widths.value(it.key(), 0.0));
    }
}

// Only types already in the colour map are taken; neither map is emptied.
void ndcParseTypeObjs(const QJsonObject& colorObj, const QJsonObject& widthObj, const QString& colorPrefix,
                      const QString& widthPrefix, QMap<QString, QString>& colors, QMap<QString, double>& widths)
{
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        const QString colorKey = colorPrefix + it.key();
        if (colorObj.contains(colorKey))
            it.value() = ndcJsonString(colorObj.value(colorKey));
        const QString widthKey = widthPrefix + it.key();
        if (widthObj.contains(widthKey))
            widths.insert(it.key(), ndcJsonDouble(widthObj.value(widthKey)));
    }
}

// The plain settings: each is stored under a JSON member named after it.
template <typename T> struct NdcField
{
    const char* key;
    T NetDisplayConfig::*member;
};

const NdcField<bool> kNdcBoolFields[] = {
    {"mbLink_HideOrNot", &NetDisplayConfig::mbLink_HideOrNot},
    {"mbLink_Id_DispOrNot", &NetDisplayConfig::mbLink_Id_DispOrNot},
    {"mbLink_Name_DispOrNot", &NetDisplayConfig::mbLink_Name_DispOrNot},
    {"mbLane_MidLine_DispOrNot", &NetDisplayConfig::mbLane_MidLine_DispOrNot},
    {"mbLink_StopLine_DispOrNot", &NetDisplayConfig::mbLink_StopLine_DispOrNot},
    {"mbLink_SideLine_DispOrNot", &NetDisplayConfig::mbLink_SideLine_DispOrNot},
    {"mbLink_MidLine_DispOrNot", &NetDisplayConfig::mbLink_MidLine_DispOrNot},
    {"mbLane_Virtual_DispOrNot", &NetDisplayConfig::mbLane_Virtual_DispOrNot},
    {"mbLane_Arrow_DispOrNot", &NetDisplayConfig::mbLane_Arrow_DispOrNot},
    {"mbLink_DiyColor_DispOrNot", &NetDisplayConfig::mbLink_DiyColor_DispOrNot},
    {"mbLink_DiyWidth_DispOrNot", &NetDisplayConfig::mbLink_DiyWidth_DispOrNot},
    {"mbLink_DiyColor_LimitSpeed_Interpolation_DispOrNot",
     &NetDisplayConfig::mbLink_DiyColor_LimitSpeed_Interpolation_DispOrNot},
    {"mbLink_DiyWidth_LimitSpeed_Interpolation_DispOrNot",
     &NetDisplayConfig::mbLink_DiyWidth_LimitSpeed_Interpolation_DispOrNot},
    {"mbLink_DiyColor_AvgSpeed_Interpolation_DispOrNot",
     &NetDisplayConfig::mbLink_DiyColor_AvgSpeed_Interpolation_DispOrNot},
    {"mbLink_DiyColor_QueueLength_Interpolation_DispOrNot",
     &NetDisplayConfig::mbLink_DiyColor_QueueLength_Interpolation_DispOrNot},
    {"mbConn_HideOrNot", &NetDisplayConfig::mbConn_HideOrNot},
    {"mbConn_Id_DispOrNot", &NetDisplayConfig::mbConn_Id_DispOrNot},
    {"mbConn_Name_DispOrNot", &NetDisplayConfig::mbConn_Name_DispOrNot},
    {"mbConn_MidLine_DispOrNot", &NetDisplayConfig::mbConn_MidLine_DispOrNot},
    {"mbConn_DiyColor_DispOrNot", &NetDisplayConfig::mbConn_DiyColor_DispOrNot},
    {"mbConn_DiyWidth_DispOrNot", &NetDisplayConfig::mbConn_DiyWidth_DispOrNot},
    {"mbConn_DiyColor_LimitSpeed_Interpolation_DispOrNot",
     &NetDisplayConfig::mbConn_DiyColor_LimitSpeed_Interpolation_DispOrNot},
    {"mbConn_DiyWidth_LimitSpeed_Interpolation_DispOrNot",
     &NetDisplayConfig::mbConn_DiyWidth_LimitSpeed_Interpolation_DispOrNot},
    {"mbConn_DiyColor_AvgSpeed_Interpolation_DispOrNot",
     &NetDisplayConfig::mbConn_DiyColor_AvgSpeed_Interpolation_DispOrNot},
    {"mbConn_DiyColor_QueueLength_Interpolation_DispOrNot",
     &NetDisplayConfig::mbConn_DiyColor_QueueLength_Interpolation_DispOrNot},
    {"mbVehicle_HideOrNot", &NetDisplayConfig::mbVehicle_HideOrNot},
    {"mbVehicle_Id_DispOrNot", &NetDisplayConfig::mbVehicle_Id_DispOrNot},
    {"mbVehicle_DiyColor_DispOrNot", &NetDisplayConfig::mbVehicle_DiyColor_DispOrNot},
    {"mbVehicle_DiyColor_Speed_Interpolation_DispOrNot",
     &NetDisplayConfig::mbVehicle_DiyColor_Speed_Interpolation_DispOrNot},
    {"mbSL_Id_DispOrNot", &NetDisplayConfig::mbSL_Id_DispOrNot},
    {"mbSL_Simu_DispOrNot", &NetDisplayConfig::mbSL_Simu_DispOrNot},
    {"mbRS_Simu_DispOrNot", &NetDisplayConfig::mbRS_Simu_DispOrNot},
    {"mbDC_Simu_DispOrNot", &NetDisplayConfig::mbDC_Simu_DispOrNot},
    {"mbQC_Simu_DispOrNot", &NetDisplayConfig::mbQC_Simu_DispOrNot},
    {"mbTC_Simu_DispOrNot", &NetDisplayConfig::mbTC_Simu_DispOrNot},
    {"mbBusS_Simu_DispOrNot", &NetDisplayConfig::mbBusS_Simu_DispOrNot},
    {"mbBusLane_Simu_DispOrNot", &NetDisplayConfig::mbBusLane_Simu_DispOrNot},
    {"mbTollLane_Simu_DispOrNot", &NetDisplayConfig::mbTollLane_Simu_DispOrNot},
    {"mbTollLaneLab_Simu_DispOrNot", &NetDisplayConfig::mbTollLaneLab_Simu_DispOrNot},
    {"mbTollPoint_Simu_DispOrNot", &NetDisplayConfig::mbTollPoint_Simu_DispOrNot},
    {"mbRoadWorkZoneLogo_DispOrNot", &NetDisplayConfig::mbRoadWorkZoneLogo_DispOrNot},
};

const NdcField<int> kNdcIntFields[] = {
    {"mLink_Id_FontSize", &NetDisplayConfig::mLink_Id_FontSize},
    {"mLink_Name_FontSize", &NetDisplayConfig::mLink_Name_FontSize},
    {"mConn_Id_FontSize", &NetDisplayConfig::mConn_Id_FontSize},
    {"mConn_Name_FontSize", &NetDisplayConfig::mConn_Name_FontSize},
    {"mVehicle_Id_FontSize", &NetDisplayConfig::mVehicle_Id_FontSize},
};

const NdcField<QString> kNdcStringFields[] = {
    {"mLink_Id_Color", &NetDisplayConfig::mLink_Id_Color},
    {"mLink_Name_Color", &NetDisplayConfig::mLink_Name_Color},
    {"mLink_DiyColor_CurrRule", &NetDisplayConfig::mLink_DiyColor_CurrRule},
    {"mLink_DiyWidth_CurrRule", &NetDisplayConfig::mLink_DiyWidth_CurrRule},
    {"mConn_Id_Color", &NetDisplayConfig::mConn_Id_Color},
    {"mConn_Name_Color", &NetDisplayConfig::mConn_Name_Color},
    {"mConn_DiyColor_CurrRule", &NetDisplayConfig::mConn_DiyColor_CurrRule},
    {"mConn_DiyWidth_CurrRule", &NetDisplayConfig::mConn_DiyWidth_CurrRule},
    {"mVehicle_Id_Color", &NetDisplayConfig::mVehicle_Id_Color},
    {"mVehicle_DiyColor_CurrRule", &NetDisplayConfig::mVehicle_DiyColor_CurrRule},
};

const NdcField<double> kNdcDoubleFields[] = {
    {"mVertex_Radius", &NetDisplayConfig::mVertex_Radius},
};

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

template <typename T, std::size_t N>
void ndcCopyFields(const NdcField<T> (&fields)[N], const NetDisplayConfig& from, NetDisplayConfig& to)
{
    for (const NdcField<T>& field : fields)
        to.*field.member = from.*field.member;
}

template <typename T, std::size_t N>
void ndcExportFields(const NdcField<T> (&fields)[N], const NetDisplayConfig& from, QJsonObject& obj)
{
    for (const NdcField<T>& field : fields)
        obj.insert(QString::fromLatin1(field.key), from.*field.member);
}

template <typename T, std::size_t N>
void ndcParseFields(const NdcField<T> (&fields)[N], const QJsonObject& obj, NetDisplayConfig& to)
{
    for (const NdcField<T>& field : fields) {
        const QString key = QString::fromLatin1(field.key);
        if (obj.contains(key))
            ndcReadField(obj.value(key), to.*field.member);
    }
}

const QString kNdcLinkColorPrefix = QStringLiteral("mLink_DiyColor_LinkType_");
const QString kNdcLinkWidthPrefix = QStringLiteral("mLink_DiyWidth_LinkType_");
const QString kNdcConnColorPrefix = QStringLiteral("mConn_DiyColor_ConnType_");
const QString kNdcConnWidthPrefix = QStringLiteral("mConn_DiyWidth_ConnType_");
const QString kNdcVehicleColorPrefix = QStringLiteral("mVehicle_DiyColor_VehicleType_");
} // namespace

NetDisplayConfig::NetDisplayConfig(QObject* parent) : QObject(parent) {}

NetDisplayConfig::~NetDisplayConfig() = default;

void NetDisplayConfig::init()
{
    backgroundMapPos = QPointF(0, 0);
    centerPos = QPointF(0, 0);
    scale = 1.0;
    initLink();
    initConnector();
    initVehicle();
    initNetElement();
    publishLiveColouring();
}

NetDisplayConfig::LiveColouring NetDisplayConfig::liveColouring() const
{
    const quint8 bits = mLiveColouring.load(std::memory_order_acquire);
    LiveColouring live;
    live.linkAverageSpeed = bits & 1;
    live.linkQueueLength = bits & 2;
    live.connectorAverageSpeed = bits & 4;
    live.connectorQueueLength = bits & 8;
    return live;
}

void NetDisplayConfig::publishLiveColouring()
{
    // The rule names as the window's lists and the items' painting compare them.
    const QString byAverageSpeed = QObject::tr("按道路平均速度");
    const QString byQueueLength = QObject::tr("按道路排队长度");
    quint8 bits = 0;
    if (mbLink_DiyColor_DispOrNot) {
        bits |= mLink_DiyColor_CurrRule == byAverageSpeed ? 1 : 0;
        bits |= mLink_DiyColor_CurrRule == byQueueLength ? 2 : 0;
    }
    if (mbConn_DiyColor_DispOrNot) {
        bits |= mConn_DiyColor_CurrRule == byAverageSpeed ? 4 : 0;
        bits |= mConn_DiyColor_CurrRule == byQueueLength ? 8 : 0;
    }
    mLiveColouring.store(bits, std::memory_order_release);
}

void NetDisplayConfig::initLink()
{
    mbLink_HideOrNot = false;
    mbLink_Id_DispOrNot = true;
    mLink_Id_FontSize = 5;
    mLink_Id_Color = QStringLiteral("#ffffff");
    mbLink_Name_DispOrNot = false;
    mLink_Name_FontSize = 5;
    mLink_Name_Color = QStringLiteral("#ffffff");
    mbLane_MidLine_DispOrNot = false;
    mbLink_StopLine_DispOrNot = true;
    mbLink_SideLine_DispOrNot = true;
    mbLink_MidLine_DispOrNot = true;
    mbLane_Virtual_DispOrNot = false;
    mbLane_Arrow_DispOrNot = true;
    mbLink_DiyColor_DispOrNot = false;
    mbLink_DiyWidth_DispOrNot = false;
    mLink_DiyColor_CurrRule = gDbWords.colorByRoadType;
    mLink_DiyWidth_CurrRule = gDbWords.colorByRoadType;
    mbLink_DiyColor_LimitSpeed_Interpolation_DispOrNot = true;
    mbLink_DiyWidth_LimitSpeed_Interpolation_DispOrNot = true;
    mbLink_DiyColor_AvgSpeed_Interpolation_DispOrNot = true;
    mbLink_DiyColor_QueueLength_Interpolation_DispOrNot = true;
    initLinkDiyColorAndWidth();
    mVertex_Radius = 0.6;
}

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
    for (const auto& row : kRoadTypes) {
        const QString key = gSpecialWords.getWord(QString::fromUtf8(row.word));
        mLink_DiyColor_LinkType.insert(key, QString::fromLatin1(row.color));
        mLink_DiyWidth_LinkType.insert(key, 3.5);
    }
    mLink_DiyColor_LimitSpeed.insert(0, QStringLiteral("#00813E"));
    mLink_DiyColor_LimitSpeed.insert(15, QStringLiteral("#5AB923"));
    mLink_DiyColor_LimitSpeed.insert(20, QStringLiteral("#FAD91B"));
    mLink_DiyColor_LimitSpeed.insert(30, QStringLiteral("#FFA001"));
    mLink_DiyColor_LimitSpeed.insert(40, QStringLiteral("#FF0100"));
    mLink_DiyWidth_LimitSpeed.insert(0, 0.0);
    mLink_DiyWidth_LimitSpeed.insert(40, 3.5);
    mLink_DiyColor_AvgSpeed = mLink_DiyColor_LimitSpeed;
    mLink_DiyColor_QueueLength.insert(0, QStringLiteral("#00813E"));
    mLink_DiyColor_QueueLength.insert(10, QStringLiteral("#5AB923"));
    mLink_DiyColor_QueueLength.insert(40, QStringLiteral("#FAD91B"));
    mLink_DiyColor_QueueLength.insert(80, QStringLiteral("#FFA001"));
    mLink_DiyColor_QueueLength.insert(150, QStringLiteral("#FF0100"));
}

void NetDisplayConfig::initConnector()
{
    mbConn_HideOrNot = false;
    mbConn_Id_DispOrNot = true;
    mConn_Id_FontSize = 5;
    mConn_Id_Color = QStringLiteral("#ffffff");
    mbConn_Name_DispOrNot = false;
    mConn_Name_FontSize = 5;
    mConn_Name_Color = QStringLiteral("#ffffff");
    mbConn_MidLine_DispOrNot = true;
    mbConn_DiyColor_DispOrNot = false;
    mbConn_DiyWidth_DispOrNot = false;
    mConn_DiyColor_CurrRule = gDbWords.colorByRoadType;
    mConn_DiyWidth_CurrRule = gDbWords.colorByRoadType;
    mbConn_DiyColor_LimitSpeed_Interpolation_DispOrNot = true;
    mbConn_DiyWidth_LimitSpeed_Interpolation_DispOrNot = true;
    mbConn_DiyColor_AvgSpeed_Interpolation_DispOrNot = true;
    mbConn_DiyColor_QueueLength_Interpolation_DispOrNot = true;
    mConn_DiyColor_ConnType = mLink_DiyColor_LinkType;
    mConn_DiyWidth_ConnType = mLink_DiyWidth_LinkType;
    mConn_DiyColor_LimitSpeed = mLink_DiyColor_LimitSpeed;
    mConn_DiyWidth_LimitSpeed = mLink_DiyWidth_LimitSpeed;
    mConn_DiyColor_AvgSpeed = mLink_DiyColor_AvgSpeed;
    mConn_DiyColor_QueueLength = mLink_DiyColor_QueueLength;
}

void NetDisplayConfig::initVehicle()
{
    mbVehicle_HideOrNot = false;
    mbVehicle_Id_DispOrNot = false;
    mVehicle_Id_FontSize = 1;
    mVehicle_Id_Color = QStringLiteral("#ffffff");
    mbVehicle_DiyColor_DispOrNot = false;
    mVehicle_DiyColor_CurrRule = gDbWords.colorByVehicleType;
    mbVehicle_DiyColor_Speed_Interpolation_DispOrNot = true;
    mVehicle_DiyColor_Speed = mLink_DiyColor_LimitSpeed;
    mbVehicle_DiyColor_Speed_Interpolation_DispOrNot = true;
}

void NetDisplayConfig::initNetElement()
{
    mbSL_Id_DispOrNot = true;
    mbSL_Simu_DispOrNot = true;
    mbRS_Simu_DispOrNot = true;
    mbDC_Simu_DispOrNot = false;
    mbQC_Simu_DispOrNot = false;
    mbTC_Simu_DispOrNot = false;
    mbBusS_Simu_DispOrNot = true;
    mbBusLane_Simu_DispOrNot = false;
    mbVehicle_Simu_Interaction_DispOrNot.store(false);
    mbTollLane_Simu_DispOrNot = true;
    mbTollLaneLab_Simu_DispOrNot = true;
    mbTollPoint_Simu_DispOrNot = true;
    mbRoadWorkZoneLogo_DispOrNot = true;
}

void NetDisplayConfig::copy(const NetDisplayConfig& other)
{
    if (&other == this)
        return;
    backgroundMapPos = other.backgroundMapPos;
    centerPos = other.centerPos;
    scale = other.scale;
    ndcCopyFields(kNdcBoolFields, other, *this);
    ndcCopyFields(kNdcIntFields, other, *this);
    ndcCopyFields(kNdcStringFields, other, *this);
    ndcCopyFields(kNdcDoubleFields, other, *this);
    mbVehicle_Simu_Interaction_DispOrNot.store(other.mbVehicle_Simu_Interaction_DispOrNot.load());
    mLink_DiyColor_LinkType = other.mLink_DiyColor_LinkType;
    mLink_DiyWidth_LinkType = other.mLink_DiyWidth_LinkType;
    mLink_DiyColor_LimitSpeed = other.mLink_DiyColor_LimitSpeed;
    mLink_DiyWidth_LimitSpeed = other.mLink_DiyWidth_LimitSpeed;
    mLink_DiyColor_AvgSpeed = other.mLink_DiyColor_AvgSpeed;
    mLink_DiyColor_QueueLength = other.mLink_DiyColor_QueueLength;
    mConn_DiyColor_ConnType = other.mConn_DiyColor_ConnType;
    mConn_DiyWidth_ConnType = other.mConn_DiyWidth_ConnType;
    mConn_DiyColor_LimitSpeed = other.mConn_DiyColor_LimitSpeed;
    mConn_DiyWidth_LimitSpeed = other.mConn_DiyWidth_LimitSpeed;
    mConn_DiyColor_AvgSpeed = other.mConn_DiyColor_AvgSpeed;
    mConn_DiyColor_QueueLength = other.mConn_DiyColor_QueueLength;
    mVehicle_DiyColor_VehicleType = other.mVehicle_DiyColor_VehicleType;
    mVehicle_DiyColor_Speed = other.mVehicle_DiyColor_Speed;
    publishLiveColouring();
}

QString NetDisplayConfig::interpHtmlColor(const QMap<double, QString>& ramp, double value, bool interpolate)
{
    if (ramp.isEmpty())
        return QString();
    if (value <= ramp.firstKey())
        return ramp.first();
    if (value >= ramp.lastKey())
        return ramp.last();
    auto hi = ramp.upperBound(value); // first breakpoint above the value
    auto lo = hi - 1;                 // largest breakpoint not above it
    if (lo.key() == value || !interpolate)
        return lo.value();
    const double t = (value - lo.key()) / (hi.key() - lo.key());
    const QColor a(lo.value());
    const QColor b(hi.value());
    auto mix = [t](double x, double y) { return qBound(0, qRound((x + (y - x) * t) * 255.0), 255); };
    const QColor mixed(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                       mix(a.alphaF(), b.alphaF()));
    return mixed.name();
}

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

void NetDisplayConfig::setLinkAvgSpeed(const QHash<int, double>& values)
{
    std::unique_lock<std::shared_mutex> guard(linkAvgSpeedLock);
    linkAvgSpeed = values;
}

void NetDisplayConfig::setLinkQueueLength(const QHash<int, double>& values)
{
    std::unique_lock<std::shared_mutex> guard(linkQueueLengthLock);
    linkQueueLength = values;
}

void NetDisplayConfig::setConAvgSpeed(const QHash<int, double>& values)
{
    std::unique_lock<std::shared_mutex> guard(conAvgSpeedLock);
    conAvgSpeed = values;
}

void NetDisplayConfig::setConQueueLength(const QHash<int, double>& values)
{
    std::unique_lock<std::shared_mutex> guard(conQueueLengthLock);
    conQueueLength = values;
}

QString NetDisplayConfig::colorFromLiveHash(const QHash<int, double>& values, std::shared_mutex& lock, int id,
                                            const QMap<double, QString>& ramp, bool interpolate)
{
    std::shared_lock<std::shared_mutex> guard(lock);
    const double value = values.value(id, 0.0);
    return QColor(interpHtmlColor(ramp, value, interpolate)).name();
}

QString NetDisplayConfig::getLinkDiyColorByAvgSpeed(int linkId)
{
    return colorFromLiveHash(linkAvgSpeed, linkAvgSpeedLock, linkId, mLink_DiyColor_AvgSpeed,
                             mbLink_DiyColor_AvgSpeed_Interpolation_DispOrNot);
}

QString NetDisplayConfig::getLinkDiyColorByQueueLength(int linkId)
{
    return colorFromLiveHash(linkQueueLength, linkQueueLengthLock, linkId, mLink_DiyColor_QueueLength,
                             mbLink_DiyColor_QueueLength_Interpolation_DispOrNot);
}

QString NetDisplayConfig::getConDiyColorByAvgSpeed(int connId)
{
    return colorFromLiveHash(conAvgSpeed, conAvgSpeedLock, connId, mConn_DiyColor_AvgSpeed,
                             mbConn_DiyColor_AvgSpeed_Interpolation_DispOrNot);
}

QString NetDisplayConfig::getConDiyColorByQueueLength(int connId)
{
    return colorFromLiveHash(conQueueLength, conQueueLengthLock, connId, mConn_DiyColor_QueueLength,
                             mbConn_DiyColor_QueueLength_Interpolation_DispOrNot);
}

void NetDisplayConfig::generateVehicleDiyColorByRoutingIds(const QList<int>& routingIds)
{
    QStringList inUse = {QStringLiteral("#ff0000"), QStringLiteral("#ffff00"), QStringLiteral("#ffffff"),
                         QStringLiteral("#a0a0a4")};
    // Fixed seed: the same routes get the same colours in every run.
    std::seed_seq seed{1};
    std::mt19937 generator(seed);
    QStringList fresh;
    while (fresh.size() < routingIds.size()) {
        const quint32 drawn = static_cast<quint32>(generator());
        const QString name = QColor(static_cast<QRgb>(drawn & 0xffffffu)).name();
        if (inUse.contains(name))
            continue;
        fresh.append(name);
        inUse.append(name);
    }
    for (int i = 0; i < routingIds.size(); ++i)
        mVehicle_DiyColor_RoutingId.insert(routingIds.at(i), fresh.at(i));
}

QString NetDisplayConfig::getVehicleDiyColorByRoutingId(int routingId) const
{
    return mVehicle_DiyColor_RoutingId.value(routingId);
}

QJsonObject NetDisplayConfig::exportJsonObj() const
{
    QJsonObject obj;
    ndcExportFields(kNdcBoolFields, *this, obj);
    ndcExportFields(kNdcIntFields, *this, obj);
    ndcExportFields(kNdcStringFields, *this, obj);
    ndcExportFields(kNdcDoubleFields, *this, obj);
    obj.insert(QStringLiteral("mbVehicle_Simu_Interaction_DispOrNot"), mbVehicle_Simu_Interaction_DispOrNot.load());

    QJsonObject linkTypeColorObj, linkTypeWidthObj, connTypeColorObj, connTypeWidthObj;
    ndcTypeObjs(mLink_DiyColor_LinkType, mLink_DiyWidth_LinkType, kNdcLinkColorPrefix, kNdcLinkWidthPrefix,
                linkTypeColorObj, linkTypeWidthObj);
    ndcTypeObjs(mConn_DiyColor_ConnType, mConn_DiyWidth_ConnType, kNdcConnColorPrefix, kNdcConnWidthPrefix,
                connTypeColorObj, connTypeWidthObj);
    QJsonObject vehicleTypeColorObj;
    for (auto it = mVehicle_DiyColor_VehicleType.constBegin(); it != mVehicle_DiyColor_VehicleType.constEnd(); ++it)
        vehicleTypeColorObj.insert(kNdcVehicleColorPrefix + it.key(), it.value());

    obj.insert(QStringLiteral("linkTypeColorObj"), ndcCompact(linkTypeColorObj));
    obj.insert(QStringLiteral("linkTypeWidthObj"), ndcCompact(linkTypeWidthObj));
    obj.insert(QStringLiteral("linkLimitSpeedColorObj"), ndcCompact(ndcColorRampObj(mLink_DiyColor_LimitSpeed)));
    obj.insert(QStringLiteral("linkLimitSpeedWidthObj"), ndcCompact(ndcNumberRampObj(mLink_DiyWidth_LimitSpeed)));
    obj.insert(QStringLiteral("linkAvgSpeedColorObj"), ndcCompact(ndcColorRampObj(mLink_DiyColor_AvgSpeed)));
    obj.insert(QStringLiteral("linkQueueLengthColorObj"), ndcCompact(ndcColorRampObj(mLink_DiyColor_QueueLength)));
    obj.insert(QStringLiteral("connTypeColorObj"), ndcCompact(connTypeColorObj));
    obj.insert(QStringLiteral("connTypeWidthObj"), ndcCompact(connTypeWidthObj));
    obj.insert(QStringLiteral("connLimitSpeedColorObj"), ndcCompact(ndcColorRampObj(mConn_DiyColor_LimitSpeed)));
    obj.insert(QStringLiteral("connLimitSpeedWidthObj"), ndcCompact(ndcNumberRampObj(mConn_DiyWidth_LimitSpeed)));
    obj.insert(QStringLiteral("connAvgSpeedColorObj"), ndcCompact(ndcColorRampObj(mConn_DiyColor_AvgSpeed)));
    obj.insert(QStringLiteral("connQueueLengthColorObj"), ndcCompact(ndcColorRampObj(mConn_DiyColor_QueueLength)));
    obj.insert(QStringLiteral("vehicleTypeColorObj"), ndcCompact(vehicleTypeColorObj));
    obj.insert(QStringLiteral("vehicleSpeedColorObj"), ndcCompact(ndcColorRampObj(mVehicle_DiyColor_Speed)));
    return obj;
}

void NetDisplayConfig::parseJsonObj(const QJsonObject& obj)
{
    ndcParseFields(kNdcBoolFields, obj, *this);
    ndcParseFields(kNdcIntFields, obj, *this);
    ndcParseFields(kNdcStringFields, obj, *this);
    ndcParseFields(kNdcDoubleFields, obj, *this);
    if (obj.contains(QStringLiteral("mbVehicle_Simu_Interaction_DispOrNot")))
        mbVehicle_Simu_Interaction_DispOrNot.store(
            ndcJsonBool(obj.value(QStringLiteral("mbVehicle_Simu_Interaction_DispOrNot"))));

    ndcParseTypeObjs(ndcNestedObject(obj, QStringLiteral("linkTypeColorObj")),
                     ndcNestedObject(obj, QStringLiteral("linkTypeWidthObj")), kNdcLinkColorPrefix, kNdcLinkWidthPrefix,
                     mLink_DiyColor_LinkType, mLink_DiyWidth_LinkType);
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("linkLimitSpeedColorObj")), mLink_DiyColor_LimitSpeed);
    ndcParseNumberRamp(ndcNestedObject(obj, QStringLiteral("linkLimitSpeedWidthObj")), mLink_DiyWidth_LimitSpeed);
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("linkAvgSpeedColorObj")), mLink_DiyColor_AvgSpeed);
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("linkQueueLengthColorObj")), mLink_DiyColor_QueueLength);
    ndcParseTypeObjs(ndcNestedObject(obj, QStringLiteral("connTypeColorObj")),
                     ndcNestedObject(obj, QStringLiteral("connTypeWidthObj")), kNdcConnColorPrefix, kNdcConnWidthPrefix,
                     mConn_DiyColor_ConnType, mConn_DiyWidth_ConnType);
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("connLimitSpeedColorObj")), mConn_DiyColor_LimitSpeed);
    ndcParseNumberRamp(ndcNestedObject(obj, QStringLiteral("connLimitSpeedWidthObj")), mConn_DiyWidth_LimitSpeed);
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("connAvgSpeedColorObj")), mConn_DiyColor_AvgSpeed);
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("connQueueLengthColorObj")), mConn_DiyColor_QueueLength);

    const QJsonObject vehicleTypeColorObj = ndcNestedObject(obj, QStringLiteral("vehicleTypeColorObj"));
    if (!vehicleTypeColorObj.isEmpty())
        mVehicle_DiyColor_VehicleType.clear();
    {
        std::shared_lock<std::shared_mutex> guard(VehicleType::mlock);
        for (auto it = ghVehicleType.constBegin(); it != ghVehicleType.constEnd(); ++it) {
            const QString name = it.value().vehicleTypeName;
            const QString member = kNdcVehicleColorPrefix + name;
            mVehicle_DiyColor_VehicleType.insert(name, vehicleTypeColorObj.contains(member)
                                                           ? ndcJsonString(vehicleTypeColorObj.value(member))
                                                           : QStringLiteral("#FFFFFF"));
        }
    }
    ndcParseColorRamp(ndcNestedObject(obj, QStringLiteral("vehicleSpeedColorObj")), mVehicle_DiyColor_Speed);
    publishLiveColouring();
}
