// The window "三维个体对象编辑": shows one single 3D object (gDatumMark) and writes changes of its
// name, model, scale, angles, height and size back into it. Its "删除" button is connected by the
// opener. The 3D view keeps at most one; the single-object map tool makes one per edit request.
// Form values in metres and degrees; the object holds 3D world units. GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class VynNet;
class gDatumMark;

class KOVA_MODEL_EXPORT edit3dPoint : public QMainWindow
{
    Q_OBJECT

public:
    explicit edit3dPoint(QWidget* parent = nullptr);

    void setVynNet(VynNet* net) { mpNet = net; }
    // Binds the object (not owned), fills the form and shows the window.
    void setDatumMark(gDatumMark* object);
    gDatumMark* datumMark() const { return mpMark; }
    // "删除": the opener connects it. "确认" writes the form back, then the opener's handlers run.
    QPushButton* deleteButton() const { return mpDelete; }
    QPushButton* confirmButton() const { return mpConfirm; }

public slots:
    void saveFlowerfedData_();
    void closeFlowerfedEditor_();
    void loadModelDataslot_();

private:
    VynNet* mpNet = nullptr;      // not owned
    gDatumMark* mpMark = nullptr; // not owned
    QLineEdit *mpId, *mpName, *mpX, *mpY, *mpZ, *mpModelPath, *mpModelName;
    QDoubleSpinBox *mpScale, *mpAngleX, *mpAngleY, *mpAngleZ, *mpLength, *mpWidth, *mpHeight;
    QPushButton* mpDelete = nullptr;
    QPushButton* mpConfirm = nullptr;
};
