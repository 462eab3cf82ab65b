// The 3D model library over a models folder of its own: the listing ranks of the three ranked
// folders, traffic signs by the number in their names, the folders that make tabs, the tiles
// from the "pic" folders (an empty one without a picture), and the selection and drag of tiles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QTabWidget>

#include <algorithm>

#include "FileHelper.h"
#include "KovaTestSupport.h"
#include "ModelListingRanks.h"
#include "ModelViewer.h"

namespace model_library_test {

TEST(ModelListingRanks, TablesHoldTheirRowsAndUnknownPathsRankFirst)
{
    // The twelve markings and the row written with a leading "/", which no catalogue path matches.
    EXPECT_EQ(ghMarkingModelRanks.size(), 13);
    EXPECT_EQ(ghMarkingModelRanks.value(QStringLiteral("/车辆模型/货车/货车.obj")), 12);
    EXPECT_EQ(ghVehicleModelRanks.size(), 26);
    EXPECT_EQ(ghFacilityModelRanks.size(), 39);
    const QString facilities = QStringLiteral("Models3D/交通设施/");
    QStringList paths = {
        facilities + QStringLiteral("model/行人过街安全岛.obj"), facilities + QStringLiteral("斑马线.obj"),
        facilities + QStringLiteral("公交站台.obj"), facilities + QStringLiteral("新模型.obj"),
        facilities + QStringLiteral("model/右转附近的安全岛.obj"),
        // Another case or separator is another path: rank 0.
        QStringLiteral("models3d/交通设施/路灯.obj"), QStringLiteral("Models3D\\交通设施\\警示牌2.obj")};
    ModelListingRanks::sortByRank(paths, ghFacilityModelRanks);
    EXPECT_EQ(paths.at(5), facilities + QStringLiteral("斑马线.obj")) << "after every rank-0 path";
    EXPECT_EQ(paths.at(6), facilities + QStringLiteral("model/行人过街安全岛.obj"));
    EXPECT_EQ(ModelListingRanks::tableOf(QStringLiteral("Models3D/车辆模型")), &ghVehicleModelRanks);
    EXPECT_EQ(ModelListingRanks::tableOf(QStringLiteral("Models3D/交通绿化")), nullptr);
    EXPECT_EQ(ghVehicleModelRanks.value(QStringLiteral("Models3D/车辆模型/高铁模型/高铁模型.obj")), 25);
    EXPECT_EQ(ghMarkingModelRanks.value(QStringLiteral("Models3D/交通标线/潮汐车道文字贴图.obj")), 11);
}

// A tile that records the drags it would start.
class RecordingViewer : public ModelViewer
{
public:
    using ModelViewer::eventFilter;
    QStringList dragged;

protected:
    void startDrag(QWidget* tile) override { dragged << tile->property("modelPath").toString(); }
};

class ModelLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Files directly in the models folder, the system models and other files are not listed.
        for (const char* file : {"交通设施/model/门架.obj", "交通设施/路灯.obj", "交通设施/公交站台.fbx",
                                 "交通设施/说明.txt", "交通标志/限速40.obj", "交通标志/限速100.obj",
                                 "交通标志/禁止通行.obj", "交通绿化/tree4.obj", "_系统模型/点2.obj", "loose.obj"})
            touch(QString::fromUtf8(file));
        QDir().mkpath(FileHelper::models3dDir() + QStringLiteral("/交通标线")); // ranked, without files
        for (const char* picture : {"交通设施/pic/路灯.jpg", "交通设施/model/pic/门架.jpg"}) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            const QString path = FileHelper::models3dDir() + QLatin1Char('/') + QString::fromUtf8(picture);
            QDir().mkpath(QFileInfo(path).absolutePath());
            ASSERT_TRUE(image.save(path, "JPG"));
        }
    }
    static void touch(const QString& relative)
    {
        const QString path = FileHelper::models3dDir() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    static QWidget* tileOf(ModelViewer& viewer, const QString& path)
    {
        for (QWidget* widget : viewer.contentWidget()->findChildren<QWidget*>())
            if (widget->property("modelPath").toString() == path)
                return widget;
        return nullptr;
    }
    static void press(ModelViewer& viewer, QWidget* tile, Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, modifiers);
        EXPECT_TRUE(static_cast<RecordingViewer&>(viewer).eventFilter(tile, &event)) << "consumed";
    }
};

TEST_F(ModelLibrary, CategoriesListTheirFilesInRankOrSignOrder)
{
    ModelViewer viewer;
    const QMap<QString, QStringList>& catalogue = viewer.catalogue();
    EXPECT_EQ(catalogue.keys(), (QStringList{QStringLiteral("交通标志"), QStringLiteral("交通标线"),
                                             QStringLiteral("交通绿化"), QStringLiteral("交通设施")}));
    EXPECT_FALSE(catalogue.contains(QStringLiteral("_系统模型")));
    EXPECT_TRUE(catalogue.value(QStringLiteral("交通标线")).isEmpty()) << "a ranked folder gets a tab when empty";
    // The folder's own files first, then its sub-folders', then by rank: the bus platform (0), the
    // street lamp (3), the gantry (16).
    EXPECT_EQ(
        catalogue.value(QStringLiteral("交通设施")),
        (QStringList{QStringLiteral("Models3D/交通设施/公交站台.fbx"), QStringLiteral("Models3D/交通设施/路灯.obj"),
                     QStringLiteral("Models3D/交通设施/model/门架.obj")}));
    EXPECT_EQ(
        catalogue.value(QStringLiteral("交通标志")),
        (QStringList{QStringLiteral("Models3D/交通标志/限速100.obj"), QStringLiteral("Models3D/交通标志/限速40.obj"),
                     QStringLiteral("Models3D/交通标志/禁止通行.obj")}));

    auto* tabs = viewer.contentWidget()->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    QStringList titles;
    for (int k = 0; k < tabs->count(); ++k)
        titles << tabs->tabText(k);
    EXPECT_EQ(titles, catalogue.keys()) << "one tab per category, by name";
    EXPECT_EQ(viewer.contentWidget()->windowTitle(), QStringLiteral("3D构件库"));
}

