// Road-surface images in the 3D view, drawn for real: an image assigned to one link shows on that
// link and not on its neighbours and goes with its removal, stored with the network; a road
// class's image chosen in the settings dialog covers that class's links as soon as the dialog is
// confirmed with the view shown; an image assigned to a pedestrian area; and the models of a model
// row standing along their lane at the row's spacing. The features editors of a lane and of a
// pedestrian area opened by picks in the link-face mode, their images chosen through the dialog
// service, drawn, stored and shown again by the next pick.
#include <cmath>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include "EditRoad3D.h"
#include "EditorDialogs3D.h"
#include "FileHelper.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "NetInterface.h"
#include "RoadTextures3D.h"
#include "TGraphicsRectItem.h"
#include "View3DFrames.h"
#include "editPersonSurface3D.h"
#include "setup3Dinterface.h"

namespace view3d_textures_test {

using namespace view3d_test;

// The stand-in images' colours (tools/gen_models3d.py) as the textured surfaces show them.
const QString kRed = QStringLiteral("Models3d/材质纹理/道路贴图/红色路面.bmp");
const QString kBlue = QStringLiteral("Models3D/材质纹理/道路贴图/蓝色路面.bmp"); // any case of the folder
const QString kYellow = QStringLiteral("Models3d/材质纹理/其他贴图/黄色铺装.bmp");
const QVector3D kRedColour = QVector3D(190, 45, 40) / 255.0f;
const QVector3D kBlueColour = QVector3D(40, 70, 190) / 255.0f;
const QVector3D kYellowColour = QVector3D(215, 190, 45) / 255.0f;

class View3DTextures : public View3DFixture
{
protected:
    // The device pixels of a link's lanes' centre lines (clear of the lane lines) that the frame
    // shows, away from its edge.
    QList<QPoint> centrePixels(MyopenglWidget& v, ILink* link)
    {
        const float f = net().getKovaPtr();
        QList<QPoint> pixels;
        for (ILane* lane : link->lanes()) {
            const QList<QVector3D> line = lane->centerBreakPoint3Ds();
            for (int k = 0; k + 1 < line.size(); ++k)
                for (int step = 0; step < 20; ++step) {
                    const QVector3D p = line.at(k) + (line.at(k + 1) - line.at(k)) * (step / 20.0f);
                    const QPointF at = v.worldToScreen(QVector3D(p.x() / f, p.z() / f + 0.004f, p.y() / f));
                    if (at.x() > 3 && at.y() > 3 && at.x() < v.width() - 4 && at.y() < v.height() - 4)
                        pixels << at.toPoint();
                }
        }
        return pixels;
    }
    // Share of those pixels (3 x 3 around each) near the colour.
    static double shareOn(const QImage& image, const QList<QPoint>& pixels, const QVector3D& colour)
    {
        int near = 0, all = 0;
        for (const QPoint& p : pixels)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx, ++all)
                    if ((rgb(image.pixel(p + QPoint(dx, dy))) - colour).length() <= 0.1f)
                        ++near;
        return all ? double(near) / all : 0;
    }
    // Share of those pixels (3 x 3 around each) showing an image of the colour.
    static double imageOn(const QImage& image, const QList<QPoint>& pixels, const QVector3D& colour)
    {
        int near = 0, all = 0;
        for (const QPoint& p : pixels)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx, ++all)
                    if (showsImageColour(rgb(image.pixel(p + QPoint(dx, dy))), colour))
                        ++near;
        return all ? double(near) / all : 0;
    }
    // Two links of the crossroads the frame shows, whose lanes lie at least 6 pixels apart (not
    // the two directions of one road).
    QPair<ILink*, ILink*> twoShownLinks(MyopenglWidget& v)
    {
        QList<ILink*> shown;
        for (ILink* link : gpKovaInterface->netInterface()->links())
            if (centrePixels(v, link).size() >= 8)
                shown << link;
        const auto apart = [&](ILink* a, ILink* b) {
            for (const QPoint& p : centrePixels(v, a))
                for (const QPoint& q : centrePixels(v, b))
                    if ((p - q).manhattanLength() < 6)
                        return false;
            return true;
        };
        for (ILink* second : shown)
            if (second != shown.first() && apart(shown.first(), second))
                return qMakePair(shown.first(), second);
        ADD_FAILURE() << "no two links apart in the frame";
        return qMakePair<ILink*, ILink*>(nullptr, nullptr);
    }
    // A pedestrian area of 40 x 40 scene pixels beside the roads' middle, set up in the view.
    TGraphicsRectItem* addPedestrianArea()
    {
        const RoadScene3D& roads = view().roadScene();
        const float f = net().getKovaPtr();
        const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                             double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
        auto* area = new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(40, 40)));
        area->setPosition(middle + QPointF(-45, 45), UnitOfMeasure::Default);
        area->setRegionColor(QColor(40, 200, 200));
        gpScene->mlRectRegion.append(area);
        gpScene->scene()->addItem(area);
        view().reloadScene();
        return area;
    }
};

