// The application's network interface as plug-ins and scripts use it: links and connectors made
// through the editors, with metres turned into scene pixels by the network scale, names,
// refusals, the creations of the network library's half that end here, and a connector made
// without the scene that stays out of the removed connectors.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <QDir>

#include "Connector.h"
#include "DBTools.h"
#include "EditorFixture.h"
#include "FileHelper.h"
#include "GConnector.h"
#include "GLane.h"
#include "GVertex.h"
#include "ILink.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestHost.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "NetFileController.h"
#include "NetInterfaceApp.h"
#include "NetworkStores.h"
#include "Node.h"
#include "RoadStore.h"
#include "Vertex.h"

namespace {

// Drives the network interface against a test scene and checks the records the editors leave
// behind. The first fixture registers a fresh interface object with the test host, so calls travel
// through gpKovaInterface; the tests then look behind the returned interface pointers at the
// stored links, lanes and connectors. Tests that pass metres set the network's scale first,
// because the conversion depends on it. One test drops scene and network and reads the records
// back from the database. The second fixture uses a whole KOVA window instead and takes a network
// through saving and opening.
class NetInterfaceAppTest : public wintest::EditorFixture
{
protected:
    // The base fixture is set up first and torn down last, so the interface object lives entirely
    // within it. The host gets only a raw pointer; mNet keeps the ownership.
    void SetUp() override
    {
        EditorFixture::SetUp();
        mNet = std::make_unique<NetInterfaceApp>(nullptr);
        kovatest::testHost().setNetInterface(mNet.get());
    }
    void TearDown() override
    {
        // The host lets go of the pointer before the object is destroyed, otherwise
        // gpKovaInterface could still hand out a dangling interface.
        kovatest::testHost().setNetInterface(nullptr);
        mNet.reset();
        EditorFixture::TearDown();
    }
    // Through the application interface, as a plug-in reaches it.
    NetInterface* net() { return gpKovaInterface->netInterface(); }
    // Goes from the interface pointer to the scene item and on to its data record. The result of
    // the conversion is dereferenced unchecked, so callers assert that the link is not null first.
    static Link* record(ILink* link) { return GLink::iToGLink(link)->mpLink; }

