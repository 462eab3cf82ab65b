// The shared test host: what the libraries reach through gpKovaInterface, and its reset.
#include <gtest/gtest.h>

#include "KovaFakeSections.h"
#include "KovaGlobals.h"
#include "KovaTestHost.h"
#include "NetTestSupport.h"

TEST(TestHost, InstallsItselfAndPutsThePreviousInterfaceBack)
{
    KovaInterface* before = gpKovaInterface;
    {
        kovatest::TestHostScope scope;
        EXPECT_EQ(gpKovaInterface, &kovatest::testHost());
        EXPECT_NE(gpKovaInterface->guiInterface(), nullptr);
        EXPECT_NE(gpKovaInterface->netInterface(), nullptr);
        EXPECT_NE(gpKovaInterface->simuInterface(), nullptr);
    }
    EXPECT_EQ(gpKovaInterface, before);
}

TEST(TestHost, ConversionsFollowTheNetworkScale)
{
    kovatest::TestHostScope scope;
    nettest::ScaleGuard scale(0.5);
    EXPECT_DOUBLE_EQ(m2p(10), 20);
    EXPECT_DOUBLE_EQ(p2m(10), 5);
}

TEST(TestHost, SettingsAreSeenThroughTheInterfaceAndResetClearsThem)
{
    kovatest::TestHostScope scope;
    kovatest::KovaTestHost& host = scope.host();
    auto section = kovatest::makeStraightSection(1, QPointF(0, 0), QPointF(10, 0), 4, 1);

    host.setConfig(QJsonObject{{"__efficiency", 2}});
    gpKovaInterface->setConfigProperty(QStringLiteral("__allowspopup"), false);
    host.setRunning(true);
    host.setSimuTime(1500);
    host.net().mlSections = {section.get()};
    host.gui().mAnswer = QMessageBox::Yes;
    EXPECT_EQ(gpKovaInterface->config().value("__efficiency").toInt(), 2);
    EXPECT_FALSE(gpKovaInterface->config().value("__allowspopup").toBool(true));
    EXPECT_TRUE(gpKovaInterface->simuInterface()->isRunning());
    EXPECT_EQ(gpKovaInterface->simuInterface()->simuTimeIntervalWithAcceMutiples(), 1500);
    EXPECT_EQ(gpKovaInterface->netInterface()->sections(), QList<ISection*>{section.get()});
    EXPECT_EQ(gpKovaInterface->guiInterface()->execCustomMessageBox("t", "x", QMessageBox::Yes), QMessageBox::Yes);
    ASSERT_EQ(host.gui().mlMessageBoxes.size(), 1);
    EXPECT_EQ(host.gui().mlMessageBoxes.first().text, QStringLiteral("x"));

    host.reset();
    EXPECT_TRUE(gpKovaInterface->config().isEmpty());
    EXPECT_FALSE(gpKovaInterface->simuInterface()->isRunning());
    EXPECT_EQ(gpKovaInterface->simuInterface()->simuTimeIntervalWithAcceMutiples(), 0);
    EXPECT_TRUE(gpKovaInterface->netInterface()->sections().isEmpty());
    EXPECT_EQ(gpKovaInterface->guiInterface()->execCustomMessageBox("t", "x", QMessageBox::Yes), 0);
}

TEST(TestHost, IdsComeFromCountersPerTableOrFromThePluggedAllocator)
{
    kovatest::TestHostScope scope;
    NetInterface* net = gpKovaInterface->netInterface();
    EXPECT_EQ(net->getIDByItemName("Link"), 1);
    EXPECT_EQ(net->getIDByItemName("Link"), 2);
    EXPECT_EQ(net->getIDByItemName("Lane"), 1);
    scope.host().net().mmNextId["Vertex"] = 500;
    EXPECT_EQ(net->getIDByItemName("Vertex"), 500);
    scope.host().net().mbFailIds = true;
    EXPECT_EQ(net->getIDByItemName("Link"), -1);
    scope.host().net().mbFailIds = false;
    scope.host().net().mIdAllocator = [](const QString& table) { return table.size() * 100L; };
    EXPECT_EQ(net->getIDByItemName("Node"), 400);
    EXPECT_EQ(scope.host().net().mlIdRequests, (QStringList{"Link", "Link", "Lane", "Vertex", "Link", "Node"}));

    scope.host().reset();
    EXPECT_EQ(net->getIDByItemName("Link"), 1);
}

TEST(TestHost, APluggedNetworkInterfaceAnswersUntilReset)
{
    kovatest::TestHostScope scope;
    struct OtherNet : NetInterface
    {
        double sceneScale() override { return 4; }
    } other;
    scope.host().setNetInterface(&other);
    EXPECT_EQ(gpKovaInterface->netInterface(), &other);
    EXPECT_DOUBLE_EQ(m2p(8), 2);
    scope.host().reset();
    EXPECT_NE(gpKovaInterface->netInterface(), &other);
}
