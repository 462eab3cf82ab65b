// The real network interface of the network library for tests, with the creations that the
// window library supplies in the application (the plain link, the 3D link variants with lane
// widths or lane points, the plain connector) built on the library's NetBuilder instead of the
// window library's editors. NetInterfaceScope plugs one into the shared test host for its
// lifetime, so that code that reaches the network through gpKovaInterface meets the real
// operations. Ids come from gDB's allocator: open a network file first (NetFileFixture).
// Lane widths are taken in scene pixels (metres with Metric) and stored in metres, as the
// window library does.
// Records made here are entered in gNet's tables, which release them with the network.
// GUI thread only.
#pragma once
#include "KovaTestHost.h"
#include "NetInterfaceBaseImpl.h"

namespace kovatest {

class BuilderNetInterface : public NetInterfaceBaseImpl
{
public:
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
    IConnector* createConnector(long fromLinkId, long toLinkId, QList<int> lFromLaneNumber, QList<int> lToLaneNumber,
                                QString connName = QString(), bool bAddToScene = true) override;
};

// Installs the shared test host (as TestHostScope does) with a BuilderNetInterface as its
// network part.
class NetInterfaceScope
{
public:
    NetInterfaceScope() { mHost.host().setNetInterface(&mNet); }
    ~NetInterfaceScope() { mHost.host().setNetInterface(nullptr); }
    NetInterfaceScope(const NetInterfaceScope&) = delete;
    NetInterfaceScope& operator=(const NetInterfaceScope&) = delete;

    KovaTestHost& host() { return mHost.host(); }
    BuilderNetInterface& net() { return mNet; }

private:
    TestHostScope mHost;
    BuilderNetInterface mNet;
};

} // namespace kovatest
