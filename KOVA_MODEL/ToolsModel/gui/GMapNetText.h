// The text tool of the tools model ("addNetText"): a right click opens the text under it or places
// a new one there, in the text dialog, which the view's edit request opens too, whichever tool is
// active. Made once by the tools model's GUI part; owns its dialog (a child of the main window,
// so it goes with that too). GUI thread only. Points in scene units.
#pragma once
#include <QPointF>
#include <QPointer>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class NetTextOperatorWin;
class QWidget;

class KOVA_MODEL_EXPORT GMapNetText : public GMapTool
{
    Q_OBJECT
public:
    // The dialog becomes a child of the given window (none: a top-level window owned here).
    explicit GMapNetText(QWidget* mainWindow);
    ~GMapNetText() override;

    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;
    NetTextOperatorWin* editor() const;

private:
    QPointer<NetTextOperatorWin> mpEditor;
};

// The z value of a new text or picture at the point: just above the link there, else the
// connector there, else 0.
double zAboveRoadAt(const QPointF& point);
