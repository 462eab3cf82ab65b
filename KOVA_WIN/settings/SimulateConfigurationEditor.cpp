#include "SimulateConfigurationEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include "DBTools.h"
#include "KovaDialogService.h"
#include "KovaSimuGlobals.h"
#include "KovaWinGlobals.h"
#include "Net.h"
#include "NetworkRunSettings.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "SettingsForm.h"
#include "UiStringTable.h"

namespace {
// A radio pair "是" / "否" in a titled group.
QGroupBox* yesNoGroup(const QString& title, const QString& yesName, const QString& noName, QRadioButton*& yes,
                      QRadioButton*& no)
{
    auto* group = new QGroupBox(title);
    auto* row = new QHBoxLayout(group);
    yes = new QRadioButton(SimulateConfigurationEditor::tr("是"), group);
    yes->setObjectName(yesName);
    no = new QRadioButton(SimulateConfigurationEditor::tr("否"), group);
    no->setObjectName(noName);
    row->addWidget(yes);
    row->addWidget(no);
    row->addStretch();
    return group;
}

// A titled group holding a caption and one input.
QGroupBox* captionedGroup(const QString& title, const QString& caption, QWidget* input)
{
    auto* group = new QGroupBox(title);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(caption, group));
    row->addWidget(input);
    row->addStretch();
    return group;
}
} // namespace

SimulateConfigurationEditor::SimulateConfigurationEditor(QWidget* parent) : QMainWindow(parent)
{
    buildForm();
    setWindowTitle(UiStringTable[UiText::SimuConfigTitle]);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(int(400 / gScreenScaling), int(503 / gScreenScaling));
    setAttribute(Qt::WA_ShowModal, true);

    connect(findChild<QPushButton*>(QStringLiteral("btnSave")), &QPushButton::clicked, this,
            &SimulateConfigurationEditor::save);
    connect(findChild<QPushButton*>(QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &SimulateConfigurationEditor::closeWindows);
    connect(mCkbNotLimit, &QCheckBox::clicked, this, &SimulateConfigurationEditor::limitInterval);
    connect(mLeSimuInterval, &QLineEdit::textChanged, this, &SimulateConfigurationEditor::intervalChanged);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

SimulateConfigurationEditor::~SimulateConfigurationEditor() = default;

void SimulateConfigurationEditor::buildForm()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormSimulateConfiguration"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);

    auto* heading = new QLabel(tr("仿真参数配置"), form);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(12);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);

    auto* periodRow = new QHBoxLayout;
    mLblSimuInterval = new QLabel(tr("仿真时间(s)"), form);
    mLeSimuInterval = new QLineEdit(form);
    mLeSimuInterval->setObjectName(QStringLiteral("leSimuInterval"));
    mCkbNotLimit = new QCheckBox(tr("不限时长"), form);
    mCkbNotLimit->setObjectName(QStringLiteral("ckbNotLimit"));
    periodRow->addWidget(mLblSimuInterval);
    periodRow->addWidget(mLeSimuInterval);
    periodRow->addWidget(mCkbNotLimit);
    column->addLayout(periodRow);

    mGrpRecordTrace = yesNoGroup(tr("是否输出车辆轨迹"), QStringLiteral("rbtnRecordTraceYes"),
                                 QStringLiteral("rbtnRecordTraceNo"), mRbtnRecordTraceYes, mRbtnRecordTraceNo);
    mRbtnRecordTraceNo->setChecked(true);
    column->addWidget(mGrpRecordTrace);
    mGrpRecordPedestrianTrace = yesNoGroup(tr("是否输出行人轨迹"), QStringLiteral("rbtnRecordPedestrianTraceYes"),
                                           QStringLiteral("rbtnRecordPedestrianTraceNo"), mRbtnRecordPedestrianTraceYes,
                                           mRbtnRecordPedestrianTraceNo);
    column->addWidget(mGrpRecordPedestrianTrace);

    auto* acceGroup = new QGroupBox(tr("加速设置"), form);
    auto* acceRow = new QHBoxLayout(acceGroup);
    mChbAutoAcce = new QCheckBox(tr("自动加速"), acceGroup);
    mChbAutoAcce->setObjectName(QStringLiteral("chbAutoAcce"));
    mChbAutoAcce->setEnabled(false); // nothing reads the flag; shown for what it holds
    mLeAcceMutiplesMax = new QLineEdit(acceGroup);
    mLeAcceMutiplesMax->setObjectName(QStringLiteral("leAcceMutiplesMax"));
    acceRow->addWidget(mChbAutoAcce);
    acceRow->addWidget(new QLabel(tr("最大加速倍数"), acceGroup));
    acceRow->addWidget(mLeAcceMutiplesMax);
    column->addWidget(acceGroup);

    mSpbAccuracy = new QSpinBox;
    mSpbAccuracy->setObjectName(QStringLiteral("spbAccuracy"));
    mSpbAccuracy->setRange(2, 50);
    mSpbAccuracy->setValue(20);
    mSpbAccuracy->setToolTip(tr("可设置2-50，建议大于5次"));
    mGrpAccuracy = captionedGroup(tr("仿真精度设置"), tr("每仿真秒计算次数"), mSpbAccuracy);
    column->addWidget(mGrpAccuracy);

    mLeRandSeed = new QLineEdit;
    mLeRandSeed->setObjectName(QStringLiteral("leRandSeed"));
    mLeRandSeed->setInputMask(QStringLiteral("9999"));
    mLeRandSeed->setMaxLength(4);
    mLeRandSeed->setText(QStringLiteral("0"));
    mGrpRandSeed = captionedGroup(tr("随机数种子"), tr("种子"), mLeRandSeed);
    column->addWidget(mGrpRandSeed);

    mCbxThreadCount = new QComboBox;
    mCbxThreadCount->setObjectName(QStringLiteral("cbxThreadCount"));
    mCbxThreadCount->addItem(QStringLiteral("1"));
    mGrpThreadCount = captionedGroup(tr("线程数设置"), tr("线程数"), mCbxThreadCount);
    column->addWidget(mGrpThreadCount);

    column->addStretch();
    column->addLayout(settingsform::okCancelRow(form));
}

