// The 3D plug-in's recording action "视频录制": the first trigger opens the view's recording
// settings, whose start makes the action's icon blink; the next trigger stops the recording and
// says whether the video was saved, or what failed.
#include <QDir>
#include <QTimer>

#include "KovaDialogService.h"
#include "MyopenglWidget.h"
#include "VynTraffic3DPlugin.h"
#include "videoRecording.h"

namespace {

const char* const kRecordIcon = ":/KovaRiicon/icon/KOVA-icons_99.png";
const char* const kRecordText = "视频录制";
constexpr int kBlinkPeriodMs = 500;

} // namespace

void VynTraffic3DPlugin::addRecordingAction()
{
    mpRecordAction = new QAction(QIcon(QLatin1String(kRecordIcon)), QString::fromUtf8(kRecordText), this);
    mpRecordAction->setObjectName(QStringLiteral("VideoRecording"));
    mBlinkIcon = QIcon(QStringLiteral(":/KovaRiicon/icon/KOVA-icons_96.png"));
    mBlinkIcon.setIsMask(true);
    connect(mpRecordAction, &QAction::triggered, this, &VynTraffic3DPlugin::recordingTriggered);
}

void VynTraffic3DPlugin::connectRecording(MyopenglWidget* v)
{
    connect(v->recordingSettings(), &videoRecording::startVideo, this, &VynTraffic3DPlugin::onStart);
    // The captured view is valid whenever this runs, because Qt drops the connection once the
    // sending view or the plug-in is destroyed.
    connect(v, &MyopenglWidget::recordingFailed, this, [this, v](const QString& why) {
        recordingEnded();
        KovaDialogService::instance()->warning(v->window(), QString(), why);
    });
}

void VynTraffic3DPlugin::recordingTriggered()
{
    MyopenglWidget* v = view();
    if (!v)
        return;
    QString why;
    if (!MyopenglWidget::recordingAvailable(&why)) {
        KovaDialogService::instance()->warning(v->window(), QString(), why);
        return;
    }
    // Read before VideoRecording(), which may change the flag. True means no recording was running
    // at this trigger, so there is no result to report yet and the blinking waits for startVideo.
    const bool on = !v->recordingFlag();
    v->VideoRecording();
    if (on)
        return;
    recordingEnded();
    // A problem outranks a saved file, so one stop gives at most one message; with neither,
    // nothing is shown.
    if (!v->recordingProblem().isEmpty())
        KovaDialogService::instance()->warning(v->window(), QString(), v->recordingProblem());
    else if (v->recordingSaved())
        KovaDialogService::instance()->information(v->window(), QString(),
                                                   tr("录制已完成视频已保存") + QLatin1Char('\n') +
                                                       QDir::toNativeSeparators(v->lastRecordingFile()));
}

void VynTraffic3DPlugin::onStart()
{
    // The start may have failed already (no encoder): then nothing blinks.
    if (view() && view()->recordingFlag())
        startBlinking(mBlinkIcon);
}

void VynTraffic3DPlugin::recordingEnded()
{
    if (!mpRecordAction)
        return;
    const QIcon icon{QString(QLatin1String(kRecordIcon))};
    stopBlinking(icon);
    mpRecordAction->setText(QString::fromUtf8(kRecordText));
}

void VynTraffic3DPlugin::startBlinking(const QIcon& icon)
{
    if (!mpRecordAction)
        return;
    mpRecordAction->setText(QString());
    // Without this, a second start would leave two timers flipping the same mBlinkPhase, and
    // stopBlinking could reach only the newer one.
    delete mpBlinkTimer.data();
    mpBlinkTimer = new QTimer(this);
    // The icon is captured by value, since the reference parameter may be gone by the first
    // timeout. With mBlinkPhase true at the start, the icon vanishes after 500 ms, is back after
    // 1000 ms, and so on.
    connect(mpBlinkTimer, &QTimer::timeout, this, [this, icon] {
        mBlinkPhase = !mBlinkPhase;
        if (mpRecordAction)
            mpRecordAction->setIcon(mBlinkPhase ? icon : QIcon());
    });
    mpBlinkTimer->start(kBlinkPeriodMs);
}

void VynTraffic3DPlugin::stopBlinking(const QIcon& icon)
{
    // The timer is only stopped; the object stays until the next startBlinking deletes it or its
    // parent, the plug-in, is destroyed.
    if (mpBlinkTimer)
        mpBlinkTimer->stop();
    if (!mpRecordAction)
        return;
    mpRecordAction->setVisible(true);
    mpRecordAction->setIcon(icon);
    mBlinkPhase = true;
}
