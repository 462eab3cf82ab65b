// The 2D map tool "个体对象": a right click on the network view opens the creation window of a
// single 3D object at the clicked point; it also serves the view's edit and delete requests for
// single 3D objects, whichever tool is active, from the moment it has its VynNet. Made once by the
// 3D plug-in and kept for its life. GUI thread only.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class VynNet;

class KOVA_MODEL_EXPORT gmaptooladd3dpoint : public GMapTool
{
    Q_OBJECT

public:
    gmaptooladd3dpoint();

    // Stores the net (not owned) and connects the view's edit and delete requests.
    void setVynNet(VynNet* net);

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    int type() override;

private:
    void editObject(CustomerGraphicsObject* item);
    void deleteObject(CustomerGraphicsObject* item);

    QPointF pressPoint; // last right press, scene position times the network scale (metres)
    VynNet* net = nullptr;
};
