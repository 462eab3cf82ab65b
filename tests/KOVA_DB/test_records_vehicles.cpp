// Vehicle types and compositions.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace {
// Sets only the code and the name; all other fields keep the defaults checked in TypeDefaults.
VehicleType makeType(long code, const QString& name)
{
    VehicleType type;
    type.vehicleTypeCode = code;
    type.vehicleTypeName = name;
    return type;
}

// The detail list stays empty, so a test that needs details fills them in afterwards.
VehicleComposition makeComposition(long code, const QString& name, bool isDefault)
{
    VehicleComposition composition;
    composition.vehicleConsCode = code;
    composition.name = name;
    composition.isDefault = isDefault;
    return composition;
}
} // namespace

TEST(RecordsVehicles, TypeDefaults)
{
    const VehicleType type;
    // Integer fields are cast to double so that one table can hold all the numbers. The field name
    // is kept for the trace, since a failed comparison in the loop would not say which field was
    // wrong.
    const struct
    {
        const char* field;
        double actual;
        double expected;
    } numbers[] = {
        {"vehicleTypeCode", double(type.vehicleTypeCode), 1},
        {"Length", type.Length, 4.5},
        {"lengthSD", type.lengthSD, 0.5},
        {"width", type.width, 2},
        {"widthSD", type.widthSD, 0.2},
        {"avgSpeed", type.avgSpeed, 60},
        {"speedSD", type.speedSD, 20},
        {"maxSpeed", type.maxSpeed, 80},
        {"avgAcce", type.avgAcce, 4},
        {"acceSD", type.acceSD, 0.5},
        {"maxAcce", type.maxAcce, 5.5},
        {"avgDece", type.avgDece, 6},
        {"deceSD", type.deceSD, 0.5},
        {"maxDece", type.maxDece, 7.5},
        {"maxPassengerCapacity", double(type.maxPassengerCapacity), 1},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.field);
        EXPECT_EQ(n.actual, n.expected);
    }
    EXPECT_EQ(type.vehicleTypeName, QStringLiteral("0"));
    EXPECT_FALSE(type.commercialVehicle);

    const VehicleComposition composition;
    EXPECT_EQ(composition.vehicleConsCode, 0);
    EXPECT_TRUE(composition.name.isEmpty());
    EXPECT_FALSE(composition.isDefault);
    EXPECT_TRUE(composition.mlDetail.isEmpty());
}

// Assigning a _VehicleType copies its code, name and dimensions into the VehicleType, but the
// commercial flag and the passenger capacity of the target stay as they were.
TEST(RecordsVehicles, AssignValueRecordLeavesCommercialAndCapacity)
{
    VehicleType type;
    // 5 differs both from the default 1 and from the source's 40, so the final check can tell a
    // kept value from a reset or a copied one.
    type.maxPassengerCapacity = 5;
    _VehicleType value;
    value.vehicleTypeCode = 9;
    value.vehicleTypeName = QStringLiteral("bus");
    value.Length = 12;
    value.maxDece = 3;
    value.commercialVehicle = true;
    value.maxPassengerCapacity = 40;
    type = value;
    EXPECT_EQ(type.vehicleTypeCode, 9);
    EXPECT_EQ(type.vehicleTypeName, QStringLiteral("bus"));
    EXPECT_EQ(type.Length, 12);
    EXPECT_EQ(type.maxDece, 3);
    EXPECT_FALSE(type.commercialVehicle);
    EXPECT_EQ(type.maxPassengerCapacity, 5);
}

TEST(RecordsVehicles, TypeKind)
{
    // Pedestrians are kind 3, bicycles and electric bikes kind 2, and other names, such as the
    // passenger car, fall to kind 1.
    const struct
    {
        const char* name;
        int kind;
    } cases[] = {{"行人", 3}, {"自行车", 2}, {"电动车", 2}, {"小客车", 1}, {"", 1}};
    // The kind is derived from the name, so it must come out the same under both language
    // settings. The name is fetched with getWord() after the flags are switched, so that it and
    // type() work under the same language.
    for (bool english : {false, true}) {
        gSpecialWords.setDbIsEnglish(english);
        gSpecialWords.setLangIsNotZh(english);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(makeType(1, gSpecialWords.getWord(QString::fromUtf8(c.name))).type(), c.kind);
        }
    }
    // The flags sit in a global object, so they are set back to false before other tests run.
    // EXPECT lets the test reach this point even after a mismatch.
    gSpecialWords.setDbIsEnglish(false);
    gSpecialWords.setLangIsNotZh(false);
}

