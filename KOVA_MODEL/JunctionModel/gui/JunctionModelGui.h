// GUI part of the junction model: the tool bar "junction", the menus "编辑交叉口节点" and
// "交叉口节点评价" in the network menu, their nine actions, the view-menu entry of the tool bar,
// the switch "节点" in the model-switch menu, the junction-area map tool and the windows the
// actions open. Owned by JunctionModel; GUI thread only.
#pragma once
#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QToolBar>
#include <memory>

#include "IModelGui.h"
#include "KovaModelGlobal.h"

class GMapToolEditJunctionArea;
class JunctionBarChartConfigEditior;
class JunctionBuildPathEditor;
class JunctionBuildPathFlowBaseEditor;
class JunctionBuildPathFlowResultWidget;
class JunctionBuildPathResultWidget;
class JunctionEvaluationConfigEditor;
class JunctionEvaluationResultEditor;
class JunctionHeatMapConfigEditior;
class JunctionLineChartConfigEditior;
class JunctionRealTimeChartWidget;

class KOVA_MODEL_EXPORT JunctionModelGui : public QObject, public IModelGui
{
    Q_OBJECT
public:
    JunctionModelGui();
    ~JunctionModelGui() override;

    // Builds the tool bar, menus, actions and switches through the host's GUI interface; without
    // one nothing happens. The argument is not used.
    void init(bool enabled) override;
    // The actions disabled during a run: all but the live-chart action.
    QList<QAction*> actions() override;

    // Moves the edit and evaluation menus in front of the network menu's first separator, behind
    // the menus the other models placed there (run once every model's GUI is laid out).
    void moveMenusBehindTheOthers(QMenu* netMenu);

    QToolBar* toolBar() const { return mpToolBar; }
    QMenu* editMenu() const { return mpEditMenu; }
    QMenu* evaluationMenu() const { return mpEvaluationMenu; }
    QAction* viewEntry() const { return mpViewEntry; }
    QAction* switchEntry() const { return mpSwitchEntry; }
    QAction* areaAction() const { return mpAreaAction; }
    GMapToolEditJunctionArea* areaTool() const { return mpAreaTool.get(); }
    JunctionEvaluationConfigEditor* evaluationConfigEditor() const { return mpEvaluationConfig.get(); }
    JunctionBuildPathEditor* buildPathEditor() const { return mpBuildPathEditor.get(); }
    JunctionBuildPathResultWidget* buildPathResultWidget() const { return mpBuildPathResult.get(); }
    JunctionBuildPathFlowBaseEditor* pathFlowDialog() const { return mpPathFlowDialog.get(); }
    JunctionBuildPathFlowResultWidget* pathFlowResultWidget() const { return mpPathFlowResult.get(); }
    JunctionEvaluationResultEditor* resultEditor() const { return mpResultEditor.get(); }
    JunctionRealTimeChartWidget* liveCharts() const { return mpLiveCharts.get(); }
    JunctionLineChartConfigEditior* lineChartConfig() const { return mpLineChartConfig.get(); }
    JunctionBarChartConfigEditior* barChartConfig() const { return mpBarChartConfig.get(); }
    JunctionHeatMapConfigEditior* heatMapConfig() const { return mpHeatMapConfig.get(); }

public slots:
    void beforeStartSim();
    void afterStopSim();

private:
    void setActionsEnabled(bool enabled);
    void startAreaTool();

    QPointer<QToolBar> mpToolBar; // owned by the main window
    QPointer<QMenu> mpEditMenu;
    QPointer<QMenu> mpEvaluationMenu;
    QPointer<QAction> mpViewEntry;
    QPointer<QAction> mpSwitchEntry;
    QPointer<QAction> mpAreaAction;
    QList<QPointer<QAction>> mActions;
    std::unique_ptr<GMapToolEditJunctionArea> mpAreaTool;
    std::unique_ptr<JunctionEvaluationConfigEditor> mpEvaluationConfig;
    std::unique_ptr<JunctionBuildPathEditor> mpBuildPathEditor;
    std::unique_ptr<JunctionBuildPathResultWidget> mpBuildPathResult;
    std::unique_ptr<JunctionBuildPathFlowBaseEditor> mpPathFlowDialog;
    std::unique_ptr<JunctionBuildPathFlowResultWidget> mpPathFlowResult;
    std::unique_ptr<JunctionEvaluationResultEditor> mpResultEditor;
    std::unique_ptr<JunctionRealTimeChartWidget> mpLiveCharts;
    std::unique_ptr<JunctionLineChartConfigEditior> mpLineChartConfig;
    std::unique_ptr<JunctionBarChartConfigEditior> mpBarChartConfig;
    std::unique_ptr<JunctionHeatMapConfigEditior> mpHeatMapConfig;
};
