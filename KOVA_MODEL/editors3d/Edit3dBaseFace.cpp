/*
 * Edits the properties of an existing GBaseSurface: its name, the model repeated over it, the
 * texture and the elevation. setBaseSurface remembers the surface, shows its lengths in metres and
 * opens the window; saveBaseSurface writes the fields back into that same object and closes. Until
 * then the surface is untouched, so cancelling simply closes the window. Deletion is not done here
 * but requested through a signal carrying the surface's id. The network has to be set before a
 * surface is loaded, because the conversion between world units and metres depends on it.
 */
#include "Edit3dBaseFace.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "GBaseSurface.h"
#include "VynNet.h"

namespace {
const QString kEdit3dBaseFaceForm = QStringLiteral("Edit3dBaseFaceClass");
}

Edit3dBaseFace::Edit3dBaseFace(QWidget* parent) : QMainWindow(parent)
{
    using namespace EditorFrame3D;
    const auto text = [](const char* t) { return formText(kEdit3dBaseFaceForm, t); };
    QVBoxLayout* layout = setUpMainWindow(this, kEdit3dBaseFaceForm, QStringLiteral("三维面域对象编辑"), true, true);
    QWidget* central = centralWidget();
    addTitle(layout, central, text("三维面域对象编辑"));
    layout->setStretch(0, 2); // banner, spacer, content, spacer, buttons: 2, 1, 80, 1, 2
    layout->addStretch(1);

    auto* panel = new QFrame(central);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* surfaceRow = new QGridLayout;
    // Id and area are there for information: saveBaseSurface writes neither back, though the
    // delete button reads the id from this field.
    mpId = lineEdit(panel, QStringLiteral("lineEdit_BaseSurfaceID"), true);
    mpArea = lineEdit(panel, QStringLiteral("lineEdit_BaseSurfaceArea"), true);
    mpName = lineEdit(panel, QStringLiteral("lineEdit_BaseSurfaceName"));
    addRow(surfaceRow, 0, panel,
           {{text("面域编号"), mpId}, {text("面域面积"), mpArea}, {text("㎡")}, {text("面域名称"), mpName}});
    panelLayout->addLayout(surfaceRow);

    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("tabWidget"));
    auto* modelTab = new QWidget(tabs);
    auto* grid = new QGridLayout(modelTab);
    mpModelPath = lineEdit(modelTab, QStringLiteral("lineEdit_ModelPath"));
    QPushButton* browseModel = browseButton(modelTab, QStringLiteral("pushButton"));
    mpModelName = lineEdit(modelTab, QStringLiteral("lineEdit_ModelName"));
    // Spin boxes hold a value to their range and round it to two decimals, so a spacing of 0.126 m
    // is shown, and saved again, as 0.13. The lower limit 0 applies to spacings, sizes and
    // elevation; only angles may be negative.
    mpSpacingX = doubleSpinBox(modelTab, QStringLiteral("lineEditModeldistance_X"), 0, 99.99, 0.1, 2);
    mpSpacingY = doubleSpinBox(modelTab, QStringLiteral("lineEditModeldistance_Y"), 0, 99.99, 0.1, 2);
    mpAngleX = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelAngle_X"), -360, 360, 1, 2);
    mpAngleY = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelAngle_Y"), -360, 360, 1, 2);
    mpAngleZ = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelAngle_Z"), -360, 360, 1, 2);
    mpLength = doubleSpinBox(modelTab, QStringLiteral("llineEdit_ModelLength"), 0, 999.99, 0.1, 2);
    mpWidth = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelWidth"), 0, 999.99, 0.1, 2);
    mpHeight = doubleSpinBox(modelTab, QStringLiteral("lineEdit_ModelHight"), 0, 999.99, 0.1, 2);
    mpElevation = doubleSpinBox(modelTab, QStringLiteral("areHeight"), 0, 999, 0.1, 2);
    const QString m = text("m");
    addRow(grid, 0, modelTab, {{text("模型文件  "), browseModel}, {QString(), mpModelPath}});
    addRow(grid, 1, modelTab, {{text("模型名称  "), mpModelName}});
    addRow(grid, 2, modelTab,
           {{text("模型间距 X"), mpSpacingX}, {m}, {text("   Y"), mpSpacingY}, {text("m                       ")}});
    addRow(grid, 3, modelTab, {{text("模型角度 X"), mpAngleX}, {text("  Y"), mpAngleY}, {text("  Z"), mpAngleZ}});
    addRow(grid, 4, modelTab,
           {{text("模型 长度 "), mpLength}, {m}, {text("宽度"), mpWidth}, {m}, {text(" 高度"), mpHeight}, {m}});
    addRow(grid, 5, modelTab, {{text("面域高程"), mpElevation}, {m}});
    tabs->addTab(modelTab, text("加载三维模型"));
    // The second tab holds nothing but the texture path. Both tabs edit the same surface and are
    // saved together, whichever one is in front.
    auto* textureTab = new QWidget(tabs);
    auto* textureGrid = new QGridLayout(textureTab);
    mpTexturePath = lineEdit(textureTab, QStringLiteral("lineEdit_TexTurePath"));
    QPushButton* browseTexture = browseButton(textureTab, QStringLiteral("pushButton_texttureon"));
    textureGrid->addWidget(label(textureTab, text("贴图文件")), 0, 0);
    textureGrid->addWidget(mpTexturePath, 0, 1);
    textureGrid->addWidget(browseTexture, 0, 2);
    tabs->addTab(textureTab, text("填充纹理"));
    tabs->setCurrentIndex(0);
    panelLayout->addWidget(tabs);
    layout->addWidget(panel, 80);
    layout->addStretch(1);

    mpConfirm = actionButton(central, QStringLiteral("pushButton_on"), text("确认"));
    mpDelete = actionButton(central, QStringLiteral("pushButton_del"), text("删除"));
    QPushButton* cancel = actionButton(central, QStringLiteral("pushButton_off"), text("取消"));
    auto* buttons = new QHBoxLayout;
    // Three empty labels take up the left part of the row, so the buttons sit towards the right.
    for (int k = 0; k < 3; ++k)
        buttons->addWidget(new QLabel(central));
    buttons->addLayout(confirmCancelRow(central, mpConfirm, cancel, mpDelete));
    layout->addLayout(buttons, 2);
    connect(mpConfirm, &QPushButton::clicked, this, &Edit3dBaseFace::saveBaseSurface);
    // Goes straight to close(); no field has been written to the surface yet, so there is nothing
    // to undo.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // The click only reports the id. The surface is neither removed nor released here, and the
    // window stays open unless the receiver closes it.
    connect(mpDelete, &QPushButton::clicked, this,
            [this] { emit delBaseFaceSignal(EditorFrame3D::readId(mpId->text())); });
    connect(browseTexture, &QPushButton::clicked, this, &Edit3dBaseFace::browseTextureFile);
    connect(browseModel, &QPushButton::clicked, this, &Edit3dBaseFace::browseModelFile);
    resize(575, 437);
}