TEST_F(ModelLibrary, TilesShowThePictureBesideTheModelOrNothing)
{
    ModelViewer viewer;
    QWidget* lamp = tileOf(viewer, QStringLiteral("Models3D/交通设施/路灯.obj"));
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->property("modelPic").toString(),
              FileHelper::models3dDir() + QStringLiteral("/交通设施/pic/路灯.jpg"));
    auto* name = lamp->findChild<QLabel*>(QStringLiteral("modelNameLabel"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("路灯"));
    bool pictureShown = false;
    for (QLabel* label : lamp->findChildren<QLabel*>())
        pictureShown |= !label->pixmap(Qt::ReturnByValue).isNull() && label->size() == QSize(200, 200);
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(tileOf(viewer, QStringLiteral("Models3D/交通设施/model/门架.obj")));

    // The platform has no picture: its tile is there, empty.
    QWidget* platform = viewer.createModelTile(QStringLiteral("Models3D/交通设施/公交站台.fbx"));
    EXPECT_FALSE(platform->property("modelPath").isValid());
    EXPECT_TRUE(platform->findChildren<QWidget*>().isEmpty());
    delete platform;
}

// The built catalogue's road-marking tiles each show their marking: no two are alike, and the line
// markings show their lines as the names say (one or two, solid or broken, white or yellow),
// read off the picture's columns.
TEST(ModelLibraryMarkingTiles, EachMarkingsTileShowsItsMarking)
{
    const QString folder = QStringLiteral(KOVA_MODELS3D_DIR "/交通标线/pic/");
    QMap<QString, QImage> tiles;
    for (auto it = ghMarkingModelRanks.cbegin(); it != ghMarkingModelRanks.cend(); ++it) {
        if (!it.key().startsWith(QStringLiteral("Models3D/交通标线/")))
            continue;
        const QString name = QFileInfo(it.key()).completeBaseName();
        const QImage tile(folder + name + QStringLiteral(".jpg"));
        ASSERT_FALSE(tile.isNull()) << name.toStdString();
        EXPECT_EQ(tile.size(), QSize(200, 200)) << name.toStdString();
        for (auto seen = tiles.cbegin(); seen != tiles.cend(); ++seen)
            EXPECT_NE(tile, seen.value()) << name.toStdString() << " looks like " << seen.key().toStdString();
        tiles.insert(name, tile);
    }
    ASSERT_EQ(tiles.size(), 12);

    struct Line
    {
        const char* name;
        int lines;     // runs of painted columns
        int solid;     // of them, painted from end to end
        bool yellow;
    };
    const Line cases[] = {
        {"单实线", 1, 1, false}, {"单虚线", 1, 0, false}, {"双实线", 2, 2, false},
        {"单实线+虚线", 2, 1, false}, {"单黄线", 1, 1, true}, {"双黄线", 2, 2, true},
    };
    for (const Line& c : cases) {
        const QImage tile = tiles.value(QString::fromUtf8(c.name));
        ASSERT_FALSE(tile.isNull()) << c.name;
        int lines = 0;
        int solid = 0;
        bool yellow = false;
        bool inLine = false;
        double lineCover = 0;
        for (int x = 0; x <= tile.width(); ++x) {
            int painted = 0;
            for (int y = 0; x < tile.width() && y < tile.height(); ++y) {
                const QColor p = tile.pixelColor(x, y);
                if (p.lightnessF() > 0.45) {
                    ++painted;
                    yellow |= p.blueF() < 0.5 * p.redF();
                }
            }
            const double cover = double(painted) / tile.height();
            if (cover > 0.3) {
                lines += inLine ? 0 : 1;
                inLine = true;
                lineCover = std::max(lineCover, cover);
            } else if (inLine) {
                inLine = false;
                solid += lineCover > 0.9 ? 1 : 0;
                lineCover = 0;
            }
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(solid, c.solid) << c.name;
        EXPECT_EQ(yellow, c.yellow) << c.name;
    }
}

TEST_F(ModelLibrary, AClickSelectsOneTileAndDragsItsPathControlClickOnlySelects)
{
    RecordingViewer viewer;
    QWidget* lamp = tileOf(viewer, QStringLiteral("Models3D/交通设施/路灯.obj"));
    QWidget* gantry = tileOf(viewer, QStringLiteral("Models3D/交通设施/model/门架.obj"));
    ASSERT_TRUE(lamp && gantry);
    const auto checked = [](QWidget* tile) { return tile->findChild<QCheckBox*>()->isChecked(); };

    press(viewer, gantry, Qt::ControlModifier);
    EXPECT_TRUE(checked(gantry));
    EXPECT_TRUE(viewer.dragged.isEmpty()) << "Ctrl+click starts no drag";
    EXPECT_FALSE(gantry->styleSheet().isEmpty());

    press(viewer, lamp, Qt::NoModifier);
    EXPECT_EQ(viewer.dragged, QStringList{QStringLiteral("Models3D/交通设施/路灯.obj")});
    EXPECT_TRUE(checked(lamp));
    EXPECT_FALSE(checked(gantry)) << "one tile selected at a time";
    EXPECT_TRUE(gantry->styleSheet().isEmpty());

    // Ctrl with another modifier is a plain click.
    press(viewer, gantry, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer.dragged.size(), 2);
}

} // namespace model_library_test
