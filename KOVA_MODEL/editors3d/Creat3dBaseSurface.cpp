/*
 * Builds a form for a 3D surface and turns its values into a GBaseSurface. An opener first sets
 * the net, whose world factor the conversions use, then hands over the outline through setPolygon
 * or setTriangles, and then calls initForm, which shows the area of those stored triangles.
 * Confirmation goes to createSurface, directly or through createFromPolygon; it takes its geometry
 * from its arguments, not from the stored triangles. Three units meet here: scene pixels, world
 * units (pixels / k) and metres (pixels * s), with k from worldFactor and s from sceneScale.
 */
#include "Creat3dBaseSurface.h"

#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "EditorFrame3D.h"
#include "GBaseSurface.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "VynNet.h"

namespace {
// Shared by formText and setUpWindow, so the captions and the window go by the same form name.
const QString kCreat3dBaseSurfaceForm = QStringLiteral("baseSurface3DSetClass");
}

// Only lays out the widgets and wires the browse and cancel buttons; the fields get their values
// in initForm. The two paths are first proposals, replaced by whatever the form holds at each
// creation.
Creat3dBaseSurface::Creat3dBaseSurface(QWidget* parent)
    : QWidget(parent), mModelPath(QStringLiteral("Models3D/交通绿化/tree4.obj")),
      mTexturePath(QStringLiteral(":/KOVA_API_EXAMPLE/tupian/ground.jpg"))
{
    using namespace EditorFrame3D;
    const auto text = [](const char* t) { return formText(kCreat3dBaseSurfaceForm, t); };
    setUpWindow(this, kCreat3dBaseSurfaceForm, QStringLiteral("快速创建三维面域对象"), true, true);
    auto* layout = new QVBoxLayout(this);
    addTitle(layout, this, text("快速创建三维面域对象"));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* surfaceRow = new QGridLayout;
    mpId = lineEdit(panel, QStringLiteral("lineEdit_BaseSurfaceID"), true);
    mpArea = lineEdit(panel, QStringLiteral("lineEdit_BaseSurfaceArea"), true);
    mpName = lineEdit(panel, QStringLiteral("lineEdit_BaseSurfaceName"));
    // A cell is a caption with an optional widget: a unit such as m² comes without one, a browse
    // button with an empty caption.
    addRow(surfaceRow, 0, panel,
           {{text("面域编号"), mpId}, {text("面域面积"), mpArea}, {text("m²")}, {text("面域名称"), mpName}});
    panelLayout->addLayout(surfaceRow);

    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("tabWidget"));
    auto* modelTab = new QWidget(tabs);
    auto* grid = new QGridLayout(modelTab);
    mpModelPath = lineEdit(modelTab, QStringLiteral("lineEdit_ModelPath"));
    QPushButton* browseModel = browseButton(modelTab, QStringLiteral("pushButton_LoadModel"));
    mpModelName = lineEdit(modelTab, QStringLiteral("lineEdit_ModelName"));
    // The lower limit of 0.1 keeps the grid spacing above zero whatever is typed; length and width
    // below are bounded the same way, while height and elevation may be 0.
    mpSpacingX = doubleSpinBox(modelTab, QStringLiteral("lineEditModeldistance_X"), 0.1, 99.99, 0.1, 2);
    mpSpacingY = doubleSpinBox(modelTab, QStringLiteral("lineEditModeldistance_Y"), 0.1, 99.99, 0.1, 2);
    mpAngleX = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelAngle_X"), -360, 360, 1, 2);
    mpAngleY = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelAngle_Y"), -360, 360, 1, 2);
    mpAngleZ = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelAngle_Z"), -360, 360, 1, 2);
    mpLength = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelLength"), 0.1, 999.99, 0.1, 2);
    mpWidth = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelWidth"), 0.1, 999, 0.1, 2);
    mpHeight = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelHight"), 0, 999, 1, 2);
    mpElevation = doubleSpinBox(modelTab, QStringLiteral("areHight"), 0, 999, 0.1, 2);
    const QString m = text("m");
    addRow(grid, 0, modelTab, {{text("模型文件"), mpModelPath}, {QString(), browseModel}});
    addRow(grid, 1, modelTab, {{text("模型名称"), mpModelName}});
    addRow(grid, 2, modelTab,
           {{text("模型间距 X"), mpSpacingX}, {m}, {text("Y"), mpSpacingY}, {text("m                   ")}});
    addRow(grid, 4, modelTab, {{text("模型角度 X"), mpAngleX}, {text("Y"), mpAngleY}, {text("Z "), mpAngleZ}});
    addRow(grid, 5, modelTab,
           {{text("模型  长度"), mpLength}, {m}, {text("  宽度"), mpWidth}, {m}, {text(" 高度"), mpHeight}, {m}});
    addRow(grid, 6, modelTab, {{text("面域高程"), mpElevation}, {m}});
    tabs->addTab(modelTab, text("加载三维模型"));

    auto* textureTab = new QWidget(tabs);
    auto* textureGrid = new QGridLayout(textureTab);
    mpTexturePath = lineEdit(textureTab, QStringLiteral("lineEdit_TexTurePath"));
    QPushButton* browseTexture = browseButton(textureTab, QStringLiteral("pushButton_texttureon"));
    // Angle, length and width of the texture are free text without a spin box's range;
    // createSurface parses them with readNumber.
    mpTextureAngle = lineEdit(textureTab, QStringLiteral("lineEdit_TexTureAngle"));
    mpTextureLength = lineEdit(textureTab, QStringLiteral("lineEdit_TexTureLenght"));
    mpTextureWidth = lineEdit(textureTab, QStringLiteral("lineEdit_TexTureWidth"));
    textureGrid->addWidget(label(textureTab, text("贴图文件")), 0, 0);
    textureGrid->addWidget(mpTexturePath, 0, 1);
    textureGrid->addWidget(browseTexture, 0, 2);
    textureGrid->addWidget(label(textureTab, text("贴图角度")), 1, 0);
    textureGrid->addWidget(mpTextureAngle, 1, 1);
    textureGrid->addWidget(label(textureTab, text("贴图长度")), 2, 0);
    textureGrid->addWidget(mpTextureLength, 2, 1);
    textureGrid->addWidget(label(textureTab, text("贴图宽度")), 3, 0);
    textureGrid->addWidget(mpTextureWidth, 3, 1);
    tabs->addTab(textureTab, text("填充纹理"));
    tabs->setCurrentIndex(0);
    panelLayout->addWidget(tabs);
    layout->addWidget(panel);

    mpConfirm = actionButton(this, QStringLiteral("pushButton_on"), text("确认"));
    QPushButton* cancel = actionButton(this, QStringLiteral("pushButton_off"), text("取消"));
    layout->addLayout(confirmCancelRow(this, mpConfirm, cancel));
    connect(browseModel, &QPushButton::clicked, this, &Creat3dBaseSurface::browsing_Loadmodel);
    connect(browseTexture, &QPushButton::clicked, this, &Creat3dBaseSurface::browsing_LoadTexture);
    connect(cancel, &QPushButton::clicked, this, &Creat3dBaseSurface::closeWidget_);
    resize(562, 375);
}

