// The 3D view's outputs besides the screen: frame streams to a receiver (a capture pass at the
// end of each repaint renders the scene once more per stream and queues the frames at the
// senders) and the recording of the main window to a video by ffmpeg.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonValue>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_4_5_Core>
#include <QScreen>
#include <QStandardPaths>
#include <spdlog/spdlog.h>

#include "ImageSender.h"
#include "KovaInterface.h"
#include "MyopenglWidget.h"
#include "videoRecording.h"

namespace {

const QString kStreamHostKey = QStringLiteral("__3dstreamhost");
const QString kStreamPortKey = QStringLiteral("__3dstreamport");
constexpr quint16 kDefaultStreamPort = 12345;
// A repaint is requested every 30 ms, so each stream gets about 33 frames a second from the timer
// at best, and fewer when a repaint with its capture pass takes longer than that.
constexpr int kCaptureIntervalMs = 30;
// The message in stopScreenRecording spells out 30 seconds as text, so both must change together.
constexpr int kRecorderStopWaitMs = 30000;

// A free function has no tr() of its own; naming the class as context keeps these texts in the
// same translation group as the widget's.
QString trOutputs(const char* text)
{
    return QCoreApplication::translate("MyopenglWidget", text);
}

// Without the program interface this gives a null value, which both callers turn into their
// default, so they need no check of their own.
QJsonValue configValue(const QString& key)
{
    return gpKovaInterface ? gpKovaInterface->config().value(key) : QJsonValue();
}

} // namespace

QString MyopenglWidget::streamHost()
{
    // toString() yields an empty text for a value that is no string, so a number entered as host
    // also ends at the loopback address.
    const QString host = configValue(kStreamHostKey).toString().trimmed();
    return host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
}

quint16 MyopenglWidget::streamFirstPort()
{
    const QJsonValue value = configValue(kStreamPortKey);
    if (value.isUndefined() || value.isNull())
        return kDefaultStreamPort;
    // The port may be stored as a number or as text. A number with a fraction, such as 80.5,
    // becomes 0 in toInt() and is then refused as smaller than 1.
    bool ok = value.isDouble();
    const int port = ok ? value.toInt() : value.toString().trimmed().toInt(&ok);
    // The three streams use this port and the next two.
    if (!ok || port < 1 || port > 65533) {
        spdlog::warn("3D view: \"{}\" is no port for three streams ({}); {} is used", kStreamPortKey.toStdString(),
                     value.isString() ? value.toString().toStdString() : std::to_string(value.toDouble()),
                     kDefaultStreamPort);
        return kDefaultStreamPort;
    }
    // The range check makes this cast exact, and the largest accepted port leaves room for the
    // third stream: 65533 + 2 = 65535.
    return quint16(port);
}

// Creates what the rest of this code relies on without starting any of it: senders and timer wait
// for startCapture, the encoder for startScreenRecording1. The encoder's signals are connected
// here once and serve every later recording.
void MyopenglWidget::setUpOutputs()
{
    connect(&mRecorderProcess, &QProcess::readyReadStandardOutput, this, &MyopenglWidget::onStandardOutput);
    connect(&mRecorderProcess, &QProcess::readyReadStandardError, this, &MyopenglWidget::onStandardError);
    connect(&mRecorderProcess, &QProcess::errorOccurred, this, &MyopenglWidget::onRecorderError);
    connect(&mRecorderProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &MyopenglWidget::onRecorderFinished);
    // It has no parent, so Qt does not free it; releaseOutputs does.
    mpRecordingSettings = new videoRecording(nullptr);
    connect(mpRecordingSettings, &videoRecording::startVideo, this, &MyopenglWidget::startVideo);

    // This holds for the whole application, not just for the senders: sockets without a proxy of
    // their own connect directly.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const QString host = streamHost();
    const quint16 port = streamFirstPort();
    mpSender1 = new ImageSender(host, port);
    mpSender2 = new ImageSender(host, quint16(port + 1));
    mpSender3 = new ImageSender(host, quint16(port + 2));
    // captureFrames pairs senders and stream views by index, so the order here decides which port
    // a view's frames go to.
    mSenders = {mpSender1, mpSender2, mpSender3};
    // Every stream is rendered with the view's camera; the entries give the number of streams.
    mStreamViews = {{QVector3D(0, 5, 10), QVector3D(0, 0, 0), QVector3D(0, 1, 0)},
                    {QVector3D(0, 5, 10), QVector3D(0, 0, 0), QVector3D(0, 0, 0)},
                    {QVector3D(0, 5, 10), QVector3D(0, 0, 0), QVector3D(0, 0, 0)}};
    mpCaptureTimer = new QTimer(this);
    mpCaptureTimer->setInterval(kCaptureIntervalMs);
    connect(mpCaptureTimer, &QTimer::timeout, this, &MyopenglWidget::captureFrame);
}

