// The id allocator the network, model and window code draws from: with none installed the open
// network's database answers (the same ids, in the same order, as the database tools, refusals
// included); an installed allocator receives every draw and its refusal refuses the new record;
// scoped installs put back what they replaced.
#include <gtest/gtest.h>

#include <QPair>

#include "IdAllocator.h"
#include "IdTable.h"
#include "LayerManager.h"
#include "ListedIdAllocator.h"
#include "NetFileFixture.h"

using namespace nettest;

namespace id_allocator_test {

class IdAllocatorTest : public NetFileFixture
{};

} // namespace id_allocator_test
using namespace id_allocator_test;

TEST_F(IdAllocatorTest, WithoutAnInstalledAllocatorTheNetworkDatabaseAnswersInTurnWithTheDatabaseTools)
{
    // Draws through the allocator and through the database tools share one counter per table.
    QList<QPair<QString, long>> drawn;
    const QString tables[] = {QStringLiteral("Link"), QStringLiteral("Link"), QStringLiteral("SignalLamp"),
                              QStringLiteral("Link")};
    for (int i = 0; i < 4; ++i) {
        long viaAllocator = 0;
        long viaTools = 0;
        ASSERT_TRUE(IdAllocator::current().next(tables[i], viaAllocator)) << i;
        ASSERT_TRUE(IdTable(gDB).draw(tables[i], viaTools).recorded()) << i;
        EXPECT_GT(viaAllocator, 0) << i;
        EXPECT_EQ(viaTools, viaAllocator + 1) << tables[i].toStdString();
        drawn.append({tables[i], viaTools});
    }
    EXPECT_EQ(drawn.at(1).second, drawn.at(0).second + 2);
    EXPECT_EQ(drawn.at(3).second, drawn.at(1).second + 2);

    // A refusal of the database is the allocator's refusal.
    IdTable::failDrawForTest(1);
    long refused = 0;
    EXPECT_FALSE(IdAllocator::current().next(QStringLiteral("Link"), refused));
    IdTable::failDrawForTest(0);
}

TEST_F(IdAllocatorTest, AnInstalledAllocatorReceivesTheDrawsAndItsRefusalRefuses)
{
    LayerManager manager;
    ListedIdAllocator ids({41, 42});
    ScopedIdAllocator installed(&ids);
    EXPECT_EQ(manager.addLayerInfo(QStringLiteral("地面"), 0, true, false).id, 41);
    EXPECT_EQ(manager.addLayerInfo(QStringLiteral("站台"), 3, true, false).id, 42);
    // Past its list the allocator refuses: the layer manager's documented fallback id.
    EXPECT_EQ(manager.addLayerInfo(QStringLiteral("楼上"), 6, true, false).id, 0);
    const QString layer = QStringLiteral("LayerId");
    EXPECT_EQ(ids.mAsked, (QStringList{layer, layer, layer}));
}

TEST_F(IdAllocatorTest, ScopedInstallsPutBackWhatTheyReplaced)
{
    IdAllocator& database = IdAllocator::current();
    ListedIdAllocator outer({7});
    ListedIdAllocator inner({8});
    {
        ScopedIdAllocator first(&outer);
        EXPECT_EQ(&IdAllocator::current(), &outer);
        {
            ScopedIdAllocator second(&inner);
            EXPECT_EQ(&IdAllocator::current(), &inner);
        }
        EXPECT_EQ(&IdAllocator::current(), &outer);
        // Installing the database allocator itself is the same as installing none.
        ScopedIdAllocator third(&database);
        EXPECT_EQ(&IdAllocator::current(), &database);
    }
    EXPECT_EQ(&IdAllocator::current(), &database);
    EXPECT_EQ(IdAllocator::install(nullptr), nullptr);
}
