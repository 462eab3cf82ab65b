/*
 * Supplies the gas and vehicle class names the emissions model works with, the text form of its
 * gram values, and the loading and saving of its settings as JSON. The settings live in the shared
 * emissions state: reading copies a file into it, and writing turns it back into one object. That
 * same object serves as a snapshot when a file cannot be parsed, so that saving the network does
 * not replace the damaged file until a setting has changed.
 */
#include "EmissionsSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <algorithm>

#include "EmissionFactorTable.h"
#include "EmissionsState.h"
#include "KOVA_MODEL_Words.h"

// The order matters: openAreaCsv writes its heading from this list, while the rows below it are
// written by gas slot 0 to 4. A gas added or moved here must match those slots and the factor 5 in
// valueIndex.
const QStringList glEmissionGases{QStringLiteral("CO"), QStringLiteral("CO2"), QStringLiteral("THC"),
                                  QStringLiteral("NOx"), QStringLiteral("PM2.5")};

// The map below repeats these spellings as its values, so a class renamed here must be renamed
// there too.
const QStringList glEmissionVehicleClasses{
    QStringLiteral("小轿车"),   QStringLiteral("SUV"),  QStringLiteral("MPV商务车"),      QStringLiteral("大客车"),
    QStringLiteral("厢式货车"), QStringLiteral("挂车"), QStringLiteral("无排放/绿色车型")};

// "摩托车" maps to "小客车", which is no class of the rate table: such a type emits nothing until
// the user gives it a class.
const QHash<QString, QString> ghEmissionClassOfVehicleType{
    {QStringLiteral("小客车"), QStringLiteral("小轿车")},
    {QStringLiteral("大客车"), QStringLiteral("大客车")},
    {QStringLiteral("公交车"), QStringLiteral("大客车")},
    {QStringLiteral("货车"), QStringLiteral("厢式货车")},
    {QStringLiteral("重型货车"), QStringLiteral("挂车")},
    {QStringLiteral("电动车"), QStringLiteral("无排放/绿色车型")},
    {QStringLiteral("自行车"), QStringLiteral("无排放/绿色车型")},
    {QStringLiteral("行人"), QStringLiteral("无排放/绿色车型")},
    {QStringLiteral("工程车"), QStringLiteral("厢式货车")},
    {QStringLiteral("消防车"), QStringLiteral("挂车")},
    {QStringLiteral("救护车"), QStringLiteral("MPV商务车")},
    {QStringLiteral("大型飞机"), QStringLiteral("挂车")},
    {QStringLiteral("小型飞机"), QStringLiteral("挂车")},
    {QStringLiteral("摩托车"), QStringLiteral("小客车")},
    {QStringLiteral("小卡"), QStringLiteral("厢式货车")},
    {QStringLiteral("HGV"), QStringLiteral("挂车")},
    {QStringLiteral("补给车辆"), QStringLiteral("挂车")},
    {QStringLiteral("小汽车"), QStringLiteral("小轿车")},
    {QStringLiteral("社会大巴/公交车"), QStringLiteral("大客车")},
};

// The built-in rate file; the table's loader names its resource.
const QString gsEmissionDataPath = QString::fromLatin1(emissionfactors::kRateFileResource);
const QString gsEmissionIconPath = QStringLiteral(":/EmissionsModel/resource/KOVARI-software-icon-1.png");

// Six significant digits, with an exponent for very large or small values: 1234567.8 becomes
// 1.23457e+06. QString::number ignores the locale, so no decimal comma can split a CSV field.
QString emissionGramsText(double grams)
{
    return QString::number(grams, 'g', 6);
}

QString noEmissionClass()
{
    return gModelWords.mEmissions116;
}

// The name must match a key exactly; any other name, such as one a user made up, gets
// noEmissionClass.
QString defaultEmissionClass(const QString& vehicleTypeName)
{
    return ghEmissionClassOfVehicleType.value(vehicleTypeName, noEmissionClass());
}

// Touches only what the settings file holds; the areas and vehicle types in the same state stay.
void EmissionsConfigFile::resetSettings()
{
    emissionsState().openEmissions = false;
    emissionsState().showAreaInSim = true;
    emissionsState().lineChart = EmissionsLineChartConfig();
    emissionsState().heatMap = EmissionsHeatMapConfig();
}

