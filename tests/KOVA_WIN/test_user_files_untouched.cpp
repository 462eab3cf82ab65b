// A network file the user opens and leaves without saving stays as it was, byte for byte: opening
// the shipped samples, looking into Save As and cancelling it, and closing with "No" to the save
// question write nothing into the file.
#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <vector>

#include "EditHistoryFixture.h"
#include "KovaTestRecordDump.h"
#include "NetInterface.h"

namespace {

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

class UntouchedFileTest : public edithistorytest::EditHistoryFixture, public testing::WithParamInterface<const char*>
{};

TEST_P(UntouchedFileTest, OpenCancelledSaveAsAndCloseLeaveTheFileAsItWas)
{
    // "<sample>|<statement>|...": a copy of the sample changed by the statements first.
    const QStringList parts = QString::fromUtf8(GetParam()).split(QLatin1Char('|'));
    const QString copy = QDir(kovatest::tempRoot()).filePath(QStringLiteral("untouched-") + parts.first());
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + parts.first(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (parts.size() > 1) {
        const QString connection = QStringLiteral("untouched-change");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(copy);
            ASSERT_TRUE(db.open());
            for (const QString& statement : parts.mid(1))
                ASSERT_TRUE(QSqlQuery(db).exec(statement)) << qPrintable(statement);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    const QByteArray before = fileDigest(copy);
    ASSERT_FALSE(before.isEmpty());
    const QString original = copy + QStringLiteral(".orig");
    QFile::remove(original);
    ASSERT_TRUE(QFile::copy(copy, original));

    mDialogs.mlPaths << copy;
    mpWindow->form().actionOpenFile->trigger();
    ASSERT_EQ(gDB.databaseName(), copy);
    ASSERT_GT(gpScene->mlGLink.size(), 0);

    mDialogs.mlPaths.clear(); // the Save As dialog is cancelled
    mpWindow->form().actionSaveOther->trigger();
    EXPECT_EQ(gDB.databaseName(), copy);

    mDialogs.mAnswer = QMessageBox::No; // "是否保存数据": no
    mpWindow->form().actionClose->trigger();
    gpKovaInterface = nullptr; // the test host is not the window's to delete
    delete mpWindow;
    mpWindow = nullptr;
    gDB.close();

    EXPECT_EQ(fileDigest(copy), before) << mDialogs.mlAsked.join(QLatin1Char('|')).toStdString();
    recorddump::expectSameDump(recorddump::dumpDatabaseFile(original), recorddump::dumpDatabaseFile(copy));
}

int logRows(const QString& path)
{
    int rows = -1;
    const QString connection = QStringLiteral("untouched-log");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select count(*) from Logger")) && query.next())
                rows = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// What a user or a script does to the open network that reaches the file with a save only: an
// import bracket of a script or a tool (its ids are counted until the save writes them), and a
// Save As, which writes the new file only (the file left behind keeps its bytes; the new one has
// the save's log row).
class FileLeftAsItWasTest : public edithistorytest::EditHistoryFixture
{};

TEST_F(FileLeftAsItWasTest, ImportsAndSaveAsWriteNothingIntoTheOpenFile)
{
    struct Case
    {
        const char* what;
        std::function<void(KOVA&, const QString& path)> act;
    };
    const std::vector<Case> cases = {
        {"beginImportData and endImportData of a script, closed with 否",
         [](KOVA& window, const QString&) {
             NetInterface* net = gpKovaInterface->netInterface();
             net->beginImportData();
             EXPECT_GT(net->getIDByItemName(QStringLiteral("Vertex")), 0);
             net->endImportData();
             window.form().actionClose->trigger();
         }},
        {"另存为 to another name",
         [this](KOVA& window, const QString& path) {
             const QString other = path + QStringLiteral(".other.kova");
             QFile::remove(other);
             mDialogs.mlPaths << other;
             window.form().actionSaveOther->trigger();
             EXPECT_EQ(gDB.databaseName(), other);
             EXPECT_EQ(logRows(other), logRows(path) + 1) << "the save's log row goes into the new file";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString copy = QDir(kovatest::tempRoot()).filePath(QStringLiteral("left-as-it-was.kova"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = fileDigest(copy);
        mDialogs.mAnswer = QMessageBox::No;
        mDialogs.mlPaths << copy;
        mpWindow->form().actionOpenFile->trigger();
        ASSERT_EQ(gDB.databaseName(), copy);
        mDialogs.mlAsked.clear();

        c.act(*mpWindow, copy);
        EXPECT_EQ(fileDigest(copy), before) << mDialogs.mlAsked.join(QLatin1Char('|')).toStdString();
        mpWindow->form().actionClose->trigger();
        EXPECT_EQ(fileDigest(copy), before);
    }
}

std::string caseName(size_t index)
{
    const char* names[] = {"Crossroads", "Grid", "ParkingWithoutParkingTimes"};
    return names[index];
}

// The parking sample without parking-time distributions: the open makes the defaults in memory.
INSTANTIATE_TEST_SUITE_P(Samples, UntouchedFileTest,
                         testing::Values("crossroads.kova", "grid10x10.kova",
                                         "roadside-parking.kova|delete from ParkingGarageParkTime|"
                                         "delete from ParkingGarageParkTimeDis"),
                         [](const testing::TestParamInfo<const char*>& info) { return caseName(info.index); });

} // namespace
