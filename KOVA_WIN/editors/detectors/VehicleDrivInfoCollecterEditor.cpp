/*
 * An opening on an item copies its record into the fields; one on a lane or lane connector
 * projects the clicked point onto the centre line, takes an id and fills the fields from that. The
 * widgets then hold the values until save() reads them back, checks the distance against the
 * centre line and either builds a record with its scene item or rewrites the existing record.
 * mpItem tells those two cases apart and mbOnLane selects the centre line to measure, so an
 * opening has to set both before the window is shown.
 */
#include "VehicleDrivInfoCollecterEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DBTools.h"
#include "DetectorWindows.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicleDrivInfoCollector.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IdAllocator.h"
#include "KovaWinGlobals.h"
#include "KovaWindowPlacement.h"
#include "Lane.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "VehicleDrivInfoCollector.h"

using namespace DetectorWindows;

VehicleDrivInfoCollecterEditor::VehicleDrivInfoCollecterEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleDrivInfoCollecterEditor"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* header = new QLabel(tr("数据采集器"), form);
    header->setObjectName(QStringLiteral("label"));
    column->addWidget(header);
    auto* grid = new QGridLayout;
    lblID = valueLabel(form, grid, tr("采集器编号"), "label_2", "lblID", 0, 0);
    leName = lineEdit(form, grid, tr("采集器名称"), "label_3", "leName", 0, 3);
    lblRoadID = valueLabel(form, grid, tr("道路编号"), "label_4", "lblRoadID", 1, 0);
    leDistance = lineEdit(form, grid, tr("距离起点(m)"), "label_7", "leDistance", 1, 3);
    lblLaneNumber = valueLabel(form, grid, tr("车道序号"), "label_5", "lblLaneNumber", 2, 0);
    lblToLaneNumber = valueLabel(form, grid, tr("目标车道序号"), "label_6", "lblToLaneNumber", 2, 3);
    leStartTime = lineEdit(form, grid, tr("开始时间(s)"), "label_9", "leStartTime", 3, 0);
    leEndTime = lineEdit(form, grid, tr("结束时间(s)"), "label_10", "leEndTime", 3, 3);
    leDataInterval = lineEdit(form, grid, tr("集计数据间隔(s)"), "label_8", "leDataInterval", 4, 0);
    column->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnSave = new QPushButton(tr("确定"), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnCancel = new QPushButton(tr("取消"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(form, btnSave, btnCancel));
    column->addLayout(buttons);

    const bool wide = otherLanguage();
    setUpWindow(this, tr("采集器编辑"), QStringLiteral(":/Resources/images/images/KOVA-icons_22.gif"), wide ? 500 : 390,
                250, true);
    // Divided by the screen scaling: at 1.25 the minimum is int(500 / 1.25) = 400.
    if (wide)
        setMinimumWidth(int(500 / gScreenScaling));
    connect(btnSave, &QPushButton::clicked, this, &VehicleDrivInfoCollecterEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &VehicleDrivInfoCollecterEditor::closeWindow);
}

VehicleDrivInfoCollecterEditor::~VehicleDrivInfoCollecterEditor()
{
    delete mpSavedCopy;
}

void VehicleDrivInfoCollecterEditor::emptyUi()
{
    for (QLabel* label : {lblID, lblRoadID, lblLaneNumber, lblToLaneNumber})
        label->clear();
    // QLabel::clear() leaves the tooltip alone, so without this the text set by showNoTargetLane()
    // would still hang on a collector opened later on a lane connector.
    lblToLaneNumber->setToolTip(QString());
    for (QLineEdit* edit : {leName, leDistance, leStartTime, leEndTime, leDataInterval})
        edit->clear();
}

void VehicleDrivInfoCollecterEditor::fillUi(VehicleDrivInfoCollector* record)
{
    if (!record)
        return;
    lblID->setText(QString::number(record->collecterID));
    leName->setText(record->name);
    lblRoadID->setText(QString::number(record->roadID));
    lblLaneNumber->setText(QString::number(record->laneNumber));
    if (record->toLaneNumber > 0)
        lblToLaneNumber->setText(QString::number(record->toLaneNumber));
    else
        showNoTargetLane();
    // Pixels to metres, the reverse of the division in fillVDICollecterFromUi(): with scale() at
    // 0.5, 40 pixels become 20 m, and 20 / 0.5 gives 40 again.
    leDistance->setText(number(record->distance * scale()));
    leDataInterval->setText(QString::number(record->dataInterval));
    leStartTime->setText(QString::number(record->startTime));
    leEndTime->setText(QString::number(record->endTime));
}

// Copies the widgets back into the record, including the id, road and lane numbers that the user
// sees only as labels. x and y are not touched here; save() sets them from the distance.
void VehicleDrivInfoCollecterEditor::fillVDICollecterFromUi(VehicleDrivInfoCollector* record)
{
    record->collecterID = toInt(lblID->text());
    record->name = leName->text();
    record->roadID = toInt(lblRoadID->text());
    record->laneNumber = toInt(lblLaneNumber->text());
    record->toLaneNumber = toInt(lblToLaneNumber->text()); // empty on a link: 0
    record->distance = toDouble(leDistance->text()) / scale();
    record->dataInterval = toInt(leDataInterval->text());
    record->startTime = toInt(leStartTime->text());
    record->endTime = toInt(leEndTime->text());
}

// Picks the collector whose times a new one starts with: the view's mpCopyItem if it is a
// collector, otherwise the one with the highest id in the scene. Returns null when there is
// neither.
GVehicleDrivInfoCollector* VehicleDrivInfoCollecterEditor::createdRecently()
{
    if (!gpScene)
        return nullptr;
    if (gpView && gpView->mpCopyItem && gpView->mpCopyItem->type() == NetItemType::GVehicleDrivInfoCollecterType) {
        auto* copied = static_cast<GVehicleDrivInfoCollector*>(gpView->mpCopyItem);
        // Cleared so that the copied item serves as template once; the next placement falls back
        // to the highest id.
        gpView->mpCopyItem = nullptr;
        return copied;
    }
    // Ids 3, 9 and 5 give 9. Items without a record are passed over, since the comparison reads
    // it.
    GVehicleDrivInfoCollector* best = nullptr;
    for (GVehicleDrivInfoCollector* item : qAsConst(gpScene->mlGVehicleDrivInfoCollector))
        if (item && item->record() && (!best || item->record()->collecterID > best->record()->collecterID))
            best = item;
    return best;
}

void VehicleDrivInfoCollecterEditor::prepareNewCollector()
{
    if (GVehicleDrivInfoCollector* model = createdRecently()) {
        leDataInterval->setText(QString::number(model->record()->dataInterval));
        leStartTime->setText(QString::number(model->record()->startTime));
        leEndTime->setText(QString::number(model->record()->endTime));
    } else {
        leDataInterval->setText(QStringLiteral("300"));
        leStartTime->setText(QStringLiteral("1"));
        leEndTime->setText(QStringLiteral("3600"));
    }
}

void VehicleDrivInfoCollecterEditor::showOverMainWindow()
{
    // Opened from the network view: over the main window, centred (a window already open stays).
    if (!isVisible())
        kovaCentreOver(this, gpView);
    show();
}

void VehicleDrivInfoCollecterEditor::openWindow(GVehicleDrivInfoCollector* item)
{
    // Emptied before the check, so a null item or one without a record leaves no values of an
    // earlier collector behind; the method then returns before it shows the window.
    emptyUi();
    mpItem = item;
    if (!item || !item->record())
        return;
    mpLane = item->gLane();
    mpLaneConnector = item->gLaneConnector();
    mbOnLane = mpLane != nullptr;
    fillUi(item->record());
    reparentToDesktop(this);
    // One copy object is allocated and overwritten at later openings. It has to be taken before
    // save() writes into the record, because it keeps the values from before the edit for the undo
    // step.
    if (!mpSavedCopy)
        mpSavedCopy = new VehicleDrivInfoCollector();
    *mpSavedCopy = *item->record();
    showOverMainWindow();
}

void VehicleDrivInfoCollecterEditor::openWindow(QPointF point, GLane* lane)
{
    emptyUi();
    mpItem = nullptr;
    mPoint = point;
    mpLane = lane;
    mpLaneConnector = nullptr;
    mbOnLane = true;
    if (!lane)
        return;
    // The id is taken at opening, before the user confirms; if none can be had, a message appears
    // and the method returns before showing the window.
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("VehicleDrivInfoCollecter"), id)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取检测器ID时发生错误！"));
        return;
    }
    QPointF foot;
    int index = -1;
    const QList<QPointF>* line = lane->centerPoints();
    // foot becomes the nearest point on the centre line, and index is handed on to
    // distToFirstPoint(). On a straight line from (0,0) to (100,0), a click at (30,4) gives the
    // foot (30,0) and the distance 30.
    gGeometryTools.getNearestProofFromPointToPoints(point, line, foot, index, 0);
    const double distance = line ? gGeometryTools.distToFirstPoint(foot, *line, index) : 0;
    mRoadId = lane->gLink() ? lane->gLink()->id() : 0;
    // Without a lane record the number shown is number() + 1, so 0 becomes 1.
    mLaneNumber = lane->laneRecord() ? lane->laneRecord()->serialNumber : lane->number() + 1;

    lblID->setText(QString::number(id));
    leName->setText(QString::number(id));
    lblRoadID->setText(QString::number(mRoadId));
    lblLaneNumber->setText(QString::number(mLaneNumber));
    showNoTargetLane();
    leDistance->setText(number(distance * scale()));
    prepareNewCollector();
    showOverMainWindow();
}

