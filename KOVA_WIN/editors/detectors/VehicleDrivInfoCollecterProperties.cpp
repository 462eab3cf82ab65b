/*
 * Copies the record of one collector into a grid of labels and read-only edits when the window is
 * opened. Nothing here links the fields to the record afterwards, so a later change to the
 * collector shows only after openWindow() is called again. The grid has the same arrangement as
 * the editor's, but a single button closes the window.
 */
#include "VehicleDrivInfoCollecterProperties.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "GVehicleDrivInfoCollector.h"
#include "KovaWinGlobals.h"
#include "VehicleDrivInfoCollector.h"

using namespace DetectorWindows;

VehicleDrivInfoCollecterProperties::VehicleDrivInfoCollecterProperties(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleDrivInfoCollecterProperties"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* header = new QLabel(tr("数据采集器属性"), form);
    header->setObjectName(QStringLiteral("label"));
    column->addWidget(header);
    auto* grid = new QGridLayout;
    lblID = valueLabel(form, grid, tr("采集器编号"), "label_2", "lblID", 0, 0);
    leName = lineEdit(form, grid, tr("采集器名称"), "label_3", "leName", 0, 3);
    lblRoadID = valueLabel(form, grid, tr("道路编号"), "label_4", "lblRoadID", 1, 0);
    leDistance = lineEdit(form, grid, tr("距离(m)"), "label_7", "leDistance", 1, 3);
    lblLaneNumber = valueLabel(form, grid, tr("车道序号"), "label_5", "lblLaneNumber", 2, 0);
    lblToLaneNumber = valueLabel(form, grid, tr("目标车道序号"), "label_6", "lblToLaneNumber", 2, 3);
    leStartTime = lineEdit(form, grid, tr("开始时间(s)"), "label_9", "leStartTime", 3, 0);
    leEndTime = lineEdit(form, grid, tr("结束时间(s)"), "label_10", "leEndTime", 3, 3);
    leDataInterval = lineEdit(form, grid, tr("数据间隔"), "label_8", "leDataInterval", 4, 0);
    // The edits still let their text be selected and copied, but not typed over; the labels need
    // no such step.
    for (QLineEdit* edit : {leName, leDistance, leStartTime, leEndTime, leDataInterval})
        edit->setReadOnly(true);
    column->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnCancel = new QPushButton(tr("退出"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    const bool wide = otherLanguage();
    setUpWindow(this, tr("采集器属性"), QStringLiteral(":/Resources/images/images/KOVA-icons_22.gif"), wide ? 500 : 400,
                250, false);
    // Divided by the screen scaling: at a scaling of 2 the minimum is int(500 / 2) = 250.
    if (wide)
        setMinimumWidth(int(500 / gScreenScaling));
    connect(btnCancel, &QPushButton::clicked, this, &VehicleDrivInfoCollecterProperties::closeWindow);
}

// Has to run before a fill: the window is reused, and openWindow() does not write the target lane
// label in every case, so an old number could otherwise remain.
void VehicleDrivInfoCollecterProperties::emptyUi()
{
    for (QLabel* label : {lblID, lblLaneNumber, lblRoadID, lblToLaneNumber})
        label->clear();
    for (QLineEdit* edit : {leDataInterval, leDistance, leEndTime, leName, leStartTime})
        edit->clear();
}

void VehicleDrivInfoCollecterProperties::openWindow(GVehicleDrivInfoCollector* item)
{
    emptyUi();
    setWindowTitle(tr("采集器属性"));
    // Without an item or a record the window still opens, with its fields empty.
    if (item && item->record()) {
        const VehicleDrivInfoCollector* record = item->record();
        lblID->setText(QString::number(record->collecterID));
        leName->setText(record->name);
        lblRoadID->setText(QString::number(record->roadID));
        lblLaneNumber->setText(QString::number(record->laneNumber));
        // With 0 the label keeps the empty text from emptyUi(); a target lane of 2 is shown as
        // "2".
        if (record->toLaneNumber > 0)
            lblToLaneNumber->setText(QString::number(record->toLaneNumber));
        // Stored pixels times scale() give metres: 200 at a scale of 0.1 is 20.
        leDistance->setText(number(record->distance * scale()));
        leDataInterval->setText(QString::number(record->dataInterval));
        leStartTime->setText(QString::number(record->startTime));
        leEndTime->setText(QString::number(record->endTime));
    }
    reparentToDesktop(this);
    show();
}

void VehicleDrivInfoCollecterProperties::closeWindow()
{
    close();
}
