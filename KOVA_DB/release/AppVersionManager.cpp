/*
 * Builds the release history in memory and offers it as a list, as the running release or as a
 * text file. The constructor runs init(), which fills mlAppVersion through append(), so
 * currVersion() and writeToFile() find a filled list straight after construction. Position carries
 * the meaning: currVersion() takes the last entry whatever its date or number, so a further
 * historical release belongs above the final append. The list is public, and code that empties it
 * must run init() again before asking for the current release.
 */
#include "AppVersionManager.h"

#include <QSaveFile>

#include "DbWords.h"
#include "KovaVersion.h"

AppVersionManager::AppVersionManager()
{
    init();
}

// All six parameters are QString, so a swapped pair compiles unnoticed; the date comes second,
// ahead of the three numbers. Nothing is checked for duplicates: "_V2.2.0" is entered twice, for
// 20221012 and 20221122. spareNumber and spareText keep their defaults.
void AppVersionManager::append(const QString& name, const QString& date, const QString& major, const QString& minor,
                               const QString& patch, const QString& note)
{
    AppVersion v;
    v.versionName = name;
    v.versionDate = date;
    v.majorVersion = major;
    v.minorVersion = minor;
    v.patchVersion = patch;
    v.updateContent = note;
    mlAppVersion.append(v);
}

