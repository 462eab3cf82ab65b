// The window "创建个体三维对象": places one model file at a point of the network as a single 3D
// object (gDatumMark with its marker handle), listed by VynNet and drawn by the 3D view. The 3D
// view keeps one for its life (it remembers the last model file); the single-object map tool makes
// one per placed point and deletes it once it is closed. Form values in metres and degrees (form
// coordinates, see EditorFrame3D.h). GUI thread only.
#pragma once
#include <QMainWindow>
#include <QVector3D>

#include "KovaModelGlobal.h"

class QDoubleSpinBox;
class QLineEdit;
class VynNet;
class gDatumMark;

class KOVA_MODEL_EXPORT Creat3dPoint : public QMainWindow
{
    Q_OBJECT

public:
    explicit Creat3dPoint(QWidget* parent = nullptr);

    void setVynNet(VynNet* net) { mpNet = net; }
    // Fills the form for the point (X east, Y north, Z up, metres) with the proposed id.
    void initForm(const QVector3D& point);
    // The model file suffixes a save accepts (exactly so, case included).
    static bool acceptedModelFile(const QString& path);

signals:
    void aboutToClose();
    void BaselinePointloadModel(gDatumMark* object);

public slots:
    // Creates the object and closes; with an empty model field or another suffix the window stays
    // open and says why.
    void saveModel();
    void closeWidget();
    void onButtonClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    VynNet* mpNet = nullptr; // not owned
    QString mModelPath;      // remembered: proposed next time
    QLineEdit *mpId, *mpName, *mpX, *mpY, *mpZ, *mpModelPath, *mpModelName;
    QDoubleSpinBox *mpScale, *mpAngleX, *mpAngleY, *mpAngleZ, *mpLength, *mpWidth, *mpHeight;
};
