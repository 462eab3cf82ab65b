// The tool bound to the run action: it edits nothing and only repaints every scene item when it becomes or stops being
// the view's tool. Built once by the main window (createMapTools) and kept until it is released; GUI thread only.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT GMapToolRun : public GMapTool
{
    Q_OBJECT

public:
    GMapToolRun();
    ~GMapToolRun() override;

    bool isEditTool() override { return false; }
    void activate() override;
    void deactivate() override;
};
