// A road-work sign or broach marker shown as a picture: the picture is drawn into the rectangle
// that two hidden corner handles span, rotated about the rectangle's centre, and the item keeps
// the road's height and slope at the sign for the 3D view. A zone's LogoManager creates the
// items of its signs; free items come from their value form or two vertices. The scene owns the
// items; GUI thread only.
//
// Units: corners and positions in scene pixels; angles and slope in degrees; height as the
// road's z (pixels).
#pragma once
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "CustomerGraphicsObject.h"
#include "KovaNetGlobal.h"

class GVertex;
class ISection;

// The value form of a picture item.
struct LogoItemData
{
    double rotationAngle = 0; // degrees
    QPointF topLeft;
    QPointF bottomRight;
    QString picture; // resource path
};

class KOVA_NET_EXPORT GLogoItem : public CustomerGraphicsObject
{
    Q_OBJECT

public:
    // The picture kinds, keyed by the picture's file name.
    enum LogoItemType {
        broach = 0,
        roadWorkZoneStart = 1,
        roadWorkZoneStart100,
        roadWorkZoneStart200,
        roadWorkZoneStart300,
        roadWorkZoneStart400,
        roadWorkZoneStart500,
        roadWorkZoneStart600,
        roadWorkZoneStart800,
        roadWorkZoneStart900,
        roadWorkZoneLength100 = 101,
        roadWorkZoneLength200,
        roadWorkZoneLength300,
        roadWorkZoneLength400,
        roadWorkZoneLength500,
        roadWorkZoneLength600,
        roadWorkZoneLength800,
        roadWorkZoneLength900,
        roadWorkZoneStart_2 = 109,
        roadWorkZoneStart_3,
        leftConfluence = 21,
        rightConfluence,
        rightConfluence_2,
        rightConfluence_3,
        leftConfluence_2,
        leftConfluence_3,
        leftRightConfluence,
        leftRightConfluence_2,
        leftRightConfluence_3,
        limitedSpeed40 = 30,
        limitedSpeed60,
        limitedSpeed80,
        limitedSpeed90,
        leftDrive = 40,
        rightDrive,
        leftrightDrive,
        rightDrive_2,
        rightDrive_3,
        LeftDrive_2,
        LeftDrive_3,
        leftrightDrive_2,
        leftrightDrive_3,
        fence = 50,
        fence_2,
        fence_3,
        roadWorkZoneEnd = 60,
        roadWorkZoneEnd_2,
        roadWorkZoneEnd_3,
        removeLimited40 = 70,
        removeLimited60,
        removeLimited80,
        removeLimited90,
    };
    Q_ENUM(LogoItemType)

    enum { Type = 68539 };

    // A movable, selectable item from its value form.
    explicit GLogoItem(const LogoItemData& data, QGraphicsItem* parent = nullptr);
    // A movable, selectable item spanned by the scene positions of two vertices; no picture.
    GLogoItem(GVertex* a, GVertex* b, QGraphicsItem* parent = nullptr);
    // A fixed item of a zone sign (neither movable nor selectable) with hidden handles at the
    // two corners.
    GLogoItem(const QString& picture, QPointF p1, QPointF p2, double angle, ISection* section);
    // Deletes both handles and the records they made.
    ~GLogoItem() override;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    // The picture (loaded again on every paint) scaled into the rectangle.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The rectangle from the handles again, then the rotation.
    void adjust() override;
    // The query 1025 answers the rectangle; any other an empty value.
    QVariant extension(const QVariant& variant) const override;

    LogoItemData getImageItemData() const;
    // Second handle position minus the first (pixels).
    QSizeF getSize() const;
    // The transform becomes a rotation by angle degrees about the rectangle's centre.
    void setRotationAngle(double angle);
    // Moves the handles to p1 and p2 (the rectangle follows) and takes the angle and picture.
    void updateImage(QPointF p1, QPointF p2, double angle, const QString& picture);
    // The value of the key; 0 (broach) for a text that is no key.
    static LogoItemType stringToLogoItemType(const QString& key);

    QPointF topLeft() const { return mTopLeft; }
    QPointF bottomRight() const { return mBottomRight; }
    QPointF center() const { return mCenter; }
    double rotationAngle() const { return mRotationAngle; }
    QString picture() const { return mPicture; }
    GVertex* firstVertex() const { return mpFirstVertex; }
    GVertex* secondVertex() const { return mpSecondVertex; }

    // Read by the zone and the 3D scene builder.
    QString mName;                   // sign key or marker name, for look-up
    LogoItemType mLogoType = broach; // from the picture's file name
    ISection* mpSection = nullptr;   // section of the owning zone
    QObject* mpOwner = nullptr;      // the zone that created the item
    double mHeight = 0;              // z of the road at the sign
    double mSlope = 0;               // degrees
    bool mbRemoved = false;          // the owning zone is off the scene during a run

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The two handles at p1 and p2, children of this item.
    void makeHandles(QPointF p1, QPointF p2);
    // The normalised rectangle and its centre from the handle positions; nothing when on is false.
    void calRectPoints(bool on);

    GVertex* mpFirstVertex = nullptr;  // owned
    GVertex* mpSecondVertex = nullptr; // owned
    QPointF mPressPos;                 // scene position of the last left press
    QPointF mCenter;
    QPixmap mPixmap;
    double mRotationAngle = 0; // degrees
    QPointF mTopLeft;
    QPointF mBottomRight;
    QString mPicture;
    bool mbRectSet = false;
};
