// The network builder: links and connectors made with fresh ids from a network file made from
// the shipped template, wrapped into scene items and found in the scene with their lanes and
// lane connectors; the refusals of bad input; and the scene's checks of new ids it relies on.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

#include "Connector.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "IdTable.h"
#include "KovaDbGlobals.h"
#include "KovaTestDb.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "ListedIdAllocator.h"
#include "NetBuilder.h"
#include "NetFileFixture.h"
#include "NetWords.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "Node.h"
#include "RoadStore.h"
#include "Vertex.h"

namespace {

// The helpers build through gNetBuilder with the current allocator and enter each record they make
// in mLinks or mConnectors, because a scene item points into its record and must not outlive it.
// buildTwoLinks comes before createConnector, which reads the ids of mFrom and mTo. Tests that
// need the record before it is wrapped, or an allocator of their own, call the builder directly
// and must then enter the record themselves.
class NetBuilderTest : public nettest::NetFileFixture
{
protected:
    // A link made and wrapped into the scene; the fixture deletes the record after the scene.
    GLink* buildLink(const QString& name, QList<QVector3D> points, QList<double> widths)
    {
        QString error;
        Link* record = gNetBuilder.createLink(IdAllocator::current(), name, points, widths, error);
        // A non-fatal check, because a googletest ASSERT cannot be used in a function that returns
        // a value; the null return below stops the helper instead.
        EXPECT_NE(record, nullptr) << error.toStdString();
        if (!record)
            return nullptr;
        // Entered before wrapping, so the record has an owner even when wrapLink gives no item.
        mLinks.push_back(record);
        return gNetBuilder.wrapLink(record, true);
    }