TEST_F(View3DTextures, AnImageOfOneLinkShowsOnItAloneGoesWithItsRemovalAndIsStored)
{
    MyopenglWidget& v = view();
    const auto shown = twoShownLinks(v);
    ILink *link = shown.first, *neighbour = shown.second;
    ASSERT_TRUE(link && neighbour);
    const QList<QPoint> onLink = centrePixels(v, link), onNeighbour = centrePixels(v, neighbour);
    EXPECT_LT(imageOn(frame(), onLink, kRedColour), 0.05) << "plain before";

    tKovaRI3droadTexture entry;
    entry.id = int(link->id());
    entry.type = QStringLiteral("Link");
    entry.path = kRed;
    v.Loadroad3Dtexture(entry, true);
    ASSERT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_EQ(net().state().roadTextures.first().path, kRed);
    EXPECT_EQ(v.roadTextures().objectTexturePath(QStringLiteral("Link"), link->id()), kRed);
    QImage image = frame();
    EXPECT_GT(imageOn(image, onLink, kRedColour), 0.6) << "the link shows its image";
    EXPECT_LT(imageOn(image, onNeighbour, kRedColour), 0.05) << "its neighbour keeps its colour";

    // Stored with the network and drawn again by the next set-up.
    ASSERT_TRUE(save());
    net().state().roadTextures.clear();
    reload();
    ASSERT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_EQ(net().state().roadTextures.first().id, entry.id);
    EXPECT_EQ(net().state().roadTextures.first().type, entry.type);
    EXPECT_EQ(net().state().roadTextures.first().path, kRed);
    v.reloadScene();
    EXPECT_GT(imageOn(frame(), onLink, kRedColour), 0.6) << "after reopening";

    // Removed: the plain road colour comes back and the entry leaves the network.
    v.Loadroad3Dtexture(entry, false);
    EXPECT_TRUE(net().state().roadTextures.isEmpty());
    image = frame();
    EXPECT_LT(imageOn(image, onLink, kRedColour), 0.05);
    EXPECT_GT(shareOn(image, onLink, RoadSceneBuilder::roadColour()) +
                  shareOn(image, onLink, RoadSceneBuilder::markingColour()),
              0.6);
    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("Road3DTexture")), 0);
}

TEST_F(View3DTextures, AnImageThatDoesNotLoadLeavesThePlainColourAndStillStoresTheEntry)
{
    MyopenglWidget& v = view();
    ILink* link = twoShownLinks(v).first;
    ASSERT_TRUE(link);
    const QList<QPoint> onLink = centrePixels(v, link);
    const double plain = shareOn(frame(), onLink, RoadSceneBuilder::roadColour());
    v.calculateLoadroad3Dtexture({int(link->id()), QStringLiteral("Link"), QStringLiteral("Models3d/no/such.bmp")},
                                 true);
    EXPECT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_NEAR(shareOn(frame(), onLink, RoadSceneBuilder::roadColour()), plain, 0.02);
    // An entry of a kind or id no surface carries changes nothing drawn.
    v.calculateLoadroad3Dtexture({int(link->id()), QStringLiteral("Connector"), kRed}, true);
    v.calculateLoadroad3Dtexture({999999, QStringLiteral("Link"), kRed}, true);
    EXPECT_EQ(net().state().roadTextures.size(), 3);
    EXPECT_LT(imageOn(frame(), onLink, kRedColour), 0.05);
}

