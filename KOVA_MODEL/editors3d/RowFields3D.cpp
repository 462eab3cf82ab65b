/*
 * Builds the input widgets for model rows and moves values between them and the stored rows. An
 * editor creates the frame and the fields, fills the fields from an optional row, and on
 * confirmation takes the row back, which creates, updates or reports it for removal according to
 * the switch. Sizes are multiplied by sk for display and divided by it for storage, so filling and
 * writing must use the same factor. Texture input is checked against the file system before it is
 * handed over.
 */
#include "RowFields3D.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "EditorFrame3D.h"

namespace RowFields3D {

Fields makeFields(QWidget* page, const QString& prefix, double sizeStep)
{
    using EditorFrame3D::doubleSpinBox;
    const auto name = [&](const char* rest) { return QStringLiteral("lineEdit_") + prefix + QLatin1String(rest); };
    Fields f;
    f.length = doubleSpinBox(page, name("ModelLenght"), 0, 99.99, 0.01, 2, QStringLiteral("m"));
    f.width = doubleSpinBox(page, name("ModelWidth"), 0, 99.99, sizeStep, 2, QStringLiteral("m"));
    f.height = doubleSpinBox(page, name("ModelHeight"), 0, 99.99, sizeStep, 2, QStringLiteral("m"));
    f.angleX = doubleSpinBox(page, name("ModelAngleX"), -360, 360, 0.1, 2);
    f.angleY = doubleSpinBox(page, name("ModelAngleY"), -360, 360, 0.1, 2);
    f.angleZ = doubleSpinBox(page, name("ModelAngleZ"), -360, 360, 0.1, 2);
    f.model = EditorFrame3D::lineEdit(page, name("Model_Path"));
    // The switch is still null here; the caller must set it before takeRow, which reads it without
    // a test, while fill accepts a null one.
    return f;
}

void fill(const Fields& f, const std::optional<FromModelRow>& row, double sk, const QString& defaultModel)
{
    if (f.enabled)
        f.enabled->setChecked(bool(row));
    f.model->setText(row ? row->modelPath : defaultModel);
    // The axes cross over: scaleX is the length, scaleZ the width and scaleY the height. With sk =
    // 0.5 a stored 20 shows as 10, and write turns 10 back into 20.
    f.length->setValue(row ? double(row->scaleX) * sk : 10);
    f.width->setValue(row ? double(row->scaleZ) * sk : 10);
    f.height->setValue(row ? double(row->scaleY) * sk : 10);
    f.angleX->setValue(row ? double(row->euler.x()) : 0);
    f.angleY->setValue(row ? double(row->euler.y()) : 0);
    f.angleZ->setValue(row ? double(row->euler.z()) : 0);
}

// Divides by sk, which must not be zero. The id, key and kinds are left alone, so an existing row
// keeps its identity.
void write(const Fields& f, FromModelRow& row, double sk)
{
    const auto read = [](const QDoubleSpinBox* box) { return double(EditorFrame3D::readSpinBox(box)); };
    row.modelPath = f.model->text();
    row.scaleX = float(read(f.length) / sk);
    row.scaleY = float(read(f.height) / sk);
    row.scaleZ = float(read(f.width) / sk);
    // The Y angle is held twice, here and in euler; both are read from the same field so that they
    // agree.
    row.angle = float(read(f.angleY));
    row.euler = QVector3D(float(read(f.angleX)), float(read(f.angleY)), float(read(f.angleZ)));
}

FromModelRow* takeRow(const Fields& f, std::optional<FromModelRow>& row, const QString& key, int side, double sk,
                      int* removedId)
{
    *removedId = -1;
    if (!f.enabled->isChecked()) {
        // Only a row with an id of 0 or more is reported. The optional itself stays filled, so
        // dropping the row is up to the caller.
        if (row && row->id >= 0)
            *removedId = row->id;
        return nullptr;
    }
    if (!row) {
        row = FromModelRow();
        row->objectKey = key;
        row->kinds = {side};
    }
    write(f, *row, sk);
    // Points into the caller's optional, so it is valid only until that is reset or destroyed.
    return &*row;
}

FeatureFrame makeFeatureFrame(QMainWindow* window, const QString& formName, const QString& title,
                              const QString& heading)
{
    using namespace EditorFrame3D;
    FeatureFrame frame;
    QVBoxLayout* layout = setUpMainWindow(window, formName, title, true, true);
    QWidget* central = window->centralWidget();
    addTitle(layout, central, heading);
    auto* panel = new QFrame(central);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QVBoxLayout(panel);
    frame.head = new QHBoxLayout;
    panelLayout->addLayout(frame.head);
    auto* tabs = new QTabWidget(panel);
    // A style sheet also applies to child widgets, so the pages an editor adds later get the white
    // background too.
    tabs->setStyleSheet(QStringLiteral("QWidget { background-color: white; }"));
    frame.models = new QTabWidget(tabs);
    tabs->addTab(frame.models, formText(formName, "加载三维模型"));
    auto* page = new QWidget(tabs);
    auto* row = new QHBoxLayout(page);
    row->addWidget(label(page, formText(formName, "贴图文件")));
    frame.texture = lineEdit(page, QStringLiteral("lineEdit_TextureFile"));
    row->addWidget(frame.texture);
    frame.textureBrowse = new QPushButton(formText(formName, "浏览"), page);
    frame.textureBrowse->setObjectName(QStringLiteral("pushButton_TextureBrowse"));
    row->addWidget(frame.textureBrowse);
    tabs->addTab(page, formText(formName, "填充纹理"));
    panelLayout->addWidget(tabs);
    layout->addWidget(panel);
    frame.ok = actionButton(central, QStringLiteral("pushButton_on"), formText(formName, "确认"));
    frame.cancel = actionButton(central, QStringLiteral("pushButton_off"), formText(formName, "取消"));
    layout->addLayout(confirmCancelRow(central, frame.ok, frame.cancel));
    // The widgets belong to the window through their parents, and the frame only hands out
    // pointers. The buttons are not connected here; that is left to the editor.
    return frame;
}

QWidget* modelCell(QWidget* page, QLineEdit* model, QPushButton* browse)
{
    model->setMinimumWidth(240);
    auto* cell = new QWidget(page);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    // Adding the widgets to this layout makes cell their parent, whatever parent they were created
    // with.
    row->addWidget(model);
    row->addWidget(browse);
    return cell;
}

bool isTextureFile(const QString& path)
{
    const QFileInfo info(path);
    // suffix() returns only what follows the last dot, so "road.v2.PNG" gives "png"; the spellings
    // "jpeg" and "tiff" are not accepted.
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") ||
                             suffix == QLatin1String("bmp") || suffix == QLatin1String("tif"));
}

tKovaRI3droadTexture textureEntry(int id, const QString& type, const QString& typed, bool* apply)
{
    // "img/road.png" is checked as the base folder plus "/img/road.png", yet the entry stores it
    // as typed. Paths starting with ":/" are Qt resources and are not put below the base folder.
    const QString resolved = QDir::isAbsolutePath(typed) || typed.startsWith(QLatin1String(":/"))
                                 ? typed
                                 : EditorFrame3D::baseFolder() + QLatin1Char('/') + typed;
    *apply = !typed.isEmpty() && isTextureFile(resolved);
    tKovaRI3droadTexture entry;
    entry.id = id;
    entry.type = type;
    entry.path = *apply ? typed : QString();
    return entry;
}

} // namespace RowFields3D