int SimulateConfigurationEditor::maxThreadCount()
{
    const int processors = QThread::idealThreadCount();
    return processors > 1 ? processors - 1 : 1;
}

void SimulateConfigurationEditor::openWindow()
{
    const RunSettings& config = NetworkSettings::ofOpenNetwork().runSettings;
    if (config.simuTimeInterval != 0) {
        mLeSimuInterval->setText(QString::number(config.simuTimeInterval));
        mCkbNotLimit->setChecked(false);
    } else {
        mCkbNotLimit->setChecked(true); // the period text stays as the last opening left it
    }
    (config.recordTrace ? mRbtnRecordTraceYes : mRbtnRecordTraceNo)->setChecked(true);
    (config.recordPedestrianTrace ? mRbtnRecordPedestrianTraceYes : mRbtnRecordPedestrianTraceNo)->setChecked(true);
    mChbAutoAcce->setChecked(config.autoAcce);
    mLeAcceMutiplesMax->setText(QString::number(config.mAcceMultiples.load(), 'g', 6));
    mSpbAccuracy->setValue(config.simuAccuracy);
    mLeRandSeed->setText(QString::number(config.randSeed));

    mCbxThreadCount->clear();
    for (int count = 1; count <= maxThreadCount(); ++count)
        mCbxThreadCount->addItem(QString::number(count));
    mCbxThreadCount->setCurrentIndex(
        mCbxThreadCount->findText(QString::number(config.threadCount), Qt::MatchExactly | Qt::MatchCaseSensitive));

    mShown = formState();
    // An accuracy outside the spin box's range is shown clamped; OK stores the clamped value.
    mShown.accuracy = config.simuAccuracy;
    show();
}

SimulateConfigurationEditor::FormState SimulateConfigurationEditor::formState() const
{
    FormState state;
    state.unlimited = mCkbNotLimit->isChecked();
    state.periodText = mLeSimuInterval->text();
    state.recordTrace = mRbtnRecordTraceYes->isChecked();
    state.recordPedestrianTrace = mRbtnRecordPedestrianTraceYes->isChecked();
    state.autoAcce = mChbAutoAcce->isChecked();
    state.acceText = mLeAcceMutiplesMax->text();
    state.accuracy = mSpbAccuracy->value();
    state.seedText = mLeRandSeed->text();
    state.threadText = mCbxThreadCount->currentText();
    return state;
}

