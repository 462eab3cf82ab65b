// Vehicle types and compositions of a multi-network database: two networks with the same
// codes round trip unchanged, the heavy goods vehicle type is added once, stored flags and
// NULLs read as the loader expects, and failed writers that own their transaction leave
// nothing behind. The PostgreSQL cases are skipped when no server is configured (PGHOST
// unset).
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <iterator>
#include <memory>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaTestSupport.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"
#include "VehicleTypeStoreV6.h"
#include "test_db_record_compare.h"
#include "test_db_v6_support.h"

using dbv6test::exec;
using dbv6test::PgDatabase;
using dbv6test::scalar;

namespace dbv6veh {

QString heavyName()
{
    return QStringLiteral("重型货车");
}

// A type whose every value depends on the network and the code; the two fields schema 6
// does not store are set away from their defaults.
VehicleType makeType(long netId, long code, const QString& name)
{
    VehicleType type;
    type.vehicleTypeCode = code;
    type.vehicleTypeName = name;
    const double base = netId * 10 + code;
    type.Length = 4.25 + base;
    type.lengthSD = 0.5 + netId;
    type.width = 1.75 + code;
    type.widthSD = 0.125;
    type.avgSpeed = 40 + base;
    type.speedSD = 7.5;
    type.maxSpeed = 90 + netId;
    type.avgAcce = 2.25;
    type.acceSD = 0.375 * netId;
    type.maxAcce = 3.5 + code;
    type.avgDece = 4.75;
    type.deceSD = 0.625;
    type.maxDece = 8 + netId;
    type.commercialVehicle = true;
    type.maxPassengerCapacity = 40;
    return type;
}

VehicleComposition makeComposition(long netId, long code, bool isDefault, const QList<QPair<long, double>>& shares)
{
    VehicleComposition composition;
    composition.vehicleConsCode = code;
    composition.name = QStringLiteral("组成%1-%2").arg(code).arg(netId);
    composition.isDefault = isDefault;
    for (const auto& share : shares) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = code;
        detail.vehicleTypeCode = share.first;
        detail.proportion = share.second;
        composition.mlDetail.append(detail);
    }
    return composition;
}

// As read back from schema 6, which does not store the commercial flag and the
// passenger capacity: the record's defaults in those fields.
VehicleType asStored(VehicleType type)
{
    type.commercialVehicle = false;
    type.maxPassengerCapacity = 1;
    return type;
}

int countRows(QSqlDatabase& db, const QString& statement)
{
    return scalar(db, statement).toInt();
}

