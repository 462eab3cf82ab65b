// Network files the window must refuse to open, along the user's path (the window's open by path),
// each left byte for byte as it was: a multi-network file whose version row or table is gone, a
// vertex far away, an index that lacks rows of its table, lane counts that together would make
// the network's lanes pass their bound.
#include <QAction>
#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>

#include "FileHelper.h"
#include "GLink.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaTestDb.h"
#include "Link.h"
#include "Net.h"
#include "NetFileController.h"
#include "RecordChecks.h"
#include "WinIoFixture.h"

namespace winiotest {

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class ReliabilityOpenTest : public kovatest::Test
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

    // A copy of the template of generation named name in the data folder, opened by the window
    // with the scale 1.
    QString openedTemplateCopy(const QString& name, DbSchema::Generation generation)
    {
        const QString path = QDir::cleanPath(FileHelper::dataDir()) + QLatin1Char('/') + name;
        QString error;
        EXPECT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(generation), path, &error)) << error.toStdString();
        EXPECT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path)));
        EXPECT_EQ(gDB.databaseName(), path);
        gNet.config()->scale = 1;
        return path;
    }

    // A multi-network file holding two networks: the one saved and its version copy.
    QString savedMultiNetworkFile(const QString& name)
    {
        const QString path = openedTemplateCopy(name, DbSchema::MultiNetwork);
        NetInterface* netif = mNetScope->host().netInterface();
        EXPECT_NE(netif->createLink({QPointF(0, 0), QPointF(200, 0)}, 2), nullptr);
        EXPECT_NE(netif->createLink({QPointF(0, 50), QPointF(200, 50)}, 3), nullptr);
        mWindow->form().actionSave->trigger();
        EXPECT_GE(rowsInFile(path, QStringLiteral("Net")), 2) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
        mWindow->form().actionClose->trigger();
        return path;
    }

    // A file from the template holding the crossroads sample, saved and closed by the window; the
    // number of links saved in links.
    QString savedCrossroadsFile(const QString& name, int* links = nullptr)
    {
        const QString path = openedTemplateCopy(name, DbSchema::Current);
        EXPECT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
        mWindow->form().actionSave->trigger();
        if (links)
            *links = gpScene->mlGLink.size();
        mWindow->form().actionClose->trigger();
        return path;
    }

    // Thirty links saved by the window, then stored without lane rows and with the largest lane
    // count the reader accepts per link (32,767): together nearly a million lanes. Empty when a
    // step failed.
    QString fileOfLinksPastTheLaneBound(const QString& name)
    {
        const QString path = openedTemplateCopy(name, DbSchema::Current);
        NetInterface* netif = mNetScope->host().netInterface();
        for (int i = 0; i < 30; ++i)
            if (!netif->createLink({QPointF(0, 20 * i), QPointF(200, 20 * i)}, 1))
                return QString();
        mWindow->form().actionSave->trigger();
        mWindow->form().actionClose->trigger();
        if (rowsInFile(path, QStringLiteral("Link")) != 30 ||
            !damageFile(path, {QStringLiteral("delete from Lane"),
                               QStringLiteral("update Link set laneNumber = %1").arg(Link::kMaxLaneCount)}))
            return QString();
        return path;
    }

    // Runs the statements on the file through a side connection, as damage from outside would;
    // false (with the engine's text) when one fails.
    bool damageFile(const QString& path, const QStringList& statements)
    {
        bool done = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(path);
            done = db.open();
            QSqlQuery query(db);
            for (const QString& statement : statements) {
                if (done && !query.exec(statement)) {
                    ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
                    done = false;
                }
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        return done;
    }

    RecordingDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
};

TEST_F(ReliabilityOpenTest, AMultiNetworkFileWithoutItsVersionIsRefusedAndLeftAsItWas)
{
    for (const char* damage : {"delete from DbVersion", "drop table DbVersion"}) {
        SCOPED_TRACE(damage);
        const QString path = savedMultiNetworkFile(QStringLiteral("multi-%1.kova").arg(qHash(QString(damage))));
        const int links = rowsInFile(path, QStringLiteral("Link"));
        ASSERT_GE(links, 4);
        ASSERT_TRUE(damageFile(path, {QString::fromLatin1(damage)}));
        const QByteArray before = fileHash(path);

        mDialogs.mlRequests.clear();
        QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path));
        EXPECT_FALSE(gDB.isOpen() && gDB.databaseName() == path);
        EXPECT_TRUE(gpScene->mlGLink.isEmpty());
        EXPECT_TRUE(mDialogs.texts().join(QLatin1Char('|')).contains(QStringLiteral("DbVersion")))
            << mDialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(fileHash(path), before);
        EXPECT_EQ(rowsInFile(path, QStringLiteral("Link")), links);
    }
}

// A vertex no editor makes (y = 1e9, 2^31, 1e308) in a saved file: the window's open finishes,
// leaves the link out and says so; the file is left as it was.
TEST_F(ReliabilityOpenTest, AVertexFarAwayIsRefusedAtOpenWithAMessageAndTheFileLeftAsItWas)
{
    int links = 0;
    const QString path = savedCrossroadsFile(QStringLiteral("far.kova"), &links);
    ASSERT_GT(links, 1);

    for (const char* y : {"1e9", "2147483648", "1e308"}) {
        SCOPED_TRACE(y);
        damageFile(path, {QStringLiteral("update Vertex set y = %1 where vertexID = (select min(vertexID) from Vertex)")
                              .arg(QLatin1String(y))});

        mDialogs.mlRequests.clear();
        QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path));
        EXPECT_EQ(gpScene->mlGLink.size(), links - 1);
        EXPECT_TRUE(mDialogs.texts().join(QLatin1Char('|')).contains(QStringLiteral("超出范围")))
            << mDialogs.texts().join(QLatin1Char('|')).toStdString();
        mWindow->form().actionClose->trigger();
        // The file still holds every link and the vertex as it was (the open touches no row).
        EXPECT_EQ(rowsInFile(path, QStringLiteral("Link")), links);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(
                query.exec(QStringLiteral("select y from Vertex where vertexID = (select min(vertexID) from Vertex)")));
            ASSERT_TRUE(query.next());
            EXPECT_EQ(query.value(0).toDouble(), QString::fromLatin1(y).toDouble());
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }
}

