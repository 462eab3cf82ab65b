// The path-flow assignment dialog "节点流量分配": step 1 opens the node-flow editor, step 2
// estimates the route flows of every flow period from the entered turn counts and writes the
// assigned counts and relative errors back into the turns, step 3 applies the flows as departure
// points and route shares. It edits the estimation's four parameters (stored when it closes).
// Owned by the junction model's GUI part; GUI thread only.
#pragma once
#include <QSharedPointer>
#include <QWidget>

#include "KovaModelGlobal.h"
#include "PathFlowApplication.h"

class JunctionBuildPathFlowEditor;
class JunctionBuildPathFlowResultWidget;
class QLabel;
class QLineEdit;
class QRadioButton;

class KOVA_MODEL_EXPORT JunctionBuildPathFlowBaseEditor : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionBuildPathFlowBaseEditor(QWidget* parent = nullptr);
    ~JunctionBuildPathFlowBaseEditor() override;

    // The parameters into their fields, the route-set choice by whether the network has routes,
    // the dialog shown.
    void showDialog();
    // Step 2; false when there were no counts.
    bool calculatePathFlows();
    // Step 3 without its question; the result window opens when the flows were applied.
    PathFlowApplication applyBuildPathFlowResult();
    // The window that step 3 opens (not owned).
    void setResultWidget(JunctionBuildPathFlowResultWidget* widget) { mpResultWidget = widget; }

    JunctionBuildPathFlowEditor* flowEditor() const { return flowEditorPtr.data(); }
    bool useSearchedPaths = false;

public slots:
    void closeWindows();
    void CancleButtonClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onApplyClicked();
    void checkParameter(QLineEdit* edit);

    QSharedPointer<JunctionBuildPathFlowEditor> flowEditorPtr;
    JunctionBuildPathFlowResultWidget* mpResultWidget = nullptr;
    QLabel* mpThetaLabel;
    QLineEdit* mpTheta;
    QLineEdit* mpBprA;
    QLineEdit* mpBprB;
    QLineEdit* mpMaxIterate;
    QRadioButton* mpOldLink;
    QRadioButton* mpNewLink;
};
