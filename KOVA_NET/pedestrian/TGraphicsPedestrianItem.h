// One drawn pedestrian: a half disc with a point along the item's x axis. Created, moved and
// removed (removeLater) by the pedestrian simulation on the GUI thread; owns its optional goal
// line and info label.
#pragma once
#include <QColor>
#include <QGraphicsPathItem>
#include <QObject>
#include <QString>

#include "KovaNetGlobal.h"

class QLabel;

class KOVA_NET_EXPORT TGraphicsPedestrianItem : public QObject, public QGraphicsPathItem
{
    Q_OBJECT

public:
    // `radius` in metres.
    explicit TGraphicsPedestrianItem(QColor color = Qt::black, double radius = 0.3, QGraphicsItem* parent = nullptr);
    ~TGraphicsPedestrianItem() override;

    double radius() const { return mrRadius; }
    QColor color() const { return mColor; }
    void setInfoString(const QString& info) { mInfoString = info; }
    QString infoString() const { return mInfoString; }
    // The goal display: off at construction; while off updateGoalPath does nothing.
    void setGoalShowing(bool showing) { mbGoalShowing = showing; }
    bool isGoalShowing() const { return mbGoalShowing; }
    // Line from the item to the goal (scene pixels) and the info label, while the goal shows.
    void updateGoalPath(QPointF goal);
    // Leaves its parent item and is deleted by the event loop.
    void removeLater();
    void setGVisible(bool visible);

signals:
    void shouldDebug(bool b);

private:
    double mrRadius = 0.3; // metres
    QColor mColor;
    bool mbGoalShowing = false;
    QGraphicsPathItem* mpGoalLine = nullptr; // owned
    QLabel* mpInfoLabel = nullptr;           // owned
    QString mInfoString;
};
