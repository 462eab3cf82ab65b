// What the 3D view's tests need: the stand-in models linked into the private base folder, a view
// of 320 x 240 without multisampling over the plug-in's parts, and frames judged by the share of
// pixels near a colour (never pixel by pixel: drivers differ in rasterisation).
#pragma once
#include <cmath>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QVector3D>
#include <functional>
#include <memory>

#include "FileHelper.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelImport.h"
#include "MyopenglWidget.h"
#include "RoadScene3D.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "Traffic3DFixture.h"

namespace view3d_test {

// A mouse event of the type sent straight to the widget.
inline void mouse(QWidget& widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void doubleClick(QWidget& widget, const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseButtonDblClick, at, button, button);
}

inline QString modelsLink()
{
    return QDir::cleanPath(kovatest::baseDir()) + QStringLiteral("/Models3d");
}

// The generated stand-ins become the base folder's models folder (a link), unless a test put a
// folder of its own there.
inline void linkStandInModels()
{
    if (!QFileInfo::exists(modelsLink()))
        QFile::link(QStringLiteral(KOVA_MODELS3D_DIR), modelsLink());
}

// The model files (absolute paths, as the view names them) read into the cache of read models as
// the view reads them, for a test that judges the first frame or action that needs them: the view
// waits a moment only for a file the cache does not hold (an import under a sanitizer may take
// longer) and draws it once it arrived, a frame later.
inline void readIntoTheCache(const QStringList& paths)
{
    for (const QString& path : paths)
        ModelImport::load(path, path.endsWith(QLatin1String(".glb")) ? QStringLiteral("person") : QString());
}

inline QVector3D rgb(QRgb p)
{
    return QVector3D(qRed(p), qGreen(p), qBlue(p)) / 255.0f;
}

// Share (0 to 1) of the pixels of the rectangle (the whole image without one) whose colour passes.
inline double shareWhere(const QImage& image, QRect area, const std::function<bool(const QVector3D&)>& passes)
{
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    int near = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (passes(rgb(image.pixel(x, y))))
                ++near;
    return area.isEmpty() ? 0 : double(near) / double(area.width() * area.height());
}

// Share of the pixels of the rectangle within tolerance of the colour.
inline double share(const QImage& image, const QVector3D& colour, QRect area = QRect(), float tolerance = 0.06f)
{
    return shareWhere(image, area, [&](const QVector3D& c) { return (c - colour).length() <= tolerance; });
}

// Whether a pixel shows an image's colour as the view lights it: the same hue, from half to
// twice as bright (the images take light, highlights and the sky's reflection).
inline bool showsImageColour(const QVector3D& pixel, const QVector3D& colour)
{
    const float a = pixel.length(), b = colour.length();
    return a > 0 && b > 0 && QVector3D::dotProduct(pixel, colour) / (a * b) >= 0.985f && a >= 0.5f * b && a <= 2 * b;
}

// Share of the pixels of the rectangle showing the image's colour.
inline double imageShare(const QImage& image, const QVector3D& colour, QRect area = QRect())
{
    return shareWhere(image, area, [&](const QVector3D& c) { return showsImageColour(c, colour); });
}

// Share of the pixels that show the colour lit anywhere from half to full (a model's faces take
// the light by their normals).
inline double litShare(const QImage& image, const QVector3D& colour, float tolerance = 0.06f)
{
    int near = 0;
    const float norm = QVector3D::dotProduct(colour, colour);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QVector3D c = rgb(image.pixel(x, y));
            const float k = norm > 0 ? QVector3D::dotProduct(c, colour) / norm : 0;
            if (k >= 0.5f && k <= 1.05f && (c - k * colour).length() <= tolerance)
                ++near;
        }
    return image.isNull() ? 0 : double(near) / double(image.width() * image.height());
}

// Pixels of a vehicle's flat colour: strongly coloured and neither sky, ground, road nor marking.
inline int vehiclePixels(const QImage& image, const QVector3D& sky)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QVector3D c = rgb(image.pixel(x, y));
            const float spread = std::max({c.x(), c.y(), c.z()}) - std::min({c.x(), c.y(), c.z()});
            if (spread < 0.35f)
                continue;
            if ((c - sky).length() < 0.12f || (c - RoadSceneBuilder::groundColour()).length() < 0.12f)
                continue;
            ++count;
        }
    return count;
}

inline QVector3D sunnySky()
{
    return QVector3D(0.53f, 0.78f, 0.95f);
}

class View3DFixture : public traffic3d_test::Traffic3DFixture
{
protected:
    void SetUp() override
    {
        linkStandInModels();
        Traffic3DFixture::SetUp();
        if (HasFatalFailure())
            return;
        QString why;
        if (!MyopenglWidget::supportsOpenGL45(&why))
            GTEST_SKIP() << "no OpenGL 4.5 on this display: " << why.toStdString();
        // The road classes without an image: the frames find the roads by their plain colours.
        // (A network's default, the built-in asphalt, is drawn by a test of its own.)
        for (QList<KovaRiRoadparameter>* rows : {&net().state().linkParameters, &net().state().connectorParameters})
            for (KovaRiRoadparameter& row : *rows)
                row.texturePath.clear();
    }
    void TearDown() override
    {
        mView.reset();
        Traffic3DFixture::TearDown();
    }