// The order matters: the recording is finished while its settings and process are still there, and
// the senders are stopped before they are deleted.
void MyopenglWidget::releaseOutputs()
{
    stopScreenRecording(); // a running recording is finished into its file
    // A QProcess can still emit while it is destroyed; cutting the connections keeps such signals
    // from reaching a view that is being torn down.
    mRecorderProcess.disconnect(this);
    stopCapture();
    qDeleteAll(mSenders); // each waits for its worker, which drops what was not sent
    mSenders.clear();
    mpSender1 = mpSender2 = mpSender3 = nullptr;
    delete mpRecordingSettings;
    mpRecordingSettings = nullptr;
    // The framebuffer object belongs to the view's context, which has to be current while it is
    // deleted.
    if (mpCaptureFbo && context()) {
        makeCurrent();
        delete mpCaptureFbo;
        doneCurrent();
    }
    mpCaptureFbo = nullptr;
}

// A second call while capturing does nothing. The senders start before the timer, so that the
// first frame it causes finds them started.
void MyopenglWidget::startCapture()
{
    if (mCapturing)
        return;
    for (ImageSender* sender : std::as_const(mSenders))
        sender->start();
    mCapturing = true;
    mpCaptureTimer->start(kCaptureIntervalMs);
}

void MyopenglWidget::stopCapture()
{
    if (!mCapturing)
        return;
    mCapturing = false;
    mpCaptureTimer->stop();
    for (ImageSender* sender : std::as_const(mSenders))
        sender->stop();
}

// Nothing is rendered here. update() only queues a repaint, and several requests before that
// repaint merge into one, so a slow scene does not pile up work.
void MyopenglWidget::captureFrame()
{
    update();
}

// Must run with the view's context current. It calls paintGL again for each stream view, with
// mCapturePass set around those calls to mark them as different from the screen's own pass.
void MyopenglWidget::captureFrames()
{
    const QSize size(mPhysicalWidth, mPhysicalHeight);
    // The buffer follows the view's size in device pixels.
    if (!mpCaptureFbo || mpCaptureFbo->size() != size) {
        // Deleting null is harmless, which covers the first call; later this runs when the view
        // was resized.
        delete mpCaptureFbo;
        mpCaptureFbo = new QOpenGLFramebufferObject(size, QOpenGLFramebufferObject::Depth);
    }
    if (!mpCaptureFbo->isValid() || !mpCaptureFbo->bind()) {
        // The view's own framebuffer is put back on this path too, so that what is drawn next does
        // not land elsewhere.
        gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        return;
    }
    mCapturePass = true;
    for (int i = 0; i < mStreamViews.size(); ++i) {
        // Bound anew in each round, so that whatever paintGL left bound does not receive the next
        // stream's picture.
        mpCaptureFbo->bind();
        paintGL();
        // glGetError hands out one recorded error per call, so the loop empties the queue; errors
        // of this pass are dropped and do not show up in later checks.
        while (gl->glGetError() != GL_NO_ERROR) {
        }
        gl->glFinish();
        auto frame = QSharedPointer<QImage>::create(size, QImage::Format_RGBA8888);
        // An RGBA row takes width times 4 bytes, for example 404 for 101 pixels, so with this
        // alignment GL adds no padding and the rows match the QImage's buffer exactly.
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, frame->bits());
        *frame = frame->mirrored(); // the first row at the top
        // A view without a sender at its index is rendered but its frame is dropped.
        if (i < mSenders.size()) {
            mSenders.at(i)->frameCounter++;
            mSenders.at(i)->enqueue(std::move(frame));
        }
    }
    mCapturePass = false;
    // QOpenGLWidget draws into a framebuffer object of its own, so binding 0 would not lead back
    // to the view.
    gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

// The grabber needs an X11 window id and a display name, so another platform is refused even if
// DISPLAY is set. The reason is written only when the caller passes a string for it.
bool MyopenglWidget::recordingAvailable(QString* why)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    if (why)
        *why = trOutputs("录制不可用：视频录制需要X11显示（当前为%1）").arg(platform);
    return false;
}

