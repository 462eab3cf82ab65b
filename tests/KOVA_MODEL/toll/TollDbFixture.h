// A fresh network file (copied from the current template, which holds the toll tables and the
// default distribution set) opened as gDB, for the toll model's
// table and store tests; the stores are emptied around each test.
#pragma once
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "DBTools.h"
#include "DbSchema.h"
#include "DbSchemaProbe.h"
#include "KovaDialogService.h"
#include "KovaTestDb.h"
#include "KovaTestSupport.h"
#include "NetworkFile.h"
#include "TollLaneStore.h"
#include "TollParkingTimeDisStore.h"
#include "TollStationTables.h"

namespace tolltest {

// Answers every box with its default answer and keeps the requests.
class RecordingDialogs : public KovaDialogService
{
public:
    QList<KovaDialogRequest> requests;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        requests.append(request);
        return defaultAnswer(request);
    }
};

class TollDbFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        tollLaneStore().clear();
        tollParkingTimeDisStore().clear();
        mPath = kovatest::tempRoot() + QStringLiteral("/toll-network.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }
    void TearDown() override
    {
        tollLaneStore().clear();
        tollParkingTimeDisStore().clear();
    }

    // Closes gDB and opens the same file again (a reopened network).
    void reopen()
    {
        kovatest::closeAllDbConnections();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }
    // Makes the file one of before the toll model: none of its tables.
    static void dropTollTables()
    {
        for (const TollStationTables::Table& table : TollStationTables::tables())
            ASSERT_TRUE(exec(QStringLiteral("drop table if exists %1").arg(table.name)));
    }
    // A network without distribution sets.
    static void emptySets()
    {
        for (const char* table : {"TimeDisDetail", "SpeedDisDetail", "TollParkingTime", "TollParkingTimeDis"})
            ASSERT_TRUE(exec(QStringLiteral("delete from %1").arg(QLatin1String(table))));
    }
    static bool exec(const QString& statement)
    {
        QSqlQuery query(gDB);
        return query.exec(statement);
    }
    static QVariant scalar(const QString& statement)
    {
        QSqlQuery query(gDB);
        if (!query.exec(statement) || !query.next())
            return QVariant();
        return query.value(0);
    }
    // Runs body inside one transaction as the saver does: committed when it returns true.
    template <typename Body> static bool inTransaction(Body body)
    {
        if (!gDB.transaction())
            return false;
        const bool ok = body();
        return ok ? gDB.commit() : (gDB.rollback(), false);
    }

    QString mPath;
};

} // namespace tolltest
