// The form the travel-time detector editor and its properties window share: the same value
// widgets at the same places. Owned by the window it is built into. GUI thread. Units: the record
// holds pixels; the form shows metres (the shortest distance is shown as stored).
#pragma once

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class VehicleTravelDetector;

struct TravelDetectorForm
{
    void build(QWidget* form, QVBoxLayout* column);
    // Clears every value widget but leDataInterval, which a fill always sets.
    void empty();
    // alwaysLaneNumbers: the four lane-number labels show 0 too (properties window); otherwise a
    // section on a link leaves its two labels empty.
    void fill(const VehicleTravelDetector* record, bool alwaysLaneNumbers);
    void read(VehicleTravelDetector* record) const;

    QLabel* lblID = nullptr;
    QLineEdit* leName = nullptr;
    QLabel* lblStartLinkId = nullptr;
    QLabel* lblEndLinkId = nullptr;
    QLabel* lblStart_laneNumber = nullptr;
    QLabel* lblTeminal_LaneNumber = nullptr;
    QLabel* lblStart_toLaneNumber = nullptr;
    QLabel* lblTeminal_toLaneNumber = nullptr;
    QLineEdit* leStartDistance = nullptr;
    QLineEdit* leTeminalDistance = nullptr;
    QLineEdit* leStartTime = nullptr;
    QLineEdit* leEndTime = nullptr;
    QLabel* lblShortestDist = nullptr;
    QLineEdit* leDataInterval = nullptr;
};
