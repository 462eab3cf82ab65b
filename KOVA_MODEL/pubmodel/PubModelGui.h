// GUI part of the composite model: the user actions of the active models (GUI thread).
#pragma once
#include "IModelGui.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT PubModelGui : public IModelGui
{
public:
    ~PubModelGui() override;
    // The actions of toll station, tools, road-work zone, emissions, general statistics, junction
    // and parking, each model's list appended whole in that order; built anew on every call.
    QList<QAction*> actions() override;
};