// Passing null detaches the window: the fields and the visibility stay as they are, and a later
// confirm writes nothing and just closes.
void Edit3dBaseFace::setBaseSurface(GBaseSurface* surface)
{
    mpSurface = surface;
    if (!surface)
        return;
    const double f = EditorFrame3D::sceneScale() * EditorFrame3D::worldFactor(mpNet); // metres per world unit
    mpId->setText(QString::number(surface->objectId));
    mpName->setText(surface->name);
    // Shown as stored, without the factor f, which applies to lengths and not to areas.
    mpArea->setText(EditorFrame3D::formatNumber(surface->faceArea));
    mpModelName->setText(surface->modelName);
    mpModelPath->setText(surface->modelPath);
    // Lengths are multiplied by f on the way in and divided by the same s and k on the way out.
    // With f = 2, a stored 1.5 is shown as 3 m and saved as 1.5 again.
    mpSpacingX->setValue(surface->distanceX * f);
    mpSpacingY->setValue(surface->distanceY * f);
    mpLength->setValue(surface->modelLength * f);
    mpWidth->setValue(surface->modelWidth * f);
    mpHeight->setValue(surface->modelHeight * f);
    // Angles are in degrees on both sides and pass through without a factor.
    mpAngleX->setValue(surface->angleX);
    mpAngleY->setValue(surface->angleY);
    mpAngleZ->setValue(surface->angleZ);
    mpTexturePath->setText(surface->texturePath);
    mpElevation->setValue(surface->areaHeight * f);
    show();
}

// Changes the surface in place and emits no signal of its own, so whoever draws the surface has to
// pick up the new values from the object.
void Edit3dBaseFace::saveBaseSurface()
{
    if (mpSurface) {
        const double s = EditorFrame3D::sceneScale();
        const double k = EditorFrame3D::worldFactor(mpNet);
        // Converts metres to world units, the inverse of the factor in setBaseSurface. Any further
        // length field needs this on saving and the factor on loading, or its value would drift
        // with every edit.
        const auto world = [s, k](const QDoubleSpinBox* box) { return float(box->value() / s / k); };
        // Both paths are stored as they stand in their fields; no suffix or existence check is
        // made here.
        mpSurface->modelPath = mpModelPath->text();
        mpSurface->distanceX = world(mpSpacingX);
        mpSurface->distanceY = world(mpSpacingY);
        mpSurface->modelLength = world(mpLength);
        mpSurface->modelWidth = world(mpWidth);
        mpSurface->modelHeight = world(mpHeight);
        mpSurface->angleX = float(mpAngleX->value());
        mpSurface->angleY = float(mpAngleY->value());
        mpSurface->angleZ = float(mpAngleZ->value());
        mpSurface->texturePath = mpTexturePath->text();
        mpSurface->modelName = mpModelName->text();
        mpSurface->name = mpName->text();
        mpSurface->areaHeight = world(mpElevation);
    }
    close();
}

void Edit3dBaseFace::browseModelFile()
{
    // The dialog is given the model field as its target, so the choice can still be dropped with
    // cancel; the surface receives it in saveBaseSurface.
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mpModelPath);
}

void Edit3dBaseFace::browseTextureFile()
{
    // Differs from the model dialog in its start folder and in its filter, which offers textures
    // instead of models.
    EditorFrame3D::chooseFile(this, QStringLiteral("/材质纹理/"), EditorFrame3D::textureFilter(), mpTexturePath);
}
