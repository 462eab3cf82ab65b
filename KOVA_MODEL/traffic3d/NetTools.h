// A utility for plug-ins: the link of the open network nearest to a point of the 2D scene.
// Holds nothing; whoever creates it deletes it. GUI thread (it reads the scene's link list).
#pragma once
#include <QObject>
#include <QPointF>

#include "KovaModelGlobal.h"

class GLink;

class KOVA_MODEL_EXPORT NetTools : public QObject
{
    Q_OBJECT

public:
    // The parent is not used: the object is always made without one.
    explicit NetTools(QObject* parent = nullptr);
    ~NetTools() override;

    // The link whose vertex line passes nearest to point (scene pixels), and in nearest the
    // nearest point on it; null, nearest untouched, when no link lies within 100000 pixels.
    // Of two links equally near, the earlier in the scene's list.
    GLink* calcNearestGLinkFromPointInNet(QPointF point, QPointF& nearest);
};
