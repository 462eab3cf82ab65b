// The map tool that cuts a link in two with the right mouse button: the old link ends 15 m
// before the picked point, a new link starts 15 m after it, and a new connector joins them lane
// by lane. One undo step. Every id is drawn and the joining connector checked before anything
// changes, so a failed cut leaves the network as it was. Owned by the main window; GUI thread.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GLink;

class KOVA_WIN_EXPORT GMapToolCutLink : public GMapTool
{
    Q_OBJECT

public:
    GMapToolCutLink();
    ~GMapToolCutLink() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override { return 65744; }

    // Cuts the link at the point (scene pixels, on the link's vertex line); true when cut.
    // A false answer has shown its message and changed nothing.
    bool cutLink(GLink* link, QPointF point);
};
