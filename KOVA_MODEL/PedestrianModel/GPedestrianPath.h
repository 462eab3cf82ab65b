// The scene item drawing one pedestrian path as a band of its colour; a press shows the path for
// editing. Made and owned by its PedestrianPath; when the scene deletes the item first, the path
// is taken out of the manager and deleted later. GUI thread; scene pixels.
#pragma once
#include <QGraphicsPathItem>

#include "KovaModelGlobal.h"
#include "NetItemType.h"

class PedestrianPath;

class KOVA_MODEL_EXPORT GPedestrianPath : public QGraphicsPathItem
{
public:
    enum { Type = NetItemType::GPedestrianPathType };

    explicit GPedestrianPath(PedestrianPath* path);
    ~GPedestrianPath() override;

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    long getId() const;
    PedestrianPath* pedestrianPath() const { return mpPath; }
    // The owning path is going: the item must not report back to it.
    void detachPath() { mpPath = nullptr; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    PedestrianPath* mpPath;
};
