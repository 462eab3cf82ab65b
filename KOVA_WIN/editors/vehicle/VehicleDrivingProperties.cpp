/*
 * Shows the driving state of one vehicle in a grid of labels and a text box, with a row of buttons
 * that choose what is shown. The display slots resolve the held id through heldVehicle() at each
 * press and pass the result to showVehicleInfo(), which blanks the form before it writes. Going to
 * a neighbour changes the display and the debug vehicle id but not the held id, so the next
 * neighbour button starts again from the held vehicle. reCalculate() goes further and advances the
 * vehicle itself, which needs a run that is paused.
 */
#include "VehicleDrivingProperties.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "CustomerSimulator.h"
#include "DetectorWindows.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GVehicle.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaWinGlobals.h"
#include "NeighborVehicle.h"
#include "NetItemType.h"
#include "RunContext.h"
#include "SimuInterface.h"
#include "Trace.h"
#include "VehicleDriving.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleSupervisor.h"

using DetectorWindows::number;
using DetectorWindows::scale;

namespace {

CustomerSimulator* pluginSimulator()
{
    return RunContext::pluginSimulator();
}

// Codes without a case, such as 2 and 3, give an empty string, so the label stays blank rather
// than showing a wrong state.
QString followingText(int code)
{
    switch (code) {
    case 0:
        return QObject::tr("急停");
    case 1:
        return QObject::tr("正常跟驰");
    case 4:
        return QObject::tr("过速减速");
    case 5:
        return QObject::tr("急减速");
    case 6:
        return QObject::tr("急加速");
    case 7:
        return QObject::tr("汇入");
    case 8:
        return QObject::tr("穿越");
    case 9:
        return QObject::tr("协作减速");
    case 10:
        return QObject::tr("协作加速");
    case 11:
        return QObject::tr("减速待转");
    case 12:
        return QObject::tr("加速待转");
    default:
        return QString();
    }
}

// Gives null both for a null pointer and for an IVehicle that is not a GVehicle, so callers need a
// single null test for the two cases.
GVehicle* asGVehicle(IVehicle* vehicle)
{
    return dynamic_cast<GVehicle*>(vehicle);
}

} // namespace

