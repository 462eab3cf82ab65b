// The 3D view's outputs drawn for real: frame streams to three receivers on the configured ports
// (each repaint queues one frame per stream, a JPEG of the view that decodes), the queues bounded
// with no receiver; and the recording of the main window along the user's path ("视频录制", the
// settings window, "开始录制", "视频录制" again), read back with ffprobe, or refused with a message
// when the encoder is missing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>
#include <memory>

#include "FrameReceiver.h"
#include "GuiInterface.h"
#include "ImageSender.h"
#include "KovaInterface.h"
#include "View3DFrames.h"
#include "VynTraffic3DPlugin.h"
#include "videoRecording.h"

namespace view3d_outputs_test {

using namespace view3d_test;
using traffic3d_test::FrameReceiver;

// Runs the event loop for the time, or until the condition holds.
bool waitUntil(int milliseconds, const std::function<bool()>& done = {})
{
    // Without a condition the wait lasts the full time and answers true. With one, it is asked
    // before each round of events and once more after the time is up, so a condition met during
    // the last round still counts. A time of zero skips the loop and just asks once.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        if (done && done())
            return true;
        // The 20 ms cap limits how long one round of events may run, so the condition and the
        // clock are looked at again soon even when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done ? done() : true;
}

// The receivers belong to the fixture and outlive the test body, so a test that needs the view
// gone first has to reset mView itself.
class View3DStreams : public View3DFixture
{
protected:
    // Three receivers on consecutive free ports, the first one configured for the view.
    void listenOnThreePorts()
    {
        // Another program may hold one of the ports, so up to 50 random starting points are tried.
        // A set that is not complete is destroyed at the end of its round, which gives its ports
        // back before the next try.
        for (int attempt = 0; attempt < 50 && mReceivers.empty(); ++attempt) {
            // The start lies between 20000 and 59999, so the third port is at most 60001 and the
            // addition cannot overflow quint16.
            const quint16 first = quint16(20000 + QRandomGenerator::global()->bounded(40000));
            std::vector<std::unique_ptr<FrameReceiver>> made;
            for (int i = 0; i < 3; ++i) {
                made.push_back(std::make_unique<FrameReceiver>(quint16(first + i)));
                if (!made.back()->listening())
                    break;
            }
            // Both conditions are needed: a failure on the first or second port leaves fewer than
            // three entries, while a failure on the third leaves three entries with the last one
            // not listening.
            if (made.size() == 3 && made.back()->listening())
                mReceivers = std::move(made);
        }
        ASSERT_EQ(mReceivers.size(), 3u) << "no three free ports in a row";
        // One port is configured for three streams; the test then expects the senders on this port
        // and the two after it. It is set before the test asks for the view.
        configurePort(mReceivers.front()->port());
    }
    static void configurePort(quint16 port)
    {
        // The configuration is read, extended and set back as a whole, so the host's other
        // settings stay as they were.
        QJsonObject config = kovatest::testHost().config();
        config.insert(QStringLiteral("__3dstreamport"), int(port));
        kovatest::testHost().setConfig(config);
    }
    std::vector<std::unique_ptr<FrameReceiver>> mReceivers;
};

TEST_F(View3DStreams, EachRepaintSendsOneFrameOfTheViewToEachOfTheThreePorts)
{
    listenOnThreePorts();
    // A failed ASSERT inside the helper leaves just the helper. Without this check the test would
    // go on and index an empty receiver list.
    if (HasFatalFailure())
        return;
    MyopenglWidget& v = view();
    ASSERT_EQ(v.streamSenders().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v.streamSenders().at(i)->port(), mReceivers.at(i)->port());
        EXPECT_EQ(v.streamSenders().at(i)->host(), QStringLiteral("127.0.0.1"));
    }
    frame();
    for (ImageSender* sender : v.streamSenders())
        EXPECT_EQ(sender->frameCounter, 0) << "no capture before it is started";

