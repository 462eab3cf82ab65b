// The arrival distribution dialog: Poisson or uniform spacing of the arrivals within an
// interval, for vehicles ("mbVehiDistWithPossion") or pedestrians ("mbPedestrianDistWithPossion").
// OK writes the choice under KovaSettings::simulationKey(), which the simulation manager reads at
// the start of every run. One shared instance for vehicles (instance()); the pedestrian command
// makes a dialog of its own. GUI thread only.
#pragma once
#include <QDialog>

#include "KovaWinGlobal.h"

class QPushButton;
class QRadioButton;

class KOVA_WIN_EXPORT DepartureDistributionEditor : public QDialog
{
public:
    explicit DepartureDistributionEditor(QWidget* parent = nullptr);

    // The shared dialog, made with `parent` at the first call.
    static DepartureDistributionEditor* instance(QWidget* parent = nullptr);
    // Sets the title, the value name and the value and runs the dialog modally.
    void openWindow(const QString& title, const QString& valueName, bool poisson);
    bool isPoisson() const { return mbPoisson; }
    // The OK handler: stores the choice and closes.
    void save();

    QRadioButton* poissonButton() const { return mpPoisson; }
    QRadioButton* uniformButton() const { return mpUniform; }
    QPushButton* okButton() const { return mpOk; }
    QPushButton* cancelButton() const { return mpCancel; }

private:
    QRadioButton* mpPoisson = nullptr;
    QRadioButton* mpUniform = nullptr;
    QPushButton* mpOk = nullptr;
    QPushButton* mpCancel = nullptr;
    QString mValueName;
    bool mbPoisson = true;
};