    MyopenglWidget& view()
    {
        if (!mView) {
            mView = std::make_unique<MyopenglWidget>();
            mView->setFormat(MyopenglWidget::viewFormat(0));
            mView->setVynNet(&net());
            mView->setVynSimulator(&simulator());
            mView->resize(320, 240);
            mView->grabFramebuffer(); // set-up: the scene is built and the camera framed
            // Nearer to the junction than the whole network: lanes and vehicles span pixels.
            // Tilted to 27 degrees.
            mView->camera().setDistance(mView->camera().distance() * std::pow(0.9f, 14.0f));
            mView->camera().orbit(0, -180);
        }
        return *mView;
    }
    // The view's next frame with the camera lowered to 10 degrees, where the sky shows above the
    // horizon (the ground, a 1500 m square without a background picture, reaches beyond the top
    // of the steeper views); the camera's angles come back afterwards.
    QImage lowFrame()
    {
        OrbitCamera3D& camera = view().camera();
        const float yaw = camera.yaw(), pitch = camera.pitch();
        camera.setAngles(yaw, 10);
        const QImage image = frame();
        camera.setAngles(yaw, pitch);
        return image;
    }
    // The view's next frame; with KOVA_VIEW3D_DUMP naming a folder, also written there to look at.
    QImage frame()
    {
        const QImage image = view().grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const QString dump = qEnvironmentVariable("KOVA_VIEW3D_DUMP");
        if (!dump.isEmpty())
            image.save(QStringLiteral("%1/%2-%3.png")
                           .arg(dump, QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                          .replace(QLatin1Char('/'), QLatin1Char('-'))) // parameterised names
                           .arg(mFrames++));
        return image;
    }
    int mFrames = 0;

    // Runs the crossroads for the given simulated seconds; atRefresh is called on the GUI thread
    // at every refresh of the run (while it runs), with mpRun naming the run.
    void runWith(int seconds, const std::function<void()>& atRefresh)
    {
        kovatest::runSettings().simuTimeInterval = seconds;
        kovatest::runSettings().threadCount = 2;
        wintest::SteppedRunClock clock;
        SimuRun run;
        mpRun = &run;
        run.setClock(&clock);
        SimuRunInterface simu(run);
        mNetScope->host().setSimuInterface(&simu);
        QObject::connect(&run, &SimuRun::forRefresh, &run, [&] { atRefresh(); });
        if (run.start())
            run.exec();
        mpRun = nullptr;
        mNetScope->host().setSimuInterface(nullptr);
    }
    SimuRun* mpRun = nullptr;

    // One object of each kind stored with the network around the roads' middle, saved, read
    // back and set up in the view: a single object (the magenta marker, scale 0), a surface
    // object of trees, an array object's row of three cones and a blue flat strip.
    struct StoredModels
    {
        QPointF middle; // scene pixels
        DatumMarkRow mark;
        BaseSurfaceRow surface;
        FlowerbedRow row, line;
    };
    StoredModels storeOneModelOfEachKind()
    {
        const RoadScene3D& roads = view().roadScene();
        const float f = net().getKovaPtr();
        const QVector3D centre = (roads.boundsMin + roads.boundsMax) / 2; // world units
        StoredModels s;
        s.middle = QPointF(double(centre.x() * f), double(centre.z() * f));
        s.mark.id = 3;
        s.mark.modelPath = QStringLiteral("Models3D/_系统模型/点2.obj");
        s.mark.position = centre + QVector3D(-0.6f, 0, 0);
        s.mark.scale = 0; // half a world unit
        s.mark.modelLength = s.mark.modelWidth = s.mark.modelHeight = 1;
        s.surface.id = 4;
        s.surface.modelPath = QStringLiteral("models3d/交通绿化/tree4.obj");
        s.surface.modelLength = s.surface.modelWidth = s.surface.modelHeight = 0.1f;
        s.surface.distanceX = s.surface.distanceY = 0.1f;
        for (const QPointF& corner : {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50), QPointF(10, 50)})
            s.surface.vertices << QVector3D(float((s.middle + corner).x()), float((s.middle + corner).y()), 0);
        s.row.id = 5;
        s.row.lineType = 1;
        s.row.modelPath = QStringLiteral("Models3D/交通设施/三角锥.obj");
        s.row.modelLength = s.row.modelWidth = s.row.modelHeight = 0.15f;
        s.row.width = 2;
        for (double y : {-40.0, -20.0, 0.0})
            s.row.vertices << QVector3D(float(s.middle.x() + 30), float(s.middle.y() + y), 0);
        s.line = s.row;
        s.line.id = 6;
        s.line.lineType = 0;
        s.line.modelPath.clear();
        s.line.colour = QVector3D(0, 0, 255);
        s.line.width = 3;
        s.line.vertices = {QVector3D(float(s.middle.x() - 60), float(s.middle.y() + 30), 0),
                           QVector3D(float(s.middle.x() + 60), float(s.middle.y() + 30), 0)};
        net().state().datumMarks = {s.mark};
        net().state().surfaces = {s.surface};
        net().state().flowerbeds = {s.row, s.line};
        EXPECT_TRUE(save());
        reload();
        view().reloadScene();
        return s;
    }

    std::unique_ptr<MyopenglWidget> mView;
};

} // namespace view3d_test
