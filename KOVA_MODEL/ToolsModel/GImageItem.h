// A picture on the network drawing: shows one NetImageRecord stretched over its rectangle,
// rotated about its centre, with two corner handles that resize it and left-button drags that
// move it. Owns its handles and their vertex records. Owned by the scene once added; GUI thread
// only. Points in scene units.
#pragma once
#include <QPixmap>
#include <QPointF>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "NetTextImageTables.h"

class GVertex;

class KOVA_MODEL_EXPORT GImageItem : public CustomerGraphicsObject
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GNetImage };
    // A picture showing a stored record (loading): handles at its two corners.
    explicit GImageItem(const NetImageRecord& record, QGraphicsItem* parent = nullptr);
    // A new picture spanning the two points (the picture tool's rubber band): empty path, angle 0.
    GImageItem(const QPointF& corner1, const QPointF& corner2, QGraphicsItem* parent = nullptr);
    ~GImageItem() override;

    const NetImageRecord& record() const { return mRecord; }
    // Takes the record's path and angle (the corners stay those of the handles).
    void setPathAndAngle(const QString& imgPath, int angle);
    // Sets the transform to a rotation by the angle (degrees) about the rectangle's centre; the
    // stored angle stays (the editor turns the picture live before it is saved).
    void applyRotation(int angle);
    // The file a path names: an absolute path as it stands, a relative one below netFolder.
    static QString resolvedPath(const QString& imgPath, const QString& netFolder);
    // True when the picture's file was read at the last paint.
    bool pictureLoaded() const { return !mPixmap.isNull(); }
    GVertex* handle(int index) const { return index == 0 ? mpHandle1 : mpHandle2; }

    QString tableName() override { return QStringLiteral("ImageItem"); }
    ISection* road() override { return nullptr; }
    // After a handle moved: the rectangle fitted to the handles, then the rotation.
    void adjust() override;
    int type() const override { return Type; }
    // The 3D export's outline question (1025): the bounding rectangle; otherwise nothing.
    QVariant extension(const QVariant& variant) const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The picture; a file that cannot be read gives a grey frame labelled with its file name.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void createHandles(const QPointF& corner1, const QPointF& corner2);
    void fitToHandles();
    void moveHandle(GVertex* handle, const QPointF& to);

    GVertex* mpHandle1 = nullptr; // topLeft of the record when created
    GVertex* mpHandle2 = nullptr;
    QPointF mPressPos;
    QPixmap mPixmap;
    QString mLoadedPath;
    NetImageRecord mRecord;
    bool mSetUp = false;
};