    // Two two-lane links, the second 30 px after the first.
    void buildTwoLinks()
    {
        mFrom = buildLink(QStringLiteral("a"), {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mTo = buildLink(QStringLiteral("b"), {{130, 0, 0}, {230, 0, 0}}, {3.5, 3.5});
        ASSERT_NE(mFrom, nullptr);
        ASSERT_NE(mTo, nullptr);
    }

    // Joins lanes of mFrom to lanes of mTo, paired by position in the two lists and numbered from
    // 1. A refused connector gives null, leaves mConnectors as it was and may put its reason into
    // error.
    Connector* createConnector(const QString& name, QList<int> fromLanes, QList<int> toLanes, QString& error)
    {
        Connector* record = gNetBuilder.createConnector(IdAllocator::current(), name, mFrom->id(), mTo->id(), fromLanes,
                                                        toLanes, error);
        if (record)
            mConnectors.push_back(record);
        return record;
    }

    // Each call uses up an id of the table, so calling it moves the counter: the next draw by
    // anyone gets a later id. Tests use this to foresee the next id and to count how many were
    // taken in between.
    long drawId(const char* table)
    {
        long id = 0;
        EXPECT_TRUE(IdTable(gDB).draw(QLatin1String(table), id).recorded());
        return id;
    }

    GLink* mFrom = nullptr;
    GLink* mTo = nullptr;
};

TEST_F(NetBuilderTest, LinkGetsFreshIdsAndIsFoundInTheSceneWithItsLanes)
{
    // A preset text shows that a successful call leaves error alone, which an empty string could
    // not show.
    QString error = QStringLiteral("untouched");
    Link* record = gNetBuilder.createLink(IdAllocator::current(), QString(), {{0, 0, 1.5f}, {50, 0, 2}, {100, 20, 2}},
                                          {3.5, 3.0}, error);
    ASSERT_NE(record, nullptr);
    mLinks.push_back(record);
    EXPECT_EQ(error, QStringLiteral("untouched"));

    EXPECT_GT(record->linkID, 0);
    EXPECT_TRUE(record->linkName.isEmpty());
    // The lane count comes from the two widths, and the link's lane width is their mean: (3.5 +
    // 3.0) / 2 = 3.25.
    EXPECT_DOUBLE_EQ(record->laneNumber, 2);
    EXPECT_DOUBLE_EQ(record->laneWidth, 3.25);
    EXPECT_EQ(record->linkType, gSpecialWords.getWord(QStringLiteral("城市主干道")));
    EXPECT_DOUBLE_EQ(record->addValue, 0);
    // Length is measured in the plane: 50 for the first stretch and about 53.85 for the second.
    // The rise from 1.5 to 2 does not count; it would add about 0.0025, far beyond the tolerance.
    EXPECT_NEAR(record->length, 50 + std::hypot(50.0, 20.0), 1e-9);

    ASSERT_EQ(record->mlVertex.size(), 3);
    EXPECT_DOUBLE_EQ(record->mlVertex.at(0)->z, 1.5);
    EXPECT_DOUBLE_EQ(record->mlVertex.at(2)->x, 100);
    EXPECT_DOUBLE_EQ(record->mlVertex.at(2)->y, 20);
    QSet<long> vertexIds;
    // Collected in a set, equal ids would fall together, so a size of 3 means that no two vertices
    // share one.
    for (const Vertex* v : record->mlVertex)
        vertexIds.insert(v->vertexID);
    EXPECT_EQ(vertexIds.size(), 3);
    ASSERT_NE(record->mpStartNode, nullptr);
    ASSERT_NE(record->mpEndNode, nullptr);
    EXPECT_NE(record->mpStartNode->nodeID, record->mpEndNode->nodeID);
    // The nodes point to the very vertex objects at the ends of the link, not to copies with equal
    // coordinates.
    EXPECT_EQ(record->mpStartNode->mpVertex, record->mlVertex.first());
    EXPECT_EQ(record->mpEndNode->mpVertex, record->mlVertex.last());

    // Lanes in the order of the widths, lane 1 first.
    ASSERT_EQ(record->mlLane.size(), 2);
    EXPECT_DOUBLE_EQ(record->mlLane.at(0)->width, 3.5);
    EXPECT_DOUBLE_EQ(record->mlLane.at(1)->width, 3.0);
    EXPECT_EQ(record->mlLane.at(0)->serialNumber, 1);
    EXPECT_NE(record->mlLane.at(0)->laneID, record->mlLane.at(1)->laneID);

    // From here on the record has an item; with the flag set the scene lists it, finds it by link
    // id and shows it in its graphics scene.
    GLink* item = gNetBuilder.wrapLink(record, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(mScene->findGLinkByLinkID(record->linkID), item);
    EXPECT_EQ(mScene->mlGLink.count(item), 1);
    EXPECT_EQ(item->scene(), mScene->scene());
    ASSERT_EQ(item->mlGLane.size(), 2);
    for (int i = 0; i < 2; ++i) {
        GLane* lane = mScene->findGLaneByLaneID(record->mlLane.at(i)->laneID);
        EXPECT_EQ(lane, item->mlGLane.at(i));
        // Lane items count from 0 while the records' serialNumber starts at 1, so serial number 1
        // belongs to item number 0.
        EXPECT_EQ(lane->number(), i);
    }
    EXPECT_FALSE(record->centerLinePointsJson.isEmpty());

    // A second link draws ids of its own.
    GLink* other = buildLink(QStringLiteral("b"), {{0, 50, 0}, {100, 50, 0}}, {3.5});
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->id(), item->id());
    for (const Lane* lane : record->mlLane)
        EXPECT_NE(other->mpLink->mlLane.first()->laneID, lane->laneID);
}

TEST_F(NetBuilderTest, RepeatedLaneIdsAreAllDrawnAnewAndPairsOfIdsStopWhereTheSceneRefuses)
{
    QString error;
    Link* record = gNetBuilder.createLink(IdAllocator::current(), QStringLiteral("r"), {{0, 0, 0}, {100, 0, 0}},
                                          {3.5, 3.5, 3.5}, error);
    ASSERT_NE(record, nullptr);
    mLinks.push_back(record);
    // All three lanes get the same id, so there is no rightful first holder that could keep it.
    for (Lane* lane : record->mlLane)
        lane->laneID = 7;
    gNetBuilder.makeLaneIdsUnique(IdAllocator::current(), record);
    QSet<long> ids;
    for (const Lane* lane : record->mlLane)
        ids.insert(lane->laneID);
    // Three different ids without 7 among them mean that the first lane was given a new id too,
    // not only the ones repeating it.
    EXPECT_EQ(ids.size(), 3);
    EXPECT_FALSE(ids.contains(7));

    long first = 0;
    long second = 0;
    // The pair is drawn from the named table and checked together with the link id. It is accepted
    // here because the record has not been wrapped yet and the scene does not know its id.
    EXPECT_EQ(gNetBuilder.drawIdPair(IdAllocator::current(), QStringLiteral("Node"), record->linkID, first, second),
              NetBuilder::PairDraw::Drawn);
    EXPECT_NE(first, second);
    // Once the scene holds the link, no pair of ids is accepted for a new link of that id.
    ASSERT_NE(gNetBuilder.wrapLink(record, true), nullptr);
    // The clash lies in the link id, which stays the same from one attempt to the next, so no
    // fresh vertex ids can help and the call reports NotUnique.
    EXPECT_EQ(gNetBuilder.drawIdPair(IdAllocator::current(), QStringLiteral("Vertex"), record->linkID, first, second),
              NetBuilder::PairDraw::NotUnique);
}

TEST_F(NetBuilderTest, WrapLinkWithoutTheFlagLeavesTheSceneAlone)
{
    QString error;
    Link* record =
        gNetBuilder.createLink(IdAllocator::current(), QStringLiteral("x"), {{0, 0, 0}, {80, 0, 0}}, {3.5}, error);
    ASSERT_NE(record, nullptr);
    mLinks.push_back(record);
    // Without the flag the scene does not take the item, so the test has to own it.
    std::unique_ptr<GLink> item(gNetBuilder.wrapLink(record, false));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(mScene->mlGLink.isEmpty());
    EXPECT_EQ(mScene->cachedGLinkCount(), 0);
    EXPECT_EQ(item->scene(), nullptr);
    EXPECT_EQ(item->mlGLane.size(), 1);
    // Deleted before the end of the test because the scene's mlGLane still lists the lane items of
    // this link; the list has to be emptied before anything follows those pointers.
    item.reset();
    mScene->mlGLane.clear(); // the lanes went with the link
}

TEST_F(NetBuilderTest, ConnectorJoinsTheLanePairsAndIsFoundInTheScene)
{
    buildTwoLinks();
    QString error = QStringLiteral("untouched");
    // The lists are read in parallel and crosswise here: from lane 1 to lane 2, and from lane 2 to
    // lane 1. A mix-up of the two lists or of their order would show in the lanes checked below.
    Connector* record = createConnector(QString(), {1, 2}, {2, 1}, error);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(error, QStringLiteral("untouched"));
    EXPECT_GT(record->connID, 0);
    // An empty name is replaced by the two link ids joined with a hyphen, for example 3-4 for
    // links 3 and 4.
    EXPECT_EQ(record->connName, QStringLiteral("%1-%2").arg(mFrom->id()).arg(mTo->id()));
    ASSERT_EQ(record->mlLaneConnector.size(), 2);
    // Lane number n is found at index n - 1, so the pair 1 to 2 joins index 0 of the from link to
    // index 1 of the to link.
    EXPECT_EQ(record->mlLaneConnector.at(0)->mpFromLane, mFrom->mpLink->mlLane.at(0));
    EXPECT_EQ(record->mlLaneConnector.at(0)->mpToLane, mTo->mpLink->mlLane.at(1));
    EXPECT_EQ(record->mlLaneConnector.at(1)->mpFromLane, mFrom->mpLink->mlLane.at(1));
    EXPECT_EQ(record->mlLaneConnector.at(1)->mpToLane, mTo->mpLink->mlLane.at(0));

    GConnector* item = gNetBuilder.wrapConnector(record, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(mScene->findGConnectorByConnID(record->connID), item);
    EXPECT_EQ(mScene->findGConnectorByTwoGLink(mFrom, mTo), item);
    EXPECT_EQ(item->scene(), mScene->scene());
    // Wrapping also enters the item in both links: among the outgoing connectors of the from link
    // and the incoming ones of the to link.
    EXPECT_TRUE(mFrom->mlToGConnector.contains(item));
    EXPECT_TRUE(mTo->mlFromGConnector.contains(item));
    ASSERT_EQ(item->gLaneConnectors().size(), 2);
    for (GLaneConnector* glc : item->gLaneConnectors())
        EXPECT_TRUE(mScene->mlGLaneConnector.contains(glc));
    GLaneConnector* first = item->gLaneConnectors().at(0);
    EXPECT_EQ(first->fromGLane(), mFrom->mlGLane.at(0));
    EXPECT_EQ(first->toGLane(), mTo->mlGLane.at(1));
    // Fitted to its links: the curve runs from the end of the from lane to the start of the
    // to lane.
    ASSERT_GE(first->centerPoints().size(), 2);
    // The two ends lie on different lanes, index 0 and index 1, so a curve fitted to the wrong
    // lane of either link would miss its point.
    EXPECT_TRUE(nettest::pointNear(first->centerPoints().first(), mFrom->mlGLane.at(0)->centerPoints()->last(), 1e-6));
    EXPECT_TRUE(nettest::pointNear(first->centerPoints().last(), mTo->mlGLane.at(1)->centerPoints()->first(), 1e-6));
    EXPECT_EQ(mScene->findGLaneConnectorByID(mFrom->mpLink->mlLane.at(0)->laneID, mTo->mpLink->mlLane.at(1)->laneID),
              first);

    // A named connector keeps its name.
    Connector* named = createConnector(QStringLiteral("ramp"), {1}, {1}, error);
    // Its pair, 1 to 1, is not among the crossed pairs of the first connector; a pair already
    // joined in the scene would be refused. This record is never wrapped and stays a plain record.
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->connName, QStringLiteral("ramp"));
    EXPECT_NE(named->connID, record->connID);
}

TEST_F(NetBuilderTest, WrapConnectorWithoutTheFlagListsItButLeavesItOutOfTheSceneAndTable)
{
    buildTwoLinks();
    QString error;
    Connector* record = createConnector(QString(), {1}, {1}, error);
    ASSERT_NE(record, nullptr);
    GConnector* item = gNetBuilder.wrapConnector(record, false);
    ASSERT_NE(item, nullptr);
    // Unlike an unflagged link, which stays out of mlGLink, an unflagged connector is still
    // entered in mlGConnector and in the lists of both links.
    EXPECT_TRUE(mScene->mlGConnector.contains(item));
    EXPECT_TRUE(mFrom->mlToGConnector.contains(item));
    EXPECT_TRUE(mTo->mlFromGConnector.contains(item));
    // What the flag governs is the table behind the look-up by connector id and the place in the
    // graphics scene; both stay empty here.
    EXPECT_EQ(mScene->cachedGConnectorCount(), 0);
    EXPECT_EQ(item->scene(), nullptr);
    EXPECT_EQ(item->gLaneConnectors().size(), 1);
}

TEST_F(NetBuilderTest, WrapConnectorRefusesARecordWhoseLinksAreNotInTheScene)
{
    buildTwoLinks();
    QString error;
    // Created but not wrapped, so the record exists while the scene has no item for it.
    Link* loose = gNetBuilder.createLink(IdAllocator::current(), QStringLiteral("loose"), {{0, 90, 0}, {50, 90, 0}},
                                         {3.5}, error);
    ASSERT_NE(loose, nullptr);
    mLinks.push_back(loose);
    // Made by hand rather than by createConnector, so that wrapConnector itself meets a link
    // without an item.
    auto* record = new Connector(999, mFrom->mpLink, loose);
    mConnectors.push_back(record);
    EXPECT_EQ(gNetBuilder.wrapConnector(record, true), nullptr);
    // A null record is answered with null by both wrap calls.
    EXPECT_EQ(gNetBuilder.wrapConnector(nullptr, true), nullptr);
    EXPECT_EQ(gNetBuilder.wrapLink(nullptr, true), nullptr);
    EXPECT_TRUE(mScene->mlGConnector.isEmpty());
}

// One refused call of createConnector and the error it must leave. A row breaks one rule and keeps
// its other arguments acceptable, so the refusal can be traced to that rule.
struct BadConnector
{
    const char* label;
    int fromLink; // 0: the from link, 1: the to link, -1: an id no link has
    int toLink;
    QList<int> fromLanes;
    QList<int> toLanes;
    int errorWord; // -1: error text left as it was
    // The lane number expected in the text. It counts only for the two invalid-lane words; rows
    // with no error text or with LaneConnectorNotUnique carry 0 as a filler.
    int errorNumber;
};

TEST_F(NetBuilderTest, ConnectorRefusalsAndTheirErrorTexts)
{
    buildTwoLinks();
    const long unknown = 987654;
    // Both links have lanes 1 and 2, so 0, 3 and -2 are out of range. In "from lane 0" the first
    // pair is good and the second is not, which shows that later pairs are checked as well. The
    // repeated pair names 1 to 2 twice within a single call.
    const QList<BadConnector> cases = {
        {"unknown from link", -1, 1, {1}, {1}, -1, 0},
        {"unknown to link", 0, -1, {1}, {1}, -1, 0},
        {"lists of different length", 0, 1, {1, 2}, {1}, -1, 0},
        {"empty lists", 0, 1, {}, {}, -1, 0},
        {"from lane 0", 0, 1, {1, 0}, {1, 2}, NetWord::FromLaneInvalid, 0},
        {"from lane past the last", 0, 1, {3}, {1}, NetWord::FromLaneInvalid, 3},
        {"to lane 0", 0, 1, {1}, {0}, NetWord::ToLaneInvalid, 0},
        {"to lane past the last", 0, 1, {2}, {3}, NetWord::ToLaneInvalid, 3},
        {"negative to lane", 0, 1, {1}, {-2}, NetWord::ToLaneInvalid, -2},
        {"repeated lane pair", 0, 1, {1, 1}, {2, 2}, NetWord::LaneConnectorNotUnique, 0},
    };
    auto idOf = [&](int which) { return which == 0 ? mFrom->id() : which == 1 ? mTo->id() : unknown; };
    for (const BadConnector& c : cases) {
        SCOPED_TRACE(c.label);
        QString error = QStringLiteral("untouched");
        // Called directly because the helper createConnector is tied to the ids of mFrom and mTo,
        // while some rows need an id that no link has.
        Connector* record = gNetBuilder.createConnector(IdAllocator::current(), QString(), idOf(c.fromLink),
                                                        idOf(c.toLink), c.fromLanes, c.toLanes, error);
        EXPECT_EQ(record, nullptr);
        // Deleting null does nothing; this frees a record only when one was made against
        // expectation.
        delete record;
        // Three kinds of outcome: text left alone, a fixed text, and a text with the offending
        // lane number filled in.
        if (c.errorWord < 0)
            EXPECT_EQ(error, QStringLiteral("untouched"));
        else if (c.errorWord == NetWord::LaneConnectorNotUnique)
            EXPECT_EQ(error, gNetWords[c.errorWord]);
        else
            EXPECT_EQ(error, gNetWords[c.errorWord].arg(c.errorNumber));
    }
    EXPECT_TRUE(mScene->mlGConnector.isEmpty());
}

TEST_F(NetBuilderTest, ALanePairAnotherConnectorAlreadyJoinsIsRefused)
{
    buildTwoLinks();
    QString error;
    Connector* first = createConnector(QString(), {1, 2}, {1, 2}, error);
    ASSERT_NE(first, nullptr);
    // The first connector has to be wrapped, since pairs are compared with those of connectors in
    // the scene. It now joins 1 to 1 and 2 to 2.
    ASSERT_NE(gNetBuilder.wrapConnector(first, true), nullptr);

    EXPECT_EQ(createConnector(QString(), {2}, {2}, error), nullptr);
    EXPECT_EQ(error, gNetWords[NetWord::LaneConnectorNotUnique]);
    // A pair nobody joins yet is accepted.
    error.clear();
    // Lane 1 of the from link and lane 2 of the to link are both in use already, but not with each
    // other. Only the pair has to be new, so a lane may branch or merge.
    EXPECT_NE(createConnector(QString(), {1}, {2}, error), nullptr);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(NetBuilderTest, LinkRefusalsForTooFewPointsOrNoLanesLeaveTheErrorAlone)
{
    QString error = QStringLiteral("untouched");
    // A link needs at least two points and one lane width. These calls give one point, no point,
    // and two points without a width; a caller learns of the refusal from the null result alone.
    EXPECT_EQ(gNetBuilder.createLink(IdAllocator::current(), QStringLiteral("x"), {{0, 0, 0}}, {3.5}, error), nullptr);
    EXPECT_EQ(gNetBuilder.createLink(IdAllocator::current(), QStringLiteral("x"), {}, {3.5}, error), nullptr);
    EXPECT_EQ(gNetBuilder.createLink(IdAllocator::current(), QStringLiteral("x"), {{0, 0, 0}, {9, 0, 0}}, {}, error),
              nullptr);
    EXPECT_EQ(error, QStringLiteral("untouched"));
}

TEST_F(NetBuilderTest, ALinkIdTheSceneAlreadyHoldsEndsAfterTwoHundredNodeAttempts)
{
    // The next link id the allocator hands out already belongs to a link of the scene.
    const long taken = drawId("Link") + 1;
    // Puts a link with the foreseen id into the scene, so the id that createLink draws next is
    // taken.
    addLink(taken, {{0, 0, 0}, {50, 0, 0}}, {3.5});
    // Drawn right before the call as the mark to count from; a node id drawn between this line and
    // the last check would upset the count.
    const long nodeBefore = drawId("Node");

    QString error;
    // The link id is drawn once and kept while node pairs are tried against it. Since the link id
    // is what clashes, every pair fails until the attempts run out, and the error speaks of nodes
    // and vertices.
    EXPECT_EQ(
        gNetBuilder.createLink(IdAllocator::current(), QStringLiteral("x"), {{0, 9, 0}, {50, 9, 0}}, {3.5}, error),
        nullptr);
    EXPECT_EQ(error, gNetWords[NetWord::NodeVertexNotUnique]);
    // One link id and 400 node ids were used up.
    EXPECT_EQ(drawId("Link"), taken + 1);
    // 200 attempts with two ids each end at nodeBefore + 400, so the next draw gives nodeBefore +
    // 401.
    EXPECT_EQ(drawId("Node"), nodeBefore + 401);
}

TEST_F(NetBuilderTest, ALinkTakesItsIdsFromTheAllocatorItIsHandedInDrawOrder)
{
    // Link, the two nodes, then one vertex per point (the record draws its lane ids itself).
    const QStringList order = {QStringLiteral("Link"),   QStringLiteral("Node"),   QStringLiteral("Node"),
                               QStringLiteral("Vertex"), QStringLiteral("Vertex"), QStringLiteral("Vertex")};
    // The lists are cut off at chosen places, so the draw after the last listed id is refused. The
    // error then depends on what was being drawn: a refused link id leaves the text alone, while
    // nodes and vertices have a text each.
    const struct
    {
        const char* what;
        QList<long> ids;
        QString error; // empty: the link is made
    } cases[] = {
        {"every id listed", {500, 600, 601, 700, 701, 702}, QString()},
        {"no link id", {}, QStringLiteral("untouched")},
        {"one node id short", {500, 600}, gNetWords[NetWord::NodeIdError]},
        {"the last vertex id short", {500, 600, 601, 700, 701}, gNetWords[NetWord::VertexIdError]},
    };
    for (const auto& c : cases) {
        // Hands out the listed ids in turn, refuses once they are used up, and notes in mAsked the
        // table named in each request, the refused one included.
        nettest::ListedIdAllocator ids(c.ids);
        QString error = QStringLiteral("untouched");
        Link* record =
            gNetBuilder.createLink(ids, QStringLiteral("h"), {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {3.5}, error);
        if (c.error.isEmpty()) {
            ASSERT_NE(record, nullptr) << c.what;
            mLinks.push_back(record);
            // The ids are handed out in draw order: 500 to the link, 600 and 601 to the start and
            // end nodes, and 700 to 702 to the vertices along the line.
            EXPECT_EQ(record->linkID, 500) << c.what;
            EXPECT_EQ(record->mpStartNode->nodeID, 600) << c.what;
            EXPECT_EQ(record->mpEndNode->nodeID, 601) << c.what;
            ASSERT_EQ(record->mlVertex.size(), 3) << c.what;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(record->mlVertex.at(i)->vertexID, 700 + i) << c.what;
            EXPECT_EQ(ids.mAsked, order) << c.what;
        } else {
            // A list of n ids allows n draws and one refused request. With {500, 600} the tables
            // asked for are Link, Node and Node, three entries, and no vertex is requested.
            EXPECT_EQ(record, nullptr) << c.what;
            EXPECT_EQ(error, c.error) << c.what;
            // The draws stop at the first refusal.
            EXPECT_EQ(ids.mAsked, order.mid(0, c.ids.size() + 1)) << c.what;
        }
    }
}

TEST_F(NetBuilderTest, AConnectorTakesItsIdFromTheAllocatorItIsHanded)
{
    // A fatal failure inside a helper only leaves the helper; this wrapper ends the test too,
    // before mFrom and mTo are used.
    ASSERT_NO_FATAL_FAILURE(buildTwoLinks());
    nettest::ListedIdAllocator ids({900});
    QString error;
    Connector* record = gNetBuilder.createConnector(ids, QString(), mFrom->id(), mTo->id(), {1, 2}, {1, 2}, error);
    ASSERT_NE(record, nullptr) << error.toStdString();
    mConnectors.push_back(record);
    EXPECT_EQ(record->connID, 900);
    // One request in all: the two lane connectors take no id from this allocator.
    EXPECT_EQ(ids.mAsked, QStringList{QStringLiteral("Connector")});

    // A refused draw refuses the connector with the id error.
    nettest::ListedIdAllocator none(QList<long>{});
    // Connector 900 was not wrapped, so the pair 1 to 1 is still free in the scene and the missing
    // id is the only ground for refusal.
    EXPECT_EQ(gNetBuilder.createConnector(none, QString(), mFrom->id(), mTo->id(), {1}, {1}, error), nullptr);
    EXPECT_EQ(error, gNetWords[NetWord::ConnectorIdError]);
}

TEST_F(NetBuilderTest, ABuiltNetworkIsSavedAndReadBackFromTheFile)
{
    buildTwoLinks();
    QString error;
    Connector* record = createConnector(QStringLiteral("c"), {1, 2}, {1, 2}, error);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(gNetBuilder.wrapConnector(record, true), nullptr);

    // The records are written one by one, both links before the connector that refers to them.
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(mFrom->mpLink, true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(mTo->mpLink, true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnector(record, true).recorded());
    // Ids are noted from the built records, to be compared with what is read back after reopening.
    const long fromId = mFrom->id();
    const long connectorId = record->connID;
    const QList<long> laneIds = {mFrom->mpLink->mlLane.at(0)->laneID, mFrom->mpLink->mlLane.at(1)->laneID};

    // Reopened, the file holds the records, and its id counters hand out none of their ids.
    kovatest::closeConnection(gDB);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    // The record read joins gNet's tables, which the reset between tests releases.
    Link* link = NetworkStores(gDB, 0).roadStore().link(fromId).recorded();
    // This is a second record, read from the file; the built one still belongs to the fixture.
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->mlLane.size(), 2);
    EXPECT_EQ(link->mlLane.at(0)->laneID, laneIds.at(0));
    EXPECT_EQ(link->mlLane.at(1)->laneID, laneIds.at(1));
    EXPECT_EQ(link->mlVertex.size(), 2);
    QSqlQuery query(gDB);
    // Counts the saved lane pairs of this connector in the table itself; the pairs 1 to 1 and 2 to
    // 2 make two rows.
    ASSERT_TRUE(query.exec(QStringLiteral("select count(*) from LaneConnector where connID = %1").arg(connectorId)));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 2);
    // Has to exceed the ids of both links, whichever is larger, so that a link added after
    // reopening cannot collide with a saved one.
    EXPECT_GT(drawId("Link"), std::max(fromId, mTo->id()));
    EXPECT_GT(drawId("Connector"), connectorId);
    const long nextLane = drawId("Lane");
    EXPECT_FALSE(laneIds.contains(nextLane));
}

// The scene's checks of new ids that the builder relies on.
class SceneIdChecksTest : public nettest::NetItemFixture
{};

// Works on links with chosen ids instead of freshly drawn ones, so each check can be asked about
// an id known to be held or free.
TEST_F(SceneIdChecksTest, ConnectorLinkLaneAndVertexIds)
{
    GLink* a = addLink(1, {{0, 0, 0}, {50, 0, 0}}, {3.5, 3.5}); // lanes 11, 12, vertices 101, 102
    GLink* b = addLink(2, {{80, 0, 0}, {130, 0, 0}}, {3.5});    // lane 21
    // The pairs are lane indices counted from 0, so connector 5 joins lane 11 to 21 and lane 12 to
    // 21.
    addConnector(5, a, b, {{0, 0}, {1, 0}});

    // Connector ids: with the flag any holder of the id refuses; without it only the same links.
    EXPECT_FALSE(mScene->checkConnector(5, 7, 8, true));
    EXPECT_TRUE(mScene->checkConnector(5, 7, 8, false));
    EXPECT_FALSE(mScene->checkConnector(5, 1, 2, false));
    EXPECT_TRUE(mScene->checkConnector(6, 1, 2, true));

    // Link and lane ids.
    EXPECT_FALSE(mScene->checkLinkLane(1, 999, true));
    // With the flag only the link id counts: lane 11 is held by link 1, yet the answer is yes
    // because link 3 is free.
    EXPECT_TRUE(mScene->checkLinkLane(3, 11, true));
    EXPECT_FALSE(mScene->checkLinkLane(3, 11, false)); // another link has lane 11
    EXPECT_TRUE(mScene->checkLinkLane(3, 13, false));
    // Without the flag an existing link id is no obstacle, so a link already in the scene can be
    // given a new lane id.
    EXPECT_TRUE(mScene->checkLinkLane(1, 13, false));
    a->mpLink->mlLane.at(1)->laneID = 11;
    EXPECT_FALSE(mScene->checkLinkLane(1, 13, false)); // its own lanes repeat an id
    // Put back, since the later checks read the same lanes.
    a->mpLink->mlLane.at(1)->laneID = 12;

    // Link and vertex ids.
    EXPECT_FALSE(mScene->checkLinkVertex(1, 555, true));
    EXPECT_TRUE(mScene->checkLinkVertex(9, 101, true));
    // Without the flag the vertex id counts, and 101 is refused even for link 1, which holds it
    // itself.
    EXPECT_FALSE(mScene->checkLinkVertex(1, 101, false));
    EXPECT_TRUE(mScene->checkLinkVertex(1, 555, false));

    // Lane-connector pairs: a pair of connector 5 in a new record, or a pair repeated in it.
    Connector repeat(6, a->mpLink, b->mpLink);
    // Index 1 to index 0 is lane 12 to 21, a pair connector 5 joins already, so connector id 6
    // being new does not help.
    repeat.mlLaneConnector.append(new LaneConnector(&repeat, a->mpLink->mlLane.at(1), b->mpLink->mlLane.at(0)));
    EXPECT_FALSE(mScene->checkLaneConnector(&repeat));
    Connector fresh(6, b->mpLink, a->mpLink);
    // Lane 21 to 11 runs against connector 5's pair 11 to 21. Direction is part of the pair, so
    // this one is new.
    fresh.mlLaneConnector.append(new LaneConnector(&fresh, b->mpLink->mlLane.at(0), a->mpLink->mlLane.at(0)));
    EXPECT_TRUE(mScene->checkLaneConnector(&fresh));
    fresh.mlLaneConnector.append(new LaneConnector(&fresh, b->mpLink->mlLane.at(0), a->mpLink->mlLane.at(0)));
    EXPECT_FALSE(mScene->checkLaneConnector(&fresh));
    // The scene's own record is not compared with itself.
    EXPECT_TRUE(mScene->checkLaneConnector(mConnectors.front()));
}

} // namespace