// ffmpeg applies options to the next file named. Those before -i steer the grab, those after it
// the output, so -s scales the recorded picture to the first screen's size. The window id is that
// of the top-level window, so the picture shows more than the 3D view.
QStringList MyopenglWidget::recorderArguments(const QString& outputPath) const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QSize size = screens.isEmpty() ? QSize(1920, 1080) : screens.first()->geometry().size();
    QWidget* mainWindow = window();
    return {QStringLiteral("-f"),
            QStringLiteral("x11grab"),
            QStringLiteral("-framerate"),
            QString::number(videoRecording::kFramesPerSecond),
            QStringLiteral("-window_id"),
            QString::number(quint64(mainWindow->winId())),
            QStringLiteral("-i"),
            qEnvironmentVariable("DISPLAY"),
            QStringLiteral("-s"),
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            // The screen grabber stamps frames with a microsecond clock: without an output rate the
            // encoder would fill a million frames a second with copies and lag far behind "q".
            QStringLiteral("-r"),
            QString::number(videoRecording::kFramesPerSecond),
            QStringLiteral("-c:v"),
            QStringLiteral("libx264"),
            QStringLiteral("-preset"),
            QStringLiteral("ultrafast"),
            QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"),
            QStringLiteral("-b:v"),
            QStringLiteral("%1k").arg(videoRecording::kBitRateKbps),
            QStringLiteral("-g"),
            QString::number(videoRecording::kKeyFrameEveryFrames),
            outputPath};
}

// A relative folder is taken below baseFolder(). With base "/data", folder "video/", name "clip"
// and format ".mp4" the result is "/data/video/clip.mp4". formatText is appended as it stands and
// has to bring its own dot.
QString MyopenglWidget::recordingOutputPath() const
{
    const QString& folder = mpRecordingSettings->videoFolder;
    const QString absolute =
        QDir::isAbsolutePath(folder) ? folder : videoRecording::baseFolder() + '/' + folder;
    // cleanPath: the folder as proposed ("video/") ends in a slash already.
    return QDir::cleanPath(absolute + '/' + mpRecordingSettings->fileName + mpRecordingSettings->formatText);
}

// Switching on only opens the settings; the encoder starts when they emit startVideo. A recording
// still running is finished first.
void MyopenglWidget::planRecording(bool on)
{
    if (!on) {
        stopScreenRecording();
        return;
    }
    stopScreenRecording();
    mpRecordingSettings->showSettings(&mRecordingFlag);
}

void MyopenglWidget::VideoRecording()
{
    // failRecording sets this flag back to false, so the next call after a failure opens the
    // settings again instead of acting as a stop.
    mRecordingFlag = !mRecordingFlag;
    planRecording(mRecordingFlag);
}

void MyopenglWidget::startVideo()
{
    startScreenRecording1();
}

// The state is cleared before the signal goes out, so receivers already see the recording as
// ended, and a later stopScreenRecording returns at once and keeps the reason.
void MyopenglWidget::failRecording(const QString& why)
{
    spdlog::warn("3D view: recording ended: {}", why.toStdString());
    mRecordingProblem = why;
    mRecordingFlag = false;
    mRecorderActive = false;
    emit recordingFailed(why);
}

