// The form the queue counter editor and its properties window share: the same fourteen value
// widgets at the same places, emptied and filled alike. Owned by the window it is built into.
// GUI thread. Units: the record holds pixels and pixels per second; the form shows m and km/h.
#pragma once
#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class VehicleQueueCounter;

struct QueueCounterForm
{
    // Builds the header and the grid into the column; distanceCaption is the caption of label_7.
    void build(QWidget* form, QVBoxLayout* column, const QString& distanceCaption);
    void empty();
    void fill(const VehicleQueueCounter* record);
    // Writes every field back from the widgets' texts (text that is not a number: 0).
    void read(VehicleQueueCounter* record) const;
    void setReadOnly(bool readOnly);

    QLabel* lblID = nullptr;
    QLineEdit* leName = nullptr;
    QLabel* lblRoadID = nullptr;
    QLineEdit* leDistance = nullptr;
    QLabel* lblLaneNumber = nullptr;
    QLabel* lblToLaneNumber = nullptr;
    QLineEdit* leLowSpeed = nullptr;
    QLineEdit* leUpSpeed = nullptr;
    QLineEdit* leMaxDistInterval = nullptr;
    QLineEdit* leMaxQueueLength = nullptr;
    QLineEdit* leStartTime = nullptr;
    QLineEdit* leEndTime = nullptr;
    QLineEdit* leCountInterval = nullptr;
    QLineEdit* leDataInterval = nullptr;
};