    v.startCapture();
    ASSERT_TRUE(v.capturing());
    // Exactly two frames are drawn between start and stop, which is where the expected count of 2
    // for each stream comes from. The first one is kept for comparison with the first record
    // received.
    const QImage shown = lowFrame(); // the sky above the horizon, the ground below
    const QImage again = frame();
    v.stopCapture();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v.streamSenders().at(i)->frameCounter, 2) << "stream " << i;
        // The sender's count says nothing about delivery, so the receiver waits until both records
        // came in over the connection.
        const QList<FrameReceiver::Record> records = mReceivers.at(i)->waitForRecords(2);
        ASSERT_EQ(records.size(), 2) << "stream " << i << ": " << mReceivers.at(i)->bytes().size() << " bytes";
        QImage image;
        ASSERT_TRUE(image.loadFromData(records.at(0).jpeg, "JPEG")) << "stream " << i;
        EXPECT_EQ(image.size(), shown.size());
        // The frame is the view's scene the right way up: as much sky above and below as shown.
        const int third = image.height() / 3;
        // The outer thirds are compared and the middle one, where the horizon may lie, is left
        // out. At a height of 240 the top is rows 0 to 79 and the bottom rows 160 to 239. JPEG
        // loses some colour accuracy, hence the tolerances.
        const QRect top(0, 0, image.width(), third), bottom(0, 2 * third, image.width(), third);
        EXPECT_NEAR(share(image, sunnySky(), top, 0.12f), share(shown, sunnySky(), top, 0.12f), 0.1) << "stream " << i;
        EXPECT_NEAR(share(image, sunnySky(), bottom, 0.12f), share(shown, sunnySky(), bottom, 0.12f), 0.1)
            << "stream " << i;
    }
    {
        // This gives the comparison in the loop its force. With sky shares of 0.6 above and 0.3
        // below, an upside-down frame would be off by 0.3, well over the 0.1 allowed; with equal
        // shares a flipped frame would pass unnoticed.
        const int third = shown.height() / 3;
        EXPECT_GT(share(shown, sunnySky(), QRect(0, 0, shown.width(), third), 0.12f),
                  share(shown, sunnySky(), QRect(0, 2 * third, shown.width(), third), 0.12f) + 0.2)
            << "the sky shows above the ground";
    }
    EXPECT_FALSE(again.isNull());
    // The view goes while its receivers still exist, so its senders are not left without a peer
    // before they end.
    mView.reset();
}

TEST_F(View3DStreams, WithoutAReceiverNoQueueHoldsMoreThanAHundredFramesAndTheViewCloses)
{
    // Ports nobody listens on: found free, then given back.
    listenOnThreePorts();
    if (HasFatalFailure())
        return;
    // Destroying the receivers frees the ports, but the configuration still names them, so the
    // view's senders find nobody there.
    mReceivers.clear();
    MyopenglWidget& v = view();
    v.startCapture();
    int most = 0;
    // 140 frames are more than a queue may hold, so the bound is really reached for if nothing
    // drains the queues. The largest length is taken after each frame and over the senders, since
    // a look at the end could miss an earlier peak.
    for (int i = 0; i < 140; ++i) {
        v.grabFramebuffer();
        for (ImageSender* sender : v.streamSenders())
            most = std::max(most, sender->queuedFrames());
    }
    EXPECT_LE(most, ImageSender::kMaxQueuedFrames);
    // Without a lower bound the check above would also pass if frames were never queued at all.
    EXPECT_GE(most, 30) << "the frames wait while the connections are refused";
    // The counter goes on for frames the queue had no room for: it counts frames handed over, not
    // frames kept or sent.
    for (ImageSender* sender : v.streamSenders())
        EXPECT_EQ(sender->frameCounter, 140);
    mView.reset(); // returns: what was not sent is dropped
}

