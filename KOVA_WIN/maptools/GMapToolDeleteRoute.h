// The map tool that deletes one route of a selected decision point by a right click on one of
// its links, after a question (not undoable: the route waits in the scene's removed list); the
// status bar says what was deleted. Built once by the main
// window; GUI thread only.
#pragma once
#include "GMapTool.h"
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT GMapToolDeleteRoute : public GMapTool
{
    Q_OBJECT

public:
    GMapToolDeleteRoute();
    ~GMapToolDeleteRoute() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65747; }
};