TEST(RecordsVehicles, TypeLookUps)
{
    QHash<long, VehicleType> table;
    EXPECT_EQ(VehicleType::maxVehicleTypeCode(table), 0);
    EXPECT_TRUE(VehicleType::nameList(table).isEmpty());
    // Inserted out of order on purpose, as QHash keeps no order of its own. The name list must
    // follow ascending codes 1, 3, 7, giving Car, Bus, Truck, which is not the alphabetical order.
    table.insert(7, makeType(7, QStringLiteral("Truck")));
    table.insert(1, makeType(1, QStringLiteral("Car")));
    table.insert(3, makeType(3, QStringLiteral("Bus")));
    table[3].Length = 12;

    // A miss returns a default-built type, not an error. Its code 1 is also the code of Car in
    // this table, so only the name "0" tells the miss from a hit.
    const VehicleType missing = VehicleType::findVeicleType(table, 99L);
    EXPECT_EQ(missing.vehicleTypeCode, 1);
    EXPECT_EQ(missing.vehicleTypeName, QStringLiteral("0"));
    EXPECT_EQ(missing.Length, 4.5);
    EXPECT_EQ(VehicleType::findVeicleType(table, 3L).Length, 12);
    EXPECT_EQ(VehicleType::findVeicleType(table, QStringLiteral("Bus")).vehicleTypeCode, 3);
    // Names must match exactly: neither a different case nor a trailing space finds the entry.
    EXPECT_EQ(VehicleType::findVeicleType(table, QStringLiteral("bus")).vehicleTypeName, QStringLiteral("0"));
    EXPECT_EQ(VehicleType::findVeicleType(table, QStringLiteral("Bus ")).vehicleTypeName, QStringLiteral("0"));
    EXPECT_EQ(VehicleType::nameList(table), (QStringList{"Car", "Bus", "Truck"}));
    EXPECT_EQ(VehicleType::maxVehicleTypeCode(table), 7);
    // QHash's non-const operator[] would insert an entry for the missing code 99 and make this 4.
    EXPECT_EQ(table.size(), 3); // look-ups never add entries
}

// Several simulation threads look types up at once while the table is shared.
TEST(RecordsVehicles, ConcurrentLookUpsUnderReadLock)
{
    QHash<long, VehicleType> table;
    // Each name is its code in decimal digits, so the look-ups by code and by name have the same
    // expected answer. The table is complete before the first reader starts and isn't changed
    // afterwards.
    for (long code = 1; code <= 20; ++code)
        table.insert(code, makeType(code, QString::number(code)));
    // Atomic because all readers may increment it at once; the result is checked once, after they
    // have finished.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&table, &mismatches] {
            for (int i = 0; i < 2000; ++i) {
                // Cycles through codes 1 to 20: i = 19 gives 20 and i = 20 gives 1 again, so each
                // reader passes over the whole table 100 times.
                const long code = 1 + i % 20;
                if (VehicleType::findVeicleType(table, code).vehicleTypeCode != code)
                    ++mismatches;
                if (VehicleType::findVeicleType(table, QString::number(code)).vehicleTypeCode != code)
                    ++mismatches;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(RecordsVehicles, CompositionLookUps)
{
    QHash<long, VehicleComposition> table;
    // This entry goes to the front of the name list because of its name, which means "default",
    // although its flag is false. Beta gets there through its flag.
    table.insert(5, makeComposition(5, QString::fromUtf8("默认"), false));
    table.insert(2, makeComposition(2, QStringLiteral("Alpha"), false));
    table.insert(9, makeComposition(9, QStringLiteral("Beta"), true));
    table.insert(4, makeComposition(4, QStringLiteral("Gamma"), false));
    table[2].mlDetail = {VehicleConsDetail{2, 1, 0.6}, VehicleConsDetail{2, 3, 0.4}};

    const QStringList names = VehicleComposition::vcNameList(table);
    // ASSERT ends the test here on a wrong size, before the indexing below could run past the end
    // of the list.
    ASSERT_EQ(names.size(), 4);
    // The two leading names are compared as a set because their order between themselves is not
    // fixed.
    EXPECT_EQ(QSet<QString>({names[0], names[1]}), QSet<QString>({QString::fromUtf8("默认"), QStringLiteral("Beta")}));
    EXPECT_EQ(names[2], QStringLiteral("Alpha"));
    EXPECT_EQ(names[3], QStringLiteral("Gamma"));
    EXPECT_EQ(VehicleComposition::vcCodeList(table), (QList<long>{2, 4, 5, 9}));

    EXPECT_EQ(VehicleComposition::findVcByCode(table, 2).mlDetail.size(), 2);
    // As with types, a miss yields a default-built composition, recognizable by code 0 and an
    // empty name.
    EXPECT_EQ(VehicleComposition::findVcByCode(table, 77).vehicleConsCode, 0);
    EXPECT_EQ(VehicleComposition::findVcByName(table, QStringLiteral("Beta")).vehicleConsCode, 9);
    EXPECT_TRUE(VehicleComposition::findVcByName(table, QStringLiteral("beta")).name.isEmpty());

    const VehicleComposition alpha = table.value(2);
    // exits() takes the composition code first and the type code second, and both must match the
    // same detail: {2, 3} is listed, while type 7 is not.
    EXPECT_TRUE(alpha.exits(2, 3));
    EXPECT_FALSE(alpha.exits(5, 3)); // the type code is there, under another composition code
    EXPECT_FALSE(alpha.exits(2, 7));
}
