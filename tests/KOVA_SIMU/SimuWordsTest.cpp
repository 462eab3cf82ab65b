// The kernel's word table: the texts the result files and their readers rely on fit together
// (file names, whole header lines, the column names the writers look up in the headers, the row
// patterns of the bus files), the date format of the run-conditions file, and the plug-in
// pointer class of the library.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "KOVA_SIMU.h"
#include "KOVA_SIMU_Words.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestSupport.h"
#include "SimuResultWriter.h"

namespace simu_words_test {

using WordsTest = kovatest::Test;

TEST_F(WordsTest, FileNamesAppendToAFolderAndHeadersAreWholeLines)
{
    const QStringList fileNames = {
        gSimuWords.mBusAggrFilePrefix,
        gSimuWords.mBusSampleFilePrefix,
        gSimuWords.mQueueLaneFileName,
        gSimuWords.mTraceBasicFileName,
        gSimuWords.mTraceFileName,
        gSimuWords.mLampFileName,
        gSimuWords.mDetectorSampleFilePrefix,
        gSimuWords.mCollectorAggrFilePrefix,
        gSimuWords.mCollectorSampleFilePrefix,
        gSimuWords.mQueueAggrFilePrefix,
        gSimuWords.mQueueSampleFilePrefix,
        gSimuWords.mTravelAggrFilePrefix,
        gSimuWords.mTravelSampleFilePrefix,
    };
    for (const QString& name : fileNames) {
        EXPECT_TRUE(name.startsWith('/')) << name.toStdString();
        EXPECT_FALSE(name.contains('\n') || name.endsWith(".csv")) << name.toStdString();
    }
    // The run-conditions file is appended to a folder that the writer ends with "/" itself.
    EXPECT_FALSE(gSimuWords.mConditionFileName.startsWith('/'));
    EXPECT_TRUE(gSimuWords.mConditionFileName.endsWith(".txt"));

    const QStringList headers = {
        gSimuWords.mBusSampleHeader,     gSimuWords.mBusAggrHeader,         gSimuWords.mQueueLaneHeader,
        gSimuWords.mTraceBasicHeader,    gSimuWords.mTraceHeader,           gSimuWords.mDetectorSampleHeader,
        gSimuWords.mCollectorAggrHeader, gSimuWords.mCollectorSampleHeader, gSimuWords.mQueueAggrHeader,
        gSimuWords.mQueueSampleHeader,   gSimuWords.mTravelAggrHeader,      gSimuWords.mTravelSampleHeader,
    };
    for (const QString& header : headers) {
        EXPECT_TRUE(header.endsWith('\n')) << header.toStdString();
        EXPECT_EQ(header.count('\n'), 1) << header.toStdString();
        EXPECT_FALSE(header.split(',').contains(QString())) << "empty column in " << header.toStdString();
    }
}

// The trajectory writer finds its columns in the default header by these names, and the
// row endings name the same two road kinds as the queue-counter lane file.
TEST_F(WordsTest, TrajectoryColumnsAreTheNamesOfItsDefaultHeader)
{
    QStringList columns = gSimuWords.mTraceHeader.trimmed().split(',');
    for (const QString& name :
         {gSimuWords.mColumnTime, gSimuWords.mColumnVehicleId, gSimuWords.mColumnSpeed, gSimuWords.mColumnAcce,
          gSimuWords.mColumnDistance, gSimuWords.mColumnAngle, gSimuWords.mColumnRoadId, gSimuWords.mColumnRoadKind})
        EXPECT_TRUE(columns.contains(name)) << name.toStdString();
    EXPECT_EQ(columns.first(), gSimuWords.mColumnTime);
    EXPECT_EQ(columns.last(), gSimuWords.mColumnRoadKind);
    EXPECT_EQ(gSimuWords.mTraceOnLink, gSimuWords.mQueueLaneOnLink + "\n");
    EXPECT_EQ(gSimuWords.mTraceOnConnector, gSimuWords.mQueueLaneOnConnector + "\n");
    EXPECT_EQ(gSimuWords.mColumnRoadKind, gSimuWords.mQueueLaneOnLink + "/" + gSimuWords.mQueueLaneOnConnector);
    EXPECT_EQ(gSimuWords.mTraceBasicHeader.split(',').first(), gSimuWords.mColumnVehicleId);
}

// The columns a header may choose, as the option windows offer them: each list is the writer's
// full header of that file, in the order the writer fills a row.
TEST_F(WordsTest, ChoosableColumnListsAreTheWritersFullHeaders)
{
    struct Case
    {
        const char* file;
        QStringList columns;
        const char* fullHeader;
    };
    const Case cases[] = {
        {"trajectories", SimuResultWriter::traceColumnNames(),
         "时间(ms),车辆ID,X(px-像素),Y(px-像素),Z(px-像素),X(m),Y(m),Z(m),当前速度(m/s),当前加速度(m/s^2),角度,"
         "行程距离(m),道路ID,路段/连接段"},
        {"lamp states", SimuResultWriter::signalLampStatusColumnNames(),
         "时间(ms),信号灯ID,当前灯色,倒计时(s),所属相位ID,所属信号机ID,X(px-像素),Y(px-像素),Z(px-像素),X(m),Y(m),Z("
         "m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.columns.join(',').toStdString(), c.fullHeader);
    }
}

// The bus files are filled through patterns of %1..%21 and %1..%15: one value per column.
TEST_F(WordsTest, BusHeadersHaveOneColumnPerPatternValue)
{
    EXPECT_EQ(gSimuWords.mBusSampleHeader.split(',').size(), 21);
    EXPECT_EQ(gSimuWords.mBusAggrHeader.split(',').size(), 15);
    EXPECT_EQ(gSimuWords.mQueueLaneHeader.split(',').size(), 6);
}

TEST_F(WordsTest, PlaceholdersAreFilledWithArg)
{
    EXPECT_EQ(gSimuWords.mCautionSpeedLimitAhead.arg(150).arg(60), QString::fromUtf8("前方150米限制时速60"));
    EXPECT_EQ(gSimuWords.mCautionOverspeed.arg(12), QString::fromUtf8("超速12%"));
    EXPECT_EQ(gSimuWords.mCautionRoadWorkOverspeed.arg(40),
              QString::fromUtf8("正在通过施工区,施工区限制时速40,已超速"));
    EXPECT_EQ(gSimuWords.mDrivingInfo.arg(7).arg(12.5).arg(80),
              QString::fromUtf8("ID：7, 前车距离:12.5, 离终点距离:80"));
}

TEST_F(WordsTest, RunConditionDateFormat)
{
    const QDateTime start(QDate(2024, 3, 1), QTime(8, 5, 9));
    EXPECT_EQ(start.toString(gSimuWords.mConditionDateFormat), QString::fromUtf8("2024年03月01日 08时05分09秒"));
    const QDateTime late(QDate(1999, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(late.toString(gSimuWords.mConditionDateFormat), QString::fromUtf8("1999年12月31日 23时59分58秒"));
}

TEST_F(WordsTest, TextsRepeatedForOtherUsersAreEqual)
{
    EXPECT_EQ(gSimuWords.mYellow, gSimuWords.mColorYellow);
    EXPECT_EQ(gSimuWords.mStyleAggressive, gSimuWords.mStyleAggressive2);
    EXPECT_EQ(gSimuWords.mStyleAggressive, gSimuWords.mStyleAggressive3);
    EXPECT_EQ(gSimuWords.mStyleModerate, gSimuWords.mStyleModerate2);
    EXPECT_EQ(gSimuWords.mStyleConservative, gSimuWords.mStyleConservative2);
    EXPECT_EQ(gSimuWords.mLaneBus, gSimuWords.mLaneBus2);
    EXPECT_EQ(gSimuWords.mLaneMixed, gSimuWords.mLaneMixed2);
    EXPECT_EQ(gSimuWords.mPedestrian, gSimuWords.mPedestrian2);
    EXPECT_EQ(gSimuWords.mBus, gSimuWords.mBus2);
    EXPECT_EQ(gSimuWords.mWorkerDrivingError, gSimuWords.mWorkerDrivingError2);
    EXPECT_EQ(gSimuWords.mCautionCloseGap, gSimuWords.mCautionCloseGap2);
}

// A plug-in that notes its destruction.
class CountedPlugin : public KovaPlugin
{
public:
    explicit CountedPlugin(int* destroyed) : mpDestroyed(destroyed) {}
    ~CountedPlugin() override { ++*mpDestroyed; }

private:
    int* mpDestroyed;
};

TEST_F(WordsTest, LibraryObjectClearsAndFinallyDeletesThePlugin)
{
    int destroyed = 0;
    CountedPlugin before(&destroyed);
    kovatest::usePlugin(&before);
    {
        KOVA_SIMU library;
        EXPECT_EQ(gpKovaPlugin, nullptr); // made: the pointer is cleared, the plug-in left alone
        EXPECT_EQ(RunContext::hostCallees().plugin, nullptr) << "the kernel still calls the plug-in";
        kovatest::usePlugin(new CountedPlugin(&destroyed));
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(gpKovaPlugin, nullptr);
    EXPECT_EQ(RunContext::hostCallees().plugin, nullptr) << "the kernel calls the deleted plug-in";
    {
        KOVA_SIMU withoutPlugin; // nothing to delete
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace simu_words_test
