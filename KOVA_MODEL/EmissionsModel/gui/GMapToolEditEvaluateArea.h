// The evaluation-area map tool: a right-button drag draws an area rectangle, which takes the links
// and connectors it meets and goes to the area window (a drag without extent or over no road
// leaves nothing); a double click, or the view's open request, opens an existing area. One
// instance, made by the emissions model's GUI part and bound to its area action; GUI thread only.
#pragma once
#include "GMapTool.h"
#include "KovaModelGlobal.h"

class EvaluateAreaEditor;
class GEvaluateArea;

class KOVA_MODEL_EXPORT GMapToolEditEvaluateArea : public GMapTool
{
    Q_OBJECT
public:
    explicit GMapToolEditEvaluateArea(bool unused = true);
    ~GMapToolEditEvaluateArea() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override;

    EvaluateAreaEditor* editor() const { return mpEditor; }
    GEvaluateArea* currentArea() const { return mpCurrArea; }

private:
    // Evaluation areas stay where they are.
    void dealActive();
    QPointF scenePos(QMouseEvent* event) const;
    void discardArea();

    bool mbPressed = false;
    GEvaluateArea* mpCurrArea = nullptr; // being drawn or last opened; not owned
    EvaluateAreaEditor* mpEditor;        // owned
};