VehicleDrivingProperties::VehicleDrivingProperties() : QMainWindow(nullptr)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleDrivingProperties"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* grid = new QGridLayout;
    // Each pair takes two grid columns, the caption at pair * 2 and the value next to it: pair 2
    // fills columns 4 and 5. The value label is also put in mlValue, and that list is what
    // clearInfo() blanks, so a label made without this helper would keep its old text.
    auto value = [&](const QString& caption, const char* name, int row, int pair) {
        auto* label = new QLabel(form);
        label->setObjectName(QLatin1String(name));
        grid->addWidget(new QLabel(caption, form), row, pair * 2);
        grid->addWidget(label, row, pair * 2 + 1);
        mlValue.append(label);
        return label;
    };
    lblSpeed = value(tr("车速"), "lblSpeed", 0, 0);
    lblHeadwayFront = value(tr("前车时距"), "lblHeadwayFront", 0, 1);
    lblChangeLaneInfo = value(tr("变道意图"), "lblChangeLaneInfo", 0, 2);
    lblRoadID = value(tr("道路ID"), "lblRoadID", 1, 0);
    lblRoadLength = value(tr("道路长度"), "lblRoadLength", 1, 1);
    lblDistToLastP = value(tr("到终点距离"), "lblDistToLastP", 1, 2);
    lblDistanceFront = value(tr("前车距离"), "lblDistanceFront", 2, 0);
    lblDistanceRear = value(tr("后车距"), "lblDistanceRear", 2, 1);
    lblVehiCount = value(tr("车道车辆"), "lblVehiCount", 2, 2);
    lblDistLFront = value(tr("左前车距"), "lblDistLFront", 3, 0);
    lblDistLRear = value(tr("左后车距"), "lblDistLRear", 3, 1);
    lblVehiCountLL = value(tr("左道车辆"), "lblVehiCountLL", 3, 2);
    lblDistRFront = value(tr("右前车距"), "lblDistRFront", 4, 0);
    lblDistRRear = value(tr("右后车距"), "lblDistRRear", 4, 1);
    lblVehiCountRL = value(tr("右道车辆"), "lblVehiCountRL", 4, 2);
    lblFollowingType = value(tr("跟驰状态"), "lblFollowingType", 5, 0);
    lblTracingType = value(tr("变道状态"), "lblTracingType", 5, 1);
    lblLaneNumber = value(tr("当前车道序号"), "lblLaneNumber", 5, 2);
    column->addLayout(grid);
    auto* other = new QGroupBox(tr("其它信息"), form);
    auto* otherLayout = new QVBoxLayout(other);
    teInfo = new QPlainTextEdit(other);
    teInfo->setObjectName(QStringLiteral("teInfo"));
    teInfo->setReadOnly(true);
    otherLayout->addWidget(teInfo);
    column->addWidget(other);
    auto* buttons = new QHBoxLayout;
    // Buttons stand from left to right in the order of these calls. The slot is passed as a member
    // pointer, so a caption and its handler are tied together in one line.
    auto button = [&](const QString& text, const char* name, void (VehicleDrivingProperties::*slot)()) {
        auto* b = new QPushButton(text, form);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(tr("本车"), "btnVehcleSelf", &VehicleDrivingProperties::vehicleSelf);
    button(tr("前车"), "btnVehcleFront", &VehicleDrivingProperties::vehicleFont);
    button(tr("后车"), "btnVehicleRear", &VehicleDrivingProperties::vehicleRear);
    button(tr("左前车"), "btnVehcleLFront", &VehicleDrivingProperties::vehicleLFont);
    button(tr("左后车"), "btnVehcleLRear", &VehicleDrivingProperties::vehicleLRear);
    button(tr("右前车"), "btnVehcleRFront", &VehicleDrivingProperties::vehicleRFont);
    button(tr("右后车"), "btnVehcleRRear", &VehicleDrivingProperties::vehicleRRear);
    button(tr("重新计算"), "btnReCalculate", &VehicleDrivingProperties::reCalculate);
    button(tr("刷新"), "btnRefresh", &VehicleDrivingProperties::refresh);
    button(tr("退出"), "btnCloseWindow", &VehicleDrivingProperties::closeWindow);
    column->addLayout(buttons);

    // Makes the window application-modal when it is shown: the other windows take no input until
    // it closes.
    setAttribute(Qt::WA_ShowModal, true);
    // The size shrinks as the screen scaling grows: a factor of 1.5 gives 480 by 274, the fraction
    // being cut off.
    resize(int(720 / gScreenScaling), int(412 / gScreenScaling));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
}

VehicleDrivingProperties::~VehicleDrivingProperties() = default;

// A vehicle without a driver counts as gone, the same as an id the registry does not find. Callers
// may therefore use driver() on a non-null result without testing it again.
GVehicle* VehicleDrivingProperties::heldVehicle() const
{
    if (mHeldId == 0)
        return nullptr;
    GVehicle* vehicle = asGVehicle(RunContext::vehicles().findVehicleById(mHeldId));
    return vehicle && vehicle->driver() ? vehicle : nullptr;
}

// Keeps the id and not the pointer, then shows what the registry returns for that id. A vehicle
// that is not registered thus opens a blank window even though a valid pointer was passed in.
void VehicleDrivingProperties::openWindow(GVehicle* vehicle)
{
    mHeldId = vehicle ? vehicle->id() : 0;
    showVehicleInfo(heldVehicle());
    DetectorWindows::reparentToDesktop(this);
    show();
}

// The window title is left alone, so it goes on naming the last vehicle shown.
void VehicleDrivingProperties::clearInfo()
{
    for (QLabel* label : qAsConst(mlValue))
        label->clear();
    teInfo->clear();
}

