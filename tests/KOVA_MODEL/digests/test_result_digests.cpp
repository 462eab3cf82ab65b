// Reference digests of what runs leave on disk. With seed 4711, efficiency 1, the simulated time
// following the batches and result files, trajectories and lamp states on, every file a run
// writes (the kernel's result folder, the models' folders beside it and the lamp states) is
// hashed; each sample is run with 1, 2, 4 and 8 driving workers and every run must give the
// digest written below. The digests were taken from the code before the kernel's procedures were
// reworked: a change meant to keep the results keeps them; a change meant to change results says
// so and writes the new digests in a commit of its own that says why.
//
// What is not a result of the simulation is left out of the bytes hashed: the run-conditions
// file's version, wall-clock seconds and start and stop stamps (the polls of the threads move the
// test's clock), and the test process's temporary folder wherever a file names it.
//
// On a mismatch the test prints each file's digest, so the file that moved is found without
// keeping the old build.
//
// Some model runs do not yet give the same files for every worker count: pedestrians who walk to
// a vehicle's door draw their random numbers on the driving workers, and the toll plaza's choice
// of the least loaded lane differs on four workers after about 750 s. The cases below are
// lengths that are deterministic today: the pedestrian crossing for 120 s (before its walkers
// reach a bus), the toll plaza for 300 s. Lengthen them once those runs are mended.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <algorithm>
#include <iostream>
#include <vector>

#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "FileHelper.h"
#include "GEvaluateArea.h"
#include "GJunction.h"
#include "GLink.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KOVA_SIMU_Words.h"
#include "KovaModelRunFixture.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "ModelSampleNets.h"
#include "ParkingDecisionRecords.h"
#include "ParkingDecisionStore.h"
#include "ParkingRegionStore.h"
#include "ParkingTimeDisStore.h"
#include "Pedestrian.h"
#include "RoadsideParkingGarage.h"
#include "RunContext.h"
#include "SimuResultWriter.h"
#include "TollDecisionRecords.h"
#include "TollDecisionStore.h"
#include "TollParkingTimeDisStore.h"
#include "TollStation.h"
#include "VehicleSupervisor.h"

namespace result_digests_test {

// The roads of the network library and the models' objects, as the application joins them.
class DigestNetInterface : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
{};

enum class Scenario { Crossroads, Grid, TollPlaza, RoadsideParking, PedestrianCrossing, Junction, Emissions };

struct DigestCase
{
    const char* name;
    Scenario scenario;
    int seconds;              // simulated
    std::vector<int> workers; // driving workers of the runs compared
    const char* digest;       // SHA-1 over the sorted list of files and their SHA-1
};

// One file of a run's output: its path below the folder it was found in, and its SHA-1.
struct FileDigest
{
    QString path;
    QByteArray sha1;
};

// The bytes of a result file that the simulation determines (see the head of the file).
QByteArray simulatedBytes(const QString& path, QByteArray bytes)
{
    bytes.replace(kovatest::tempRoot().toUtf8(), "<temp>");
    if (QFileInfo(path).fileName() != gSimuWords.mConditionFileName)
        return bytes;
    const QStringList clockLabels{gSimuWords.mConditionVersion, gSimuWords.mConditionRealSeconds,
                                  gSimuWords.mConditionStartTime, gSimuWords.mConditionStopTime};
    QByteArray kept;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (std::none_of(clockLabels.begin(), clockLabels.end(),
                         [&text](const QString& label) { return text.startsWith(label); }))
            kept += line + '\n';
    }
    return kept;
}

std::vector<FileDigest> digestsUnder(const QString& root, const QString& label)
{
    std::vector<FileDigest> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.push_back(
            {label + QDir(root).relativeFilePath(path),
             QCryptographicHash::hash(simulatedBytes(path, file.readAll()), QCryptographicHash::Sha1).toHex()});
    }
    return files;
}

QByteArray combined(std::vector<FileDigest> files)
{
    std::sort(files.begin(), files.end(), [](const FileDigest& a, const FileDigest& b) { return a.path < b.path; });
    QByteArray list;
    for (const FileDigest& f : files)
        list += f.path.toUtf8() + '\t' + f.sha1 + '\n';
    return QCryptographicHash::hash(list, QCryptographicHash::Sha1).toHex();
}

std::string listing(const std::vector<FileDigest>& files)
{
    std::string text;
    for (const FileDigest& f : files)
        text += "  " + f.sha1.toStdString() + "  " + f.path.toStdString() + "\n";
    return text;
}

class ResultDigestTest : public kovatest::ModelRunFixture, public ::testing::WithParamInterface<DigestCase>
{
protected:
    Sample initialSample() const override { return Sample::None; }

