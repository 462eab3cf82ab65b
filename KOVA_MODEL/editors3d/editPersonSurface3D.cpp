/*
 * Fills a two-tab form from the model rows stored for one pedestrian area and, on confirmation,
 * turns the form back into an image entry and up to two rows sent out by signals. Choosing an area
 * clears the bound record and both row copies, finds them again by key in the net's model series
 * and fills the tabs. Lengths in world units are multiplied by the factor sk on the way in and
 * divided by it on the way out, so both directions must compute sk alike. Part 0 is the border and
 * part 1 the inside in the tab array, the row array and the key.
 */
#include "editPersonSurface3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "FileHelper.h"
#include "VynNet.h"

namespace {

const QString kAreaEditorForm = QStringLiteral("editPersonSurface3DClass");

QString areaText(const char* t)
{
    return EditorFrame3D::formText(kAreaEditorForm, t);
}

QString streetLamp()
{
    return FileHelper::models3dDir() + QStringLiteral("/_系统模型/路灯/路灯.obj");
}

} // namespace

editPersonSurface3D::editPersonSurface3D(VynNet* net, QWidget* parent) : QMainWindow(parent), mpNet(net)
{
    // The title is not translated.
    const RowFields3D::FeatureFrame frame = RowFields3D::makeFeatureFrame(
        this, kAreaEditorForm, QStringLiteral("行人面域三维特征编辑"), areaText(" 行人面域三维特征编辑"));
    // The panel is reached through the tab widget, so the caption and the area box get the same
    // parent as the tabs.
    QWidget* panel = frame.models->parentWidget();
    frame.head->addWidget(EditorFrame3D::label(panel, areaText("行人面域编号")));
    mpAreaBox = new QComboBox(panel);
    mpAreaBox->setObjectName(QStringLiteral("comboBox"));
    frame.head->addWidget(mpAreaBox, 1);
    // Each makeTab call also fills mTabs[part]. fillTab and applyTab use those widgets without a
    // check, so both tabs must be built before an area is bound.
    frame.models->addTab(makeTab(0, frame.models), areaText("边框"));
    frame.models->addTab(makeTab(1, frame.models), areaText("面域"));
    mpTexture = frame.texture;
    connect(frame.ok, &QPushButton::clicked, this, &editPersonSurface3D::applyChanges);
    connect(frame.cancel, &QPushButton::clicked, this, &editPersonSurface3D::close);
    connect(frame.textureBrowse, &QPushButton::clicked, this, &editPersonSurface3D::editRoad_TextureFile);
    resize(618, 510);
}

// Builds the page of one part and keeps its input widgets in mTabs[part]. The calls share one row
// counter, so their order is the order on the page. The border shows model, spacing, switch, sizes
// and angles; the inside shows sizes, angles, the two spacings, model and switch.
QWidget* editPersonSurface3D::makeTab(int part, QWidget* parent)
{
    using namespace EditorFrame3D;
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    ModelTab& tab = mTabs[part];
    // The prefix keeps the object names of the two tabs apart: the spacing box is
    // "lineEdit_Model_Distance" on the border tab and "lineEdit_centerModel_Distance" on the
    // inside tab.
    const QString prefix = part == 0 ? QString() : QStringLiteral("center");
    tab.row = RowFields3D::makeFields(page, prefix, part == 0 ? 1 : 0.01);
    tab.row.enabled = new QCheckBox(areaText(part == 0 ? "边框模型" : "面域内模型"), page);
    tab.row.enabled->setObjectName(part == 0 ? QStringLiteral("checkBox_LeftLine")
                                             : QStringLiteral("checkBox_CenterLine"));
    tab.spacing = doubleSpinBox(page, QStringLiteral("lineEdit_") + prefix + QStringLiteral("Model_Distance"), 0.1, 999,
                                0.1, 2, QStringLiteral("m"));
    // spacingY stays null for the border, so code that uses it must stay under part 1.
    if (part == 1)
        tab.spacingY =
            doubleSpinBox(page, QStringLiteral("lineEdit_centerModel_YDistance"), 0, 99.99, 1, 2, QStringLiteral("m"));
    QPushButton* browse = browseButton(page, part == 0 ? QStringLiteral("pushButton_ModelBrowse")
                                                       : QStringLiteral("pushButton_centerModelBrowse"));
    // The border tab starts with its model and spacing; the inside tab ends with its model and
    // its switch.
    int row = 0;
    const auto modelRows = [&] {
        addRow(grid, row++, page, {{areaText("三维模型"), RowFields3D::modelCell(page, tab.row.model, browse)}});
        if (part == 0)
            addRow(grid, row++, page, {{areaText("模型间距"), tab.spacing}});
        addRow(grid, row++, page, {{areaText(part == 0 ? "启用边框" : "启用面域"), tab.row.enabled}});
    };
    if (part == 0)
        modelRows();
    addRow(grid, row++, page,
           {{areaText("模型长度"), tab.row.length},
            {areaText("宽度"), tab.row.width},
            {areaText("高度"), tab.row.height}});
    addRow(grid, row++, page,
           {{areaText("模型角度X"), tab.row.angleX}, {areaText("Y"), tab.row.angleY}, {areaText("Z"), tab.row.angleZ}});
    if (part == 1) {
        addRow(grid, row++, page,
               {{areaText("模型间距"), nullptr}, {areaText("X"), tab.spacing}, {areaText("Y"), tab.spacingY}});
        modelRows();
    }
    // The click carries no part number, so each tab connects to its own slot, which knows the line
    // edit to fill.
    connect(browse, &QPushButton::clicked, this,
            part == 0 ? &editPersonSurface3D::editRoad_Loadmodel : &editPersonSurface3D::editRoad_centerLoadmodel);
    return page;
}