void AppVersionManager::init()
{
    // Clearing first lets init() run again on a filled manager without doubling the entries.
    mlAppVersion.clear();
    // The product name becomes part of the entry texts, so a later change to it shows only in a
    // new manager or after another init().
    const QString product = gDbWords.productName;
    // Names starting with "%1" carry the product title; the others are kept as released.
    auto p = [&product](const char* suffix) { return QStringLiteral("%1").arg(product) + QLatin1String(suffix); };

    // p() puts the product name in front of its suffix. The suffix must be Latin-1 because it
    // passes through QLatin1String; Chinese text goes through QStringLiteral instead.
    append(p("_V2.2.0"), "20221012", "2", "2", "0", gDbWords.internationalEdition);
    append(QStringLiteral("KOVA RI微观交通仿真软件_V3.0_B1"), "20221019", "3", "0", "0", QStringLiteral("3.0 测试版"));
    append(gDbWords.releaseEntryName, "20221031", "2", "2", "0", QStringLiteral("2.2.0 修正版"));
    append(p("_V2.2.0"), "20221122", "2", "2", "0", QStringLiteral("2.2.0 修正版"));
    append(p("_V2.3.0_B1"), "20221212", "2", "3", "0", QStringLiteral("2.3.0 测试版1"));
    append(p("_V2.3.0_B2"), "20230217", "2", "3", "0", QStringLiteral("2.3.0 测试版2"));
    append(p("_V2.3.0_B3"), "20230302", "2", "3", "0", QStringLiteral("2.3.0 测试版3"));
    append(p("_V2.3.0_B4"), "20230310", "2", "3", "0", QStringLiteral("2.3.0 测试版4"));
    append(p("_V2.3.0"), "20230426", "2", "3", "0", QStringLiteral("2.3.0版发布"));
    append(p("_V2.4.0_B1"), "20230514", "2", "4", "0", QStringLiteral("2.4.0 测试版1"));
    append(p("_V2.4.0_B2"), "20230519", "2", "4", "0", QStringLiteral("2.4.0 测试版2"));
    append(p("_V2.4.0_B3"), "20230524", "2", "4", "0", QStringLiteral("2.4.0 测试版3"));
    append(p("_V2.4.0_B4"), "20230601", "2", "4", "0", QStringLiteral("2.4.0 测试版4"));
    append(p("_V2.4.0_B5"), "20230603", "2", "4", "0",
           QStringLiteral("2.4.0_B5 解决当每秒计算次数小于5次可能导致碾压的问题"));
    append(p("_V2.4.0_B6"), "20230609", "2", "4", "0", QStringLiteral("2.4.0 测试版6"));
    append(p("_V2.4.0_B7"), "20230621", "2", "4", "0", QStringLiteral("2.4.0 测试版7"));
    append(p("_V2.4.0_B8"), "20230621", "2", "4", "0", QStringLiteral("2.4.0 测试版8"));
    append(p("_V3.0.0_B2"), "20230720", "3", "0", "0", QStringLiteral("3.0.0 测试版2"));
    append(p("_V3.0.0"), "20230726", "3", "0", "0", QStringLiteral("3.0.0版发布"));
    append(p("_V3.0.1"), "20230818", "3", "0", "1", QStringLiteral("3.0.1版发布"));
    append(p("_V3.0.2_B1"), "20230818", "3", "0", "2", QStringLiteral("3.0.2 测试版1"));
    append(p("_V3.0.2"), "20230927", "3", "0", "2", QStringLiteral("3.0.2版发布"));
    append(p("_V3.1.0"), "20230818", "3", "1", "0", QStringLiteral("3.1.0版发布"));
    append(p("_V3.0.3_B1"), "20230927", "3", "0", "3", QStringLiteral("3.0.3 测试版1"));
    append(p("_V3.0.3_B5"), "20231030", "3", "0", "3", QStringLiteral("3.0.3 测试版5"));
    append(p("_V3.0.3_B8"), "20231030", "3", "0", "3", QStringLiteral("3.0.3 测试版8"));
    append(p("_V3.0.3"), "20231108", "3", "0", "3", QStringLiteral("3.0.3版发布"));
    append(p("_V3.1.1"), "20231215", "3", "1", "1", QStringLiteral("3.1.1版发布"));
    append(p("_V3.2.0"), "20231229", "3", "2", "0", QStringLiteral("3.2.0版发布"));
    append(p("_V3.0.3.4"), "20240105", "3", "0", "3", QStringLiteral("3.0.3.4 修正版"));
    append(p("_V3.0.3.5"), "20240110", "3", "0", "3", QStringLiteral("3.0.3.5 修正版"));
    append(p("_V3.0.3.6"), "20240111", "3", "0", "3", QStringLiteral("3.0.3.6 修正版"));
    append(p("_V3.0.3.7"), "20240112", "3", "0", "3", QStringLiteral("3.0.3.7 修正版"));
    append(p("_V3.0.3.8"), "20240117", "3", "0", "3", QStringLiteral("3.0.3.8 修正版"));
    append(p("_V3.0.3.10"), "20240304", "3", "0", "3", QStringLiteral("3.0.3.10 修正版"));
    append(p("_V3.0.3.11"), "20240318", "3", "0", "3", QStringLiteral("3.0.3.11 修正版"));
    append(p("_V3.2.1"), "20240329", "3", "2", "1", QStringLiteral("3.2.1版发布"));
    append(p("_V3.4.0"), "20240311", "3", "4", "0", QStringLiteral("3.4.0版发布"));
    append(p("_V3.0.3.9"), "20240130", "3", "0", "3", QStringLiteral("3.0.3.9 修正版"));
    append(p("_V3.0.3.12"), "20240408", "3", "0", "3", QStringLiteral("3.0.3.12 修正版"));
    append(p("_V3.0.4"), "20240521", "3", "0", "4", QStringLiteral("3.0.4版发布"));
    append(p("_V3.0.5.1"), "20240528", "3", "0", "5", QStringLiteral("3.0.5.1 修正版"));
    append(p("_V3.5.0"), "20240516", "3", "5", "0", QStringLiteral("3.5.0 预览版"));
    append(p("_V3.5.0.2"), "20240621", "3", "5", "0", QStringLiteral("3.5.0.2 修正版"));
    append(p("_V3.5.0.3"), "20240623", "3", "5", "0", QStringLiteral("3.5.0.3 修正版"));
    append(p("_V3.5.0.4"), "20240624", "3", "5", "0", QStringLiteral("3.5.0.4 修正版"));
    append(p("_V3.5.0.5"), "20240628", "3", "5", "0", QStringLiteral("3.5.0.5 修正版"));
    append(p("_V3.5.0.6"), "20240703", "3", "5", "0", QStringLiteral("3.5.0.6 修正版"));
    append(p("_V3.5.0.7"), "20240706", "3", "5", "0", QStringLiteral("3.5.0.7 修正版"));
    append(p("_V3.5.0.8"), "20240718", "3", "5", "0", QStringLiteral("3.5.0.8 修正版"));
    append(p("_V3.5.0.9"), "20240719", "3", "5", "0", QStringLiteral("3.5.0.9 修正版"));
    append(p("_V3.5.0.10"), "20240724", "3", "5", "0", QStringLiteral("3.5.0.10 修正版"));
    append(p("_V3.5.0.11"), "20240801", "3", "5", "0", QStringLiteral("3.5.0.11 修正版"));
    append(p("_V3.5.0.12"), "20240802", "3", "5", "0", QStringLiteral("3.5.0.12 修正版"));
    append(p("_V3.5.0"), "20240804", "3", "5", "0", QStringLiteral("3.5.0版发布"));
    append(p("_V3.5.1"), "20240814", "3", "5", "1", QStringLiteral("3.5.1版发布"));
    // The entry after this one has to stay last. Its date, 20240907, is earlier than the 20241010
    // here, so sorting the list by date would make currVersion() return 3.5.2.
    append(p("_V3.5.2"), "20241010", "3", "5", "2", QStringLiteral("3.5.2版发布"));
    // The release this build is (the project version): what the run conditions and the stored
    // files name.
    append(p("_V" KOVA_VERSION), "20240907", KOVA_VERSION_MAJOR, KOVA_VERSION_MINOR, KOVA_VERSION_PATCH,
           QStringLiteral(KOVA_VERSION " 版本内存版在线发布"));
}

AppVersion AppVersionManager::currVersion()
{
    // last() needs a non-empty list, which init() provides by appending a fixed set of entries.
    return mlAppVersion.last();
}

void AppVersionManager::writeToFile(QString filePath)
{
    // QSaveFile collects the output in a temporary file and replaces the target only at commit(),
    // so an existing file stays whole if writing stops early.
    QSaveFile file(filePath);
    // Text mode turns each "\n" into the platform's line ending, CR LF on Windows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return;
    file.write(gDbWords.releaseHistoryHeader.toUtf8());
    for (const AppVersion& v : qAsConst(mlAppVersion))
        file.write(QStringLiteral("%1,%2,%3\n").arg(v.versionName).arg(v.versionDate).arg(v.updateContent).toUtf8());
    // Without this call the destructor would discard everything written above.
    file.commit();
}
