// Drawing helpers shared by the road items' paint functions: pens whose width is given in
// metres, open polylines, upright labels along a line, and the first offer of an item to the
// plug-in's drawing hooks. Plain functions; GUI thread (they paint).
// Units: points in scene pixels; widths and font sizes in metres, divided by the network scale.
#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPen>
#include <QPointF>
#include <QVector>

#include <functional>

class QPainter;
class CustomerNet;
class ILaneObject;

namespace ItemPainting {

// A pen `metres` wide (in scene pixels at the network's scale).
QPen metrePen(const QColor& colour, double metres, Qt::PenStyle style = Qt::SolidLine,
              Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::MiterJoin);
// One line per pair of consecutive points.
void drawPolyline(QPainter* painter, const QList<QPointF>& points);
void drawPolyline(QPainter* painter, const QVector<QPointF>& points);
// Whether the plug-in's drawing hooks are consulted: drawing permitted and callbacks present.
bool hooksConsulted(CustomerNet* net);
// True when the plug-in painted the item itself (only while its hooks are consulted).
bool paintedByPlugin(CustomerNet* net, int itemType, long itemId, QPainter* painter);
// True when the plug-in's or the model's lane-object hook painted the lane object.
bool laneObjectPaintedByOthers(CustomerNet* net, ILaneObject* object, QPainter* painter);
// The font of the road items' labels: "宋体", weight 75, `metres` high.
QFont labelFont(double metres);
// The two offsets (pixels) that make an arrowhead of wings `length` pixels long at 30 degrees
// to the reversed direction; false (offsets untouched) for a direction of no length.
bool arrowWings(const QPointF& direction, double length, QPointF& wing1, QPointF& wing2);

// How a label's glyphs are drawn: filled with the colour, traced with a pen of it, or written
// as text in the pen's colour.
enum class TextStyle { Filled, Traced, Written };
// `text` centred on `anchor`, turned along the segment from `from` to `to` and kept upright
// (never upside down), in the colour.
void drawUprightText(QPainter* painter, const QPointF& anchor, const QPointF& from, const QPointF& to,
                     const QString& text, const QFont& font, const QColor& colour, TextStyle style = TextStyle::Filled);
// The label at `distance` pixels along the line from its first point; nothing when the line
// is shorter. Only while the view shows detail.
void drawLabelAlong(QPainter* painter, const QList<QPointF>& line, double distance, const QString& text,
                    const QFont& font, const QColor& colour, TextStyle style = TextStyle::Filled);
// The same at every zoom, for a label that is drawn whenever its item is.
void drawLabelAlongAtAnyZoom(QPainter* painter, const QList<QPointF>& line, double distance, const QString& text,
                             const QFont& font, const QColor& colour, TextStyle style = TextStyle::Filled);

// The display's colouring rule for one road section (a link, or a connector by its from
// link's type): by type from `byType`, by speed limit from the ramp; by average speed or queue
// length (the texts that `liveColour` gives for rule index 0 and 1) only during a run.
// `colour` keeps its value where the rule gives none.
struct ColourRule
{
    const QString& rule;
    const QMap<QString, QString>& byType;
    const QMap<double, QString>& bySpeed;
    bool interpolate;
};
void applyColourRule(const ColourRule& rule, const QString& type, double limitSpeed,
                     const std::function<QString(int)>& liveColour, QColor& colour);

} // namespace ItemPainting