    std::unique_ptr<NetInterfaceApp> mNet;
};

TEST_F(NetInterfaceAppTest, LinkFromALaneCountHasLanesOfThreeAndAHalfMetresAtAnyScale)
{
    gNet.config()->scale = 0.5;
    // One point spans no segment and zero lanes make no road: both calls give nullptr instead of a
    // link.
    EXPECT_EQ(net()->createLink({QPointF(0, 0)}, 2), nullptr);
    EXPECT_EQ(net()->createLink({QPointF(0, 0), QPointF(100, 0)}, 0), nullptr);
    ILink* link = net()->createLink({QPointF(0, 0), QPointF(100, 0)}, 2);
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(record(link)->mlLane.size(), 2);
    for (const Lane* lane : record(link)->mlLane)
        EXPECT_DOUBLE_EQ(lane->width, 3.5);
    EXPECT_EQ(record(link)->linkName, QString()); // the plain form keeps an empty name
    // The lookup by id must give back the very same pointer, not merely an equal link.
    EXPECT_EQ(net()->findLink(record(link)->linkID), link);
}

TEST_F(NetInterfaceAppTest, MetricInputIsDividedByTheScale)
{
    gNet.config()->scale = 0.5;
    ILink* flat = net()->createLink({QPointF(10, 4), QPointF(30, 4)}, 1, QStringLiteral("m"), true, Metric);
    ASSERT_NE(flat, nullptr);
    // 10 m at 0.5 m per pixel are 20 px, and 4 m are 8 px.
    EXPECT_DOUBLE_EQ(record(flat)->mlVertex.first()->x, 20);
    EXPECT_DOUBLE_EQ(record(flat)->mlVertex.first()->y, 8);

    // Heights are scaled like the plane coordinates: z 1 and 2 become 2 and 4, and x 50 becomes
    // 100. Only the lane widths stay in metres.
    ILink* raised = net()->createLink3DWithLaneWidth({QVector3D(0, 20, 1), QVector3D(50, 20, 2)}, {3.0, 3.25},
                                                     QString(), true, Metric);
    ASSERT_NE(raised, nullptr);
    const Link* r = record(raised);
    EXPECT_DOUBLE_EQ(r->mlVertex.first()->z, 2);
    EXPECT_DOUBLE_EQ(r->mlVertex.last()->z, 4);
    EXPECT_DOUBLE_EQ(r->mlVertex.last()->x, 100);
    ASSERT_EQ(r->mlLane.size(), 2);
    EXPECT_NEAR(r->mlLane.at(0)->width, 3.0, 1e-9); // metres in, metres stored
    EXPECT_NEAR(r->mlLane.at(1)->width, 3.25, 1e-9);
    EXPECT_EQ(r->linkName, QString::number(r->linkID)); // an empty name becomes the id

    // Pixel widths are turned into metres: 7 px at 0.5 m/px are 3.5 m.
    ILink* pixels = net()->createLink3DWithLaneWidth({QVector3D(0, 60, 0), QVector3D(50, 60, 0)}, {7.0});
    ASSERT_NE(pixels, nullptr);
    EXPECT_DOUBLE_EQ(record(pixels)->mlLane.first()->width, 3.5);
}

TEST_F(NetInterfaceAppTest, TheNetworkHalfsCreationsEndInTheEditors)
{
    ILink* fromCount = net()->createLink3D({QVector3D(0, 0, 0), QVector3D(100, 0, 0)}, 3, QStringLiteral("c"));
    ASSERT_NE(fromCount, nullptr);
    EXPECT_EQ(record(fromCount)->mlLane.size(), 3);
    ILink* withJson = net()->createLinkWithLanesWidth({QPointF(0, 40), QPointF(100, 40)}, {3.5, 3.5});
    ASSERT_NE(withJson, nullptr);
    // Only this width-list form is checked for centre line points in its record; for the next one
    // it is enough that a link results.
    EXPECT_FALSE(record(withJson)->centerLinePointsJson.isEmpty());
    ILink* withoutJson = net()->createLinkWithLaneWidth({QPointF(0, 80), QPointF(100, 80)}, {3.5});
    ASSERT_NE(withoutJson, nullptr);
    // One scene item for each of the three calls, so none of them created a link twice or only
    // outside the scene.
    EXPECT_EQ(mScene->mlGLink.size(), 3);
}

TEST_F(NetInterfaceAppTest, LanePointListsOfUnequalLengthAreRefused)
{
    // Builds one lane as three parallel lines with a point every 20 units. With y = 1.75 the right
    // edge lies at 1.75, the centre at 0 and the left edge at -1.75, a width of 3.5; lanes whose y
    // differs by 3.5 therefore adjoin.
    auto lane = [](int points, float y) {
        QList<QVector3D> right, centre, left;
        for (int i = 0; i < points; ++i) {
            right.append(QVector3D(float(i) * 20, y, 0));
            centre.append(QVector3D(float(i) * 20, y - 1.75f, 0));
            left.append(QVector3D(float(i) * 20, y - 3.5f, 0));
        }
        return NetInterfaceBaseImpl::LanePoints{
            {QStringLiteral("right"), right}, {QStringLiteral("center"), centre}, {QStringLiteral("left"), left}};
    };
    QList<QVector3D> centre;
    for (int i = 0; i < 5; ++i)
        centre.append(QVector3D(float(i) * 20, 0, 0));
    // The centre line and the first two lanes have five points, the third lane four. One odd list
    // refuses the whole call, and the empty scene shows that no partial link stays behind.
    EXPECT_EQ(net()->createLink3DWithLanePoints(centre, {lane(5, 1.75f), lane(5, 5.25f), lane(4, 8.75f)}), nullptr);
    EXPECT_TRUE(mScene->mlGLink.isEmpty());

    ILink* link = net()->createLink3DWithLanePoints(centre, {lane(5, 1.75f), lane(5, 5.25f)}, QStringLiteral("p"));
    ASSERT_NE(link, nullptr);
    const Link* r = record(link);
    EXPECT_EQ(r->linkName, QStringLiteral("p"));
    EXPECT_EQ(r->mlLane.size(), 2);
    // The stored centre line holds one entry per vertex of the link, so the two can be matched by
    // index.
    EXPECT_EQ(r->centerLinePointsJson.value(QStringLiteral("data")).toArray().size(), r->mlVertex.size());
    // The link's own borders equal those of its outer lanes: the left one that of the last lane in
    // mlLane, the right one that of the first.
    EXPECT_EQ(r->leftBreakPointsJson, r->mlLane.last()->leftBreakPointsJson);
    EXPECT_EQ(r->rightBreakPointsJson, r->mlLane.first()->rightBreakPointsJson);
}

TEST_F(NetInterfaceAppTest, ConnectorJoinsLinksByIdAndIsNamedAfterThem)
{
    ILink* from = net()->createLink({QPointF(0, 0), QPointF(100, 0)}, 2);
    ILink* to = net()->createLink({QPointF(130, 0), QPointF(230, 0)}, 2);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // An id that belongs to no link gives nullptr, even though the other link exists.
    EXPECT_EQ(net()->createConnector(from->id(), 999999, {1}, {1}), nullptr);
    IConnector* connector = net()->createConnector(from->id(), to->id(), {1, 2}, {1, 2});
    ASSERT_NE(connector, nullptr);
    // Without a name argument the two link ids make the name: links 4 and 7 would give "4-7".
    EXPECT_EQ(connector->name(), QStringLiteral("%1-%2").arg(from->id()).arg(to->id()));
    // The two lane lists are paired by position, here 1 to 1 and 2 to 2, which makes two lane
    // connectors.
    EXPECT_EQ(connector->laneConnectors().size(), 2);
    EXPECT_EQ(net()->findConnectorByLinkIds(from->id(), to->id()), connector);
    // Lane numbers count from 1, so 3 lies beyond the two lanes of the target link.
    EXPECT_EQ(net()->createConnector(from->id(), to->id(), {1}, {3}), nullptr);
}

TEST_F(NetInterfaceAppTest, ConnectorOutsideTheSceneIsNeverParkedAsRemoved)
{
    ILink* from = net()->createLink({QPointF(0, 0), QPointF(100, 0)}, 1);
    ILink* to = net()->createLink({QPointF(130, 0), QPointF(230, 0)}, 1);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // The last argument, false, keeps the item out of the scene; the call still returns a usable
    // connector.
    IConnector* created = net()->createConnector(from->id(), to->id(), {1}, {1}, QStringLiteral("quiet"), false);
    ASSERT_NE(created, nullptr);
    GConnector* connector = GConnector::iToGConnector(created);
    EXPECT_EQ(connector->name(), QStringLiteral("quiet"));
    EXPECT_FALSE(mScene->mlRemovedGConnector.contains(connector));
    EXPECT_EQ(connector->scene(), nullptr);
    // The connector is in the scene's own list although its scene() is null, so membership of that
    // list does not prove that an item is shown.
    EXPECT_TRUE(mScene->mlGConnector.contains(connector));
    // Undo of other steps cannot bring it back a second time: nothing refers to it as removed.
    EXPECT_EQ(mScene->restoreGConnector(connector->id()), nullptr);
    // A restore that had found it would have added a second entry for the same pointer.
    EXPECT_EQ(mScene->mlGConnector.count(connector), 1);
}

TEST_F(NetInterfaceAppTest, LinksAndConnectorsMadeForAScriptSurviveTheNetworkFile)
{
    gNet.config()->scale = 0.5;
    ILink* from = net()->createLink3DWithLaneWidth({QVector3D(0, 0, 1), QVector3D(50, 0, 1)}, {3.5, 3.0},
                                                   QStringLiteral("in"), true, Metric);
    ILink* to = net()->createLink({QPointF(130, 0), QPointF(230, 0)}, 2, QStringLiteral("out"));
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    // The lanes are crossed on purpose, 1 to 2 and 2 to 1, so that a reload that mixed up the
    // pairs would be noticed.
    IConnector* connector = net()->createConnector(from->id(), to->id(), {1, 2}, {2, 1});
    ASSERT_NE(connector, nullptr);
    // The ids are copied as plain numbers now, because the objects they come from are gone before
    // the reload.
    const long fromId = from->id();
    const long toId = to->id();
    const long connectorId = connector->id();
    const long netId = gNet.id();
    // Both links are stored before the connector, which refers to their lanes.
    ASSERT_TRUE(NetworkStores(gDB, netId).roadStore().insertLink(record(from), true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, netId).roadStore().insertLink(record(to), true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, netId)
                    .roadStore()
                    .insertConnector(GConnector::iToGConnector(connector)->connectorRecord(), true)
                    .recorded());
    const QList<long> laneIds{record(from)->mlLane.at(0)->laneID, record(from)->mlLane.at(1)->laneID};

    // The network goes (scene first, then its records) and comes back from the file.
    mScene.reset();
    // The global must not keep pointing at the scene just destroyed while the network is taken
    // down.
    gpScene = nullptr;
    gNet.removeNet();
    Net::releaseNet();
    // With the network released, these calls have to build the records from the database rows.
    Link* in = NetworkStores(gDB, netId).roadStore().link(fromId).recorded();
    Link* out = NetworkStores(gDB, netId).roadStore().link(toId).recorded();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(in->linkName, QStringLiteral("in"));
    ASSERT_EQ(in->mlVertex.size(), 2);
    // The pixel values come back, not the metres given: 50 m at 0.5 are 100 px, and the height of
    // 1 m is 2 px.
    EXPECT_DOUBLE_EQ(in->mlVertex.last()->x, 100);
    EXPECT_DOUBLE_EQ(in->mlVertex.first()->z, 2);
    ASSERT_EQ(in->mlLane.size(), 2);
    EXPECT_EQ((QList<long>{in->mlLane.at(0)->laneID, in->mlLane.at(1)->laneID}), laneIds);
    EXPECT_NEAR(in->mlLane.at(1)->width, 3.0, 1e-9);
    EXPECT_EQ(out->mlLane.size(), 2);
    // No node name was ever given, so the start node carries its id as its name.
    EXPECT_EQ(out->mpStartNode->nodeName, QString::number(out->mpStartNode->nodeID));
    Connector* joined = NetworkStores(gDB, netId).roadStore().connector(connectorId).recorded();
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->mlLaneConnector.size(), 2);
    // The first pair is still from lane 1 to lane 2, as passed to createConnector.
    EXPECT_EQ(joined->mlLaneConnector.at(0)->mpFromLane->serialNumber, 1);
    EXPECT_EQ(joined->mlLaneConnector.at(0)->mpToLane->serialNumber, 2);
    EXPECT_EQ(joined->connName, QStringLiteral("%1-%2").arg(fromId).arg(toId));
}

