/*
 * Asks for the name, folder and format of a video and reports the outcome in two ways: the signal
 * startVideo on confirmation, or false written to the caller's bool otherwise. showSettings begins
 * a round by clearing saved, keeping the pointer and presetting the texts. saveSetView copies the
 * fields to members and marks the round as saved before it closes the window. closeEvent reads
 * that mark, so closing by the title bar counts as a cancel. The bool stays the caller's and must
 * live as long as the window can still close.
 */
#include "videoRecording.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <initializer_list>

#include "DialogTitle3D.h"
#include "FileHelper.h"
#include "KovaDialogService.h"

namespace {

// Looks texts up under "videoRecordingClass", which differs from the class name that tr() would
// use.
QString trRecording(const char* text)
{
    return QCoreApplication::translate("videoRecordingClass", text);
}

} // namespace

videoRecording::videoRecording(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("videoRecordingClass"));
    resize(576, 399);
    auto* menu = new QMenuBar(this);
    menu->setGeometry(0, 0, 576, 23);
    setMenuBar(menu);
    addToolBar(new QToolBar(this));
    setStatusBar(new QStatusBar(this));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(makeDialogTitle3D(central, trRecording("录频设置"), QStringLiteral("label_7")));

    const auto label = [central](const char* name, const QString& text) {
        auto* l = new QLabel(text, central);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto combo = [central](const char* name, const QStringList& items) {
        auto* box = new QComboBox(central);
        box->setObjectName(QLatin1String(name));
        box->addItems(items);
        return box;
    };

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(label("label", trRecording("  视频文件名")));
    lineEdit_2 = new QLineEdit(central);
    lineEdit_2->setObjectName(QStringLiteral("lineEdit_2"));
    fileRow->addWidget(lineEdit_2);
    fileRow->addWidget(label("label_2", trRecording("  视频存储路径")));
    lineEdit = new QLineEdit(central);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    fileRow->addWidget(lineEdit);
    // Words and the style's folder picture, as the editors' browse buttons: the project ships no
    // picture of its own for it, and a button without text or picture would be blank.
    viewfile = new QPushButton(trRecording("浏览..."), central);
    viewfile->setObjectName(QStringLiteral("viewfile"));
    viewfile->setIcon(viewfile->style()->standardIcon(QStyle::SP_DirOpenIcon));
    viewfile->setToolTip(trRecording("选择视频存储路径"));
    fileRow->addWidget(viewfile);
    layout->addLayout(fileRow);

    auto* grid = new QGridLayout;
    // saveSetView stores the chosen text as it stands, dot included, in formatText.
    comboBox = combo("comboBox", {QStringLiteral(".mkv"), QStringLiteral(".mp4")});
    // The recorder's fixed values, the ones a recording gets.
    comboBox_2 = combo("comboBox_2", {QString::number(kFramesPerSecond)});
    comboBox_3 = combo("comboBox_3", {QStringLiteral("%1Kbps").arg(kBitRateKbps)});
    comboBox_3->setStyleSheet(QStringLiteral("background-color{rgb(255, 255, 255);}"));
    doubleSpinBox = new QDoubleSpinBox(central);
    doubleSpinBox->setObjectName(QStringLiteral("doubleSpinBox"));
    doubleSpinBox->setDecimals(2);
    // Frames divided by frames per second give seconds. The cast keeps the fraction: 15 frames at
    // 30 a second would show 0.50, where whole-number division gives 0.
    doubleSpinBox->setValue(double(kKeyFrameEveryFrames) / kFramesPerSecond); // seconds
    grid->addWidget(label("label_3", trRecording("  输出视频格式")), 0, 0);
    grid->addWidget(comboBox, 0, 1);
    grid->addWidget(label("label_4", trRecording("  视频显示帧率")), 1, 0);
    grid->addWidget(comboBox_2, 1, 1);
    grid->addWidget(label("label_5", trRecording("  视频码率设置")), 2, 0);
    grid->addWidget(comboBox_3, 2, 1);
    // "(秒)", not "(默认0秒)": the field shows the recorder's fixed interval, which is not 0.
    grid->addWidget(label("label_6", trRecording("  视频关键帧间隔(秒)")), 3, 0);
    grid->addWidget(doubleSpinBox, 3, 1);
    layout->addLayout(grid);
    // The encoder always records at the fixed frame rate, bit rate and key-frame interval: the
    // three fields show them, greyed, as they cannot be chosen.
    const QString fixed = trRecording("录制固定使用帧率%1、码率%2 Mbit/s、每%3帧一个关键帧，不能更改")
                              .arg(kFramesPerSecond)
                              .arg(kBitRateKbps / 1000)
                              .arg(kKeyFrameEveryFrames);
    // The element type is spelled out because the widgets have different pointer types, from which
    // the loop could not deduce a common one.
    for (QWidget* unused : std::initializer_list<QWidget*>{comboBox_2, comboBox_3, doubleSpinBox}) {
        unused->setEnabled(false);
        unused->setToolTip(fixed);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(5);
    pushButton = new QPushButton(trRecording("开始录制"), central);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton_2 = new QPushButton(trRecording("取消"), central);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    for (QPushButton* button : {pushButton, pushButton_2}) {
        button->setStyleSheet(QLatin1String(dialogButtonStyle3D()));
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowTitle(trRecording("录制属性设置"));
    setWindowModality(Qt::ApplicationModal);
    connect(pushButton_2, &QPushButton::clicked, this, &videoRecording::closeSetView);
    connect(pushButton, &QPushButton::clicked, this, &videoRecording::saveSetView);
    connect(viewfile, &QPushButton::clicked, this, &videoRecording::loadModelDataslot);
}

// Must run for each new recording: a saved left true from the last round would stop closeEvent
// from reporting a cancel. The pointer is kept beyond this call, since show() returns at once.
void videoRecording::showSettings(bool* flag)
{
    saved = false;
    recordingFlag = flag;
    // The presets replace whatever was typed last time. The folder is relative here, while one
    // picked with the browse button replaces it as the dialog returns it.
    lineEdit->setText(QStringLiteral("video/"));
    // The time down to the second gives rounds opened at different seconds different default
    // names.
    lineEdit_2->setText(
        QStringLiteral("KOVARI-%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    show();
    raise();
}

// Falls back to the folder of the executable when no program folder is set. absolutePath makes a
// relative folder absolute.
QString videoRecording::baseFolder()
{
    const QString base = FileHelper::appDir();
    return QDir(base.isEmpty() ? QCoreApplication::applicationDirPath() : base).absolutePath();
}

void videoRecording::loadModelDataslot()
{
    const QDir base(baseFolder());
    // The chooser opens in the "video" subfolder only if that exists, otherwise in the base
    // folder. Nothing is created here.
    const QString start =
        base.exists(QStringLiteral("video")) ? base.absoluteFilePath(QStringLiteral("video")) : base.absolutePath();
    const QString folder = KovaDialogService::instance()->getExistingDirectory(
        this, QStringLiteral("Open Directory"), start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty answer means that no folder was chosen, so the text in the field stays.
    if (!folder.isEmpty())
        lineEdit->setText(folder);
}

void videoRecording::saveSetView()
{
    videoFolder = lineEdit->text();
    formatText = comboBox->currentText();
    fileName = lineEdit_2->text();
    // Set before close(), because closeEvent runs inside that call and would otherwise write false
    // to the caller's flag.
    saved = true;
    close();
    // Emitted last, so that slots find the three texts filled in and the window already closed.
    emit startVideo();
}

// closeEvent writes false once more as saved is still unset; the repeat changes nothing.
void videoRecording::closeSetView()
{
    if (recordingFlag)
        *recordingFlag = false;
    close();
}

void videoRecording::closeEvent(QCloseEvent* event)
{
    // A confirmed round leaves the flag as the caller set it. The pointer is tested because the
    // window may be closed without a flag.
    if (!saved && recordingFlag)
        *recordingFlag = false;
    QMainWindow::closeEvent(event);
}