// A saved file whose index of lane connectors lacks one connector's rows (its pages are sound, so
// only the whole integrity check sees it): read, the connector would come without its lane
// connectors and a Save would make that permanent. The window's open refuses it with the reason,
// shows no network and leaves the file as it was.
TEST_F(ReliabilityOpenTest, AFileWithADamagedIndexIsRefusedAtOpenAndLeftAsItWas)
{
    const QString path = savedCrossroadsFile(QStringLiteral("index.kova"));
    const int laneConnectors = rowsInFile(path, QStringLiteral("LaneConnector"));
    ASSERT_GT(laneConnectors, 0);

    ASSERT_EQ(kovatest::hideRowsFromIndex(path, QStringLiteral("IX_LANECONNECTOR_CONNID"),
                                          QStringLiteral("connID = (select min(connID) from LaneConnector)")),
              QString());
    const QByteArray before = fileHash(path);

    mDialogs.mlRequests.clear();
    QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path));
    EXPECT_FALSE(gDB.isOpen() && gDB.databaseName() == path);
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    EXPECT_TRUE(gpScene->mlGConnector.isEmpty());
    const QString shown = mDialogs.texts().join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QStringLiteral("网络文件已损坏")) &&
                shown.contains(QStringLiteral("IX_LANECONNECTOR_CONNID")))
        << shown.toStdString();
    EXPECT_EQ(fileHash(path), before);
}

// Thirty links stored without lane rows, each with a lane count an editor never gives but the
// reader accepts per link (32,767): together nearly a million lanes. The open is refused whole
// once the network would pass its bound of lanes, with the bound named, and the file is left as
// it was.
TEST_F(ReliabilityOpenTest, LaneCountsThatTogetherPassTheNetworksBoundAreRefusedAtOpen)
{
    const QString path = fileOfLinksPastTheLaneBound(QStringLiteral("lanes.kova"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = fileHash(path);

    mDialogs.mlRequests.clear();
    QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path));
    EXPECT_FALSE(gDB.isOpen() && gDB.databaseName() == path);
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    EXPECT_TRUE(gNet.mhLane.isEmpty());
    const QStringList shown = mDialogs.texts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.first().contains(QString::number(RecordChecks::kMaxNetworkLanes))) << shown.first().toStdString();
    EXPECT_EQ(fileHash(path), before);
}

// The same file opened while another network is open: the bound is found before that network is
// given up, so it stays open with its links.
TEST_F(ReliabilityOpenTest, LaneCountsPastTheNetworksBoundAreRefusedBeforeTheOpenNetworkIsGivenUp)
{
    const QString path = fileOfLinksPastTheLaneBound(QStringLiteral("lanes-kept.kova"));
    ASSERT_FALSE(path.isEmpty());
    int soundLinks = 0;
    const QString sound = savedCrossroadsFile(QStringLiteral("sound.kova"), &soundLinks);
    QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, sound));
    ASSERT_EQ(gDB.databaseName(), sound);
    ASSERT_EQ(gpScene->mlGLink.size(), soundLinks);
    const QByteArray before = fileHash(path);

    mDialogs.mlRequests.clear();
    QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path));
    EXPECT_EQ(gDB.databaseName(), sound);
    EXPECT_EQ(gpScene->mlGLink.size(), soundLinks);
    const QStringList shown = mDialogs.texts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("当前路网保持不变")) &&
                shown.first().contains(QString::number(RecordChecks::kMaxNetworkLanes)))
        << shown.first().toStdString();
    EXPECT_EQ(fileHash(path), before);
}

// A Save As killed midway left its work copy beside the target, with the journal or log the
// database kept beside it: the next open of a file in that folder removes them; the work copy of
// a running instance stays, as do files of other names.
TEST_F(ReliabilityOpenTest, WorkCopiesOfAKilledSaveAsAreRemovedAtTheNextOpen)
{
    const QString folder = QDir::cleanPath(FileHelper::dataDir()) + QStringLiteral("/parts");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/net.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error)) << error.toStdString();
    const QString live = NetFileSafety::workCopyPath(folder + QStringLiteral("/other.kova")); // this process
    const struct
    {
        QString file;
        bool stays;
    } cases[] = {
        {folder + QStringLiteral("/.target.kova.2147483646.part"), false}, // no such process
        {folder + QStringLiteral("/.target.kova.2147483646.part-journal"), false},
        {folder + QStringLiteral("/.target.kova.2147483646.part-wal"), false},
        {folder + QStringLiteral("/.target.kova.2147483646.part-shm"), false},
        {live, true},
        {live + QStringLiteral("-journal"), true},
        {folder + QStringLiteral("/.notes.part"), true},
        {folder + QStringLiteral("/.notes.part-journal"), true},
        {folder + QStringLiteral("/.target.kova.2147483646.part-old"), true},
    };
    for (const auto& c : cases) {
        QFile part(c.file);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly)) << c.file.toStdString();
    }
    QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path));
    for (const auto& c : cases) {
        EXPECT_EQ(QFileInfo::exists(c.file), c.stays) << c.file.toStdString();
        QFile::remove(c.file);
    }
}

} // namespace winiotest
