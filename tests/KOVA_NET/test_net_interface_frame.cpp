// The network interface's frame, through the interface only: the scale change and its
// refusals, the scene size, the id allocator, the network file path, the network attributes,
// and the empty network file made from each shipped template and opened by the database
// layer afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <unistd.h>

#include <cmath>
#include <limits>

#include "Configuration.h"
#include "DBTools.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaTestDb.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetInterfaceFixture.h"
#include "NetworkFile.h"

namespace net_interface_frame_test {

// Adds nothing to the shared fixture; it gives these tests their own suite name and serves as the
// base of the parameterised template suite. The tests change the net through the interface and
// read it back. Several close gDB, either to provoke a failure or to free the connection for
// another file, so whatever needs the database has to come before that.
class NetInterfaceFrameTest : public nettest::NetInterfaceFixture
{};

TEST_F(NetInterfaceFrameTest, ScaleChangeKeepsLinkLengthsInMetresAndRefusesBadRatios)
{
    ILink* link = net()->createLink3D({{0, 0, 0}, {100, 0, 0}}, 2, QStringLiteral("a"));
    ASSERT_NE(link, nullptr);
    const double metres = link->length(Metric);
    EXPECT_DOUBLE_EQ(net()->sceneWidth(Metric), 100000);

    // Past the scales the open reads too (the saved file would not open again).
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e18, 1e-9}) {
        net()->setPixelRatio(bad);
        EXPECT_DOUBLE_EQ(net()->sceneScale(), 1.0) << bad;
        EXPECT_NEAR(link->length(Default), 100.0, 1e-3) << bad;
    }

    net()->setPixelRatio(2.0);
    EXPECT_DOUBLE_EQ(net()->sceneScale(), 2.0);
    // The link is redrawn so that its real length holds: 100 metres at 2 metres per unit are 50
    // units. The scene keeps its size in units, so its width in metres doubles.
    EXPECT_NEAR(link->length(Default), 50.0, 1e-3);
    EXPECT_NEAR(link->length(Metric), metres, 1e-3);
    EXPECT_DOUBLE_EQ(net()->sceneWidth(Metric), 200000);

    // Within 0.00001 of the current scale nothing moves.
    net()->setPixelRatio(2.000001);
    EXPECT_DOUBLE_EQ(net()->sceneScale(), 2.0);
    EXPECT_NEAR(link->length(Default), 50.0, 1e-3);
}

TEST_F(NetInterfaceFrameTest, IdsAreConsumedAndFilePathNamesTheDatabase)
{
    const long first = net()->getIDByItemName(QStringLiteral("Link"));
    const long second = net()->getIDByItemName(QStringLiteral("Link"));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    // Comparing QFileInfo objects matches the file itself and not the spelling of its path.
    EXPECT_EQ(QFileInfo(net()->netFilePath()), QFileInfo(mPath));
    EXPECT_DOUBLE_EQ(net()->angleToItem(37.5), 37.5);
    EXPECT_EQ(net()->roadNet(), net()->netAttrs());

    // Both the path and the ids come from the open connection. Without it they give an empty
    // string and -1.
    kovatest::closeConnection(gDB);
    EXPECT_TRUE(net()->netFilePath().isEmpty());
    EXPECT_EQ(net()->getIDByItemName(QStringLiteral("Link")), -1);
}

TEST_F(NetInterfaceFrameTest, NetAttributesRefreshNameAtOnceAndConvertTheCentre)
{
    gNet.config()->scale = 2.0;
    const QString backgroundBefore = gNet.mBackgroundUrl;
    IRoadNet* result = net()->setNetAttrs(QStringLiteral("north"), QStringLiteral("KOVARI"), QPointF(10, 20),
                                          QStringLiteral("http://tiles"), QJsonObject{{"k", 1}}, Metric);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(gNet.mName, QStringLiteral("north"));
    EXPECT_EQ(gNet.mOtherAttrsJson, QStringLiteral("{\"k\":1}"));
    // The background address passed above is not applied to the open net by this call, unlike the
    // name and the other attributes.
    EXPECT_EQ(gNet.mBackgroundUrl, backgroundBefore);

    kovatest::closeConnection(gDB);
    EXPECT_EQ(net()->setNetAttrs(QStringLiteral("south")), nullptr);
    // When the database can't be written, the name in memory must stay as it was, or the open net
    // would differ from its file.
    EXPECT_EQ(gNet.mName, QStringLiteral("north"));
}