// Writes two networks that use the same codes (network 1 inside the caller's transaction,
// network 2 with each writer's own transaction) and reads each back unchanged. Network 1
// has the heavy goods vehicle type already; network 2 gets it with the code after its
// highest.
void roundTripTwoVehicleNetworks(QSqlDatabase& db)
{
    const QList<VehicleType> types1 = {makeType(1, 1, QStringLiteral("小客车")),
                                       makeType(1, 2, QStringLiteral("大客车")), makeType(1, 5, heavyName())};
    const QList<VehicleType> types2 = {makeType(2, 1, QStringLiteral("小货车")),
                                       makeType(2, 2, QStringLiteral("公交车"))};
    // Details written out of type order; the readers order them.
    const QList<VehicleComposition> comps1 = {makeComposition(1, 1, true, {{2, 25.5}, {1, 74.5}}),
                                              makeComposition(1, 2, false, {{5, 100}})};
    const QList<VehicleComposition> comps2 = {makeComposition(2, 1, false, {{1, 60}, {2, 40}})};

    ASSERT_TRUE(db.transaction());
    for (const VehicleType& type : types1)
        ASSERT_TRUE(VehicleTypeStoreV6(db, 1, 6).insertType(type, false).recorded());
    for (const VehicleComposition& comp : comps1)
        ASSERT_TRUE(VehicleTypeStoreV6(db, 1, 6).insertComposition(comp, false).recorded());
    ASSERT_TRUE(db.commit());
    for (const VehicleType& type : types2)
        ASSERT_TRUE(VehicleTypeStoreV6(db, 2, 6).insertType(type, true).recorded());
    for (const VehicleComposition& comp : comps2)
        ASSERT_TRUE(VehicleTypeStoreV6(db, 2, 6).insertComposition(comp, true).recorded());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    QHash<long, VehicleType> read1;
    QHash<long, VehicleType> read2;
    ASSERT_TRUE(VehicleTypeStoreV6(db, 1, 6).types(read1).recorded());
    ASSERT_TRUE(VehicleTypeStoreV6(db, 2, 6).types(read2).recorded());
    ASSERT_EQ(read1.size(), 3);
    for (const VehicleType& type : types1)
        dbcompare::expectSameVehicleType(asStored(type), read1.value(type.vehicleTypeCode));
    // Network 2 lacked the heavy goods vehicle: added after its highest code.
    ASSERT_EQ(read2.size(), 3);
    for (const VehicleType& type : types2)
        dbcompare::expectSameVehicleType(asStored(type), read2.value(type.vehicleTypeCode));
    ASSERT_TRUE(read2.contains(3));
    EXPECT_EQ(read2.value(3).vehicleTypeName, heavyName());
    EXPECT_DOUBLE_EQ(read2.value(3).Length, 16);
    EXPECT_DOUBLE_EQ(read2.value(3).maxDece, 5.5);
    EXPECT_EQ(countRows(db, QStringLiteral("select count(*) from VehicleType where NetId = 1")), 3);

    QHash<long, VehicleComposition> comp1;
    QHash<long, VehicleComposition> comp2;
    ASSERT_TRUE(VehicleTypeStoreV6(db, 1, 6).compositions(comp1).recorded());
    ASSERT_TRUE(VehicleTypeStoreV6(db, 2, 6).compositions(comp2).recorded());
    ASSERT_EQ(comp1.size(), 2);
    ASSERT_EQ(comp2.size(), 1);
    dbcompare::expectSameComposition(makeComposition(1, 1, true, {{1, 74.5}, {2, 25.5}}), comp1.value(1));
    dbcompare::expectSameComposition(comps1[1], comp1.value(2));
    dbcompare::expectSameComposition(comps2[0], comp2.value(1));

    dbcompare::expectSameComposition(comps2[0], VehicleTypeStoreV6(db, 2, 6).composition(1).recorded());
    // Code 2 exists in network 1 only.
    const VehicleComposition missing = VehicleTypeStoreV6(db, 2, 6).composition(2).recorded();
    EXPECT_EQ(missing.vehicleConsCode, 0);
    EXPECT_TRUE(missing.name.isEmpty());
    EXPECT_FALSE(missing.isDefault);
    EXPECT_TRUE(missing.mlDetail.isEmpty());
    EXPECT_TRUE(VehicleTypeStoreV6(db, 2, 6).compositionDetails(2).recorded().isEmpty());
}

