// The store of the interaction parameters on files that keep no model tables.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "DBTools.h"
#include "DbSchema.h"
#include "InteractionModelParameterProvider.h"
#include "InteractionSqlOperate.h"
#include "KovaDbGlobals.h"
#include "KovaTestSupport.h"
#include "NetworkFile.h"

namespace {
class InteractionStoreTest : public kovatest::Test
{};

TEST_F(InteractionStoreTest, ClosedDatabaseLoadsDefaultsAndStoresNothing)
{
    InteractionModelParameterProvider provider;
    // Loading with no open database counts as success and leaves the default solution in place,
    // whereas saving in the same state reports failure.
    provider.loadParameters();
    EXPECT_FALSE(provider.loadFailed());
    EXPECT_TRUE(provider.getInteractinRelationshipParam().isEmpty());
    EXPECT_TRUE(provider.getInteractionSolutions().contains(QStringLiteral("默认")));
    EXPECT_FALSE(provider.saveParameters());
    EXPECT_TRUE(InteractionSqlOperate().readConfigJson().isEmpty());
}

TEST_F(InteractionStoreTest, AMultiNetworkDatabaseGetsNoTable)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/multi.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    InteractionModelParameterProvider provider;
    provider.loadParameters();
    // The database is open this time, so the refusal comes from the kind of file, and the provider
    // keeps an error text for it.
    EXPECT_FALSE(provider.setEffectiveDistance({{1, 2.0}}));
    EXPECT_FALSE(provider.lastStoreError().isEmpty());
    QSqlQuery query(gDB);
    // Asked only after both a load and a store attempt, so the count of 0 shows that neither
    // created the table. sqlite_master lists every table of the file.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'InteractionConfig'")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
}
} // namespace