TEST_F(NetInterfaceAppTest, WithoutAMainWindowNothingIsSaved)
{
    EXPECT_FALSE(net()->saveRoadNet());
}

// Through the window's own application interface, as a plug-in of the running program: a
// network built on a temporary file is saved under a name and opened again by its path.
class NetInterfaceWindowTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // The recording dialogs are installed before the window is built, so boxes raised during
        // its construction are caught too.
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    }
    void TearDown() override
    {
        // The window goes while the recording dialogs are still installed, so nothing it asks on
        // closing reaches a real dialog.
        delete mWindow; // with the application interface it made
        KovaDialogService::setInstance(nullptr);
    }

    wintest::EditorRecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
};

TEST_F(NetInterfaceWindowTest, AScriptsNetworkIsSavedAndOpenedAgain)
{
    ASSERT_NE(gpKovaInterface, nullptr);
    NetInterface* net = gpKovaInterface->netInterface();
    ASSERT_NE(dynamic_cast<NetInterfaceApp*>(net), nullptr);
    // Called by name through Qt's meta-object system; the returned true only says that the method
    // was found and invoked, not that it succeeded.
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    // At scale 1 a pixel is a metre, so the widths of 3.5 below mean the same in either unit.
    gNet.config()->scale = 1;
    ILink* from = net->createLink({QPointF(0, 0), QPointF(100, 0)}, 2, QStringLiteral("in"));
    ILink* to = net->createLink3DWithLaneWidth({QVector3D(130, 0, 0), QVector3D(230, 0, 0)}, {3.5, 3.5, 3.5});
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const long fromId = from->id();
    const long toId = to->id();
    ASSERT_NE(net->createConnector(fromId, toId, {1, 2}, {2, 3}), nullptr);

    const QString path = QDir::cleanPath(FileHelper::dataDir()) + QStringLiteral("/scripted");
    // The path the recorded file dialog answers with has no suffix; the file expected below has
    // .kova added to it.
    mDialogs.filePath = path;
    EXPECT_TRUE(net->saveRoadNet()) << mDialogs.boxes.join(QLatin1Char('|')).toStdString();
    const QString file = path + QStringLiteral(".kova");
    ASSERT_EQ(gDB.databaseName(), file);

    // Opening replaces the network, so links and connector are looked up afresh by the ids kept
    // above; the earlier pointers are not used again.
    net->openNetFle(file);
    EXPECT_EQ(net->linkCount(), 2);
    ILink* in = net->findLink(fromId);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->name(), QStringLiteral("in"));
    EXPECT_EQ(in->laneCount(), 2);
    IConnector* joined = net->findConnectorByLinkIds(fromId, toId);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->laneConnectors().size(), 2);
}

} // namespace
