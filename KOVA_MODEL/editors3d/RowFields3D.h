// What the link and the pedestrian-area 3D features editors share: the fields of one model row
// (its switch, model file, size in metres and angles) with their filling from a stored row and
// their writing into one, the "填充纹理" page, and the image entry a confirmation hands over.
// Free functions on the editors' widgets; GUI thread only.
#pragma once
#include <QString>
#include <optional>

#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

class QCheckBox;
class QHBoxLayout;
class QMainWindow;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace RowFields3D {

struct KOVA_MODEL_EXPORT Fields
{
    QCheckBox* enabled = nullptr; // made by the editor
    QDoubleSpinBox *length = nullptr, *width = nullptr, *height = nullptr;
    QDoubleSpinBox *angleX = nullptr, *angleY = nullptr, *angleZ = nullptr;
    QLineEdit* model = nullptr;
};

// The size and angle spin boxes and the model field, named "lineEdit_<prefix>ModelLenght",
// "..ModelWidth", "..ModelHeight", "..ModelAngleX/Y/Z" and "lineEdit_<prefix>Model_Path"; the
// length steps 0.01, width and height sizeStep.
KOVA_MODEL_EXPORT Fields makeFields(QWidget* page, const QString& prefix, double sizeStep);
// From a stored row (sizes shown as stored * sk) or, without one, the defaults: the model file
// given, 10 m each way, no turn. The switch shows whether there is a row.
KOVA_MODEL_EXPORT void fill(const Fields& fields, const std::optional<FromModelRow>& row, double sk,
                            const QString& defaultModel);
// Model file, scale (length, height, width) / sk, angle (the Y angle) and Euler angles.
KOVA_MODEL_EXPORT void write(const Fields& fields, FromModelRow& row, double sk);
// The row of a side being confirmed: with the switch on, the side's row (made with its key and
// side number when it has none) written from the fields; with it off null, and removedId the id
// of a stored row that goes (-1 for none).
KOVA_MODEL_EXPORT FromModelRow* takeRow(const Fields& fields, std::optional<FromModelRow>& row, const QString& key,
                                        int side, double sk, int* removedId);

// The editors' common frame, built into the window: the title panel, a raised panel with an
// empty head row (the editor fills it) over the white tabs "加载三维模型" (holding the inner tab
// widget models, whose pages the editor adds) and "填充纹理" ("贴图文件", the field
// "lineEdit_TextureFile" and the button "浏览", "pushButton_TextureBrowse"), then "确认"
// ("pushButton_on") and "取消" ("pushButton_off").
struct KOVA_MODEL_EXPORT FeatureFrame
{
    QHBoxLayout* head = nullptr;
    QTabWidget* models = nullptr;
    QLineEdit* texture = nullptr;
    QPushButton *textureBrowse = nullptr, *ok = nullptr, *cancel = nullptr;
};
KOVA_MODEL_EXPORT FeatureFrame makeFeatureFrame(QMainWindow* window, const QString& formName, const QString& title,
                                                const QString& heading);
// The model field with its browse button on one line.
KOVA_MODEL_EXPORT QWidget* modelCell(QWidget* page, QLineEdit* model, QPushButton* browse);

// An existing file of an image kind the choosers offer (png, jpg, bmp, tif; the suffix in any
// case).
KOVA_MODEL_EXPORT bool isTextureFile(const QString& path);
// The entry of the image typed into a field: a relative path is looked up below the base folder;
// apply when it names an image file (the entry then keeps the path as typed), else the entry has
// no path and takes the object's image away.
KOVA_MODEL_EXPORT tKovaRI3droadTexture textureEntry(int id, const QString& type, const QString& typed, bool* apply);

} // namespace RowFields3D