class View3DRecording : public View3DFixture
{
protected:
    void SetUp() override
    {
        View3DFixture::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns from that function alone, so it has
        // to be asked for here before the set-up goes on.
        if (IsSkipped() || HasFatalFailure())
            return;
        QString why;
        if (!MyopenglWidget::recordingAvailable(&why))
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(mFolder.isValid());
        QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
        window->setCentralWidget(new QWidget);
        window->resize(640, 480);
        window->show();
        // The recorder grabs the window from the X server, so the window must be on screen first.
        // The handle is null until the native window exists and is therefore tested before it is
        // used.
        ASSERT_TRUE(
            waitUntil(10000, [window] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        mPlugin->switchAction()->trigger();
        ASSERT_TRUE(mPlugin->view());
        ASSERT_TRUE(mPlugin->recordAction());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a PATH replaced by a test would reach
        // the tests after it. An empty mPath means the test left PATH alone.
        if (!mPath.isEmpty())
            qputenv("PATH", mPath);
        gpKovaInterface->guiInterface()->mainWindow()->hide();
        View3DFixture::TearDown();
    }
    // "视频录制", then the settings window's "开始录制" with the folder and the format.
    videoRecording* startRecording(const QString& format)
    {
        // Earlier messages are dropped so that the callers can count exactly those of this
        // recording.
        mGui->dialogs().clear();
        mPlugin->recordAction()->trigger();
        videoRecording* settings = mPlugin->view()->recordingSettings();
        EXPECT_TRUE(settings->isVisible());
        // The view already counts as recording while the settings window is open, before the start
        // button is pressed.
        EXPECT_TRUE(mPlugin->view()->recordingFlag());
        settings->lineEdit->setText(mFolder.path() + QStringLiteral("/video/"));
        settings->comboBox->setCurrentText(format);
        // Nothing is checked after the click, because the callers expect different outcomes: with
        // a missing encoder the recording is already over when the click returns.
        settings->pushButton->click();
        return settings;
    }
    QTemporaryDir mFolder;
    QByteArray mPath;
};

TEST_F(View3DRecording, TwoSecondsOfTheMainWindowAreSavedAsH264)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        GTEST_SKIP() << "ffprobe is not installed (package ffmpeg)";
    videoRecording* settings = startRecording(QStringLiteral(".mp4"));
    EXPECT_FALSE(settings->isVisible());
    MyopenglWidget* v = mPlugin->view();
    EXPECT_TRUE(v->recordingFlag());
    EXPECT_TRUE(mPlugin->blinking());
    EXPECT_TRUE(mPlugin->recordAction()->text().isEmpty()) << "a blinking icon without text";
    const QStringList arguments = v->recorderProcess().arguments();
    ASSERT_GE(arguments.size(), 8);
    EXPECT_EQ(arguments.mid(0, 2), QStringList({QStringLiteral("-f"), QStringLiteral("x11grab")}));
    // If the option were missing, indexOf would give -1 and the comparison would fail on the first
    // argument instead of reading out of range.
    EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("-window_id")) + 1),
              QString::number(quint64(gpKovaInterface->guiInterface()->mainWindow()->winId())));
    waitUntil(2000);

    mPlugin->recordAction()->trigger();
    EXPECT_FALSE(v->recordingFlag());
    EXPECT_FALSE(mPlugin->blinking());
    EXPECT_EQ(mPlugin->recordAction()->text(), QStringLiteral("视频录制"));
    // The file and the message are read right after the trigger, without running the event loop:
    // stopping has to wait until the encoder has finished.
    const QString file = v->lastRecordingFile();
    // The box names the video file.
    EXPECT_EQ(mGui->askedTexts(),
              QStringList({QStringLiteral("录制已完成视频已保存\n") + QDir::toNativeSeparators(file)}))
        << v->recordingProblem().toStdString();
    EXPECT_TRUE(file.startsWith(mFolder.path() + QStringLiteral("/video/KOVARI-"))) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".mp4")));

    QProcess probe;
    // Counting makes ffprobe read through the video stream, so the number comes from the frames
    // themselves and not from the file's header.
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,nb_read_frames"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1"), file});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString answer = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(answer.contains(QStringLiteral("codec_name=h264"))) << answer.toStdString();
    const int at = answer.indexOf(QStringLiteral("nb_read_frames="));
    ASSERT_GE(at, 0) << answer.toStdString();
    // About 144 frames a second; fewer when the machine is busy.
    const int frames = answer.mid(at + 15).trimmed().toInt();
    EXPECT_GE(frames, 5) << answer.toStdString();
    EXPECT_LE(frames, 144 * 10) << "no flood of copied frames";
}

