// The map tool that draws 3D array objects on the 2D view: a right drag shows a rubber line and,
// when it is longer than 1 m, opens the creation window for it; a right click on an array object
// adds a handle to it. From the moment it has its VynNet it also opens the edit window of an
// array object the view asks to edit and removes one the view asks to delete. Created once by
// the 3D plug-in and kept as long as it; owns its rubber line; the windows it opens delete
// themselves when closed. GUI thread only. Points are scene pixels.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class GEdge;
class GVertex;
class VynNet;

class KOVA_MODEL_EXPORT gmaptooladdflowerbed : public GMapTool
{
    Q_OBJECT

public:
    gmaptooladdflowerbed();
    ~gmaptooladdflowerbed() override;

    // Stores the net and listens to the view's edit and delete requests.
    void setVynNet(VynNet* net);

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    int type() override;

    // The end of the drawn line as a release gives it: an end within 1e-4 of the start in x or y
    // is moved 2e-4 away, so that a line is never exactly axis-parallel and never empty.
    static QPointF separatedEnd(const QPointF& start, QPointF end);
    bool rubberLineShown() const;

private:
    void editRequested(CustomerGraphicsObject* item);
    void deleteRequested(CustomerGraphicsObject* item);
    void hideRubberLine();

    QPointF mPressPoint;
    GVertex* mpStartHandle = nullptr; // owned
    GVertex* mpEndHandle = nullptr;   // owned
    GEdge* mpRubberEdge = nullptr;    // owned
    VynNet* mpNet = nullptr;          // not owned
};
