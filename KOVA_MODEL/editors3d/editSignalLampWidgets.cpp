/*
 * Builds the lamp window in code, with the binding views above and the placement rows below, and
 * leaves the binding logic to a LampBindings object made on the finished views. setSignalLamp
 * writes the starting texts into its table, clicks in the two lists are passed on to it, and
 * lampIds asks it for the result. The lamp's name selects between the pedestrian form and the form
 * with a row for each head. The placement rows and the three buttons are not connected here; they
 * are public members for the opener to use.
 */
#include "editSignalLampWidgets.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "CrossWalkSignalLamp.h"
#include "EditorFrame3D.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "LampBindings.h"
#include "TGraphicsTrafficLightItem.h"

namespace {
const char* const kLampEditorForm = "editSignalLampWidgetsClass";
// The comparison is exact: this name selects the pedestrian form, and any other name takes the
// branch with kHeadRows heads.
const char* const kPersonLamp = "PersonLamp";

QString lampEditorText(const char* text)
{
    return EditorFrame3D::formText(QLatin1String(kLampEditorForm), text);
}

QFrame* raisedPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    return panel;
}
} // namespace

editSignalLampWidgets::editSignalLampWidgets(QWidget* parent) : QWidget(parent)
{
    EditorFrame3D::setUpWindow(this, QLatin1String(kLampEditorForm), QStringLiteral("新建信号灯编辑"), true, true);
    resize(644, 649);
    const QFont caption(QStringLiteral("黑体"), 12);
    const QFont rows(QStringLiteral("黑体"), 10);
    auto* layout = new QVBoxLayout(this);
    EditorFrame3D::addTitle(layout, this, lampEditorText("信号灯编辑"));

    QFrame* binding = raisedPanel(this);
    auto* blocks = new QHBoxLayout(binding);
    tableView = new QTableView(binding);
    tableView->setObjectName(QStringLiteral("tableView"));
    listView = new QListView(binding);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setFont(rows);
    listView_2 = new QListView(binding);
    listView_2->setObjectName(QStringLiteral("listView_2"));
    listView_2->setFont(rows);
    // Stacks a row of captions over one view and adds the column with its stretch, followed by a
    // spacer of stretch 1. The weights are 40, 30 and 30 plus three spacers, 103 in all, so the
    // table gets about 40/103 of the width.
    const auto block = [&](const QStringList& captions, QWidget* view, int stretch) {
        auto* column = new QVBoxLayout;
        auto* captionRow = new QHBoxLayout;
        for (const QString& text : captions) {
            auto* label = new QLabel(text, binding);
            label->setFont(caption);
            captionRow->addWidget(label);
        }
        column->addLayout(captionRow);
        column->addWidget(view);
        blocks->addLayout(column, stretch);
        blocks->addStretch(1);
    };
    block({lampEditorText("3D灯名称"), lampEditorText("2D灯相位信息")}, tableView, 40);
    block({lampEditorText("灯组ID")}, listView, 30);
    block({lampEditorText("二维信号灯ID")}, listView_2, 30);
    layout->addWidget(binding, 2);

    QFrame* placement = raisedPanel(this);
    auto* grid = new QGridLayout(placement);
    int line = 0;
    // Names as the 3D view binds them (the model adjustment window uses the same).
    const auto controlRow = [&](const QString& text, ControlRow& row, const char* lower, const char* upper,
                                const char* slider, const char* spin) {
        grid->addWidget(new QLabel(text, placement), line, 0);
        row.lower = EditorFrame3D::lineEdit(placement, QLatin1String(lower), true);
        row.upper = EditorFrame3D::lineEdit(placement, QLatin1String(upper), true);
        row.slider = new QSlider(Qt::Horizontal, placement);
        row.slider->setObjectName(QLatin1String(slider));
        row.spinBox = new QDoubleSpinBox(placement);
        row.spinBox->setObjectName(QLatin1String(spin));
        grid->addWidget(row.lower, line, 1);
        grid->addWidget(row.upper, line, 2);
        grid->addWidget(row.slider, line, 3);
        grid->addWidget(row.spinBox, line++, 4);
    };
    controlRow(lampEditorText("缩放"), scale, "lineEdit_13", "lineEdit_14", "horizontalSlider_7", "doubleSpinBox_7");
    grid->addWidget(new QLabel(lampEditorText("旋转："), placement), line++, 0);
    controlRow(lampEditorText("X轴"), rotateX, "lineEdit_11", "lineEdit_12", "horizontalSlider_4", "doubleSpinBox_6");
    controlRow(lampEditorText("y轴"), rotateY, "lineEdit_9", "lineEdit_10", "horizontalSlider_5", "doubleSpinBox_5");
    controlRow(lampEditorText("z轴"), rotateZ, "lineEdit_7", "lineEdit_8", "horizontalSlider_6", "doubleSpinBox_4");
    grid->addWidget(new QLabel(lampEditorText("移动："), placement), line++, 0);
    // The name suffixes do not follow the axes: the X move pairs horizontalSlider with
    // doubleSpinBox_3, the Z move horizontalSlider_3 with doubleSpinBox_2. Take a name from these
    // calls, not from a pattern.
    controlRow(lampEditorText("X轴"), moveX, "lineEdit_5", "lineEdit_6", "horizontalSlider", "doubleSpinBox_3");
    controlRow(lampEditorText("y轴"), moveY, "lineEdit_3", "lineEdit_4", "horizontalSlider_2", "doubleSpinBox");
    controlRow(lampEditorText("z轴"), moveZ, "lineEdit", "lineEdit_2", "horizontalSlider_3", "doubleSpinBox_2");
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // The slider column takes the spare width, ten parts to one for each of the first three
    // columns. The spin box column has no stretch.
    grid->setColumnStretch(3, 10);
    layout->addWidget(placement, 4);

    pushButton = EditorFrame3D::actionButton(this, QStringLiteral("pushButton"), lampEditorText("确认"));
    pushButton_2 = EditorFrame3D::actionButton(this, QStringLiteral("pushButton_2"), lampEditorText("删除模型"));
    pushButton_3 = EditorFrame3D::actionButton(this, QStringLiteral("pushButton_3"), lampEditorText("取消"));
    layout->addLayout(EditorFrame3D::confirmCancelRow(this, pushButton, pushButton_3, pushButton_2));

    // The bindings need the finished views, and both click slots use them without a check, so they
    // are made after the views and before the connections.
    mpBindings = std::make_unique<LampBindings>(this, tableView, listView, listView_2, rows);
    connect(listView, &QListView::clicked, this, &editSignalLampWidgets::listViewSelectionChanged);
    connect(listView_2, &QListView::clicked, this, &editSignalLampWidgets::listViewSelectionChanged_2);
    mpBindings->listControllers();
}

