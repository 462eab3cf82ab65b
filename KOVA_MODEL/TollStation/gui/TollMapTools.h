// The two drawing tools of the toll model, both on the right button: one draws a toll lane along a
// lane (press and release on the same lane, at least 8 m apart) and opens it in the toll lane
// dialog, the other places a toll decision point on a link (one per link) through the creation
// window. Created once by the model's GUI part and kept, each with the dialog it opens; GUI
// thread only. Refusals are boxes through the dialog service.
#pragma once
#include <QPointF>
#include <memory>

#include "GMapTool.h"
#include "KovaModelGlobal.h"
#include "LaneDragTool.h"

class QGraphicsItem;
class TollDeciCreateEditor;
class TollLaneEditor;

class KOVA_MODEL_EXPORT GMapToolEdit : public LaneDragTool
{
    Q_OBJECT
public:
    GMapToolEdit();
    ~GMapToolEdit() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    int type() override;

    TollLaneEditor* editor() const { return mpEditor.get(); }

private:
    // The toll lanes' end handles can be dragged only while the tool is active.
    void dealActive(bool active) override;

    std::unique_ptr<TollLaneEditor> mpEditor;
};

class KOVA_MODEL_EXPORT GMapToolEditPoint : public GMapTool
{
    Q_OBJECT
public:
    GMapToolEditPoint();
    ~GMapToolEditPoint() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;

    TollDeciCreateEditor* editor() const { return mpEditor.get(); }

private:
    std::unique_ptr<TollDeciCreateEditor> mpEditor;
};
