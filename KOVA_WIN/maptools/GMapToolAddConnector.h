// The map tool that joins two links: a right drag from one link to another opens a connector window of its own for the
// pair, unless a connector in the same direction exists. Built once by the main window (createMapTools) and kept until
// it is released; GUI thread only.
#pragma once
#include <QPointF>

#include "GMapTool.h"
#include "KovaWinGlobal.h"

#include <QMutex>

#include <memory>

class ConnectorEditor;
class GLink;
class ToolPreviewLine;
class KOVA_WIN_EXPORT GMapToolAddConnector : public GMapTool
{
    Q_OBJECT

public:
    GMapToolAddConnector();
    ~GMapToolAddConnector() override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void deactivate() override;

    // The tool's own connector window (owned), opened for a new pair of links.
    ConnectorEditor* connectorEditor() const { return mpEditor.get(); }

private:
    GLink* mpFromLink = nullptr; // not owned; set from a right press on a link to the release
    GLink* mpToLink = nullptr;   // not owned
    QPointF mAnchor;             // scene pixels
    std::unique_ptr<ToolPreviewLine> mpPreview;
    std::unique_ptr<ConnectorEditor> mpEditor;
    QMutex mPressMutex;
    QMutex mReleaseMutex;
};
