// The map tool that draws bus lines link by link: a left click picks the line to edit (or none,
// to start a new one); each right click on a link starts a new line there or extends the picked
// line from its last link along the shortest path. Built once by the main window and also
// published in gpGMapToolEditBusLine; GUI thread only.
#pragma once
#include <QList>
#include <QPointF>
#include <QReadWriteLock>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

class GBusLine;
class GLink;

class KOVA_WIN_EXPORT GMapToolEditBusLine : public GMapTool
{
    Q_OBJECT

public:
    GMapToolEditBusLine();
    ~GMapToolEditBusLine() override;

    void mouseMoveEvent(QMouseEvent*) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;
    int type() override { return 65551; }

    GBusLine* currentLine() const { return mpCurrentLine; }
    const QList<GLink*>& links() const { return mlLink; }

signals:
    void signalNewBusLine(GBusLine* pGBusLine);

private:
    void refreshMarks();

    QList<GLink*> mlLink;              // the links of the line being drawn, in order; not owned
    QPointF mPressPoint;               // scene pixels
    GBusLine* mpCurrentLine = nullptr; // not owned
    bool mbNewLine = true;
    QReadWriteLock mLock;
};

extern KOVA_WIN_EXPORT GMapToolEditBusLine* gpGMapToolEditBusLine;
