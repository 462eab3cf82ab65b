// kovari_make_samples NAME FILE
// Writes the model sample NAME to FILE (replaced): the workbench is built offscreen the way a
// script builds it, on a fresh network file made from the current template, the sample is built
// through the application's network interface once the file is loaded, and the network is saved
// with the window's save command, so the file holds what a user's save would. It keeps the window
// (not the headless host): the network interface makes plain links and connectors through the
// window's editors, and the save is the window's command (its checks, the whole-network view the
// file keeps); the open and the save go through the network document under the window's views.
// Run with QT_QPA_PLATFORM=offscreen; `kovari_make_samples --list` prints the names. Exit code 0
// when the file was written, 1 when building or saving failed, 2 for bad arguments.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include "CustomerNet.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "ILink.h"
#include "KovaCommandLine.h"
#include "KovaDiagnosticsLog.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaWinEntry.h"
#include "ModelSampleNets.h"
#include "NetInterface.h"
#include "NetworkSettings.h"
#include "PrintingDialogService.h"
#include "SampleNets.h"
#include "SimulateConfiguration.h"

namespace {

QtMessageHandler gPreviousMessageHandler = nullptr;

// The offscreen platform's note for every window with tool bars: nothing to act on. Tracing is
// left out too; the rest goes to the diagnostics.
void leaveOutPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.endsWith(QLatin1String("does not support propagateSizeHints()")))
        return;
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (gPreviousMessageHandler)
        gPreviousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void say(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

// A builder fills the open network; the text of what failed, or empty.
using Builder = std::function<QString(NetInterface*)>;

QString failure(const samplenets::SampleNetwork& built)
{
    return built.error;
}

struct Sample
{
    const char* name;
    const char* what;
    Builder build;
};

const Sample kSamples[] = {
    {"crosswalk", "a signalised crosswalk with pedestrians, a bus stop and its riders",
     // Clear of the scene's top edge, so that the north side walk is in the picture.
     [](NetInterface* net) { return failure(samplenets::buildPedestrianCrossing(net, QPointF(50, 60)).roads); }},
    {"toll-plaza", "a toll plaza of four lanes (manual, ETC) on a two-lane road",
     [](NetInterface* net) {
         samplenets::SampleNetwork built = samplenets::buildTollPlaza(net, 1200);
         return built.ok() ? samplenets::addTollPlazaDetectors(net, built) : built.error;
     }},
    {"roadside-parking", "a street with six roadside stalls that half of the cars use",
     [](NetInterface* net) {
         samplenets::RoadsideParking built = samplenets::buildRoadsideParking(net, 400, 0.5);
         return built.roads.ok() ? samplenets::addRoadsideParkingDetectors(net, built) : built.roads.error;
     }},
    {"junction", "the crossroads with a junction evaluated every 30 s",
     [](NetInterface* net) {
         const samplenets::SampleNetwork built = samplenets::buildCrossroads(net);
         if (!built.ok())
             return built.error;
         return samplenets::addCrossroadsJunction(net, QStringLiteral("中心路口")) ? QString()
                                                                                   : QStringLiteral("junction refused");
     }},
    {"road-work", "the crossroads with a road-work zone closing the right lane of one approach",
     [](NetInterface* net) {
         const samplenets::SampleNetwork built = samplenets::buildCrossroads(net);
         if (!built.ok())
             return built.error;
         // 40 km/h, the limit its default signs show.
         return samplenets::addRoadWorkZone(net, built.entryLinks.first(), 150, 50, 40)
                    ? QString()
                    : QStringLiteral("road-work zone refused");
     }},
    {"emissions", "the crossroads with an emissions evaluation area over every road",
     [](NetInterface* net) {
         const samplenets::SampleNetwork built = samplenets::buildCrossroads(net);
         if (!built.ok())
             return built.error;
         samplenets::addSampleTypesToEmissionTable();
         if (!samplenets::useSampleEmissionClasses(true))
             return QStringLiteral("emission classes not stored");
         return samplenets::addEmissionAreaOverTheNetwork(QStringLiteral("全路口")) ? QString()
                                                                                    : QStringLiteral("area not made");
     }},
};

// The window the sample is built in; its whole-network zoom is what the file keeps as its view.
QPointer<QMainWindow> gWindow;

void quitApplication(int code)
{
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

// Builds the sample once the window has loaded the fresh file, then saves and leaves.
class BuildingNet : public CustomerNet
{
public:
    explicit BuildingNet(const Sample& sample) : mSample(sample) {}
    void afterLoadNet() override
    {
        if (mDone)
            return;
        mDone = true;
        // After the loader has finished its own work on this load.
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
                QString error = net ? mSample.build(net) : QStringLiteral("no network interface");
                if (error.isEmpty()) {
                    samplenets::applySamplePresentation();
                    // The view the file opens with: the whole sample, not where the window
                    // happened to stand when the empty file was loaded.
                    if (gWindow && gWindow->metaObject()->indexOfSlot("zoomFullExtent()") >= 0)
                        QMetaObject::invokeMethod(gWindow.data(), "zoomFullExtent");
                    // Small networks: every run writes the trajectories of vehicles and pedestrians,
                    // where the models' effects (parked, queued, walking) are read.
                    NetworkSettings::ofOpenNetwork().runSettings.recordTrace = true;
                    NetworkSettings::ofOpenNetwork().runSettings.recordPedestrianTrace = true;
                    if (!net->saveRoadNet())
                        error = QStringLiteral("the save failed");
                }
                if (!error.isEmpty())
                    say(stderr, QStringLiteral("kovari_make_samples: %1: %2").arg(QLatin1String(mSample.name), error));
                quitApplication(error.isEmpty() ? 0 : 1);
            },
            Qt::QueuedConnection);
    }

private:
    const Sample& mSample;
    bool mDone = false;
};

