// The 2D map tool "添加高架立柱(二维视图)": a right click on a lane of the network view opens the
// creation window of an elevated-road pillar on that lane's link; it also serves the view's edit
// and delete requests for pillars, whichever tool is active, from its construction. Made once by
// the 3D plug-in and kept for its life. GUI thread only.
#pragma once
#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class VynNet;

class KOVA_MODEL_EXPORT gmaptooladdviable : public GMapTool
{
    Q_OBJECT

public:
    gmaptooladdviable();

    void setVynNet(VynNet* vynNet) { net = vynNet; }

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void editObject(CustomerGraphicsObject* item);
    // Takes the pillar off the pillar list and the scene; the scene frees it with the network.
    void deleteObject(CustomerGraphicsObject* item);

    VynNet* net = nullptr; // not owned
};
