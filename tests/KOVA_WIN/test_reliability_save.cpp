// Saves of a multi-network file through the window: no error box and no stray network for a
// network with connector areas, also in a file whose area table an earlier build keyed by the
// area alone; a version copy that fails is rolled back whole and reported as a failed copy while
// the network itself stays saved.
#include <QAction>
#include <QSqlError>
#include <QSqlQuery>

#include "FileHelper.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "NetFileController.h"
#include "WinIoFixture.h"

namespace winiotest {

namespace {

// Runs statements on the file through a connection of its own.
void runOnFile(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reliability_save"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reliability_save"));
}

QStringList column(const QString& path, const QString& select)
{
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reliability_read"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(select))
                while (query.next())
                    values << query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reliability_read"));
    return values;
}

} // namespace

class ReliabilitySaveTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    }
    void TearDown() override
    {
        gpKovaInterface = nullptr;
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }

    QString newMultiNetworkFile(const QString& name)
    {
        const QString path = QDir::cleanPath(FileHelper::dataDir()) + QLatin1Char('/') + name;
        QString error;
        EXPECT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
            << error.toStdString();
        return path;
    }
    void openAndBuild(const QString& path)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path)));
        ASSERT_EQ(gDB.databaseName(), path) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
        gNet.config()->scale = 1;
        ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
    }
    QString texts() const { return mDialogs.texts().join(QLatin1Char('|')); }

    RecordingDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
};

TEST_F(ReliabilitySaveTest, SavesOfAMultiNetworkFileWithConnectorAreasShowNoErrorAndAddOnlyWholeCopies)
{
    for (const bool oldKey : {false, true}) {
        SCOPED_TRACE(oldKey ? "area table keyed by the area alone" : "new file");
        const QString path = newMultiNetworkFile(oldKey ? QStringLiteral("old-key.kova") : QStringLiteral("new.kova"));
        if (oldKey) {
            // As an earlier build's upgrade left it: the single-network key, the network id added after.
            runOnFile(path, {QStringLiteral("CREATE TABLE ConnectorArea (connAreaId Bigint not null, name Varchar(32) "
                                            "not null, constraint PK_CONNECTORAREA primary key (connAreaId))"),
                             QStringLiteral("ALTER TABLE ConnectorArea ADD COLUMN netId Bigint not null default 0"),
                             QStringLiteral("ALTER TABLE Connector ADD COLUMN connAreaId Bigint not null default 0")});
        }
        openAndBuild(path);
        const int links = gpScene->mlGLink.size();
        mDialogs.mlRequests.clear();
        for (int save = 1; save <= 2; ++save) {
            mWindow->form().actionSave->trigger();
            EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << "save " << save << ": " << texts().toStdString();
        }
        mWindow->form().actionClose->trigger();
        const QStringList nets = column(path, QStringLiteral("select NetId from Net order by NetId"));
        // The network and one whole copy per save, each with every link and its areas.
        EXPECT_EQ(nets.size(), 3) << nets.join(',').toStdString();
        EXPECT_TRUE(column(path, QStringLiteral("select name from Net where name = 'Template'")).isEmpty());
        for (const QString& net : nets) {
            EXPECT_EQ(column(path, QStringLiteral("select linkId from Link where NetId = %1").arg(net)).size(), links)
                << "network " << net.toStdString();
        }
        const QStringList areaNets = column(path, QStringLiteral("select distinct netId from ConnectorArea"));
        EXPECT_EQ(areaNets.size(), nets.size()) << areaNets.join(',').toStdString();
    }
}

TEST_F(ReliabilitySaveTest, AFailedVersionCopyIsReportedAsSuchAndLeavesNoNetworkBehind)
{
    const QString path = newMultiNetworkFile(QStringLiteral("refused-copy.kova"));
    // The file refuses links of any network but the first: every version copy fails midway.
    runOnFile(path,
              {QStringLiteral(
                  "CREATE TRIGGER refuse_copies BEFORE INSERT ON Link WHEN NEW.NetId > (select min(NetId) from Net) "
                  "BEGIN SELECT RAISE(ABORT, 'copies refused'); END")});
    openAndBuild(path);
    const int links = gpScene->mlGLink.size();
    // The file holds no network row, and the open writes none.
    const QStringList netsBefore = column(path, QStringLiteral("select NetId from Net"));
    EXPECT_TRUE(netsBefore.isEmpty()) << netsBefore.join(',').toStdString();
    const QString own = QString::number(gNet.id());
    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();

    const QString told = texts();
    EXPECT_TRUE(told.contains(QStringLiteral("版本副本"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("copies refused"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("在保存数据过程中发生错误"))) << told.toStdString();
    mWindow->form().actionClose->trigger();
    // The network is saved with its row, and the copy left nothing: no network row, no rows of
    // its own.
    EXPECT_EQ(column(path, QStringLiteral("select NetId from Net")), netsBefore + QStringList{own});
    EXPECT_EQ(column(path, QStringLiteral("select linkId from Link")).size(), links);
}

} // namespace winiotest
