// The sample network files shipped in examples/: each opens through the loader as the network
// the sample builder makes (same links, connectors, detectors, signals), the crossroads with
// trajectory recording on. With KOVA_WRITE_SAMPLE_FILES=<folder> set, the test first writes
// the freshly built networks there under their shipped names (how the files are regenerated).
#include <QFile>

#include "DBTools.h"
#include "KovaDbGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "ModelSampleNets.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "SimulateConfiguration.h"
#include "VehicleType.h"
#include "VehicleTypeStore.h"
#include "WinIoFixture.h"

namespace winiotest {

struct SampleFileCase
{
    const char* fileName;
    samplenets::SampleNetwork (*build)(NetInterface*);
    bool recordTrace;
};

class SampleFilesTest : public WinIoFixture, public testing::WithParamInterface<SampleFileCase>
{};

TEST_P(SampleFilesTest, OpensAsTheNetworkTheSampleBuilderMakes)
{
    const SampleFileCase& sample = GetParam();
    const samplenets::SampleNetwork net = sample.build(mNetScope->host().netInterface());
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    kovatest::runSettings().recordTrace = sample.recordTrace;
    samplenets::applySamplePresentation();
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    // The base vehicle type a first open adds is stored already, so that opening a sample
    // changes nothing in it.
    QHash<long, VehicleType> types;
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).vehicleTypeStore().types(types).recorded());
    const NetworkCounts built = sceneCounts();
    EXPECT_EQ(built.collectors, net.collectors.size());
    EXPECT_EQ(built.queueCounters, net.queueCounters.size());
    gDB.close();

    const QString writeTo = QString::fromLocal8Bit(qgetenv("KOVA_WRITE_SAMPLE_FILES"));
    if (!writeTo.isEmpty()) {
        const QString target = writeTo + QLatin1Char('/') + QString::fromLatin1(sample.fileName);
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(mPath, target));
    }

    // A copy of the shipped file is opened: opening and closing change a file's header.
    const QString shipped = QStringLiteral(KOVA_EXAMPLES_DIR "/") + QString::fromLatin1(sample.fileName);
    ASSERT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();
    const QString copy = kovatest::tempRoot() + QStringLiteral("/shipped-") + QString::fromLatin1(sample.fileName);
    ASSERT_TRUE(QFile::copy(shipped, copy));
    kovatest::runSettings().recordTrace = !sample.recordTrace;
    kovatest::runSettings().simuTimeInterval = 0;
    NetworkSettings::ofOpenNetwork().display.init();
    ASSERT_TRUE(reopen(copy));
    EXPECT_EQ(sceneCounts(), built);
    EXPECT_EQ(kovatest::runSettings().recordTrace, sample.recordTrace);
    // A first run ends, and moves visibly; the whole network reads without a cloud of ids.
    EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 600);
    EXPECT_EQ(kovatest::runSettings().acceMultiples(), 4);
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.connector.id.shown);
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.link.id.shown);
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds);
    int heavyGoods = 0;
    for (const VehicleType& type : qAsConst(ghVehicleType))
        heavyGoods += type.vehicleTypeName == QStringLiteral("重型货车") ? 1 : 0;
    EXPECT_EQ(heavyGoods, 1);
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleFilesTest,
                         testing::Values(SampleFileCase{"crossroads.kova", &samplenets::buildCrossroads, true},
                                         SampleFileCase{"grid10x10.kova", &samplenets::buildGrid, false}),
                         [](const testing::TestParamInfo<SampleFileCase>& info) {
                             return info.index == 0 ? std::string("Crossroads") : std::string("Grid");
                         });

} // namespace winiotest