    void SetUp() override
    {
        mTypes = ghPedestrianType;
        mCompositions = ghPedestrianComposition;
        ghPedestrianType.clear();
        ghPedestrianComposition.clear();
        ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0, 1.4, 0, 60, 0));
        mSaved = {kovatest::runSettings().recordSignalLampStatus,
                  kovatest::runSettings().recordPedestrianTrace,
                  kovatest::runSettings().pedestrianDistWithPossion,
                  kovatest::runSettings().signalLampStatusDirPath,
                  kovatest::runSettings().signalLampStatusHeader,
                  kovatest::runSettings().simuAccuracy,
                  RunContext::pluginCallsBySteps(),
                  emissionsState().openEmissions};
        ModelRunFixture::SetUp();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().recordTrace = true;
        kovatest::runSettings().recordPedestrianTrace = true;
        kovatest::runSettings().pedestrianDistWithPossion = false;
        kovatest::runSettings().recordSignalLampStatus = true;
        mLampDir = kovatest::tempRoot() + QStringLiteral("/digest-lamp-states");
        kovatest::removeFolder(mLampDir);
        QDir().mkpath(mLampDir);
        kovatest::runSettings().signalLampStatusDirPath = mLampDir;
        kovatest::runSettings().signalLampStatusHeader =
            SimuResultWriter::signalLampStatusColumnNames().join(',') + '\n';
        removeResults();
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        removeResults();
        kovatest::removeFolder(mLampDir);
        TollStations::clear();
        tollDecisionStore().clear();
        tollDecisionRecords().clear();
        tollParkingTimeDisStore().workingMap.clear();
        roadsideParkingGarageStore().clear();
        parkingDecisionStore().clear();
        parkingDecisionRecords().clear();
        parkingRegionStore().clear();
        parkingTimeDisStore().clear();
        emissionsState().areas.clear();
        kovatest::runSettings().recordSignalLampStatus = mSaved.lamps;
        kovatest::runSettings().recordPedestrianTrace = mSaved.pedestrianTrace;
        kovatest::runSettings().pedestrianDistWithPossion = mSaved.pedestrianPoisson;
        kovatest::runSettings().signalLampStatusDirPath = mSaved.lampDir;
        kovatest::runSettings().signalLampStatusHeader = mSaved.lampHeader;
        kovatest::runSettings().simuAccuracy = mSaved.accuracy;
        RunContext::setPluginCallsBySteps(mSaved.bySteps);
        emissionsState().openEmissions = mSaved.emissions;
        ghPedestrianType = mTypes;
        ghPedestrianComposition = mCompositions;
    }

    // Every folder the kernel and the models write results into lies below the base folder.
    static void removeResults()
    {
        const QDir base(kovatest::baseDir());
        for (const QString& entry : base.entryList({QStringLiteral("SimuResult*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            kovatest::removeFolder(base.filePath(entry));
    }

    void build(Scenario scenario)
    {
        mNetScope->host().setNetInterface(&mNetif);
        switch (scenario) {
        case Scenario::Crossroads:
        case Scenario::Junction:
        case Scenario::Emissions:
            mBuilt = samplenets::buildCrossroads(&mNetif);
            break;
        case Scenario::Grid:
            mBuilt = samplenets::buildGrid(&mNetif);
            break;
        case Scenario::TollPlaza:
            mBuilt = samplenets::buildTollPlaza(&mNetif, 1200);
            break;
        case Scenario::RoadsideParking:
            mParking = samplenets::buildRoadsideParking(&mNetif, 400, 0.5);
            mBuilt = mParking.roads;
            break;
        case Scenario::PedestrianCrossing:
            // Walkers and vehicles in conflict on the crosswalk, the interaction's hardest case.
            mBuilt = samplenets::buildPedestrianCrossing(&mNetif, QPointF(0, 0),
                                                         samplenets::PedestrianCrossingOptions::conflicting())
                         .roads;
            break;
        }
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        // The parking street's vehicles find its objects through the joined interface during the
        // run; the others run behind the shared host's own, as their model tests do.
        if (scenario != Scenario::RoadsideParking)
            mNetScope->host().setNetInterface(&mNetScope->net());
        if (scenario == Scenario::Junction)
            addCentreJunction();
        if (scenario == Scenario::Emissions)
            addEmissionArea();
    }

    // A junction over the crossing with its turns, stored, as the area tool leaves it.
    void addCentreJunction()
    {
        ASSERT_TRUE(gpJunctionAlgorithm);
        ASSERT_TRUE(samplenets::addCrossroadsJunction(&mNetif, QStringLiteral("Centre")));
        gpJunctionAlgorithm->evaluationInterval = 30000;
    }

    // The emissions model on for the sample's car and lorry, with an evaluation area over every
    // road of the crossroads.
    void addEmissionArea()
    {
        emissionsState().openEmissions = true;
        ASSERT_TRUE(samplenets::useSampleEmissionClasses(false));
        ASSERT_TRUE(samplenets::addEmissionAreaOverTheNetwork(QStringLiteral("all")));
    }

    // The files of one run: the result folders below the base folder and the lamp states.
    std::vector<FileDigest> runAndDigest(int seconds, int workers)
    {
        removeResults();
        for (const QString& entry : QDir(mLampDir).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot))
            QFileInfo(mLampDir + '/' + entry).isDir() ? (void)kovatest::removeFolder(mLampDir + '/' + entry)
                                                      : (void)QFile::remove(mLampDir + '/' + entry);
        // Every batch's lane and lane-connector lists are compared with a sort made from nothing
        // the rebuild keeps: a list the rebuild left stale shows here before it moves a digest.
        const std::uint64_t unlikeBefore = VehicleSupervisor::rebuiltListsUnlikeAFreshSort();
        const std::uint64_t checkedBefore = VehicleSupervisor::rebuildsChecked();
        VehicleSupervisor::setCheckingRebuilds(true);
        const QString folder = runFor(seconds, workers);
        VehicleSupervisor::setCheckingRebuilds(false);
        EXPECT_FALSE(folder.isEmpty()) << "the run did not start";
        EXPECT_GT(VehicleSupervisor::rebuildsChecked() - checkedBefore, 0u) << "no rebuild was checked";
        EXPECT_EQ(VehicleSupervisor::rebuiltListsUnlikeAFreshSort() - unlikeBefore, 0u)
            << "lane lists unlike a fresh sort after a rebuild";
        std::vector<FileDigest> files = digestsUnder(kovatest::baseDir(), QString());
        // Only the result folders.
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [](const FileDigest& f) { return !f.path.startsWith(QLatin1String("SimuResult")); }),
                    files.end());
        const std::vector<FileDigest> lamps = digestsUnder(mLampDir, QStringLiteral("lamps/"));
        files.insert(files.end(), lamps.begin(), lamps.end());
        std::sort(files.begin(), files.end(), [](const FileDigest& a, const FileDigest& b) { return a.path < b.path; });
        return files;
    }

    DigestNetInterface mNetif;
    samplenets::RoadsideParking mParking;
    QString mLampDir;
    QHash<long, PedestrianType> mTypes;
    QHash<long, PedestrianComposition> mCompositions;
    struct
    {
        bool lamps, pedestrianTrace, pedestrianPoisson;
        QString lampDir, lampHeader;
        int accuracy;
        bool bySteps, emissions;
    } mSaved{};
};

