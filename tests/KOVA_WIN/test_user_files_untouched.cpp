// A network file the user opens and leaves without saving stays as it was, byte for byte: opening
// the shipped samples, looking into Save As and cancelling it, and closing with "No" to the save
// question write nothing into the file.
#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "EditHistoryFixture.h"
#include "KovaTestRecordDump.h"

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