void MyopenglWidget::startScreenRecording1()
{
    mRecordingProblem.clear();
    mRecorderLastError.clear();
    mRecordingSaved = false;
    mRecorderStopping = false;
    mRecordingFile = recordingOutputPath();
    QString why;
    if (!recordingAvailable(&why))
        return failRecording(why);
    if (mRecorderProcess.state() != QProcess::NotRunning) {
        // An encoder left over from an earlier recording must not hold the new file's name.
        mRecorderStopping = true;
        // The finished signal arrives inside waitForFinished; with the stopping flag set,
        // onRecorderFinished does not report this kill as a failure.
        mRecorderProcess.kill();
        mRecorderProcess.waitForFinished(3000);
        mRecorderStopping = false;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (program.isEmpty())
        return failRecording(trOutputs("找不到视频编码程序ffmpeg，录制未开始"));
    const QString folder = QFileInfo(mRecordingFile).absolutePath();
    if (!QDir().mkpath(folder))
        return failRecording(trOutputs("无法创建视频文件夹%1，录制未开始").arg(QDir::toNativeSeparators(folder)));
    mRecordingStart = QDateTime::currentDateTime();
    // Set before start(), because a failed start can be signalled at once and onRecorderError
    // ignores errors while no recording is active.
    mRecorderActive = true;
    // The write direction is needed as well: stopScreenRecording ends the encoder through its
    // standard input.
    mRecorderProcess.start(program, recorderArguments(mRecordingFile), QIODevice::ReadWrite);
}

// Blocks until the encoder has ended, then judges the result. The first problem found is kept, so
// an exit code caused by the kill does not replace the message about the timeout.
void MyopenglWidget::stopScreenRecording()
{
    if (!mRecorderActive)
        return;
    mRecorderActive = false;
    mRecorderStopping = true;
    if (mRecorderProcess.state() != QProcess::NotRunning) {
        // On "q" ffmpeg finishes the file in order, while a kill can leave it without its closing
        // data.
        mRecorderProcess.write("q", 1);
        QElapsedTimer stopping;
        stopping.start();
        const bool ended = mRecorderProcess.waitForFinished(kRecorderStopWaitMs);
        spdlog::debug("3D view: the encoder took {} ms to end after \"q\"", stopping.elapsed());
        if (!ended) {
            // Left running it would keep grabbing the window and hold the file open.
            mRecorderProcess.kill();
            mRecorderProcess.waitForFinished(3000);
            mRecordingProblem = trOutputs("视频编码程序未在30秒内结束，已被终止，视频可能不完整");
        }
    }
    onStandardError();
    if (mRecordingProblem.isEmpty() &&
        (mRecorderProcess.exitStatus() != QProcess::NormalExit || mRecorderProcess.exitCode() != 0))
        mRecordingProblem = trOutputs("视频编码程序异常结束（退出码%1）%2")
                                .arg(mRecorderProcess.exitCode())
                                .arg(mRecorderLastError.isEmpty() ? QString() : QStringLiteral("：") + mRecorderLastError);
    // A good exit code is not enough: a file left from before under the same name must not pass as
    // this recording. The second of tolerance allows for coarse file times: started at 5.8 s, a
    // file stamped 5 s still counts, as the limit is 4.8 s.
    const QFileInfo file(mRecordingFile);
    if (mRecordingProblem.isEmpty() &&
        (!file.exists() || file.size() == 0 || file.lastModified() < mRecordingStart.addSecs(-1)))
        mRecordingProblem = trOutputs("视频文件%1未写出").arg(QDir::toNativeSeparators(mRecordingFile));
    mRecordingSaved = mRecordingProblem.isEmpty();
    if (!mRecordingSaved)
        spdlog::warn("3D view: recording not saved: {}", mRecordingProblem.toStdString());
}

void MyopenglWidget::onStandardOutput()
{
    // The output is read and dropped, so that it does not gather in the process's buffer during a
    // long recording.
    mRecorderProcess.readAllStandardOutput();
}

void MyopenglWidget::onStandardError()
{
    // Only the encoder's last line is kept, to say why it failed.
    const QString text = QString::fromLocal8Bit(mRecorderProcess.readAllStandardError());
    // ffmpeg rewrites its progress line with carriage returns, so these separate lines too.
    // Searching from the end finds the newest line with text; output without any keeps the earlier
    // one.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->trimmed().isEmpty()) {
            mRecorderLastError = it->trimmed();
            break;
        }
}

void MyopenglWidget::onRecorderError(QProcess::ProcessError error)
{
    // Other errors are left alone here: a crash also emits finished, and onRecorderFinished would
    // report it a second time.
    if (error == QProcess::FailedToStart && mRecorderActive)
        failRecording(trOutputs("视频编码程序ffmpeg未能启动（%1），录制已结束").arg(mRecorderProcess.errorString()));
}

void MyopenglWidget::onRecorderFinished(int exitCode, QProcess::ExitStatus status)
{
    // An end that was asked for is handled by stopScreenRecording. Any other end counts as a
    // failure, even with exit code 0, since nobody told the encoder to stop.
    if (mRecorderStopping || !mRecorderActive)
        return;
    onStandardError();
    failRecording(trOutputs("视频编码程序已退出（%1%2），录制已结束%3")
                      .arg(status == QProcess::NormalExit ? trOutputs("退出码") : trOutputs("崩溃，退出码"))
                      .arg(exitCode)
                      .arg(mRecorderLastError.isEmpty() ? QString() : QStringLiteral("：") + mRecorderLastError));
}
