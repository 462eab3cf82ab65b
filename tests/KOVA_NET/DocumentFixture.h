// The fixture of the network document's tests: the real network interface behind the shared test
// host and a scene installed as gpScene; afterwards the scene is emptied and the open network
// (gDB) closed.
#pragma once
#include <memory>

#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"

namespace nettest {

class DocumentFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mHost = std::make_unique<kovatest::NetInterfaceScope>();
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
    }
    void TearDown() override
    {
        gpScene->init();
        gDB.close();
        mScene.reset();
        gpScene = nullptr;
        mHost.reset();
    }

    std::unique_ptr<kovatest::NetInterfaceScope> mHost;
    std::unique_ptr<GraphicsScene> mScene;
};

} // namespace nettest
