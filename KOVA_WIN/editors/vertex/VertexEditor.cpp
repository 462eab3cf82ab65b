/*
 * Shows the elevations of one link's vertices in a table and writes them back to the link's
 * records and graphics items. Opening fills row i from the link's i-th vertex item, and both the
 * row click and the save rely on that same order. Values are multiplied by the scale on the way
 * into the table and divided by it on the way out. The borrowed vertex pointer is the way to the
 * link, so each slot tests it again before use.
 */
#include "VertexEditor.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "DetectorWindows.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaWinGlobals.h"
#include "Link.h"
#include "Node.h"
#include "Vertex.h"
#include "VertexEditorItemDelegate.h"
#include "VertexEditorTableModel.h"

namespace {

// Sets "z" of each element of the object's "data" array; false (object unchanged) when the array's
// length differs from the number of elevations. An object without data becomes empty.
bool writeElevations(QJsonObject& object, const QList<double>& elevations)
{
    // A missing key or a value that is not an array also reads as an empty array here, so both end
    // in the cleared object.
    const QJsonArray data = object.value(QStringLiteral("data")).toArray();
    if (data.isEmpty()) {
        object = QJsonObject();
        return true;
    }
    if (data.size() != elevations.size())
        return false;
    QJsonArray rebuilt;
    for (int i = 0; i < data.size(); ++i) {
        // A copy of the element: its other keys go into the rebuilt array unchanged, and only "z"
        // is replaced, rounded to six significant digits (1234.5678 becomes 1234.57).
        QJsonObject point = data.at(i).toObject();
        // Stored as a number: the link's point lists read "z" as one (a text would reopen as 0).
        point.insert(QStringLiteral("z"), QString::number(elevations.at(i), 'g', 6).toDouble());
        rebuilt.append(point);
    }
    object.insert(QStringLiteral("data"), rebuilt);
    return true;
}

} // namespace

