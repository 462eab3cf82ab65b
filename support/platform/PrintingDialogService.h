// The dialog service of a workbench nobody watches (a script or program run offscreen): each
// message box is printed on standard error as "[title] text" (and written to the log) and answered as a user closing it
// would answer; a file dialog or colour choice is printed and cancelled. Owned by whoever installs
// it (the window library's entry keeps one, headless programs their own); its dialogs run on the
// GUI thread like every service's (KovaDialogService).
#pragma once
#include "KovaDialogService.h"
#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT PrintingDialogService : public KovaDialogService
{
public:
    PrintingDialogService() = default;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override;
};
