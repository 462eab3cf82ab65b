// The emission-rate table's loader on a small GBK file of telling lines (CR LF, exponents, open
// end buckets, a last line without a line break, a rate that is not a number), read under the
// test process's locale, and the bucket keys the readers form from a vehicle's state.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextCodec>

#include "EmissionFactorTable.h"
#include "EmissionsSettings.h"
#include "KovaTestSupport.h"

namespace emission_factor_table_test {
using namespace emissionfactors;

QByteArray gbkFile(const QStringList& lines, bool finalBreak)
{
    QByteArray bytes = QTextCodec::codecForName("GBK")->fromUnicode(lines.join(QStringLiteral("\r\n")));
    if (finalBreak)
        bytes += "\r\n";
    return bytes;
}

const QStringList kTellingLines{
    QStringLiteral("车辆类型,排放类型,车速,加速度,排放因子"),
    QStringLiteral("字段,CO/CO2/THC/NOx/PM2.5,km/h,m/s^2,g/s"),
    QStringLiteral("小轿车,CO,0,<=-2,0.002031656"),
    QStringLiteral("小轿车,CO2,0,0,0.813680556"),
    QStringLiteral("小轿车,CO2,50,0,1.875911111"),
    QStringLiteral("小轿车,CO2,140<=,0,8.226944444"),
    QStringLiteral("大客车,NOx,100,0,0.02207553"),
    QStringLiteral("SUV,PM2.5,60,-0.5,1.84E-05"),
    QStringLiteral("SUV,CO,3,-1.9,0.5"),
    QStringLiteral("SUV,CO,3,-1,0.25"),
    QStringLiteral("SUV,CO,3,9.9,0.75"),
    QStringLiteral("MPV商务车,THC,7,0,0.000140<=3553"),
    QStringLiteral("挂车,CO2,140<=,10<=,101.4489"),
};

TEST(EmissionFactorTableTest, TellingLinesLandUnderTheirKeys)
{
    EmissionFactorTable table;
    EXPECT_EQ(parseRateFile(gbkFile(kTellingLines, false), table), kTellingLines.size() - 2)
        << "the last line counts without a line break";
    struct Lookup
    {
        const char* cls;
        int speed, acceleration;
        const char* gas;
        double rate;
    };
    const Lookup lookups[] = {
        {"小轿车", 0, -20, "CO", 0.002031656},
        {"小轿车", 0, 0, "CO2", 0.813680556},
        {"小轿车", 50, 0, "CO2", 1.875911111},
        {"小轿车", 140, 0, "CO2", 8.226944444},
        {"大客车", 100, 0, "NOx", 0.02207553},
        {"SUV", 60, -5, "PM2.5", 1.84e-05},
        {"SUV", 3, -19, "CO", 0.5},
        {"SUV", 3, -10, "CO", 0.25},
        {"SUV", 3, 99, "CO", 0.75},
        {"MPV商务车", 7, 0, "THC", 0.0},
        {"挂车", 140, 100, "CO2", 101.4489},
    };
    for (const Lookup& l : lookups) {
        const QString cls = QString::fromUtf8(l.cls);
        ASSERT_TRUE(table.value(cls).value(l.speed).value(l.acceleration).contains(QLatin1String(l.gas)))
            << l.cls << " " << l.speed << " " << l.acceleration << " " << l.gas;
        EXPECT_DOUBLE_EQ(table[cls][l.speed][l.acceleration][QLatin1String(l.gas)], l.rate) << l.cls << " " << l.gas;
    }
    EXPECT_FALSE(table.contains(QStringLiteral("车辆类型"))) << "heading lines are skipped";

    // Loading again (with a final line break this time) leaves the same table.
    const EmissionFactorTable first = table;
    parseRateFile(gbkFile(kTellingLines, true), table);
    EXPECT_EQ(table, first);
}

TEST(EmissionFactorTableTest, FilesAndTheirFailures)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/rates.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gbkFile(kTellingLines, true) + "too,short\r\n");
    file.close();
    EmissionFactorTable table;
    ASSERT_TRUE(loadRateFile(path, table));
    EXPECT_EQ(table.value(QStringLiteral("挂车")).value(140).value(100).value(QStringLiteral("CO2")), 101.4489);
    EXPECT_FALSE(table.contains(QStringLiteral("too"))) << "a line of fewer than five fields is passed over";

    EmissionFactorTable untouched;
    untouched[QStringLiteral("x")][1][2][QStringLiteral("CO")] = 3;
    const EmissionFactorTable before = untouched;
    EXPECT_FALSE(loadRateFile(path + QStringLiteral(".missing"), untouched));
    EXPECT_EQ(untouched, before);
}

