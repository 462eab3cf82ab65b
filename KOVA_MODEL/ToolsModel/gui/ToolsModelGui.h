// GUI part of the tools model: the actions "addLimitLane" (network tool bar, traffic-control menu),
// "addNetText" and "addAddNetImg" (operation tool bar, assist menu), each bound to its map tool,
// all off from a run's start to its end. Owned by ToolsModel; owns its map tools (made once with
// the actions); the actions belong to the host's tool-bar windows. GUI thread only.
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "IModelGui.h"
#include "KovaModelGlobal.h"

class GMapNetImage;
class GMapNetText;
class GMapTool;
class GMapToolLimitLane;
class QAction;

class KOVA_MODEL_EXPORT ToolsModelGui : public QObject, public IModelGui
{
    Q_OBJECT
public:
    ToolsModelGui();
    ~ToolsModelGui() override;

    // Builds the three actions and their tools through the host's GUI interface (once; nothing
    // without one).
    void init(bool enabled) override;
    // The three actions in creation order.
    QList<QAction*> actions() override;

    GMapToolLimitLane* limitLaneTool() const { return mpLimitLaneTool.get(); }
    GMapNetText* textTool() const { return mpTextTool.get(); }
    GMapNetImage* imageTool() const { return mpImageTool.get(); }

public slots:
    void beforeStartSim();
    void afterStopSim();

private:
    void setActionsEnabled(bool enabled);

    QList<QPointer<QAction>> mActions;
    std::unique_ptr<GMapToolLimitLane> mpLimitLaneTool;
    std::unique_ptr<GMapNetText> mpTextTool;
    std::unique_ptr<GMapNetImage> mpImageTool;
};
