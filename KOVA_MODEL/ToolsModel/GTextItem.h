// A free text on the network drawing: shows one NetTextRecord, rotated about its centre by the
// record's angle, and follows left-button drags by moving the record's corner. Owned by the
// scene once added; GUI thread only. The record is in scene units except the font size (metres).
#pragma once
#include <QPointF>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "NetTextImageTables.h"

class KOVA_MODEL_EXPORT GTextItem : public CustomerGraphicsObject
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GNetText };
    // An item showing a stored text (loading).
    explicit GTextItem(const NetTextRecord& record, QGraphicsItem* parent = nullptr);
    // A new text with the record defaults whose top-left corner is the scene point (text tool).
    explicit GTextItem(const QPointF& topLeft, QGraphicsItem* parent = nullptr);

    const NetTextRecord& record() const { return mRecord; }
    void setRecord(const NetTextRecord& record);

    QString tableName() override { return QStringLiteral("TextItem"); }
    void adjust() override {}
    int type() const override { return Type; }
    // The 3D export's outline question (1025): the bounding rectangle; otherwise nothing.
    QVariant extension(const QVariant& variant) const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The font the text is drawn with: point size in scene units (font size / network scale).
    QFont font() const;
    // The record's colour as drawn: opaque, alpha byte ignored.
    QColor color() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void applyRotation();

    QPointF mPressPos; // scene units
    NetTextRecord mRecord;
};
