/*
 * Lays out the widgets for one queue counter and moves its values between record and texts.
 * build() has to run first, because the other methods use the widget pointers unchecked. fill()
 * converts to metres and km/h and read() undoes it, both with the scale() of the moment, so the
 * scale must not change between them. The labels take part in read() too: the identifiers the user
 * cannot edit travel through their texts.
 */
#include "QueueCounterForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "VehicleQueueCounter.h"

using namespace DetectorWindows;

namespace {
// The struct is no QObject and has no tr() of its own, so the translation context is named here
// and must match the one in the translation files.
QString queueText(const char* source)
{
    return QCoreApplication::translate("QueueCounterForm", source);
}
} // namespace

// Each caption and its value take two neighbouring columns. The pairs start at columns 0 and 3,
// which leaves column 2 empty between the halves. The widgets become children of the form, which
// deletes them.
void QueueCounterForm::build(QWidget* form, QVBoxLayout* column, const QString& distanceCaption)
{
    auto* header = new QLabel(queueText("排队计数器"), form);
    header->setObjectName(QStringLiteral("label"));
    column->addWidget(header);
    auto* grid = new QGridLayout;
    lblID = valueLabel(form, grid, queueText("计数器编号"), "label_2", "lblID", 0, 0);
    leName = lineEdit(form, grid, queueText("计数器名称"), "label_3", "leName", 0, 3);
    lblRoadID = valueLabel(form, grid, queueText("道路编号"), "label_4", "lblRoadID", 1, 0);
    leDistance = lineEdit(form, grid, distanceCaption, "label_7", "leDistance", 1, 3);
    lblLaneNumber = valueLabel(form, grid, queueText("车道序号"), "label_5", "lblLaneNumber", 2, 0);
    lblToLaneNumber = valueLabel(form, grid, queueText("目标车道序号"), "label_6", "lblToLaneNumber", 2, 3);
    leLowSpeed = lineEdit(form, grid, queueText("开始速度(km/h)小于"), "label_9", "leLowSpeed", 3, 0);
    leUpSpeed = lineEdit(form, grid, queueText("结束速度(km/h)小于"), "label_10", "leUpSpeed", 3, 3);
    leMaxDistInterval = lineEdit(form, grid, queueText("最大车辆间距(m)"), "label_11", "leMaxDistInterval", 4, 0);
    leMaxQueueLength = lineEdit(form, grid, queueText("最大排队长度(m)"), "label_12", "leMaxQueueLength", 4, 3);
    leStartTime = lineEdit(form, grid, queueText("开始时间(s)"), "label_13", "leStartTime", 5, 0);
    leEndTime = lineEdit(form, grid, queueText("结束时间(s)"), "label_14", "leEndTime", 5, 3);
    leCountInterval = lineEdit(form, grid, queueText("采集间隔(s)"), "label_15", "leCountInterval", 6, 0);
    leDataInterval = lineEdit(form, grid, queueText("集计数据间隔(s)"), "label_8", "leDataInterval", 6, 3);
    column->addLayout(grid);
}

void QueueCounterForm::empty()
{
    for (QLabel* label : {lblID, lblRoadID, lblLaneNumber, lblToLaneNumber})
        label->clear();
    for (QLineEdit* edit : {leName, leDistance, leLowSpeed, leUpSpeed, leMaxDistInterval, leMaxQueueLength, leStartTime,
                            leEndTime, leCountInterval, leDataInterval})
        edit->clear();
}

// Covers the line edits only, as labels cannot be edited anyway.
void QueueCounterForm::setReadOnly(bool readOnly)
{
    for (QLineEdit* edit : {leName, leDistance, leLowSpeed, leUpSpeed, leMaxDistInterval, leMaxQueueLength, leStartTime,
                            leEndTime, leCountInterval, leDataInterval})
        edit->setReadOnly(readOnly);
}

// A null record leaves the widgets as they are and does not clear them.
void QueueCounterForm::fill(const VehicleQueueCounter* record)
{
    if (!record)
        return;
    const double s = scale();
    lblID->setText(QString::number(record->queueCounterID));
    leName->setText(record->name);
    lblRoadID->setText(QString::number(record->roadID));
    lblLaneNumber->setText(QString::number(record->laneNumber));
    // Without a target lane the label is not touched, so a form that showed another counter needs
    // empty() first. Otherwise the old number stays and read() takes it over.
    if (record->toLaneNumber > 0)
        lblToLaneNumber->setText(QString::number(record->toLaneNumber));
    leDistance->setText(number(record->distance * s));
    leDataInterval->setText(QString::number(record->dataInterval));
    // Pixels per second times metres per pixel gives m/s, and 3.6 turns that into km/h: 10 pixels
    // per second at scale 0.5 show as 18.
    leLowSpeed->setText(number(record->speedLowLimit * 3.6 * s));
    leUpSpeed->setText(number(record->speedUpLimit * 3.6 * s));
    leMaxDistInterval->setText(number(record->maxDistInterval * s));
    leMaxQueueLength->setText(number(record->maxQueueLength * s));
    leStartTime->setText(QString::number(record->startTime));
    leEndTime->setText(QString::number(record->endTime));
    leCountInterval->setText(QString::number(record->countInterval));
}

// The record must not be null. Values come back with the six significant digits that fill()
// displayed, not with their full precision.
void QueueCounterForm::read(VehicleQueueCounter* record) const
{
    const double s = scale();
    record->queueCounterID = toInt(lblID->text());
    record->name = leName->text();
    record->roadID = toInt(lblRoadID->text());
    record->laneNumber = toInt(lblLaneNumber->text());
    // The label is empty when there is no target lane, and the empty text gives 0 again.
    record->toLaneNumber = toInt(lblToLaneNumber->text());
    // Metres back to pixels: 12.5 m at scale 0.25 gives 50. scale() is above zero, so the division
    // is defined.
    record->distance = toDouble(leDistance->text()) / s;
    record->dataInterval = toInt(leDataInterval->text());
    // Exact reverse of fill(): 18 km/h / 3.6 / 0.5 gives 10 pixels per second.
    record->speedLowLimit = toDouble(leLowSpeed->text()) / 3.6 / s;
    record->speedUpLimit = toDouble(leUpSpeed->text()) / 3.6 / s;
    record->maxDistInterval = toDouble(leMaxDistInterval->text()) / s;
    record->maxQueueLength = toDouble(leMaxQueueLength->text()) / s;
    record->startTime = toInt(leStartTime->text());
    record->endTime = toInt(leEndTime->text());
    record->countInterval = toInt(leCountInterval->text());
}