// The class image is chosen through the dialog's "选择" button, as a user does, and confirmed
// while the docked view is shown: every link of that class shows it at once, connectors keep theirs.
TEST_F(View3DTextures, AClassImageChosenInTheSettingsCoversItsLinksWhenConfirmed)
{
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    window->setCentralWidget(new QWidget);
    window->resize(800, 600);
    window->show();
    mPlugin->switchAction()->trigger();
    MyopenglWidget* v = mPlugin->view();
    ASSERT_TRUE(v);
    v->grabFramebuffer();
    v->camera().setDistance(v->camera().distance() * std::pow(0.9f, 14.0f));
    v->camera().orbit(0, -180);
    ILink* link = twoShownLinks(*v).first;
    ASSERT_TRUE(link);
    const int roadClass = RoadSceneBuilder::roadClassOf(link->linkType());
    const QList<QPoint> onLink = centrePixels(*v, link);
    EXPECT_LT(imageOn(v->grabFramebuffer(), onLink, kBlueColour), 0.05);

    setup3Dinterface* dialog = mPlugin->settingsDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->textureChoosers().size(), 24);
    editors3d_test::EditorDialogs3D dialogs;
    dialogs.answerPath = FileHelper::models3dDir() + QStringLiteral("/材质纹理/道路贴图/蓝色路面.bmp");
    dialog->textureChoosers().at(roadClass - 1)->click();
    const QString relative = QStringLiteral("Models3d/材质纹理/道路贴图/蓝色路面.bmp");
    EXPECT_EQ(dialog->textureFields().at(roadClass - 1)->text(), relative);
    dialog->pushButton->click();
    EXPECT_EQ(net().state().linkParameters.at(roadClass - 1).texturePath, relative);
    EXPECT_TRUE(v->roadTextures().hasClassTexture(QStringLiteral("Link"), roadClass));
    // The connector class keeps its built-in asphalt, which loads.
    EXPECT_EQ(net().state().connectorParameters.at(roadClass - 1).texturePath,
              QStringLiteral(":/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg"));
    EXPECT_TRUE(v->roadTextures().hasClassTexture(QStringLiteral("Connector"), roadClass));
    const QImage image = v->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(imageOn(image, onLink, kBlueColour), 0.6) << "applied at once";
    for (ILink* other : gpKovaInterface->netInterface()->links())
        if (RoadSceneBuilder::roadClassOf(other->linkType()) == roadClass && centrePixels(*v, other).size() >= 8)
            EXPECT_GT(imageOn(image, centrePixels(*v, other), kBlueColour), 0.6) << "link " << other->id();
    // An object's own image wins over its class's.
    v->Loadroad3Dtexture({int(link->id()), QStringLiteral("Link"), kRed}, true);
    EXPECT_GT(imageOn(v->grabFramebuffer().convertToFormat(QImage::Format_RGB32), onLink, kRedColour), 0.6);
    window->hide();
}

TEST_F(View3DTextures, APedestrianAreaTakesItsOwnImageAndItsKindsImage)
{
    addPedestrianArea();
    ASSERT_EQ(view().pedestrianSurfaces().size(), 1);
    const long id = view().pedestrianSurfaces().first().regionId;
    EXPECT_EQ(imageShare(frame(), kYellowColour), 0);

    view().Loadroad3Dtexture({int(id), QStringLiteral("PedAres"), kYellow}, true);
    const double own = imageShare(frame(), kYellowColour);
    EXPECT_GT(own, 0.005);
    view().Loadroad3Dtexture({int(id), QStringLiteral("PedAres"), kYellow}, false);
    EXPECT_EQ(imageShare(frame(), kYellowColour), 0);
    EXPECT_TRUE(net().state().roadTextures.isEmpty());
    // The walkable areas' image of the pedestrian settings, and its switch.
    net().state().pedestrians.textures[0] = kYellow;
    view().LoadPerTexture(net().state().pedestrians);
    EXPECT_NEAR(imageShare(frame(), kYellowColour), own, own * 0.2);
    net().state().pedestrians.pedestrianAreas = false;
    EXPECT_EQ(imageShare(frame(), kYellowColour), 0);

    // Through the area's features editor: its image and markers along its outline.
    net().state().pedestrians.pedestrianAreas = true;
    net().state().pedestrians.textures[0].clear();
    view().LoadPerTexture(net().state().pedestrians);
    editPersonSurface3D editor(&net());
    view().connectPedestrianAreaEditor(&editor);
    editor.setPedestrianAreas({{int(id), QString()}}, view().pedestrianAreaRecords());
    editor.findChild<QLineEdit*>(QStringLiteral("lineEdit_TextureFile"))->setText(kYellow);
    editor.findChild<QCheckBox*>(QStringLiteral("checkBox_LeftLine"))->setChecked(true);
    editor.findChild<QLineEdit*>(QStringLiteral("lineEdit_Model_Path"))
        ->setText(QStringLiteral("Models3D/_系统模型/点2.obj"));
    editor.findChild<QDoubleSpinBox*>(QStringLiteral("lineEdit_Model_Distance"))->setValue(10);
    for (const char* size : {"lineEdit_ModelLenght", "lineEdit_ModelWidth", "lineEdit_ModelHeight"})
        editor.findChild<QDoubleSpinBox*>(QLatin1String(size))->setValue(2);
    editor.applyChanges();
    ASSERT_EQ(net().state().modelSeries.size(), 1);
    EXPECT_EQ(view().fromModelInstances(net().state().modelSeries.first().id), 15) << "160 px of outline every 10";
    const QImage dressed = frame();
    EXPECT_NEAR(imageShare(dressed, kYellowColour), own, own * 0.3);
    EXPECT_GT(litShare(dressed, QVector3D(1, 0, 1), 0.12f), 0.0005);
}

