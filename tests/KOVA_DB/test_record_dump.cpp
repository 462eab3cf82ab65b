// The record dump the window tests compare networks with: equal for the same file, and a changed,
// added or removed row shows on the side that has it.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QSqlQuery>

#include "DBTools.h"
#include "DbSchema.h"
#include "KovaTestDb.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "NetworkFile.h"

namespace {

// Gives each test its own database file, copied from the template of the current schema. The copy
// is asserted in SetUp, so a failed copy keeps the test body from running.
class RecordDumpTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mPath = kovatest::tempRoot() + QStringLiteral("/dump.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
    }
    // Opens the file, runs one statement and closes the connections again, so the dump that
    // follows starts with none left from here. A failed ASSERT leaves only this method; the
    // calling test goes on.
    void exec(const QString& statement)
    {
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        QSqlQuery query(gDB);
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        // Ends the statement before its connection is closed.
        query.finish();
        kovatest::closeAllDbConnections();
    }
    QString mPath;
};

TEST_F(RecordDumpTest, SameFileSameDumpAndAChangedRowIsNamed)
{
    const QStringList before = recorddump::dumpDatabaseFile(mPath);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(before.first().startsWith(QLatin1String("ERROR")));
    // The lists are compared element by element, so two dumps of an untouched file must also agree
    // in the order of their lines.
    EXPECT_EQ(recorddump::dumpDatabaseFile(mPath), before);
    recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(mPath));

    exec(QStringLiteral("insert into IDGenerater (TableName, ID) values ('DumpProbe', 7)"));
    const QStringList after = recorddump::dumpDatabaseFile(mPath);
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(after.filter(QStringLiteral("DumpProbe")).size() == 1);
    // Passes only if expectSameDump reports exactly one non-fatal failure whose text contains the
    // name of the added row. A silent comparison or a message without the row fails the test.
    EXPECT_NONFATAL_FAILURE(recorddump::expectSameDump(before, after), "DumpProbe");
    // The second argument names tables to leave out: with IDGenerater skipped, the added row no
    // longer appears.
    EXPECT_EQ(recorddump::dumpDatabaseFile(mPath, {QStringLiteral("IDGenerater")}).filter(QStringLiteral("DumpProbe")),
              QStringList());
}

TEST_F(RecordDumpTest, AMissingFileIsAnErrorLine)
{
    const QStringList lines = recorddump::dumpDatabaseFile(kovatest::tempRoot() + QStringLiteral("/none/x.kova"));
    // Asserted rather than expected, because first() below needs a list that is not empty.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("ERROR")));
}

} // namespace
