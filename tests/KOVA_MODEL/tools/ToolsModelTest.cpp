// The tools model on a network file: its tables created on opening, texts and pictures saved
// inside the save's transaction with ids renumbered and read back into a new scene, a failing
// statement failing the save, items taken out on deletion; the text and picture items' geometry,
// drags and drawing; the run signals.
#include <gtest/gtest.h>

#include <QDir>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStyleOptionGraphicsItem>

#include "DBTools.h"
#include "DbFailureList.h"
#include "GImageItem.h"
#include "GLink.h"
#include "GTextItem.h"
#include "GVertex.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaModelRunFixture.h"
#include "NetTextImageTables.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "RunSignalModelSimu.h"
#include "ToolsModel.h"

namespace tools_model_test {

// Each test drives the tools model through its net interface, on the fixture's database gDB and
// the scene behind gpScene. Records built by text() and image() go onto the scene as items,
// saveRows() writes what the scene holds, and reopen() swaps in an empty scene and reads the rows
// back. items() then picks them out by type in list order, so a loaded record can be compared with
// its source by index. Tests that save call afterLoadNet() first, because that call creates
// missing tables. drag() and drawnPixels() exercise single items without a view.
class ToolsModelTest : public kovatest::ModelRunFixture
{
protected:
    IModelNet* toolsNet() const { return gpModelManager->findModel(ModelTypes::toolsModel)->modelNet(); }
    // The save's row removal step, in its own transaction, as the saver runs it.
    bool saveRows() { return NetworkStores(gDB, gNet.id()).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded(); }
    // A fresh scene loaded from the file by the model, as opening the network does.
    void reopen()
    {
        // Assigning destroys the scene held before, so item pointers taken from it must not be
        // used after reopen().
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        // gpScene has to point at the new scene before afterLoadNet(), which puts the loaded items
        // there.
        gpScene = mScene.get();
        toolsNet()->afterLoadNet();
    }
    template <typename Item> QList<Item*> items() const
    {
        QList<Item*> found;
        for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
            if (auto* typed = dynamic_cast<Item*>(item))
                found.append(typed);
        return found;
    }
    // Position and angle follow from the arguments, so mixed-up rows show: id 7 and x 10 give
    // position (10, -10) and angle 7.
    static NetTextRecord text(qint64 id, const QString& words, double x)
    {
        NetTextRecord r;
        r.id = id;
        r.text = words;
        r.posX = x;
        r.posY = -x;
        r.angle = int(id);
        r.fontSize = 3.5;
        r.frontColor = 0x11223344;
        return r;
    }
    // The corners follow from the id and are already in normalised order: id 5 gives (5, 10) to
    // (45, 40), a rectangle of 40 by 30.
    static NetImageRecord image(qint64 id, const QString& path)
    {
        NetImageRecord r;
        r.id = id;
        r.imgPath = path;
        r.topLeft = QPointF(id, 2 * id);
        r.bottomRight = QPointF(id + 40, 2 * id + 30);
        r.angle = 15;
        return r;
    }
    static int rowCount(const char* table)
    {
        QSqlQuery query(gDB);
        query.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
        // A query without a result gives -1, so a missing table is not mistaken for an empty one.
        return query.next() ? query.value(0).toInt() : -1;
    }
};

TEST_F(ToolsModelTest, OpeningAFileWithoutTheTablesCreatesThemAndLoadsNothing)
{
    QSqlQuery query(gDB);
    for (const char* table : {"LimitLaneChange", "LimitLaneChangeDetail", "NetText", "NetImage"}) {
        query.exec(QStringLiteral("drop table if exists %1").arg(QLatin1String(table)));
        // Makes sure the tables are really gone; otherwise the check after reopen() would pass
        // without anything having been created.
        ASSERT_FALSE(DBTools::hasTable(gDB, QLatin1String(table))) << table;
    }
    reopen();
    for (const char* table : {"LimitLaneChange", "LimitLaneChangeDetail", "NetText", "NetImage"})
        EXPECT_TRUE(DBTools::hasTable(gDB, QLatin1String(table))) << table;
    EXPECT_TRUE(gpScene->mlCustomerItem.isEmpty());
}

TEST_F(ToolsModelTest, SavedTextsAndPicturesAreRenumberedAndComeBack)
{
    toolsNet()->afterLoadNet();
    // The ids have gaps and do not start at 1, so renumbering must change each of them: 7, 9, 12
    // become 1, 2, 3. The words cover non-ASCII text, a blank line in the middle and a null
    // string.
    const QList<NetTextRecord> texts{text(7, QStringLiteral("北门"), 10), text(9, QStringLiteral("a\n\nb"), 20),
                                     text(12, QString(), 30)};
    const QList<NetImageRecord> images{image(5, QStringLiteral("plan.png")), image(8, QStringLiteral("/x/y.jpg"))};
    for (const NetTextRecord& r : texts)
        gpScene->addCustomerItem(new GTextItem(r));
    for (const NetImageRecord& r : images)
        gpScene->addCustomerItem(new GImageItem(r));

    ASSERT_TRUE(saveRows());
    reopen();

    const QList<GTextItem*> loadedTexts = items<GTextItem>();
    ASSERT_EQ(loadedTexts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const NetTextRecord& got = loadedTexts.at(i)->record();
        const NetTextRecord& want = texts.at(i);
        EXPECT_EQ(got.id, i + 1);
        // A null QString equals an empty one, so the third text passes whichever of the two the
        // database gives back.
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.angle, want.angle);
        EXPECT_EQ(got.frontColor, want.frontColor);
        // text() leaves the family unset, so this compares the record's default value.
        EXPECT_EQ(got.frontFamily, want.frontFamily);
        EXPECT_DOUBLE_EQ(got.fontSize, want.fontSize);
        EXPECT_EQ(QPointF(got.posX, got.posY), QPointF(want.posX, want.posY));
    }
    const QList<GImageItem*> loadedImages = items<GImageItem>();
    ASSERT_EQ(loadedImages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const NetImageRecord& got = loadedImages.at(i)->record();
        EXPECT_EQ(got.id, i + 1) << "pictures are numbered apart from texts";
        EXPECT_EQ(got.imgPath, images.at(i).imgPath) << "the path is kept as stored";
        EXPECT_EQ(got.topLeft, images.at(i).topLeft);
        EXPECT_EQ(got.bottomRight, images.at(i).bottomRight);
        EXPECT_EQ(got.angle, 15);
    }

