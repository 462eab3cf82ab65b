// GUI part of the emissions model: the tool bar "emissions", the menu "排放" in the network menu
// with its seven actions, the view-menu entry of the tool bar, the switch "排放" in the model-switch
// menu, the evaluation-area map tool and the windows the actions open (made here only when the
// host has a GUI). Owned by EmissionsModel; GUI thread only.
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "IModelGui.h"
#include "KovaModelGlobal.h"

class EmissionsBaseConfigEditior;
class EmissionsHeatMapConfigEditior;
class EmissionsLineChartConfigEditior;
class EmissionsModelSimu;
class EmissionsRealTimeChartWidget;
class EmissionsResultChartEditior;
class EmissionsTraCalChartEditior;
class GMapToolEditEvaluateArea;
class QAction;
class QMenu;
class QToolBar;

class KOVA_MODEL_EXPORT EmissionsModelGui : public QObject, public IModelGui
{
    Q_OBJECT
public:
    // The windows are told the run's start and end by the simulation part.
    explicit EmissionsModelGui(EmissionsModelSimu* simu);
    ~EmissionsModelGui() override;

    // Builds the windows, tool bar, menu, actions and switches through the host's GUI interface;
    // without one nothing happens. The argument is not used.
    void init(bool enabled) override;
    // The actions disabled during a run: all but the live charts.
    QList<QAction*> actions() override;

    QToolBar* toolBar() const { return mpToolBar; }
    QMenu* menu() const { return mpMenu; }
    QAction* viewEntry() const { return mpViewEntry; }
    QAction* switchEntry() const { return mpSwitchEntry; }
    QAction* action(const QString& objectName) const;
    GMapToolEditEvaluateArea* areaTool() const { return mpAreaTool.get(); }
    EmissionsBaseConfigEditior* baseConfigEditor() const { return mpBaseConfig.get(); }
    EmissionsLineChartConfigEditior* lineChartConfigEditor() const { return mpLineConfig.get(); }
    EmissionsHeatMapConfigEditior* heatMapConfigEditor() const { return mpHeatMapConfig.get(); }
    EmissionsRealTimeChartWidget* realTimeChart() const { return mpRealTimeChart.get(); }
    EmissionsResultChartEditior* resultChartEditor() const { return mpResultChart.get(); }
    EmissionsTraCalChartEditior* trajectoryChartEditor() const { return mpTraCalChart.get(); }

public slots:
    // Disables the actions; with the calculation on and the live line chart off, the window's
    // status bar says so (the chart window stays empty).
    void beforeStartSim();
    void afterStopSim();

private:
    void setActionsEnabled(bool enabled);
    void startAreaTool();

    EmissionsModelSimu* mpSimu;
    std::unique_ptr<EmissionsBaseConfigEditior> mpBaseConfig;
    std::unique_ptr<EmissionsLineChartConfigEditior> mpLineConfig;
    std::unique_ptr<EmissionsHeatMapConfigEditior> mpHeatMapConfig;
    std::unique_ptr<EmissionsRealTimeChartWidget> mpRealTimeChart;
    std::unique_ptr<EmissionsResultChartEditior> mpResultChart;
    std::unique_ptr<EmissionsTraCalChartEditior> mpTraCalChart;
    QPointer<QToolBar> mpToolBar; // owned by the main window
    QPointer<QMenu> mpMenu;
    QPointer<QAction> mpViewEntry;
    QPointer<QAction> mpSwitchEntry;
    QList<QPointer<QAction>> mAllActions; // the seven, in creation order
    QList<QPointer<QAction>> mActions;    // those a run disables
    std::unique_ptr<GMapToolEditEvaluateArea> mpAreaTool;
};