// Both the content of the file and the measure of change in saveWithNetwork. A new setting belongs
// here as well as in readFile and resetSettings; left out here, it would be neither saved nor
// noticed as changed.
QJsonObject EmissionsConfigFile::settingsObject()
{
    const EmissionsHeatMapConfig& h = emissionsState().heatMap;
    const QJsonObject heat{{QStringLiteral("colorMaxValue"), h.colorMaxValue},
                           {QStringLiteral("colorMinValue"), h.colorMinValue},
                           {QStringLiteral("gasType"), h.gasType},
                           {QStringLiteral("isOpen"), h.isOpen},
                           {QStringLiteral("mode"), h.mode},
                           {QStringLiteral("radius"), h.radius},
                           {QStringLiteral("refreshRate"), h.refreshRate}};
    const QJsonObject line{
        {QStringLiteral("cf"), emissionsState().lineChart.cf},
        {QStringLiteral("gasSelect"), QJsonArray::fromStringList(emissionsState().lineChart.gasSelect)},
        {QStringLiteral("isOpen"), emissionsState().lineChart.isOpen}};
    return QJsonObject{{QStringLiteral("gbOpenEmissions"), emissionsState().openEmissions},
                       {QStringLiteral("gbShowAreaInSim"), emissionsState().showAreaInSim},
                       {QStringLiteral("heatMapConfig"), heat},
                       {QStringLiteral("lineChartConfig"), line}};
}

void EmissionsConfigFile::readFile()
{
    QFile file(path);
    // A file that cannot be opened changes nothing, neither the settings nor the read flag.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    read = true;
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // The reset must precede the snapshot, which has to hold the defaults the user starts from
        // and not the settings in force before.
        resetSettings();
        mKeepMalformed = true;
        mSettingsWhenMalformed = settingsObject();
        return;
    }
    mKeepMalformed = false;
    const QJsonObject top = doc.object();
    // Applies a value only if its key is present, so a file lacking a key leaves that setting as
    // it was, not at its default.
    const auto take = [](const QJsonObject& o, const char* key, auto apply) {
        const auto it = o.constFind(QLatin1String(key));
        if (it != o.constEnd())
            apply(it.value());
    };
    take(top, "gbOpenEmissions", [](const QJsonValue& v) { emissionsState().openEmissions = v.toBool(); });
    take(top, "gbShowAreaInSim", [](const QJsonValue& v) { emissionsState().showAreaInSim = v.toBool(); });
    take(top, "lineChartConfig", [&take](const QJsonValue& value) {
        const QJsonObject o = value.toObject();
        take(o, "isOpen", [](const QJsonValue& v) { emissionsState().lineChart.isOpen = v.toBool(); });
        // At least 1000: a stored 200 becomes 1000, as does a value that is no number (toInt gives
        // 0), while 5000 stays.
        take(o, "cf", [](const QJsonValue& v) { emissionsState().lineChart.cf = std::max(v.toInt(), 1000); });
        take(o, "gasSelect", [](const QJsonValue& v) {
            QStringList gases;
            for (const QJsonValue& gas : v.toArray())
                gases.append(gas.toString());
            // Replaces the whole selection, so an empty array in the file selects no gas.
            emissionsState().lineChart.gasSelect = gases;
        });
    });
    take(top, "heatMapConfig", [&take](const QJsonValue& value) {
        const QJsonObject o = value.toObject();
        EmissionsHeatMapConfig& h = emissionsState().heatMap;
        take(o, "isOpen", [&h](const QJsonValue& v) { h.isOpen = v.toBool(); });
        take(o, "colorMaxValue", [&h](const QJsonValue& v) { h.colorMaxValue = v.toDouble(); });
        take(o, "colorMinValue", [&h](const QJsonValue& v) { h.colorMinValue = v.toDouble(); });
        take(o, "gasType", [&h](const QJsonValue& v) { h.gasType = v.toString(); });
        take(o, "mode", [&h](const QJsonValue& v) { h.mode = v.toInt(); });
        take(o, "radius", [&h](const QJsonValue& v) { h.radius = v.toInt(); });
        take(o, "refreshRate", [&h](const QJsonValue& v) { h.refreshRate = v.toInt(); });
    });
}

// QSaveFile replaces the old file only at commit, so a failed write leaves the earlier settings on
// disk. Called directly, this also overwrites a malformed file.
bool EmissionsConfigFile::write()
{
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(settingsObject()).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    // The file on disk is now well formed, so later network saves need not spare it.
    mKeepMalformed = false;
    return true;
}

// After a malformed file was read, saving with untouched defaults counts as success and leaves
// that file for the user to repair. Once a setting differs, for example emissions switched on, the
// objects compare unequal and the file is replaced.
bool EmissionsConfigFile::saveWithNetwork()
{
    if (mKeepMalformed && settingsObject() == mSettingsWhenMalformed)
        return true;
    return write();
}
