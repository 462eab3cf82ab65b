// The base settings window "排放实时计算基础参数": the calculation on or off, the emission class of
// every vehicle type (written to table EmissionVehicle when confirmed), which vehicle types and
// evaluation areas take part, and whether areas are drawn during runs. Made once by the emissions
// model's GUI part; GUI thread only (its menu entry is off during runs).
#pragma once
#include <QPointer>

#include "EmissionsConfigWindow.h"

class EmissionsRealTimeChartWidget;
class EmissionsVehiTypeTableModel;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QTableView;

class KOVA_MODEL_EXPORT EmissionsBaseConfigEditior : public EmissionsConfigWindow
{
    Q_OBJECT
public:
    explicit EmissionsBaseConfigEditior(QWidget* parent = nullptr);
    ~EmissionsBaseConfigEditior() override;

    // The live chart window that OK updates (the GUI part's; none when unset or gone).
    void setLiveChart(EmissionsRealTimeChartWidget* chart);
    EmissionsRealTimeChartWidget* liveChart() const;

    EmissionsVehiTypeTableModel* tableModel() const { return mpModel; }
    QListWidget* areaList() const { return mpAreaList; }
    QListWidget* vehicleTypeList() const { return mpTypeList; }

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    // New vehicle types get a class row at once, removed ones lose theirs; the table is refilled.
    void refreshClasses();
    static QCheckBox* rowBox(QListWidget* list, int row);

    QCheckBox* mpOpen = nullptr;
    QCheckBox* mpShowArea = nullptr;
    QGroupBox* mpGroups[3] = {};
    QTableView* mpTable = nullptr;
    QListWidget* mpTypeList = nullptr;
    QListWidget* mpAreaList = nullptr;
    EmissionsVehiTypeTableModel* mpModel = nullptr;
    QPointer<EmissionsRealTimeChartWidget> mpLiveChart;
};
