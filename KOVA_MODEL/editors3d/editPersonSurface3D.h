// The window "行人面域三维特征编辑": the 3D dressing of a pedestrian area picked in the 3D view.
// One image covering the area, a row of one model along its outline ("边框") and copies of one
// model on a grid inside it ("面域"). It writes both as model rows the 3D net keeps (keys
// "PedAresID_<id>_<obstacle 1/0>_0" and "..._1") and hands them and the image entry (kind
// "PedAres") to the 3D view through its signals; the view places the rows' models from their keys
// (FromModels3D) and makes the image itself. Made by the 3D view for one pick, never deleted on
// close (the view owns it); GUI thread only.
//
// Units: model sizes and the inside spacings are stored as metres / s / k (s the network scale,
// k VynNet's world factor) and shown in metres; the border spacing is stored as typed (scene
// pixels along the outline); angles in degrees.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QVector3D>
#include <optional>

#include "KovaModelGlobal.h"
#include "RowFields3D.h"
#include "Scene3DRecords.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class VynNet;

// A pedestrian area as the 3D view shows it: its id, whether it is an obstacle, and its outline
// (3D world units, (x, height, z), not closed).
struct KOVA_MODEL_EXPORT PedestrianArea3DRecord
{
    long id = 0;
    bool obstacle = false;
    QList<QVector3D> outline;
};

class KOVA_MODEL_EXPORT editPersonSurface3D : public QMainWindow
{
    Q_OBJECT

public:
    explicit editPersonSurface3D(VynNet* net, QWidget* parent = nullptr);

    // Binds the window to the picked areas (their ids with the image path each shows), lists them
    // in ascending order, fills the form for the first and shows the window. areas: the view's
    // records, of which those picked are used.
    void setPedestrianAreas(const QMap<int, QString>& textures, const QList<PedestrianArea3DRecord>& areas);
    // "确认": emits the image entry, then the inside row's hand-over or removal, then the border
    // row's, and closes. Without a bound area it only closes.
    void applyChanges();
    // The key of the chosen area's border (part 0) or inside (part 1) row; empty when unbound.
    QString areaKey(int part) const;

signals:
    void Loadroad3Dtexture(tKovaRI3droadTexture entry, bool apply);
    void BasefromModeloadModel(FromModelRow row);
    void removeBasefromModel(int rowId);
    // The link editor's lane-line signal, declared alike so that both editors connect to the
    // view the same way; an area has no lane lines, and this window never emits it.
    void updateDrawLaneLine(bool isDraw, int linkId);

private slots:
    void editRoad_Loadmodel();
    void editRoad_centerLoadmodel();
    void editRoad_TextureFile();

private:
    struct ModelTab
    {
        RowFields3D::Fields row;
        QDoubleSpinBox *spacing = nullptr, *spacingY = nullptr; // spacingY: inside only
    };
    QWidget* makeTab(int part, QWidget* parent);
    void onAreaChanged();
    void fillTab(int part);
    void applyTab(int part);

    VynNet* mpNet = nullptr;
    QList<PedestrianArea3DRecord> mAreas;
    std::optional<PedestrianArea3DRecord> mArea;
    QMap<int, QString> mAreaTextures;
    ModelTab mTabs[2];                    // 0 border, 1 inside
    std::optional<FromModelRow> mRows[2]; // the chosen area's stored rows
    QComboBox* mpAreaBox = nullptr;
    QLineEdit* mpTexture = nullptr;
};
