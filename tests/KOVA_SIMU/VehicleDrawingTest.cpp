// How a running vehicle draws: body and window colours under the queue, selection and colour
// rules, nothing at all while hidden or before the start, aircraft with their fixed extent, and
// the item's geometry. Rendered offscreen at 100 pixels per metre, so a 2 m by 4.5 m car is a
// 200 by 450 pixel body centred on the origin with its window from -80 to 80 across.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QVector3D>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "SimuNetFixture.h"
#include "SimuTestPlugin.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleType.h"

namespace vehicle_drawing_test {

constexpr int kHalf = 400;

class VehicleDrawingTest : public simutest::SimuNetFixture
{
protected:
    // A started car of the colour and type name on a straight link, at 0.01 m per pixel.
    GVehicle* startedCar(const QColor& colour, const QString& typeName = QStringLiteral("car"))
    {
        setScale(0.01);
        if (!mLink)
            mLink = GLink::iToGLink(net()->createLink3D({QVector3D(0, 0, 0), QVector3D(5000, 0, 0)}, 1));
        VehicleType type;
        type.vehicleTypeName = typeName;
        type.width = 2;
        type.widthSD = 0;
        type.Length = 4.5;
        type.lengthSD = 0;
        GVehicle* v = pooledVehicle(mLink, new Vehicle(type));
        v->vehicleRecord()->mColor = colour;
        v->createPicture();
        v->startDriving();
        v->setVisible(true);
        return v;
    }

    static QImage render(GVehicle* v)
    {
        QImage image(2 * kHalf, 2 * kHalf, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(kHalf, kHalf);
        const QStyleOptionGraphicsItem option;
        v->paint(&painter, &option, nullptr);
        painter.end();
        return image;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(kHalf + x, kHalf + y); }
    static bool blank(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() != 0)
                    return false;
        return true;
    }