// One request and the schema it should yield. The two numbers can differ, because the language
// takes part in choosing the template.
struct TemplateCase
{
    const char* language; // null: absent
    long dbver;
    long expectedSchema;
};

class EmptyNetFileTest : public NetInterfaceFrameTest, public ::testing::WithParamInterface<TemplateCase>
{};

TEST_P(EmptyNetFileTest, WritesTheChosenTemplateThatTheDatabaseLayerOpens)
{
    const TemplateCase c = GetParam();
    // For a null language the key is not set at all, which tests the default choice and not an
    // empty value.
    if (c.language)
        host().setConfig(QJsonObject{{"__language", QString::fromLatin1(c.language)}});
    // gDB is opened again on the new file further down, so its connection to the fixture's network
    // is closed first.
    kovatest::closeConnection(gDB);
    const QString target = kovatest::tempRoot() + QStringLiteral("/empty/new.kova");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    ASSERT_TRUE(net()->createEmptyNetFile(target, c.dbver));
    // The copy must be usable whatever permissions its template had: readable, writable, and in a
    // folder that can still be entered.
    EXPECT_TRUE(QFileInfo(target).isReadable());
    EXPECT_TRUE(QFileInfo(target).isWritable());
    EXPECT_TRUE(QFileInfo(QFileInfo(target).absolutePath()).isExecutable());

    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, target, true));
    EXPECT_EQ(DBTools::selectDbVersion(gDB), c.expectedSchema);
}

// Only en_US with version 5 gives another schema, 3; zh_CN and an absent language give 5. Version
// 6 gives 6 both for en_US and without a language.
INSTANTIATE_TEST_SUITE_P(Templates, EmptyNetFileTest,
                         ::testing::Values(TemplateCase{nullptr, 5, 5}, TemplateCase{"zh_CN", 5, 5},
                                           TemplateCase{"en_US", 5, 3}, TemplateCase{"en_US", 6, 6},
                                           TemplateCase{nullptr, 6, 6}));

TEST_F(NetInterfaceFrameTest, EmptyNetFileLeavesTheOldFileWhenTheCopyCannotBeMade)
{
    kovatest::closeConnection(gDB);
    const QString target = kovatest::tempRoot() + QStringLiteral("/keep/old.kova");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    {
        // The inner scope closes the file, so its content is on disk before the copy is tried.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    // A folder that cannot be written: the copy cannot be made beside the target.
    // Readable and searchable by everyone, writable by nobody.
    QFile::setPermissions(QFileInfo(target).absolutePath(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                                QFile::ExeOther);
    // Declared outside the block so that the permission guard spans the call alone and the result
    // is checked after it has ended.
    bool made = true;
    {
        kovatest::PermissionsEnforced permissions; // also where the tests run as root
        made = net()->createEmptyNetFile(target, 5);
    }
    // Write permission returns before any check, so a failed assertion can't leave behind a folder
    // that cleanup is unable to empty.
    QFile::setPermissions(QFileInfo(target).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(made);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
}

TEST_F(NetInterfaceFrameTest, EmptyNetFileRefusesAFolderInPlaceOfTheFile)
{
    const QString target = kovatest::tempRoot() + QStringLiteral("/taken.kova");
    // The inner folder makes the target a directory with content, so an attempt to clear the way
    // by deleting it would show in the check below.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    EXPECT_FALSE(net()->createEmptyNetFile(target, 5));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inside")).isDir());
    EXPECT_FALSE(net()->createEmptyNetFile(QString(), 5));
}

} // namespace net_interface_frame_test
