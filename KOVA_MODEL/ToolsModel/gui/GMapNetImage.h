// The picture tool of the tools model ("addAddNetImg"): a right-button drag opens the picture it
// ends on or spans a new one, in the picture window, which the view's edit request opens too,
// whichever tool is active. Made once by the tools model's GUI part; owns its rubber band and its
// window (a child of the main window, so it goes with that too). GUI thread only. Points in scene
// units.
#pragma once
#include <QPointF>
#include <QPointer>
#include <memory>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class ModelRubberBand;
class NetImageOperatorWin;
class QWidget;

class KOVA_MODEL_EXPORT GMapNetImage : public GMapTool
{
    Q_OBJECT
public:
    // The window becomes a child of the given window (none: a top-level window owned here).
    explicit GMapNetImage(QWidget* mainWindow);
    ~GMapNetImage() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;
    NetImageOperatorWin* editor() const;

private:
    QPointF mPressPoint;
    bool mbDragging = false;
    std::unique_ptr<ModelRubberBand> mpBand;
    QPointer<NetImageOperatorWin> mpEditor;
};
