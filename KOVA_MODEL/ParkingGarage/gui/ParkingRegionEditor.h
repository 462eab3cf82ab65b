// The roadside parking region editor: completes a region just drawn with the drawing tool or
// changes an existing one (name, stretch, stall position and arrangement, the stall table by
// vehicle type, stall choice, manoeuvre, operating hours and fee). It works on the form alone
// and writes into the region's record on OK only, after one box per refused attempt; a new region
// then enters the scene and the garage store, an existing one keeps its stalls when the stall
// table is unchanged or gets them anew, each with one undo step. Owned by the drawing tool and
// reused for every region; modal; GUI thread only. Lengths are metres, times seconds.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QVector>

#include "KovaModelGlobal.h"
#include "ParkingRegion.h"
#include "ParkingStallGeometry.h"

#include "GParkingRegion.h"
class QComboBox;
class QIntValidator;
class QDoubleValidator;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class KOVA_MODEL_EXPORT ParkingRegionEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit ParkingRegionEditor(QWidget* parent = nullptr);
    // A region the editor still holds as new is destroyed with it.
    ~ParkingRegionEditor() override;

    // Fills the form from the region (a new one from the last new region's settings) and shows
    // the window; false for a null region.
    bool editRegion(GParkingRegion* region, bool isNew);

    GParkingRegion* region() const { return mpRegion; }
    bool isNew() const { return mIsNew; }
    const ParkingRegion& defaults() const { return mDefaults; }
    QTableWidget* stallTable() const { return mpStalls; }

public slots:
    void save();
    void addItemDetail();
    void delItemDetail();
    void onStallPosIndexChanged(int index);
    void onFindStallStrategyIndexChanged(int index);
    void onRadioButtonToggled(bool checked);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillPositionList(const ParkingRegion& region);
    void fillFromRecord(const ParkingRegion& values);
    void appendStallRow(int type, const QString& count, const QString& length, const QString& width);
    // The first refusal of the form's input, or empty.
    QString inputError() const;
    QVector<parkingstall::StallGroup> tableRows() const;
    bool stallTableUnchanged() const;
    void writeForm(ParkingRegion& r) const;
    void generateStalls();
    void dropNewRegion();
    static int selectedValue(const QComboBox* box);

    QPointer<GParkingRegion> mpRegion;
    bool mIsNew = true;
    ParkingRegion mDefaults;
    QVector<parkingstall::StallGroup> mGroups; // the stall table as shown

    QLineEdit* mpId;
    QLineEdit* mpName;
    QLineEdit* mpLink;
    QLineEdit* mpLane;
    QLineEdit* mpStart;
    QLineEdit* mpLength;
    QComboBox* mpStrategy;
    QTabWidget* mpTabs;
    QComboBox* mpPosition;
    QComboBox* mpArrangement;
    QTableWidget* mpStalls;
    QPushButton* mpAdd;
    QPushButton* mpDel;
    QLineEdit* mpFirst;
    QLineEdit* mpMiddle;
    QLineEdit* mpLast;
    QLineEdit* mpSpeed;
    QLineEdit* mpJoinGap;
    QComboBox* mpParkingType;
    QLineEdit* mpMean;
    QLineEdit* mpVariance;
    QLineEdit* mpAttraction;
    QLineEdit* mpStartTime;
    QLineEdit* mpEndTime;
    QRadioButton* mpPerVisit;
    QLineEdit* mpPerVisitFee;
    QRadioButton* mpPerHour;
    QLineEdit* mpPerHourFee;
    QIntValidator* mpIntValidator;
    QDoubleValidator* mpDecimalValidator;
};
