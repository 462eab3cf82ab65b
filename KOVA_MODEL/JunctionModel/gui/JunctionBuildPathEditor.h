// The static path window "构建静态路径": the number of paths per entry/exit pair (the junction
// algorithm's minPathNum, stored under "LineMinPathNum" when the window closes) and the two
// optimisation switches read when the paths are applied. "计算" computes the paths and opens the
// result window. One instance without parent, owned by the junction model's GUI part and known as
// gpJunctionBuildPathEditor; GUI thread only.
#pragma once
#include <QWidget>

#include "KovaModelGlobal.h"
#include "StaticPaths.h"

class QCheckBox;
class QLineEdit;
class JunctionBuildPathResultWidget;

class KOVA_MODEL_EXPORT JunctionBuildPathEditor : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionBuildPathEditor(QWidget* parent = nullptr);
    ~JunctionBuildPathEditor() override;

    // minPathNum into the field, window shown.
    void open();
    // The computation of "计算": the static path tables filled anew.
    void computeStaticPaths();
    // The result window that "计算" opens (not owned).
    void setResultWidget(JunctionBuildPathResultWidget* widget) { mpResultWidget = widget; }
    StaticPathOptions options() const;

    bool optimiseDecisionPointPosition = false;
    bool optimiseLaneConnections = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onPathNumberEdited();
    void calculate();

    QLineEdit* mpPathNumber;
    QCheckBox* mpLaneConnector;
    QCheckBox* mpDecisionPointPosition;
    JunctionBuildPathResultWidget* mpResultWidget = nullptr;
};

KOVA_MODEL_EXPORT extern JunctionBuildPathEditor* gpJunctionBuildPathEditor;
