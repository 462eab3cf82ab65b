// The vehicle type editor: lists the vehicle types of the open network (ghVehicleType) and edits
// a working copy of them; OK replaces the whole table under VehicleType::mlock, so simulation
// threads that look types up never see half an edit. Nothing is written to the database here:
// the types reach the file at the next network save. Made by the main window at its first
// opening, without parent; GUI thread only.
#pragma once
#include <QHash>
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "VehicleType.h"

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class KOVA_WIN_EXPORT VehicleTypeEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleTypeEditor(QWidget* parent = nullptr);

    // Clears the inputs, loads the list and the working copy from ghVehicleType and shows.
    void openWindow();

private slots:
    void twVehicleTypeListSelectionChanged();
    void addOne();
    void deleteOne();
    void save();
    void closeWindow();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void createConnection();
    void init();
    void load();
    // Selects row (none for -1) without storing the shown type and shows its type, or clears
    // the fields when there is no such row.
    void showRow(int row);
    void empty();
    void fillUi(const VehicleType& record);
    void fillVt(VehicleType& record) const;
    // The code in leCode (0 when none is shown).
    long shownCode() const;
    // Puts the shown type into the working copy; with `renameRow` also its name into the list.
    void storeShown(bool renameRow);

    QTableWidget* mpList = nullptr;
    QLineEdit* mpCode = nullptr;
    QLineEdit* mpName = nullptr;
    // The thirteen real-valued inputs, in record order (length ... maximum speed).
    QList<QLineEdit*> mlReal;
    QList<double VehicleType::*> mlRealField;
    QCheckBox* mpCommercial = nullptr;
    QSpinBox* mpCapacity = nullptr;
    QPushButton* mpAdd = nullptr;
    QPushButton* mpDelete = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
    QHash<long, VehicleType> mhWorking;
};