    GLink* mLink = nullptr;
};

TEST_F(VehicleDrawingTest, BodyAndWindowColoursFollowStateAndOwnColour)
{
    struct Case
    {
        QColor own;
        bool queued, selected;
        QColor body, window;
    };
    const Case cases[] = {
        {Qt::red, false, false, Qt::red, Qt::white},
        {Qt::white, false, false, Qt::white, Qt::gray}, // a white car gets a gray window outline
        {Qt::blue, true, false, Qt::red, Qt::white},    // queued
        {Qt::blue, true, true, Qt::yellow, Qt::white},  // selected wins over queued
    };
    for (const Case& c : cases) {
        GVehicle* v = startedCar(c.own);
        v->setQueued(c.queued);
        v->setSelected(c.selected);
        const QImage image = render(v);
        SCOPED_TRACE(testing::Message() << c.own.name().toStdString() << " queued " << c.queued << " selected "
                                        << c.selected);
        EXPECT_EQ(at(image, 0, -200), c.body);
        EXPECT_EQ(at(image, -80, 50), c.window);
    }
}

TEST_F(VehicleDrawingTest, TypeColourRuleFallsBackToTheOwnColour)
{
    NetworkSettings::ofOpenNetwork().display.vehicle.colorShown = true;
    NetworkSettings::ofOpenNetwork().display.vehicle.colorRule = QObject::tr("按车辆类型");
    NetworkSettings::ofOpenNetwork().display.vehicle.typeColors.insert(QStringLiteral("truck"),
                                                                       QStringLiteral("#00ff00"));
    EXPECT_EQ(at(render(startedCar(Qt::blue, QStringLiteral("truck"))), 0, -200), QColor(Qt::green));
    EXPECT_EQ(at(render(startedCar(Qt::blue, QStringLiteral("van"))), 0, -200), QColor(Qt::blue));
}

TEST_F(VehicleDrawingTest, NothingIsDrawnWhileHiddenOrBeforeTheStart)
{
    simutest::PluginScope plugin;
    GVehicle* v = startedCar(Qt::red);
    v->setIsPermitForVehicleDraw(true);
    EXPECT_FALSE(blank(render(v)));
    EXPECT_EQ(plugin.simulator().mRePaintCalls, 1) << "the plug-in draws last";

    NetworkSettings::ofOpenNetwork().display.vehicle.hidden = true;
    EXPECT_TRUE(blank(render(v)));
    EXPECT_EQ(plugin.simulator().mRePaintCalls, 1) << "not even the plug-in draws while vehicles are hidden";
    NetworkSettings::ofOpenNetwork().display.vehicle.hidden = false;

    v->stopDriving();
    EXPECT_TRUE(blank(render(v)));
}

// The plug-in grants or withdraws its drawing of a vehicle in a hook, on the worker that steps the
// vehicle, while the window asks the vehicle for its extent (which the plug-in may answer only with
// the permit): every answer is whole, and this plug-in leaves the extent the vehicle's own.
TEST_F(VehicleDrawingTest, TheDrawPermitIsWrittenByTheStepWhileTheWindowAsksForTheExtent)
{
    simutest::PluginScope plugin;
    GVehicle* v = startedCar(Qt::red);
    const QRectF own = v->boundingRect();
    std::atomic<bool> painted{false};
    std::thread step([&] {
        for (int i = 0; !painted.load(); ++i)
            v->setIsPermitForVehicleDraw(i % 2 == 0);
    });
    int different = 0;
    for (int i = 0; i < 5000; ++i)
        different += v->boundingRect() != own;
    painted = true;
    step.join();
    EXPECT_EQ(different, 0);
    v->setIsPermitForVehicleDraw(true);
    EXPECT_FALSE(blank(render(v)));
    EXPECT_EQ(plugin.simulator().mRePaintCalls, 1) << "with the permit the plug-in draws too";
}

TEST_F(VehicleDrawingTest, AnEnteringVehicleInTheToolkitSceneIsShownOnlyByTheGuiThread)
{
    // The toolkit's items are not thread-safe: a show off the GUI thread purges the item's paint
    // cache while the GUI thread may be drawing from it. A driving thread shows only a vehicle
    // no toolkit scene holds; the GUI thread's refresh shows the others.
    GVehicle* v = startedCar(Qt::red);
    QGraphicsScene* toolkit = gpScene->scene();
    ASSERT_EQ(v->scene(), toolkit) << "the start puts the vehicle into the scene";
    struct Case
    {
        bool inScene;
        bool onDrivingThread;
        bool shown;
    };
    const Case cases[] = {
        {false, true, true},
        {true, true, false},
        {true, false, true},
        {false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "in scene " << c.inScene << ", driving thread " << c.onDrivingThread);
        v->setVisible(false);
        if (!c.inScene)
            toolkit->removeItem(v);
        if (c.onDrivingThread)
            std::thread([v] { v->showOnEntry(); }).join();
        else
            v->showOnEntry();
        EXPECT_EQ(v->isVisible(), c.shown);
        if (!c.inScene)
            toolkit->addItem(v);
    }
}

TEST_F(VehicleDrawingTest, ACacheChangeAskedOnADrivingThreadWaitsForTheGuiThread)
{
    // A script's afterStep runs on the driving thread; a cache change made there would drop the
    // item's cached picture while the GUI thread paints from it.
    GVehicle* v = startedCar(Qt::red);
    QGraphicsScene* toolkit = gpScene->scene();
    ASSERT_EQ(v->scene(), toolkit);
    v->useCache(true);
    EXPECT_EQ(v->cacheMode(), QGraphicsItem::DeviceCoordinateCache) << "the GUI thread changes it at once";

    std::thread([v] { v->useCache(false); }).join();
    EXPECT_EQ(v->cacheMode(), QGraphicsItem::DeviceCoordinateCache) << "left for the GUI thread";
    v->applyWantedCacheMode();
    EXPECT_EQ(v->cacheMode(), QGraphicsItem::NoCache) << "the refresh applies what was asked";
    v->applyWantedCacheMode();
    EXPECT_EQ(v->cacheMode(), QGraphicsItem::NoCache) << "applied once";

    // The GUI thread's own later change wins over one still waiting.
    std::thread([v] { v->useCache(true); }).join();
    v->useCache(false);
    v->applyWantedCacheMode();
    EXPECT_EQ(v->cacheMode(), QGraphicsItem::NoCache);

    // Outside a toolkit scene nothing paints the item: the driving thread changes it itself.
    toolkit->removeItem(v);
    std::thread([v] { v->useCache(true); }).join();
    EXPECT_EQ(v->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    toolkit->addItem(v);
}

TEST_F(VehicleDrawingTest, APlacingOnADrivingThreadLeavesTheItemToTheGuiThread)
{
    // initLane from a script's per-vehicle hook places the vehicle at once; the item of a
    // toolkit scene moves only on the GUI thread (the window's refresh follows the position).
    GVehicle* v = startedCar(Qt::red);
    QGraphicsScene* toolkit = gpScene->scene();
    ASSERT_EQ(v->scene(), toolkit);
    const QPointF before = v->QGraphicsItem::pos();
    std::thread([v] { v->initLane(0, 20, -1, Metric); }).join();
    const QPointF placed(v->driver()->motion().x(), v->driver()->motion().y());
    EXPECT_NEAR(placed.x(), NetUnits::metresToPixels(20), 1e-3) << "the placing is made";
    EXPECT_EQ(v->QGraphicsItem::pos(), before) << "the item waits for the GUI thread";

    v->initLane(0, 40, -1, Metric);
    EXPECT_NEAR(v->QGraphicsItem::pos().x(), NetUnits::metresToPixels(40), 1e-3) << "on the GUI thread at once";

    toolkit->removeItem(v);
    std::thread([v] { v->initLane(0, 30, -1, Metric); }).join();
    EXPECT_NEAR(v->QGraphicsItem::pos().x(), NetUnits::metresToPixels(30), 1e-3) << "outside a toolkit scene";
    toolkit->addItem(v);
}

// Two vehicle types of the network that are drawn from their recorded pictures, by code: an
// ambulance (8.3 m by 3.8 m) and a small aircraft (23.7 m by 20 m); the table is restored after.
class DrawnVehicleTypes
{
public:
    static constexpr int kAmbulance = 901;
    static constexpr int kAircraft = 902;
    DrawnVehicleTypes() : mSaved(ghVehicleType)
    {
        add(kAmbulance, gSpecialWords.getWord(QStringLiteral("救护车")), 8.3, 3.8);
        add(kAircraft, gSpecialWords.getWord(QStringLiteral("小型飞机")), 23.7, 20);
    }
    ~DrawnVehicleTypes()
    {
        const std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType = mSaved;
    }
    DrawnVehicleTypes(const DrawnVehicleTypes&) = delete;
    DrawnVehicleTypes& operator=(const DrawnVehicleTypes&) = delete;

private:
    static void add(int code, const QString& name, double length, double width)
    {
        VehicleType type;
        type.vehicleTypeCode = code;
        type.vehicleTypeName = name;
        type.Length = length;
        type.lengthSD = 0;
        type.width = width;
        type.widthSD = 0;
        const std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType.insert(code, type);
    }
    const QHash<long, VehicleType> mSaved;
};

// A script's per-vehicle hook (or a model) changes a vehicle's type, size, colour or id on the
// driving thread while the GUI thread paints it. The kernel drives with the new values at once;
// the item keeps drawing the look it had, with its extent, until the window's refresh gives it
// the new one: the painting never reads the record, or a picture, that a driving thread is
// replacing.
TEST_F(VehicleDrawingTest, ALookChangedOnADrivingThreadWaitsForTheGuiThread)
{
    const DrawnVehicleTypes types;
    DisplayLabel& label = NetworkSettings::ofOpenNetwork().display.vehicle.id;
    label = {true, 1, QStringLiteral("#000000")}; // the id is drawn too
    struct Case
    {
        const char* name;
        std::function<void(GVehicle*)> change;
        std::function<bool(GVehicle*)> taken; // the kernel has the new value
        bool resized;                         // the item's extent changes with it
    };
    const Case cases[] = {
        {"colour", [](GVehicle* v) { v->setColor(QStringLiteral("#0000FF")); },
         [](GVehicle* v) { return v->color() == QLatin1String("#0000FF"); }, false},
        {"length and width", [](GVehicle* v) { v->setLength(9, true, Metric); },
         [](GVehicle* v) { return std::abs(v->length(Metric) - 9) < 1e-9 && std::abs(v->width() - 400) < 1e-9; }, true},
        {"type drawn from a picture", [](GVehicle* v) { v->setVehiType(DrawnVehicleTypes::kAmbulance); },
         [](GVehicle* v) { return v->vehicleTypeCode() == DrawnVehicleTypes::kAmbulance && !v->picture().isNull(); },
         true},
        {"aircraft type", [](GVehicle* v) { v->setVehiType(DrawnVehicleTypes::kAircraft); },
         [](GVehicle* v) { return v->isAirplane(); }, true},
        {"id", [](GVehicle* v) { v->setId(4242); }, [](GVehicle* v) { return v->id() == 4242; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* v = startedCar(Qt::red);
        ASSERT_EQ(v->scene(), gpScene->scene());
        const QImage before = render(v);
        const QRectF extent = v->boundingRect();
        const QRectF body = v->shape().boundingRect();
        const QRectF outline = v->drawnPolygon().boundingRect();
        std::thread([&] { c.change(v); }).join();
        EXPECT_TRUE(c.taken(v)) << "the kernel drives with it at once";
        EXPECT_TRUE(render(v) == before) << "the item draws the look it had";
        EXPECT_EQ(v->boundingRect(), extent);
        EXPECT_EQ(v->shape().boundingRect(), body);
        EXPECT_EQ(v->drawnPolygon().boundingRect(), outline) << "the window's refresh tests what is drawn";

        v->applyWantedLook();
        EXPECT_FALSE(render(v) == before) << "the refresh gives it the new look";
        EXPECT_EQ(v->boundingRect() != extent, c.resized);
        const QImage after = render(v);
        v->applyWantedLook();
        EXPECT_TRUE(render(v) == after) << "applied once";
    }
}

TEST_F(VehicleDrawingTest, ALookChangedOnTheGuiThreadOrOutsideTheSceneIsDrawnAtOnce)
{
    GVehicle* v = startedCar(Qt::red);
    QGraphicsScene* toolkit = gpScene->scene();
    ASSERT_EQ(v->scene(), toolkit);
    v->setColor(QStringLiteral("#0000FF"));
    EXPECT_EQ(at(render(v), 0, -200), QColor(Qt::blue)) << "the GUI thread draws its own change at once";
    v->setLength(9, false, Metric);
    EXPECT_EQ(v->shape().boundingRect(), QRectF(-100, -450, 200, 900));

    // The GUI thread's own later change wins over one still waiting.
    std::thread([v] { v->setColor(QStringLiteral("#00FF00")); }).join();
    v->setColor(QStringLiteral("#FF0000"));
    v->applyWantedLook();
    EXPECT_EQ(at(render(v), 0, -200), QColor(Qt::red));

    // Outside a toolkit scene nothing paints the item: the driving thread gives it the look.
    toolkit->removeItem(v);
    std::thread([v] { v->setColor(QStringLiteral("#0000FF")); }).join();
    EXPECT_EQ(at(render(v), 0, -200), QColor(Qt::blue));
    toolkit->addItem(v);

    // A pooled vehicle starting a new trip draws the new record from the start.
    std::thread([&] {
        auto* record = new Vehicle(*v->vehicleRecord());
        record->mColor = Qt::green;
        v->init(mLink, record);
    }).join();
    v->applyWantedLook();
    v->startDriving();
    EXPECT_EQ(at(render(v), 0, -200), QColor(Qt::green));
}

// A plug-in that draws the vehicle asks it for its size and colour in its drawing hook on the GUI
// thread: it is answered with what the vehicle is drawn with, not with the record a driving thread
// is changing.
TEST_F(VehicleDrawingTest, APlugInDrawingTheVehicleIsAnsweredWithItsDrawnLook)
{
    simutest::PluginScope plugin;
    GVehicle* v = startedCar(Qt::red);
    v->setIsPermitForVehicleDraw(true);
    std::thread([v] {
        v->setLength(9, false, Metric);
        v->setColor(QStringLiteral("#0000FF"));
    }).join();
    render(v);
    EXPECT_EQ(plugin.simulator().mRePaintedColor, QStringLiteral("#FF0000"));
    EXPECT_DOUBLE_EQ(plugin.simulator().mRePaintedLength, 450);
    EXPECT_EQ(v->color(), QStringLiteral("#0000FF")) << "outside the hooks, the record's";
    EXPECT_DOUBLE_EQ(v->length(), 900);

    v->applyWantedLook();
    render(v);
    EXPECT_EQ(plugin.simulator().mRePaintedColor, QStringLiteral("#0000FF"));
    EXPECT_DOUBLE_EQ(plugin.simulator().mRePaintedLength, 900);
}

// A hook replaces the vehicle's type, colour and length over and over on its driving thread
// while the window paints the vehicle: every paint draws the look the item had, and a picture it
// draws is never freed under it.
TEST_F(VehicleDrawingTest, TypeChangesOnADrivingThreadWhileTheWindowPaints)
{
    const DrawnVehicleTypes types;
    GVehicle* v = startedCar(Qt::red, gSpecialWords.getWord(QStringLiteral("救护车")));
    const QImage before = render(v);
    std::atomic<int> changes{0};
    std::atomic<bool> painted{false};
    std::thread hook([&] {
        for (int i = 0; !painted.load(); ++i) {
            v->setVehiType(i % 2 ? DrawnVehicleTypes::kAmbulance : DrawnVehicleTypes::kAircraft);
            v->setColor(i % 2 ? QStringLiteral("#0000FF") : QStringLiteral("#00FF00"));
            v->setLength(i % 2 ? 5 : 7, i % 3 == 0, Metric);
            changes.fetch_add(1);
        }
    });
    int renders = 0;
    int changed = 0;
    while (renders < 20 || changes.load() < 100) {
        changed += !(render(v) == before);
        ++renders;
    }
    painted = true;
    hook.join();
    EXPECT_EQ(changed, 0);
    v->applyWantedLook();
    EXPECT_FALSE(render(v) == before) << "the refresh gives it the hook's last look";
}

TEST_F(VehicleDrawingTest, AircraftHaveAFixedExtentWhateverTheirLength)
{
    GVehicle* plane = startedCar(Qt::red, gSpecialWords.getWord(QStringLiteral("小型飞机")));
    EXPECT_TRUE(plane->isAirplane());
    EXPECT_EQ(plane->boundingRect(), QRectF(-2200, -2200, 4500, 4500));
    EXPECT_FALSE(blank(render(plane)));
    plane->setVehiType(1);
    EXPECT_FALSE(plane->isAirplane()) << "a new type records a new picture";

    GVehicle* ambulance = startedCar(Qt::red, gSpecialWords.getWord(QStringLiteral("救护车")));
    EXPECT_FALSE(ambulance->isAirplane());
    EXPECT_FALSE(ambulance->picture().isNull());
    EXPECT_EQ(at(render(ambulance), 0, -200), QColor(Qt::red)) << "the red front of the recorded picture";
}

TEST_F(VehicleDrawingTest, GeometryFollowsLengthAndWidth)
{
    GVehicle* v = startedCar(Qt::red);
    // The square of the length widened by 2 m on the left and top and 4 m on the right and bottom.
    EXPECT_EQ(v->boundingRect(), QRectF(-225 - 200, -225 - 200, 450 + 600, 450 + 600));
    EXPECT_EQ(v->shape().boundingRect(), QRectF(-100, -225, 200, 450));
    // The outline lies around the vehicle's position along its heading, wherever the window's
    // last refresh left the item (a headless run never moves it).
    v->setPos(-3000, -3000);
    v->setRotation(45);
    v->driver()->motion().setX(1000);
    v->driver()->motion().setY(500);
    v->driver()->setAngle(0);
    const QPolygonF polygon = v->boundingPolygon();
    ASSERT_EQ(polygon.size(), 4);
    EXPECT_EQ(polygon.boundingRect(), QRectF(900, 275, 200, 450));
    v->driver()->setAngle(90);
    const QRectF turned = v->boundingPolygon().boundingRect();
    EXPECT_NEAR(turned.left(), 775, 1e-6);
    EXPECT_NEAR(turned.top(), 400, 1e-6);
    EXPECT_NEAR(turned.width(), 450, 1e-6);
    EXPECT_NEAR(turned.height(), 200, 1e-6);
}

// Painting draws the item where the refresh of the window put it and changes none of its
// geometry: the item's position and stacking follow the vehicle's driving only at the refresh (a
// paint is no place to move an item, and the scene's index would lag behind it).
TEST_F(VehicleDrawingTest, PaintingLeavesTheItemWhereTheRefreshPutIt)
{
    GVehicle* v = startedCar(Qt::red);
    struct Case
    {
        const char* name;
        QPointF driven; // the driving's position, pixels
        double z;
    };
    const Case cases[] = {{"moved on", {1200, 30}, 4}, {"at the origin", {0, 0}, 0}, {"behind", {-50, -8}, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->setPos(300, 400);
        v->setZValue(7);
        v->driver()->motion().setX(c.driven.x());
        v->driver()->motion().setY(c.driven.y());
        v->driver()->motion().setZ(c.z);
        EXPECT_FALSE(blank(render(v)));
        // The item's own geometry (IVehicle's pos and zValue answer the driving's).
        const QGraphicsItem* item = v;
        EXPECT_EQ(item->pos(), QPointF(300, 400));
        EXPECT_EQ(item->zValue(), 7);
    }
}

// Zoomed out until a car is under a device pixel, it is still drawn as a body of at least 3 by 6
// device pixels in its colour; large enough, it is drawn at its own size.
TEST_F(VehicleDrawingTest, AVehicleZoomedOutBelowAFewPixelsIsDrawnAtTheSmallestVisibleSize)
{
    struct Case
    {
        double zoom;          // device pixels per scene pixel (0.01 m)
        int minimum, maximum; // red pixels, fully covered
    };
    const Case cases[] = {
        {0.002, 3 * 6 - 8, 4 * 7}, // 0.4 by 0.9 pixels of car: the smallest visible body (edges fall between pixels)
        {0.004, 3 * 6 - 8, 4 * 7}, // 0.8 by 1.8 pixels
        {0.05, 10 * 22 - 40, 10 * 23}, // 10 by 22.5 pixels: its own size (without the window's outline)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        GVehicle* v = startedCar(Qt::red);
        QImage image(2 * kHalf, 2 * kHalf, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(kHalf, kHalf);
        painter.scale(c.zoom, c.zoom);
        const QStyleOptionGraphicsItem option;
        v->paint(&painter, &option, nullptr);
        painter.end();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_GE(red, c.minimum);
        EXPECT_LE(red, c.maximum);
    }
}

} // namespace vehicle_drawing_test