// Clears first because many of the values below are written under a condition; without that, a
// value of the previous vehicle would remain beside the new ones. Null or a vehicle without a
// driver leaves the form blank.
void VehicleDrivingProperties::showVehicleInfo(GVehicle* vehicle)
{
    clearInfo();
    if (!vehicle || !vehicle->driver())
        return;
    setWindowTitle(tr("车辆%1的行车信息").arg(vehicle->id()));
    VehicleDriving* driver = vehicle->driver();
    const double s = scale();
    const double speed = vehicle->currSpeed(Default); // pixels per second
    // Pixels per second times metres per pixel gives m/s, and 3.6 turns that into km/h: 100 pixels
    // per second at 0.1 m per pixel is 10 m/s, shown as 36.
    lblSpeed->setText(number(speed * s * 3.6) + QStringLiteral("(km/h)"));
    // Read once, so the headway and the side gaps below come from the same reading. Gap and speed
    // are both in pixels, so the headway needs no scale: 50 pixels at 25 pixels per second is 2
    // seconds.
    const NeighborVehicle neighbours = vehicle->neighborVehicle(false);
    // A standing vehicle has no time headway (the gap divided by no speed).
    if (speed > 0)
        lblHeadwayFront->setText(number(double(neighbours.mDistFront) / speed) + tr("秒"));

    // The sign gives the side and the size gives the number of lane changes: 2 reads as two
    // changes to the left, -1 as one to the right. Zero shows text only when the trace was
    // dismissed.
    const int wish = driver->laneChanger().targetLaneDiff();
    if (wish > 0)
        lblChangeLaneInfo->setText(tr("%1%2次变道").arg(tr("左")).arg(wish));
    else if (wish < 0)
        lblChangeLaneInfo->setText(tr("%1%2次变道").arg(tr("右")).arg(-wish));
    else if (driver->laneChanger().trace().kind() == Trace::Dismissed)
        lblChangeLaneInfo->setText(tr("撤销变道"));

    lblRoadID->setText(QString::number(long(driver->motion().roadId())));
    lblRoadLength->setText(number(driver->motion().roadLength() * s) + QStringLiteral("(m)"));
    // Half the vehicle length is taken off in pixels before scaling: 200 pixels to the end and a
    // length of 40 at 0.1 m per pixel give (200 - 20) * 0.1 = 18 m.
    lblDistToLastP->setText(number((driver->distToEnd(true) - vehicle->length(Default) / 2) * s) +
                            QStringLiteral("(m)"));
    // The gaps from here on are written only if that neighbour exists, so a blank field means no
    // neighbour and not a gap of zero.
    if (vehicle->vehicleFront())
        lblDistanceFront->setText(number(vehicle->vehiDistFront(Default) * s) + QStringLiteral("(m)"));
    if (vehicle->vehicleRear())
        lblDistanceRear->setText(number(vehicle->vehiDistRear(Default) * s) + QStringLiteral("(m)"));
    if (vehicle->vehicleLFront())
        lblDistLFront->setText(number(double(neighbours.mDistLFront) * s) + QStringLiteral("(m)"));
    if (neighbours.mpLRear)
        lblDistLRear->setText(number(double(neighbours.mDistLRear) * s) + QStringLiteral("(m)"));
    if (neighbours.mpRFront)
        lblDistRFront->setText(number(double(neighbours.mDistRFront) * s) + QStringLiteral("(m)"));
    if (neighbours.mpRRear)
        lblDistRRear->setText(number(double(neighbours.mDistRRear) * s) + QStringLiteral("(m)"));

    lblFollowingType->setText(followingText(driver->followingType()));
    // The lane-change state is filled only while a change is wanted. Without published trace
    // points the move has not begun, and tracing types 5 and 6 tell waiting for a left or right
    // turn from the plain case. Once there are points, laneSwitchedOnTrace() tells whether the
    // target lane has been reached.
    if (wish != 0) {
        if (driver->laneChanger().trace().publishedPointCount() == 0) {
            const int tracing = driver->tracingType();
            lblTracingType->setText(tracing == 5 ? tr("左转待转") : tracing == 6 ? tr("右转待转") : tr("尚未变道"));
        } else {
            lblTracingType->setText(driver->laneChanger().laneSwitchedOnTrace() ? tr("已变至目标车道，但未完成")
                                                                                : tr("正在变道，未至目标车道"));
        }
    }
    // The lane number appears only on a link and stays blank on other sections. The stored number
    // counts from zero, so lane 0 is shown as 1.
    ISection* section = vehicle->section();
    if (section && section->gtype() == NetItemType::GLinkType)
        lblLaneNumber->setText(QString::number(int(driver->motion().laneNumber()) + 1));

    // The queue note comes first and the plug-in's text below it; with neither, the box is empty.
    QStringList info;
    if (vehicle->isQueued())
        info << tr("正在排队");
    if (CustomerSimulator* simulator = pluginSimulator())
        info << simulator->vehiRunInfo(vehicle);
    teInfo->setPlainText(info.join(QLatin1Char('\n')));
}

// Brings the display and the debug id back to the held vehicle after a neighbour was shown.
void VehicleDrivingProperties::vehicleSelf()
{
    clearInfo();
    GVehicle* held = heldVehicle();
    if (!held)
        return;
    VehicleDriving::setDebugVehicleId(held->id());
    showVehicleInfo(held);
}

