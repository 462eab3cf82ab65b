// Save As with the built-in models switched on, along the user's path: 打开, then 另存为. The
// models write their tables with the network's rows (toll lanes, parking, emissions, the 3D
// scene), so the new file holds exactly what a Save of the same network writes, and the file that
// was open keeps every row it held, the save's log row aside.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NetFileCommands.h"
#include "WinIoFixture.h"

namespace saveasmodelstest {

using winiotest::RecordingDialogs;

// The file's rows but for the moment of each save (the log rows, the configuration's save date).
QStringList rowsOf(const QString& path)
{
    QStringList rows = recorddump::dumpDatabaseFile(path, QStringList{QStringLiteral("Logger")});
    static const QRegularExpression date(QStringLiteral("\\|saveDate=[^|]*"));
    for (QString& row : rows)
        row.replace(date, QStringLiteral("|saveDate=…"));
    return rows;
}

class SaveAsModelsTest : public kovatest::Test, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::switchOnBuiltInModels(mWindow));
        mFolder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("save-as-models"));
        kovatest::removeFolder(mFolder);
        QDir().mkpath(mFolder);
    }
    void TearDown() override
    {
        closeWindow();
        KovaDialogService::setInstance(nullptr);
    }
    void closeWindow()
    {
        delete mWindow;
        mWindow = nullptr;
        gDB.close();
    }
    QString copyOfSample(const QString& name)
    {
        const QString path = mFolder + QLatin1Char('/') + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + QString::fromUtf8(GetParam()), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void open(const QString& path)
    {
        mDialogs.mlPaths = QStringList{path};
        mWindow->form().actionOpenFile->trigger();
        ASSERT_EQ(gDB.databaseName(), path) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    }

    RecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mFolder;
};

TEST_P(SaveAsModelsTest, TheNewFileHoldsWhatASaveWritesAndTheOpenFileKeepsItsRows)
{
    // What a Save of the network writes, for comparison.
    const QString saved = copyOfSample(QStringLiteral("saved.kova"));
    ASSERT_NO_FATAL_FAILURE(open(saved));
    ASSERT_TRUE(NetFileCommands::saveNetData(mWindow, false, false).saved)
        << mDialogs.texts().join(QLatin1Char('|')).toStdString();

    const QString source = copyOfSample(QStringLiteral("source.kova"));
    const QStringList sourceBefore = rowsOf(source);
    ASSERT_NO_FATAL_FAILURE(open(source));
    const QString target = mFolder + QStringLiteral("/target.kova");
    mDialogs.mlPaths = QStringList{target};
    mWindow->form().actionSaveOther->trigger();
    ASSERT_EQ(gDB.databaseName(), target) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    closeWindow();

    recorddump::expectSameDump(sourceBefore, rowsOf(source), QStringLiteral("the file open at the Save As"));
    recorddump::expectSameDump(rowsOf(saved), rowsOf(target), QStringLiteral("a Save against the Save As"));
}

INSTANTIATE_TEST_SUITE_P(Samples, SaveAsModelsTest,
                         testing::Values("crossroads.kova", "toll-plaza.kova", "roadside-parking.kova",
                                         "emissions.kova"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             QString name = QString::fromUtf8(info.param).section(QLatin1Char('.'), 0, 0);
                             name.remove(QLatin1Char('-'));
                             return name.toStdString();
                         });

} // namespace saveasmodelstest