TEST_F(View3DRecording, WithoutTheEncoderTheRecordingEndsWithAMessageAndNothingIsSaid)
{
    mPath = qgetenv("PATH");
    QTemporaryDir empty;
    // PATH changes only now, after SetUp found the encoder with the real one; set earlier, the
    // test would have been skipped.
    qputenv("PATH", empty.path().toLocal8Bit());
    startRecording(QStringLiteral(".mkv"));
    MyopenglWidget* v = mPlugin->view();
    EXPECT_FALSE(v->recordingFlag()) << "the recording is over";
    EXPECT_FALSE(mPlugin->blinking());
    EXPECT_EQ(mPlugin->recordAction()->text(), QStringLiteral("视频录制"));
    ASSERT_EQ(mGui->askedTexts().size(), 1);
    EXPECT_TRUE(mGui->askedTexts().at(0).contains(QStringLiteral("ffmpeg"))) << mGui->askedTexts().at(0).toStdString();
    EXPECT_EQ(mGui->dialogs().asked().at(0).kind, KovaDialogRequest::Warning);

    // The next trigger plans a new recording; cancelling it says nothing either.
    mGui->dialogs().clear();
    mPlugin->recordAction()->trigger();
    ASSERT_TRUE(v->recordingSettings()->isVisible());
    v->recordingSettings()->pushButton_2->click();
    EXPECT_FALSE(v->recordingFlag());
    EXPECT_TRUE(mGui->askedTexts().isEmpty());
    // Neither the refused start nor the cancelled plan may leave the target folder behind.
    EXPECT_FALSE(QDir(mFolder.path() + QStringLiteral("/video")).exists()) << "nothing was recorded";
}

// Encoders that fail: one that ends at once with an error, one that ends on "q" having written
// nothing. Neither is reported as saved; the message says what failed.
struct FakeEncoder
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    const char* script;
    // Chooses who ends the recording: the encoder by itself, or the test through the record
    // action.
    bool endsAtOnce;
    // UTF-8 text that the warning must contain; the rest of its wording is left open.
    const char* said;
};

class View3DFailingEncoder : public View3DRecording, public ::testing::WithParamInterface<FakeEncoder>
{};