void VehicleDrivInfoCollecterEditor::showNoTargetLane()
{
    // Read back as 0, the number a collector on a link stores.
    lblToLaneNumber->setText(tr("无"));
    lblToLaneNumber->setToolTip(tr("采集器在路段的车道上：只有车道连接上的采集器有目标车道"));
}

void VehicleDrivInfoCollecterEditor::openWindow(QPointF point, GLaneConnector* laneConnector)
{
    emptyUi();
    // Must be set before the call below, which takes its centre line and road id from this member
    // and returns early when it is null.
    mpLaneConnector = laneConnector;
    if (!laneConnector)
        return;
    openWindow(point, laneConnector->fromGLane(), laneConnector->toGLane());
}

// The two lanes supply only the lane numbers; the geometry comes from mpLaneConnector, which the
// caller has to set first.
void VehicleDrivInfoCollecterEditor::openWindow(QPointF point, GLane* fromLane, GLane* toLane)
{
    emptyUi();
    mpItem = nullptr;
    mPoint = point;
    mbOnLane = false;
    mpLane = nullptr;
    if (!mpLaneConnector)
        return;
    const QList<QPointF> line = mpLaneConnector->centerPoints().toList();
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(point, line, foot, index, 0);
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("VehicleDrivInfoCollecter"), id)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取检测器ID时发生错误！"));
        return;
    }
    // Clamped at 0 because save() refuses a negative distance: a result of -1 is shown as 0.
    const double distance = qMax(0.0, gGeometryTools.distToFirstPoint(foot, line, index));
    mRoadId = mpLaneConnector->gConnector() ? mpLaneConnector->gConnector()->id() : 0;
    // A missing lane yields 0, which for the target lane is the number that means none.
    auto laneNumber = [](GLane* lane) {
        return lane ? (lane->laneRecord() ? lane->laneRecord()->serialNumber : lane->number() + 1) : 0;
    };
    lblID->setText(QString::number(id));
    leName->setText(QString::number(id));
    lblRoadID->setText(QString::number(mRoadId));
    lblLaneNumber->setText(QString::number(laneNumber(fromLane)));
    lblToLaneNumber->setText(QString::number(laneNumber(toLane)));
    leDistance->setText(number(distance * scale()));
    prepareNewCollector();
    reparentToDesktop(this);
    showOverMainWindow();
}

