// Model plug-in interfaces: the model's stored type, the parts a model lacks, and the plug-in scene item base.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QPainter>
#include <QPointer>

#include "CustomerGraphicsObject.h"
#include "NetItemType.h"
#include "test_default_bodies_stubs.h"

TEST(KovaModel, StoresItsTypeAndCopiesIt)
{
    BareIKovaModel model;
    model.setType(ModelTypes::junctionModel);
    EXPECT_EQ(model.type(), ModelTypes::junctionModel);

    BareIKovaModel copy(model);
    EXPECT_EQ(copy.type(), ModelTypes::junctionModel);
    // Changing the copy afterwards shows that the type is held per object and not shared with the
    // source.
    copy.setType(ModelTypes::kova3DModel);
    EXPECT_EQ(model.type(), ModelTypes::junctionModel);

    BareIKovaModel assigned;
    assigned = copy;
    EXPECT_EQ(assigned.type(), ModelTypes::kova3DModel);

    // a model without parts: callers skip null parts
    model.init(true);
    EXPECT_EQ(model.modelGui(), nullptr);
    EXPECT_EQ(model.modelNet(), nullptr);
    EXPECT_EQ(model.modelSimu(), nullptr);
}

TEST(KovaModel, DeletedThroughTheInterface)
{
    // Static because a local class cannot use the automatic variables of the function around it.
    static int destroyed;
    destroyed = 0; // counted afresh on every repetition
    struct Model : BareIKovaModel
    {
        ~Model() override { ++destroyed; }
    };
    IKovaModel* model = new Model;
    // The static type is IKovaModel, so the count reaches 1 through a virtual destructor; without
    // one this delete would be undefined behaviour.
    delete model;
    EXPECT_EQ(destroyed, 1);
}

TEST(ModelSimu, HooksLeaveTheDecisionToTheHost)
{
    BareIModelSimu simu;
    IModelSimu& iface = simu;
    // One variable serves three hooks in turn, so finding 0.5 at the end covers them together.
    double acce = 0.5;
    EXPECT_FALSE(iface.calcAcce(nullptr, acce));
    EXPECT_FALSE(iface.reSetAcce(nullptr, acce));
    EXPECT_FALSE(iface.reSetSpeed(nullptr, acce));
    EXPECT_DOUBLE_EQ(acce, 0.5);
    long pedestrianId = 3;
    EXPECT_FALSE(iface.shouldHookUpPedestrian(nullptr, pedestrianId));
    EXPECT_EQ(pedestrianId, 3);
    bool keepOn = true;
    EXPECT_FALSE(iface.beforeLeaveCurrRoad(nullptr, keepOn));
    EXPECT_TRUE(keepOn);
    // Borrows the address of keepOn as a recognisable non-null pointer, to show that the default
    // body hands back the candidate it was given.
    ILaneConnector* chosen = reinterpret_cast<ILaneConnector*>(&keepOn); // never dereferenced
    EXPECT_EQ(iface.candidateLaneConnector(nullptr, chosen), chosen);
}

namespace {

// The smallest item that can be created: boundingRect and paint are pure virtual in QGraphicsItem
// and need a body.
class PlainItem : public CustomerGraphicsObject
{
public:
    using CustomerGraphicsObject::CustomerGraphicsObject;
    QRectF boundingRect() const override { return QRectF(0, 0, 10, 10); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

class TypedItem : public PlainItem
{
public:
    int type() const override { return NetItemType::GNetText; }
};

} // namespace

TEST(CustomerGraphicsObjectTest, DefaultItemTypeIsBelowEveryBuiltInPluginRangeCode)
{
    PlainItem item;
    // Qt's UserType is 65536, so the default type lies 1000 above it and clear of Qt's own item
    // types.
    EXPECT_EQ(item.type(), 66536);
    EXPECT_LT(item.type(), NetItemType::GRsuType);
    EXPECT_GT(item.type(), QGraphicsItem::UserType);
    TypedItem typed;
    EXPECT_EQ(typed.type(), NetItemType::GNetText);
}

TEST(CustomerGraphicsObjectTest, LibraryBodies)
{
    PlainItem item;
    EXPECT_EQ(item.identification(), -1);
    EXPECT_TRUE(item.tableName().isEmpty());
    EXPECT_DOUBLE_EQ(item.distToStartPoint(), 0);
    EXPECT_DOUBLE_EQ(item.length(), 0);
    EXPECT_EQ(item.road(), nullptr);
    // These four calls have no result to check; they must simply return on an item that is in no
    // scene, with null passed to restoreData.
    item.adjust();
    item.detect();
    item.clearSubItem();
    item.restoreData(nullptr, 0);
}

TEST(CustomerGraphicsObjectTest, CalcFontSizeNeverBelowOne)
{
    struct Case
    {
        double size;
        double expected;
    };
    // The result is the larger of the size and 1, without rounding: -3 gives 1 and 1.5 stays 1.5.
    const Case cases[] = {{0.5, 1}, {12, 12}, {1, 1}, {0, 1}, {-3, 1}, {1.5, 1.5}};
    PlainItem item;
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(item.calcFontSize(c.size), c.expected) << "size " << c.size;
}

TEST(CustomerGraphicsObjectTest, LivesInASceneAndIsOwnedByItsParent)
{
    QGraphicsScene scene;
    auto* parent = new PlainItem;
    // The scene now owns the parent, and a child built on that parent joins the scene with it,
    // which makes two items.
    scene.addItem(parent);
    QPointer<PlainItem> child = new PlainItem(parent);
    EXPECT_EQ(child->parentItem(), parent);
    EXPECT_EQ(scene.items().size(), 2);
    // Deleting an item takes it out of its scene first, so the scene does not delete it again. The
    // child goes with its parent, and QPointer turns null when its object is destroyed.
    delete parent;
    EXPECT_TRUE(child.isNull());
}