TEST_P(View3DFailingEncoder, TheRecordingEndsWithWhatFailedAndNeverSaysSaved)
{
    mPath = qgetenv("PATH");
    QTemporaryDir bin;
    // The script takes the encoder's name in a folder that becomes the whole PATH, so a lookup by
    // name can find no other. It is closed before use so that its content is on disk, and it needs
    // the execute permission to start.
    QFile script(bin.filePath(QStringLiteral("ffmpeg")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(GetParam().script);
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", bin.path().toLocal8Bit());
    startRecording(QStringLiteral(".mkv"));
    MyopenglWidget* v = mPlugin->view();
    if (GetParam().endsAtOnce) {
        // The encoder ends in its own time, and the view learns of it through the event loop, so
        // this has to wait where the missing encoder did not.
        ASSERT_TRUE(waitUntil(20000, [v] { return !v->recordingFlag(); })) << "the encoder's end ends the recording";
        EXPECT_FALSE(mPlugin->blinking());
    } else {
        // The pause lets the script start and shows that it does not end by itself; the trigger
        // then stops it the way a user would.
        waitUntil(300);
        EXPECT_TRUE(v->recordingFlag());
        mPlugin->recordAction()->trigger();
    }
    // One message exactly: the end of the process and the end of the recording must not each bring
    // their own.
    ASSERT_EQ(mGui->askedTexts().size(), 1);
    EXPECT_TRUE(mGui->askedTexts().at(0).contains(QString::fromUtf8(GetParam().said)))
        << mGui->askedTexts().at(0).toStdString();
    EXPECT_EQ(mGui->dialogs().asked().at(0).kind, KovaDialogRequest::Warning);
    EXPECT_FALSE(v->recordingSaved());
    EXPECT_EQ(mPlugin->recordAction()->text(), QStringLiteral("视频录制"));
}

// The first script fails with exit code 1, and its error text must reach the user. The second
// waits for one byte of input and ends with code 0, so just the missing output gives it away. With
// PATH replaced, the scripts can use shell built-ins and absolute paths only.
INSTANTIATE_TEST_SUITE_P(
    Encoders, View3DFailingEncoder,
    ::testing::Values(FakeEncoder{"endsWithAnError", "#!/bin/sh\necho 'Unknown input format: x11grab' >&2\nexit 1\n",
                                  true, "Unknown input format: x11grab"},
                      FakeEncoder{"writesNothing", "#!/bin/sh\n/usr/bin/head -c 1 > /dev/null\nexit 0\n", false,
                                  "未写出"}),
    [](const ::testing::TestParamInfo<FakeEncoder>& info) { return info.param.name; });

TEST_F(View3DRecording, TheSettingsWindowProposesATimedNameAndTheVideoFolder)
{
    // The proposed name holds whole seconds. Opened at 12:00:05.7 it reads back as 12:00:05.0,
    // which would lie before an unshifted start time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    MyopenglWidget* v = mPlugin->view();
    mPlugin->recordAction()->trigger();
    videoRecording* settings = v->recordingSettings();
    ASSERT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->lineEdit->text(), QStringLiteral("video/"));
    // Frame rate, bit rate and key-frame interval are fixed in the encoder's arguments: greyed.
    for (QWidget* unused : {static_cast<QWidget*>(settings->comboBox_2), static_cast<QWidget*>(settings->comboBox_3),
                            static_cast<QWidget*>(settings->doubleSpinBox)})
        EXPECT_FALSE(unused->isEnabled()) << unused->objectName().toStdString();
    // The greyed fields show what the encoder is given.
    const QStringList arguments = v->recorderArguments(QStringLiteral("clip.mkv"));
    // Gives the argument that follows an option, or an empty string when the option is missing or
    // stands last.
    const auto argument = [&arguments](const char* option) {
        const int at = arguments.indexOf(QLatin1String(option));
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    EXPECT_EQ(argument("-r"), settings->comboBox_2->currentText());
    EXPECT_EQ(argument("-framerate"), settings->comboBox_2->currentText());
    QString kbps = settings->comboBox_3->currentText();
    ASSERT_TRUE(kbps.endsWith(QLatin1String("Kbps"))) << kbps.toStdString();
    // The unit is cut to compare the number: a field of "8000Kbps" would have to match the
    // argument "8000k".
    kbps.chop(4);
    EXPECT_EQ(argument("-b:v"), kbps + QLatin1Char('k')) << "kilobits a second, as the field's unit";
    // The encoder counts the interval in frames and the field in seconds, so 288 frames at 144 a
    // second would show as 2. The tolerance covers a field rounded to two decimals.
    EXPECT_NEAR(settings->doubleSpinBox->value(), argument("-g").toDouble() / argument("-r").toDouble(), 0.005)
        << "a key frame every so many seconds";
    EXPECT_EQ(settings->comboBox_2->count(), 1) << "one rate, the one used";
    EXPECT_EQ(settings->comboBox_3->count(), 1);
    EXPECT_TRUE(settings->comboBox->isEnabled());
    const QString name = settings->lineEdit_2->text();
    ASSERT_TRUE(name.startsWith(QStringLiteral("KOVARI-"))) << name.toStdString();
    // The prefix has 7 characters; the rest must parse as a time in exactly this format.
    const QDateTime proposed = QDateTime::fromString(name.mid(7), QStringLiteral("yyyyMMdd-HHmmss"));
    ASSERT_TRUE(proposed.isValid()) << name.toStdString();
    EXPECT_GE(proposed, before);
    EXPECT_LE(proposed, QDateTime::currentDateTime());
    // Closing the window leaves the view not recording.
    settings->close();
    EXPECT_FALSE(v->recordingFlag());
    settings->comboBox->setCurrentText(QStringLiteral(".mp4"));
    // The fields are set directly, so the path is checked without starting an encoder. A relative
    // folder is put under the base folder and an absolute one is used as it is; the file name
    // follows after a single slash whether or not the folder ends in one.
    settings->videoFolder = QStringLiteral("video/");
    settings->fileName = QStringLiteral("clip");
    settings->formatText = QStringLiteral(".mp4");
    EXPECT_EQ(v->recordingOutputPath(), videoRecording::baseFolder() + QStringLiteral("/video/clip.mp4"));
    settings->videoFolder = mFolder.path();
    EXPECT_EQ(v->recordingOutputPath(), mFolder.path() + QStringLiteral("/clip.mp4"));
}

} // namespace view3d_outputs_test
