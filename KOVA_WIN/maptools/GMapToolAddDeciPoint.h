// The map tool that places a decision point: a right click on a link without one opens the
// decision point window at the foot point of the click. Built once by the main window, which
// hands it the getter of its single decision point window; GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class DecisionPointEditor;

class KOVA_WIN_EXPORT GMapToolAddDeciPoint : public GMapTool
{
    Q_OBJECT

public:
    explicit GMapToolAddDeciPoint(std::function<DecisionPointEditor*()> editor);
    ~GMapToolAddDeciPoint() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override { return 65542; }

private:
    std::function<DecisionPointEditor*()> mEditor;
};