// Defined here because the header only declares LampBindings, and the unique_ptr needs the
// complete type to delete it.
editSignalLampWidgets::~editSignalLampWidgets() = default;

// Writes the current bindings into the table as "controller-lamp" texts: lamp 17 of group 3 shows
// as "3-17". The name is kept because later clicks in the controller list depend on it.
void editSignalLampWidgets::setSignalLamp(const QVector3D& lampIds, const QString& name)
{
    mName = name;
    if (name != QLatin1String(kPersonLamp)) {
        // The x, y and z of the triple belong to heads 0, 1 and 2, which are written to rows 1, 2
        // and 3. The array has three entries, so kHeadRows must not exceed 3.
        const float ids[3] = {lampIds.x(), lampIds.y(), lampIds.z()};
        for (int head = 0; head < LampBindings::kHeadRows; ++head) {
            GSignalLamp* lamp = gpScene ? gpScene->findGSignalLampById(long(ids[head])) : nullptr;
            // A head whose lamp is not found keeps the row text it had.
            if (lamp)
                mpBindings->setRowText(head + 1, QStringLiteral("%1-%2").arg(lamp->groupId()).arg(lamp->id()));
        }
        return;
    }
    mpBindings->setPedestrianForm();
    QString text;
    // The triple carries ids as floats, so the lamp's id is converted to float for the comparison.
    // Only x counts for a pedestrian lamp.
    if (gpScene)
        for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
            if (light && float(light->id()) == lampIds.x()) {
                // A lamp without a record is shown under controller 0, for example "0-17".
                const int controller = light->lampRecord() ? light->lampRecord()->trafficLightId : 0;
                text = QStringLiteral("%1-%2").arg(controller).arg(light->id());
                break;
            }
    // Unlike the branch above, this writes the row even when no lamp matched; the text is then
    // empty.
    mpBindings->setRowText(1, text);
}

QVector3D editSignalLampWidgets::lampIds() const
{
    return mpBindings->lampIds();
}

// Tells the bindings at each click whether the lamp is a pedestrian one. Before setSignalLamp the
// name is empty, which counts as not pedestrian.
void editSignalLampWidgets::listViewSelectionChanged()
{
    mpBindings->listViewSelectionChanged(mName == QLatin1String(kPersonLamp));
}

void editSignalLampWidgets::listViewSelectionChanged_2()
{
    mpBindings->listViewSelectionChanged_2();
}
