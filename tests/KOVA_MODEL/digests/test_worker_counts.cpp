// A street grid run long enough for vehicles to change lanes in the queues before its crossings
// gives the same result files, trajectories and lamp states included, on one worker and on four,
// and twice on four. A vehicle driven by a worker that reads a vehicle of another link (through
// the lane connector ahead, or a leader that has left its link) must see that vehicle as it stood
// when the workers started, not before or after its step as the order of the links or thread
// timing had it (a speed apart in the sixth decimal that grew into other trajectories).
#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include "KovaModelRunFixture.h"
#include "SampleNets.h"
#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"

namespace worker_counts_test {

class GridWorkerCountTest : public kovatest::ModelRunFixture
{
protected:
    Sample initialSample() const override { return Sample::None; }

    void SetUp() override
    {
        mSaved = {gSimuConfig.simuAccuracy, gSimuConfig.recordTrace, gSimuConfig.recordSignalLampStatus,
                  gSimuConfig.signalLampStatusDirPath, gSimuConfig.signalLampStatusHeader};
        ModelRunFixture::SetUp();
        gSimuConfig.simuAccuracy = 10;
        gSimuConfig.recordTrace = true;
        gSimuConfig.recordSignalLampStatus = true;
        mLampDir = kovatest::tempRoot() + QStringLiteral("/grid-lamp-states");
        QDir(mLampDir).removeRecursively();
        gSimuConfig.signalLampStatusDirPath = mLampDir;
        gSimuConfig.signalLampStatusHeader = SimuResultWriter::signalLampStatusColumnNames().join(',') + '\n';
        mBuilt = samplenets::buildGrid(net(), kFlowPerEntry, kSize);
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        QDir(mLampDir).removeRecursively();
        gSimuConfig.simuAccuracy = mSaved.accuracy;
        gSimuConfig.recordTrace = mSaved.trace;
        gSimuConfig.recordSignalLampStatus = mSaved.lamps;
        gSimuConfig.signalLampStatusDirPath = mSaved.lampDir;
        gSimuConfig.signalLampStatusHeader = mSaved.lampHeader;
    }

    // Crossings along a side and the demand per entry (vehicles per hour): queues on the
    // approaches at red, in which vehicles change lanes near the stop lines.
    static constexpr int kSize = 4;
    static constexpr int kFlowPerEntry = 600;
    // Simulated seconds: a worker that read a vehicle another worker was stepping parted the runs
    // at 136 s; a lane-change state read the same way at 306 s.
    static constexpr int kSeconds = 360;

    QString mLampDir;
    struct
    {
        int accuracy;
        bool trace, lamps;
        QString lampDir, lampHeader;
    } mSaved{};
};

TEST_F(GridWorkerCountTest, ResultFilesAreTheSameOnOneAndFourWorkers)
{
    const QMap<QString, QByteArray> files = expectRunsAlikeOnOneAndFourWorkers(kSeconds, {mLampDir});
    bool trajectories = false;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        trajectories =
            trajectories || (it.key().endsWith(QStringLiteral("轨迹_车辆轨迹.csv")) && it.value().size() > 0);
    EXPECT_TRUE(trajectories) << "no trajectory file among " << files.size() << " files";
}

} // namespace worker_counts_test