    // Everything deleted: the next save leaves both tables empty.
    for (CustomerGraphicsObject* item : QList<CustomerGraphicsObject*>(gpScene->mlCustomerItem))
        EXPECT_TRUE(toolsNet()->removeItemFromScene(item));
    // The loop runs over a copy of the list because each removal takes an item out of the
    // original.
    EXPECT_TRUE(gpScene->mlCustomerItem.isEmpty());
    ASSERT_TRUE(saveRows());
    EXPECT_EQ(rowCount("NetText"), 0);
    EXPECT_EQ(rowCount("NetImage"), 0);
}

TEST_F(ToolsModelTest, AFailedStatementFailsTheSaveAndKeepsTheStoredRows)
{
    toolsNet()->afterLoadNet();
    // This row has no item on the scene, so a save that succeeded would delete it. Finding it
    // afterwards therefore proves the rollback.
    ASSERT_TRUE(netTextImageTables::saveNetTextAndImageRecords(gDB, {}, {image(1, QStringLiteral("kept.png"))}));
    // A text table that refuses every row the model writes.
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("drop table NetText")));
    // The save numbers texts from 1, so the item added below is written with id 1 and breaks the
    // check ID > 1000.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "create table NetText (ID bigint not null check (ID > 1000), fontSize real, frontColor bigint, frontFamily "
        "text, text text, angle int, posX real, posY real)")));
    gpScene->addCustomerItem(new GTextItem(text(3, QStringLiteral("x"), 1)));
    // Emptied just before the save, so an entry found afterwards can only come from it.
    DbFailureList::clear();

    EXPECT_FALSE(saveRows());
    EXPECT_FALSE(DbFailureList::snapshot().isEmpty()) << "the failure is there for the save's report";
    EXPECT_EQ(netTextImageTables::loadNetImageRecords(gDB).size(), 1) << "the transaction was rolled back";
    // The list is static and outlives the test, so the provoked failure is removed again.
    DbFailureList::clear();
}

