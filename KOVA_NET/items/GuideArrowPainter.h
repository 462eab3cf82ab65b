// The painting context of one guide arrow paint: it draws the glyph of the arrow's kind (ten
// glyphs built from a shaft, a straight head, turn arms with their heads and a U-turn bend with
// its return head) in the item's coordinates, the arrow pointing to negative y. Every block is
// placed at fixed fractions of the arrow's length L (scene pixels), so the glyph scales with it.
// Lives on the stack for one paint call; GUI thread.
#pragma once
#include <QColor>
#include <QPointF>

#include "KovaNetGlobal.h"

class GGuideArrow;
class GLane;
class QPainter;

class KOVA_NET_EXPORT GuideArrowPainter
{
public:
    static constexpr double kShaftWidth = 0.0511;      // shaft width w = factor * L
    static constexpr double kStraightHeadBase = 3.0;   // half base = factor * w / 2
    static constexpr double kStraightHeadLength = 2.6; // length = 2 * half base * factor
    static constexpr double kTurnHeadBase = 8.0;
    static constexpr double kTurnHeadLength = 0.2;
    static constexpr double kTurnArm = 3.91; // arm size k = factor * w

    // Yellow for a selected arrow, white otherwise; L from the record's metres.
    GuideArrowPainter(GGuideArrow* arrow, QPainter* painter);
    // Draws the glyph of the record's kind; nothing for an unknown kind or an arrow that fails
    // validate().
    void draw();
    // The glyph of a kind for an arrow of length L pixels, in the given colour (no checks).
    static void drawGlyph(QPainter* painter, int kind, double length, const QColor& colour);

private:
    GGuideArrow* mpArrow;
    GLane* mpLane;
    QPainter* mpPainter;
    QColor mColour;
};
