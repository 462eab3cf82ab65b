/*
 * Edits the model rows along one lane or connector, the image laid on it and the lane-line switch
 * of the lane's link. setRoadElement has to come first: it binds the element, copies its stored
 * rows from the net into mRows and fills the side tabs from them. applyChanges reads the tabs back
 * and emits the image entry, the rows and the switch. Rows are handed over by signal and not
 * written to the net here, whereas the list of links without lane lines is changed directly.
 */
#include "EditRoad3D.h"

#include <QCheckBox>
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
#include "IConnector.h"
#include "ILane.h"
#include "ILink.h"
#include "VynNet.h"

namespace {

// Serves both as the form name and as the translation context of roadText, so translations are
// looked up under exactly this string.
const QString kRoadEditorForm = QStringLiteral("Road3DEditorClass");
const QString kStreetLamp = QStringLiteral("Models3D/_系统模型/路灯/路灯.obj");

QString roadText(const char* t)
{
    return EditorFrame3D::formText(kRoadEditorForm, t);
}

// Object names of a side tab's widgets: the left tab's as given, the centre and right tabs' with
// their prefix ("lineEdit_ModelLenght", "lineEdit_centerModelLenght", ...).
QString sideName(int side, const char* leftName)
{
    QString name = QString::fromLatin1(leftName);
    if (side == 0)
        return name;
    // The prefix goes right after the first underscore: "lineEdit_EndDistance" becomes
    // "lineEdit_centerEndDistance" for side 1. Without an underscore indexOf gives -1, the
    // position is 0 and the prefix leads the name.
    const int at = name.indexOf(QLatin1Char('_')) + 1;
    return name.insert(at, side == 1 ? QStringLiteral("center") : QStringLiteral("right"));
}

} // namespace

EditRoad3D::EditRoad3D(VynNet* net, QWidget* parent) : QMainWindow(parent), mpNet(net)
{
    const RowFields3D::FeatureFrame frame = RowFields3D::makeFeatureFrame(
        this, kRoadEditorForm, roadText("路段面域三维特征编辑"), roadText(" 路段面域三维特征编辑"));
    // The head row's widgets get the same parent as the tab widget, so they belong to the frame's
    // panel.
    QWidget* panel = frame.models->parentWidget();
    frame.head->addWidget(EditorFrame3D::label(panel, roadText("元素编号")));
    mpItemId = EditorFrame3D::lineEdit(panel, QStringLiteral("lineEdit_ItemID"), true);
    frame.head->addWidget(mpItemId, 1);
    mpLaneLines = new QCheckBox(roadText("是否自动生成车道线"), panel);
    mpLaneLines->setObjectName(QStringLiteral("checkBox"));
    // Lines count as drawn unless setRoadElement finds the link in the net's list and clears the
    // box.
    mpLaneLines->setChecked(true);
    frame.head->addWidget(mpLaneLines, 1);
    const char* const sideTitles[] = {"左边线", "中心线", "右边线"};
    // The loop index is the side number used throughout: 0 left, 1 centre, 2 right. It indexes
    // mSides and mRows and ends the row key, so the tab order and these numbers must stay in step.
    for (int side = 0; side < 3; ++side)
        frame.models->addTab(makeSideTab(side, frame.models), roadText(sideTitles[side]));
    mpTexture = frame.texture;
    connect(frame.ok, &QPushButton::clicked, this, &EditRoad3D::applyChanges);
    connect(frame.cancel, &QPushButton::clicked, this, &EditRoad3D::close);
    connect(frame.textureBrowse, &QPushButton::clicked, this, &EditRoad3D::editRoad_TextureFile);
    resize(589, 489);
}

