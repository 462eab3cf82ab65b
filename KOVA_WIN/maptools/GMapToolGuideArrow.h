// The map tool that places guide arrows: a right click on a lane at least 9 m from both of its
// ends opens the guide arrow window for a new arrow there. Built once by the main window, which
// hands it the getter of its single guide arrow window; GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GuideArrowEditor;

class KOVA_WIN_EXPORT GMapToolGuideArrow : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolGuideArrow(std::function<GuideArrowEditor*()> editor);
    ~GMapToolGuideArrow() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65552; }

private:
    std::function<GuideArrowEditor*()> mEditor;
};