// Validates first and writes second: the typed distance is turned into a point on the centre line,
// and only when that succeeds is a record created or changed. The stored position thus follows the
// distance field, not the original click.
void VehicleDrivInfoCollecterEditor::save()
{
    if (!gpScene)
        return;
    const double distance = toDouble(leDistance->text()) / scale();
    // Stays empty when the lane or lane connector is missing, which the check below treats like a
    // distance out of reach.
    QList<QPointF> polyline;
    if (mbOnLane) {
        if (mpLane && mpLane->centerPoints())
            polyline = *mpLane->centerPoints();
    } else if (mpLaneConnector) {
        polyline = mpLaneConnector->centerPoints().toList();
    }
    QPointF found;
    int index = -1;
    // A distance that the lane (or lane connector) does not reach is refused and the window stays
    // open, so that the user can correct it: nothing is made or changed.
    if (polyline.isEmpty() || distance < 0 ||
        !gGeometryTools.getPointAndIndexByPointAndDist(polyline.first(), distance, polyline, found, index)) {
        EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("距离超出车道长度！"));
        return;
    }

    if (!mpItem) {
        auto* record = new VehicleDrivInfoCollector();
        record->x = found.x();
        record->y = found.y();
        fillVDICollecterFromUi(record);
        auto* item = new GVehicleDrivInfoCollector(record); // owns the record
        item->setVisible(true);
        item->setFlag(QGraphicsItem::ItemIsMovable, true);
        gpScene->mlGVehicleDrivInfoCollector.append(item);
        if (!item->scene()) // a collector on its road stands in the scene with it
            gpScene->addItem(item);
        item->adjust();
        gpScene->mlOneOper.append(
            new OneOper(tr("新建采集器"), new ModifiedItem(NetItemType::GVehicleDrivInfoCollecterType,
                                                           record->collecterID, ModifiedItem::Added)));
    } else {
        // The item keeps its record, which is rewritten in place; the earlier values survive in
        // mpSavedCopy.
        VehicleDrivInfoCollector* record = mpItem->record();
        record->x = found.x();
        record->y = found.y();
        fillVDICollecterFromUi(record);
        mpItem->adjust();
        auto* entry =
            new ModifiedItem(NetItemType::GVehicleDrivInfoCollecterType, record->collecterID, ModifiedItem::Modified);
        entry->setSavedCopy(mpSavedCopy); // the undo step owns it now
        // Without this the destructor or closeWindow() would delete a copy that now belongs to the
        // undo step.
        mpSavedCopy = nullptr;
        gpScene->mlOneOper.append(new OneOper(tr("更新采集器"), entry));
    }
    mpItem = nullptr;
    close();
}

// Cancelling needs no rollback, because an existing record is written only in save(); just the
// copy is dropped.
void VehicleDrivInfoCollecterEditor::closeWindow()
{
    delete mpSavedCopy;
    mpSavedCopy = nullptr;
    close();
}

void VehicleDrivInfoCollecterEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}
