/*
 * Runs the plug-in's lifetime: the network and simulation parts are made at construction, the
 * viewer process and the user interface in init, and unload, which the destructor also calls,
 * releases them. The simulation part's display flag has two sources here, the viewer process's
 * start and end and the polled text of a shared memory segment. Static file and screen helpers and
 * the registration with the model catalogue complete it.
 */
#include "VynTraffic3DPlugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>

#include "ModelGuiFactories.h"
#include "VynNet.h"
#include "VynSimulator.h"

// The parts exist from the start: the 3D tables are filled with every network load.
VynTraffic3DPlugin::VynTraffic3DPlugin()
{
    mParts.makeSimu<VynSimulator>(mParts.makeNet<VynNet>());
}

VynTraffic3DPlugin::~VynTraffic3DPlugin()
{
    unload();
}

void VynTraffic3DPlugin::init(bool createParts)
{
    IKovaModel::init(createParts);
    // A repeated init keeps the process it already has, so the handlers are connected once.
    if (!mpViewerProcess) {
        mpViewerProcess = new QProcess;
        connect(mpViewerProcess, &QProcess::started, this, [this] {
            if (VynSimulator* simu = vynSimulator())
                simu->setDisp3d(true);
        });
        // The signal also comes after a crash, so the flag does not stay on when the viewer dies.
        connect(mpViewerProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this] {
            if (VynSimulator* simu = vynSimulator())
                simu->setDisp3d(false);
        });
    }
    initUI_V4();
}

void VynTraffic3DPlugin::AutoZoomButtonSize(QWidget*) {}

void VynTraffic3DPlugin::ResetButtonGeometry(QWidget*, double, double) {}

void VynTraffic3DPlugin::open3DWiewer() {}

QByteArray VynTraffic3DPlugin::getSharedContral3dInfo()
{
    if (!mpControlSegment || !mpControlSegment->attach(QSharedMemory::ReadOnly))
        return QByteArray();
    mpControlSegment->lock();
    // The bytes are copied under the lock and before detach, after which the pointer is no longer
    // valid.
    const QByteArray text =
        controlText(QByteArray(static_cast<const char*>(mpControlSegment->constData()), mpControlSegment->size()));
    mpControlSegment->unlock();
    mpControlSegment->detach();
    return text;
}

void VynTraffic3DPlugin::timerEvent(QTimerEvent* event)
{
    if (mPollTimerId == 0 || event->timerId() != mPollTimerId) {
        QObject::timerEvent(event);
        return;
    }
    // A segment that cannot be read gives an empty text, which turns the display off.
    if (VynSimulator* simu = vynSimulator())
        simu->setDisp3d(isDisplayCommand(getSharedContral3dInfo()));
}

VynNet* VynTraffic3DPlugin::vynNet() const
{
    return static_cast<VynNet*>(mParts.net());
}

VynSimulator* VynTraffic3DPlugin::vynSimulator() const
{
    return static_cast<VynSimulator*>(mParts.simu());
}

void VynTraffic3DPlugin::unload()
{
    if (mPollTimerId != 0)
        killTimer(mPollTimerId);
    mPollTimerId = 0;
    delete mpControlSegment;
    mpControlSegment = nullptr;
    releaseView();
    mParts.reset();
    if (mpViewerProcess) {
        // Deleting a running QProcess kills it; cutting the connection first keeps its last
        // signals away from the released parts.
        mpViewerProcess->disconnect(this);
        delete mpViewerProcess;
        mpViewerProcess = nullptr;
    }
}

QString VynTraffic3DPlugin::findAndConcatenatePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // An empty folder has to be refused by itself, because QDir takes it for the working
    // directory.
    if (folder.isEmpty() || !dir.exists() || name.isEmpty())
        return QString();
    const QFileInfo file(dir.filePath(name));
    return file.exists() ? file.absoluteFilePath() : QString();
}

bool VynTraffic3DPlugin::findAndCopyFile(const QString& folder, const QString& name, const QString& target)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return false;
    // QFile::copy fails on an existing target; the search then walks the whole tree and the answer
    // is false.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (file.fileName() == name && QFile::copy(file.absoluteFilePath(), target))
            return true;
    // Linked folders are left out, since a link back to a parent folder would send the recursion
    // round in circles.
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (!sub.isSymLink() && findAndCopyFile(sub.absoluteFilePath(), name, target))
            return true;
    return false;
}

double VynTraffic3DPlugin::GetScreenFactor()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 144 dots per inch at pixel ratio 1 give 1.5, and 96 at ratio 2 give 2.0; without a screen
    // the factor is 1.
    return screen ? screen->logicalDotsPerInch() * screen->devicePixelRatio() / 96.0 : 1.0;
}

namespace {
// The catalogue's row of the 3D plug-in makes it and switches it through this registration.
const WindowModelRegistration traffic3DPluginRegistration(ModelTypes::kova3DModel,
                                                          {[]() -> IKovaModel* { return new VynTraffic3DPlugin(); },
                                                           [](IKovaModel* model, bool on) {
                                                               // A model of another class, or null, is passed over.
                                                               if (auto* plugin =
                                                                       dynamic_cast<VynTraffic3DPlugin*>(model))
                                                                   plugin->setActive(on);
                                                           }});
} // namespace