// A model row along the centre line of a lane: cones every 20 scene units after 5 free at both
// ends, magenta markers of the stand-in models, placed at set-up from the stored row and handed
// over again by an editor.
TEST_F(View3DTextures, AModelRowStandsAlongItsLaneAtItsSpacing)
{
    MyopenglWidget& v = view();
    ILink* link = twoShownLinks(v).first;
    ASSERT_TRUE(link);
    ILane* lane = link->lanes().first();
    FromModelRow row;
    row.objectKey = QStringLiteral("LaneID_%1_1").arg(lane->id());
    row.modelPath = QStringLiteral("Models3D/_系统模型/点2.obj");
    row.kinds = {1};
    row.startDistance = 5;
    row.endDistance = 5;
    row.modelDistance = 20;
    row.scaleX = row.scaleY = row.scaleZ = 0.05f;
    v.loadFromModel(row);
    ASSERT_EQ(net().state().modelSeries.size(), 1);
    const FromModelRow stored = net().state().modelSeries.first();
    EXPECT_EQ(stored.id, 0);
    EXPECT_GT(stored.scale, 0) << "the size factor from the model's box";

    double length = 0;
    const QList<QVector3D> centre = lane->centerBreakPoint3Ds();
    for (int k = 0; k + 1 < centre.size(); ++k)
        length += double((centre.at(k + 1) - centre.at(k)).length());
    const int expected = int((length - 10) / 20) + 1;
    EXPECT_EQ(v.fromModelInstances(stored.id), expected);
    const QImage image = frame();
    const QVector3D magenta(1, 0, 1);
    EXPECT_GT(litShare(image, magenta, 0.12f), 0.0005) << "the markers show";

    // Stored and placed again after reopening; another spacing places another count.
    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("FromModel")), 1);
    reload();
    v.reloadScene();
    EXPECT_EQ(v.fromModelInstances(stored.id), expected);
    FromModelRow changed = net().state().modelSeries.first();
    changed.modelDistance = 10;
    v.loadFromModel(changed);
    ASSERT_EQ(net().state().modelSeries.size(), 1) << "handed over again: replaced in place";
    EXPECT_EQ(v.fromModelInstances(stored.id), int((length - 10) / 10) + 1);
    v.removeFromModel(stored.id);
    EXPECT_TRUE(net().state().modelSeries.isEmpty());
    EXPECT_EQ(v.fromModelInstances(stored.id), 0);
    EXPECT_LT(litShare(frame(), magenta, 0.12f), litShare(image, magenta, 0.12f) * 0.2);
}

