// The map tool that inserts a vertex (break point) into a hand-drawn link at the foot point of a
// right click, as one undoable step. Built once by the main window; GUI thread only.
#pragma once
#include "GMapTool.h"
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT GMapToolAddVertex : public GMapTool
{
    Q_OBJECT

public:
    GMapToolAddVertex();
    ~GMapToolAddVertex() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65742; }
};
