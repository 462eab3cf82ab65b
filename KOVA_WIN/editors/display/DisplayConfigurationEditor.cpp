/*
 * Builds a column of titled groups of check boxes and moves their ticks to and from the display
 * settings of the open network. An opening loads the ticks through fillUi; the save button and the
 * Return key write them through fillObj and then close. Closing any other way writes nothing, and
 * the next opening loads the settings afresh. The window keeps no state but the ticks, so fillUi
 * and fillObj must stay mirror images: a new switch needs a line in both.
 */
#include "DisplayConfigurationEditor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "GraphicsScene.h"
#include "KovaButtonBox.h"
#include "KovaWinGlobals.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "TGraphicsTrafficLightItem.h"

DisplayConfigurationEditor::DisplayConfigurationEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormDisplayConfiguration"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    column->addWidget(new QLabel(tr("显示对象设置"), form));
    // Adds a titled box to the column. The layout made with the box as its parent installs itself
    // there, and check relies on that when it calls box->layout().
    auto group = [&](const QString& title) {
        auto* box = new QGroupBox(title, form);
        new QVBoxLayout(box);
        column->addWidget(box);
        return box;
    };
    // Adds one tick box to a group. The object name repeats the member's name, so the two should
    // be changed together.
    auto check = [](QGroupBox* box, const QString& text, const char* name) {
        auto* cbx = new QCheckBox(text, box);
        cbx->setObjectName(QLatin1String(name));
        box->layout()->addWidget(cbx);
        return cbx;
    };
    QGroupBox* g = group(tr("冲突区车辆状态显示选项"));
    cbxVehicle_InteractionStatus_DispOrNot =
        check(g, tr("冲突区不同加减速状态车辆以不同颜色显示"), "cbxVehicle_InteractionStatus_DispOrNot");
    g = group(tr("检测器显示参数"));
    cbxDC_Simu_DispOrNot = check(g, tr("仿真显示数据采集器"), "cbxDC_Simu_DispOrNot");
    cbxQC_Simu_DispOrNot = check(g, tr("仿真显示排队计数器"), "cbxQC_Simu_DispOrNot");
    cbxTC_Simu_DispOrNot = check(g, tr("仿真显示行程时间检测器"), "cbxTC_Simu_DispOrNot");
    g = group(tr("信号灯显示参数"));
    boxSL_Id_DispOrNot = check(g, tr("显示信号灯Id"), "boxSL_Id_DispOrNot");
    cbxSL_Simu_DispOrNot = check(g, tr("仿真显示信号灯"), "cbxSL_Simu_DispOrNot");
    g = group(tr("限速区显示参数"));
    cbxRS_Simu_DispOrNot = check(g, tr("仿真显示限速区"), "cbxRS_Simu_DispOrNot");
    g = group(tr("公交站点显示参数"));
    cbxBusS_Simu_DispOrNot = check(g, tr("仿真显示公交站点"), "cbxBusS_Simu_DispOrNot");
    g = group(tr("收费站显示参数"));
    cbxTollLane_Simu_DispOrNot = check(g, tr("仿真显示收费车道"), "cbxTollLane_Simu_DispOrNot");
    cbxTollLaneLab_Simu_DispOrNot = check(g, tr("仿真显示收费车道标签(MTC/ETC)"), "cbxTollLaneLab_Simu_DispOrNot");
    cbxTollPoint_Simu_DispOrNot = check(g, tr("仿真显示收费区域"), "cbxTollPoint_Simu_DispOrNot");
    g = group(tr("施工区显示参数"));
    cbxRoadWorkZoneLogo_DispOrNot = check(g, tr("显示管控区域标志"), "cbxRoadWorkZoneLogo_DispOrNot");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnSave = new QPushButton(tr("保存"), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnClose = new QPushButton(tr("关闭"), form);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(kovaAcceptRejectBox(form, btnSave, btnClose));
    column->addLayout(buttons);

    // Modality has to be set before the window is shown; Qt does not apply a change to a visible
    // window until it is hidden and shown again.
    setAttribute(Qt::WA_ShowModal, true);
    // The size is divided by the screen scaling and cut to whole pixels: at 1.25 it is 382 by 540.
    resize(int(478 / gScreenScaling), int(675 / gScreenScaling));
    setWindowTitle(tr("图型显示选项"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    if (DetectorWindows::otherLanguage()) {
        cbxSL_Simu_DispOrNot->setMinimumWidth(250);
        cbxRS_Simu_DispOrNot->setMinimumWidth(250);
    }
    connect(btnSave, &QPushButton::clicked, this, &DisplayConfigurationEditor::save);
    connect(btnClose, &QPushButton::clicked, this, &DisplayConfigurationEditor::closeWindow);
}

DisplayConfigurationEditor::~DisplayConfigurationEditor() = default;

// Reads the settings at each opening, so ticks changed and then abandoned by a close do not come
// back.
void DisplayConfigurationEditor::openWindow()
{
    fillUi(NetworkSettings::ofOpenNetwork().display);
    show();
}

// Takes the settings to show from the caller, while fillObj looks up those of the open network
// itself. Setting a tick has no effect on the settings, since no box is connected to a slot here.
void DisplayConfigurationEditor::fillUi(NetDisplayConfig& config)
{
    cbxVehicle_InteractionStatus_DispOrNot->setChecked(config.vehicleInteractionShown.load());
    cbxDC_Simu_DispOrNot->setChecked(config.facilities.dataCollectors);
    cbxQC_Simu_DispOrNot->setChecked(config.facilities.queueCounters);
    cbxTC_Simu_DispOrNot->setChecked(config.facilities.travelDetectors);
    boxSL_Id_DispOrNot->setChecked(config.facilities.signalLampIds);
    cbxSL_Simu_DispOrNot->setChecked(config.facilities.signalLamps);
    cbxRS_Simu_DispOrNot->setChecked(config.facilities.reducedSpeedAreas);
    cbxBusS_Simu_DispOrNot->setChecked(config.facilities.busStations);
    cbxTollLane_Simu_DispOrNot->setChecked(config.facilities.tollLanes);
    cbxTollLaneLab_Simu_DispOrNot->setChecked(config.facilities.tollLaneLabels);
    cbxTollPoint_Simu_DispOrNot->setChecked(config.facilities.tollPoints);
    cbxRoadWorkZoneLogo_DispOrNot->setChecked(config.facilities.roadWorkZoneSigns);
}

// Writes all twelve ticks, changed or not, straight into the open network's settings, then
// refreshes the crosswalk lamps. The network is looked up at the time of the call, not remembered
// from the opening.
void DisplayConfigurationEditor::fillObj()
{
    NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    // The simulation threads read this switch while a run goes on.
    config.vehicleInteractionShown.store(cbxVehicle_InteractionStatus_DispOrNot->isChecked());
    // These are assigned as ordinary fields, unlike the atomic switch above, so they belong to the
    // GUI thread.
    config.facilities.dataCollectors = cbxDC_Simu_DispOrNot->isChecked();
    config.facilities.queueCounters = cbxQC_Simu_DispOrNot->isChecked();
    config.facilities.travelDetectors = cbxTC_Simu_DispOrNot->isChecked();
    config.facilities.signalLampIds = boxSL_Id_DispOrNot->isChecked();
    config.facilities.signalLamps = cbxSL_Simu_DispOrNot->isChecked();
    config.facilities.reducedSpeedAreas = cbxRS_Simu_DispOrNot->isChecked();
    config.facilities.busStations = cbxBusS_Simu_DispOrNot->isChecked();
    config.facilities.tollLanes = cbxTollLane_Simu_DispOrNot->isChecked();
    config.facilities.tollLaneLabels = cbxTollLaneLab_Simu_DispOrNot->isChecked();
    config.facilities.tollPoints = cbxTollPoint_Simu_DispOrNot->isChecked();
    config.facilities.roadWorkZoneSigns = cbxRoadWorkZoneLogo_DispOrNot->isChecked();
    // The crosswalk lamps rebuild their outline and id label, so the id switch shows at once.
    if (gpScene)
        for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
            light->resetPath();
}

// The ticks are written before the window closes. Closing only hides the window, as
// delete-on-close is not set here, so the same object serves the next opening.
void DisplayConfigurationEditor::save()
{
    fillObj();
    close();
}

void DisplayConfigurationEditor::closeWindow()
{
    close();
}

// Return does the same as save and Escape the same as closeWindow. Other keys are dropped here,
// because the base class handler is not called.
void DisplayConfigurationEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        fillObj();
        close();
    } else if (event->key() == Qt::Key_Escape) {
        close();
    }
}
