// The static path result window "静态路径": the entry links that got paths (each becomes a
// decision point) and, for the chosen one, its numbered paths with exit link and length; the
// chosen paths are drawn by the path preview item. "应用" replaces the network's decision points
// and routes by those of the paths, after asking when there are any. One instance without parent,
// owned by the junction model's GUI part and known as gpJunctionBuildPathResultWidget; GUI thread.
#pragma once
#include <QWidget>
#include <memory>

#include "KovaModelGlobal.h"
#include "StaticPaths.h"

class GRouting;
class QStandardItemModel;
class QTableView;

class KOVA_MODEL_EXPORT JunctionBuildPathResultWidget : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionBuildPathResultWidget(QWidget* parent = nullptr);
    ~JunctionBuildPathResultWidget() override;

    // No entry link chosen, the decision-point table filled, the window shown.
    void showResults();
    // Applies the static paths with the switches of the path window (none without it); the window
    // closes, and so does the path window, which stores the path number.
    StaticPathApplication applyBuildPath();
    void resetDecisionPoints() { ::resetDecisionPoints(); }
    void resetAllRoutingLaneConnectors() { optimiseLaneConnectors(); }
    void resetRoutingLaneConnectors(GRouting* routing) { optimiseRouteLaneConnectors(routing); }

    QStandardItemModel* decisionPointModel() const { return mpDecisionPoints.get(); }
    QStandardItemModel* pathModel() const { return mpPaths.get(); }
    QTableView* decisionPointView() const { return mpDecisionPointView; }
    QTableView* pathView() const { return mpPathView; }
    int selectedEntryLinkId() const { return mSelectedEntryLinkId; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillDecisionPoints();
    void onDecisionPointChosen(const QModelIndex& index);
    void onPathChosen(const QModelIndex& index);
    void onApply();
    void onCancel();

    std::unique_ptr<QStandardItemModel> mpDecisionPoints;
    std::unique_ptr<QStandardItemModel> mpPaths;
    QTableView* mpDecisionPointView;
    QTableView* mpPathView;
    int mSelectedEntryLinkId = 0;
};

KOVA_MODEL_EXPORT extern JunctionBuildPathResultWidget* gpJunctionBuildPathResultWidget;
