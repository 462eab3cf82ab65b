// The dialog of the network's pedestrian types (ghPedestrianType): a list of types and the fields
// of the current one (radius, desired speed in km/h, weight, each with its deviation). It works on
// a copy; save replaces the table, drops composition rows of removed types and closes; while a
// simulation runs save stores nothing (a notice, then the dialog closes). A field left as shown
// keeps the stored number. A type whose code cannot be drawn is not added. Made once by the main
// window as its child, run modally per opening. GUI thread.
#pragma once
#include <QDialog>
#include <QList>

#include "KovaWinGlobal.h"
#include "PedestrianType.h"

class QLabel;
class QLineEdit;
class QTableWidget;

class KOVA_WIN_EXPORT PedestrianTypeEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianTypeEditor(QWidget* parent = nullptr);
    ~PedestrianTypeEditor() override;

    // Loads the working copy from ghPedestrianType and runs the dialog modally; its result.
    int openWindow();
    const QList<PedestrianType>& workingCopy() const { return mlPedestrianType; }

private slots:
    void on_addPushButton_clicked();
    void on_removePushButton_clicked();
    void on_savePushButton_clicked();
    void on_cancelPushButton_clicked();
    void VerifyInputLegalOrNot();

private:
    struct NumericField
    {
        QLineEdit* edit = nullptr;
        double minimum = 0;
        double maximum = 0;
        double scale = 1.0; // shown = stored × scale
        double PedestrianType::*member = nullptr;
    };

    void fillTypeTable();
    void clearInputs();
    void storeInputs();
    void showType(int row);
    // The fields' values into the type (rows of the table); a field still showing the type's
    // stored number keeps it.
    void takeInputs(int row);
    void onNameEditingFinished();
    void onCurrentCellChanged(int current, int, int previous, int);
    void onCellChanged(int row, int column);
    bool isTypeRow(int row) const { return row >= 0 && row < mlPedestrianType.size(); }

    QTableWidget* mpTable = nullptr;
    QLabel* mpCodeLabel = nullptr;
    QLineEdit* mpNameEdit = nullptr;
    QList<NumericField> mlFields;
    QList<PedestrianType> mlPedestrianType;
    bool mbTableReady = false;
};
