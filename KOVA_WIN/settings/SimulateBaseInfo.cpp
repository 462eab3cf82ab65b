#include "SimulateBaseInfo.h"

#include <QDateTime>
#include <QTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "KovaWinGlobals.h"
#include "SettingsForm.h"
#include "UiStringTable.h"

SimulateBaseInfo::SimulateBaseInfo(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormSimulateBaseInfo"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* grid = new QGridLayout;
    auto value = [form, grid](const QString& caption, const char* name, int row, int pair) {
        auto* label = new QLabel(QStringLiteral("TextLabel"), form);
        label->setObjectName(QLatin1String(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(new QLabel(caption, form), row, pair * 2);
        grid->addWidget(label, row, pair * 2 + 1);
        return label;
    };
    mLblStartDateTime = value(tr("起始时间"), "lblStartDateTime", 0, 0);
    mLblPauseTimeLength = value(tr("暂停时长"), "lblPauseTimeLength", 0, 1);
    mLblSimulateTimeLength = value(tr("仿真时长"), "lblSimulateTimeLength", 0, 2);
    mLblVehiCount = value(tr("总车数"), "lblVehiCount", 1, 0);
    mLblVehiCountRunning = value(tr("运行车数"), "lblVehiCountRunning", 1, 1);
    mLblThreadCount = value(tr("仿真线程数"), "lblThreadCount", 1, 2);
    column->addLayout(grid);
    // The values do not follow the run: the window says when they were taken.
    mLblTakenAt = new QLabel(form);
    mLblTakenAt->setObjectName(QStringLiteral("lblTakenAt"));
    mLblTakenAt->setWordWrap(true);
    column->addWidget(mLblTakenAt);
    column->addWidget(new QLabel(tr("其它信息"), form));
    mTeInfo = new QPlainTextEdit(form);
    mTeInfo->setObjectName(QStringLiteral("teInfo"));
    mTeInfo->setReadOnly(true);
    column->addWidget(mTeInfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* btnClose = settingsform::button(tr("关闭"), "btnClose", form);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);

    setAttribute(Qt::WA_ShowModal, true);
    resize(int(360 / gScreenScaling), int(420 / gScreenScaling));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    connect(btnClose, &QPushButton::clicked, this, &SimulateBaseInfo::closeWindow);
}

SimulateBaseInfo::~SimulateBaseInfo() = default;

QString SimulateBaseInfo::minutesAndSeconds(qint64 ms)
{
    if (ms <= 0)
        return QString();
    return UiStringTable[UiText::MinutesSeconds].arg(ms / 60000).arg((ms / 1000) % 60);
}

void SimulateBaseInfo::openWindow(RunInfo info)
{
    setWindowTitle(UiStringTable[UiText::SimuBaseInfoTitle]);
    for (QLabel* label : {mLblPauseTimeLength, mLblSimulateTimeLength, mLblStartDateTime, mLblVehiCount,
                          mLblVehiCountRunning, mLblThreadCount})
        label->clear();
    mTeInfo->clear();

    mLblVehiCount->setText(QString::number(info.mValue1));
    mLblVehiCountRunning->setText(QString::number(info.mValue2));
    // The start of the run, local time; left empty before any run.
    if (info.mValue3 > 0)
        mLblStartDateTime->setText(
            QDateTime::fromMSecsSinceEpoch(qint64(info.mValue3)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    mLblPauseTimeLength->setText(minutesAndSeconds(info.mValue5));
    mLblSimulateTimeLength->setText(minutesAndSeconds(info.mValue4));
    mLblThreadCount->setText(QString::number(info.mValue6));
    mTeInfo->setPlainText(info.mText);
    mLblTakenAt->setText(tr("以上为 %1 打开窗口时的数值，不随仿真更新；再次打开本窗口可看到最新数值。")
                             .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))));
    show();
}

void SimulateBaseInfo::closeWindow()
{
    close();
}
