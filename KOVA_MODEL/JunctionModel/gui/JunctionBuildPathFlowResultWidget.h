// The path-flow result window "路径流量分配结果": the flow periods, the decision points of the
// network and, for the chosen period and decision point, each route with its estimated flow; the
// chosen routes are drawn by the path preview item. One instance without parent, owned by the
// junction model's GUI part and known as gpJunctionBuildPathFlowResultWidget; GUI thread only.
#pragma once
#include <QWidget>
#include <memory>

#include "KovaModelGlobal.h"

class QGroupBox;
class QStandardItemModel;
class QTableView;

class KOVA_MODEL_EXPORT JunctionBuildPathFlowResultWidget : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionBuildPathFlowResultWidget(QWidget* parent = nullptr);
    ~JunctionBuildPathFlowResultWidget() override;

    // Period 1, no decision point, lists refreshed, window shown.
    void showResults();
    // The period and decision-point lists, and the route outlines of every decision point in
    // ghBuildPathShapes, replacing those of an earlier refresh.
    void refreshLists();
    void refreshRoutingShares();

    QStandardItemModel* periodModel() const { return mpPeriods.get(); }
    QStandardItemModel* decisionPointModel() const { return mpDecisionPoints.get(); }
    QStandardItemModel* routingModel() const { return mpRoutings.get(); }
    QTableView* periodView() const { return mpPeriodView; }
    QTableView* decisionPointView() const { return mpDecisionPointView; }
    QTableView* routingView() const { return mpRoutingView; }

public slots:
    void closeWindows();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onPeriodChosen(const QModelIndex& index);
    void onDecisionPointChosen(const QModelIndex& index);
    void onRoutingChosen(const QModelIndex& index);

    std::unique_ptr<QStandardItemModel> mpPeriods;
    std::unique_ptr<QStandardItemModel> mpDecisionPoints;
    std::unique_ptr<QStandardItemModel> mpRoutings;
    QTableView* mpPeriodView;
    QTableView* mpDecisionPointView;
    QTableView* mpRoutingView;
    QGroupBox* mpFlowGroup;
    int mCurrentPeriod = 1;
    int mCurrentDecisionPoint = 0;
};

KOVA_MODEL_EXPORT extern JunctionBuildPathFlowResultWidget* gpJunctionBuildPathFlowResultWidget;
