// The window "三维面域对象编辑": shows one 3D surface object and writes changes of its name, model,
// spacings, angles, sizes, elevation and texture file back into it; "删除" asks the opener to delete
// it (delBaseFaceSignal, with the id field's number). The 3D view keeps one; the surface map
// tool makes one per edit request. Form values in metres; the surface holds 3D world units. GUI
// thread only.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"

class GBaseSurface;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class VynNet;

class KOVA_MODEL_EXPORT Edit3dBaseFace : public QMainWindow
{
    Q_OBJECT

public:
    explicit Edit3dBaseFace(QWidget* parent = nullptr);

    void setVynNet(VynNet* net) { mpNet = net; }
    // Binds the surface (not owned), fills the form and shows the window.
    void setBaseSurface(GBaseSurface* surface);
    GBaseSurface* baseSurface() const { return mpSurface; }
    // Writes the form into the bound surface and closes; the grid is the opener's to rebuild.
    void saveBaseSurface();
    void browseModelFile();
    void browseTextureFile();
    QPushButton* confirmButton() const { return mpConfirm; }
    QPushButton* deleteButton() const { return mpDelete; }

signals:
    void delBaseFaceSignal(int ID);

private:
    VynNet* mpNet = nullptr;           // not owned
    GBaseSurface* mpSurface = nullptr; // not owned
    QLineEdit *mpId, *mpArea, *mpName, *mpModelPath, *mpModelName, *mpTexturePath;
    QDoubleSpinBox *mpSpacingX, *mpSpacingY, *mpAngleX, *mpAngleY, *mpAngleZ, *mpLength, *mpWidth, *mpHeight,
        *mpElevation;
    QPushButton *mpConfirm, *mpDelete;
};
