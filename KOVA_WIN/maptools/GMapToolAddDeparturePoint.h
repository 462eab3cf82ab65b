// The map tool for departure points: a right click on a link without one asks for a new
// departure point there; anywhere else the object search window lists every departure point.
// Built once by the main window, whose listing slot it calls; GUI thread only.
#pragma once
#include <functional>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class DeparturePointEditor;

class KOVA_WIN_EXPORT GMapToolAddDeparturePoint : public GMapTool
{
    Q_OBJECT

public:
    // `window` answers the slot doListDeparturePoint (the main window); `editor` gives its single
    // departure point window.
    GMapToolAddDeparturePoint(QObject* window, std::function<DeparturePointEditor*()> editor);
    ~GMapToolAddDeparturePoint() override;

    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override { return 65740; }

private:
    QObject* mpWindow = nullptr; // not owned
    std::function<DeparturePointEditor*()> mEditor;
};
