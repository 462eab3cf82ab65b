// The conflict-rule editors of the main window: the conflict relation mode (the interaction map
// tool and its dialog) and the conflict parameter dialog. Both edit the interaction model's
// rules, so without an active interaction model neither opens and the user is told why.
#include "KOVA.h"
#include "MapToolController.h"

#include <QAction>

#include "ActiveInteractionModel.h"
#include "ConfigInteractionParamDialog.h"
#include "GMapToolInteractionSetting.h"
#include "KovaDialogService.h"

GMapToolInteractionSetting* KOVA::interactionTool() const
{
    for (GMapTool* tool : mpMapTools->mapTools())
        if (auto* interaction = qobject_cast<GMapToolInteractionSetting*>(tool))
            return interaction;
    return nullptr;
}

void KOVA::createInteractionDialog()
{
    if (GMapToolInteractionSetting* tool = interactionTool())
        tool->createDialog(this);
}

bool KOVA::interactionModelOrNotice()
{
    if (activeInteractionModel())
        return true;
    KovaDialogService::instance()->information(this, tr("提示信息"),
                                               tr("冲突模型未启用，无法编辑冲突关系和冲突参数。"));
    return false;
}

void KOVA::editInteractionMode()
{
    if (!interactionModelOrNotice())
        return;
    createInteractionDialog();
    const bool fromMenu = sender() == ui.actionSetInteractionRelationship;
    mpMapTools->switchMapTool(interactionTool(), false, Qt::ArrowCursor, nullptr, false);
    if (fromMenu)
        if (GMapToolInteractionSetting* tool = interactionTool())
            tool->toggleDialog();
}

void KOVA::editInteractionParamMode()
{
    if (!interactionModelOrNotice())
        return;
    if (!mpConfigInteractionParamDialog)
        mpConfigInteractionParamDialog = new ConfigInteractionParamDialog(this);
    mpConfigInteractionParamDialog->ensureParamProvider();
    if (mpConfigInteractionParamDialog->isVisible())
        mpConfigInteractionParamDialog->accept();
    else
        mpConfigInteractionParamDialog->exec();
}
