/*
 * Builds a form for one 3D model object and turns the confirmed values into a gDatumMark with a
 * GVertex handle. initForm fills the fields from a point and an id proposed from the network, so
 * the network has to be set before it for the id to take existing objects into account. saveModel
 * checks the model path, converts the form's metres into world units for the object and into scene
 * pixels for the handle, then hands the object to the network and announces it by signal.
 * Whichever way the window closes, closeEvent emits aboutToClose. The last accepted model path is
 * kept in mModelPath and proposed the next time the form is filled.
 */
#include "Creat3dPoint.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "NetworkChanges.h"
#include "VynNet.h"
#include "gDatumMark.h"

namespace {
const QString kCreat3dPointForm = QStringLiteral("select3dBaselinePointUIClass");
const QString kCreat3dPointTitle = QStringLiteral("创建个体三维对象");
} // namespace

Creat3dPoint::Creat3dPoint(QWidget* parent)
    : QMainWindow(parent), mModelPath(QStringLiteral("Models3D/交通绿化/tree4.obj"))
{
    using namespace EditorFrame3D;
    // Binds the form name once, so each label below is looked up under the same form as the window
    // set up by setUpMainWindow.
    const auto text = [](const char* t) { return formText(kCreat3dPointForm, t); };
    QVBoxLayout* layout = setUpMainWindow(this, kCreat3dPointForm, kCreat3dPointTitle, true, true);
    QWidget* central = centralWidget();
    addTitle(layout, central, text("创建个体三维对象"));

    auto* panel = new QFrame(central);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    mpId = lineEdit(panel, QStringLiteral("lineEdit_ID"));
    mpName = lineEdit(panel, QStringLiteral("lineEdit_Name"));
    mpX = lineEdit(panel, QStringLiteral("lineEdit_posX"));
    mpY = lineEdit(panel, QStringLiteral("lineEdit_posY"));
    mpZ = lineEdit(panel, QStringLiteral("lineEdit_posZ"));
    mpModelPath = lineEdit(panel, QStringLiteral("lineEdit__ModelPath"));
    QPushButton* browse = browseButton(panel, QStringLiteral("pushButton_3"));
    mpModelName = lineEdit(panel, QStringLiteral("lineEdit_ModelName"));
    mpScale = doubleSpinBox(panel, QStringLiteral("lineEdit_Modelscale"), 0, 9999.99, 0.1, 2);
    mpAngleX = doubleSpinBox(panel, QStringLiteral("lineEdit_Erangle_X"), -360, 360, 1, 2);
    mpAngleY = doubleSpinBox(panel, QStringLiteral("lineEdit_Erangle_Y"), -360, 360, 1, 2);
    mpAngleZ = doubleSpinBox(panel, QStringLiteral("lineEdit_Erangle_Z"), -360, 360, 1, 2);
    const QString metres = QStringLiteral("m");
    // The three size boxes start at 1 m, so a size of zero cannot be entered here, whereas the
    // scale box above does go down to 0.
    mpLength = doubleSpinBox(panel, QStringLiteral("model_Length"), 1, 999, 0.1, 2, metres);
    mpWidth = doubleSpinBox(panel, QStringLiteral("model_Width"), 1, 999, 0.1, 2, metres);
    mpHeight = doubleSpinBox(panel, QStringLiteral("model_Hight"), 1, 999, 0.1, 2, metres);
    for (QDoubleSpinBox* box : {mpLength, mpWidth, mpHeight})
        box->setMinimumWidth(100);

    addRow(grid, 0, panel, {{text("三维对象编号"), mpId}, {text("三维对象名称"), mpName}});
    addRow(grid, 1, panel, {{text("三维对象坐标")}, {text("X"), mpX}, {text("Y"), mpY}, {text("Z"), mpZ}});
    addRow(grid, 2, panel, {{text("模型文件"), mpModelPath}, {QString(), browse}});
    addRow(grid, 3, panel, {{text("模型名称"), mpModelName}});
    addRow(grid, 4, panel, {{text("模型缩放"), mpScale}});
    addRow(grid, 5, panel, {{text("模型角度")}, {text("X"), mpAngleX}, {text("Y"), mpAngleY}, {text("Z"), mpAngleZ}});
    addRow(grid, 6, panel, {{text("模型  长度"), mpLength}, {text("宽度"), mpWidth}, {text("高度"), mpHeight}});
    layout->addWidget(panel);

    QPushButton* ok = actionButton(central, QStringLiteral("pushButton_on"), text("确认"));
    QPushButton* cancel = actionButton(central, QStringLiteral("pushButton_off"), text("取消"));
    for (QPushButton* b : {ok, cancel})
        b->setMinimumSize(75, 23);
    layout->addLayout(confirmCancelRow(central, ok, cancel));
    connect(ok, &QPushButton::clicked, this, &Creat3dPoint::saveModel);
    connect(cancel, &QPushButton::clicked, this, &Creat3dPoint::closeWidget);
    connect(browse, &QPushButton::clicked, this, &Creat3dPoint::onButtonClicked);
    resize(496, 440);
}

