/*
 * Shows one 3D point object in a form and writes the edited values back into its row. setDatumMark
 * fills the fields from the mark and opens the window; confirming converts the fields back and
 * stores them directly in the same mark, while cancelling only closes. Heights and model sizes
 * pass through two factors, the scene scale and the world factor of the net, multiplied on the way
 * in and divided on the way out.
 */
#include "edit3dPoint.h"

#include <QDoubleSpinBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "VynNet.h"
#include "gDatumMark.h"

namespace {
const QString kedit3dPointForm = QStringLiteral("edit3dPointClass");
}

edit3dPoint::edit3dPoint(QWidget* parent) : QMainWindow(parent)
{
    using namespace EditorFrame3D;
    const auto text = [](const char* t) { return formText(kedit3dPointForm, t); };
    QVBoxLayout* layout = setUpMainWindow(this, kedit3dPointForm, QStringLiteral("三维个体对象编辑"), false, true);
    QWidget* central = centralWidget();
    addTitle(layout, central, text("三维个体对象编辑"));

    auto* panel = new QWidget(central);
    auto* grid = new QGridLayout(panel);
    mpId = lineEdit(panel, QStringLiteral("point_ID"), true);
    mpName = lineEdit(panel, QStringLiteral("point_Name"));
    mpX = lineEdit(panel, QStringLiteral("model_3D_X"), true);
    mpY = lineEdit(panel, QStringLiteral("model_3D_Y"), true);
    mpZ = lineEdit(panel, QStringLiteral("model_3D_Z"));
    mpModelPath = lineEdit(panel, QStringLiteral("ModelPath"));
    QPushButton* browse = browseButton(panel, QStringLiteral("pushButton"));
    mpModelName = lineEdit(panel, QStringLiteral("model_Name"));
    mpScale = doubleSpinBox(panel, QStringLiteral("model_Scale"), 0, 9999.99, 0.1, 2);
    mpAngleX = doubleSpinBox(panel, QStringLiteral("model_Er_X"), -360, 360, 1, 2);
    mpAngleY = doubleSpinBox(panel, QStringLiteral("model_Er_Y"), -360, 360, 1, 2);
    mpAngleZ = doubleSpinBox(panel, QStringLiteral("model_Er_Z"), -360, 360, 1, 2);
    const QString metres = QStringLiteral("m");
    // The spin boxes limit what they show: a stored size that comes to less than 1 m appears as 1,
    // and confirming then stores that 1 m.
    mpLength = doubleSpinBox(panel, QStringLiteral("model_length"), 1, 999, 0.1, 2, metres);
    mpWidth = doubleSpinBox(panel, QStringLiteral("model_width"), 1, 999, 0.1, 2, metres);
    mpHeight = doubleSpinBox(panel, QStringLiteral("model_height"), 1, 999, 0.1, 2, metres);

    addRow(grid, 0, panel, {{text("三维对象编号编号"), mpId}, {text("三维对象名称"), mpName}});
    addRow(grid, 1, panel, {{text("三维对象坐标")}, {text("X"), mpX}, {text("Y"), mpY}, {text("Z"), mpZ}});
    addRow(grid, 2, panel, {{text("模型文件"), mpModelPath}, {QString(), browse}});
    addRow(grid, 3, panel, {{text("模型名称"), mpModelName}});
    addRow(grid, 4, panel, {{text("模型缩放"), mpScale}});
    addRow(grid, 5, panel,
           {{text("模型角度")}, {text("X"), mpAngleX}, {text("    Y"), mpAngleY}, {text("     Z"), mpAngleZ}});
    addRow(grid, 6, panel, {{text("模型长度"), mpLength}, {text("宽度"), mpWidth}, {text("高度"), mpHeight}});
    layout->addWidget(panel);

    mpConfirm = actionButton(central, QStringLiteral("pushButton_2"), text("确认"));
    QPushButton* ok = mpConfirm;
    mpDelete = actionButton(central, QStringLiteral("pushButton_4"), text("删除"));
    QPushButton* cancel = actionButton(central, QStringLiteral("pushButton_3"), text("取消"));
    auto* buttons = new QHBoxLayout;
    // Three empty labels take up the left part of the row and push the buttons to the right.
    for (int k = 0; k < 3; ++k)
        buttons->addWidget(new QLabel(central));
    buttons->addLayout(confirmCancelRow(central, ok, cancel, mpDelete));
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &edit3dPoint::saveFlowerfedData_);
    connect(cancel, &QPushButton::clicked, this, &edit3dPoint::closeFlowerfedEditor_);
    connect(browse, &QPushButton::clicked, this, &edit3dPoint::loadModelDataslot_);
    resize(599, 420);
}