// Builds one side's page and keeps its input widgets in mSides[side], where fillSide and applySide
// find them. The text and name arrays are indexed by side as well.
QWidget* EditRoad3D::makeSideTab(int side, QWidget* parent)
{
    using namespace EditorFrame3D;
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    SideTab& tab = mSides[side];
    const char* const enableLabels[] = {"启用左边线", "启用中心线", "启用右边线"};
    const char* const boxTexts[] = {"左边线", "中心线", "右边线"};
    const char* const boxNames[] = {"checkBox_LeftLine", "checkBox_CenterLine", "checkBox_RightLine"};
    const QString prefix = side == 0 ? QString() : side == 1 ? QStringLiteral("center") : QStringLiteral("right");
    tab.row = RowFields3D::makeFields(page, prefix, side == 0 ? 1 : 0.01);
    tab.row.enabled = new QCheckBox(roadText(boxTexts[side]), page);
    tab.row.enabled->setObjectName(QLatin1String(boxNames[side]));
    const auto spin = [&](const char* name, double lo) {
        return doubleSpinBox(page, sideName(side, name), lo, 999, 0.1, 2, QStringLiteral("m"));
    };
    tab.start = spin("lineEdit_StareDistance", 0);
    tab.end = spin("lineEdit_EndDistance", 0);
    // The lower bound of 0.1 keeps a spacing of zero from being entered; the two distances may be
    // 0.
    tab.spacing = spin("lineEdit_Model_Distance", 0.1);
    const char* const browseNames[] = {"pushButton_ModelBrowse", "pushButton_centerModelBrowse",
                                       "pushButton_rightcenterModelBrowse"};
    QPushButton* browse = browseButton(page, QLatin1String(browseNames[side]));
    addRow(grid, 0, page, {{roadText(enableLabels[side]), tab.row.enabled}});
    addRow(grid, 1, page,
           {{roadText("模型长度"), tab.row.length},
            {roadText("宽度"), tab.row.width},
            {roadText("高度"), tab.row.height}});
    addRow(grid, 2, page,
           {{roadText("模型角度X"), tab.row.angleX}, {roadText("Y"), tab.row.angleY}, {roadText("Z"), tab.row.angleZ}});
    addRow(grid, 3, page, {{roadText("路段|连接段起点距离"), tab.start}});
    addRow(grid, 4, page, {{roadText("路段|连接段终点距离"), tab.end}});
    addRow(grid, 5, page, {{roadText("模型间距"), tab.spacing}});
    addRow(grid, 6, page, {{roadText("三维模型"), RowFields3D::modelCell(page, tab.row.model, browse)}});
    // Ordered by side like browseNames, so each browse button fills the model field of its own
    // tab.
    void (EditRoad3D::*const choosers[])() = {&EditRoad3D::editRoad_Loadmodel, &EditRoad3D::editRoad_centerLoadmodel,
                                              &EditRoad3D::editRoad_rightLoadmodel};
    connect(browse, &QPushButton::clicked, this, choosers[side]);
    return page;
}

// Lane 7 with side 2 gives "LaneID_7_2". Stored rows are found again by comparing this text with
// their objectKey, so a changed format would cut existing rows off from their element.
QString EditRoad3D::sideKey(int side) const
{
    if (mpLane)
        return QStringLiteral("LaneID_%1_%2").arg(mpLane->id()).arg(side);
    if (mpConnector)
        return QStringLiteral("Connector_%1_%2").arg(mpConnector->id()).arg(side);
    return QString();
}

void EditRoad3D::setRoadElement(ILane* lane, IConnector* connector, const QString& texturePath)
{
    mpLane = lane;
    // A lane wins when both are given, so at most one of the two pointers is ever set.
    mpConnector = lane ? nullptr : connector;
    // With nothing to bind, the window is neither filled nor shown.
    if (!mpLane && !mpConnector)
        return;
    ILink* link = mpLane ? mpLane->link() : nullptr;
    if (link && mpNet && mpNet->state().linksWithoutLaneLines.contains(int(link->id())))
        mpLaneLines->setChecked(false);
    mpItemId->setText(QString::number(mpLane ? mpLane->id() : mpConnector->id()));
    mpTexture->setText(texturePath);
    // Cleared first, or a side without a row of its own would show the one of the element bound
    // before.
    for (std::optional<FromModelRow>& row : mRows)
        row.reset();
    if (mpNet)
        for (const FromModelRow& row : mpNet->state().modelSeries)
            for (int side = 0; side < 3; ++side)
                if (row.objectKey == sideKey(side))
                    mRows[side] = row; // a later row of the key wins
    fillSide(0);
    fillSide(2);
    if (mpLane)
        fillSide(1); // a connector has no centre line
    show();
}