TEST_F(ToolsModelTest, DeletionAnswersForItsOwnItemsOnly)
{
    auto* note = new GTextItem(QPointF(5, 5));
    gpScene->addCustomerItem(note);
    EXPECT_TRUE(toolsNet()->removeItemFromScene(note));
    // Only the pointer value is compared; the item itself is not touched after its removal.
    EXPECT_FALSE(gpScene->mlCustomerItem.contains(note));
    EXPECT_FALSE(toolsNet()->removeItemFromScene(GLink::iToGLink(mBuilt.links.first())))
        << "a link item holds nothing of the tools model: nothing removed, nothing reported";
    EXPECT_TRUE(gpScene->mlGLink.contains(GLink::iToGLink(mBuilt.links.first())));
    // A plain Qt item that is on no scene and has none of the model's types must be turned down as
    // well.
    QGraphicsRectItem other;
    EXPECT_FALSE(toolsNet()->removeItemFromScene(&other));
}

TEST_F(ToolsModelTest, TextGeometryFontAndColour)
{
    // The trailing newline opens a second, empty line, hence the expected height of two line
    // spacings.
    NetTextRecord r = text(1, QStringLiteral("第一行\n"), 0);
    r.fontSize = 8;
    r.frontColor = 255;
    // The scale is set before the item is built, since the font size depends on it: 8 / 0.5 = 16.
    gNet.config()->scale = 0.5;
    GTextItem item(r);
    EXPECT_DOUBLE_EQ(item.font().pointSizeF(), 16.0) << "8 m at 0.5 m per scene unit";
    EXPECT_DOUBLE_EQ(item.boundingRect().height(), 2 * QFontMetricsF(item.font()).lineSpacing())
        << "an empty last line still counts";
    // The colour has red in the highest byte and alpha in the lowest, so 255 is black with full
    // alpha.
    EXPECT_EQ(item.color(), QColor(Qt::black));
    r.frontColor = qint32(0xff000000u); // red, alpha byte 0
    item.setRecord(r);
    EXPECT_EQ(item.color(), QColor(255, 0, 0)) << "drawn opaque";
    EXPECT_EQ(item.extension(1025).toRectF(), item.boundingRect());
}

// Synthesized left-button press and release at two scene points.
void drag(QGraphicsItem* item, const QPointF& from, const QPointF& to)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setScenePos(from);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setScenePos(to);
    // sendEvent() hands the event straight to the item without hit testing, so the points need not
    // lie on it. The item must already be on a scene.
    item->scene()->sendEvent(item, &press);
    // The offset must be in place before the release, which moves it into the record and sets the
    // item back to (0, 0).
    item->setPos(to - from); // where the standard move handling leaves the item
    item->scene()->sendEvent(item, &release);
}

