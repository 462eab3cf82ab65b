// Sign pictures of road work zones: the picture item's rectangle from its two handles, its
// rotation, value form, type names, drag and painting; the manager that creates, moves, shows
// and drops the items of a zone's sign records.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

#include <memory>

#include "GLink.h"
#include "GLogoItem.h"
#include "GVertex.h"
#include "LogoFakes.h"
#include "LogoManager.h"
#include "NetItemFixture.h"
#include "Vertex.h"

using namespace nettest;

namespace logo_manager_test {

// A plain red picture file (the sign resources are drawn elsewhere).
QString redPicture()
{
    // The picture is written into the run's temporary root, so painting can be tested with an
    // opaque square of one known colour.
    const QString path = kovatest::tempRoot() + QStringLiteral("/redSign.png");
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

// Builds a sign record whose unrotated rectangle is 4 wide and 2 high about the centre: centre
// (10, 5) gives the corners (8, 4) and (12, 6). The angle is stored beside the corners and does
// not change them.
LogoInfo sign(const QString& name, QPointF centre, double angle, const QString& picture)
{
    LogoInfo info;
    info.name = name;
    info.topLeft = centre - QPointF(2, 1);
    info.bottomRight = centre + QPointF(2, 1);
    info.angle = angle;
    info.picture = picture;
    // Height and slope are fixed, non-zero values, so a test can tell that they reached the item.
    info.height = 1.5;
    info.slope = 3;
    return info;
}

class LogoTest : public NetItemFixture
{};

} // namespace logo_manager_test
using namespace logo_manager_test;

TEST_F(LogoTest, RectangleFollowsTheHandlesWhicheverWayTheyLie)
{
    GVertex a(10, 20, true, nullptr);
    GVertex b(4, 8, true, nullptr);
    auto* item = new GLogoItem(&a, &b);
    mScene->addItem(item);
    EXPECT_EQ(item->type(), 68539);
    EXPECT_EQ(item->boundingRect(), QRectF(QPointF(4, 8), QPointF(10, 20)));
    EXPECT_EQ(item->center(), QPointF(7, 14));
    // The size is signed, second handle minus first: 4 - 10 = -6 and 8 - 20 = -12. The bounding
    // rectangle above is normalised, so only the size shows which way the handles lie.
    EXPECT_EQ(item->getSize(), QSizeF(-6, -12));
    EXPECT_TRUE(item->picture().isEmpty());
    EXPECT_TRUE(item->flags() & QGraphicsItem::ItemIsMovable);

    // Moving a handle re-fits the rectangle.
    item->secondVertex()->setPos(0, 0);
    // The first handle is still at (10, 20), so the rectangle now spans from there to the origin.
    EXPECT_EQ(item->boundingRect(), QRectF(QPointF(0, 0), QPointF(10, 20)));
}

TEST_F(LogoTest, RotationTurnsAboutTheRectangleCentre)
{
    LogoItemData data{90, QPointF(0, 0), QPointF(4, 2), QString()};
    GLogoItem item(data);
    EXPECT_DOUBLE_EQ(item.rotationAngle(), 90);
    // The centre stays; a corner turns about it.
    EXPECT_TRUE(pointNear(item.transform().map(QPointF(2, 1)), QPointF(2, 1), 1e-9));
    // The point lies 2 to the right of the centre (2, 1). With y pointing down, a turn of 90
    // degrees puts it 2 below the centre, at (2, 3). The tolerance absorbs the rounding of the
    // rotation.
    EXPECT_TRUE(pointNear(item.transform().map(QPointF(4, 1)), QPointF(2, 3), 1e-9));

    // The value form gives back the unrotated corners with the angle beside them. Corners that
    // were already turned would be rotated a second time when an item is made from this data.
    const LogoItemData back = item.getImageItemData();
    EXPECT_DOUBLE_EQ(back.rotationAngle, 90);
    EXPECT_EQ(back.topLeft, QPointF(0, 0));
    EXPECT_EQ(back.bottomRight, QPointF(4, 2));

    // Key 1025 answers with the unrotated rectangle although the item is turned by 90 degrees;
    // 1024 yields an invalid QVariant.
    EXPECT_EQ(item.extension(1025).toRectF(), QRectF(0, 0, 4, 2));
    EXPECT_FALSE(item.extension(1024).isValid());
}

TEST_F(LogoTest, TypeNamesAndPictureNames)
{
    // The values are written as plain numbers, so renumbering the enumeration fails here. Zero is
    // the result for "broach" and also for an unknown or empty name, so it does not tell them
    // apart.
    const struct
    {
        const char* key;
        int value;
    } cases[] = {{"broach", 0},
                 {"roadWorkZoneStart", 1},
                 {"roadWorkZoneStart900", 9},
                 {"roadWorkZoneLength100", 101},
                 {"roadWorkZoneStart_3", 110},
                 {"leftConfluence", 21},
                 {"leftRightConfluence_3", 29},
                 {"limitedSpeed90", 33},
                 {"leftrightDrive", 42},
                 {"rightDrive_2", 43},
                 {"leftrightDrive_3", 48},
                 {"fence_3", 52},
                 {"roadWorkZoneEnd_2", 61},
                 {"removeLimited40", 70},
                 {"noSuchSign", 0},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(int(GLogoItem::stringToLogoItemType(QString::fromLatin1(c.key))), c.value) << c.key;

    // The name is what stands between the last slash and the file extension. The suffix "_2"
    // stays, because it is part of the type name.
    EXPECT_EQ(LogoManager::extractLogoName(QStringLiteral(":/Resources/images/images/roadWorkZone/fence_2.svg")),
              QStringLiteral("fence_2"));
    EXPECT_EQ(LogoManager::extractLogoName(QStringLiteral("broach.svg")), QStringLiteral("broach"));
}

TEST_F(LogoTest, ManagerMakesOneItemPerSignAndMovesIt)
{
    GLink* link = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    auto* zone = new FakeLogoZone(link);
    mScene->addCustomerItem(zone);
    LogoManager manager;
    // Sender and manager live in the same thread, so the slots run inside each emit and the items
    // can be checked on the next line.
    QObject::connect(zone, &FakeLogoZone::sigAdjustLogo, &manager, &LogoManager::adjustImage);
    QObject::connect(zone, &FakeLogoZone::sigShowLogo, &manager, &LogoManager::displayImage);

    const QString fence = QStringLiteral(":/Resources/images/images/roadWorkZone/fence_2.svg");
    LogoInfo first = sign(QStringLiteral("fence"), QPointF(10, 5), 30, fence);
    // The record's name is the key for finding the item, while the type comes from the picture's
    // file name: the sign named "fence" below gets the type fence_2.
    LogoInfo second = sign(QStringLiteral("broach_0"), QPointF(40, 5), 0, QStringLiteral("x/broach.svg"));
    emit zone->sigAdjustLogo({&first, &second});
    ASSERT_EQ(manager.logoItems().size(), 2);
    GLogoItem* item = manager.findImageByName(QStringLiteral("fence"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parentItem(), zone);
    EXPECT_EQ(item->mpOwner, zone);
    EXPECT_EQ(item->mpSection, static_cast<ISection*>(link));
    EXPECT_EQ(item->mLogoType, GLogoItem::fence_2);
    EXPECT_DOUBLE_EQ(item->mHeight, 1.5);
    EXPECT_DOUBLE_EQ(item->mSlope, 3);
    EXPECT_EQ(item->boundingRect(), QRectF(QPointF(8, 4), QPointF(12, 6)));
    EXPECT_DOUBLE_EQ(item->rotationAngle(), 30);
    // Items made by the manager are fixed: they cannot be dragged and their handles are hidden,
    // unlike the item built from two handles in the first test.
    EXPECT_FALSE(item->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_FALSE(item->firstVertex()->isVisible());
    EXPECT_TRUE(mScene->mlCustomerItem.contains(item));

    // The same name again: the item moves, no second one is made.
    first = sign(QStringLiteral("fence"), QPointF(60, 8), 45, QStringLiteral("y/leftDrive.svg"));
    // Set after sign(), which fills in 1.5 again.
    first.height = 2.5;
    // Only the first sign is sent this time. The count stays at 2, so a sign missing from the list
    // keeps its item; removeImage() is what drops one.
    emit zone->sigAdjustLogo({&first});
    EXPECT_EQ(manager.logoItems().size(), 2);
    EXPECT_EQ(manager.findImageByName(QStringLiteral("fence")), item);
    EXPECT_EQ(item->boundingRect(), QRectF(QPointF(58, 7), QPointF(62, 9)));
    EXPECT_EQ(item->center(), QPointF(60, 8));
    EXPECT_DOUBLE_EQ(item->rotationAngle(), 45);
    EXPECT_EQ(item->mLogoType, GLogoItem::leftDrive);
    EXPECT_DOUBLE_EQ(item->mHeight, 2.5);

    emit zone->sigShowLogo(false);
    EXPECT_FALSE(item->isVisible());
    emit zone->sigShowLogo(true);
    EXPECT_TRUE(item->isVisible());

    // Removing an unknown name leaves the items as they are.
    manager.removeImage(QStringLiteral("nothing"));
    EXPECT_EQ(manager.logoItems().size(), 2);
    manager.removeImage(QStringLiteral("broach_0"));
    EXPECT_EQ(manager.logoItems().size(), 1);
    EXPECT_EQ(manager.findImageByName(QStringLiteral("broach_0")), nullptr);
}

TEST_F(LogoTest, DragMovesTheHandlesAndKeepsTheItemAtTheOrigin)
{
    LogoItemData data{0, QPointF(0, 0), QPointF(4, 2), QString()};
    auto* item = new GLogoItem(data);
    mScene->addItem(item);
    // The events go straight to the item without a view. No move event is sent, so the shift comes
    // from press and release alone: (11, 6) - (1, 1) = (10, 5).
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setScenePos(QPointF(1, 1));
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setScenePos(QPointF(11, 6));
    mScene->scene()->sendEvent(item, &press);
    mScene->scene()->sendEvent(item, &release);
    // The handles carry the position while pos() stays at zero, so the item's own coordinates
    // remain scene coordinates. The corners (0, 0) and (4, 2) become (10, 5) and (14, 7), and the
    // vertex records behind the handles follow.
    EXPECT_EQ(item->pos(), QPointF(0, 0));
    EXPECT_EQ(item->boundingRect(), QRectF(QPointF(10, 5), QPointF(14, 7)));
    EXPECT_EQ(item->firstVertex()->vertex()->x, 10);
    EXPECT_EQ(item->secondVertex()->vertex()->y, 7);

    // A fixed sign ignores the mouse.
    GLogoItem fixed(QString(), QPointF(0, 0), QPointF(4, 2), 0, nullptr);
    // The event was already used above. Accepting it first means that the refusal checked below
    // comes from the fixed sign.
    press.setAccepted(true);
    mScene->addItem(&fixed);
    mScene->scene()->sendEvent(&fixed, &press);
    EXPECT_FALSE(press.isAccepted());
    // The sign is a local object, so it leaves the scene before its lifetime ends.
    mScene->removeItem(&fixed);
}

TEST_F(LogoTest, PicturePaintsIntoItsRectangle)
{
    const QString picture = redPicture();
    GLogoItem item(picture, QPointF(10, 10), QPointF(30, 20), 0, nullptr);
    const QImage image = renderItem(&item, QSize(40, 40), QPointF(0, 0), 1);
    // The checked area lies 2 pixels inside the 20 by 10 rectangle, away from blended edges. It
    // holds 16 * 6 = 96 pixels, of which more than 90 must be red.
    EXPECT_GT(pixelsWhere(image, QRect(12, 12, 16, 6), near(Qt::red)), 90);
    EXPECT_EQ(pixelsWhere(image, QRect(0, 0, 40, 8), near(Qt::red)), 0);

    // A picture that names no file draws nothing.
    GLogoItem missing(QStringLiteral(":/no/such.svg"), QPointF(10, 10), QPointF(30, 20), 0, nullptr);
    EXPECT_EQ(paintedPixels(renderItem(&missing, QSize(40, 40), QPointF(0, 0), 1)), 0);
}
