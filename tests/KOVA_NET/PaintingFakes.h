// A plug-in and a model whose drawing hooks the painting tests set: which item type the
// plug-in paints itself, whether it or the model paints lane objects, the label kind, the
// corner and connector-area answers.
#pragma once
#include <QColor>

#include "CustomerNet.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaPlugin.h"

namespace nettest {

class DrawingNet : public CustomerNet
{
public:
    bool paint(int itemType, long, QPainter*) override { return mlPaintedTypes.contains(itemType); }
    bool paintLaneObject(ILaneObject*, QPainter*) override { return mbPaintsLaneObjects; }
    bool isDrawLaneCenterLine(long) override { return true; }
    bool isDrawLinkCorner(long) override { return mbCorners; }
    void labelNameAndFont(int, long, int& kind, double&) override { kind = mLabelKind; }
    bool connectorAreaBrushColor(long, QColor& colour) override
    {
        if (mAreaColour.isValid())
            colour = mAreaColour;
        return mAreaColour.isValid();
    }

    QList<int> mlPaintedTypes; // item types the plug-in paints itself
    bool mbPaintsLaneObjects = false;
    bool mbCorners = true;
    int mLabelKind = 1; // 0: no label
    QColor mAreaColour; // invalid: the area keeps its colour
};

class DrawingPlugin : public KovaPlugin
{
public:
    CustomerNet* customerNet() override { return &net; }
    DrawingNet net;
};

// A model whose network part paints every lane object itself.
class LaneObjectModel : public IKovaModel
{
public:
    class Net : public IModelNet
    {
    public:
        bool paintLaneObject(ILaneObject*, QPainter*) override { return true; }
    };
    IModelNet* modelNet() override { return &net; }
    Net net;
};

} // namespace nettest