TEST_F(ToolsModelTest, DragsMoveTheRecordsAndLeaveTheItemsInPlace)
{
    auto* note = new GTextItem(text(1, QStringLiteral("x"), 100));
    gpScene->addCustomerItem(note);
    // The record starts at (100, -100) and the drag is (10, -5), which gives (110, -105).
    drag(note, QPointF(101, -99), QPointF(111, -104));
    EXPECT_EQ(QPointF(note->record().posX, note->record().posY), QPointF(110, -105));
    EXPECT_EQ(note->pos(), QPointF(0, 0));

    NetImageRecord r = image(1, QString());
    r.angle = 0;
    auto* picture = new GImageItem(r);
    gpScene->addCustomerItem(picture);
    // The corners (1, 2) and (41, 32) both shift by (20, -5), so the size stays 40 by 30.
    drag(picture, QPointF(10, 10), QPointF(30, 5));
    EXPECT_EQ(picture->record().topLeft, QPointF(21, -3));
    EXPECT_EQ(picture->record().bottomRight, QPointF(61, 27));
    EXPECT_EQ(picture->pos(), QPointF(0, 0));

    // The first handle dragged past the second: the rectangle stays normalised.
    picture->handle(0)->setPos(100, 50);
    // The handle goes from (21, -3) to (100, 50), beyond the opposite corner (61, 27). That corner
    // becomes the top left and the handle's position the bottom right.
    EXPECT_EQ(picture->record().topLeft, QPointF(61, 27));
    EXPECT_EQ(picture->record().bottomRight, QPointF(100, 50));
}

// How many pixels of the item's drawing differ from the white background.
int drawnPixels(GImageItem& item)
{
    // The painter has no transform, so item coordinates are pixels and only what lies within 0 to
    // 120 is counted.
    QImage canvas(120, 120, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    // Painting must be finished before the pixels are read.
    painter.end();
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            count += canvas.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

TEST_F(ToolsModelTest, PicturesResolveRelativePathsAndShowAMissingFileAsALabelledFrame)
{
    // The picture is written next to the network file, the folder from which the item resolves its
    // relative path.
    const QString folder = QFileInfo(gDB.databaseName()).absolutePath();
    EXPECT_EQ(GImageItem::resolvedPath(QStringLiteral("pics/a.png"), QStringLiteral("/nets")),
              QStringLiteral("/nets/pics/a.png"));
    EXPECT_EQ(GImageItem::resolvedPath(QStringLiteral("/abs/a.png"), QStringLiteral("/nets")),
              QStringLiteral("/abs/a.png"));

    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("pics")));
    ASSERT_TRUE(blue.save(folder + QStringLiteral("/pics/blue.png")));
    NetImageRecord r = image(0, QStringLiteral("pics/blue.png"));
    r.angle = 0;
    r.topLeft = QPointF(10, 10);
    r.bottomRight = QPointF(110, 110);
    GImageItem shown(r);
    // The rectangle has 100 x 100 = 10000 pixels, and the limit leaves room at the edges. The 8 x
    // 8 picture drawn unscaled would cover only 64.
    EXPECT_GT(drawnPixels(shown), 9000) << "the picture fills its rectangle";
    EXPECT_TRUE(shown.pictureLoaded());

    r.imgPath = QStringLiteral("pics/gone.png");
    GImageItem missing(r);
    const int frame = drawnPixels(missing);
    EXPECT_FALSE(missing.pictureLoaded());
    // A one-pixel outline of this rectangle is about 400 pixels, well above the lower limit, while
    // a filled one would far exceed the upper.
    EXPECT_GT(frame, 100) << "frame and label are drawn";
    EXPECT_LT(frame, 5000) << "but no fill";
}

TEST_F(ToolsModelTest, RunSignalsAroundARunThatStillStarts)
{
    // modelSimu() returns the general interface; the signals belong to the concrete class, so the
    // spies need the cast.
    auto* simu = dynamic_cast<RunSignalModelSimu*>(gpModelManager->findModel(ModelTypes::toolsModel)->modelSimu());
    ASSERT_NE(simu, nullptr);
    // A spy counts only what is emitted after its construction, so both are set up before the run.
    QSignalSpy started(simu, &RunSignalModelSimu::beforeSimulateStart);
    QSignalSpy stopped(simu, &RunSignalModelSimu::afterSimulateStop);
    ASSERT_FALSE(runFor(5).isEmpty());
    // Exactly one is expected, so a signal sent twice in a run fails as well as a missing one.
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
}

} // namespace tools_model_test