void edit3dPoint::setDatumMark(gDatumMark* object)
{
    using EditorFrame3D::formatNumber;
    mpMark = object;
    // A null object detaches the editor: the fields keep their contents, the window is not opened,
    // and a later confirmation writes nothing.
    if (!object)
        return;
    const double s = EditorFrame3D::sceneScale();
    // Depends on mpNet, which is not set here, so the net has to be in place before this call.
    // Saving computes both factors again; if they changed in between, untouched heights and sizes
    // would be stored with different values.
    const double k = EditorFrame3D::worldFactor(mpNet);
    const DatumMarkRow& row = object->row();
    mpId->setText(QString::number(row.id));
    mpName->setText(row.name);
    // The plan position as the 2D point holds it (whole pixels); the height from the 3D row.
    mpX->setText(formatNumber(object->centre().x() * s));
    // The row's y is the height, so it goes to the Z field. It needs both factors, whereas the
    // plan position from the 2D point needs only s.
    mpZ->setText(formatNumber(row.position.y() * k * s));
    // The sign is turned for display: with s = 0.05 a centre at y = 200 gives -10.
    mpY->setText(formatNumber(-object->centre().y() * s));
    mpModelPath->setText(row.modelPath);
    mpModelName->setText(row.modelName);
    mpScale->setValue(row.scale);
    mpAngleX->setValue(row.euler.x());
    mpAngleY->setValue(row.euler.y());
    mpAngleZ->setValue(row.euler.z());
    // With s = 0.05 and k = 2 a stored length of 50 shows as 5 m; saving computes 5 / 0.05 / 2 and
    // gets 50 again.
    mpLength->setValue(row.modelLength * s * k);
    mpWidth->setValue(row.modelWidth * s * k);
    mpHeight->setValue(row.modelHeight * s * k);
    show();
}

void edit3dPoint::saveFlowerfedData_()
{
    if (mpMark) {
        const double s = EditorFrame3D::sceneScale();
        const double k = EditorFrame3D::worldFactor(mpNet);
        // A reference into the mark, so the assignments below change the object itself and no
        // separate store step follows.
        DatumMarkRow& row = mpMark->row();
        row.modelPath = mpModelPath->text();
        row.scale = float(mpScale->value());
        row.euler = QVector3D(float(mpAngleX->value()), float(mpAngleY->value()), float(mpAngleZ->value()));
        row.modelName = mpModelName->text();
        // Only the height of the position is written. The id and the plan coordinates X and Y are
        // shown but never read back, so this editor cannot move the object in plan.
        row.position.setY(float(EditorFrame3D::readNumber(mpZ->text()) / s / k));
        row.modelLength = float(EditorFrame3D::readSpinBox(mpLength) / s / k);
        row.modelHeight = float(EditorFrame3D::readSpinBox(mpHeight) / s / k);
        row.modelWidth = float(EditorFrame3D::readSpinBox(mpWidth) / s / k);
        row.name = mpName->text();
    }
    // Reached with or without a mark, so confirming closes the window in both cases.
    close();
}

void edit3dPoint::closeFlowerfedEditor_()
{
    // The row is untouched, so typed values are dropped; the next setDatumMark with an object
    // fills the fields afresh.
    close();
}

void edit3dPoint::loadModelDataslot_()
{
    // Works on the path field only; the row takes the path when saveFlowerfedData_ reads that
    // field, so a chosen file can still be cancelled.
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mpModelPath);
}