// A row whose lane, connector or pedestrian area the network no longer holds is taken out when the
// view builds its scene, and a save no longer writes it; the other rows stay and are placed.
TEST_F(View3DTextures, ARowOfALaneTheNetworkNoLongerHoldsGoesAtTheSceneBuild)
{
    MyopenglWidget& v = view();
    ILane* lane = twoShownLinks(v).first->lanes().first();
    FromModelRow row;
    row.modelPath = QStringLiteral("Models3D/_系统模型/点2.obj");
    row.kinds = {1};
    row.modelDistance = 20;
    row.scaleX = row.scaleY = row.scaleZ = 0.05f;
    for (const QString& key : {QStringLiteral("LaneID_%1_1").arg(lane->id()), QStringLiteral("LaneID_987654_1"),
                               QStringLiteral("Connector_987654_0"), QStringLiteral("PedAresID_987654_0_0")}) {
        row.objectKey = key;
        net().addFromModel(row);
    }
    ASSERT_EQ(net().state().modelSeries.size(), 4);
    v.reloadScene();
    ASSERT_EQ(net().state().modelSeries.size(), 1);
    const FromModelRow kept = net().state().modelSeries.first();
    EXPECT_EQ(kept.objectKey, QStringLiteral("LaneID_%1_1").arg(lane->id()));
    EXPECT_GT(v.fromModelInstances(kept.id), 0);
    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("FromModel")), 1);
}

// A row handed to a view that has no context yet is stored without a size factor; the view's
// set-up takes it from the model, so its models show at the size of a handed-over row.
TEST_F(View3DTextures, ARowHandedOverBeforeTheFirstFrameTakesItsSizeAtSetUp)
{
    ILane* lane = gpKovaInterface->netInterface()->links().first()->lanes().first();
    FromModelRow row;
    row.objectKey = QStringLiteral("LaneID_%1_1").arg(lane->id());
    row.modelPath = QStringLiteral("Models3D/_系统模型/点2.obj");
    row.kinds = {1};
    row.modelDistance = 20;
    row.scaleX = row.scaleY = row.scaleZ = 0.05f;
    MyopenglWidget early;
    early.setVynNet(&net());
    early.loadFromModel(row);
    ASSERT_EQ(net().state().modelSeries.size(), 1);
    EXPECT_EQ(net().state().modelSeries.first().scale, 0);
    const QImage before = frame(); // the fixture's view: set up with the stored row
    const int id = net().state().modelSeries.first().id;
    EXPECT_GT(view().fromModelInstances(id), 0);
    const double shown = litShare(before, QVector3D(1, 0, 1), 0.12f);
    EXPECT_GT(shown, 0.0005);
    view().loadFromModel(net().state().modelSeries.first()); // handed over again: the factor is set
    EXPECT_GT(net().state().modelSeries.first().scale, 0);
    EXPECT_NEAR(litShare(frame(), QVector3D(1, 0, 1), 0.12f), shown, shown * 0.1) << "the same size";
}

// The link 3D features editor confirmed on a lane of the view: its image on the lane's link, a
// row of markers along the lane, the link's lane lines off; confirmed again without them, all go.
TEST_F(View3DTextures, TheLinkFeaturesEditorDressesItsLaneInTheView)
{
    MyopenglWidget& v = view();
    ILink* link = twoShownLinks(v).first;
    ASSERT_TRUE(link);
    ILane* lane = link->lanes().first();
    const QList<QPoint> onLink = centrePixels(v, link);
    const QImage before = frame();
    const double lines = share(before, RoadSceneBuilder::markingColour(), QRect(), 0.1f);
    // The link's dashed lane lines may be too thin to reach a pixel seen at a grazing angle: the
    // view's own road scene tells whether they are drawn.
    const int markings = v.roadScene().shownMarkings().size();

    EditRoad3D editor(&net());
    v.connectRoadEditor(&editor);
    editor.setRoadElement(lane, nullptr, kRed);
    editor.findChild<QCheckBox*>(QStringLiteral("checkBox_CenterLine"))->setChecked(true);
    editor.findChild<QLineEdit*>(QStringLiteral("lineEdit_centerModel_Path"))
        ->setText(QStringLiteral("Models3D/_系统模型/点2.obj"));
    for (const char* size : {"lineEdit_centerModelLenght", "lineEdit_centerModelWidth", "lineEdit_centerModelHeight"})
        editor.findChild<QDoubleSpinBox*>(QLatin1String(size))->setValue(1.5); // metres
    editor.findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(false);
    editor.applyChanges();
    ASSERT_EQ(net().state().modelSeries.size(), 1);
    const int rowId = net().state().modelSeries.first().id;
    EXPECT_GT(v.fromModelInstances(rowId), 0);
    const QImage dressed = frame();
    EXPECT_GT(imageOn(dressed, onLink, kRedColour), 0.4) << "the link's image";
    EXPECT_GT(litShare(dressed, QVector3D(1, 0, 1), 0.12f), 0.0002) << "the lane's markers";
    EXPECT_EQ(net().state().linksWithoutLaneLines, QList<int>{int(link->id())});
    EXPECT_LE(share(dressed, RoadSceneBuilder::markingColour(), QRect(), 0.1f), lines);
    EXPECT_LT(v.roadScene().shownMarkings().size(), markings) << "fewer lane lines";
    const int withoutLaneLines = v.roadScene().shownMarkings().size();
    v.reloadScene(); // built again from the 3D net's list: the switched lines stay off
    EXPECT_EQ(v.roadScene().shownMarkings().size(), withoutLaneLines);

    EditRoad3D undo(&net());
    v.connectRoadEditor(&undo);
    undo.setRoadElement(lane, nullptr, QString());
    undo.findChild<QCheckBox*>(QStringLiteral("checkBox_CenterLine"))->setChecked(false);
    undo.findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(true);
    undo.applyChanges();
    EXPECT_TRUE(net().state().modelSeries.isEmpty());
    EXPECT_TRUE(net().state().roadTextures.isEmpty());
    const QImage plain = frame();
    EXPECT_LT(imageOn(plain, onLink, kRedColour), 0.05);
    EXPECT_NEAR(share(plain, RoadSceneBuilder::markingColour(), QRect(), 0.1f), lines, lines * 0.05);
    EXPECT_EQ(v.roadScene().shownMarkings().size(), markings);
}