// Scene y becomes world z and the height y stays 0, one point out for each point in. With k = 2
// the scene point (10, 6) becomes (5, 0, 3).
QList<QVector3D> Creat3dBaseSurface::worldPolygon(const QVector<QPointF>& polygon) const
{
    const float k = EditorFrame3D::worldFactor(mpNet);
    QList<QVector3D> out;
    for (const QPointF& p : polygon)
        out << QVector3D(float(p.x()) / k, 0, float(p.y()) / k);
    return out;
}

void Creat3dBaseSurface::setPolygon(const QVector<QPointF>& polygon)
{
    mTriangles = triangulatePolygon(worldPolygon(polygon));
    // Leads from world units to metres: times k gives pixels, times s gives metres. Needs the same
    // net as the triangles above, or the area shown is off.
    mAreaFactor = float(double(EditorFrame3D::worldFactor(mpNet)) * EditorFrame3D::sceneScale());
}

void Creat3dBaseSurface::setTriangles(const QList<QVector3D>& triangles, float areaFactor)
{
    mTriangles = triangles;
    mAreaFactor = areaFactor;
}

// Takes the points in threes and ignores an incomplete last triple; no triangles give 0. Only x
// and z count, so heights do not matter, and the absolute value makes the winding direction
// irrelevant. The factor enters squared because this is an area: corners (0, 0), (4, 0), (0, 3)
// have a cross product of 12, and a factor of 0.5 gives 12 * 0.25 / 2 = 1.5.
float Creat3dBaseSurface::trianglesArea() const
{
    const double f = mAreaFactor;
    double sum = 0;
    for (int i = 0; i + 2 < mTriangles.size(); i += 3) {
        const QVector3D &a = mTriangles.at(i), &b = mTriangles.at(i + 1), &c = mTriangles.at(i + 2);
        const double cross =
            (double(b.x()) - a.x()) * (double(c.z()) - a.z()) - (double(c.x()) - a.x()) * (double(b.z()) - a.z());
        sum += std::abs(cross) * f * f / 2;
    }
    return float(sum);
}

