// The 2D map tool "三维面域": right clicks on the network view place the corners of a polygon
// (each shown by a marker), a double-click closes it and, with three corners or more, opens the
// creation window of a 3D surface object for it; it also serves the view's edit and delete
// requests for surfaces, whichever tool is active, from the moment it has its VynNet. Made once by
// the 3D plug-in and kept for its life; owns its markers. GUI thread only. Scene pixels.
#pragma once
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QVector>

#include "GMapTool.h"
#include "KovaModelGlobal.h"

class CustomerGraphicsObject;
class GVertex;
class VynNet;

class KOVA_MODEL_EXPORT gmaptooladdsurface : public GMapTool
{
    Q_OBJECT

public:
    gmaptooladdsurface();
    ~gmaptooladdsurface() override;

    // Stores the net (not owned) and connects the view's edit and delete requests.
    void setVynNet(VynNet* net);

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    int type() override;
    // While active the tool also watches the view's double-clicks itself: the view reports only
    // those that edited an item or found none to pick, not one on empty ground.
    void activate() override;
    void deactivate() override;

    // The corners clicked so far (scene pixels) and their markers.
    QVector<QPointF> corners() const { return points; }
    int markerCount() const { return markers.size(); }

public slots:
    // Ends the polygon being clicked: three corners or more open the creation window; the markers go.
    void finishPolygon();
    // Drops the polygon being clicked with its markers.
    void clearPoints();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropMarkers();
    void editObject(CustomerGraphicsObject* item);
    void deleteObject(CustomerGraphicsObject* item);

    VynNet* net = nullptr;
    QVector<QPointF> points;          // scene pixels, in click order
    QList<QPointer<GVertex>> markers; // one per corner, on the view's scene; owned (the scene may go first)
    bool mDialogOpen = false;         // set while a creation window is open
    QPointer<QObject> mpWatched;      // the view's viewport while active
};