// The image chooser of a features editor answered through the dialog service, then "确认".
void chooseImageAndConfirm(QWidget& editor, const QString& underModels)
{
    editors3d_test::EditorDialogs3D dialogs;
    dialogs.answerPath = FileHelper::models3dDir() + underModels;
    editor.findChild<QPushButton*>(QStringLiteral("pushButton_TextureBrowse"))->click();
    editor.findChild<QPushButton*>(QStringLiteral("pushButton_on"))->click();
}

QString textureField(QWidget& editor)
{
    return editor.findChild<QLineEdit*>(QStringLiteral("lineEdit_TextureFile"))->text();
}

// A double click on a lane in the link-face mode opens that lane's features editor; the image
// chosen in it shows on the lane's link alone, is stored with the network, and the next pick of
// the lane after reopening shows its path in a new editor (the earlier one deleted).
TEST_F(View3DTextures, ALanePickedInTheLinkFaceModeOpensItsFeaturesEditor)
{
    MyopenglWidget& v = view();
    const auto shown = twoShownLinks(v);
    ILink *link = shown.first, *neighbour = shown.second;
    ASSERT_TRUE(link && neighbour);
    const QList<QPoint> onLink = centrePixels(v, link), onNeighbour = centrePixels(v, neighbour);
    ASSERT_FALSE(onLink.isEmpty());
    const QPoint pixel = onLink.at(onLink.size() / 2);

    doubleClick(v, pixel);
    EXPECT_FALSE(v.laneFeaturesEditor()) << "no editor outside the mode";
    v.select3DDomain();
    ASSERT_TRUE(v.domainMode());
    doubleClick(v, pixel);
    EditRoad3D* editor = v.laneFeaturesEditor();
    ASSERT_TRUE(editor);
    ILane* lane = nullptr;
    for (ILane* own : link->lanes())
        if (own->id() == v.pickedLaneId())
            lane = own;
    ASSERT_TRUE(lane) << "a lane of the link under one of its centre lines";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("lineEdit_ItemID"))->text(), QString::number(lane->id()));
    EXPECT_EQ(textureField(*editor), QString());
    EXPECT_EQ(editor->sideKey(1), QStringLiteral("LaneID_%1_1").arg(lane->id()));

    // The link editor's chooser keeps the file's absolute path.
    const QString chosen =
        QDir::cleanPath(FileHelper::models3dDir() + QStringLiteral("/材质纹理/道路贴图/红色路面.bmp"));
    chooseImageAndConfirm(*editor, QStringLiteral("/材质纹理/道路贴图/红色路面.bmp"));
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_EQ(net().state().roadTextures.first().id, int(link->id()));
    EXPECT_EQ(net().state().roadTextures.first().type, QStringLiteral("Link"));
    EXPECT_EQ(net().state().roadTextures.first().path, chosen);
    QImage image = frame();
    EXPECT_GT(imageOn(image, onLink, kRedColour), 0.6) << "the lane's link shows the image";
    EXPECT_LT(imageOn(image, onNeighbour, kRedColour), 0.05);

    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("Road3DTexture")), 1);
    net().state().roadTextures.clear();
    reload();
    v.reloadScene();
    ASSERT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_EQ(net().state().roadTextures.first().path, chosen);
    EXPECT_GT(imageOn(frame(), onLink, kRedColour), 0.6) << "after reopening";

    const QPointer<EditRoad3D> first(editor);
    doubleClick(v, pixel);
    EXPECT_TRUE(first.isNull()) << "the earlier pick's editor is deleted";
    ASSERT_TRUE(v.laneFeaturesEditor());
    EXPECT_EQ(textureField(*v.laneFeaturesEditor()), chosen);
    EXPECT_FALSE(v.pedestrianAreaFeaturesEditor());
}

