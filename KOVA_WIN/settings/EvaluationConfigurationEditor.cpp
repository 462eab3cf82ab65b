#include "EvaluationConfigurationEditor.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DBTools.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaSimuGlobals.h"
#include "KovaWinGlobals.h"
#include "Net.h"
#include "NetworkRunSettings.h"
#include "NetworkSettings.h"
#include "SettingsForm.h"
#include "UiStringTable.h"

EvaluationConfigurationEditor::EvaluationConfigurationEditor(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(UiStringTable[UiText::EvaluationIntervalTitle]);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    resize(int(387 / gScreenScaling), int(220 / gScreenScaling));

    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("EvaluationConfigForm"));
    form->setMaximumSize(387, 220);
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);

    auto* group = new QGroupBox(tr("集计数据时间间隔(s)"), form);
    auto* grid = new QGridLayout(group);
    auto addRow = [&](int row, const QString& label, const char* name) {
        grid->addWidget(new QLabel(label, group), row, 0);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(name));
        grid->addWidget(edit, row, 1);
        return edit;
    };
    mLeCollect = addRow(0, tr("数据采集器"), "leVehiInfoDataInterval");
    mLeQueue = addRow(1, tr("排队计数器"), "leVehiQueueDataInterval");
    mLeTravel = addRow(2, tr("行程时间检测器"), "leVehiTravelDataInterval");
    column->addWidget(group, 8);

    auto* frame = new QFrame(form);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setMaximumHeight(300);
    QHBoxLayout* buttons = settingsform::okCancelRow(frame);
    frame->setLayout(buttons);
    for (QPushButton* button : frame->findChildren<QPushButton*>())
        button->setMinimumHeight(25);
    column->addWidget(frame, 2);

    connect(frame->findChild<QPushButton*>(QStringLiteral("btnSave")), &QPushButton::clicked, this,
            &EvaluationConfigurationEditor::save);
    connect(frame->findChild<QPushButton*>(QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &EvaluationConfigurationEditor::closeWindow);
}

EvaluationConfigurationEditor::~EvaluationConfigurationEditor() = default;

void EvaluationConfigurationEditor::openWindow()
{
    const RunSettings& settings = NetworkSettings::ofOpenNetwork().runSettings;
    mLeCollect->setText(QString::number(settings.vehiCollectDataInterval));
    mLeQueue->setText(QString::number(settings.vehiQueueDataInterval));
    mLeTravel->setText(QString::number(settings.vehiTravelDataInterval));
    show();
}

void EvaluationConfigurationEditor::setSimuRunning(bool running)
{
    mbRunning = running;
    for (QLineEdit* edit : {mLeCollect, mLeQueue, mLeTravel})
        edit->setReadOnly(running);
}

void EvaluationConfigurationEditor::save()
{
    if (mbRunning) {
        // The detectors aggregate over the intervals the run started with.
        KovaDialogService::instance()->information(this, UiStringTable[UiText::EvaluationPromptTitle],
                                                   tr("仿真运行中，集计数据间隔不能修改，请在仿真结束后设置。"));
        close();
        return;
    }
    auto value = [](const QLineEdit* edit) {
        bool ok = false;
        const int number = edit->text().toInt(&ok, 10);
        return ok ? number : 0;
    };
    RunSettings& settings = NetworkSettings::ofOpenNetwork().runSettings;
    settings.vehiCollectDataInterval = value(mLeCollect);
    settings.vehiQueueDataInterval = value(mLeQueue);
    settings.vehiTravelDataInterval = value(mLeTravel);
    if (gDB.isOpen() && !NetworkRunSettings::write(gDB, gNet.mId, true)) {
        KovaDialogService::instance()->warning(this, UiStringTable[UiText::EvaluationErrorTitle],
                                               tr("集计数据间隔已生效，但未能写入路网文件。"));
        return;
    }
    close();
}

void EvaluationConfigurationEditor::closeWindow()
{
    close();
}
