// kovari_make_samples NAME FILE
// Writes the model sample NAME to FILE (replaced): on a fresh network file made from the current
// template, read by the headless host (the plug-in and the models as a script has them, no window),
// the sample is built through the host's network interface and the network is saved as a user's
// Save writes it (the log row, then the whole network in one transaction with the run settings
// and the pedestrian model's rows, then the version copy), with the whole-network view a window
// of the workbench's size would show. Without a display it takes the offscreen platform itself
// (a QT_QPA_PLATFORM given is used); `kovari_make_samples
// --list` prints the names. Exit code 0 when the file was written, 1 when reading, building or
// saving failed, 2 for bad arguments.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include "CustomerNet.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "HeadlessDocumentObserver.h"
#include "HeadlessHost.h"
#include "HeadlessWriteHooks.h"
#include "ILink.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaDiagnosticsLog.h"
#include "KovaDialogService.h"
#include "KovaPlatform.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "ModelSampleNets.h"
#include "NetInterface.h"
#include "NetworkDatabase.h"
#include "NetworkSettings.h"
#include "NetworkWriter.h"
#include "PrintingDialogService.h"
#include "SampleNets.h"
#include "Scene3DTables.h"
#include "SimulateConfiguration.h"
#include "VynNet.h"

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
         if (!samplenets::addCrossroadsJunction(net, QStringLiteral("中心路口")))
             return QStringLiteral("junction refused");
         // The live charts on, so that a run shows the junction's charts as it goes.
         return samplenets::showJunctionLiveCharts() ? QString() : QStringLiteral("live charts not stored");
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

// The viewport (pixels) the file's stored view is fitted into: the workbench's network view as its
// main window first lays it out offscreen, so the view is the one a user's first save stores.
constexpr QSize kSampleViewport(778, 372);

// The whole network fitted into the sample viewport, as the view the file opens with (the
// network's display settings hold it for the save).
void storeWholeNetworkView(GuiInterface* gui)
{
    GraphicsView view(gui);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setScene(gpScene->scene());
    const int frame = 2 * view.frameWidth();
    view.resize(kSampleViewport + QSize(frame, frame));
    view.show(); // lays the viewport out at its size
    view.fitWholeNetwork(QSizeF(view.viewport()->size()));
    NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
    display.centerPos = view.mapToScene(view.viewport()->rect().center());
    display.scale = view.scaleValue();
}

// The plug-in the builder registers: the save's log row names it, and its network part keeps the
// 3D tables as the workbench's 3D plug-in keeps them (a part of the window, absent here): read at
// the load, written back inside the save's transaction with the network's world factor. A fresh
// file has no 3D object, so no link is missing.
class SampleNet : public CustomerNet
{
public:
    void afterLoadNet() override
    {
        mState = Scene3DState();
        if (!Scene3DTables::holdsTables(gDB))
            return;
        Scene3DTables::load(gDB, mState, [](int) { return true; });
        mState.takeWorldFactor(VynNet::KovaPtr());
    }
    // A refused row is in the database layer's failure list, which fails the save.
    void deleteCustomerData() override
    {
        if (!Scene3DTables::holdsTables(gDB))
            return;
        mState.worldFactor = VynNet::KovaPtr();
        Scene3DTables::save(gDB, mState);
    }

private:
    Scene3DState mState;
};

class SamplePlugin : public KovaPlugin
{
public:
    SamplePlugin() : KovaPlugin(QStringLiteral("makeSamples")) {}
    CustomerNet* customerNet() override { return &mNet; }

private:
    SampleNet mNet;
};

// The open network saved as a Save of the window writes it: the log row under the plug-in's name,
// the network, the version copy (the backup a Save makes first would go to the throw-away
// workspace). Notices go through the dialog service. True when written.
bool saveAsAUserSaves()
{
    if (!NetworkDatabase::writeLogRow(gDB, gNet.id(), QStringLiteral("log"), QDateTime::currentDateTime(), true))
        return false;
    HeadlessDocumentObserver notices;
    // The run settings from the kernel and the pedestrian model's rows from the manager that took
    // the fresh file's settings at its read; nothing is asked of a user.
    HeadlessWriteHooks hooks;
    NetworkWriter writer(&notices, &hooks);
    if (!writer.write(gDB, gNet.id(), false))
        return false;
    writer.writeVersionCopy();
    return true;
}

// Reads the fresh file, builds the sample, saves it; the text of what failed, or empty.
QString makeSample(HeadlessHost& host, const Sample& sample, const QString& target)
{
    if (!host.openNetFile(target))
        return QStringLiteral("the fresh network file could not be read");
    NetInterface* net = host.netInterface();
    const QString error = sample.build(net);
    if (!error.isEmpty())
        return error;
    samplenets::applySamplePresentation();
    storeWholeNetworkView(host.guiInterface());
    // Small networks: every run writes the trajectories of vehicles and pedestrians, where the
    // models' effects (parked, queued, walking) are read.
    NetworkSettings::ofOpenNetwork().runSettings.recordTrace = true;
    NetworkSettings::ofOpenNetwork().runSettings.recordPedestrianTrace = true;
    return saveAsAUserSaves() ? QString() : QStringLiteral("the save failed");
}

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

    KovaPlatform::chooseOffscreenPlatform();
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
    FileHelper::setBaseDirPath(HeadlessHost::workspaceFolder(workspace.path()));
    KovaDiagnosticsLog::install(QStringLiteral("kovari_make_samples"));
    gPreviousMessageHandler = qInstallMessageHandler(leaveOutPlatformNotes);
    PrintingDialogService dialogs;
    KovaDialogService::setInstance(&dialogs);
    {
        HeadlessHost host(QJsonObject{{QStringLiteral("__workspace"), workspace.path()}});
        host.loadPluginFromMem(new SamplePlugin());
        host.initData();
        error = makeSample(host, *chosen, target);
    }
    KovaDialogService::setInstance(nullptr);
    KovaDiagnosticsLog::uninstall();
    if (!error.isEmpty()) {
        say(stderr, QStringLiteral("kovari_make_samples: %1: %2").arg(QLatin1String(chosen->name), error));
        return 1;
    }
    say(stdout, QStringLiteral("Wrote %1").arg(target));
    return 0;
}