// Call it after setPolygon or setTriangles, since the area is computed here. Entries from an
// earlier showing are overwritten; only the two remembered paths carry over.
void Creat3dBaseSurface::initForm(bool* openFlag)
{
    using EditorFrame3D::formatNumber;
    if (openFlag)
        mpOpenFlag = openFlag;
    // The largest id in use plus one: ids are unique in the surface table.
    const int id = EditorFrame3D::proposeId(mpNet ? mpNet->surfaceIds() : QList<int>(), 1);
    // Name and model name are derived from the id: id 7 proposes "7" and "Model_7".
    mpId->setText(QString::number(id));
    mpName->setText(QString::number(id));
    mpArea->setText(formatNumber(trianglesArea()));
    mpSpacingX->setValue(10);
    mpSpacingY->setValue(10);
    mpModelPath->setText(mModelPath);
    for (QDoubleSpinBox* box : {mpLength, mpWidth, mpHeight})
        box->setValue(10);
    for (QDoubleSpinBox* box : {mpAngleX, mpAngleY, mpAngleZ})
        box->setValue(0);
    mpModelName->setText(QStringLiteral("Model_%1").arg(id));
    mpTexturePath->setText(mTexturePath);
    mpTextureAngle->setText(QStringLiteral("0"));
    mpTextureLength->setText(formatNumber(0.2));
    mpTextureWidth->setText(formatNumber(0.2));
    mpElevation->setValue(0);
    show();
}

// Only ever writes false; raising the flag is left to the opener. The pointer is kept afterwards,
// so the opener's bool must outlive this window's use of it.
void Creat3dBaseSurface::clearOpenFlag()
{
    if (mpOpenFlag)
        *mpOpenFlag = false;
}

void Creat3dBaseSurface::closeWidget_()
{
    clearOpenFlag();
    close();
}

// Triangulates the polygon given here afresh, so it need not be the one passed to setPolygon; the
// area stored with the surface is still the one in the form.
void Creat3dBaseSurface::createFromPolygon(const QVector<QPointF>& polygon)
{
    const QList<QVector3D> points = worldPolygon(polygon);
    createSurface(triangulatePolygon(points), points, EditorFrame3D::worldFactor(mpNet));
}

