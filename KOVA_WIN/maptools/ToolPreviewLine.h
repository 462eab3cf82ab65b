// The rubber band several map tools show while the right button drags: two free vertex handles
// joined by an edge, above every network item (z 10000). Owned by its tool; the items are added
// to and taken off the view's toolkit scene directly and never enter a list of the network.
// GUI thread only. Points are scene pixels.
#pragma once
#include <QPointF>

class GEdge;
class GVertex;

class ToolPreviewLine
{
public:
    ToolPreviewLine();
    ~ToolPreviewLine();
    ToolPreviewLine(const ToolPreviewLine&) = delete;
    ToolPreviewLine& operator=(const ToolPreviewLine&) = delete;

    // Both handles at the point, shown and in the scene.
    void start(QPointF anchor);
    // The end handle follows the point; the edge follows it.
    void moveEnd(QPointF point);
    // Hidden and out of the scene.
    void hide();
    bool isShown() const;
    GEdge* edge() const { return mpEdge; }
    GVertex* endVertex() const { return mpEnd; }

private:
    GVertex* mpStart = nullptr; // owned
    GVertex* mpEnd = nullptr;   // owned
    GEdge* mpEdge = nullptr;    // owned
};
