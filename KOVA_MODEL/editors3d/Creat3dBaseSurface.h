// The window "快速创建三维面域对象": sets up a new 3D surface object for an outlined polygon (its
// name, the model that fills it on a grid, its elevation and texture) and on confirmation builds
// the GBaseSurface with one handle per corner, listed by VynNet and put on the scene. "确认" is
// connected by the opener: the surface map tool to createFromPolygon (it makes one window per
// polygon and deletes it once closed), the 3D view to its own handler (it keeps one window, which
// remembers the last model and texture files). Form values in metres and degrees; the surface
// holds 3D world units. GUI thread only.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>
#include <QVector>
#include <QWidget>

#include "KovaModelGlobal.h"

class GBaseSurface;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class VynNet;

class KOVA_MODEL_EXPORT Creat3dBaseSurface : public QWidget
{
    Q_OBJECT

public:
    explicit Creat3dBaseSurface(QWidget* parent = nullptr);

    void setVynNet(VynNet* net) { mpNet = net; }
    // The 2D opener: the scene polygon (pixels) becomes world points (x / k, 0, y / k) whose
    // triangles give the area shown.
    void setPolygon(const QVector<QPointF>& polygon);
    // The 3D opener: its own triangles (world units) and the factor k * s.
    void setTriangles(const QList<QVector3D>& triangles, float areaFactor);
    // Fills the form with the proposed id and shows the window; openFlag (the opener's, may be
    // null: the one given before stays) is cleared when the window closes by "取消" or a creation.
    void initForm(bool* openFlag);
    // The 2D confirmation: the surface of the scene polygon.
    void createFromPolygon(const QVector<QPointF>& polygon);
    // Builds the surface from the form: corners in world units, k the world factor.
    GBaseSurface* createSurface(const QList<QVector3D>& triangles, const QList<QVector3D>& polygon, float k);
    QPushButton* confirmButton() const { return mpConfirm; }

    // The area of the stored triangles in square metres.
    float trianglesArea() const;
    // The grid, point test and triangulation of surfaces (world units, the x-z plane).
    static QList<QVector3D> gridPointsInPolygon(const QList<QVector3D>& polygon, float length, float width, float k,
                                                float spacingX, float spacingZ);
    static bool isPointInPolygon(const QVector3D& point, const QList<QVector3D>& polygon);
    static QList<QVector3D> triangulatePolygon(const QList<QVector3D>& polygon);

public slots:
    void browsing_Loadmodel();
    void browsing_LoadTexture();
    void closeWidget_();

private:
    QList<QVector3D> worldPolygon(const QVector<QPointF>& polygon) const;
    void clearOpenFlag();

    VynNet* mpNet = nullptr;    // not owned
    bool* mpOpenFlag = nullptr; // the opener's
    QList<QVector3D> mTriangles;
    float mAreaFactor = 1;
    QString mModelPath, mTexturePath; // remembered
    QLineEdit *mpId, *mpArea, *mpName, *mpModelPath, *mpModelName, *mpTexturePath, *mpTextureAngle, *mpTextureLength,
        *mpTextureWidth;
    QDoubleSpinBox *mpSpacingX, *mpSpacingY, *mpAngleX, *mpAngleY, *mpAngleZ, *mpLength, *mpWidth, *mpHeight,
        *mpElevation;
    QPushButton* mpConfirm = nullptr;
};