TEST(EmissionFactorTableTest, BucketKeysFromAVehiclesState)
{
    struct Case
    {
        double value;
        int key;
    };
    // m/s to km/h buckets, capped at 140 and floored at 0.
    for (const Case c : {Case{0, 0}, Case{10, 36}, Case{13.9, 50}, Case{38.9, 140}, Case{50, 140}, Case{-1, 0}})
        EXPECT_EQ(speedKey(c.value), c.key) << c.value;
    // Rounded to the nearest bucket, halves up: the converted speeds (km/h) 3.4, 10.4, 0.5, 2.5,
    // 139.4 and 139.5.
    for (const Case c : {Case{3.4, 3}, Case{10.4, 10}, Case{0.5, 1}, Case{2.5, 3}, Case{139.4, 139}, Case{139.5, 140}})
        EXPECT_EQ(speedKey(c.value / 3.6), c.key) << c.value << " km/h";
    // Tenths of m/s², clamped to -2 .. 10 m/s², halves away from zero.
    for (const Case c : {Case{0, 0}, Case{-0.04, 0}, Case{-1.94, -19}, Case{-3, -20}, Case{9.96, 100}, Case{12, 100},
                         Case{0.05, 1}, Case{-0.05, -1}, Case{0.53, 5}, Case{-0.25, -3}})
        EXPECT_EQ(accelerationKey(c.value), c.key) << c.value;
}

TEST(EmissionFactorTableTest, ShippedTableIsCompleteUnderAUtf8Locale)
{
    QTextCodec* before = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); // as under LANG=C.UTF-8
    EmissionFactorTable table;
    QFile file(gsEmissionDataPath); // the file a run start loads
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(parseRateFile(file.readAll(), table), 511830);
    QTextCodec::setCodecForLocale(before);

    const QStringList classes{QStringLiteral("小轿车"), QStringLiteral("SUV"),      QStringLiteral("MPV商务车"),
                              QStringLiteral("大客车"), QStringLiteral("厢式货车"), QStringLiteral("挂车")};
    const QStringList gases{QStringLiteral("CO"), QStringLiteral("CO2"), QStringLiteral("THC"), QStringLiteral("NOx"),
                            QStringLiteral("PM2.5")};
    EXPECT_EQ(table.size(), classes.size());
    int missing = 0;
    for (const QString& cls : classes)
        for (int speed = 0; speed <= 140; ++speed)
            for (int acceleration = -20; acceleration <= 100; ++acceleration)
                for (const QString& gas : gases)
                    missing += !table.value(cls).value(speed).value(acceleration).contains(gas);
    EXPECT_EQ(missing, 0);

    // Plausible figures: a bus cruising at 50 km/h emits more CO2 than a car, and a car more when
    // it speeds up than when it cruises.
    const auto co2 = [&](const char* cls, int speed, int acceleration) {
        return table[QString::fromUtf8(cls)][speed][acceleration][QStringLiteral("CO2")];
    };
    EXPECT_GT(co2("大客车", 50, 0), co2("小轿车", 50, 0));
    EXPECT_GT(co2("小轿车", 50, 10), co2("小轿车", 50, 0));
    EXPECT_GT(co2("小轿车", 50, 0), 0.0);
}

} // namespace emission_factor_table_test