// A composition whose second detail clashes with a stored row: with the own transaction
// nothing of it remains, the later detail is never written and the failure is recorded.
void failedCompositionLeavesNothing(QSqlDatabase& db)
{
    ASSERT_TRUE(exec(db, QStringLiteral("insert into VehicleConsDetail(NetId, vehicleConsCode, vehicleTypeCode, "
                                        "proportion) values(1, 5, 2, 10)")));
    const VehicleComposition comp = makeComposition(1, 5, true, {{1, 30}, {2, 30}, {3, 40}});
    EXPECT_FALSE(VehicleTypeStoreV6(db, 1, 6).insertComposition(comp, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(countRows(db, QStringLiteral("select count(*) from VehicleConstitutent")), 0);
    EXPECT_EQ(countRows(db, QStringLiteral("select count(*) from VehicleConsDetail")), 1);
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_TRUE(db.transaction());
    db.rollback();

    // A type whose code is taken: false, the stored row unchanged.
    ASSERT_TRUE(VehicleTypeStoreV6(db, 1, 6).insertType(makeType(1, 1, QStringLiteral("小客车")), true).recorded());
    EXPECT_FALSE(VehicleTypeStoreV6(db, 1, 6).insertType(makeType(2, 1, QStringLiteral("大客车")), true).recorded());
    EXPECT_EQ(scalar(db, QStringLiteral("select vehicleTypeName from VehicleType where NetId = 1 and "
                                        "vehicleTypeCode = 1"))
                  .toString(),
              QStringLiteral("小客车"));
    VehicleConsDetail detail;
    detail.vehicleConsCode = 5;
    detail.vehicleTypeCode = 2;
    detail.proportion = 1;
    EXPECT_FALSE(VehicleTypeStoreV6(db, 1, 6).insertCompositionDetail(detail, true).recorded());
    EXPECT_TRUE(db.transaction());
    db.rollback();
}

} // namespace dbv6veh

using namespace dbv6veh;

namespace {

class DbV6Vehicles : public kovatest::Test
{
protected:
    void SetUp() override
    {
        setVocabulary(false, false);
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6veh"));
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
    }

    static void setVocabulary(bool dbIsEnglish, bool langIsNotZh)
    {
        gSpecialWords.setDbIsEnglish(dbIsEnglish);
        gSpecialWords.setLangIsNotZh(langIsNotZh);
    }
    int count(const QString& statement) { return countRows(mDb, statement); }
    void addTypeRow(long netId, long code, const QString& name) { dbv6test::addVehicleTypeRow(mDb, netId, code, name); }

    QSqlDatabase mDb;
};

} // namespace

TEST_F(DbV6Vehicles, TwoNetworksWithTheSameCodesRoundTrip)
{
    roundTripTwoVehicleNetworks(mDb);
}

TEST_F(DbV6Vehicles, FailedWritersWithOwnTransactionLeaveNothing)
{
    failedCompositionLeavesNothing(mDb);
}

TEST_F(DbV6Vehicles, FailedCompositionInCallersTransactionStopsAtTheFailingDetail)
{
    ASSERT_TRUE(exec(mDb, QStringLiteral("insert into VehicleConsDetail(NetId, vehicleConsCode, vehicleTypeCode, "
                                         "proportion) values(1, 5, 2, 10)")));
    ASSERT_TRUE(mDb.transaction());
    EXPECT_FALSE(VehicleTypeStoreV6(mDb, 1, 6)
                     .insertComposition(makeComposition(1, 5, false, {{1, 30}, {2, 30}, {3, 40}}), false)
                     .recorded());
    // The caller's transaction holds the row and the first detail; the third was never written.
    EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleConstitutent where vehicleConsCode = 5")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleConsDetail where vehicleTypeCode = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleConsDetail where vehicleTypeCode = 3")), 0);
    mDb.rollback();
}

TEST_F(DbV6Vehicles, CompositionWhoseRowFailsWritesNoDetail)
{
    ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).insertComposition(makeComposition(1, 4, false, {}), true).recorded());
    EXPECT_FALSE(
        VehicleTypeStoreV6(mDb, 1, 6).insertComposition(makeComposition(1, 4, true, {{1, 100}}), true).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleConsDetail")), 0);
    EXPECT_EQ(scalar(mDb, QStringLiteral("select IsDefault from VehicleConstitutent")).toString(), QStringLiteral("F"));
    // Without its own transaction the composition fails just the same.
    ASSERT_TRUE(mDb.transaction());
    EXPECT_FALSE(
        VehicleTypeStoreV6(mDb, 1, 6).insertComposition(makeComposition(1, 4, true, {{1, 100}}), false).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleConsDetail")), 0);
    mDb.rollback();
}

TEST_F(DbV6Vehicles, HeavyGoodsVehicleIsAddedInMemoryOnly)
{
    struct Case
    {
        const char* what;
        QList<long> codes; // types the network has, none of them the heavy goods vehicle
        long expectedCode;
    };
    const Case cases[] = {
        {"no type", {}, 1},
        {"highest code 12", {3, 12, 7}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(mDb, QStringLiteral("delete from VehicleType"));
        for (long code : c.codes)
            addTypeRow(1, code, QStringLiteral("类型%1").arg(code));
        // The other network's heavy goods vehicle does not count.
        addTypeRow(2, 40, heavyName());

        QHash<long, VehicleType> types;
        ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).types(types).recorded());
        ASSERT_EQ(types.size(), c.codes.size() + 1);
        ASSERT_TRUE(types.contains(c.expectedCode));
        EXPECT_EQ(types.value(c.expectedCode).vehicleTypeName, heavyName());
        EXPECT_DOUBLE_EQ(types.value(c.expectedCode).width, 2.5);
        EXPECT_DOUBLE_EQ(types.value(c.expectedCode).acceSD, 0.4);

        // The read wrote nothing into the file: read again, it is added again with the same code.
        EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleType where NetId = 1")), c.codes.size());
        QHash<long, VehicleType> again;
        ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).types(again).recorded());
        EXPECT_EQ(again.size(), types.size());
        EXPECT_EQ(again.value(c.expectedCode).vehicleTypeName, heavyName());
    }
}

