// The window "路段面域三维特征编辑": the 3D dressing of one lane or one connector picked in the 3D
// view. Up to three model rows (street lamps by default) along the lane's left edge, centre line
// and right edge (a connector: its left and right border only), the image laid on the lane's link
// or on the connector, and for a lane whether its link's lane lines are drawn. It writes the rows
// as the 3D net keeps them (FromModelRow, keys "LaneID_<id>_<side>" / "Connector_<id>_<side>") and
// hands rows, the image entry and the lane-line switch to the 3D view through its signals; the
// view places a row's models from its key (FromModels3D), so the window keeps no instances.
// Made by the 3D view for one pick, never deleted on close (the view owns it); GUI thread only.
//
// Units: a row's model size is stored as metres / s / k (s the network scale, k VynNet's world
// factor) and shown as stored * s * k; distances and spacing are stored as typed and used as
// scene pixels; angles in degrees.
#pragma once
#include <QMainWindow>
#include <QString>
#include <optional>

#include "KovaModelGlobal.h"
#include "RowFields3D.h"
#include "Scene3DRecords.h"

class IConnector;
class ILane;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class VynNet;

class KOVA_MODEL_EXPORT EditRoad3D : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditRoad3D(VynNet* net, QWidget* parent = nullptr);

    // Binds the window to the lane or the connector (exactly one given), fills the form from the
    // 3D net's rows of its keys and the image path the view shows on it, and shows the window.
    void setRoadElement(ILane* lane, IConnector* connector, const QString& texturePath);
    // "确认": emits the image entry, then each side's row (or its removal), then the lane-line
    // switch when it changed, and closes.
    void applyChanges();

    // The key of a side (0 left, 1 centre, 2 right) of the bound element; empty when unbound.
    QString sideKey(int side) const;

signals:
    // apply: lay the entry's image on the element and store the entry; otherwise take it away.
    void Loadroad3Dtexture(tKovaRI3droadTexture entry, bool apply);
    // A side's row made or changed (its id -1 when new).
    void BasefromModeloadModel(FromModelRow row);
    // A side's stored row switched off.
    void removeBasefromModel(int rowId);
    // The lane lines of the link drawn again (true) or no more (false).
    void updateDrawLaneLine(bool isDraw, int linkId);

public slots:
    // The model choosers of the left, centre and right tab and the image chooser.
    void editRoad_Loadmodel();
    void editRoad_centerLoadmodel();
    void editRoad_rightLoadmodel();
    void editRoad_TextureFile();

private:
    struct SideTab
    {
        RowFields3D::Fields row;
        QDoubleSpinBox *start = nullptr, *end = nullptr, *spacing = nullptr;
    };
    QWidget* makeSideTab(int side, QWidget* parent);
    void fillSide(int side);
    void applySide(int side);

    VynNet* mpNet = nullptr;
    ILane* mpLane = nullptr;
    IConnector* mpConnector = nullptr;
    SideTab mSides[3];
    std::optional<FromModelRow> mRows[3]; // the element's stored rows by side
    QLineEdit* mpItemId = nullptr;
    QLineEdit* mpTexture = nullptr;
    QCheckBox* mpLaneLines = nullptr;
};
