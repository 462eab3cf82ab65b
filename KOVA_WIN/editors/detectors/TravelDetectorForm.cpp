/*
 * Lays out the widgets for one travel-time detector, with its start point on the left and its end
 * point on the right, and moves the values between record and texts. build() has to come before
 * the other methods, which use the widget pointers unchecked. Distances of the two points are
 * pixels in the record and metres in the form, converted with scale() in both directions. An empty
 * lane label stands for no lane number, and fill() and read() have to agree on that.
 */
#include "TravelDetectorForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "VehicleTravelDetector.h"

using namespace DetectorWindows;

namespace {
// Names the translation context itself, since the struct has no tr(). A different context string
// would leave the captions untranslated.
QString travelText(const char* source)
{
    return QCoreApplication::translate("TravelDetectorForm", source);
}
} // namespace

// The second pair of each row starts at column 4, so columns 2 and 3 stay empty between the
// halves. The form becomes the parent of the widgets and deletes them.
void TravelDetectorForm::build(QWidget* form, QVBoxLayout* column)
{
    auto* header = new QLabel(travelText("行程时间检测器"), form);
    header->setObjectName(QStringLiteral("label"));
    column->addWidget(header);
    auto* grid = new QGridLayout;
    lblID = valueLabel(form, grid, travelText("检测器编号"), "label_2", "lblID", 0, 0);
    leName = lineEdit(form, grid, travelText("检测器名称"), "label_4", "leName", 0, 4);
    lblStartLinkId = valueLabel(form, grid, travelText("起点道路编号"), "label_9", "lblStartLinkId", 1, 0);
    lblEndLinkId = valueLabel(form, grid, travelText("终点道路编号"), "label_10", "lblEndLinkId", 1, 4);
    lblStart_laneNumber =
        valueLabel(form, grid, travelText("起点起始车道序号"), "label_12", "lblStart_laneNumber", 2, 0);
    lblTeminal_LaneNumber =
        valueLabel(form, grid, travelText("终点起始车道序号"), "label_14", "lblTeminal_LaneNumber", 2, 4);
    lblStart_toLaneNumber =
        valueLabel(form, grid, travelText("起点目标车道序号"), "label_13", "lblStart_toLaneNumber", 3, 0);
    lblTeminal_toLaneNumber =
        valueLabel(form, grid, travelText("终点目标车道序号"), "label_15", "lblTeminal_toLaneNumber", 3, 4);
    leStartDistance = lineEdit(form, grid, travelText("起点距离(m)"), "label_5", "leStartDistance", 4, 0);
    leTeminalDistance = lineEdit(form, grid, travelText("终点距离(m)"), "label_6", "leTeminalDistance", 4, 4);
    leStartTime = lineEdit(form, grid, travelText("开始时间(s)"), "label_7", "leStartTime", 5, 0);
    leEndTime = lineEdit(form, grid, travelText("结束时间(s)"), "label_8", "leEndTime", 5, 4);
    lblShortestDist = valueLabel(form, grid, travelText("最短距离(m)"), "label_11", "lblShortestDist", 6, 0);
    leDataInterval = lineEdit(form, grid, travelText("集计数据间隔(s)"), "label_3", "leDataInterval", 6, 4);
    column->addLayout(grid);
}

void TravelDetectorForm::empty()
{
    for (QLabel* label : {lblID, lblStartLinkId, lblEndLinkId, lblStart_laneNumber, lblTeminal_LaneNumber,
                          lblStart_toLaneNumber, lblTeminal_toLaneNumber, lblShortestDist})
        label->clear();
    for (QLineEdit* edit : {leName, leStartDistance, leTeminalDistance, leStartTime, leEndTime})
        edit->clear();
}

// With alwaysLaneNumbers the lane labels are written even for 0; otherwise a point without a lane
// number keeps its labels untouched. A null record changes nothing.
void TravelDetectorForm::fill(const VehicleTravelDetector* record, bool alwaysLaneNumbers)
{
    if (!record)
        return;
    const double s = scale();
    lblID->setText(QString::number(record->detectorId));
    leName->setText(record->name);
    lblStartLinkId->setText(QString::number(record->startRoadId));
    // The start lane number alone decides for both labels. When it is 0 they keep their previous
    // text, so empty() has to run before a form is filled again.
    if (alwaysLaneNumbers || record->start_laneNumber > 0) {
        lblStart_laneNumber->setText(QString::number(record->start_laneNumber));
        lblStart_toLaneNumber->setText(QString::number(record->start_toLaneNumber));
    }
    // 200 pixels at scale 0.25 show as 50 m.
    leStartDistance->setText(number(record->startDist * s));
    leStartTime->setText(QString::number(record->startTime));
    lblEndLinkId->setText(QString::number(record->teminalRoadId));
    // Same rule for the end point, decided on its own: one point can show lanes while the other
    // shows none.
    if (alwaysLaneNumbers || record->teminal_laneNumber > 0) {
        lblTeminal_LaneNumber->setText(QString::number(record->teminal_laneNumber));
        lblTeminal_toLaneNumber->setText(QString::number(record->teminal_toLaneNumber));
    }
    leTeminalDistance->setText(number(record->teminalDist * s));
    leEndTime->setText(QString::number(record->endTime));
    // Shown without the scale factor, unlike the two distances above; read() takes it back without
    // it as well.
    lblShortestDist->setText(number(record->shortestDistance));
    leDataInterval->setText(QString::number(record->dataInterval));
}

// The record must not be null. The numbers in labels are read from their texts too, so calling
// this on an emptied form sets the identifiers to 0.
void TravelDetectorForm::read(VehicleTravelDetector* record) const
{
    const double s = scale();
    record->detectorId = toInt(lblID->text());
    record->name = leName->text();
    record->startRoadId = toInt(lblStartLinkId->text());
    // An empty label means fill() found no lane number, and both lane fields become 0. A label
    // showing 0 leads to the same lane number through toInt().
    if (!lblStart_laneNumber->text().isEmpty()) {
        record->start_laneNumber = toInt(lblStart_laneNumber->text());
        record->start_toLaneNumber = toInt(lblStart_toLaneNumber->text());
    } else {
        record->start_laneNumber = 0;
        record->start_toLaneNumber = 0;
    }
    // Reverse of fill(): 50 m at scale 0.25 gives 200 pixels. Text that is not a number gives 0.
    record->startDist = toDouble(leStartDistance->text()) / s;
    record->startTime = toInt(leStartTime->text());
    record->teminalRoadId = toInt(lblEndLinkId->text());
    // The end point is tested by its own label, independently of the start point.
    if (!lblTeminal_LaneNumber->text().isEmpty()) {
        record->teminal_laneNumber = toInt(lblTeminal_LaneNumber->text());
        record->teminal_toLaneNumber = toInt(lblTeminal_toLaneNumber->text());
    } else {
        record->teminal_laneNumber = 0;
        record->teminal_toLaneNumber = 0;
    }
    record->teminalDist = toDouble(leTeminalDistance->text()) / s;
    record->endTime = toInt(leEndTime->text());
    // No division by the scale, to match fill(); adding it on one side only would change the value
    // with each round trip.
    record->shortestDistance = toDouble(lblShortestDist->text());
    record->dataInterval = toInt(leDataInterval->text());
}