TEST_F(DbV6Vehicles, ReadersAddToTheCallersTable)
{
    addTypeRow(1, 1, heavyName());
    QHash<long, VehicleType> types;
    VehicleType kept = makeType(9, 9, QStringLiteral("保留"));
    types.insert(9, kept);
    types.insert(1, makeType(9, 1, QStringLiteral("旧")));
    ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).types(types).recorded());
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types.value(9).vehicleTypeName, kept.vehicleTypeName);
    EXPECT_EQ(types.value(1).vehicleTypeName, heavyName());
    // The columns from Length on are NULL: they read as 0, not as the record defaults.
    EXPECT_EQ(types.value(1).Length, 0);
    EXPECT_EQ(types.value(1).avgSpeed, 0);
    EXPECT_EQ(types.value(1).maxDece, 0);
}

TEST_F(DbV6Vehicles, StoredDefaultFlags)
{
    struct Case
    {
        const char* stored;
        bool isDefault;
    };
    const Case cases[] = {{"T", true}, {"Y", true}, {"F", false}, {"t", false}, {"N", false}};
    long code = 0;
    for (const Case& c : cases) {
        QSqlQuery query(mDb);
        query.prepare(QStringLiteral("insert into VehicleConstitutent(NetId, vehicleConsCode, name, IsDefault) "
                                     "values(1, :code, 'c', :flag)"));
        query.bindValue(QStringLiteral(":code"), qlonglong(++code));
        query.bindValue(QStringLiteral(":flag"), QString::fromLatin1(c.stored));
        ASSERT_TRUE(query.exec());
    }
    QHash<long, VehicleComposition> comps;
    ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).compositions(comps).recorded());
    ASSERT_EQ(comps.size(), int(std::size(cases)));
    code = 0;
    for (const Case& c : cases) {
        ++code;
        EXPECT_EQ(comps.value(code).isDefault, c.isDefault) << c.stored;
        EXPECT_EQ(VehicleTypeStoreV6(mDb, 1, 6).composition(code).recorded().isDefault, c.isDefault) << c.stored;
    }
    // The writer stores "T" and "F".
    ASSERT_TRUE(VehicleTypeStoreV6(mDb, 2, 6).insertComposition(makeComposition(2, 1, true, {}), true).recorded());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select IsDefault from VehicleConstitutent where NetId = 2")).toString(),
              QStringLiteral("T"));
}

TEST_F(DbV6Vehicles, TypeNamesPassThroughTheVocabulary)
{
    // An English database under a non-Chinese language stores and reads the English word.
    setVocabulary(true, true);
    ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).insertType(makeType(1, 4, heavyName()), true).recorded());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select vehicleTypeName from VehicleType")).toString(),
              QStringLiteral("BigTruck"));
    QHash<long, VehicleType> types;
    ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).types(types).recorded());
    // The stored English word is the heavy goods vehicle: no second one is added.
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.value(4).vehicleTypeName, QStringLiteral("BigTruck"));

    // Under the Chinese language the English word reads back as Chinese.
    setVocabulary(true, false);
    types.clear();
    ASSERT_TRUE(VehicleTypeStoreV6(mDb, 1, 6).types(types).recorded());
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.value(4).vehicleTypeName, heavyName());
    EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleType")), 1);
}

namespace {

class DbV6VehiclesPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6VehiclesPostgres() : PostgresV6Test(QStringLiteral("dbv6veh_pg")) {}
};

} // namespace

TEST_F(DbV6VehiclesPostgres, TwoNetworksWithTheSameCodesRoundTrip)
{
    roundTripTwoVehicleNetworks(db());
}

TEST_F(DbV6VehiclesPostgres, FailedWritersWithOwnTransactionLeaveNothing)
{
    failedCompositionLeavesNothing(db());
}