VertexEditor::VertexEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVertexEditor"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* heading = new QLabel(tr("顶点编辑"), form);
    heading->setFont(QFont(QStringLiteral("黑体"), 11));
    column->addWidget(heading);
    boxDiyZ = new QCheckBox(tr("是否自定义高程"), form);
    boxDiyZ->setObjectName(QStringLiteral("boxDiyZ"));
    column->addWidget(boxDiyZ);
    mpTableContainer = new QWidget(form);
    auto* containerLayout = new QVBoxLayout(mpTableContainer);
    tvLinkVertexsZ = new QTableView(mpTableContainer);
    tvLinkVertexsZ->setObjectName(QStringLiteral("tvLinkVertexsZ"));
    containerLayout->addWidget(tvLinkVertexsZ);
    column->addWidget(mpTableContainer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnSave = new QPushButton(tr("确定"), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setMaximumWidth(80);
    auto* btnCancel = new QPushButton(tr("取消"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMaximumWidth(80);
    buttons->addWidget(EditorButtons::okCancel(form, btnSave, btnCancel));
    column->addLayout(buttons);

    setWindowTitle(tr("顶点编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Modal without a nested event loop: show() returns at once and the result arrives through the
    // save slot.
    setAttribute(Qt::WA_ShowModal, true);
    resize(int(570 / gScreenScaling), int(400 / gScreenScaling));
    mpModel = new VertexEditorTableModel(this);
    mpDelegate = new VertexEditorItemDelegate(this);
    tvLinkVertexsZ->setModel(mpModel);
    tvLinkVertexsZ->setItemDelegate(mpDelegate);

    connect(btnSave, &QPushButton::clicked, this, &VertexEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &VertexEditor::closeWindow);
    connect(tvLinkVertexsZ, &QTableView::clicked, this, &VertexEditor::doClickTable);
    connect(boxDiyZ, &QCheckBox::stateChanged, this,
            [this](int state) { mpTableContainer->setEnabled(state == Qt::Checked); });
}

// Widgets, model and delegate are freed by Qt as children.
VertexEditor::~VertexEditor() = default;

// Without a vertex, or without a record behind its link, the table stays empty and the window is
// not shown.
void VertexEditor::openEditorWindow(GVertex* vertex)
{
    mpVertex = vertex;
    mpModel->clear();
    GLink* link = vertex ? vertex->link() : nullptr;
    if (!link || !link->mpLink)
        return;
    // clear() drops the header labels together with the rows, so they are set at each opening.
    mpModel->setHorizontalHeaderLabels({tr("顶点序号"), tr("顶点ID"), tr("Z")});
    const double s = DetectorWindows::scale();
    for (int i = 0; i < link->mlGVertex.size(); ++i) {
        const Vertex* record = link->mlGVertex.at(i)->vertex();
        auto* number = new QStandardItem(QString::number(i + 1));
        number->setEnabled(false);
        auto* id = new QStandardItem(QString::number(record ? record->vertexID : 0));
        // With a scale of 0.5 a stored 20 shows as 10, and saving divides it back to 20.
        auto* z = new QStandardItem(QString::number(record ? record->z * s : 0, 'g', 6));
        mpModel->appendRow({number, id, z});
    }
    boxDiyZ->setChecked(!link->mpLink->mbAutoZ);
    // Set directly as well, because stateChanged fires only when the check state really changes;
    // reopening with the same state would otherwise rely on what was left before.
    mpTableContainer->setEnabled(!link->mpLink->mbAutoZ);
    setWindowTitle(tr("顶点编辑") + tr("(路段编号:") + QString::number(link->id()) + QStringLiteral(")"));
    show();
}

// Reads the whole elevation column first, then writes it to the point lists or end nodes, to the
// vertex records and to the 3D centre line, and at last redraws the link.
void VertexEditor::save()
{
    GLink* link = mpVertex ? mpVertex->link() : nullptr;
    if (!link || !link->mpLink) {
        close();
        return;
    }
    Link* record = link->mpLink;
    const double s = DetectorWindows::scale();
    QList<double> elevations;
    for (int row = 0; row < mpModel->rowCount(); ++row)
        elevations << mpModel->item(row, 2)->text().toDouble() / s; // not a number: 0

    // Without stored centre line points only the two end nodes take a value here, from the first
    // and the last row.
    if (record->centerLinePointsJson.isEmpty()) {
        if (!elevations.isEmpty()) {
            if (record->mpStartNode && record->mpStartNode->mpVertex)
                record->mpStartNode->mpVertex->z = elevations.first();
            if (record->mpEndNode && record->mpEndNode->mpVertex)
                record->mpEndNode->mpVertex->z = elevations.last();
        }
    } else {
        // Each object is tested on its own: with five rows, a list of four points stays as it is
        // while lists of five are written.
        for (QJsonObject* object :
             {&record->centerLinePointsJson, &record->leftBreakPointsJson, &record->rightBreakPointsJson}) {
            if (!writeElevations(*object, elevations))
                KovaDialogService::instance()->warning(this, EditorBoxes::noticeTitle(),
                                                       tr("外部导入数据与路段数据不一致"), QMessageBox::Ok,
                                                       QMessageBox::Ok);
        }
    }
    // Both lists are bounded separately, as their lengths need not match the number of rows.
    for (int i = 0; i < elevations.size(); ++i) {
        if (i < record->mlVertex.size() && record->mlVertex.at(i))
            record->mlVertex.at(i)->z = elevations.at(i);
        if (i < link->mlCenterPoint3D.size())
            link->mlCenterPoint3D[i].setZ(float(elevations.at(i)));
    }
    record->mbAutoZ = !boxDiyZ->isChecked();
    const double startZ = record->mpStartNode && record->mpStartNode->mpVertex ? record->mpStartNode->mpVertex->z : 0;
    const double endZ = record->mpEndNode && record->mpEndNode->mpVertex ? record->mpEndNode->mpVertex->z : 0;
    // The stacking order is the mean of the end elevations, so ends at 10 and 30 give 20; a
    // missing end counts as 0.
    link->setZValue((endZ + startZ) / 2);
    link->adjust();
    if (gpScene && gpView)
        gpScene->update(gpView->sceneRect());
    close();
}

void VertexEditor::closeWindow()
{
    close();
}

// Selects in the scene the vertex item behind the clicked row. The old selection is cleared first,
// so a click that matches no vertex leaves nothing selected.
void VertexEditor::doClickTable(const QModelIndex& index)
{
    if (!gpScene)
        return;
    gpScene->clearSelection();
    GLink* link = mpVertex ? mpVertex->link() : nullptr;
    if (link && tvLinkVertexsZ->selectionModel()->selectedIndexes().size() == 1 &&
        tvLinkVertexsZ->currentIndex().isValid() && index.row() < link->mlGVertex.size()) {
        GVertex* vertex = link->mlGVertex.at(index.row());
        if (gpView) {
            gpView->setFocus();
            gpView->mpCurrentItem = vertex;
        }
        vertex->setSelected(true);
        // currentVertex() follows the table from here on.
        mpVertex = vertex;
    }
    if (gpView)
        gpScene->update(gpView->sceneRect());
}