// The form is blanked before anything is looked up, so a missing held vehicle or neighbour leaves
// no stale values.
void VehicleDrivingProperties::showNeighbour(int which)
{
    clearInfo();
    GVehicle* held = heldVehicle();
    if (!held)
        return;
    IVehicle* neighbour = nullptr;
    switch (which) {
    case 0:
        neighbour = held->vehicleFront();
        break;
    case 1:
        neighbour = held->vehicleRear();
        break;
    case 2:
        neighbour = held->vehicleLFront();
        break;
    case 3:
        neighbour = held->vehicleLRear();
        break;
    case 4:
        neighbour = held->vehicleRFront();
        break;
    // Right rear is code 5, but any other unlisted number ends here as well.
    default:
        neighbour = held->vehicleRRear();
        break;
    }
    GVehicle* shown = asGVehicle(neighbour);
    if (!shown) {
        // With no neighbour on that side the debug id is reset, so a neighbour chosen earlier does
        // not keep it.
        VehicleDriving::setDebugVehicleId(0);
        return;
    }
    VehicleDriving::setDebugVehicleId(shown->id());
    showVehicleInfo(shown);
    shown->update();
}

void VehicleDrivingProperties::vehicleFont()
{
    showNeighbour(0);
}

void VehicleDrivingProperties::vehicleRear()
{
    showNeighbour(1);
}

void VehicleDrivingProperties::vehicleLFont()
{
    showNeighbour(2);
}

void VehicleDrivingProperties::vehicleLRear()
{
    showNeighbour(3);
}

void VehicleDrivingProperties::vehicleRFont()
{
    showNeighbour(4);
}

void VehicleDrivingProperties::vehicleRRear()
{
    showNeighbour(5);
}

// Returns to the held vehicle even when a neighbour is on display, and leaves the debug id as it
// was.
void VehicleDrivingProperties::refresh()
{
    showVehicleInfo(heldVehicle());
}

// Runs one driving step by hand: connector choice, queue detection, next point, error check and
// plug-in hook, in that order, then shows the result. If the run is not paused it returns before
// clearing, so the values on screen stay.
void VehicleDrivingProperties::reCalculate()
{
    // A step from the GUI thread must not overlap the worker that drives the vehicle: it is
    // offered only while the run is paused (its workers then wait).
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu || !simu->isRunning() || !simu->isPausing())
        return;
    GVehicle* vehicle = heldVehicle();
    if (!vehicle) {
        clearInfo();
        return;
    }
    VehicleDriving* driver = vehicle->driver();
    RoadAndSegmIndex index = driver->roadAndSegm();
    if (!index.mpRoad) {
        clearInfo();
        return;
    }
    if (index.mpLane) {
        // The connector is read from index after this call, so the choice has to come before the
        // lookup of the next lane.
        driver->route().chooseLaneConnector(index);
        GLane* next = index.mpLaneConnector ? index.mpLaneConnector->toGLane() : nullptr;
        VehicleQueueCounterSimulator* queues = RunContext::queueCounters();
        if (next && gpScene && queues) {
            // The search stops at the first counter on the next lane, so at most one counter is
            // detected per press.
            for (GVehicleQueueCounter* counter : qAsConst(gpScene->mlGVehicleQueueCounter)) {
                if (counter && counter->gLane() == next) {
                    queues->detect(counter);
                    break;
                }
            }
        }
    }
    // The drawn item follows the kernel position only if the step succeeded. The small addition to
    // z draws the vehicle just above items at its own height: z 5 becomes 5.0001.
    if (driver->nextPoint()) {
        static_cast<QGraphicsItem*>(vehicle)->setPos(vehicle->pos(Default));
        vehicle->setZValue(double(driver->motion().z()) + 0.0001);
    }
    // Runs whether or not nextPoint() succeeded.
    driver->checkIfError();
    // Called before the display is refreshed, so the plug-in has handled the step by the time its
    // text is asked for.
    if (CustomerSimulator* simulator = pluginSimulator())
        simulator->afterStep(vehicle);
    clearInfo();
    VehicleDriving::setDebugVehicleId(vehicle->id());
    showVehicleInfo(vehicle);
}

void VehicleDrivingProperties::closeWindow()
{
    close();
}
