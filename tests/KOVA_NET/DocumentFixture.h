// The fixture of the network document's tests: the real network interface behind the shared test
// host and a scene installed as gpScene; afterwards the scene is emptied and the open network
// (gDB) closed.
#pragma once
#include <QDir>
#include <QFile>
#include <QString>

#include <memory>
#include <string>
#include <vector>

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

    // A writable copy of a network file shipped in examples/, in the test's folder (opening and
    // closing change a file's header).
    static QString copyOfShippedNetwork(const QString& name)
    {
        const QString copy = kovatest::tempRoot() + QStringLiteral("/document-") + name;
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + name, copy)) << name.toStdString();
        QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return copy;
    }

    std::unique_ptr<kovatest::NetInterfaceScope> mHost;
    std::unique_ptr<GraphicsScene> mScene;
};

// The names of the network files shipped in examples/, in name order.
inline std::vector<std::string> shippedNetworkNames()
{
    std::vector<std::string> names;
    for (const QString& name :
         QDir(QStringLiteral(KOVA_EXAMPLES_DIR)).entryList({QStringLiteral("*.kova")}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

} // namespace nettest