TEST_P(ResultDigestTest, FilesAreTheReferenceBytesForEveryWorkerCount)
{
    const DigestCase& c = GetParam();
    build(c.scenario);
    if (HasFatalFailure())
        return;
    std::vector<FileDigest> first;
    for (const int workers : c.workers) {
        SCOPED_TRACE(workers);
        const std::vector<FileDigest> files = runAndDigest(c.seconds, workers);
        ASSERT_FALSE(files.empty());
        const QByteArray digest = combined(files);
        if (first.empty())
            first = files;
        EXPECT_EQ(digest.toStdString(), std::string(c.digest))
            << c.name << ", " << workers << " workers, " << files.size() << " files:\n"
            << listing(files) << "the first run's files:\n"
            << listing(first);
    }
}

// Short runs: the crossroads's detectors and counters write their first intervals, the grid's
// vehicles meet at its crossings, the models' own files get rows.
INSTANTIATE_TEST_SUITE_P(
    Samples, ResultDigestTest,
    ::testing::Values(
        DigestCase{"Crossroads", Scenario::Crossroads, 180, {1, 2, 4, 8}, "6e1db9a755112017686a9d20584537ecebf65c01"},
        DigestCase{"Grid", Scenario::Grid, 40, {1, 2, 4, 8}, "1b6980c17bd731347c5fed0c1e74ef58f6d3f99d"},
        DigestCase{"TollPlaza", Scenario::TollPlaza, 300, {1, 2, 4, 8}, "8f0876ee6be894660dbfa3fbf2f1f5383045575a"},
        DigestCase{"RoadsideParking",
                   Scenario::RoadsideParking,
                   200,
                   {1, 2, 4, 8},
                   "eaf66145b30950417cda2dbe8ee8c79d7329978e"},
        DigestCase{"PedestrianCrossing",
                   Scenario::PedestrianCrossing,
                   120,
                   {1, 2, 4, 8},
                   "d5d77051633a2c14b76dce6791ca36b8e4c32779"},
        DigestCase{"Junction", Scenario::Junction, 120, {1, 2, 4, 8}, "5faab6b83baa96d758915babe9388eb7c181d2ad"},
        DigestCase{"Emissions", Scenario::Emissions, 120, {1, 2, 4, 8}, "f5193ceeaed1336f6046cb1a8ba2a141efd0c5ce"}),
    [](const ::testing::TestParamInfo<DigestCase>& info) { return std::string(info.param.name); });

} // namespace result_digests_test