void EditRoad3D::fillSide(int side)
{
    const SideTab& tab = mSides[side];
    // Factor between stored and shown model sizes; applySide passes the same product to takeRow
    // for the way back.
    const double sk = EditorFrame3D::sceneScale() * double(EditorFrame3D::worldFactor(mpNet));
    const std::optional<FromModelRow>& row = mRows[side];
    // Without a row the switch keeps its state.
    const bool wasChecked = tab.row.enabled->isChecked();
    RowFields3D::fill(tab.row, row, sk, kStreetLamp);
    if (!row)
        tab.row.enabled->setChecked(wasChecked);
    // A side without a stored row proposes 5 at both ends and a spacing of 20.
    tab.start->setValue(row ? double(row->startDistance) : 5);
    tab.end->setValue(row ? double(row->endDistance) : 5);
    tab.spacing->setValue(row ? double(row->modelDistance) : 20);
}

// Emits in a fixed order: image, sides, lane-line switch. An unbound window returns at once and
// stays open.
void EditRoad3D::applyChanges()
{
    if (!mpLane && !mpConnector)
        return;
    ILink* link = mpLane ? mpLane->link() : nullptr;
    // The image: a relative path is looked up below the base folder, for lanes and connectors.
    bool apply = false;
    // A lane's image belongs to its whole link, so the entry carries the link's id and the kind
    // "Link"; a connector uses its own id. textureEntry sets apply, which tells the receiver
    // whether to lay the image or take it away.
    const tKovaRI3droadTexture entry = RowFields3D::textureEntry(
        int(mpLane ? (link ? link->id() : 0) : mpConnector->id()),
        mpLane ? QStringLiteral("Link") : QStringLiteral("Connector"), mpTexture->text(), &apply);
    emit Loadroad3Dtexture(entry, apply);

    // The centre tab of a connector was never filled by setRoadElement, so it must be left out
    // here too.
    for (int side : mpLane ? QList<int>{1, 0, 2} : QList<int>{0, 2})
        applySide(side);

    if (link && mpNet) {
        QList<int>& hidden = mpNet->state().linksWithoutLaneLines;
        const int id = int(link->id());
        // The list names the links whose lane lines are hidden, and a signal goes out only when
        // the box disagrees with it. Clearing the box for unlisted link 12 appends 12 and emits
        // (false, 12); confirming again unchanged emits nothing. The list is updated before the
        // emit, so a receiver reading it sees the new state.
        if (mpLaneLines->isChecked() && hidden.contains(id)) {
            hidden.removeAll(id);
            emit updateDrawLaneLine(true, id);
        } else if (!mpLaneLines->isChecked() && !hidden.contains(id)) {
            hidden.append(id);
            emit updateDrawLaneLine(false, id);
        }
    }
    close();
}

void EditRoad3D::applySide(int side)
{
    const SideTab& tab = mSides[side];
    int removed = -1;
    // A null result means there is no row to hand over. removed then holds the id of a stored row
    // to delete, or keeps its -1 when there is nothing to remove.
    FromModelRow* row =
        RowFields3D::takeRow(tab.row, mRows[side], sideKey(side), side,
                             EditorFrame3D::sceneScale() * double(EditorFrame3D::worldFactor(mpNet)), &removed);
    if (!row) {
        if (removed >= 0)
            emit removeBasefromModel(removed);
        return;
    }
    // takeRow is given only the common fields, so the distances and the spacing are added here,
    // before the row is emitted.
    row->startDistance = float(EditorFrame3D::readSpinBox(tab.start));
    row->endDistance = float(EditorFrame3D::readSpinBox(tab.end));
    row->modelDistance = float(EditorFrame3D::readSpinBox(tab.spacing));
    emit BasefromModeloadModel(*row);
}

void EditRoad3D::editRoad_Loadmodel()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mSides[0].row.model);
}

void EditRoad3D::editRoad_centerLoadmodel()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mSides[1].row.model);
}

void EditRoad3D::editRoad_rightLoadmodel()
{
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mSides[2].row.model);
}

void EditRoad3D::editRoad_TextureFile()
{
    // The last argument keeps the image path absolute, unlike the model paths above, which are
    // stored relative to the base folder.
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::textureFilter(), mpTexture, true);
}