// Refills every field, so nothing typed for an earlier object survives in a window that is used
// again. It does not show the window; that is left to the caller.
void Creat3dPoint::initForm(const QVector3D& point)
{
    using EditorFrame3D::formatNumber;
    // Without a network the proposal is made from an empty id list. The ids come from the datum
    // marks alone, so they are numbered apart from other kinds of object.
    const int id = EditorFrame3D::proposeId(mpNet ? mpNet->datumMarkIds() : QList<int>(), 1);
    // The id also serves as the first suggestion for both names, so id 7 gives the name "7" and
    // the model name "7" until the user types others.
    for (QLineEdit* edit : {mpId, mpName, mpModelName})
        edit->setText(QString::number(id));
    mpX->setText(formatNumber(point.x()));
    mpY->setText(formatNumber(point.y()));
    mpZ->setText(formatNumber(point.z()));
    mpScale->setValue(1);
    for (QDoubleSpinBox* box : {mpAngleX, mpAngleY, mpAngleZ})
        box->setValue(0);
    mpModelPath->setText(mModelPath);
    for (QDoubleSpinBox* box : {mpLength, mpWidth, mpHeight})
        box->setValue(10);
}

bool Creat3dPoint::acceptedModelFile(const QString& path)
{
    // suffix() returns what follows the last dot and the list compares case-sensitively:
    // "a.b/tree.v2.obj" gives "obj" and passes, while "tree.OBJ" gives "OBJ" and is refused.
    static const QStringList kSuffixes{QStringLiteral("obj"), QStringLiteral("fbx"), QStringLiteral("glb"),
                                       QStringLiteral("ifc")};
    return !path.isEmpty() && kSuffixes.contains(QFileInfo(path).suffix());
}

// Both path checks come before anything is allocated, so a refusal leaves no half-made object
// behind. A refusal returns without close(), which keeps the typed values for correction.
void Creat3dPoint::saveModel()
{
    using EditorFrame3D::readNumber;
    const QString path = mpModelPath->text();
    // There is no network to take the object, so the window just closes and creates nothing.
    if (!mpNet) {
        close();
        return;
    }
    if (path.isEmpty()) {
        NetworkChanges::ofOpenNetwork().confirmRefused();
        KovaDialogService::instance()->warning(this, kCreat3dPointTitle,
                                               tr("请选择模型文件：模型文件一栏为空，未创建三维对象。"));
        return;
    }
    if (!acceptedModelFile(path)) {
        NetworkChanges::ofOpenNetwork().confirmRefused();
        KovaDialogService::instance()->warning(
            this, kCreat3dPointTitle,
            tr("模型文件“%1”的类型不能使用：只接受扩展名为 obj、fbx、glb 或 ifc（小写）的文件，未创建三维对象。")
                .arg(path));
        return;
    }
    // Only an object made is a change: the confirm box counted it, and a refused file above took
    // the count back.
    const double s = EditorFrame3D::sceneScale();
    // Dividing metres by s gives scene pixels, and dividing those by k gives world units; one
    // world unit is therefore s * k metres.
    const double k = EditorFrame3D::worldFactor(mpNet);
    const double x = readNumber(mpX->text()), y = readNumber(mpY->text()), z = readNumber(mpZ->text());

    auto* mark = new gDatumMark;
    DatumMarkRow& row = mark->row();
    row.id = EditorFrame3D::readId(mpId->text());
    row.name = mpName->text();
    row.modelName = mpModelName->text();
    row.modelPath = path;
    // Remembered only after both checks have passed, so a refused path is never proposed by the
    // next initForm.
    mModelPath = path;
    // The form has Z up and Y north, while the stored position has height as its second component
    // and north as negative third. With s * k = 2, the form values X 10, Y 20, Z 3 become (5, 1.5,
    // -10).
    row.position = QVector3D(float(x / s / k), float(z / s / k), float(-y / s / k));
    row.scale = float(mpScale->value());
    row.euler = QVector3D(float(mpAngleX->value()), float(mpAngleY->value()), float(mpAngleZ->value()));
    // The handle lives on the 2D scene, so it is placed in pixels without the factor k. Y is
    // negated because scene y grows downwards while the form's Y points north.
    auto* marker = new GVertex(x / s, -y / s, true, mark);
    marker->mRadius = 1.0;
    mark->setAnchor(marker);
    // Sizes are lengths and need the same conversion as the position; the scale and the angles
    // above are stored exactly as entered.
    row.modelLength = float(EditorFrame3D::readSpinBox(mpLength) / s / k);
    row.modelWidth = float(EditorFrame3D::readSpinBox(mpWidth) / s / k);
    row.modelHeight = float(EditorFrame3D::readSpinBox(mpHeight) / s / k);
    if (gpView && gpView->scene())
        gpView->scene()->addItem(marker);
    // The row is complete and the handle attached before this call, and the signal follows it, so
    // a directly connected slot finds a finished object that has already been handed to the
    // network.
    mpNet->addItem(mark);
    emit BaselinePointloadModel(mark);
    mark->adjust();
    close();
}

void Creat3dPoint::closeWidget()
{
    close();
}

void Creat3dPoint::onButtonClicked()
{
    // The filter only guides the dialog. A path can reach the field in other ways, which is why
    // saveModel tests the suffix again.
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), QStringLiteral("Model Files (*.obj *.fbx *.glb *.ifc)"),
                              mpModelPath);
}

void Creat3dPoint::closeEvent(QCloseEvent* event)
{
    // Emitted before the base class handles the event, so directly connected slots run while the
    // window is still open. Confirm, cancel and the title bar button all pass through here.
    emit aboutToClose();
    QMainWindow::closeEvent(event);
}
