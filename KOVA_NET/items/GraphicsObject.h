// A small abstract graphics-object base with an integer id, offered to plug-ins as part of the
// library's interface; no item class of the system derives from it. Subclasses supply
// boundingRect, paint and type. Owned by its parent item or the scene; GUI thread only.
#pragma once
#include <QGraphicsObject>

#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT GraphicsObject : public QGraphicsObject
{
    Q_OBJECT

public:
    // The parent's graphics item becomes the parent item (none for null).
    explicit GraphicsObject(QGraphicsObject* parent = nullptr);
    ~GraphicsObject() override;

    long id() const { return mId; }
    void setId(long id) { mId = id; }

private:
    long mId = 0;
};