// A link's image whose file is gone: the lane's editor still names the file, so the user sees
// which one is missing; confirming the editor as it stands takes the entry away (a missing file
// is no texture).
TEST_F(View3DTextures, ALinksMissingImageIsNamedInItsLanesEditor)
{
    MyopenglWidget& v = view();
    ILink* link = twoShownLinks(v).first;
    ASSERT_TRUE(link);
    const QList<QPoint> onLink = centrePixels(v, link);
    ASSERT_FALSE(onLink.isEmpty());
    const QString missing = QStringLiteral("Models3d/no/such.bmp");
    v.calculateLoadroad3Dtexture({int(link->id()), QStringLiteral("Link"), missing}, true);
    EXPECT_EQ(v.roadTextures().objectTexturePath(QStringLiteral("Link"), link->id()), missing);
    v.select3DDomain();
    doubleClick(v, onLink.at(onLink.size() / 2));
    EditRoad3D* editor = v.laneFeaturesEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(textureField(*editor), missing);
    editor->findChild<QPushButton*>(QStringLiteral("pushButton_on"))->click();
    EXPECT_TRUE(net().state().roadTextures.isEmpty());
    EXPECT_TRUE(v.roadTextures().objectTexturePath(QStringLiteral("Link"), link->id()).isEmpty());
}

// The same for a pedestrian area: its features editor opens from a pick of the area, and the
// image chosen in it covers the area, is stored and comes back with the next pick.
TEST_F(View3DTextures, APedestrianAreaPickedInTheLinkFaceModeOpensItsFeaturesEditor)
{
    const TGraphicsRectItem* area = addPedestrianArea();
    MyopenglWidget& v = view();
    const float f = net().getKovaPtr();
    ASSERT_EQ(v.pedestrianSurfaces().size(), 1);
    const long id = v.pedestrianSurfaces().first().regionId;
    const QPointF inside = area->sceneBoundingRect().center();
    const QPointF pixel = v.worldToScreen(QVector3D(float(inside.x()) / f, 0, float(inside.y()) / f));
    EXPECT_EQ(imageShare(frame(), kYellowColour), 0);

    v.select3DDomain();
    doubleClick(v, pixel);
    editPersonSurface3D* editor = v.pedestrianAreaFeaturesEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(v.pickedPedestrianAreas(), QList<int>{int(id)});
    EXPECT_TRUE(editor->isVisible());
    const QComboBox* areas = editor->findChild<QComboBox*>(QStringLiteral("comboBox"));
    ASSERT_EQ(areas->count(), 1);
    EXPECT_EQ(areas->itemText(0), QString::number(id));
    EXPECT_EQ(textureField(*editor), QString());

    chooseImageAndConfirm(*editor, QStringLiteral("/材质纹理/其他贴图/黄色铺装.bmp"));
    ASSERT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_EQ(net().state().roadTextures.first().id, int(id));
    EXPECT_EQ(net().state().roadTextures.first().type, QStringLiteral("PedAres"));
    EXPECT_EQ(net().state().roadTextures.first().path, kYellow);
    const double own = imageShare(frame(), kYellowColour);
    EXPECT_GT(own, 0.005) << "the area shows the image";

    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("Road3DTexture")), 1);
    net().state().roadTextures.clear();
    reload();
    v.reloadScene();
    ASSERT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_EQ(net().state().roadTextures.first().path, kYellow);
    EXPECT_NEAR(imageShare(frame(), kYellowColour), own, own * 0.2) << "after reopening";

    doubleClick(v, pixel);
    ASSERT_TRUE(v.pedestrianAreaFeaturesEditor());
    EXPECT_EQ(textureField(*v.pedestrianAreaFeaturesEditor()), kYellow);
}

