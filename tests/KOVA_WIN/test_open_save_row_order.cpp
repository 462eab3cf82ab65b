// Two saves of one network write the same file, row for row, apart from their time stamps: the
// rows are written in the order of their ids, not in the order of a hash table, whose order
// differs from process to process. The test opens a saved crossroads with a dozen vehicle types
// in two child processes of this executable, each saving it once, and compares the files' dumps.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include "NetFileCommands.h"
#include "NetInterface.h"
#include "VehicleType.h"
#include "WinIoFixture.h"

namespace winiotest {

namespace {

const char* const kSaveFileVariable = "KOVA_WINIO_SAVE_ORDER_FILE";

// Every table's rows in the order they are stored, one line a row, without the rows of the
// save's log and with every time stamp (a date and time of day, or its 14 digits) masked.
QString dumpOf(const QString& path)
{
    static const QRegularExpression timeStamp(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?|20\\d{12})$"));
    QString dump;
    const QString name = QStringLiteral("winio_dump");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QStringList tables;
            QSqlQuery names(db);
            names.exec(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
            while (names.next())
                tables << names.value(0).toString();
            for (const QString& table : qAsConst(tables)) {
                if (table.compare(QLatin1String("Logger"), Qt::CaseInsensitive) == 0)
                    continue;
                QSqlQuery rows(db);
                rows.exec(QStringLiteral("select * from \"%1\"").arg(table));
                while (rows.next()) {
                    QStringList fields;
                    for (int i = 0; i < rows.record().count(); ++i) {
                        const QString value = rows.value(i).toString();
                        fields << (timeStamp.match(value).hasMatch() ? QStringLiteral("<time>") : value);
                    }
                    dump += table + QLatin1Char(':') + fields.join(QLatin1Char('|')) + QLatin1Char('\n');
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return dump;
}

} // namespace

class RowOrderSaveChild : public WinIoFixture
{};

// Run plainly, this saves a reopened network once; run as the parent's child, the file it names.
TEST_F(RowOrderSaveChild, OpensAndSavesTheNetwork)
{
    const QString named = QString::fromLocal8Bit(qgetenv(kSaveFileVariable));
    QString path = named;
    if (named.isEmpty()) {
        saveCrossroads();
        path = mPath;
    }
    gDB.close();
    ASSERT_TRUE(reopen(path));
    const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(nullptr, false, false);
    EXPECT_TRUE(outcome.saved);
}

class RowOrderSaveTest : public WinIoFixture
{};

TEST_F(RowOrderSaveTest, TwoSavesInTwoProcessesWriteTheSameRows)
{
    saveCrossroads();
    NetInterface* net = mNetScope->host().netInterface();
    for (int i = 0; i < 12; ++i) {
        _VehicleType type;
        type.vehicleTypeName = QStringLiteral("type %1").arg(i);
        type.Length = 4 + i * 0.5;
        type.avgSpeed = 40 + i;
        ASSERT_TRUE(net->createVehicleType(type)) << i;
    }
    ASSERT_GE(ghVehicleType.size(), 12);
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    gDB.close();

    QStringList dumps;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const QString file = kovatest::tempRoot() + QStringLiteral("/row-order%1.kova").arg(run);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(mPath, file));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kSaveFileVariable), file);
        // Each child hashes with a seed of its own.
        env.remove(QStringLiteral("QT_HASH_SEED"));
        startChildCases(child, env, QStringLiteral("RowOrderSaveChild.*"));
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
        dumps << dumpOf(file);
        ASSERT_FALSE(dumps.last().isEmpty());
    }
    const QStringList first = dumps.at(0).split(QLatin1Char('\n')), second = dumps.at(1).split(QLatin1Char('\n'));
    ASSERT_EQ(first.size(), second.size());
    int differing = 0;
    for (int i = 0; i < first.size() && differing < 5; ++i)
        if (first.at(i) != second.at(i)) {
            ++differing;
            ADD_FAILURE() << "row " << i << " differs:\n  " << first.at(i).toStdString() << "\n  "
                          << second.at(i).toStdString();
        }
}

} // namespace winiotest
