// The application's network interface, the NetInterface object plug-ins and scripts reach
// through KovaInterface::netInterface(): the network library's half (NetInterfaceBaseImpl)
// and the model library's half (ModelNetInterfaceBaseImpl) over one shared NetInterface, with
// the operations that need the window library: links and connectors are created through the
// main window's link and connector editors (gpLinkEditor, gpConnectorEditor), and the network
// file is opened and saved through the main window. Every other operation is the bases'.
//
// Owned by the application interface (KovaInterfaceApp); GUI thread only; no state beyond the
// main window it was built with (not owned). Units: Metric input is metres and is divided by
// the network scale; Default and Pixel input is scene pixels; lane widths reach the link
// editor in metres, and a link made from a lane count gets lanes of 3.5 m.
#pragma once
#include "KovaWinGlobal.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "NetInterfaceBaseImpl.h"

class KOVA;

class KOVA_WIN_EXPORT NetInterfaceApp : public NetInterfaceBaseImpl, public ModelNetInterfaceBaseImpl
{
public:
    explicit NetInterfaceApp(KOVA* window);
    ~NetInterfaceApp() override;
    NetInterfaceApp(const NetInterfaceApp&) = delete;
    NetInterfaceApp& operator=(const NetInterfaceApp&) = delete;

    void openNetFle(QString filePath) override;
    // True only when the main window saved the network.
    bool saveRoadNet() override;
    void setSceneSize(double w, double h, UnitOfMeasure unit = Default) override;
    ILink* createLink(QList<QPointF> lCenterPoint, int laneCount, QString linkName = QString(), bool bAddToScene = true,
                      UnitOfMeasure unit = Default) override;
    ILink* createLink3DWithLanesWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth,
                                      QString linkName = QString(), bool bAddToScene = true,
                                      UnitOfMeasure unit = Default) override;
    ILink* createLink3DWithLaneWidth(QList<QVector3D> lCenterV3, QList<double> lLaneWidth, QString linkName = QString(),
                                     bool bAddToScene = true, UnitOfMeasure unit = Default) override;
    ILink* createLink3DWithLanePoints(QList<QVector3D> lCenterLineV3, QList<LanePoints> lanesWithPoints,
                                      QString linkName = QString(), bool bAddToScene = true,
                                      UnitOfMeasure unit = Default) override;
    // With bAddToScene false the connector is part of the network (its lists, both links) but
    // not drawn: it is never parked among the removed connectors.
    IConnector* createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber, QList<int> lToLaneNumber,
                                QString connName = QString(), bool bAddToScene = true) override;

private:
    // The two lane-width forms; `jsonPoints` is the editor's build-JSON-points flag.
    ILink* createWithWidths(QList<QVector3D> points, QList<double> widths, QString name, bool addToScene,
                            UnitOfMeasure unit, bool jsonPoints);
    // A new link's name and scene membership after the editor built it.
    ILink* finishLink(class GLink* link, QString name, bool addToScene);

    KOVA* mpWindow = nullptr; // not owned
};
