// The junction-area map tool: a right-button drag draws a junction rectangle, which takes the
// links and connectors in it and goes to the junction dialog; Enter on a selected junction starts
// editing it (left clicks then add or remove single links and connectors, Enter opens the dialog);
// a double click opens a junction in the dialog. A confirmed junction is stored at once. One
// instance, made by the junction model's GUI part and bound to its area action; GUI thread only.
#pragma once
#include <QPointer>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class GJunction;
class JunctionEditor;

class KOVA_MODEL_EXPORT GMapToolEditJunctionArea : public GMapTool
{
    Q_OBJECT
public:
    explicit GMapToolEditJunctionArea(bool unused = true);
    ~GMapToolEditJunctionArea() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override;

    JunctionEditor* editor() const { return mpEditor; }
    GJunction* junction() const { return mpJunction; }

private:
    // Junction items are fixed; when activating, their turn shapes are rebuilt.
    void dealActive(bool active);
    void initConnections();
    // The action is checked and no simulation runs or is paused.
    bool usable() const;
    QPointF scenePos(QMouseEvent* event) const;
    QList<GJunction*> selectedJunctions() const;
    void onInsert();
    void onUpdate();
    void onCancel(bool isNew);
    void discardJunction();

    GJunction* mpJunction = nullptr;
    JunctionEditor* mpEditor;
};