// A connector picked in the link-face mode opens its own features editor (no lane line switch
// sent); its image goes into the network as the connector's.
TEST_F(View3DTextures, AConnectorPickedInTheLinkFaceModeOpensItsFeaturesEditor)
{
    MyopenglWidget& v = view();
    const float f = net().getKovaPtr();
    v.select3DDomain();
    IConnector* picked = nullptr;
    for (IConnector* connector : gpKovaInterface->netInterface()->connectors()) {
        if (connector->laneConnectors().isEmpty())
            continue;
        const QList<QPointF> centre = connector->laneConnectors().first()->centerBreakPoints();
        if (centre.isEmpty())
            continue;
        const QPointF middle = centre.at(centre.size() / 2);
        const QPointF pixel = v.worldToScreen(QVector3D(float(middle.x()) / f, 0, float(middle.y()) / f));
        if (!QRectF(0, 0, v.width(), v.height()).contains(pixel))
            continue;
        doubleClick(v, pixel);
        if (v.pickedConnectorId() == connector->id()) {
            picked = connector;
            break;
        }
    }
    ASSERT_TRUE(picked) << "a connector of the crossroads in the frame";
    EditRoad3D* editor = v.connectorFeaturesEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("lineEdit_ItemID"))->text(), QString::number(picked->id()));
    EXPECT_EQ(editor->sideKey(0), QStringLiteral("Connector_%1_0").arg(picked->id()));

    chooseImageAndConfirm(*editor, QStringLiteral("/材质纹理/道路贴图/红色路面.bmp"));
    ASSERT_EQ(net().state().roadTextures.size(), 1);
    EXPECT_EQ(net().state().roadTextures.first().id, int(picked->id()));
    EXPECT_EQ(net().state().roadTextures.first().type, QStringLiteral("Connector"));
    EXPECT_FALSE(v.roadTextures().objectTexturePath(QStringLiteral("Connector"), picked->id()).isEmpty());
    EXPECT_TRUE(net().state().linksWithoutLaneLines.isEmpty());
}

// A TIFF image (the toolkit reads it through Debian's image-formats plug-ins): the crosswalks'
// default image, white bars on dark asphalt, laid on a link shows its white; a TIFF path whose file
// is missing leaves the plain colour, as any image that does not load.
TEST_F(View3DTextures, ATiffImageDrawsAndAMissingOneLeavesThePlainColour)
{
    MyopenglWidget& v = view();
    ILink* link = twoShownLinks(v).first;
    ASSERT_TRUE(link);
    const QList<QPoint> onLink = centrePixels(v, link);
    const QVector3D white = QVector3D(235, 235, 235) / 255.0f;
    const QImage before = frame();
    const double plain = shareOn(before, onLink, RoadSceneBuilder::roadColour());
    const double plainWhite = imageOn(before, onLink, white); // the lane lines' share
    ASSERT_GT(plain, 0.3);
    struct Case
    {
        const char* path;
        bool drawn;
    };
    const Case cases[] = {
        {"Models3d/材质纹理/其他贴图/PedWalkWay6.tif", true},
        {"Models3d/材质纹理/其他贴图/no such image.tif", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        v.calculateLoadroad3Dtexture({int(link->id()), QStringLiteral("Link"), QString::fromUtf8(c.path)}, true);
        const QImage image = frame();
        if (c.drawn) {
            EXPECT_GT(imageOn(image, onLink, white), plainWhite + 0.15) << "its white bars";
            EXPECT_LT(shareOn(image, onLink, RoadSceneBuilder::roadColour()), plain * 0.5);
        } else {
            EXPECT_NEAR(imageOn(image, onLink, white), plainWhite, 0.02);
            EXPECT_NEAR(shareOn(image, onLink, RoadSceneBuilder::roadColour()), plain, 0.02);
        }
        v.calculateLoadroad3Dtexture({int(link->id()), QStringLiteral("Link"), QString::fromUtf8(c.path)}, false);
    }
}

} // namespace view3d_textures_test
