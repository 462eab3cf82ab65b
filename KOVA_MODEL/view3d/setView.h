// The fly-through window ("视角漫游属性") of the built-in 3D view: it lists the points of a path
// picked in the view, proposes an arrival time for each from the path's length (0.4 world units a
// second), lets the user edit arrival and dwell times under ordering rules, takes a flight height
// in metres, and on "确认" hands the timed path back to the view (startflowView). Closing it
// unconfirmed sends cancelflowView, and the view forgets the path. Top level, modal; made and
// owned by the view (one per finished pick); GUI thread only.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QVector3D>
#include <QVector>

#include "CameraFlight3D.h"
#include "KovaModelGlobal.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class KOVA_MODEL_EXPORT setView : public QMainWindow
{
    Q_OBJECT

public:
    explicit setView(QWidget* parent = nullptr);

    // Fills the window for a new path (world units; the first picked point twice) and shows it.
    // sceneScale: the view's scene pixels per world unit.
    void loadPathPoints(const QList<QVector3D>& points, float sceneScale);

    // What the view flies by once the window was confirmed.
    FlightPlan3D plan() const;
    bool saved() const { return mSaved; }
    float flightHeight() const { return mFlightHeight; }

    QLineEdit* lineEditViableId = nullptr; // flight height, metres
    QLineEdit* lineEdit_start = nullptr;   // route start time: row 0's arrival
    QLineEdit* lineEdit_end = nullptr;     // route end time: the last row's arrival plus dwell
    QTableWidget* tableWidget = nullptr;   // number, point number, arrival (s), dwell (s)
    QPushButton* pushButton_On = nullptr;  // "确认"
    QPushButton* pushButton_off = nullptr; // "取消"

signals:
    void startflowView();
    void cancelflowView();

public slots:
    // "确认": refused with a warning (the window stays) for a path of one picked point.
    void saveSetView();
    void closeSetView();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A cell's text as a float; a text that is no number reads as 0.
    float cell(int row, int column) const;
    void checkCell(QTableWidgetItem* item);
    // Puts the cell back to its last accepted value, without running the check, after a warning.
    void refuse(int row, int column, const QString& text);
    void startTimeEdited();
    void endTimeEdited();

    float mSceneScale = 1;
    float mFlightHeight = 0; // world units
    QList<QVector3D> mPathPoints;
    QList<float> mDwellTimes, mArrivalTimes;
    QVector<QPair<float, float>> mAcceptedTimes; // per row: the last accepted arrival and dwell
    bool mSaved = false;
    bool mConnected = false;
};