// The inside row of obstacle area 12 has the key "PedAresID_12_1_1". The same function serves the
// search in onAreaChanged and the writing in applyTab, so a changed format would no longer find
// rows stored under the old one.
QString editPersonSurface3D::areaKey(int part) const
{
    return mArea ? QStringLiteral("PedAresID_%1_%2_%3").arg(mArea->id).arg(mArea->obstacle ? 1 : 0).arg(part)
                 : QString();
}

void editPersonSurface3D::setPedestrianAreas(const QMap<int, QString>& textures,
                                             const QList<PedestrianArea3DRecord>& areas)
{
    mAreaTextures = textures;
    mAreas = areas;
    // Clearing the box and adding its first entry both change the current index. After an earlier
    // call the box is already connected, so without the block onAreaChanged would run in the
    // middle of the refill. It is called once by hand below instead.
    mpAreaBox->blockSignals(true);
    mpAreaBox->clear();
    for (auto it = textures.constBegin(); it != textures.constEnd(); ++it) // ascending ids
        mpAreaBox->addItem(QString::number(it.key()));
    mpAreaBox->setCurrentIndex(textures.isEmpty() ? -1 : 0);
    mpAreaBox->blockSignals(false);
    onAreaChanged();
    // The window can be bound again; the unique connection keeps a second call from making
    // onAreaChanged run twice for each change.
    connect(mpAreaBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &editPersonSurface3D::onAreaChanged,
            Qt::UniqueConnection);
    show();
}

// Rebinds the form to the area shown in the box. The old record and rows are dropped first, so an
// area without stored rows gets the defaults and not the values of the area chosen before.
void editPersonSurface3D::onAreaChanged()
{
    mArea.reset();
    for (std::optional<FromModelRow>& row : mRows)
        row.reset();
    bool ok = false;
    // With no entry in the box the text is empty, the conversion fails and no area is bound.
    const int id = mpAreaBox->currentText().toInt(&ok);
    // The loop does not stop at a match, so the last record with the id is the one bound.
    for (const PedestrianArea3DRecord& area : std::as_const(mAreas))
        if (ok && area.id == id)
            mArea = area;
    if (mArea) {
        mpTexture->setText(mAreaTextures.value(id));
        // The rows are copied out of the net, so what fillTab and applyTab work on is the window's
        // own copy.
        if (mpNet)
            for (const FromModelRow& row : mpNet->state().modelSeries)
                for (int part = 0; part < 2; ++part)
                    if (row.objectKey == areaKey(part))
                        mRows[part] = row; // a later row of the key wins
    }
    fillTab(0);
    fillTab(1);
}

// Shows the stored row, or defaults without one: 20 for the border spacing, 10 m for both inside
// spacings. An inside spacing stored as 20 shows as 10 m when sk is 0.5. The border value is not
// scaled. endDistance carries the inside's Y spacing.
void editPersonSurface3D::fillTab(int part)
{
    const ModelTab& tab = mTabs[part];
    const double sk = EditorFrame3D::sceneScale() * double(EditorFrame3D::worldFactor(mpNet));
    const std::optional<FromModelRow>& row = mRows[part];
    RowFields3D::fill(tab.row, row, sk, streetLamp());
    if (part == 0) {
        tab.spacing->setValue(row ? double(row->modelDistance) : 20);
    } else {
        tab.spacing->setValue(row ? double(row->modelDistance) * sk : 10);
        tab.spacingY->setValue(row ? double(row->endDistance) * sk : 10);
    }
}

void editPersonSurface3D::applyChanges()
{
    if (!mArea) {
        close();
        return;
    }
    bool apply = false;
    // textureEntry sets apply through the pointer. The signal is sent whatever its value, so the
    // receiver has to look at the flag.
    const tKovaRI3droadTexture entry =
        RowFields3D::textureEntry(int(mArea->id), QStringLiteral("PedAres"), mpTexture->text(), &apply);
    emit Loadroad3Dtexture(entry, apply);
    applyTab(1);
    applyTab(0);
    close();
}

// Hands over or removes the row of one part. When takeRow gives no row, removed tells the two
// cases apart: an id of 0 or more names a row to remove, and -1 means there is nothing to report.
void editPersonSurface3D::applyTab(int part)
{
    const ModelTab& tab = mTabs[part];
    const double sk = EditorFrame3D::sceneScale() * double(EditorFrame3D::worldFactor(mpNet));
    int removed = -1;
    FromModelRow* row = RowFields3D::takeRow(tab.row, mRows[part], areaKey(part), part, sk, &removed);
    if (!row) {
        if (removed >= 0)
            emit removeBasefromModel(removed);
        return;
    }
    // Along the outline the spacing stays as typed; inside, both spacings go to world units.
    if (part == 0) {
        // takeRow is not given the spacing boxes, so the spacings must be set here before the row
        // is emitted; the signal passes the row by value.
        row->modelDistance = EditorFrame3D::readSpinBox(tab.spacing);
    } else {
        // This is the inverse of fillTab: 10 m typed with sk 0.5 is stored as 20.
        row->modelDistance = float(double(EditorFrame3D::readSpinBox(tab.spacing)) / sk);
        row->endDistance = float(double(EditorFrame3D::readSpinBox(tab.spacingY)) / sk);
    }
    emit BasefromModeloadModel(*row);
}

// The target is the model field of the border tab; the choice reaches the stored row only when the
// form is confirmed.
void editPersonSurface3D::editRoad_Loadmodel()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mTabs[0].row.model);
}

void editPersonSurface3D::editRoad_centerLoadmodel()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mTabs[1].row.model);
}

void editPersonSurface3D::editRoad_TextureFile()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), QStringLiteral("Textures (*.png *.jpg *.bmp *.tif)"),
                              mpTexture);
}
