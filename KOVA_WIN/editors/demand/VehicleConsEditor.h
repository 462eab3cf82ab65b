// The vehicle composition editor: named mixes of vehicle types with shares. Edits a working copy
// of ghVehicleComposition; OK checks it, replaces the table and gives every departure interval a
// fresh copy of its composition (intervals whose composition was deleted go, after the user
// agreed when deleting). During a run the inputs are read-only and OK says why: the simulation
// reads the compositions without a lock. Made by the main window at its first opening, without
// parent; GUI thread only.
#pragma once
#include <QHash>
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "VehicleComposition.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class QTableWidget;
class VehicleConsDetailItemDelegate;
class VehicleConsDetailTableModel;

class KOVA_WIN_EXPORT VehicleConsEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleConsEditor(QWidget* parent = nullptr);
    ~VehicleConsEditor() override;

    void openWindow();
    // While a run goes on the inputs are read-only and OK only tells the user so.
    void setRunLocked(bool locked);
    bool isRunLocked() const { return mbRunLocked; }

    void createConnection();
    void init();
    void load();
    void empty();

private slots:
    void onNameEdited(const QString& text);
    void addVc();
    void deleteVc();
    void addVcd();
    void deleteVcd();
    void twVcListClicked(const QModelIndex& index);
    void save();
    void closeWindow();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void fillUi(const VehicleComposition& composition);
    void fillVc(VehicleComposition& composition);
    void nameChanged(const QString& name);
    // Puts the shown composition into the working copy when the copy holds its code.
    void storeShown();
    // "name (id)" of every departure point with an interval of the composition.
    static QStringList pointsUsing(long code);

    QTableWidget* mpList = nullptr;
    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QTableView* mpDetails = nullptr;
    QPushButton* mpAddVc = nullptr;
    QPushButton* mpDeleteVc = nullptr;
    QPushButton* mpAddVt = nullptr;
    QPushButton* mpDeleteVt = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
    VehicleConsDetailTableModel* mpModel = nullptr;      // owned, no parent
    VehicleConsDetailItemDelegate* mpDelegate = nullptr; // owned (child)
    QHash<long, VehicleComposition> mhWorking;
    bool mbRunLocked = false;
};