class BuildingPlugin : public KovaPlugin
{
public:
    explicit BuildingPlugin(const Sample& sample) : KovaPlugin(QStringLiteral("makeSamples")), mNet(sample) {}
    CustomerNet* customerNet() override { return &mNet; }

private:
    BuildingNet mNet;
};

} // namespace

int main(int argc, char* argv[])
{
    KovaCommandLine commandLine(QStringLiteral("kovari_make_samples"),
                                QStringLiteral("Writes one of the model samples to a network file (replaced)."));
    commandLine.addOption({{QStringLiteral("list")}, QString(), QStringLiteral("Prints the sample names.")});
    commandLine.addPositional(QStringLiteral("name"), QStringLiteral("The sample (--list gives the names)."));
    commandLine.addPositional(QStringLiteral("file"), QStringLiteral("The network file to write."));
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kovari_make_samples"));
    QCoreApplication::setApplicationVersion(KovaCommandLine::version());
    const QStringList args = commandLine.positionalArguments();
    if (commandLine.isSet(QStringLiteral("list")) && args.isEmpty()) {
        for (const Sample& sample : kSamples)
            say(stdout, QStringLiteral("%1\t%2").arg(QLatin1String(sample.name), QLatin1String(sample.what)));
        return 0;
    }
    const Sample* chosen = nullptr;
    for (const Sample& sample : kSamples)
        if (args.size() == 2 && args.first() == QLatin1String(sample.name))
            chosen = &sample;
    if (!chosen) {
        say(stderr, (args.size() == 2 ? QStringLiteral("kovari_make_samples: no sample %1.\n\n").arg(args.first())
                                      : QStringLiteral("kovari_make_samples: give a sample name and a file.\n\n")) +
                        commandLine.helpText());
        return 2;
    }
    const QString target = QFileInfo(args.at(1)).absoluteFilePath();
    QFile::remove(target);
    QString error;
    if (!DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), target, &error)) {
        say(stderr, QStringLiteral("kovari_make_samples: cannot make %1: %2").arg(target, error));
        return 1;
    }
    QTemporaryDir workspace(QDir::tempPath() + QStringLiteral("/kovari-samples-XXXXXX"));
    FileHelper::setBaseDirPath(KovaWinEntry::workspaceFolder(workspace.path()));
    KovaDiagnosticsLog::install(QStringLiteral("kovari_make_samples"));
    gPreviousMessageHandler = qInstallMessageHandler(leaveOutPlatformNotes);
    PrintingDialogService dialogs;
    KovaDialogService::setInstance(&dialogs);
    const QJsonObject config{{QStringLiteral("__netfilepath"), target},
                             {QStringLiteral("__workspace"), workspace.path()}};
    QPointer<QMainWindow> window = KovariFactory().build(new BuildingPlugin(*chosen), config);
    gWindow = window;
    const int code = window ? app.exec() : 1;
    delete window.data();
    KovaDialogService::setInstance(nullptr);
    KovaDiagnosticsLog::uninstall();
    if (code == 0)
        say(stdout, QStringLiteral("Wrote %1").arg(target));
    return code;
}
