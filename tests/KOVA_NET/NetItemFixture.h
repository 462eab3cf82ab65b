// Records and a scene for the road-item tests: links along given vertices with lanes of
// given widths (metres), connectors with lane connectors, and a scene installed as gpScene.
// The fixture owns the records and deletes them after the scene and its items; the shared
// test host is installed for the fixture's life.
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QPointF>

#include <iterator>
#include <memory>
#include <vector>

#include "Connector.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "KovaTestHost.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetTestSupport.h"
#include "Vertex.h"

namespace nettest {

struct VertexAt
{
    double x, y, z;
};

class NetItemFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
    }
    void TearDown() override
    {
        mScene.reset(); // deletes the items before the records they wrap
        gpScene = nullptr;
        forgetOwnRecordsInNet();
        for (Connector* c : mConnectors)
            delete c;
        for (Link* l : mLinks)
            delete l;
        mConnectors.clear();
        mLinks.clear();
    }

    // Restores and copies enter records into gNet's tables: the fixture's own leave them before the
    // fixture deletes them, the others (copies) stay for the network's release.
    void forgetOwnRecordsInNet()
    {
        auto forget = [](auto& table, const auto* record) {
            for (auto it = table.begin(); it != table.end();)
                it = it.value() == record ? table.erase(it) : std::next(it);
        };
        for (Link* link : mLinks) {
            forget(gNet.mhLink, link);
            for (Lane* lane : link->mlLane)
                forget(gNet.mhLane, lane);
        }
        for (Connector* connector : mConnectors)
            forget(gNet.mhConnector, connector);
    }

    // A link record with one lane per width (metres), lane 1 first (the rightmost), lane ids
    // id * 10 + serial number.
    Link* makeLinkRecord(long id, const QList<VertexAt>& vertices, const QList<double>& widths)
    {
        auto* link = new Link();
        link->linkID = id;
        long vertexId = id * 100;
        for (const VertexAt& v : vertices) {
            auto* vertex = new Vertex(++vertexId, v.x, v.y);
            vertex->z = v.z;
            link->mlVertex.append(vertex);
        }
        for (int i = 0; i < widths.size(); ++i) {
            auto* lane = new Lane();
            lane->laneID = id * 10 + i + 1;
            lane->linkID = id;
            lane->serialNumber = i + 1;
            lane->width = widths.at(i);
            link->mlLane.append(lane);
        }
        link->calcuLength();
        mLinks.push_back(link);
        return link;
    }

    // A link item entered in the scene (list, toolkit scene, id cache).
    GLink* addLink(long id, const QList<VertexAt>& vertices, const QList<double>& widths)
    {
        auto* link = new GLink(makeLinkRecord(id, vertices, widths));
        mScene->addGLinkWithLocker(link);
        return link;
    }

    // A connector from the end of `from` to the start of `to` with one lane connector per
    // (from lane index, to lane index) pair, entered in the scene.
    GConnector* addConnector(long id, GLink* from, GLink* to, const QList<QPair<int, int>>& lanePairs)
    {
        auto* record = new Connector(id, from->mpLink, to->mpLink);
        long laneConnectorId = id * 100;
        for (const auto& pair : lanePairs) {
            auto* lc =
                new LaneConnector(record, from->mpLink->mlLane.at(pair.first), to->mpLink->mlLane.at(pair.second));
            lc->laneConnID = ++laneConnectorId;
            record->mlLaneConnector.append(lc);
        }
        mConnectors.push_back(record);
        auto* connector = new GConnector(record, from, to);
        from->mlToGConnector.append(connector);
        to->mlFromGConnector.append(connector);
        connector->buildGLaneConnectors();
        mScene->addGConnectorWithLocker(connector);
        connector->adjust();
        return connector;
    }

    // A connector entered as the network builder enters one (NetBuilder::wrapConnector): the
    // from link files its leaving connectors into connector areas, the to link its arriving
    // ones and those of the links upstream.
    GConnector* joinConnector(long id, GLink* from, GLink* to, const QList<QPair<int, int>>& lanePairs)
    {
        GConnector* connector = addConnector(id, from, to, lanePairs);
        from->adjustToConnectorArea(false);
        to->adjustFromConnectorArea(true);
        return connector;
    }

    // A facility item entered as its creator does it: listed, added to the scene, placed.
    template <typename Item> Item* enterItem(Item* item)
    {
        mScene->addItemToList(item);
        mScene->addItem(item);
        item->adjust();
        return item;
    }

    kovatest::TestHostScope mHost;
    std::unique_ptr<GraphicsScene> mScene;
    std::vector<Link*> mLinks;
    std::vector<Connector*> mConnectors;
};

} // namespace nettest