void SimulateConfigurationEditor::setSimuRunning(bool running)
{
    const bool enabled = !running;
    mLblSimuInterval->setEnabled(enabled);
    mLeSimuInterval->setEnabled(enabled);
    mCkbNotLimit->setEnabled(enabled);
    mGrpRecordTrace->setEnabled(enabled);
    mGrpAccuracy->setEnabled(enabled);
    mGrpRandSeed->setEnabled(enabled);
    mGrpThreadCount->setEnabled(enabled);
}

void SimulateConfigurationEditor::setCbxThreadCountEnabled(bool enabled)
{
    mCbxThreadCount->setEnabled(enabled);
}

void SimulateConfigurationEditor::setSpbAcuracyEnabled(bool enabled)
{
    mSpbAccuracy->setEnabled(enabled);
}

void SimulateConfigurationEditor::limitInterval()
{
    if (mCkbNotLimit->isChecked())
        mLeSimuInterval->setText(QStringLiteral("0"));
}

void SimulateConfigurationEditor::intervalChanged()
{
    bool ok = false;
    const int period = mLeSimuInterval->text().trimmed().toInt(&ok);
    mCkbNotLimit->setChecked(!(ok && period != 0));
}

void SimulateConfigurationEditor::save()
{
    const FormState now = formState();
    // Titled "提示信息".
    auto refuse = [this](const QString& text) {
        KovaDialogService::instance()->warning(this, UiStringTable[UiText::PromptTitle], text);
    };

    // Inputs the user left as they were opened are not taken over: a value the form cannot
    // show exactly (a five-digit seed, a fractional multiple, a thread count not offered)
    // survives an OK.
    const bool periodChanged =
        now.unlimited != mShown.unlimited || (!now.unlimited && now.periodText != mShown.periodText);
    int period = 0;
    if (periodChanged && !now.unlimited) {
        bool ok = false;
        period = now.periodText.trimmed().toInt(&ok);
        if (!ok || period < 0) {
            refuse(tr("仿真时间须为不小于0的整数（秒），或勾选“不限时长”。"));
            return;
        }
    }
    const bool acceChanged = now.acceText != mShown.acceText;
    int multiple = 1;
    if (acceChanged) {
        bool ok = false;
        multiple = now.acceText.trimmed().toInt(&ok);
        if (!ok || multiple < 1) {
            refuse(tr("最大加速倍数须为不小于1的整数。"));
            return;
        }
    }

    RunSettings& config = NetworkSettings::ofOpenNetwork().runSettings;
    bool rowChanged = false; // a value of the network's settings row changed
    if (periodChanged && config.simuTimeInterval != period) {
        config.simuTimeInterval = period;
        rowChanged = true;
    }
    if (now.recordTrace != mShown.recordTrace) {
        config.recordTrace = now.recordTrace;
        rowChanged = true;
    }
    if (now.recordPedestrianTrace != mShown.recordPedestrianTrace) {
        config.recordPedestrianTrace = now.recordPedestrianTrace;
        rowChanged = true;
    }
    if (now.autoAcce != mShown.autoAcce)
        config.autoAcce = now.autoAcce;
    if (acceChanged && config.acceMultiples() != multiple) {
        config.setAcceMultiples(multiple);
        rowChanged = true;
    }
    // The multiple is the one input a run going on takes at once (its pacing reads it).
    if (acceChanged)
        RunContext::settings().setAcceMultiples(multiple);
    if (now.accuracy != mShown.accuracy) {
        config.simuAccuracy = now.accuracy;
        rowChanged = true;
    }
    if (now.threadText != mShown.threadText)
        config.threadCount = now.threadText.toInt();
    if (now.seedText != mShown.seedText) {
        config.randSeed = now.seedText.toUInt();
        rowChanged = true;
    }

    if (rowChanged && gDB.isOpen() && !NetworkRunSettings::write(gDB, gNet.mId, true))
        refuse(tr("仿真参数已生效，但未能写入路网文件。"));
    close();
}

void SimulateConfigurationEditor::closeWindows()
{
    close();
}

bool SimulateConfigurationEditor::handleKey(QKeyEvent* event)
{
    // The keypad Enter key is left alone.
    if (event->key() == Qt::Key_Return) {
        save();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void SimulateConfigurationEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QMainWindow::keyReleaseEvent(event);
}

bool SimulateConfigurationEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