// Metres become world units by dividing by s and by the world factor: 10 m with s = 0.5 and a
// factor of 2 is 20 pixels, or 10 units. Spacing and elevation use the net's factor, the model's
// size uses the k passed in; createFromPolygon passes the net's, so there they agree. Triangles
// and polygon are stored as given and must describe the same outline.
GBaseSurface* Creat3dBaseSurface::createSurface(const QList<QVector3D>& triangles, const QList<QVector3D>& polygon,
                                                float k)
{
    using EditorFrame3D::readNumber;
    const double s = EditorFrame3D::sceneScale();
    const double netK = EditorFrame3D::worldFactor(mpNet);
    auto* surface = new GBaseSurface(mpNet);
    surface->objectId = EditorFrame3D::readId(mpId->text());
    surface->name = mpName->text();
    surface->faceArea = readNumber(mpArea->text());
    surface->distanceX = float(mpSpacingX->value() / netK / s);
    surface->distanceY = float(mpSpacingY->value() / netK / s);
    surface->triangles = triangles;
    surface->modelName = mpModelName->text();
    surface->areaHeight = float(mpElevation->value() / s / netK);
    surface->modelPath = mpModelPath->text();
    // Remembered only on creation: a file browsed for and then cancelled is dropped by the next
    // initForm.
    mModelPath = surface->modelPath;
    surface->modelLength = float(mpLength->value() / k / s);
    surface->modelWidth = float(mpWidth->value() / k / s);
    surface->modelHeight = float(mpHeight->value() / k / s);
    surface->angleX = float(mpAngleX->value());
    surface->angleY = float(mpAngleY->value());
    surface->angleZ = float(mpAngleZ->value());
    surface->texturePath = mpTexturePath->text();
    mTexturePath = surface->texturePath;
    surface->textureAngle = readNumber(mpTextureAngle->text());
    surface->textureLength = readNumber(mpTextureLength->text());
    surface->textureWidth = readNumber(mpTextureWidth->text());
    surface->cornerPoints = polygon;
    // Handles live in scene pixels, so the division by k is undone and world z is scene y again:
    // (5, 0, 3) with k = 2 goes back to (10, 6). They follow the order of the corners.
    for (const QVector3D& p : polygon) {
        auto* handle = new GVertex(double(p.x()) * k, double(p.z()) * k, true, surface);
        surface->vertices << handle;
    }
    // Uses the converted size and spacing, so it has to come after those assignments. The model's
    // angles are not passed, so turning the model does not change the grid.
    surface->centerPositions = gridPointsInPolygon(polygon, surface->modelLength, surface->modelWidth, k,
                                                   surface->distanceX, surface->distanceY);
    // An empty grid only brings a warning; the surface is still created, listed and returned.
    if (surface->centerPositions.isEmpty())
        KovaDialogService::instance()->warning(this, QStringLiteral("你好"),
                                               QStringLiteral("面域模型大小已超过面域大小模型无法显示"));
    if (mpNet)
        mpNet->addItem(surface);
    surface->adjust();
    // A run without a view or scene skips this, and the handles are then held in the surface's
    // list alone. qAsConst keeps the loop from detaching the Qt container.
    if (gpView && gpView->scene())
        for (GVertex* handle : qAsConst(surface->vertices))
            gpView->scene()->addItem(handle);
    clearOpenFlag();
    close();
    return surface;
}

// Works on the form's field only; mModelPath stays as it is until a surface is created.
void Creat3dBaseSurface::browsing_Loadmodel()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mpModelPath);
}

void Creat3dBaseSurface::browsing_LoadTexture()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/材质纹理/"), EditorFrame3D::textureFilter(), mpTexturePath);
}

// This and the two functions below forward to GBaseSurface, so the window and the surface share
// one implementation of the geometry; change it there.
QList<QVector3D> Creat3dBaseSurface::gridPointsInPolygon(const QList<QVector3D>& polygon, float length, float width,
                                                         float k, float spacingX, float spacingZ)
{
    return GBaseSurface::gridPointsInPolygon(polygon, length, width, k, spacingX, spacingZ);
}

bool Creat3dBaseSurface::isPointInPolygon(const QVector3D& point, const QList<QVector3D>& polygon)
{
    return GBaseSurface::isPointInPolygon(point, polygon);
}

QList<QVector3D> Creat3dBaseSurface::triangulatePolygon(const QList<QVector3D>& polygon)
{
    return GBaseSurface::triangulatePolygon(polygon);
}
