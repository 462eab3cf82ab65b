// Stored values become numbers one way in both schema layers: a real is cut toward zero,
// a number stored as text is accepted.
#include <QSqlDatabase>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>

#include "DBTools.h"
#include "DbRowValue.h"
#include "IdListReader.h"
#include "KovaGlobals.h"
#include "Net.h"
#include "NetworkStores.h"
#include "RoadStore.h"
#include "test_db_v6_support.h"

using namespace dbv6test;

namespace {

TEST(DbRowValueTest, WholeNumbersAreCutTowardZero)
{
    struct Case
    {
        QVariant stored;
        qint64 expected;
    };
    const QList<Case> cases = {
        {QVariant(2.7), 2},
        {QVariant(-2.7), -2},
        {QVariant(7.5), 7},
        {QVariant(qint64(1) << 40), qint64(1) << 40},
        {QVariant(QStringLiteral("12")), 12},
        {QVariant(QStringLiteral("3.9")), 3},
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant(), 0},
        {QVariant(QVariant::Double), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(DbRowValue::wholeOf(c.stored), c.expected);
    }
}

TEST(DbRowValueTest, FlagsReadTheSameFromNumbersAndTexts)
{
    EXPECT_TRUE(DbRowValue::flagOf(QVariant(1)));
    EXPECT_TRUE(DbRowValue::flagOf(QVariant(0.5)));
    EXPECT_TRUE(DbRowValue::flagOf(QVariant(QStringLiteral("T"))));
    EXPECT_FALSE(DbRowValue::flagOf(QVariant(0)));
    EXPECT_FALSE(DbRowValue::flagOf(QVariant(QStringLiteral("0"))));
    EXPECT_FALSE(DbRowValue::flagOf(QVariant(QStringLiteral("False"))));
    EXPECT_FALSE(DbRowValue::flagOf(QVariant()));
}

// Link ids stored as reals (SQLite keeps 2.7 in a Bigint column) are refused alike by a
// schema-5 and a schema-6 file's lister, with the row named (no id is a cut 2.7); cut alike by
// the one conversion of both layers.
TEST(DbRowValueTest, BothSchemaLayersCutStoredRealsAlike)
{
    for (const bool multiNet : {false, true}) {
        SCOPED_TRACE(multiNet ? "schema 6" : "schema 5");
        QSqlDatabase db;
        if (multiNet) {
            db = createSqliteV6(QStringLiteral("row_values"));
            addNetworks(db, {1});
            ASSERT_TRUE(exec(db, QStringLiteral("drop table Link")));
            ASSERT_TRUE(exec(db, QStringLiteral("create table Link (NetId Bigint, linkID Bigint)")));
            ASSERT_TRUE(exec(db, QStringLiteral("insert into Link(NetId, linkID) values (1, 2.7), (1, 7.5)")));
        } else {
            const QString path = dbcoretest::tempPath(QStringLiteral("row_values_v5.db"));
            dbcoretest::createCoreFile(path);
            db = dbcoretest::openSqlite(path, QStringLiteral("row_values"));
            ASSERT_TRUE(exec(db, QStringLiteral("insert into Link(linkID) values (2.7), (7.5)")));
        }
        QList<long> ids;
        DBTools::mlCallDbResult.clear();
        EXPECT_FALSE(NetworkStores(db, 1).roadStore().linkIds(ids).recorded());
        EXPECT_TRUE(ids.isEmpty());
        QStringList texts;
        for (const CallDbResult& r : DBTools::mlCallDbResult)
            texts << r.errorText;
        EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QLatin1String("2.7"))) << texts.join('|').toStdString();
        EXPECT_TRUE(IdListReader::append(
            db, QStringLiteral("Link"), QStringLiteral("select linkID from Link order by linkID"), ids,
            [](const CallDbResult&) {}, &DbRowValue::wholeOf));
        EXPECT_EQ(ids, (QList<long>{2, 7}));
        closeConnection(db);
    }
}

} // namespace
